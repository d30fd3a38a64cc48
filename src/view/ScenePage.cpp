#include "ScenePage.h"

#include "FreezeWatch.h"
#include "Language.h"
#include "NetworkWall.h"
#include "PageScheme.h"
#include "Probe.h"
#include "Restart.h"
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
#include <ctime>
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
constexpr int HangMs = 10000;
constexpr int PingMs = 500;
constexpr int NoFramesMs = 10000;
constexpr int MostNoFramesMs = FreezeWatch::MostLimitMs;
// A watch this much later than planned was held up with the page: the process was stopped.
constexpr int LateMs = 3000;
// What the page says of a failure is shown up to this long: X_ITE quotes the line at fault.
constexpr qsizetype MostMessageLength = 4096;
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

// The processor time of the viewer's threads but the calling one (the window's): Chromium's GPU
// thread and the software renderer's threads among them, in nanoseconds.
qint64 drawingWorkNs() {
    const auto ns = [](clockid_t clock) {
        timespec used{};
        clock_gettime(clock, &used);
        return qint64(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
    };
    return ns(CLOCK_PROCESS_CPUTIME_ID) - ns(CLOCK_THREAD_CPUTIME_ID);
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
          S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard, S::JavascriptCanPaste,
          S::PluginsEnabled, S::FullScreenSupportEnabled, S::DnsPrefetchEnabled,
          S::PdfViewerEnabled, S::NavigateOnDropEnabled, S::XSSAuditingEnabled})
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
    sinceWatch.start();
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
        startWaiting();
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
    // A watch much later than planned: the viewer was stopped (SIGSTOP), the machine slept or its
    // window was held up, and the page could draw or answer no more than the watch could look. Its
    // clocks start again; the memory, which no delay excuses, is judged all the same: a page that
    // fills the viewer's memory holds up its window too.
    if (sinceWatch.restart() > PingMs + LateMs) {
        if (pingSent.isValid())
            startWaiting();
        if (sinceFrame.isValid())
            sinceFrame.start();
        if (const Ending passed = memoryPassed(); passed != Ending::None)
            end(passed);
        return;
    }
    if (!ready) {
        if (const Ending passed = silencePassed((loadAsked ? LoadPatience : 1) * hangMs);
            passed != Ending::None)
            end(passed);
        return;
    }
    if (const Ending passed = limitPassed(); passed != Ending::None) {
        end(passed);
        return;
    }
    if (pingSent.isValid())
        return;
    startWaiting();
    loadAsked = false;
    ask(QStringLiteral("modulino.frames()"), [this, ping = ++pings](const QVariant& frames) {
        if (ping != pings)
            return;
        pingSent.invalidate();
        frameCount(frames);
    });
}

// A page silent for longer than patience is hung, unless it waited for the viewer's own drawing
// (Chromium's GPU thread in this process, software GL without a graphics card), which then worked
// a tenth of that time at least: a big scene's frames take long there. Such a page is judged by
// how long its frames may take, and a drawing longer than that is frozen.
ScenePage::Ending ScenePage::silencePassed(qint64 patience) const {
    if (!pingSent.isValid() || pingSent.elapsed() <= patience)
        return Ending::None;
    const bool drawing = drawingWorkNs() - workAtWaiting > pingSent.elapsed() * 100'000;
    if (!drawing)
        return Ending::Hung;
    return pingSent.elapsed() > std::max<qint64>(patience, noFramesMs()) ? Ending::NoFrames
                                                                         : Ending::None;
}

void ScenePage::startWaiting() {
    pingSent.start();
    workAtWaiting = drawingWorkNs();
}

ScenePage::Ending ScenePage::limitPassed() const {
    if (const Ending passed = silencePassed(hangMs); passed != Ending::None)
        return passed;
    if (const Ending passed = memoryPassed(); passed != Ending::None)
        return passed;
    // A hidden page draws nothing, rightly; a page busy with a question unanswered is judged by
    // the first rule, by how long it went without a break.
    if (sceneShown && !pingSent.isValid() && sinceFrame.isValid() &&
        sinceFrame.elapsed() > noFramesMs() && isVisible()) {
        return Ending::NoFrames;
    }
    return Ending::None;
}

ScenePage::Ending ScenePage::memoryPassed() const {
    if (renderProcessPid() > 0 &&
        residentBytes(QString::number(renderProcessPid())) > pageMemoryCap())
        return Ending::PageMemory;
    if (ready && residentBytes(QStringLiteral("self")) - viewerBytesAtLoad > viewerGrowthCap())
        return Ending::ViewerMemory;
    return Ending::None;
}

// The page counts the frames it was given; a count that moved, or a page not drawing, restarts
// the clock.
// A load draws every piece made so far in each frame: where the pieces have grown since the
// slowest frame, a frame may take that much longer.
int ScenePage::noFramesMs() const {
    const double grown = std::max(1.0, double(piecesMade) / std::max(1, piecesAtSlowest));
    return int(std::clamp(3 * slowestFrameMs * grown, double(NoFramesMs), double(MostNoFramesMs)));
}

// frames: the count of frames and the longest of the last minute's, in milliseconds.
void ScenePage::frameCount(const QVariant& frames) {
    const QVariantList told = frames.toList();
    const qint64 count = told.value(0).toLongLong();
    const int slowest = int(std::clamp<qint64>(told.value(1).toLongLong(), 0, MostNoFramesMs));
    if (std::exchange(slowestFrameMs, slowest) != slowest)
        piecesAtSlowest = piecesMade;
    FreezeWatch::allowFrames(noFramesMs());
    if (count != framesSeen || !isVisible() || !sceneShown)
        sinceFrame.start();
    framesSeen = count;
}

void ScenePage::end(Ending why) {
    // Drawing nothing while answering, the page waits for the viewer's own drawing (its GPU
    // thread), which ending the page would not free: the viewer ends or starts anew, where it can.
    if (why == Ending::NoFrames)
        FreezeWatch::endFrozenDrawing();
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
    if (!nextShow.isEmpty()) {
        waitingScripts[QStringLiteral("show")] = std::exchange(nextShow, {});
        waitingVersion = nextVersion;
    }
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
    showIn(text, {path, std::nullopt}, BeneathFolder::open(file.absolutePath()), file.fileName(),
           keepCamera);
}

void ScenePage::showScene(const SceneSource& source, const QString& path, bool keepCamera) {
    showIn(source.text, {path, source.file}, source.folder, source.name, keepCamera);
}

void ScenePage::showIn(const QString& text, const Version& version, const BeneathFolder& folder,
                       const QString& name, bool keepCamera) {
    const QString& path = version.path;
    // Where no wall keeps the network from a script, nothing of the scene runs.
    const QString shown = networkWalled() ? text : scriptFreeScene(text);
    const QByteArray head = sceneHead(shown);
    shownLines = splitScenePieces(shown).lines;
    // Both are kept for the next scene, whichever tells this one apart.
    const bool otherFile = std::exchange(shownPath, path) != path;
    const bool otherHead = std::exchange(shownHead, head) != head;
    const bool newScene = otherFile || otherHead;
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
            .arg(literal(PageFiles::instance()->offerText(host, shown.toUtf8()).toString()),
                 keepCamera ? QStringLiteral("true") : QStringLiteral("false"),
                 literal(PageFiles::instance()->showFolder(host, folder, name).toString()),
                 everyScenePictured ? QStringLiteral("true") : QStringLiteral("false"));
    if (!ready) {
        call(script);
        waitingVersion = version;
        return;
    }
    if (showSent) {
        nextShow = script;
        nextVersion = version;
        return;
    }
    showSent = true;
    sentVersion = version;
    runJavaScript(script);
}

// The page draws the version it took from now on: should a drawing freeze the viewer, that
// version is not shown again after the start anew. Until the page said it has shown it, that
// version stays the one to blame: a page made anew, or taking the next version while the first
// draw hangs, does not clear it.
void ScenePage::sceneTaken() {
    showSent = false;
    if (sentVersion.file && !std::exchange(drawingUnproven, true))
        restart::setDrawing(sentVersion.path, *sentVersion.file);
    if (!nextShow.isEmpty()) {
        showSent = true;
        sentVersion = nextVersion;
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

void ScenePage::setBackCorner(bool back) {
    const QString script = QStringLiteral("modulino.backCorner(%1)").arg(back ? "true" : "false");
    lastingScripts[QStringLiteral("backCorner")] = script;
    call(script, QStringLiteral("backCorner"));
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
    framesSeen = 0; // a new page counts from the start
    piecesMade = piecesAtSlowest = 0;
    // A page made anew is told what the one before it was.
    QMap<QString, QString> waiting = std::exchange(waitingScripts, {});
    for (auto lasting = lastingScripts.cbegin(); lasting != lastingScripts.cend(); ++lasting)
        if (!waiting.contains(lasting.key()))
            waiting.insert(lasting.key(), lasting.value());
    if (const QString show = waiting.take(QStringLiteral("show")); !show.isEmpty()) {
        showSent = show.startsWith(QStringLiteral("modulino.show("));
        sentVersion = waitingVersion;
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
        printTo(stderr, QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message));
    // A line without the secret was written by a scene's script.
    const QString prefix = AnswerPrefix + secret + QLatin1Char('\t');
    if (secret.isEmpty() || !message.startsWith(prefix))
        return;
    answered(QJsonDocument::fromJson(message.sliced(prefix.size()).toUtf8()).object());
}

void ScenePage::answered(const QJsonObject& answer) {
    const QString kind = answer[QStringLiteral("kind")].toString();
    if (kind == QStringLiteral("shown")) {
        drawingUnproven = false;
        emit shown(strings(answer[QStringLiteral("names")]),
                   answer[QStringLiteral("bound")].toInt(),
                   numbers(answer[QStringLiteral("milliseconds")])
                       << answer[QStringLiteral("heapMegabytes")].toInt());
    } else if (kind == QStringLiteral("taken"))
        sceneTaken();
    else if (kind == QStringLiteral("progress")) {
        piecesMade = answer[QStringLiteral("made")].toInt();
        emit progress(piecesMade, answer[QStringLiteral("total")].toInt());
    } else if (kind == QStringLiteral("failed"))
        emit failed(answer[QStringLiteral("message")].toString().left(MostMessageLength));
    else if (kind == QStringLiteral("probed"))
        emit probed(strings(answer[QStringLiteral("lines")]));
    else if (const auto claim = pointing::claimOf(answer))
        emit claimed(*claim);
    else if (kind == QStringLiteral("marked"))
        emit marked(answer[QStringLiteral("current")].toInt());
    else if (kind == QStringLiteral("moving"))
        emit moving(answer[QStringLiteral("piece")].toInt(),
                    hundredthsTriple(answer[QStringLiteral("position")]).value_or(Triple{}),
                    numbers(answer[QStringLiteral("touches")]),
                    answer[QStringLiteral("onFloor")].toBool());
    else if (kind == QStringLiteral("sizing"))
        emit sizing(answer[QStringLiteral("piece")].toInt(),
                    hundredthsTriple(answer[QStringLiteral("size")]).value_or(Triple{}));
    else if (kind == QStringLiteral("drawing")) {
        const auto size = hundredthsTriple(answer[QStringLiteral("size")]);
        emit drawing(size ? answer[QStringLiteral("piece")].toInt() : 0, size.value_or(Triple{}));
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
        else {
            QElapsedTimer fetching;
            fetching.start();
            fetchChunks(QStringLiteral("modulinoPicture.chunk"), 0, chunks, {},
                        [this, stages = numbers(answer[QStringLiteral("milliseconds")]),
                         frames = answer[QStringLiteral("frames")].toInt(),
                         fetching](const QByteArray& png) mutable {
                            emit pictured(png, stages << int(fetching.elapsed()), frames);
                        });
        }
    }
}

} // namespace modulino::view
