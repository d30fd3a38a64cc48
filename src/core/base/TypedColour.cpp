/*
 * Turns typed text into a colour. Six hex digits, with or without '#', are read directly. Any
 * other text is folded to lower case without accents and compared, folded the same way, with each
 * name in the spoken texts' colour list. The first equal name wins.
 */
#include "base/TypedColour.h"

#include "base/ColourNames.h"
#include "base/TextTables.h"

#include <QRegularExpression>

namespace modulino {

namespace {

// Lower case without accents, so that "cervena" typed on any keyboard finds "červená".
QString plainWords(QStringView text) {
    QString plain;
    // NFD decomposition splits accents off as non-spacing marks, which are dropped. simplified()
    // then collapses inner spaces, so " Tmavě  Modrá " becomes "tmave modra".
    for (const QChar c : text.trimmed().toString().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c.toLower();
    return plain.simplified();
}

} // namespace

std::optional<Colour> typedColour(QStringView text, const SpokenTexts& texts) {
    static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    if (const auto match = hex.match(text.trimmed()); match.hasMatch()) {
        const uint value = match.captured(1).toUInt(nullptr, 16);
        return rgb(int(value >> 16), int(value >> 8), int(value));
    }
    const QString wanted = plainWords(text);
    // Empty or all-whitespace text never matches a name.
    if (wanted.isEmpty())
        return std::nullopt;
    // For a name listed twice, such as "žlutá", the first entry namedColours yields is returned.
    for (const NamedColour& named : namedColours(texts.ColourNames))
        if (plainWords(named.name) == wanted)
            return named.colour;
    return std::nullopt;
}

} // namespace modulino
