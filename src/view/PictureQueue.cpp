/*
 * Decodes the added pictures up to eight ahead on pool threads and hands each back when asked for
 * in the added order; any other request is decoded on the spot.
 */
#include "PictureQueue.h"

#include <QtConcurrent/QtConcurrentRun>

namespace modulino::view {

QImage PictureQueue::next(const QByteArray& bytes) {
    while (queued < order.size() && decoding.size() < Ahead) {
        const QByteArray& coming = order[queued++];
        decoding.emplace_back(coming,
                              QtConcurrent::run([coming] { return QImage::fromData(coming); }));
    }
    // Matched by shared data pointer, not content, so only the very array that was added and
    // queued next answers from the queue.
    if (!decoding.empty() && decoding.front().first.constData() == bytes.constData()) {
        const QImage image = decoding.front().second.result();
        decoding.pop_front();
        return image;
    }
    queued = order.size(); // nothing more is decoded ahead
    decoding.clear();
    return QImage::fromData(bytes);
}

} // namespace modulino::view
