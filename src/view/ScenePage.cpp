#include "ScenePage.h"

#include "Language.h"
#include "NetworkWall.h"
#include "PageScheme.h"
#include "ScenePieces.h"
#include "SceneSource.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>
#include <QWebEngineSettings>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace modulino::view {

namespace {

const QString AnswerPrefix = QStringLiteral("modulino\t");

// A page that has not answered for HangMs is taken for hung; it is asked every PingMs. The page
// works in slices, so that it answers while it builds a big world. A page that answers but has
// drawn no frame for NoFramesMs, while a scene is shown, is taken for hung as well; where the
// page's frames themselves took long of late (a big scene drawn without a graphics card), for
// thrice the slowest of them, up to MostNoFramesMs: a page is judged by how long it went without a
// frame against how long its frames take, not by the size of its scene.
constexpr int HangMs = 6000;
constexpr int PingMs = 500;
constexpr int NoFramesMs = 10000;
constexpr int MostNoFramesMs = 120000;
// Loading the page itself may take this many times as long, on a busy machine.
constexpr int LoadPatience = 2;

// The render process may hold a quarter of the machine's memory, at most 4 GB, and the viewer may
// grow by half that for a page (WebGL textures live in the viewer's own process).
// MODULINO_VIEW_MEMORY_CAP_MB sets the first lower, for tests.
qint64 pageMemoryCap() {
    static const qint64 cap = [] {
        const qint64 set = qEnvironmentVariableIntValue("MODULINO_VIEW_MEMORY_CAP_MB");
        const qint64 machine = qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
        const qint64 quarter = std::min(machine / 4, qint64(4) << 30);
        return set > 0 ? std::min(set << 20, quarter) : quarter;
    }();
    return cap;
}

qint64 viewerGrowthCap() {
    return pageMemoryCap() / 2;
}

// The resident memory of a process ("self" or a number), from /proc; 0 when it cannot be read.
qint64 residentBytes(const QString& process) {
    QFile statm(QStringLiteral("/proc/%1/statm").arg(process));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readLine(256).split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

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

// Where the press of a pick or drag was; nowhere a press can be when the page does not say.
QPointF pointOf(const QJsonObject& answer) {
    const QJsonArray at = answer[QStringLiteral("at")].toArray();
    return {at.at(0).toDouble(-1e9), at.at(1).toDouble(-1e9)};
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

// The load is a question too, or goes on waiting for the one asked: a render process still busy
// with the last scene never gets to it.
void ScenePage::loadPage() {
    ready = false;
    loadExpected = true;
    if (!pingSent.isValid()) {
        pingSent.start();
        loadAsked = true;
    }
    setUrl(pageUrl);
}

bool ScenePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    ownLoad = isMainFrame && url == pageUrl && std::exchange(loadExpected, false);
    return ownLoad;
}

// Asks the page for a sign of life and the frames it drew; one that has not answered the last
// question for hangMs, or passes a limit, is ended (processEnded makes it again).
void ScenePage::watch() {
    if (!ready) {
        if (pingSent.isValid() && pingSent.elapsed() > (loadAsked ? LoadPatience : 1) * hangMs)
            end(Ending::Hung);
        return;
    }
    if (const Ending passed = limitPassed(); passed != Ending::None) {
        end(passed);
        return;
    }
    if (pingSent.isValid())
        return;
    pingSent.start();
    loadAsked = false;
    ask(QStringLiteral("modulino.frames()"), [this, ping = ++pings](const QVariant& frames) {
        if (ping != pings)
            return;
        pingSent.invalidate();
        frameCount(frames);
    });
}

ScenePage::Ending ScenePage::limitPassed() const {
    if (pingSent.isValid() && pingSent.elapsed() > hangMs)
        return Ending::Hung;
    if (renderProcessPid() > 0 &&
        residentBytes(QString::number(renderProcessPid())) > pageMemoryCap())
        return Ending::PageMemory;
    if (residentBytes(QStringLiteral("self")) - viewerBytesAtLoad > viewerGrowthCap())
        return Ending::ViewerMemory;
    // A hidden page draws nothing, rightly; a page busy with a question unanswered is judged by
    // the first rule, by how long it went without a break.
    if (sceneShown && !pingSent.isValid() && sinceFrame.isValid() &&
        sinceFrame.elapsed() > noFramesMs() && isVisible())
        return Ending::NoFrames;
    return Ending::None;
}

// The page counts the frames it was given; a count that moved, or a page not drawing, restarts
// the clock.
int ScenePage::noFramesMs() const {
    return std::clamp(3 * slowestFrameMs, NoFramesMs, MostNoFramesMs);
}

// frames: the count of frames and the longest of the last minute's, in milliseconds.
void ScenePage::frameCount(const QVariant& frames) {
    const QVariantList told = frames.toList();
    const qint64 count = told.value(0).toLongLong();
    slowestFrameMs = int(std::clamp<qint64>(told.value(1).toLongLong(), 0, MostNoFramesMs));
    if (count != framesSeen || !isVisible() || !sceneShown)
        sinceFrame.start();
    framesSeen = count;
}

void ScenePage::end(Ending why) {
    if (renderProcessPid() <= 0)
        return;
    ending = why;
    ::kill(pid_t(renderProcessPid()), SIGKILL);
}

void ScenePage::processEnded(RenderProcessTerminationStatus status) {
    const Ending why = std::exchange(ending, Ending::None);
    ++pings; // the answers of the ended page do not count, nor its questions
    pingSent.invalidate();
    ready = false;
    sceneShown = false;
    // The new page takes the newest scene that the ended one had not taken yet.
    showSent = false;
    if (!nextShow.isEmpty())
        waitingScripts[QStringLiteral("show")] = std::exchange(nextShow, {});
    QTimer::singleShot(0, this, &ScenePage::loadPage);
    const ViewerTexts& t = texts();
    switch (why) {
    case Ending::Hung:
        emit abandoned(t.SceneHung, true);
        break;
    case Ending::PageMemory:
        emit abandoned(t.PageMemory.arg(pageMemoryCap() >> 20), true);
        break;
    case Ending::ViewerMemory:
        emit abandoned(t.ViewerMemory.arg(viewerGrowthCap() >> 20), true);
        break;
    case Ending::NoFrames:
        emit abandoned(t.NoFrames.arg(noFramesMs() / 1000), true);
        break;
    case Ending::None:
        if (status != NormalTerminationStatus)
            emit abandoned(t.SceneCrashed, false);
        break;
    }
}

void ScenePage::showScene(const QString& text, const QString& path, bool keepCamera) {
    const QFileInfo file(path);
    showIn(text, path, BeneathFolder::open(file.absolutePath()), file.fileName(), keepCamera);
}

void ScenePage::showScene(const SceneSource& source, const QString& path, bool keepCamera) {
    showIn(source.text, path, source.folder, source.name, keepCamera);
}

void ScenePage::showIn(const QString& text, const QString& path, const BeneathFolder& folder,
                       const QString& name, bool keepCamera) {
    // Where no wall keeps the network from a script, nothing of the scene runs.
    const QString shown = networkWalled() ? text : scriptFreeScene(text);
    const QString head = splitScenePieces(shown).head;
    const bool newScene =
        std::exchange(shownPath, path) != path || std::exchange(shownHead, head) != head;
    if (newScene && sceneShown) {
        sceneShown = false;
        showSent = false;
        nextShow.clear();
        ++pings;
        loadPage(); // a new document: the previous scene's timers and listeners end with it
    }
    keepCamera = std::exchange(sceneShown, true) && keepCamera; // a new page has no camera to keep
    hangMs = std::max(leastHangMs, HangMs);
    sinceFrame.start();
    const QString script =
        QStringLiteral("modulino.show(%1, %2, %3, %4)")
            .arg(literal(shown), keepCamera ? QStringLiteral("true") : QStringLiteral("false"),
                 literal(PageFiles::instance()->showFolder(host, folder, name).toString()),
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
    const QString script = QStringLiteral("modulino.manipulators(%1)").arg(on ? "true" : "false");
    lastingScripts[QStringLiteral("manipulators")] = script;
    call(script, QStringLiteral("manipulators"));
}

void ScenePage::probe(const QString& function) {
    call(QStringLiteral("modulino.%1()").arg(function), QStringLiteral("probe"));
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

namespace {

QString numbersLiteral(const QList<int>& numbers) {
    QJsonArray list;
    for (int n : numbers)
        list.append(n);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace

void ScenePage::markPieces(const QList<int>& pieces, int current) {
    const QString script =
        QStringLiteral("modulino.mark(%1, %2)").arg(numbersLiteral(pieces)).arg(current);
    lastingScripts[QStringLiteral("mark")] = script;
    call(script, QStringLiteral("mark"));
}

void ScenePage::hidePieces(const QList<int>& pieces) {
    const QString script = QStringLiteral("modulino.hide(%1)").arg(numbersLiteral(pieces));
    lastingScripts[QStringLiteral("hide")] = script;
    call(script, QStringLiteral("hide"));
}

void ScenePage::markFalling(const QList<int>& pieces, const QStringList& ways) {
    const QString script =
        QStringLiteral("modulino.falling(%1, %2)")
            .arg(numbersLiteral(pieces),
                 QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ways))
                                       .toJson(QJsonDocument::Compact)));
    lastingScripts[QStringLiteral("falling")] = script;
    call(script, QStringLiteral("falling"));
}

void ScenePage::frameMark() {
    call(QStringLiteral("modulino.frame()"), QStringLiteral("frame"));
}

void ScenePage::placeNewPiece() {
    call(QStringLiteral("modulino.placeNew()"), QStringLiteral("placeNew"));
}

void ScenePage::setNewPieceSize(const std::array<int, 3>& size) {
    const QString script = QStringLiteral("modulino.newPieceSize([%1, %2, %3])")
                               .arg(size[0])
                               .arg(size[1])
                               .arg(size[2]);
    lastingScripts[QStringLiteral("newPieceSize")] = script;
    call(script, QStringLiteral("newPieceSize"));
}

void ScenePage::setDrawing(const QJsonObject& drawing) {
    const QString script =
        QStringLiteral("modulino.drawing(%1)")
            .arg(QString::fromUtf8(QJsonDocument(drawing).toJson(QJsonDocument::Compact)));
    lastingScripts[QStringLiteral("drawing")] = script;
    call(script, QStringLiteral("drawing"));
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
    pingSent.invalidate();
    // A load cut short by its render process's end is made again (processEnded): only a load
    // that failed by itself is reported.
    if (!ok) {
        QTimer::singleShot(100, this, [this] {
            if (!ready && !loadExpected && !ownLoad)
                emit failed(texts().PageNotLoaded);
        });
        return;
    }
    ready = true;
    // Before any scene runs in the page: its scripts never learn the secret that marks answers.
    secret = QString::number(QRandomGenerator::system()->generate64(), 36) +
             QString::number(QRandomGenerator::system()->generate64(), 36);
    runJavaScript(QStringLiteral("modulino.begin(%1)").arg(literal(secret)));
    viewerBytesAtLoad = residentBytes(QStringLiteral("self"));
    sinceFrame.invalidate();
    // A page made anew is told what the one before it was.
    QMap<QString, QString> waiting = std::exchange(waitingScripts, {});
    for (auto lasting = lastingScripts.cbegin(); lasting != lastingScripts.cend(); ++lasting)
        if (!waiting.contains(lasting.key()))
            waiting.insert(lasting.key(), lasting.value());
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
                    answer[QStringLiteral("ctrl")].toBool(),
                    answer[QStringLiteral("shift")].toBool(), pointOf(answer));
    else if (kind == QStringLiteral("sky"))
        emit clickedSky(pointOf(answer));
    else if (kind == QStringLiteral("marked"))
        emit marked(answer[QStringLiteral("current")].toInt());
    else if (kind == QStringLiteral("dragged")) {
        const QJsonArray move = answer[QStringLiteral("move")].toArray();
        emit dragged(answer[QStringLiteral("piece")].toInt(),
                     {move[0].toDouble(), move[1].toDouble(), move[2].toDouble()},
                     answer[QStringLiteral("exact")].toBool(), pointOf(answer));
    } else if (kind == QStringLiteral("moving"))
        emit moving(answer[QStringLiteral("piece")].toInt(),
                    hundredthsTriple(answer[QStringLiteral("position")]).value_or(Triple{}),
                    numbers(answer[QStringLiteral("touches")]),
                    answer[QStringLiteral("onFloor")].toBool());
    else if (kind == QStringLiteral("resized")) {
        const auto by = hundredthsTriple(QJsonArray{answer[QStringLiteral("by")], 0, 0});
        if (by)
            emit resized(answer[QStringLiteral("piece")].toInt(),
                         answer[QStringLiteral("face")].toString(), (*by)[0],
                         answer[QStringLiteral("exact")].toBool(), pointOf(answer));
    } else if (kind == QStringLiteral("sizing"))
        emit sizing(answer[QStringLiteral("piece")].toInt(),
                    hundredthsTriple(answer[QStringLiteral("size")]).value_or(Triple{}));
    else if (kind == QStringLiteral("drawing")) {
        const auto size = hundredthsTriple(answer[QStringLiteral("size")]);
        emit drawing(size ? answer[QStringLiteral("piece")].toInt() : 0, size.value_or(Triple{}));
    } else if (kind == QStringLiteral("drawn")) {
        const auto min = hundredthsTriple(answer[QStringLiteral("min")]);
        const auto size = hundredthsTriple(answer[QStringLiteral("size")]);
        if (min && size)
            emit drawn(*min, *size, pointOf(answer));
    } else if (kind == QStringLiteral("newPiece"))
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
