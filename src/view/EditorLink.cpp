/*
 * Connects the viewer to its editor's local socket and turns each line the editor sends into a
 * signal. connectToEditor reaches a socket only when one already stands at the path derived from
 * the file and the user owns it. read takes the lines bounded by link::readLines, decodes each one
 * and dispatches it by message type. send writes only while connected and drops a message
 * otherwise.
 */
#include "EditorLink.h"

#include "base/FileIdentity.h"
#include "base/RuntimeSockets.h"

namespace modulino::view {

EditorLink::EditorLink(QString file, QObject* parent)
    : QObject(parent)
    , file(std::move(file)) {
    // The read buffer holds at most two of the longest lines the link allows, so an editor that
    // sends without end cannot fill memory.
    socket.setReadBufferSize(2 * link::MaxLineBytes);
    connect(&socket, &QLocalSocket::readyRead, this, &EditorLink::read);
    connect(&socket, &QLocalSocket::disconnected, this, &EditorLink::lost);
}

void EditorLink::connectToEditor() {
    // A socket that is connecting or connected is left alone, so calling this at every reload
    // never starts a second connection.
    if (socket.state() != QLocalSocket::UnconnectedState)
        return;
    const QString path = editorSocketPath(file);
    // Someone else's socket in its place is never spoken to.
    if (path.isEmpty() || !pathTaken(path) || !ownedByUser(path))
        return;
    socket.connectToServer(path);
}

void EditorLink::send(const link::Message& message) {
    if (linked())
        socket.write(link::encode(message));
}

void EditorLink::read() {
    const bool bounded = link::readLines(socket, [this](const QByteArray& line) {
        const link::Message message = link::decode(line);
        if (const auto* selection = std::get_if<link::Selection>(&message))
            emit selected(selection->pieces, selection->current);
        else if (const auto* hidden = std::get_if<link::Hidden>(&message))
            emit hiddenTold(hidden->pieces);
        else if (std::holds_alternative<link::Frame>(message))
            emit frameRequested();
        else if (const auto* preview = std::get_if<link::Preview>(&message)) {
            // The corner goes out before the preview, so a slot that reloads on previewWritten
            // already knows which corner the pieces stand by.
            emit cornerTold(preview->backCorner);
            emit previewWritten(preview->file, preview->sceneName);
        } else if (const auto* place = std::get_if<link::Place>(&message))
            emit placeTold(*place);
        else if (const auto* status = std::get_if<link::DragStatus>(&message))
            emit statusTold(*status);
        else if (const auto* failed = std::get_if<link::PreviewFailed>(&message))
            emit previewFailed(failed->reason);
        else if (const auto* palette = std::get_if<link::PaletteState>(&message))
            emit paletteTold(*palette);
        else if (const auto* keys = std::get_if<link::Keys>(&message))
            emit keysTold(*keys);
        else if (const auto* falling = std::get_if<link::Falling>(&message))
            emit fallingTold(falling->pieces, falling->ways);
        else if (const auto* drawing = std::get_if<link::Drawing>(&message))
            emit drawingTold(*drawing);
    });
    // A line longer than readLines allows ends the link rather than being buffered further.
    if (!bounded)
        socket.abort();
}

} // namespace modulino::view
