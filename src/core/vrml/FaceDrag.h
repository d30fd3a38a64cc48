#pragma once

#include "base/PieceRow.h"

#include <QStringView>
#include <optional>

namespace modulino {

// A face of a piece's box that a size handle drags, in the scene's axes: +x, -x, +y, +z or -z.
// Pieces stand on their bottoms, so the bottom (-y) is no handle's.
struct BoxFace {
    int axis = 0;
    int side = 1; // +1 the face towards the axis' growth, -1 the other
    bool operator==(const BoxFace&) const = default;
};
std::optional<BoxFace> boxFaceNamed(QStringView name);

// The sizes a size cell holds, in hundredths.
struct SizeRange {
    int least = 10;
    int most = 1000;
};

// What a face dragged by `by` hundredths does to a piece: the face moves, the opposite face stays.
// The size along the face's axis becomes the box's new extent (its sign kept), rounded to tenths
// unless `exact` (the view snapped the face onto another's), held within `range`; the position
// follows where the library's corner rule puts the fixed face. Cells as the table writes them.
struct FaceDragResult {
    int sizeColumn = 0;
    QString sizeText;
    int positionColumn = 0;
    QString positionText; // empty when the position stays as typed
};
std::optional<FaceDragResult> dragFace(const PieceRow& row, BoxFace face, int by, bool exact,
                                       int axisOrder, bool backCorner, SizeRange range);

} // namespace modulino
