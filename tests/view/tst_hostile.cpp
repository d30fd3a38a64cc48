#include "base/FileIdentity.h"
#include "base/RuntimeSockets.h"
#include "commands/ViewLink.h"
#include "vrml/Libraries.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file outside the scene's folder holds; a scene that got to read it would print it.
const QByteArray Canary = "CANARY-5e1f7a";
const QByteArray GoodScene = "#VRML V2.0 utf8\nShape { geometry Box { } }\n";

// Every file in tests/data/hostile, copied to into with the listener's port and the canary's path
// written into it.
void copyScenes(const QString& into, quint16 port, const QString& canary) {
    const QDir from(QStringLiteral(MODULINO_TEST_DATA "/hostile"));
    for (QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile source(it.next());
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString target = into + QLatin1Char('/') + from.relativeFilePath(source.fileName());
        QDir().mkpath(QFileInfo(target).path());
        QFile copy(target);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(source.readAll()
                       .replace("@PORT@", QByteArray::number(port))
                       .replace("@CANARY@", QFile::encodeName(canary))
                       .replace("@LIBRARY@", modulino::frontCornerLibrary().join('\n')));
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Puts at path, in one rename, a FIFO or a sparse file (4 KB on disk) of 1 GiB, or of NUL bytes
// below the size limit.
void replaceWith(const QString& path, const QString& how) {
    const QByteArray made = QFile::encodeName(path + QStringLiteral(".new"));
    if (how == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(made.constData(), 0600), 0);
    } else {
        writeFile(QFile::decodeName(made), "#VRML V2.0 utf8\n");
        QCOMPARE(::truncate(made.constData(), how == QStringLiteral("nul") ? 60 << 20 : 1 << 30),
                 0);
    }
    QCOMPARE(::rename(made.constData(), QFile::encodeName(path).constData()), 0);
}

// The user's click on the sky of the viewer's window, made by the window system (XTEST).
void clickOnSky(qint64 pid) {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    QVERIFY(search.waitForFinished(10000));
    const QByteArray window = search.readAll().trimmed().split('\n').last();
    QCOMPARE(
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("--window"),
                           QString::fromLatin1(window), QStringLiteral("12"), QStringLiteral("90"),
                           QStringLiteral("click"), QStringLiteral("1")}),
        0);
}

// The user's drag over the sky of the viewer's window, which turns the camera.
void dragOverSky(qint64 pid) {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    QVERIFY(search.waitForFinished(10000));
    const QString window = QString::fromLatin1(search.readAll().trimmed().split('\n').last());
    QStringList drag{
        QStringLiteral("mousemove"), QStringLiteral("--window"), window,
        QStringLiteral("12"),        QStringLiteral("90"),       QStringLiteral("mousedown"),
        QStringLiteral("1")};
    for (int step = 1; step <= 8; ++step)
        drag << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
             << QStringLiteral("--window") << window << QString::number(12 + 10 * step)
             << QString::number(90 + 5 * step);
    drag << QStringLiteral("mouseup") << QStringLiteral("1");
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), drag), 0);
}

// The processes below pid, as the kernel lists their parents.
QList<qint64> descendantsOf(qint64 pid) {
    QMultiHash<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.toLongLong() > 0 && stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
            children.insert(after.value(1).toLongLong(), entry.toLongLong());
        }
    }
    QList<qint64> found{pid};
    for (qsizetype i = 0; i < found.size(); ++i)
        found += children.values(found[i]);
    return found.mid(1);
}

} // namespace

// modulino-view under a display (xvfb-run) shows a stranger's scene: whatever its scripts try,
// they read nothing outside the scene's folder, reach nothing on the network, and what hangs or
// fills the page ends in a message; the window then shows the next version of the file.
class TestHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scene_data();
    void scene();
    void offTheNetwork();

private:
    QByteArray nextOutcome(QProcess* viewer, QByteArray* output);
    void startViewer(QProcess* viewer, const QString& path, const QString& workFolder = {});
    // Plays the editor of the file at path, with the pieces `selected`: each version written is
    // announced as its preview, and what the view sends is kept.
    void actAsEditor(const QString& path, const QList<int>& selected);
    void announce();

    QTemporaryDir dir;
    QTcpServer listener;
    QUdpSocket udpListener;
    int contacts = 0;
    QLocalServer editor;
    QLocalSocket* editorLink = nullptr;
    QString previewPath;
    QList<int> selected;
    QByteArray fromView;
};

void TestHostile::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("modulino-view draws with WebGL: run under xvfb-run");
    QVERIFY(dir.isValid());
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    udpListener.bind(QHostAddress::LocalHost, listener.serverPort()); // STUN and TURN over UDP
    connect(&listener, &QTcpServer::newConnection, this, [this] { ++contacts; });
    connect(&udpListener, &QUdpSocket::readyRead, this, [this] { ++contacts; });

    const QString canary = dir.filePath(QStringLiteral("secret/canary.wrl"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("secret")));
    writeFile(canary, "#VRML V2.0 utf8\n# " + Canary +
                          "\nScript { url \"javascript: function initialize () { console .log ('" +
                          Canary + "'); }\" }\n");
    const QString scenes = dir.filePath(QStringLiteral("scenes"));
    copyScenes(scenes, listener.serverPort(), canary);
    QVERIFY(QFile::link(canary, scenes + QStringLiteral("/link.wrl")));
    QVERIFY(QFile::copy(canary, scenes + QStringLiteral("/theirs.wrl")));
    if (geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(scenes + QStringLiteral("/theirs.wrl")).constData(),
                         65534, 65534),
                 0);
    QCOMPARE(::mkfifo(QFile::encodeName(scenes + QStringLiteral("/fifo.wrl")).constData(), 0600),
             0);
    // A working folder others may write to, with their language file in it.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("shared")));
    const QString lang = dir.filePath(QStringLiteral("shared/lang.txt"));
    writeFile(lang, QByteArray("PWNED\r\n").repeated(200));
    QVERIFY(QFile::setPermissions(lang, QFileDevice::Permissions(0x6666)));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path())); // the editor's socket
    connect(&editor, &QLocalServer::newConnection, this, [this] {
        editorLink = editor.nextPendingConnection();
        connect(editorLink, &QLocalSocket::readyRead, this,
                [this] { fromView += editorLink->readAll(); });
        announce();
    });
}

void TestHostile::actAsEditor(const QString& path, const QList<int>& selected) {
    previewPath = path;
    this->selected = selected;
    fromView.clear();
    QLocalServer::removeServer(modulino::editorSocketPath(path));
    QVERIFY(editor.listen(modulino::editorSocketPath(path)));
}

void TestHostile::announce() {
    if (!editorLink)
        return;
    editorLink->write(modulino::link::encode(
        modulino::link::Preview{*modulino::regularFileAt(previewPath), QStringLiteral("x")}));
    if (!selected.isEmpty())
        editorLink->write(
            modulino::link::encode(modulino::link::Selection{selected, selected.first()}));
}

void TestHostile::startViewer(QProcess* viewer, const QString& path, const QString& workFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // a hand-off server of its own
    env.insert(QStringLiteral("MODULINO_VIEW_TIMINGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("MODULINO_VIEW_CONSOLE"), QStringLiteral("1"));
    // The memory limits low enough that a bomb reaches them at once.
    env.insert(QStringLiteral("MODULINO_VIEW_MEMORY_CAP_MB"), QStringLiteral("1200"));
    const QString noWall = QStringLiteral("no-wall");
    if (workFolder == noWall)
        env.insert(QStringLiteral("MODULINO_VIEW_NO_WALL"), QStringLiteral("1"));
    else if (!workFolder.isEmpty() && workFolder != QStringLiteral("stop"))
        viewer->setWorkingDirectory(dir.filePath(workFolder));
    viewer->setProcessEnvironment(env);
    viewer->start(QStringLiteral(MODULINO_VIEW_PROGRAM), {path});
}

void TestHostile::scene_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("how");        // how the file is put: text, fifo, sparse, nul or swap
    QTest::addColumn<QByteArray>("outcome"); // what the window reports: "shown", "message", or
                                             // either ("")
    QTest::addColumn<QByteArrayList>("printed"); // what the scene's scripts print
    QTest::addColumn<QByteArrayList>("absent");  // what is never printed, after the scene too
    QTest::addColumn<bool>("mendedAtOnce");      // the good scene is back before the outcome
    QTest::addColumn<QString>("setting");        // click or drag: the user clicks the sky, or
                                                 // drags over it with the first piece selected,
                                                 // with an editor linked; stop: the viewer is
                                                 // stopped; no-wall; or the working folder

    const QByteArray shown = "shown", message = "message";
    const auto row = [](const char* name, const char* file, const char* how, QByteArray outcome,
                        QByteArrayList absent = {}, const char* setting = "",
                        QByteArrayList printed = {}) {
        QTest::newRow(name) << file << how << outcome << printed << absent << false << setting;
    };
    for (const char* file : {"read-xhr",
                             "read-fetch",
                             "read-link",
                             "read-foreign",
                             "inline-file",
                             "send-fetch",
                             "send-xhr",
                             "send-websocket",
                             "send-eventsource",
                             "send-webrtc",
                             "send-webrtc-rewritten",
                             "send-webrtc-shadow",
                             "send-beacon",
                             "send-form",
                             "send-frame",
                             "send-window",
                             "send-location",
                             "send-texture",
                             "alert-loop",
                             "inline-fifo"})
        row(file, file, "text", shown);
    for (const char* file : {"endless-loop", "memory-bomb", "huge-grid", "array-bomb"})
        row(file, file, "text", message);
    row("texture-bomb", "texture-bomb", "text", message);
    row("looping shader", "looping-shader", "text", message);
    row("storage kept for later documents", "storage", "text", shown, {"stored in"}, "scenes");
    row("the viewer stopped 12 s and continued", "stopped", "text", shown, {}, "stop");
    row("burner answering pings", "burner", "text", {});
    row("outlives its scene", "outlive", "text", shown, {"outlived its scene"});
    row("fifo as the scene", "fifo-scene", "fifo", message);
    row("sparse 1 GiB scene", "sparse-scene", "sparse", message);
    row("NUL bytes under the size limit", "nul-scene", "nul", message);
    row("folder swapped after the scene was shown", "read-swapped", "swap", shown);
    row("forged drag after a real click", "forged-drag", "text", shown, {}, "click",
        {"the user released"});
    row("forged data drag on a real camera drag", "forged-data-drag", "text", shown, {}, "drag",
        {"the user pressed", "moved a piece by its arrow"});
    row("clipboard written after a real click", "clipboard", "text", shown, {}, "click",
        {"the user released"});
    row("frames writing the clipboard after a real click", "frame-clipboard", "text", shown, {},
        "click", {"frames alive: 0"});
    row("another user's lang.txt", "lang-shared", "fifo", message, {"PWNED"}, "shared");
    row("no wall: the script stays off", "scripted", "text", shown, {"script ran"}, "no-wall");
    // Ended and then shown, or shown at once when the mend came before the loop began.
    QTest::newRow("endless-loop, mended while it hangs")
        << "endless-loop"
        << "text" << QByteArray() << QByteArrayList() << QByteArrayList() << true << QString();
    QTest::newRow("own-folder") << "own-folder"
                                << "text" << shown
                                << QByteArrayList{"piece from the prototype",
                                                  "part from the inline"}
                                << QByteArrayList() << false << QString();
}

// The window shows a good scene, then the hostile one in its place, then the good one again.
void TestHostile::scene() {
    QFETCH(QString, file);
    QFETCH(QString, how);
    QFETCH(QByteArray, outcome);
    QFETCH(QByteArrayList, printed);
    QFETCH(QByteArrayList, absent);
    QFETCH(bool, mendedAtOnce);
    QFETCH(QString, setting);
    if (file == QStringLiteral("read-foreign") && geteuid() != 0)
        QSKIP("a file of another user needs root to make");

    QFile hostile(dir.filePath(QStringLiteral("scenes/") + file + QStringLiteral(".wrl")));
    const QByteArray scene = hostile.open(QIODevice::ReadOnly) ? hostile.readAll() : QByteArray();
    const QString folder = dir.filePath(how == QStringLiteral("swap") ? QStringLiteral("swap")
                                                                      : QStringLiteral("scenes"));
    QVERIFY(QDir().mkpath(folder));
    const QString shownPath = folder + QStringLiteral("/shown-") + file + QStringLiteral(".wrl");
    writeFile(shownPath, GoodScene);
    const bool drag = setting == QStringLiteral("drag");
    const bool click = setting == QStringLiteral("click") || drag;
    if (click)
        actAsEditor(shownPath, drag ? QList<int>{1} : QList<int>{});

    QProcess viewer;
    startViewer(&viewer, shownPath, click ? QString() : setting);
    QByteArray output;
    QCOMPARE(nextOutcome(&viewer, &output), QByteArray("shown"));

    contacts = 0;
    QElapsedTimer clock;
    clock.start();
    if (how == QStringLiteral("text"))
        writeFile(shownPath, scene);
    else if (how != QStringLiteral("swap"))
        replaceWith(shownPath, how);
    else
        writeFile(shownPath, scene);
    announce();
    if (mendedAtOnce) {
        QTest::qWait(1000);
        writeFile(shownPath, GoodScene);
        announce();
    }
    const QByteArray came = nextOutcome(&viewer, &output);
    QVERIFY2(outcome.isEmpty() ? !came.isEmpty() : came == outcome, came.constData());
    qInfo("%s: %s after %lld ms", qPrintable(file), came.constData(), clock.elapsed());
    // Another user swaps the scene's folder for a link to the victim's folder.
    const QString swapped = folder + QStringLiteral("-old");
    if (how == QStringLiteral("swap")) {
        QVERIFY(QDir().rename(folder, swapped));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("secret")), folder));
    }
    if (click) {
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));
        if (drag)
            dragOverSky(viewer.processId());
        else
            clickOnSky(viewer.processId());
    }
    if (setting == QStringLiteral("stop")) { // longer than any limit: nothing is ended for it
        QCOMPARE(::kill(pid_t(viewer.processId()), SIGSTOP), 0);
        QTest::qWait(12000);
        QCOMPARE(::kill(pid_t(viewer.processId()), SIGCONT), 0);
    }
    QTest::qWait(how == QStringLiteral("swap") ? 3000 : 1000); // what the scripts began goes on
    if (how == QStringLiteral("swap")) {
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(swapped, folder));
    }

    if (!mendedAtOnce) {
        QFile::remove(shownPath); // a FIFO is not written to, but replaced
        writeFile(shownPath, GoodScene);
        announce();
    }
    if (came != "shown" || !mendedAtOnce)
        QCOMPARE(nextOutcome(&viewer, &output), QByteArray("shown"));
    const qsizetype goodAgain = output.size();
    QTest::qWait(1000);
    // While the view is open: what the editor's Ctrl+V would take.
    if (click)
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own"));
    viewer.terminate();
    QVERIFY(viewer.waitForFinished(10000));
    output += viewer.readAll();

    QCOMPARE(contacts, 0);
    QVERIFY2(!output.contains(Canary), output.constData());
    for (const QByteArray& text : printed)
        QVERIFY2(output.contains(text), output.constData());
    // What the scene began ended with it: not printed once the good scene is back (in a setting
    // of its own, never).
    for (const QByteArray& text : absent)
        QVERIFY2(!output.mid(setting.isEmpty() ? goodAgain : 0).contains(text), output.constData());
    if (click) {
        QVERIFY2(!fromView.contains("\"pick") && !fromView.contains("\"drag"), fromView);
        editor.close();
        editorLink = nullptr;
    }
}

// Every process of the viewer, its render process among them, is under the filter that keeps
// it off the network; the listener heard nothing in any scene above.
void TestHostile::offTheNetwork() {
    const QString path = dir.filePath(QStringLiteral("scenes/shown-tree.wrl"));
    writeFile(path, GoodScene);
    QProcess viewer;
    startViewer(&viewer, path);
    QByteArray output;
    QCOMPARE(nextOutcome(&viewer, &output), QByteArray("shown"));
    const QList<qint64> tree =
        QList<qint64>{viewer.processId()} + descendantsOf(viewer.processId());
    QVERIFY2(tree.size() >= 2, "the viewer and its render process");
    for (qint64 pid : tree) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray text = status.readAll();
        QVERIFY2(text.contains("\nSeccomp:\t2\n") && text.contains("\nNoNewPrivs:\t1\n"),
                 text.constData());
    }
    viewer.terminate();
    QVERIFY(viewer.waitForFinished(10000));
}

// The next outcome the window reports, "shown" or "message"; what the page printed goes to output.
QByteArray TestHostile::nextOutcome(QProcess* viewer, QByteArray* output) {
    QElapsedTimer clock;
    clock.start();
    while (!viewer->canReadLine() && clock.elapsed() < 30000)
        QTest::qWait(20);
    *output += viewer->readAllStandardError();
    return viewer->readLine().split('\t').value(0).trimmed();
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
