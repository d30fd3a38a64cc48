#include "base/ColourNames.h"

#include "base/TextTables.h"

#include <limits>

namespace modulino {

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

// The "redmean" distance: close to what the eye sees, without leaving RGB.
long long distance(Colour a, Colour b) {
    const long long r1 = channelByte(a, Channel::Red), r2 = channelByte(b, Channel::Red);
    const long long dr = r1 - r2;
    const long long dg = channelByte(a, Channel::Green) - channelByte(b, Channel::Green);
    const long long db = channelByte(a, Channel::Blue) - channelByte(b, Channel::Blue);
    const long long mean = (r1 + r2) / 2;
    return ((512 + mean) * dr * dr >> 8) + 4 * dg * dg + ((767 - mean) * db * db >> 8);
}

} // namespace

QString nearestColourName(Colour colour, const std::vector<NamedColour>& named) {
    const NamedColour* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const NamedColour& candidate : named)
        if (const long long d = distance(colour & 0xffffff, candidate.colour); d < best) {
            best = d;
            nearest = &candidate;
        }
    return nearest ? nearest->name : QString();
}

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
