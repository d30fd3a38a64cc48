/*
 * Converts the text of a length into whole hundredths and back, held within ±HundredthsLimit. A
 * plain decimal with at most two decimals is read digit by digit and is exact; any other text goes
 * through parseNumber and is rounded. The text written back drops trailing zeros.
 */
#include "scene/Hundredths.h"

#include "scene/Numbers.h"

#include <algorithm>
#include <cmath>

namespace modulino {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int held(double hundredths) {
    // The clamp is done in double before the conversion to int, so a huge value cannot overflow
    // the int.
    return int(std::clamp(hundredths, double(-HundredthsLimit), double(HundredthsLimit)));
}

// "[+-]digits[.d[d]]", which the editor and most files write, converts without floating point.
std::optional<int> shortDecimal(QStringView t) {
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    long long value = 0;
    int digits = 0;
    // At most 12 integer digits are read; a 13th leaves `i` short of the end, and the text falls
    // to the rounding path.
    for (; i < t.size() && isDigit(t[i]) && digits < 12; ++i, ++digits)
        value = value * 10 + (t[i].unicode() - u'0');
    int decimals = 0;
    // A third decimal also ends the exact path: "1.255" is rounded through parseNumber instead.
    if (i < t.size() && t[i] == u'.')
        for (++i; i < t.size() && isDigit(t[i]) && decimals < 2; ++i, ++decimals)
            value = value * 10 + (t[i].unicode() - u'0');
    // Rejects texts with no digits at all, such as "", "-" or ".".
    if (i != t.size() || digits + decimals == 0)
        return std::nullopt;
    // Scales to hundredths: "3.5" reads as 35 and becomes 350.
    for (; decimals < 2; ++decimals)
        value *= 10;
    return held(double(negative ? -value : value));
}

} // namespace

std::optional<int> hundredthsOf(QStringView text) {
    if (const auto exact = shortDecimal(text))
        return exact;
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    // std::nearbyint uses the current rounding mode, which by default rounds halves to even.
    return held(std::nearbyint(*value * 100.0));
}

QString HundredthsText(int hundredths) {
    // The value is widened to long long before it is made positive, so the lowest int still has a
    // magnitude.
    const long long magnitude = std::llabs(hundredths);
    QString text = hundredths < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    const int fraction = int(magnitude % 100);
    // 150 gives "1.5", 105 gives "1.05", 300 gives "3" and -5 gives "-0.05".
    if (fraction != 0) {
        text += u'.';
        text += QChar(u'0' + fraction / 10);
        if (fraction % 10 != 0)
            text += QChar(u'0' + fraction % 10);
    }
    return text;
}

} // namespace modulino
