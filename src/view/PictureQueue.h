#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>

#include <deque>

namespace modulino::view {

// The pictures a document draws, decoded a few ahead of the drawing on other threads: a PDF
// writer encodes each picture again as it draws it, and meanwhile the next ones are decoded on
// the other processor. Told the pictures in the order they will be drawn; a picture asked for out
// of that order is decoded on the spot, and the rest from then on too.
class PictureQueue {
public:
    void add(const QByteArray& bytes) { order.append(bytes); }
    QImage next(const QByteArray& bytes);

private:
    static constexpr std::size_t Ahead = 8;
    QList<QByteArray> order;
    qsizetype queued = 0;
    std::deque<std::pair<QByteArray, QFuture<QImage>>> decoding;
};

} // namespace modulino::view
