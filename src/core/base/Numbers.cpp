/*
 * Reads and writes the decimal numbers of cells without regard to locale. shortDecimal scales
 * texts with few decimals into exact integers, and tenthsOf tries it before falling back to
 * parseNumber. parseNumber checks the whole text with isDecimal and then hands it to
 * std::from_chars. isPlainDecimal checks the narrower form a scene reader accepts, and TenthsText
 * prints tenths rounded to significant digits.
 */
#include "base/Numbers.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace modulino {

QString TenthsText(int p, int n) {
    // Round |p| to n significant digits, halves away from zero; p is already in tenths.
    long long magnitude = std::llabs(static_cast<long long>(p));
    long long factor = 1;
    // factor starts as the power of ten of the leading digit, and each further significant digit
    // divides it by ten; adding half and truncating then rounds halves up. For p = 1234, n = 2:
    // factor 1000 becomes 100, and (1234 + 50) / 100 * 100 = 1200, printed "120.0".
    for (long long m = magnitude; m >= 10; m /= 10)
        factor *= 10;
    for (int digits = 1; digits < n && factor > 1; ++digits)
        factor /= 10;
    magnitude = (magnitude + factor / 2) / factor * factor;
    const QString sign = (p < 0 && magnitude != 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(magnitude / 10) + QLatin1Char('.') +
           QString::number(magnitude % 10);
}

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether the text is a plain decimal: [+-] digits [. digits] [e [+-] digits], one digit at least.
bool isDecimal(QStringView t) {
    // Digits before and after the point count together, so ".5" and "5." pass while ".", "+" and
    // "e3" fail.
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i)
        ++digits;
    if (i < t.size() && t[i] == QLatin1Char('.'))
        for (++i; i < t.size() && isDigit(t[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        qsizetype exponentDigits = 0;
        for (; i < t.size() && isDigit(t[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == t.size();
}

} // namespace

std::optional<double> parseNumber(QStringView text) {
    if (!isDecimal(text))
        return std::nullopt;
    // A valid number is plain ASCII; short ones, all that cells normally hold, need no allocation.
    QVarLengthArray<char, 64> ascii(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        ascii[i] = char(text[i].unicode());
    const char* first = ascii.constData();
    const char* const last = first + ascii.size();
    // from_chars takes no leading '+', so it is stepped over; a '-' is left for from_chars to
    // read.
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // A value beyond a double's range, such as "1e400", gives result_out_of_range and is refused.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isPlainDecimal(QByteArrayView word) {
    const auto isDigitByte = [](char c) {
        return c >= '0' && c <= '9';
    };
    qsizetype i = word.startsWith('+') || word.startsWith('-') ? 1 : 0;
    qsizetype digits = 0;
    for (; i < word.size() && isDigitByte(word[i]); ++i)
        ++digits;
    if (i < word.size() && word[i] == '.')
        for (++i; i < word.size() && isDigitByte(word[i]); ++i)
            ++digits;
    // No exponent is taken here: in "1e3" the 'e' leaves i short of the end.
    if (digits == 0 || i != word.size())
        return false;
    constexpr qsizetype Fits = 300; // fewer characters are always below a double's largest value
    if (word.size() < Fits)
        return true;
    const char* first = word.data() + (word.startsWith('+') ? 1 : 0);
    double value = 0;
    return std::from_chars(first, word.data() + word.size(), value).ec == std::errc();
}

bool isPlainDecimal(QStringView text) {
    QVarLengthArray<char, 64> ascii(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Narrowing keeps only the low byte, which for a wider character could read as a digit, so
        // such a character is refused first.
        if (text[i].unicode() > 127)
            return false;
        ascii[i] = char(text[i].unicode());
    }
    return isPlainDecimal(QByteArrayView(ascii.constData(), ascii.size()));
}

std::optional<int> parseInteger(QStringView text) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        // The bound is checked before each digit is added, so the long long stays far from
        // overflow; "-2147483648" still passes, reaching INT_MAX + 1 only before the negation.
        if (!isDigit(text[i]) || value > std::numeric_limits<int>::max())
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

namespace {

int saturated(double tenths) {
    constexpr double limit = std::numeric_limits<int>::max();
    return int(std::clamp(tenths, -limit, limit));
}

} // namespace

std::optional<long long> shortDecimal(QStringView t, int decimals) {
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == QLatin1Char('-');
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    long long value = 0;
    int digits = 0;
    // At most fifteen integer digits are taken, so the value stays below 10^15 before the decimals
    // scale it; a longer integer part leaves i short of the end and is refused.
    for (; i < t.size() && isDigit(t[i]) && digits < 15; ++i, ++digits)
        value = value * 10 + (t[i].unicode() - '0');
    int places = 0;
    if (i < t.size() && t[i] == QLatin1Char('.'))
        for (++i; i < t.size() && isDigit(t[i]) && places < decimals; ++i, ++places)
            value = value * 10 + (t[i].unicode() - '0');
    if (i != t.size() || digits + places == 0)
        return std::nullopt;
    // Fewer decimals are padded: "-1.5" with two decimals reads 15, becomes 150, then -150.
    for (; places < decimals; ++places)
        value *= 10;
    return negative ? -value : value;
}

std::optional<int> tenthsOf(QStringView text) {
    // "2.25" fails the exact path with one decimal and goes through the double instead: 22.5
    // rounds to even, giving 22.
    if (const auto exact = shortDecimal(text, 1))
        return saturated(double(*exact));
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    return saturated(std::nearbyint(*value * 10.0)); // ties to even
}

} // namespace modulino
