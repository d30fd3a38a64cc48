#pragma once

#include "BeneathFolder.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace modulino::view {

// Everything the viewer's page loads comes from modulino://HOST/, HOST naming one page: the
// page and its scripts (from the program's resources), x_ite/ and gltf-transform/ (the folders
// installed beside X_ITE, links resolved inside them), scene/ (the shown scene's folder and
// below, through the descriptor opened when the scene was shown, no link followed) and text/ (the
// scene texts the program hands over). All
// read-only, and only regular files of the user or root, the scene's within its size limits.
class PageFiles : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    static constexpr QLatin1StringView Scheme{"modulino"};

    // Must run before the first web engine object is made; ScenePage's source file does it
    // before main, so that every program showing a page has the scheme.
    static void registerScheme();

    // The one private profile all pages share: nothing it holds outlives the process; every
    // request of another scheme is refused.
    static QWebEngineProfile* profile();
    static PageFiles* instance();

    // A new page's origin; its x_ite/ is xiteDir.
    QString addPage(const QString& xiteDir);
    void removePage(const QString& host);
    // The URL under which the page sees the scene file name in folder; that folder is served from
    // then on, and the scene's files count anew against their limit.
    QUrl showFolder(const QString& host, const BeneathFolder& folder, const QString& name);
    // The URL under which the page reads a scene's text, in UTF-8: handed over as a file rather
    // than inside a script, whose literal would take several times its size. The newest few
    // texts of a page are kept for it.
    QUrl offerText(const QString& host, const QByteArray& utf8);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The file of the program or X_ITE a URL of the scheme names, or empty when it is not one
    // to be served; the scene's files are opened by openSceneFile.
    QString fileFor(const QUrl& url) const;
    // The scene's file a URL of the scheme names, or why it is not served.
    BeneathFile openSceneFile(const QUrl& url);

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void replyText(QWebEngineUrlRequestJob* job);

    struct Folders {
        QString xite;
        BeneathFolder scene;
        qint64 sceneBytes = 0;                   // served since the scene was shown
        QList<std::pair<int, QByteArray>> texts; // offered, the newest last
    };
    QHash<QString, Folders> pages;
    int madePages = 0;
    int offeredTexts = 0;
};

// Refuses every request that does not stay inside the page: only the page's own scheme, and
// blob: and data: that the page itself made.
class PageOnly : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

} // namespace modulino::view
