#include "ViewLinkServer.h"

#include "base/FileIdentity.h"
#include "base/RuntimeSockets.h"
#include "commands/ViewLink.h"

#include <QLocalSocket>

namespace modulino {

ViewLinkServer::ViewLinkServer(QObject* parent)
    : QObject(parent) {
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &ViewLinkServer::accept);
}

ViewLinkServer::~ViewLinkServer() {
    close();
}

bool ViewLinkServer::listen(const QString& previewFile) {
    if (server.isListening() && listeningFor == previewFile)
        return true;
    close();
    const QString path = editorSocketPath(previewFile);
    if (path.isEmpty())
        return false;
    // Only a socket of ours can stand there: one left behind by an editor that crashed.
    if (pathTaken(path)) {
        if (!ownedByUser(path))
            return false;
        QLocalServer::removeServer(path);
    }
    listeningFor = previewFile;
    return server.listen(path);
}

void ViewLinkServer::close() {
    for (QLocalSocket* view : std::exchange(views, {})) {
        view->disconnect(this);
        view->abort(); // the viewer hears at once that its editor is gone
        view->deleteLater();
    }
    server.close();
    listeningFor.clear();
}

void ViewLinkServer::send(const QByteArray& line) {
    // A viewer that reads nothing for many lines is dropped rather than kept in memory.
    for (QLocalSocket* view : QList(views)) {
        if (view->bytesToWrite() > 16 * link::MaxLineBytes)
            view->abort();
        else
            view->write(line);
    }
}

void ViewLinkServer::accept() {
    while (QLocalSocket* view = server.nextPendingConnection()) {
        if (views.size() >= link::MaxConnections) {
            view->abort();
            view->deleteLater();
            continue;
        }
        views << view;
        view->setReadBufferSize(2 * link::MaxLineBytes);
        connect(view, &QLocalSocket::disconnected, this, [this, view] {
            views.removeOne(view);
            view->deleteLater();
        });
        connect(view, &QLocalSocket::readyRead, this, [this, view] {
            const bool bounded =
                link::readLines(*view, [this](const QByteArray& line) { emit received(line); });
            if (!bounded)
                view->abort(); // its disconnected() forgets it
        });
        emit viewConnected();
    }
}

} // namespace modulino
