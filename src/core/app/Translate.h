#pragma once

#include <QByteArrayView>
#include <QString>

#include "base/TextTables.h"

namespace modulino {

struct EditorState;

// Replaces the text tables and captions from a language file of 72 lines in a fixed order, and
// the captions and messages of the later lines where the file has them.
// Returns the general error report text when the file cannot be read, else an empty string.
QString Translate(EditorState& state, const QString& fileName);
// The same from the file's bytes.
void TranslateText(EditorState& state, QByteArrayView bytes);
// The viewer's texts from the language file "lang.txt" in folder, the built-in ones where it has
// none or cannot be read.
ViewerTexts ReadViewerTexts(const QString& folder);
// All the texts of the language file in folder, the built-in ones where it has none.
TextTables ReadTextTables(const QString& folder);

} // namespace modulino
