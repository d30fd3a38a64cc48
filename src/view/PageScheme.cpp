/*
 * Serves every file a viewer page loads through one custom URL scheme, in a single in-memory web
 * profile that all pages share. Each page gets a host `pageN`, keyed in `pages`, which holds its
 * X_ITE folder, its scene folder, the bytes served from that folder and its newest texts.
 * requestStarted sends text/ paths to replyText, and resolves program and X_ITE files through
 * fileFor. Whatever fileFor does not resolve is tried as a scene file by openSceneFile, and only
 * GET requests are answered. The scheme is registered before main by a static initializer, and the
 * interceptor refuses every other scheme except blob and data.
 */
#include "PageScheme.h"

#include "NetworkWall.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modulino::view {

namespace {

// Suffixes in the table match regardless of case. Any other file is typed by its extension alone
// from Qt's database, so its content is never read.
QString mimeType(const QString& name) {
    static const QHash<QString, QString> known{
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("js"), QStringLiteral("text/javascript")},
        {QStringLiteral("mjs"), QStringLiteral("text/javascript")},
        {QStringLiteral("css"), QStringLiteral("text/css")},
        {QStringLiteral("wasm"), QStringLiteral("application/wasm")},
        {QStringLiteral("wrl"), QStringLiteral("model/vrml")},
        {QStringLiteral("x3d"), QStringLiteral("model/x3d+xml")},
        {QStringLiteral("x3dv"), QStringLiteral("model/x3d-vrml")},
    };
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (const auto found = known.find(suffix); found != known.end())
        return *found;
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
}

// A path below a folder, as the URL names it: plain names only, no "." or ".." to climb with.
QStringList plainNames(const QString& path) {
    // SkipEmptyParts turns "/a//b" into ["a", "b"]. A single "." or ".." anywhere refuses the
    // whole path, and the empty list this returns is treated as refused by every caller.
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name == QStringLiteral(".") || name == QStringLiteral("..") ||
            name.contains(QLatin1Char('\\')) || name.contains(QChar::Null))
            return {};
    }
    return names;
}

// The file below folder, links resolved, when it still lies below folder.
QString inside(const QString& folder, const QStringList& names) {
    // Both sides are resolved through links, and a missing file resolves to empty. The trailing
    // slash keeps a sibling such as x_ite2/f from passing for x_ite.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || names.isEmpty())
        return {};
    const QString file =
        QFileInfo(root + QLatin1Char('/') + names.join(QLatin1Char('/'))).canonicalFilePath();
    return file.startsWith(root + QLatin1Char('/')) ? file : QString();
}

// Opens a regular file of the user or root for reading without following a link; -1 otherwise.
int openOwnFile(const QString& path) {
    // O_NOFOLLOW refuses a final link, and O_NONBLOCK keeps a FIFO from stalling the open. fstat
    // checks the descriptor actually opened rather than the name.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        (status.st_uid == ::getuid() || status.st_uid == 0))
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// The comma expression gives the call a bool to initialize, so it runs during static
// initialization.
const bool schemeRegistered = (PageFiles::registerScheme(), true);

} // namespace

void PageFiles::registerScheme() {
    // An unregistered name yields a scheme whose name differs, so a second call registers nothing.
    if (QWebEngineUrlScheme::schemeByName(QByteArray(Scheme.data())).name() ==
        QByteArray(Scheme.data()))
        return;
    QWebEngineUrlScheme scheme(QByteArray(Scheme.data()));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QWebEngineProfile* PageFiles::profile() {
    // The lambda runs once, on the first call, and every later call returns the same profile.
    static QWebEngineProfile* shared = [] {
        // The web engine starts with its first profile: its processes are kept off the network
        // from the first (main() raises the wall earlier still, to say when it cannot).
        raiseNetworkWall();
        auto* made = new QWebEngineProfile(QCoreApplication::instance()); // off the record
        made->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        made->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        made->setSpellCheckEnabled(false);
        // No cookies, and with them (in this QtWebEngine) no local storage, IndexedDB or cache
        // of a page: nothing a scene stores outlives its document or fills the viewer's memory.
        made->cookieStore()->setCookieFilter(
            [](const QWebEngineCookieStore::FilterRequest&) { return false; });
        made->installUrlSchemeHandler(QByteArray(Scheme.data()), instance());
        made->setUrlRequestInterceptor(new PageOnly(made));
        return made;
    }();
    return shared;
}

PageFiles* PageFiles::instance() {
    static PageFiles* files = new PageFiles(QCoreApplication::instance());
    return files;
}

QString PageFiles::addPage(const QString& xiteDir) {
    // Host numbers only grow, so a removed page's host is never given to a new page.
    const QString host = QStringLiteral("page%1").arg(++madePages);
    pages.insert(host, {xiteDir, {}, 0, {}});
    return host;
}

void PageFiles::removePage(const QString& host) {
    pages.remove(host);
}

QUrl PageFiles::showFolder(const QString& host, const BeneathFolder& folder, const QString& name) {
    // operator[] creates an entry for an unknown host, with an empty X_ITE folder and no texts.
    Folders& page = pages[host];
    page.scene = folder;
    // The byte budget restarts for the newly shown folder.
    page.sceneBytes = 0;
    QUrl url;
    url.setScheme(Scheme.toString());
    url.setHost(host);
    url.setPath(QStringLiteral("/scene/") + name);
    return url;
}

QUrl PageFiles::offerText(const QString& host, const QByteArray& utf8) {
    constexpr qsizetype KeptTexts = 3; // the one being read, the one sent, the one waiting
    auto& texts = pages[host].texts;
    // The numbers are counted across all pages, so a text URL stays unique. Once a fourth text
    // arrives, the first is dropped, and its URL then fails with UrlNotFound.
    texts.append({++offeredTexts, utf8});
    while (texts.size() > KeptTexts)
        texts.removeFirst();
    QUrl url;
    url.setScheme(Scheme.toString());
    url.setHost(host);
    url.setPath(QStringLiteral("/text/%1").arg(offeredTexts));
    return url;
}

BeneathFile PageFiles::openSceneFile(const QUrl& url) {
    const auto page = pages.find(url.host());
    QStringList names = plainNames(url.path(QUrl::FullyDecoded));
    // The path must begin with "scene" and name at least one file below it.
    if (url.scheme() != Scheme || page == pages.end() || names.size() < 2 ||
        names.takeFirst() != QStringLiteral("scene"))
        return {};
    // A file may take no more than the per-file limit, nor more than the scene has left of its own
    // limit.
    BeneathFile file = page->scene.openFile(
        names.join(QLatin1Char('/')), std::min(FileBytesLimit, SceneBytesLimit - page->sceneBytes));
    page->sceneBytes += file.size;
    return file;
}

QString PageFiles::fileFor(const QUrl& url) const {
    const auto page = pages.find(url.host());
    if (url.scheme() != Scheme || page == pages.end())
        return {};
    QStringList names = plainNames(url.path(QUrl::FullyDecoded));
    if (names.isEmpty())
        return {};
    const QString top = names.takeFirst();
    // x_ite/ and gltf-transform/ come from disk; any other first name is looked up among the
    // program's resources.
    if (top == QStringLiteral("x_ite"))
        return inside(page->xite, names);
    if (top == QStringLiteral("gltf-transform"))
        return inside(page->xite + QStringLiteral("/../gltf-transform"), names);
    const QString pageFile =
        QStringLiteral(":/page/") + (QStringList{top} + names).join(QLatin1Char('/'));
    return QFileInfo(pageFile).isFile() ? pageFile : QString();
}

void PageFiles::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    // Text URLs are checked first, on the undecoded path, so they never reach the file lookups.
    if (url.scheme() == Scheme && url.path().startsWith(QStringLiteral("/text/"))) {
        replyText(job);
        return;
    }
    const QString path = fileFor(url);
    const BeneathFile sceneFile = path.isEmpty() ? openSceneFile(url) : BeneathFile{};
    // A scene file opened for a refused request has no owner yet, so it is closed here.
    if (job->requestMethod() != "GET" || (path.isEmpty() && sceneFile.descriptor < 0)) {
        if (sceneFile.descriptor >= 0)
            ::close(sceneFile.descriptor);
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The QFile is a child of the job and is destroyed with it; AutoCloseHandle closes the
    // descriptor along with it.
    auto* file = new QFile(job);
    bool opened = false;
    if (sceneFile.descriptor >= 0)
        opened =
            file->open(sceneFile.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    else if (path.startsWith(QLatin1Char(':'))) {
        file->setFileName(path);
        opened = file->open(QIODevice::ReadOnly);
    } else if (const int fd = openOwnFile(path); fd >= 0)
        opened = file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!opened) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Scene files have no resolved path, so their type comes from the URL's own path.
    job->reply(mimeType(path.isEmpty() ? url.path() : path).toLatin1(), file);
}

void PageFiles::replyText(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const auto page = pages.constFind(url.host());
    // sliced(6) drops "/text/". A path that is not a number gives 0, which no offered text
    // carries, since numbering starts at 1.
    const int number = url.path().sliced(6).toInt();
    if (page != pages.constEnd() && job->requestMethod() == "GET")
        for (const auto& [offered, utf8] : page->texts)
            if (offered == number) {
                auto* buffer = new QBuffer(job);
                buffer->setData(utf8);
                buffer->open(QIODevice::ReadOnly);
                job->reply("text/plain;charset=utf-8", buffer);
                return;
            }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void PageOnly::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QString scheme = info.requestUrl().scheme();
    // Only the page's own scheme, blob and data pass; every other scheme, network ones included,
    // is blocked.
    info.block(scheme != PageFiles::Scheme && scheme != QStringLiteral("blob") &&
               scheme != QStringLiteral("data"));
}

} // namespace modulino::view
