/*
 * Reads a scene file through its opened folder into a SceneSource. The file is opened by name
 * under FileBytesLimit, then read, decoded and its piece lines counted. A refusal or read error
 * returns with only name, folder and error set.
 */
#include "SceneSource.h"

#include "Language.h"

#include "vrml/TextLines.h"

#include <QFileInfo>

namespace modulino::view {

namespace {

int countPieceLines(QByteArrayView bytes) {
    int pieces = 0;
    // The count is taken on the raw bytes, by each line's start alone.
    for (QByteArrayView line : splitLines(bytes))
        pieces += line.startsWith("Dilek {");
    return pieces;
}

} // namespace

SceneSource readSceneSource(const QString& path) {
    SceneSource source;
    const QFileInfo info(path);
    source.name = info.fileName();
    source.folder = BeneathFolder::open(info.absolutePath());
    BeneathFile file = source.folder.openFile(source.name, FileBytesLimit);
    QString error = file.refusal;
    const QByteArray bytes = file.descriptor >= 0
                                 ? readAndClose(file.descriptor, FileBytesLimit, &error, true)
                                 : QByteArray();
    if (!error.isEmpty()) {
        source.error = QStringLiteral("%1: %2").arg(path, error);
        return source;
    }
    source.file = file.identity;
    source.text = decode1250(bytes);
    source.pieces = countPieceLines(bytes);
    return source;
}

} // namespace modulino::view
