#include "ScenePage.h"

#include "Language.h"
#include "PageScheme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>
#include <QWebEngineSettings>
#include <cmath>
#include <csignal>
#include <cstdio>

namespace modulino::view {

namespace {

const QString AnswerPrefix = QStringLiteral("modulino\t");

// A page that has not answered for HangMs is taken for hung; it is asked every PingMs. Building
// the world of a big scene keeps it from answering too, up to 10 s at 10,000 pieces on a busy
// machine: each piece line gives HangMsPerPiece more, up to MostHangMs.
constexpr int HangMs = 5000;
constexpr int HangMsPerPiece = 3;
constexpr int MostHangMs = 60000;
constexpr int PingMs = 500;

// A JavaScript string literal holding text.
QString literal(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QStringList strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

QList<int> numbers(const QJsonValue& value) {
    QList<int> list;
    for (const QJsonValue& item : value.toArray())
        list << item.toInt();
    return list;
}

using Triple = std::array<int, 3>;

// Three whole numbers of hundredths within any place a cell can hold.
std::optional<Triple> hundredthsTriple(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    if (a.size() != 3)
        return std::nullopt;
    Triple t;
    for (int i = 0; i < 3; ++i) {
        const double v = a[i].toDouble(1e12);
        if (!(std::abs(v) < 1e9) || v != std::floor(v))
            return std::nullopt;
        t[std::size_t(i)] = int(v);
    }
    return t;
}

} // namespace

ScenePage::ScenePage(const QString& xiteDir, QObject* parent)
    : QWebEnginePage(PageFiles::profile(), parent)
    , host(PageFiles::instance()->addPage(xiteDir))
    , hangMs(HangMs) {
    using S = QWebEngineSettings;
    for (const S::WebAttribute off :
         {S::LocalContentCanAccessFileUrls, S::LocalContentCanAccessRemoteUrls,
          S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard, S::PluginsEnabled,
          S::FullScreenSupportEnabled, S::DnsPrefetchEnabled, S::PdfViewerEnabled,
          S::NavigateOnDropEnabled, S::XSSAuditingEnabled})
        settings()->setAttribute(off, false);
    settings()->setAttribute(S::WebRTCPublicInterfacesOnly, true);
    settings()->setAttribute(S::WebGLEnabled, true);
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::loadFinished, this, &ScenePage::pageLoaded);
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status) { processEnded(status); });
    connect(&watchdog, &QTimer::timeout, this, &ScenePage::watch);
    watchdog.start(PingMs);
    pageUrl.setScheme(PageFiles::Scheme.toString());
    pageUrl.setHost(host);
    pageUrl.setPath(QStringLiteral("/viewer.html"));
    loadPage();
}

ScenePage::~ScenePage() {
    PageFiles::instance()->removePage(host);
}

void ScenePage::loadPage() {
    ready = false;
    loadExpected = true;
    pingSent.invalidate();
    setUrl(pageUrl);
}

bool ScenePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    ownLoad = isMainFrame && url == pageUrl && std::exchange(loadExpected, false);
    return ownLoad;
}

// Asks the page for a sign of life; one that has not answered the last question for hangMs is
// ended (processEnded makes it again).
void ScenePage::watch() {
    if (!ready)
        return;
    if (pingSent.isValid()) {
        if (pingSent.elapsed() > hangMs && renderProcessPid() > 0) {
            endedHung = true;
            ::kill(pid_t(renderProcessPid()), SIGKILL);
        }
        return;
    }
    pingSent.start();
    ask(QStringLiteral("0"), [this, ping = ++pings](const QVariant&) {
        if (ping == pings)
            pingSent.invalidate();
    });
}

void ScenePage::processEnded(RenderProcessTerminationStatus status) {
    const bool hung = std::exchange(endedHung, false);
    ++pings; // the answers of the ended page do not count
    ready = false;
    sceneShown = false;
    // The new page takes the newest scene that the ended one had not taken yet.
    showSent = false;
    if (!nextShow.isEmpty())
        waitingScripts[QStringLiteral("show")] = std::exchange(nextShow, {});
    QTimer::singleShot(0, this, &ScenePage::loadPage);
    if (hung || status != NormalTerminationStatus)
        emit abandoned(hung ? texts().SceneHung : texts().SceneCrashed);
}

void ScenePage::showScene(const QString& text, const QString& path, bool keepCamera) {
    keepCamera = std::exchange(sceneShown, true) && keepCamera; // a new page has no camera to keep
    hangMs = std::max(
        leastHangMs,
        int(std::min<qsizetype>(HangMs + HangMsPerPiece * text.count(QStringLiteral("\nDilek {")),
                                MostHangMs)));
    const QString script =
        QStringLiteral("modulino.show(%1, %2, %3, %4)")
            .arg(literal(text), keepCamera ? QStringLiteral("true") : QStringLiteral("false"),
                 literal(PageFiles::instance()->showFolderOf(host, path).toString()),
                 everyScenePictured ? QStringLiteral("true") : QStringLiteral("false"));
    if (!ready) {
        call(script);
        return;
    }
    if (showSent) {
        nextShow = script;
        return;
    }
    showSent = true;
    runJavaScript(script);
}

void ScenePage::sceneTaken() {
    showSent = false;
    if (!nextShow.isEmpty()) {
        showSent = true;
        runJavaScript(std::exchange(nextShow, {}));
    }
}

void ScenePage::bindViewpoint(int index) {
    call(QStringLiteral("modulino.bindViewpoint(%1)").arg(index));
}

void ScenePage::goHome() {
    call(QStringLiteral("modulino.home()"), QStringLiteral("home"));
}

void ScenePage::showManipulatorsOfSelectionOnly(bool on) {
    manipulatorsOfSelectionOnly = on;
    call(QStringLiteral("modulino.manipulators(%1)").arg(on ? "true" : "false"),
         QStringLiteral("manipulators"));
}

void ScenePage::probe(const QString& function) {
    call(QStringLiteral("modulino.%1()").arg(function));
}

void ScenePage::exportScene(const QString& format, double scale) {
    call(QStringLiteral("modulinoExport.run(modulino.reporter(%1), %2, %3)")
             .arg(literal(secret), literal(format))
             .arg(scale),
         QStringLiteral("export"));
}

void ScenePage::takePicture(const QJsonObject& request) {
    call(QStringLiteral("modulinoPicture.capture(modulino.reporter(%1), %2)")
             .arg(literal(secret),
                  QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))),
         QStringLiteral("picture"));
}

// The page hands the file over in base64 pieces, each one small enough for a script's result.
void ScenePage::fetchChunks(const QString& function, int chunk, int chunks, QByteArray bytes,
                            const std::function<void(const QByteArray&)>& done) {
    if (chunk >= chunks) {
        done(bytes);
        return;
    }
    ask(QStringLiteral("%1(%2)").arg(function).arg(chunk),
        [=, this, bytes = std::move(bytes)](const QVariant& piece) mutable {
            if (piece.typeId() != QMetaType::QString)
                return;
            bytes += QByteArray::fromBase64(piece.toString().toLatin1());
            fetchChunks(function, chunk + 1, chunks, std::move(bytes), done);
        });
}

void ScenePage::ask(const QString& script, std::function<void(const QVariant&)> answer) {
    runJavaScript(
        script, [lives = std::weak_ptr(alive), answer = std::move(answer)](const QVariant& value) {
            if (!lives.expired())
                answer(value);
        });
}

void ScenePage::markPieces(const QList<int>& pieces, int current) {
    QJsonArray list;
    for (int piece : pieces)
        list.append(piece);
    call(QStringLiteral("modulino.mark(%1, %2)")
             .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)))
             .arg(current),
         QStringLiteral("mark"));
}

void ScenePage::frameMark() {
    call(QStringLiteral("modulino.frame()"), QStringLiteral("frame"));
}

void ScenePage::placeNewPiece() {
    call(QStringLiteral("modulino.placeNew()"), QStringLiteral("placeNew"));
}

void ScenePage::call(const QString& script, const QString& key) {
    if (ready)
        runJavaScript(script);
    else
        waitingScripts[key] = script; // only the latest scene matters
}

void ScenePage::pageLoaded(bool ok) {
    if (!std::exchange(ownLoad, false))
        return; // a refused navigation, which the page never left
    if (!ok) {
        emit failed(texts().PageNotLoaded);
        return;
    }
    ready = true;
    // Before any scene runs in the page: its scripts never learn the secret that marks answers.
    secret = QString::number(QRandomGenerator::system()->generate64(), 36) +
             QString::number(QRandomGenerator::system()->generate64(), 36);
    runJavaScript(QStringLiteral("modulino.begin(%1)").arg(literal(secret)));
    if (!manipulatorsOfSelectionOnly) // a page made anew after one that ended
        runJavaScript(QStringLiteral("modulino.manipulators(false)"));
    QMap<QString, QString> waiting = std::exchange(waitingScripts, {});
    if (const QString show = waiting.take(QStringLiteral("show")); !show.isEmpty()) {
        showSent = show.startsWith(QStringLiteral("modulino.show("));
        runJavaScript(show); // the scene first, then what works on it
    }
    for (const QString& script : std::as_const(waiting))
        runJavaScript(script);
}

void ScenePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                         int line, const QString& source) {
    // X_ITE reports through the console too; MODULINO_VIEW_CONSOLE=1 shows it on standard error.
    static const bool echo = qEnvironmentVariableIntValue("MODULINO_VIEW_CONSOLE") != 0;
    if (echo)
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(source), line, qPrintable(message));
    // A line without the secret was written by a scene's script.
    const QString prefix = AnswerPrefix + secret + QLatin1Char('\t');
    if (secret.isEmpty() || !message.startsWith(prefix))
        return;
    answered(QJsonDocument::fromJson(message.sliced(prefix.size()).toUtf8()).object());
}

void ScenePage::answered(const QJsonObject& answer) {
    const QString kind = answer[QStringLiteral("kind")].toString();
    if (kind == QStringLiteral("shown"))
        emit shown(strings(answer[QStringLiteral("names")]),
                   answer[QStringLiteral("bound")].toInt(),
                   numbers(answer[QStringLiteral("milliseconds")])
                       << answer[QStringLiteral("heapMegabytes")].toInt());
    else if (kind == QStringLiteral("taken"))
        sceneTaken();
    else if (kind == QStringLiteral("progress"))
        emit progress(answer[QStringLiteral("made")].toInt(),
                      answer[QStringLiteral("total")].toInt());
    else if (kind == QStringLiteral("failed"))
        emit failed(answer[QStringLiteral("message")].toString());
    else if (kind == QStringLiteral("probed"))
        emit probed(strings(answer[QStringLiteral("lines")]));
    else if (kind == QStringLiteral("picked"))
        emit picked(answer[QStringLiteral("piece")].toInt(),
                    answer[QStringLiteral("ctrl")].toBool());
    else if (kind == QStringLiteral("marked"))
        emit marked(answer[QStringLiteral("current")].toInt());
    else if (kind == QStringLiteral("dragged")) {
        const QJsonArray move = answer[QStringLiteral("move")].toArray();
        emit dragged(answer[QStringLiteral("piece")].toInt(),
                     {move[0].toDouble(), move[1].toDouble(), move[2].toDouble()},
                     answer[QStringLiteral("exact")].toBool());
    } else if (kind == QStringLiteral("moving"))
        emit moving(answer[QStringLiteral("piece")].toInt(),
                    hundredthsTriple(answer[QStringLiteral("position")]).value_or(Triple{}),
                    numbers(answer[QStringLiteral("touches")]),
                    answer[QStringLiteral("onFloor")].toBool());
    else if (kind == QStringLiteral("newPiece"))
        emit newPieceAt(hundredthsTriple(answer[QStringLiteral("at")]));
    else if (kind == QStringLiteral("exported")) {
        const int milliseconds = answer[QStringLiteral("milliseconds")].toInt();
        fetchChunks(QStringLiteral("modulinoExport.chunk"), 0,
                    answer[QStringLiteral("chunks")].toInt(), {},
                    [=, this](const QByteArray& bytes) { emit exported(bytes, milliseconds); });
    } else if (kind == QStringLiteral("pictured")) {
        // A picture of up to 64 MB in base64; a page that claims more is not believed.
        const int chunks = answer[QStringLiteral("chunks")].toInt();
        if (chunks < 1 || chunks > 64)
            emit failed(QStringLiteral("Obrázek scény je příliš velký."));
        else
            fetchChunks(QStringLiteral("modulinoPicture.chunk"), 0, chunks, {},
                        [this](const QByteArray& png) { emit pictured(png); });
    }
}

} // namespace modulino::view
