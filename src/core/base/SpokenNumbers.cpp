/*
 * Turns a decimal or a signed side name into the text a voice reads, using the interface
 * language's texts. spokenNumber matches the whole text against a plain decimal pattern and puts
 * the language's separator in place of the point or comma. Both functions hand the sign to
 * withSign, which wraps the rest in the Minus or Plus text.
 */
#include "base/SpokenNumbers.h"

#include "base/TextTables.h"

#include <QRegularExpression>

namespace modulino {

namespace {

QString withSign(QChar sign, const QString& rest, const SpokenTexts& t) {
    if (sign == u'-')
        return t.Minus.arg(rest);
    if (sign == u'+')
        return t.Plus.arg(rest);
    return rest;
}

} // namespace

QString spokenNumber(QStringView text, const SpokenTexts& t) {
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)([0-9]*)(?:[.,]([0-9]+))?$"));
    const QRegularExpressionMatch match = decimal.match(text);
    // Text with neither whole nor fractional digits, such as "-" or "+.", or anything else that is
    // not a plain decimal, is returned unchanged.
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0))
        return text.toString();
    // A missing whole part is read as zero: "-.5" becomes the Minus text around "0", the separator
    // and "5".
    QString digits = match.capturedLength(2) > 0 ? match.captured(2) : QStringLiteral("0");
    if (match.capturedLength(3) > 0)
        digits += t.DecimalSeparator + match.captured(3);
    const QString sign = match.captured(1);
    return withSign(sign.isEmpty() ? QChar() : sign.front(), digits, t);
}

QString spokenSide(QStringView text, const SpokenTexts& t) {
    // A lone "+" or "-" stays as it is, since nothing follows the sign.
    if (text.size() < 2 || (text.front() != u'+' && text.front() != u'-'))
        return text.toString();
    return withSign(text.front(), text.mid(1).toString(), t);
}

} // namespace modulino
