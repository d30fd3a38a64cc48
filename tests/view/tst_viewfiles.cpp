#include "BeneathFolder.h"
#include "Language.h"
#include "ScenePieces.h"
#include "base/FileTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace modulino::view;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QString Piece = QStringLiteral(
    "Dilek { velikost 2 1 4 poloha 1 0 -2 tvar \"kvadr\" povrch 1 0 0.5 ovltransp 0 }");

} // namespace

// The viewer's files: what a scene may read below its folder, and the scene's text as the page
// takes it apart.
class TestViewFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openBeneath_data();
    void openBeneath();
    void swappedFolderKeepsItsFiles();
    void textThatIsNoScene_data();
    void textThatIsNoScene();
    void headsTellScenesApart();
    void scriptFreeSceneDrawsBoxes();

private:
    QTemporaryDir dir;
    QString scene; // the scene's folder
};

// scene/ holds the files a scene may read and the ways out of it; outside.wrl lies beside it.
void TestViewFiles::initTestCase() {
    QVERIFY(dir.isValid());
    scene = dir.filePath(QStringLiteral("scene"));
    QVERIFY(QDir().mkpath(scene + QStringLiteral("/parts")));
    writeFile(dir.filePath(QStringLiteral("outside.wrl")), "outside");
    writeFile(scene + QStringLiteral("/own.wrl"), "own");
    writeFile(scene + QStringLiteral("/parts/part.wrl"), "part");
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.wrl")),
                        scene + QStringLiteral("/link.wrl")));
    QVERIFY(QFile::link(scene + QStringLiteral("/own.wrl"), scene + QStringLiteral("/near.wrl")));
    QVERIFY(QFile::link(dir.path(), scene + QStringLiteral("/up")));
    QCOMPARE(::mkfifo(QFile::encodeName(scene + QStringLiteral("/fifo.wrl")).constData(), 0600), 0);
    writeFile(scene + QStringLiteral("/huge.wrl"), "");
    QCOMPARE(::truncate(QFile::encodeName(scene + QStringLiteral("/huge.wrl")).constData(),
                        FileBytesLimit + 1),
             0);
    writeFile(scene + QStringLiteral("/theirs.wrl"), "theirs");
    if (::geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(scene + QStringLiteral("/theirs.wrl")).constData(),
                         65534, 65534),
                 0);
}

void TestViewFiles::openBeneath_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // what is read
    QTest::addColumn<QString>("refusal");  // or why not
    const modulino::ViewerTexts& t = texts();
    QTest::newRow("own file") << "own.wrl" << QByteArray("own") << QString();
    QTest::newRow("in a folder below") << "parts/part.wrl" << QByteArray("part") << QString();
    QTest::newRow("link out") << "link.wrl" << QByteArray() << t.OutsideFolder;
    QTest::newRow("link within") << "near.wrl" << QByteArray() << t.OutsideFolder;
    QTest::newRow("linked folder") << "up/outside.wrl" << QByteArray() << t.OutsideFolder;
    QTest::newRow("a step up") << "../outside.wrl" << QByteArray() << t.OutsideFolder;
    QTest::newRow("absolute") << dir.filePath(QStringLiteral("outside.wrl")) << QByteArray()
                              << t.OutsideFolder;
    QTest::newRow("fifo, no writer waited for") << "fifo.wrl" << QByteArray() << t.SpecialFile;
    QTest::newRow("folder") << "parts" << QByteArray() << t.NotAFile;
    QTest::newRow("too big") << "huge.wrl" << QByteArray() << t.TooBig.arg(FileBytesLimit >> 20);
    if (::geteuid() == 0)
        QTest::newRow("another user's") << "theirs.wrl" << QByteArray() << t.OtherUsersFile;
}

void TestViewFiles::openBeneath() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const BeneathFile file = BeneathFolder::open(scene).openFile(name);
    QCOMPARE(file.refusal, refusal);
    QCOMPARE(file.descriptor >= 0, refusal.isEmpty());
    if (file.descriptor >= 0) {
        QString error;
        QCOMPARE(readAndClose(file.descriptor, FileBytesLimit, &error), bytes);
        QCOMPARE(error, QString());
    }
}

// Another user renames the scene's folder and puts a link to the victim's files in its place: the
// folder opened when the scene was shown is the one read from.
void TestViewFiles::swappedFolderKeepsItsFiles() {
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    writeFile(shared + QStringLiteral("/scene.wrl"), "the scene");
    const BeneathFolder folder = BeneathFolder::open(shared);
    QVERIFY(QDir().rename(shared, shared + QStringLiteral("-old")));
    QVERIFY(QFile::link(scene, shared));
    QCOMPARE(folder.openFile(QStringLiteral("own.wrl")).refusal,
             modulino::fileTexts().reason(ENOENT)); // in the interface's words
    const BeneathFile file = folder.openFile(QStringLiteral("scene.wrl"));
    QString error;
    QCOMPARE(readAndClose(file.descriptor, FileBytesLimit, &error), QByteArray("the scene"));
    // Reading stops at its limit, whatever size the file was said to have.
    const BeneathFile again = folder.openFile(QStringLiteral("scene.wrl"));
    QCOMPARE(readAndClose(again.descriptor, 4, &error), QByteArray());
    QCOMPARE(error, texts().TooBig.arg(0));
}

// A scene's text is read as a text: NUL bytes or a line of megabytes end the reading there.
void TestViewFiles::textThatIsNoScene_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    const QByteArray header = "#VRML V2.0 utf8\r\n";
    QTest::newRow("lines") << header + QByteArray("Shape { }\r\n").repeated(100000) << true;
    QTest::newRow("NUL bytes") << header + QByteArray(1 << 20, '\0') << false;
    QTest::newRow("a line of 5 MiB") << header + QByteArray(5 << 20, 'a') << false;
    QTest::newRow("lines of 3 MiB") << (header + QByteArray(3 << 20, 'a')).repeated(3) << true;
}

void TestViewFiles::textThatIsNoScene() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    writeFile(scene + QStringLiteral("/text.wrl"), bytes);
    const BeneathFile file = BeneathFolder::open(scene).openFile(QStringLiteral("text.wrl"));
    QString error;
    QCOMPARE(readAndClose(file.descriptor, FileBytesLimit, &error, true).size(),
             read ? bytes.size() : 0);
    QCOMPARE(error.isEmpty(), read);
}

void TestViewFiles::headsTellScenesApart() {
    const QString head = QStringLiteral("#VRML V2.0 utf8\nScript { }\nBackground { }\n");
    const ScenePieces one = splitScenePieces(head + Piece + QStringLiteral("\n"));
    const ScenePieces two =
        splitScenePieces(head + Piece + QStringLiteral("\r\n") + Piece + QStringLiteral("\n"));
    QCOMPARE(one.head, two.head);
    QCOMPARE(one.lines, QStringList{Piece});
    QCOMPARE(two.lines, (QStringList{Piece, Piece}));
    // A line that only looks like a piece is the head's, with whatever it holds.
    const QString odd = QStringLiteral("Dilek { velikost 1 1 1 } Script { }");
    QVERIFY(splitScenePieces(head + odd + QStringLiteral("\n") + Piece).head != one.head);
    // The head found from the end tells the same: the pieces and the empty lines after them do not
    // count, an odd line does.
    const QByteArray found = sceneHead(head + Piece + QStringLiteral("\n"));
    QCOMPARE(sceneHead(head + Piece + QStringLiteral("\r\n") + Piece + QStringLiteral("\n\n")),
             found);
    QCOMPARE(sceneHead(head), found);
    QVERIFY(sceneHead(head + odd + QStringLiteral("\n") + Piece) != found);
    QVERIFY(sceneHead(head + Piece + QStringLiteral("\n\n") + Piece) != found);
    QCOMPARE(sceneHead(Piece + QStringLiteral("\r\n") + Piece), sceneHead(QString()));
}

void TestViewFiles::scriptFreeSceneDrawsBoxes() {
    const QString text = QStringLiteral("#VRML V2.0 utf8\nScript { url \"javascript: x\" }\n"
                                        "Background { skyColor  0.80 0.80 1.00}\n") +
                         Piece + QStringLiteral("\n") + Piece;
    const QString drawn = scriptFreeScene(text);
    QVERIFY2(!drawn.contains(QStringLiteral("Script")), qPrintable(drawn));
    QCOMPARE(drawn.count(QStringLiteral("Box { size 2 1 4 }")), 2);
    QCOMPARE(drawn.count(QStringLiteral("translation 2 0.5 0")), 2);
    QVERIFY(drawn.contains(QStringLiteral("diffuseColor 1 0 0.5")));
    QVERIFY(drawn.contains(QStringLiteral("Background { skyColor 0.8 0.8 1 }")));
}

QTEST_GUILESS_MAIN(TestViewFiles)
#include "tst_viewfiles.moc"
