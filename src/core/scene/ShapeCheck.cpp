/*
 * Works out, from a piece's three sizes (in tenths) and its shape-list item, which warning from
 * the shape text table to show and which shape name its cell should take instead. checkKeepsShape
 * separately answers whether a shape index survives the check.
 */
#include "scene/ShapeCheck.h"

#include "base/TextTables.h"

namespace modulino {

ShapeVerdict checkShape(const TextTables& texts, int axisOrder, int rx, int ry, int rz, int k,
                        const QString* cellShape) {
    const bool allEqual = rx == ry && rx == rz && ry == rz;
    const QString* const names = &texts.ShapeTexts[0];
    ShapeVerdict verdict;
    // Three equal sizes rule out an elliptic base and unequal sizes, so this rename is never
    // replaced by a later one.
    if (allEqual && cellShape && *cellShape == names[8]) {
        verdict.rename = &names[7];
        verdict.message = names[0];
    }
    // The axis order picks the base's second size. For example, with order 0, rx 10 and rz 20 make
    // an elliptic base, whatever ry is.
    const bool ellipticBase = axisOrder == 0 ? rx != rz : rx != ry;
    if (ellipticBase) {
        if (k == 2)
            verdict.message = names[1];
        else if (k == 3)
            verdict.message = names[2];
        else if (k == 5)
            verdict.message = names[3];
    }
    if (!allEqual) {
        if (k == 0) {
            verdict.message = names[4];
            // Without a piece row, only the warning is returned.
            if (cellShape)
                verdict.rename = &names[8];
        } else if (k == 4) {
            verdict.message = names[5];
        }
    }
    return verdict;
}

// Gives false only for k 1 with all sizes equal, or k 0 with any size differing. k -1 is always
// kept.
bool checkKeepsShape(int k, int rx, int ry, int rz) {
    const bool allEqual = rx == ry && rx == rz;
    return !(allEqual && k == 1) && !(!allEqual && k == 0);
}

} // namespace modulino
