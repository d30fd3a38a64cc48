#pragma once

#include "commands/ViewLink.h"

#include <QLocalSocket>
#include <QObject>

namespace modulino::view {

// The viewer's end of the link with the editor whose preview file a window shows. A file opened by
// hand has no editor behind it: the link stays unconnected and picks and drags go nowhere.
class EditorLink : public QObject {
    Q_OBJECT
public:
    explicit EditorLink(QString file, QObject* parent = nullptr);
    // Closing the socket of a link that goes away is no news for the window, which goes too.
    ~EditorLink() override { socket.disconnect(this); }

    // Connects to the file's editor unless connected already; the window tries at every reload,
    // so an editor started later is found too.
    void connectToEditor();
    // An editor listens at the other end; the file is its preview.
    bool linked() const { return socket.state() == QLocalSocket::ConnectedState; }
    void send(const link::Message& message);

signals:
    void selected(const QList<int>& pieces, int current);
    void frameRequested();
    // The pieces hidden in the editor's table, none when all are shown.
    void hiddenTold(const QList<int>& pieces);
    // The editor wrote its preview, which is now this file, for the scene named sceneName.
    void previewWritten(const FileIdentity& file, const QString& sceneName);
    // The corner by which the preview's pieces stand in their boxes: the back one, or the front.
    void cornerTold(bool backCorner);
    // Where the window goes, as the editor tells when the link is made.
    void placeTold(const link::Place& place);
    // How the status bar says a dragged piece's place.
    void statusTold(const link::DragStatus& status);
    // The keys that act here as in the editor.
    void keysTold(const link::Keys& keys);
    // The editor's palette, as it shows it.
    void paletteTold(const link::PaletteState& palette);
    // Drawing pieces was turned on or off in the editor, or its footprint drawn by keys changed.
    void drawingTold(const link::Drawing& drawing);
    // The editor could not write its preview: the scene shown is older than its table.
    void previewFailed(const QString& reason);
    // The pieces that would fall, each with its way ("+x"… "-y"); none: no marks.
    void fallingTold(const QList<int>& pieces, const QStringList& ways);
    // The editor closed the link, quit or died.
    void lost();

private:
    void read();

    QString file;
    QLocalSocket socket;
};

} // namespace modulino::view
