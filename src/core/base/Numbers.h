#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace modulino {

// Cell text of an up-down position counted in tenths: p/10 rounded to n significant digits
// (halves away from zero), written with exactly one decimal and '.' as separator.
QString TenthsText(int p, int n);

// A decimal number with '.' as separator, whatever the locale: optional sign, digits, an optional
// fraction and exponent. The whole text must be the number; nothing else is accepted.
std::optional<double> parseNumber(QStringView text);

// A value as a scene file's reader takes it whole: an optional sign, digits and an optional point
// with digits, one digit at least, no exponent, and a value a double holds. Pastes, appended files
// and arrays write no other.
bool isPlainDecimal(QByteArrayView bytes);
bool isPlainDecimal(QStringView text);

// A decimal integer without decimals, whatever the locale.
std::optional<int> parseInteger(QStringView text);

// The texts the editor writes, "[+-]digits[.digits]" with at most `decimals` decimals, scaled by
// 10^decimals exactly, without floating point; nothing for any other text.
std::optional<long long> shortDecimal(QStringView text, int decimals);

// The cell text of a size or position loaded into an up-down: value x 10, nearest integer with
// ties to even, saturated to the int range.
std::optional<int> tenthsOf(QStringView text);

} // namespace modulino
