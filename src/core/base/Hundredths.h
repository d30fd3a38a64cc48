#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace modulino {

// Lengths and positions counted in hundredths of a scene unit, which keep box arithmetic exact.
// Cells are read within this bound, so that sums of a few stay inside an int.
constexpr int HundredthsLimit = 100'000'000;
// The positions the arrows reach, -20.0 to 20.0, in hundredths.
constexpr int PositionLimit = 2000;

// A cell's number in hundredths: exact for up to two decimals, otherwise rounded to the nearest
// hundredth (ties to even) and held within HundredthsLimit. Nothing when the cell is no number.
std::optional<int> hundredthsOf(QStringView text);

// The cell text of a value in hundredths: at most two decimals and no trailing zeros, '.' as
// separator ("7.35", "0.45", "-1.2", "1").
QString HundredthsText(int hundredths);

} // namespace modulino
