/*
 * Turns a language file's list of named colours into NamedColour entries and finds, for any
 * colour, the entry nearest to it by the CIEDE2000 difference in CIELAB. labOf converts both
 * colours to CIELAB, difference measures them, and nearestColourName keeps the smallest.
 * colourInWords joins these: it parses the list anew on each call, then combines the nearest name
 * with the upper-case hex text through the language file's pattern, or gives the hex text alone
 * when no name is found.
 */
#include "base/ColourNames.h"

#include "base/TextTables.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace modulino {

// Entries are split at ';', and the last '#' separates name from value, so a name may itself hold
// '#': "dark red #8B0000" gives "dark red" and 0x8B0000. An entry without '#', with a value that
// isn't hex or is above 0xffffff, or with an empty name is dropped; duplicates are kept.
std::vector<NamedColour> namedColours(const QString& list) {
    std::vector<NamedColour> named;
    for (const QString& entry : list.split(QLatin1Char(';'))) {
        const qsizetype hash = entry.lastIndexOf(QLatin1Char('#'));
        if (hash < 0)
            continue;
        bool ok = false;
        const uint value = entry.mid(hash + 1).trimmed().toUInt(&ok, 16);
        const QString name = entry.left(hash).trimmed();
        if (!ok || value > 0xffffff || name.isEmpty())
            continue;
        named.push_back({name, rgb(int(value >> 16), int(value >> 8), int(value))});
    }
    return named;
}

namespace {

// A colour in CIELAB (D65), where distances are near what the eye sees.
struct Lab {
    double L = 0, a = 0, b = 0;
};

// Each channel byte is linearised with the sRGB curve, mixed into XYZ and divided by the D65
// white, so that white gives 1 on each axis. f is the CIELAB cube root, with its linear part near
// black. For white, r = g = b = 1, y = 1 and L = 116 × 1 − 16 = 100.
Lab labOf(Colour colour) {
    const auto linear = [colour](Channel channel) {
        const double c = channelByte(colour, channel) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(Channel::Red), g = linear(Channel::Green), b = linear(Channel::Blue);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double angle) {
    return angle * 180 / std::numbers::pi;
}
double radians(double angle) {
    return angle * std::numbers::pi / 180;
}

// The CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation).
double difference(const Lab& one, const Lab& two) {
    const double pow25To7 = 6103515625.0; // 25^7
    const double meanC = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2;
    // g stretches the a axis most for greyish colours: at a mean chroma of 0 it is 0.5, and it
    // falls towards 0 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(std::pow(meanC, 7) / (std::pow(meanC, 7) + pow25To7)));
    const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
    const double c1 = std::hypot(a1, one.b), c2 = std::hypot(a2, two.b);
    const auto hue = [](double b, double a) {
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(one.b, a1), h2 = hue(two.b, a2);
    double dh = 0;
    // Where either chroma is zero the hue is undefined, so the hue difference stays 0.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        // The difference is wrapped into −180..180: h1 = 350 and h2 = 10 give −340, then +360,
        // which is 20.
        dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    }
    const double dL = two.L - one.L, dC = c2 - c1;
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
    const double meanL = (one.L + two.L) / 2, meanCp = (c1 + c2) / 2;
    double meanH = h1 + h2;
    // The mean hue is taken across the 0/360 seam: for 350 and 10 the gap is 340, the sum is 360,
    // which isn't below 360, so the mean is 0. Where a chroma is zero, the mean hue stays the
    // plain sum.
    if (c1 * c2 != 0)
        meanH = std::abs(h1 - h2) <= 180 ? meanH / 2
                : meanH < 360            ? (meanH + 360) / 2
                                         : (meanH - 360) / 2;
    const double t = 1 - 0.17 * std::cos(radians(meanH - 30)) +
                     0.24 * std::cos(radians(2 * meanH)) + 0.32 * std::cos(radians(3 * meanH + 6)) -
                     0.20 * std::cos(radians(4 * meanH - 63));
    // turn peaks at 30 when the mean hue is 275, and rt uses it to couple the chroma and hue terms
    // in the blue range.
    const double turn = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(meanCp, 7) / (std::pow(meanCp, 7) + pow25To7));
    const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sc = 1 + 0.045 * meanCp, sh = 1 + 0.015 * meanCp * t;
    const double rt = -std::sin(radians(2 * turn)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

} // namespace

// A linear scan in which only a strictly smaller difference replaces the best, so of equally near
// entries the first listed wins. Only the low 24 bits of colour are matched. An empty list returns
// an empty string.
QString nearestColourName(Colour colour, const std::vector<NamedColour>& named) {
    const NamedColour* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    const Lab seen = labOf(colour & 0xffffff);
    for (const NamedColour& candidate : named)
        if (const double d = difference(seen, labOf(candidate.colour)); d < best) {
            best = d;
            nearest = &candidate;
        }
    return nearest ? nearest->name : QString();
}

// Each channel is written as two zero-padded hex digits and then upper-cased: a channel of 10
// becomes "0A".
QString colourHexText(Colour colour) {
    return QStringLiteral("#%1%2%3")
        .arg(channelByte(colour, Channel::Red), 2, 16, QLatin1Char('0'))
        .arg(channelByte(colour, Channel::Green), 2, 16, QLatin1Char('0'))
        .arg(channelByte(colour, Channel::Blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString colourInWords(Colour colour, const SpokenTexts& texts) {
    const QString name = nearestColourName(colour, namedColours(texts.ColourNames));
    const QString hex = colourHexText(colour);
    return name.isEmpty() ? hex : texts.ColourWords.arg(name, hex);
}

} // namespace modulino
