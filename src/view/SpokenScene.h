#pragma once

#include <QString>

namespace modulino::view {

// The shown scene in words, as the editor's "Popis scény" says it, in the language of the
// working folder's "lang.txt": what a screen reader hears as the view's description. A scene of
// more pieces than anyone listens to is left unsaid, so a large one shows no later for it.
constexpr int MostPiecesSpoken = 2000;
QString spokenScene(const QString& sceneText, int pieces);

} // namespace modulino::view
