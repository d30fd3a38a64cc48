#include "vrml/FaceDrag.h"

#include "base/Hundredths.h"
#include "base/Numbers.h"
#include "vrml/PieceBox.h"

#include <algorithm>

namespace modulino {

namespace {

constexpr int Tenth = 10;

// A whole tenth as the arrows write it, a hundredth as a snap leaves it.
QString cellText(int hundredths) {
    return hundredths % Tenth == 0 ? TenthsText(hundredths / Tenth, 3) : HundredthsText(hundredths);
}

} // namespace

std::optional<BoxFace> boxFaceNamed(QStringView name) {
    if (name.size() != 2 || (name[0] != u'+' && name[0] != u'-'))
        return std::nullopt;
    const int axis = name[1] == u'x' ? 0 : name[1] == u'y' ? 1 : name[1] == u'z' ? 2 : -1;
    const int side = name[0] == u'+' ? 1 : -1;
    if (axis < 0 || (axis == 1 && side < 0))
        return std::nullopt;
    return BoxFace{axis, side};
}

std::optional<FaceDragResult> dragFace(const PieceRow& row, BoxFace face, int by, bool exact,
                                       int axisOrder, bool backCorner, SizeRange range) {
    const auto place = piecePlace(row, axisOrder, backCorner);
    const int sColumn = sizeColumn(face.axis, axisOrder);
    const auto size = hundredthsOf(row[sColumn]);
    if (!place || !size || *size == 0)
        return std::nullopt;
    const std::size_t a = std::size_t(face.axis);
    const Box& box = place->box;
    const long long wanted = static_cast<long long>(box.extent(face.axis)) + face.side * by;
    long long extent =
        exact ? wanted : (wanted + (wanted >= 0 ? Tenth / 2 : -Tenth / 2)) / Tenth * Tenth;
    extent = std::clamp<long long>(extent, range.least, range.most);
    // The library scales about a corner: the position goes with that corner's face, which is the
    // box's minimum where the size grows along the axis and its maximum where it grows against it.
    const int direction = (face.axis == 2 && !backCorner) ? -1 : 1;
    const bool anchoredAtMin = direction * *size > 0;
    Box moved = box;
    if (face.side > 0)
        moved.max[a] = moved.min[a] + int(extent);
    else
        moved.min[a] = moved.max[a] - int(extent);
    const int shift = anchoredAtMin ? moved.min[a] - box.min[a] : moved.max[a] - box.max[a];
    const int position = std::clamp(place->position[a] + shift, -PositionLimit, PositionLimit);
    return FaceDragResult{sColumn, cellText(*size > 0 ? int(extent) : -int(extent)),
                          positionColumn(face.axis, axisOrder),
                          position == place->position[a] ? QString() : cellText(position)};
}

} // namespace modulino
