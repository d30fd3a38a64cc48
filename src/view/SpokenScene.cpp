/*
 * Describes a scene in words, with text tables read from the working folder once, at the first
 * call that is not above MostPiecesSpoken; above it the result is empty.
 */
#include "SpokenScene.h"

#include "app/Translate.h"
#include "commands/SceneDescription.h"

#include <QDir>

namespace modulino::view {

QString spokenScene(const QString& sceneText, int pieces) {
    if (pieces > MostPiecesSpoken)
        return {};
    static const TextTables texts = ReadTextTables(QDir::currentPath());
    return describeSceneText(sceneText, texts);
}

} // namespace modulino::view
