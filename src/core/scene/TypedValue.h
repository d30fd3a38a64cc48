#pragma once

#include "scene/Controls.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace modulino {

struct Notices;
struct SpokenTexts;

// A size or position typed into its table cell: an optional sign, digits and at most two decimals
// after '.' or ','. Nothing else is taken, and the value must lie in the range of the column's
// up-down.
struct TypedNumber {
    int hundredths = 0;
    // The up-down's position: the nearest tenth by the one rounding of a value read from a file
    // (tenthsOf), whether typed, loaded, undone or redone.
    int tenths() const;
    // The cell text: in tenths as the arrows write it, or with the two decimals typed.
    QString cellText() const;
};
std::optional<TypedNumber> typedNumber(QStringView text, const UpDown& range);

// What keeps a typed text from being taken, if anything.
enum class TypedProblem { None, NotANumber, TooManyDecimals, OutOfRange };
TypedProblem typedProblem(QStringView text, const UpDown& range);

// The range of an up-down as a person reads it, for example "0.1 … 10.0".
QString rangeText(const UpDown& range);

// The hint beside a value being typed: the column's range, unless the text has more decimals
// than the column takes.
QString typedHint(QStringView text, const UpDown& range, const Notices& notices);

// Why a typed text is not taken, with the column's range, in words a voice reads ("Hodnotu 0 nelze
// zadat: rx musí být od 0,1 do 10,0"); empty for a text that is taken.
QString typedRefusal(QStringView text, const UpDown& range, const QString& column,
                     const SpokenTexts& texts);

} // namespace modulino
