#pragma once

#include <QString>

namespace modulino {

// Qt's own dialogs and buttons speak `language` (a locale name such as "cs") through Qt's
// translations; a language they lack leaves Qt's English.
void speakInDialogs(const QString& language);

} // namespace modulino
