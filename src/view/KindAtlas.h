#pragma once

#include "vrml/KindGrid.h"

#include <QByteArray>
#include <vector>

namespace modulino::view {

// The first `count` cells of a picture of the kinds' grid (KindGrid), each a JPEG of its own.
std::vector<QByteArray> kindPictures(const QByteArray& picture, int count);

} // namespace modulino::view
