/*
 * Splits a grid picture into equal cells, reading along each row, and encodes each of the first
 * `count` cells, up to the grid's capacity, as its own JPEG at quality 92.
 */
#include "KindAtlas.h"

#include <QBuffer>
#include <QImage>

namespace modulino::view {

std::vector<QByteArray> kindPictures(const QByteArray& picture, int count) {
    const QImage whole = QImage::fromData(picture);
    std::vector<QByteArray> out;
    const int across = KindGrid::CellsAcross;
    // Integer division drops any leftover pixels at the right and bottom edges, which no cell then
    // covers.
    const int width = whole.width() / across, height = whole.height() / across;
    for (int n = 0; n < count && n < KindGrid::Capacity; ++n) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        whole.copy(n % across * width, n / across * height, width, height)
            .save(&buffer, "JPEG", 92);
        out.push_back(bytes);
    }
    return out;
}

} // namespace modulino::view
