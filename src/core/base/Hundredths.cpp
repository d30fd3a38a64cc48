/*
 * Turns cell text into whole hundredths and back. Reading takes the exact short-decimal path first
 * and falls back to a rounded double, both clamped to HundredthsLimit. Writing builds the integer
 * and fraction digits without floating point.
 */
#include "base/Hundredths.h"

#include "base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace modulino {

namespace {

int held(double hundredths) {
    return int(std::clamp(hundredths, double(-HundredthsLimit), double(HundredthsLimit)));
}

} // namespace

std::optional<int> hundredthsOf(QStringView text) {
    if (const auto exact = shortDecimal(text, 2))
        return held(double(*exact));
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    return held(std::nearbyint(*value * 100.0));
}

QString HundredthsText(int hundredths) {
    const long long magnitude = std::llabs(hundredths);
    QString text = hundredths < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    // For -120: the magnitude is 120, giving "-1", and the fraction 20 adds ".2" with its trailing
    // zero dropped, so "-1.2".
    const int fraction = int(magnitude % 100);
    if (fraction != 0) {
        text += u'.';
        text += QChar(u'0' + fraction / 10);
        if (fraction % 10 != 0)
            text += QChar(u'0' + fraction % 10);
    }
    return text;
}

} // namespace modulino
