#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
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
                       .replace("@CANARY@", QFile::encodeName(canary)));
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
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

private:
    QByteArray nextOutcome(QProcess* viewer, QByteArray* output);

    QTemporaryDir dir;
    QTcpServer listener;
    QUdpSocket udpListener;
    int contacts = 0;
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
}

void TestHostile::scene_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("outcome");     // what the window reports: "shown" or "message"
    QTest::addColumn<QByteArrayList>("printed"); // what the scene's scripts print
    QTest::addColumn<bool>("mendedAtOnce");      // the good scene is back before the outcome

    const QByteArray shown = "shown";
    for (const char* file :
         {"read-xhr", "read-fetch", "read-link", "read-foreign", "inline-file", "send-fetch",
          "send-xhr", "send-websocket", "send-eventsource", "send-webrtc", "send-webrtc-rewritten",
          "send-beacon", "send-form", "send-frame", "send-window", "send-location", "send-texture",
          "alert-loop"})
        QTest::newRow(file) << file << shown << QByteArrayList() << false;
    for (const char* file : {"endless-loop", "memory-bomb", "huge-grid"})
        QTest::newRow(file) << file << QByteArray("message") << QByteArrayList() << false;
    QTest::newRow("endless-loop, mended while it hangs")
        << "endless-loop" << QByteArray("message") << QByteArrayList() << true;
    QTest::newRow("own-folder") << "own-folder" << shown
                                << QByteArrayList{"piece from the prototype",
                                                  "part from the inline"}
                                << false;
}

// The window shows a good scene, then the hostile one in its place, then the good one again.
void TestHostile::scene() {
    QFETCH(QString, file);
    QFETCH(QByteArray, outcome);
    QFETCH(QByteArrayList, printed);
    QFETCH(bool, mendedAtOnce);
    if (file == QStringLiteral("read-foreign") && geteuid() != 0)
        QSKIP("a file of another user needs root to make");

    const QString path = dir.filePath(QStringLiteral("scenes/") + file + QStringLiteral(".wrl"));
    QFile hostile(path);
    QVERIFY(hostile.open(QIODevice::ReadOnly));
    const QByteArray scene = hostile.readAll();
    const QString shownPath =
        dir.filePath(QStringLiteral("scenes/shown-") + file + QStringLiteral(".wrl"));
    writeFile(shownPath, GoodScene);

    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // a hand-off server of its own
    env.insert(QStringLiteral("MODULINO_VIEW_TIMINGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("MODULINO_VIEW_CONSOLE"), QStringLiteral("1"));
    viewer.setProcessEnvironment(env);
    viewer.start(QStringLiteral(MODULINO_VIEW_PROGRAM), {shownPath});
    QByteArray output;
    QCOMPARE(nextOutcome(&viewer, &output), QByteArray("shown"));

    contacts = 0;
    QElapsedTimer clock;
    clock.start();
    writeFile(shownPath, scene);
    if (mendedAtOnce) {
        QTest::qWait(1000);
        writeFile(shownPath, GoodScene);
    }
    QCOMPARE(nextOutcome(&viewer, &output), outcome);
    qInfo("%s: %s after %lld ms", qPrintable(file), outcome.constData(), clock.elapsed());
    QTest::qWait(1000); // what the scene's scripts began, such as a peer connection, goes on

    if (!mendedAtOnce)
        writeFile(shownPath, GoodScene);
    QCOMPARE(nextOutcome(&viewer, &output), QByteArray("shown"));
    viewer.terminate();
    QVERIFY(viewer.waitForFinished(10000));
    output += viewer.readAll();

    QCOMPARE(contacts, 0);
    QVERIFY2(!output.contains(Canary), output.constData());
    for (const QByteArray& text : printed)
        QVERIFY2(output.contains(text), output.constData());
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

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
