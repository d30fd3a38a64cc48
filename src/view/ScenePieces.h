#pragma once

#include "commands/ViewPointing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modulino::view {

// A scene's text as its head (the library, the background, anything else) and the piece lines
// that end it, split as the page splits it (page/pieceLine.js): two versions of a file with equal
// heads differ only in their pieces, and share their scripts.
struct ScenePieces {
    QString head;
    QStringList lines;
};

ScenePieces splitScenePieces(const QString& text);
// What tells a head from another, as the split gives it, found from the text's end without
// splitting the whole text: a digest of the text before its last piece lines.
QByteArray sceneHead(const QString& text);

// The boxes of piece lines, in hundredths along the scene's axes, as the page makes them
// (page/snapping.js): the library scales a unit box about its front corner (0, 0, 1) or, with
// backCorner, its back corner (0, 0, -1). A line whose numbers no box holds has none.
pointing::Boxes pieceBoxes(const QStringList& lines, bool backCorner);

// The scene with nothing that runs: each piece line a plain box of the piece's size, place and
// colour, over the file's background colour. Shown where no wall keeps a script off the network.
QString scriptFreeScene(const QString& text);

} // namespace modulino::view
