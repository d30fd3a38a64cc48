#pragma once

#include <QIcon>

namespace modulino {

// A small line drawing of one of the seven shapes, in the shape list's order: cube, cuboid,
// cylinder, cone, sphere, pyramid, triangular prism.
QIcon shapePicture(int k);

// A swatch of a piece colour (red in the low byte), framed.
QIcon colourPicture(unsigned colour);

} // namespace modulino
