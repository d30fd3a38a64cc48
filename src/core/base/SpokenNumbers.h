#pragma once

#include <QString>
#include <QStringView>

namespace modulino {

struct SpokenTexts;

// A number as a voice reads it in the interface's language: the language file's decimal
// separator (a comma in Czech, where a voice reads "0.5" as "0 5") and a sign as a word ("minus
// 1,5", never "dash"). The cells and the file keep their points; only what is heard changes. A
// text that is not a plain decimal stays as it is.
QString spokenNumber(QStringView text, const SpokenTexts& texts);

// A side or direction with its sign, "+x" as "plus x" and "-z" as "minus z".
QString spokenSide(QStringView text, const SpokenTexts& texts);

} // namespace modulino
