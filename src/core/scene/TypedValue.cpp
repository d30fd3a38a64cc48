/*
 * Reads a number typed into a size or position cell as hundredths, and says why a text is refused.
 * readTyped is the one parser behind typedNumber, typedProblem, typedHint and typedRefusal, so a
 * text taken by one is taken by all. The up-down's range, held in tenths, is the bound.
 */
#include "scene/TypedValue.h"

#include "base/Hundredths.h"
#include "base/Numbers.h"
#include "base/SpokenNumbers.h"
#include "base/TextTables.h"

#include <QRegularExpression>

namespace modulino {

namespace {

constexpr int TypedDecimals = 2;

struct ReadNumber {
    TypedProblem problem = TypedProblem::None;
    int hundredths = 0;
};

ReadNumber readTyped(QStringView text, const UpDown& range) {
    // The form allows a sign, then digits with an optional fraction or a bare fraction such as
    // ",5". Capture 1 or 2 holds the fraction, whichever branch matched. "1.", "+" and an empty
    // text fail.
    static const QRegularExpression form(
        QStringLiteral("^[+-]?(?:[0-9]+(?:[.,]([0-9]+))?|[.,]([0-9]+))$"));
    const QString trimmed = text.trimmed().toString();
    const QRegularExpressionMatch match = form.match(trimmed);
    if (!match.hasMatch())
        return {TypedProblem::NotANumber};
    // Decimals are counted before the value is read, so "1.234" reports too many decimals even
    // when it is also out of range.
    if (std::max(match.capturedLength(1), match.capturedLength(2)) > TypedDecimals)
        return {TypedProblem::TooManyDecimals};
    QString number = trimmed;
    // For example, "2,5" becomes "2.5" before hundredthsOf reads it.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto hundredths = hundredthsOf(number);
    // A text the form accepts but hundredthsOf cannot read counts as not a number.
    if (!hundredths)
        return {TypedProblem::NotANumber};
    // The bounds are tenths, hence the factor 10: a max of 100 admits 1000 hundredths and refuses
    // 1001.
    if (*hundredths < range.min * 10 || *hundredths > range.max * 10)
        return {TypedProblem::OutOfRange};
    return {TypedProblem::None, *hundredths};
}

} // namespace

// The cell's own rounding, so that the row selected again holds the same value.
int TypedNumber::tenths() const {
    return *tenthsOf(cellText());
}

QString TypedNumber::cellText() const {
    // A whole number of tenths is written as the arrows write it: 250 hundredths as 25 tenths. A
    // value such as 255 keeps both decimals.
    return hundredths % 10 == 0 ? TenthsText(hundredths / 10, 3) : HundredthsText(hundredths);
}

std::optional<TypedNumber> typedNumber(QStringView text, const UpDown& range) {
    const ReadNumber read = readTyped(text, range);
    // Any problem gives no value; typedProblem gives the reason.
    if (read.problem != TypedProblem::None)
        return std::nullopt;
    return TypedNumber{read.hundredths};
}

TypedProblem typedProblem(QStringView text, const UpDown& range) {
    return readTyped(text, range).problem;
}

QString rangeText(const UpDown& range) {
    return TenthsText(range.min, 3) + QStringLiteral(" … ") + TenthsText(range.max, 3);
}

QString typedHint(QStringView text, const UpDown& range, const Notices& notices) {
    // A text that is not a number or is out of range still shows the range.
    return typedProblem(text, range) == TypedProblem::TooManyDecimals ? notices.TooManyDecimals
                                                                      : rangeText(range);
}

} // namespace modulino

namespace modulino {

QString typedRefusal(QStringView text, const UpDown& range, const QString& column,
                     const SpokenTexts& t) {
    // The bounds are spoken from the same tenths text that rangeText shows.
    const QString min = spokenNumber(TenthsText(range.min, 3), t);
    const QString max = spokenNumber(TenthsText(range.max, 3), t);
    QString why;
    switch (typedProblem(text, range)) {
    case TypedProblem::None:
        return {};
    case TypedProblem::NotANumber:
        why = t.NotANumber.arg(column, min, max);
        break;
    case TypedProblem::TooManyDecimals:
        // Unlike the other two reasons, this one takes no column or range.
        why = t.MoreDecimals;
        break;
    case TypedProblem::OutOfRange:
        why = t.OutOfRange.arg(column, min, max);
        break;
    }
    const QString typed = text.trimmed().toString();
    // A blank typed text is spoken as empty quotation marks rather than passed to spokenNumber.
    return t.Refused.arg(typed.isEmpty() ? QStringLiteral("„“") : spokenNumber(typed, t), why);
}

} // namespace modulino
