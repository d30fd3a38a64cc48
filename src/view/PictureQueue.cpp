#include "PictureQueue.h"

#include <QtConcurrent/QtConcurrentRun>

namespace modulino::view {

QImage PictureQueue::next(const QByteArray& bytes) {
    while (inOrder && queued < order.size() && decoding.size() < Ahead) {
        const QByteArray& coming = order[queued++];
        decoding.emplace_back(coming,
                              QtConcurrent::run([coming] { return QImage::fromData(coming); }));
    }
    if (inOrder && !decoding.empty() && decoding.front().first.constData() == bytes.constData()) {
        const QImage image = decoding.front().second.result();
        decoding.pop_front();
        return image;
    }
    inOrder = false;
    decoding.clear();
    return QImage::fromData(bytes);
}

} // namespace modulino::view
