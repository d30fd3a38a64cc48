#pragma once

#include <QString>

class QFileDialog;
class QLabel;

namespace modulino {

// The most bytes one name in a folder may have.
constexpr int LongestFileName = 255;

// Qt's own save dialog greys out its button, without a word, while the typed name is longer than
// a folder takes: a line under the name says why. `text` has %1 for the name's length in bytes and
// %2 for the most it may have. Returns the line, hidden while the name fits.
QLabel* noteLongFileNames(QFileDialog& dialog, const QString& text);

} // namespace modulino
