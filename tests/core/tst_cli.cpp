/*
 * Runs the scene command-line program as a separate process and checks what it prints and the
 * files it leaves behind, one command or situation per test. Each test starts
 * MODULINO_SCENE_PROGRAM (and, when MODULINO_VIEW_PROGRAM is defined, the viewer) inside a
 * temporary folder made fresh by init. The test gives it arguments, environment lines or standard
 * input. It then compares the exit code, both output streams and the folder's files with
 * expectations taken from the editor's own composer, fixture files under MODULINO_TEST_DATA, or
 * the program's message tables. Exit code 2 marks usage and file errors, 1 a file that is no
 * scene, and 3 a stands report of falling pieces.
 */
#include "FileKinds.h"
#include "TestEditor.h"
#include "base/FileTexts.h"
#include "commands/SceneComposing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace modulino;

namespace {

// Result of one finished run; code stays -1 when the process times out or does not exit normally,
// so a comparison with any real exit code fails.
struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// `environment` as "NAME=value" lines set for the run only.
Run run(const QStringList& arguments, const QString& workingDirectory,
        const QStringList& environment = {}) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // Starts from the test's own environment, so variables like PATH still reach the child, and
    // only the given names are overridden.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& line : environment)
        env.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MODULINO_SCENE_PROGRAM), arguments);
    Run result;
    // Waits up to sixty seconds; on a timeout or crash both streams stay empty along with the -1
    // code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.code = process.exitCode();
    // QProcess has buffered both streams, so reading them only after the exit loses nothing.
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Gives an empty array for a missing or unreadable file, so a comparison with real content fails
// instead of stopping the test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE here record a failure but return only from this helper, so the calling test
// carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString data(const char* name) {
    return QStringLiteral(MODULINO_TEST_DATA "/input/") + QLatin1String(name);
}

// Ends every line with CRLF, as the program writes them: {"a", "b"} becomes "a\r\nb\r\n".
QByteArray lines(const QByteArrayList& library) {
    QByteArray bytes;
    for (const QByteArray& line : library)
        bytes += line + "\r\n";
    return bytes;
}

// The line the program writes between the library head and the pieces; tests put it before piece
// lines to make the smallest valid scene.
const QByteArray Background = "Background { skyColor  0.80 0.80 1.00}\r\n";

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    // Every test runs the program in an empty working directory of its own.
    void init() {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder and
        // everything a test left in it.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }

    void usageErrors_data();
    void usageErrors();
    void help();
    void newWritesTheFreshScene();
    void checkPrintsThePieceRows_data();
    void checkPrintsThePieceRows();
    void checkReportsFilesThatAreNoScenes();
    void rewriteWritesTheSceneAgain();
    void rewriteChoosesLibraryAndControls();
    void rewriteToFile();
    void rewriteRefusesAnotherUsersLink();
    void rewriteKeepsEveryByteOfTheHead();
    void checkEscapesTabsAndBackslashes();
    void partsListsTheKinds_data();
    void partsListsTheKinds();
    void checkReportsLinesAPasteRefuses();
    void specialInputFiles_data();
    void specialInputFiles();
    void specialOutputs_data();
    void specialOutputs();
    void failsThroughTheShell_data();
    void failsThroughTheShell();
    void killedRewriteLeavesTheTargetWhole();
    void standsSaysWhatFalls_data();
    void standsSaysWhatFalls();
    void editBuildsAndDescribes_data();
    void editBuildsAndDescribes();
    void everyCommandEscapesControls_data();
    void everyCommandEscapesControls();

private:
    // Resolves a name inside the current test's folder; valid only after init has run.
    QString path(const QString& name) const { return QDir(folder->path()).filePath(name); }
    QString work() const { return folder->path(); }
    std::unique_ptr<QTemporaryDir> folder;
};

// Each row is a mistaken command line and a piece of text the error message must contain.
void TestCli::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "no command";
    QTest::newRow("unknown command") << QStringList{"show"} << "unknown command 'show'";
    QTest::newRow("check without file") << QStringList{"check"} << "needs a FILE";
    // The surplus file name must be the one quoted back.
    QTest::newRow("two files") << QStringList{"check", "a.wrl", "b.wrl"} << "'b.wrl'";
    QTest::newRow("new with a file") << QStringList{"new", "a.wrl"} << "'a.wrl'";
    QTest::newRow("bad axes") << QStringList{"new", "--axes", "zyx"} << "xyz, xzy or yzx";
    QTest::newRow("axes without value") << QStringList{"check", "a.wrl", "--axes"} << "axes";
    QTest::newRow("bad library") << QStringList{"rewrite", "a.wrl", "--library", "left"}
                                 << "front or back";
    QTest::newRow("option of another command")
        << QStringList{"check", "a.wrl", "-o", "x.wrl"} << "Unknown option 'o'";
    // Options are only accepted after the command word.
    QTest::newRow("option before the command")
        << QStringList{"--axes", "xzy", "new"} << "Unknown option";
    QTest::newRow("empty output name") << QStringList{"rewrite", "a.wrl", "-o", ""} << "file name";
}

void TestCli::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = run(arguments, work());
    // Usage mistakes exit with 2, print nothing on standard output and point the user to --help.
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QVERIFY(r.err.contains("--help"));
}

void TestCli::help() {
    const Run general = run({"--help"}, work());
    QCOMPARE(general.code, 0);
    for (const char* word : {"new", "check", "rewrite", "Exit codes"})
        QVERIFY(general.out.contains(word));
    const Run rewrite = run({"rewrite", "--help"}, work());
    QCOMPARE(rewrite.code, 0);
    // A command's own help starts with its usage line.
    QVERIFY(rewrite.out.startsWith("Usage: modulino-scene rewrite FILE [options]"));
    for (const char* option : {"--output", "--library", "--hide-controls", "--axes"})
        QVERIFY(rewrite.out.contains(option));
}

void TestCli::newWritesTheFreshScene() {
    TestEditor fresh;
    // The editor's composer gives the expected default scene; ComposeScene fills fresh.s.Final.
    ComposeScene(fresh.s);
    const Run front = run({"new"}, work());
    QCOMPARE(front.code, 0);
    QCOMPARE(front.out, fresh.s.Final);
    QVERIFY(front.err.isEmpty());

    // After this click the composer's scene must equal what --back-corner --axes yzx produces.
    fresh.editor.panels.Image1Click();
    ComposeScene(fresh.s);
    QCOMPARE(run({"new", "--back-corner", "--axes", "yzx"}, work()).out, fresh.s.Final);

    // "proto.wrl" in the working directory is the front-corner library.
    writeFile(path("proto.wrl"), "#VRML V2.0 utf8\n# mine\n");
    // The program reads proto.wrl from its working folder, turns its LF line ends into CRLF, and
    // follows it with the Background line.
    QCOMPARE(run({"new"}, work()).out,
             "#VRML V2.0 utf8\r\n# mine\r\nBackground { skyColor  0.80 0.80 1.00}\r\n");
}

void TestCli::checkPrintsThePieceRows_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("reports"); // the piece lines a paste would refuse
    // Clean fixtures expect empty standard error; own-head.wrl uses LF line ends and has two piece
    // lines that are reported.
    QTest::newRow("sample") << data("sample.wrl") << QStringList{} << data("sample.check.txt")
                            << QStringList{};
    QTest::newRow("sample, yzx") << data("sample.wrl") << QStringList{"--axes", "yzx"}
                                 << data("sample.yzx.check.txt") << QStringList{};
    QTest::newRow("own head, LF") << data("own-head.wrl") << QStringList{}
                                  << data("own-head.check.txt")
                                  << QStringList{"10: '#' where 'Dilek' belongs",
                                                 "11: unknown shape \"jehlan"};
}

void TestCli::checkPrintsThePieceRows() {
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QFETCH(QStringList, reports);
    const Run r = run(QStringList{"check", file} + options, work());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, readFile(expected));
    QString err;
    // Each report is prefixed with the file name and a colon and ends with '\n', e.g.
    // "…/own-head.wrl:10: '#' where 'Dilek' belongs\n"; no reports means standard error must be
    // empty.
    for (const QString& report : reports)
        err += file + ':' + report + '\n';
    QCOMPARE(QString::fromUtf8(r.err), err);
}

void TestCli::checkReportsFilesThatAreNoScenes() {
    const Run broken = run({"check", data("broken-colour.wrl")}, work());
    QCOMPARE(broken.code, 1);
    QVERIFY(broken.out.isEmpty());
    // The table's text uses CRLF line ends, while the terminal message uses LF, hence the
    // replacement.
    QString message = TextTables::builtIn().MessageTexts[5];
    QCOMPARE(QString::fromUtf8(broken.err), message.replace("\r\n", "\n") + "\n");

    const Run missing = run({"check", path("missing.wrl")}, work());
    // A missing file is a file error (2), not a broken scene (1), and the message names the path.
    QCOMPARE(missing.code, 2);
    QVERIFY(missing.err.contains(path("missing.wrl").toUtf8()));
    QVERIFY(missing.err.contains(FileTexts().NoSuchFile.toUtf8()));

    // A folder given as FILE is refused with 2.
    QCOMPARE(run({"check", work()}, work()).code, 2);
    QCOMPARE(run({"rewrite", data("broken-colour.wrl")}, work()).code, 1);
}

void TestCli::rewriteWritesTheSceneAgain() {
    // A scene the editor wrote comes back unchanged under every convention.
    const QByteArray sample = readFile(data("sample.wrl"));
    // Every axes convention must give the input back byte for byte.
    for (const char* axes : {"xyz", "xzy", "yzx"})
        QCOMPARE(run({"rewrite", data("sample.wrl"), "--axes", axes}, work()).out, sample);

    const Run own = run({"rewrite", data("own-head.wrl")}, work());
    QCOMPARE(own.code, 0);
    QCOMPARE(own.out, readFile(data("own-head.rewritten.wrl")));
}

void TestCli::rewriteChoosesLibraryAndControls() {
    TestEditor fresh;
    const QByteArray scene = readFile(data("sample.wrl"));
    // The part from the Background line on; only the library head before it is expected to change.
    const QByteArray pieces = scene.mid(scene.indexOf("Background"));

    const Run back = run({"rewrite", data("sample.wrl"), "--library", "back"}, work());
    // "back" must put fresh.s.zalohan before the pieces and "front" fresh.s.zaloha, each joined
    // with CRLF.
    QCOMPARE(back.out, lines(fresh.s.zalohan) + pieces);
    const Run front = run({"rewrite", data("sample.wrl"), "--library", "front"}, work());
    QCOMPARE(front.out, lines(fresh.s.zaloha) + pieces);

    const Run hidden = run({"rewrite", data("sample.wrl"), "--hide-controls"}, work());
    // The output must hold exactly four lines ending "ovltransp 1 }", and the part from Background
    // on must hold four ovltransp fields.
    QCOMPARE(hidden.out.count("ovltransp 1 }\r\n"), 4);
    QCOMPARE(hidden.out.mid(hidden.out.indexOf("Background")).count("ovltransp"), 4);
}

void TestCli::rewriteToFile() {
    const QString out = path("out.wrl");
    // Existing content must be replaced whole, not written over in part.
    writeFile(out, "old content");
    const Run r = run({"rewrite", data("sample.wrl"), "-o", out}, work());
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(readFile(out), readFile(data("sample.wrl")));

    const QString nowhere = path("no/such/folder/out.wrl");
    const Run failed = run({"rewrite", data("sample.wrl"), "--output", nowhere}, work());
    // An output in a folder that does not exist is a file error, and the message names that path.
    QCOMPARE(failed.code, 2);
    QVERIFY(failed.err.contains(nowhere.toUtf8()));

    // A file that is not a scene writes nothing.
    const QString untouched = path("untouched.wrl");
    QCOMPARE(run({"rewrite", data("broken-colour.wrl"), "-o", untouched}, work()).code, 1);
    QVERIFY(!QFile::exists(untouched));
}

// Another user's link in a folder that others may write is not written through, dangling or not.
void TestCli::rewriteRefusesAnotherUsersLink() {
    // Giving a link to another owner with lchown needs root, so other users skip.
    if (::geteuid() != 0)
        QSKIP("only root may give a link to another user");
    const QString shared = path("shared");
    QVERIFY(QDir().mkdir(shared));
    // World-writable with the sticky bit, like a shared temporary folder.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = path("profile");
    writeFile(victim, "the user's own lines\n");
    // Two cases: a link to an existing file and a dangling link whose target does not exist.
    for (const QString& target : {victim, path("missing")}) {
        const QString out = shared + "/hotovo.wrl";
        const QByteArray link = QFile::encodeName(out);
        // Clears the previous iteration's link, since symlink fails when the name is taken.
        QFile::remove(out);
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        // lchown changes the owner of the link itself, not of its target.
        QCOMPARE(::lchown(link.constData(), 65534, 65534), 0);

        const Run r = run({"rewrite", data("sample.wrl"), "-o", out}, work());

        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(FileTexts().ForeignLink.arg(out).toUtf8()), r.err.constData());
        // The target keeps its text, the dangling target is not created, and the link is not
        // replaced by a regular file.
        QCOMPARE(readFile(victim), QByteArray("the user's own lines\n"));
        QVERIFY(!QFile::exists(path("missing")));
        QVERIFY(QFileInfo(out).isSymLink());
    }
}

void TestCli::rewriteKeepsEveryByteOfTheHead() {
    QByteArray head;
    // 254 bytes: every byte value except CR and LF, so the head is one line with all other
    // possible bytes.
    for (int c = 0; c < 256; ++c)
        if (c != '\r' && c != '\n')
            head += char(c);
    // A blank line after the head line, then the scene part.
    head += "\r\n\r\n";
    const QByteArray rest = "Background { skyColor  0.80 0.80 1.00}\r\n"
                            "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"koule\" povrch 1 1 1 "
                            "ovltransp 0 }\r\n";
    writeFile(path("bytes.wrl"), head + rest);
    const Run r = run({"rewrite", path("bytes.wrl")}, work());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, head + rest);
}

void TestCli::checkEscapesTabsAndBackslashes() {
    // Three shape names: one with a tab, one with backslashes and one with terminal control bytes.
    writeFile(path("odd.wrl"), Background +
                                   "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"a\tb\" povrch 1 "
                                   "1 1 ovltransp 0 }\r\n" +
                                   "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"c\\\\d\" povrch 1 "
                                   "1 1 ovltransp 0 }\r\n" +
                                   "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"e\x1b]0;f\x07\" "
                                   "povrch 1 1 1 ovltransp 0 }\r\n");
    const Run r = run({"check", path("odd.wrl")}, work());
    QCOMPARE(r.code, 0);
    const QByteArrayList rows = r.out.split('\n');
    // Three rows plus the empty piece that split leaves after the final '\n'.
    QCOMPARE(rows.size(), 4);
    for (const QByteArray& row : rows.first(3))
        QCOMPARE(row.count('\t'), 11);
    // The tab in a name must appear as the two characters backslash and t.
    QVERIFY2(r.out.contains("\ta\\tb\t") && r.out.contains("\tc\\\\d\t"), r.out.constData());
    // A name's terminal escapes are shown, never sent to the terminal: in the rows, in the parts
    // list and in the messages.
    QVERIFY2(r.out.contains("\te\\x1b]0;f\\x07\t"), r.out.constData());
    const Run parts = run({"parts", path("odd.wrl")}, work());
    // No ESC or BEL byte may reach either stream of either command.
    for (const QByteArray& printed : {r.out, r.err, parts.out, parts.err})
        QVERIFY2(!printed.contains('\x1b') && !printed.contains('\x07'), printed.constData());
    QVERIFY2(parts.out.contains("e\\x1b]0;f\\x07"), parts.out.constData());
}

void TestCli::partsListsTheKinds_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("csv"); // after the byte order mark
    QTest::newRow("C: commas and points")
        << "C.UTF-8"
        << "tvar,rx,ry,rz,barva,#RRGGBB,počet\r\nválec,1.5,2,3,červená,#FF0000,2\r\n";
    QTest::newRow("Czech: semicolons and decimal commas")
        << "cs_CZ.UTF-8"
        << "tvar;rx;ry;rz;barva;#RRGGBB;počet\r\nválec;1,5;2;3;červená;#FF0000;2\r\n";
}

// A kind's sizes as its first piece has them; the CSV as the locale's spreadsheet reads it.
void TestCli::partsListsTheKinds() {
    QFETCH(QString, locale);
    QFETCH(QString, csv);
    // The same shape and colour twice; the second is turned, with sizes 3 2 1.50, and the listing
    // must show the first piece's "1.5 2 3". The surface 1 0 0 becomes #FF0000.
    const QByteArray piece = "Dilek { velikost 1.5 2 3 poloha 0 0 0 tvar \"v\xe1lec\" povrch 1 0 0 "
                             "ovltransp 0 }\r\n";
    const QByteArray turned = "Dilek { velikost 3 2 1.50 poloha 5 0 0 tvar \"v\xe1lec\" povrch 1 0 "
                              "0 ovltransp 0 }\r\n";
    writeFile(path("two.wrl"), Background + piece + turned);
    // Sets the locale for the child process only, so number and separator formats follow it.
    const QStringList environment{QStringLiteral("LC_ALL=") + locale};
    Run r = run({"parts", path("two.wrl")}, work(), environment);
    QCOMPARE(r.code, 0);
    // Tab-separated count, name, sizes and colour for each kind, then the total line.
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("2\tválec\t1.5 2 3\t#FF0000\n2\tCelkem\n"));
    r = run({"parts", "--csv", path("two.wrl")}, work(), environment);
    // The CSV begins with the three bytes of a UTF-8 byte order mark; sliced(3) drops them before
    // comparing.
    QVERIFY(r.out.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(r.out.sliced(3)), csv);
}

// A scene built by text commands, from arguments or standard input, and read back in words; a
// command that cannot run leaves the file as it was.
void TestCli::standsSaysWhatFalls_data() {
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    // All standing exits with 0; anything that falls exits with 3 and is named on standard output.
    QTest::newRow("a stack stands") << QStringList{"add", "add", "on 2 1"} << QStringList{} << 0
                                    << QByteArray("Všechny dílky stojí.\n");
    // A beam 3 long on a cube, its centre 0.5 past the cube's edge; a cube on it tips with it.
    QTest::newRow("a beam tips") << QStringList{"add",          "add", "size 2 3 0.2 1",
                                                "move 2 0 1 0", "add", "move 3 2 1.2 0"}
                                 << QStringList{} << 3
                                 << QByteArray("Dílek 2 se překlopí přes hranu dílku 1 směrem +x\n"
                                               "Dílek 3 stojí na padajícím dílku 2\n");
    // Moving piece 1 up to height 2 leaves nothing under it.
    QTest::newRow("in the air") << QStringList{"add", "move 1 0 2 0"} << QStringList{} << 3
                                << QByteArray("Dílek 1 nemá nic pod sebou\n");
    // A cube between two others, off the floor: friction 0.9 holds it, 0.4 does not.
    const QStringList clamped{"add", "size 1 1 1.5 1", "add",         "move 2 1 0.5 0",
                              "add", "size 3 1 1.5 1", "move 3 2 0 0"};
    // The same clamped layout; only the friction option changes the outcome.
    QTest::newRow("friction holds")
        << clamped << QStringList{"--friction", "0.9"} << 0 << QByteArray("Všechny dílky stojí.\n");
    QTest::newRow("friction does not") << clamped << QStringList{"--friction", "0.4"} << 3
                                       << QByteArray("Dílek 2 sklouzne dolů, tření jej neudrží\n");
    // A friction that is not a number, or is negative, is a usage error with nothing on standard
    // output.
    QTest::newRow("friction no number")
        << QStringList{"add"} << QStringList{"--friction", "lots"} << 2 << QByteArray();
    QTest::newRow("friction negative")
        << QStringList{"add"} << QStringList{"--friction", "-1"} << 2 << QByteArray();
}

void TestCli::standsSaysWhatFalls() {
    QFETCH(QStringList, edits);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    const QString scene = path("scene.wrl");
    QStringList arguments{"edit", scene};
    // Each edit becomes its own -e argument, applied in the order listed.
    for (const QString& e : edits)
        arguments << "-e" << e;
    // The edit step must succeed for every row; only the stands result differs.
    QCOMPARE(run(arguments, work()).code, 0);
    const Run r = run(QStringList{"stands", scene} + options, work());
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
}

void TestCli::editBuildsAndDescribes_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("said");
    // Three pieces exist after "add", so "on 3 1" succeeds; "on 3 9" names a piece that does not
    // exist and is refused with 2.
    QTest::newRow("all taken") << QByteArray("add\non 3 1\n") << 0
                               << QByteArray("Dílek 3 stojí na dílku 1, 2, x 0 y 1 z 0\n");
    QTest::newRow("one refused") << QByteArray("add\non 3 9\n") << 2 << QByteArray();
}

void TestCli::editBuildsAndDescribes() {
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QByteArray, said);
    const QString scene = path("scene.wrl");
    // Starts every row from a two-piece scene.
    Run r = run({"edit", scene, "-e", "add", "-e", "add"}, work());
    QCOMPARE(r.code, 0);
    const QByteArray before = readFile(scene);
    // The file ends with a piece line.
    QVERIFY(before.endsWith("ovltransp 0 }\r\n"));

    QProcess process;
    process.setWorkingDirectory(work());
    process.start(QStringLiteral(MODULINO_SCENE_PROGRAM), {QStringLiteral("edit"), scene});
    // Edits come from standard input, one per line; closing the write channel marks the end of
    // input so the program does not wait for more.
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), code);
    const QByteArray out = process.readAllStandardOutput();
    // Only the tail must match; earlier output lines are not checked.
    QVERIFY2(out.endsWith(said), out.constData());
    // On refusal the file keeps its earlier bytes, so the "add" before the refused line is not
    // saved either.
    if (code != 0)
        QCOMPARE(readFile(scene), before);

    r = run({"describe", scene}, work());
    QCOMPARE(r.code, 0);
    // describe prints one line more for three pieces than for two, starting with the piece count.
    QCOMPARE(r.out.count('\n'), code == 0 ? 4 : 3);
    QVERIFY(r.out.startsWith(QStringLiteral("Dílků: %1").arg(code == 0 ? 3 : 2).toUtf8()));
}

void TestCli::checkReportsLinesAPasteRefuses() {
    writeFile(
        path("bad.wrl"),
        Background +
            "Dilek { velikost NaN nan inf poloha inf -inf NaN tvar \"koule\" povrch "
            "0.5 0.5 0.5 ovltransp 0 }\r\n" +
            "Dilek { velikost 1 1 1 poloha 1e308 0 0 tvar \"koule\" povrch 1 1 1 ovltransp "
            "0 }\r\n" +
            "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"koule\" povrch 1 1 1 ovltransp 0 }\r\n");
    const Run r = run({"check", path("bad.wrl")}, work());
    QCOMPARE(r.code, 0);
    // Every piece still gets a row; the bad values are reported on standard error, not dropped.
    QCOMPARE(r.out.count('\n'), 3);
    QCOMPARE(QString::fromUtf8(r.err),
             path("bad.wrl") + ":2: velikost: 'NaN' is not a plain finite decimal\n" +
                 path("bad.wrl") + ":3: poloha: '1e308' is not a plain finite decimal\n");

    // Rewriting lists each value it writes otherwise than it stood.
    const Run rewrite = run({"rewrite", path("bad.wrl")}, work());
    QCOMPARE(rewrite.code, 0);
    const Notices n;
    QCOMPARE(QString::fromUtf8(rewrite.err),
             QStringList({n.ValuesChanged.arg(path("bad.wrl")),
                          n.ValueChangedLine.arg("1", "2", "velikost", "NaN nan inf", "1 1 1"),
                          n.ValueChangedLine.arg("1", "2", "poloha", "inf -inf NaN", "0 - 0"),
                          n.ValueChangedLine.arg("2", "3", "poloha", "1e308 0 0", "1 0 0")})
                     .join('\n') +
                 '\n');
}

void TestCli::specialInputFiles_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each special kind is tried with both check and rewrite.
    for (const char* command : {"check", "rewrite"}) {
        QTest::addRow("%s, FIFO", command) << command << "FIFO" << FileTexts().IsFifo;
        QTest::addRow("%s, FIFO with a writer", command)
            << command << "FIFO+writer" << FileTexts().IsFifo;
        QTest::addRow("%s, character device", command)
            << command << "device" << FileTexts().IsDevice;
        // /dev/zero is used by its path; the other kinds are made at file.wrl.
        QTest::addRow("%s, /dev/zero", command) << command << "/dev/zero" << FileTexts().IsDevice;
        QTest::addRow("%s, folder", command) << command << "folder" << FileTexts().IsFolder;
    }
}

// Refused at once with exit code 2: nothing blocks, nothing grows.
void TestCli::specialInputFiles() {
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Kinds starting with '/' name an existing path; the others are created in the test folder.
    const QString file = kind.startsWith(QLatin1Char('/')) ? kind : path("file.wrl");
    std::optional<SpecialFile> special;
    // The SpecialFile object lives in the optional until the test ends. When making it reports an
    // error, the test skips with that message. /dev/zero never creates one, because the first
    // condition is false.
    if (file != kind && !special.emplace(kind, file).error.isEmpty())
        QSKIP(qPrintable(special->error));
    QStringList arguments{command, file};
    // With an output named, the refusal can also be checked by out.wrl never appearing.
    if (command == QLatin1String("rewrite"))
        arguments << QStringLiteral("-o") << path("out.wrl");
    const Run r = run(arguments, work());
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(file.toUtf8()) && r.err.contains(reason.toUtf8()), r.err.constData());
    QVERIFY(!QFile::exists(path("out.wrl")));
}

void TestCli::specialOutputs_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("kind"); // made at OUT before the run
    QTest::addColumn<int>("code");
    // A device, a FIFO with a reader and standard output are written into (0). proto.wrl and any
    // path under a folder named proto are refused (2).
    QTest::addRow("character device") << "out.wrl"
                                      << "device" << 0;
    QTest::addRow("FIFO with a reader") << "out.wrl"
                                        << "FIFO" << 0;
    QTest::addRow("standard output") << "/dev/stdout"
                                     << "" << 0;
    QTest::addRow("proto.wrl") << "proto.wrl"
                               << "" << 2;
    QTest::addRow("folder named proto") << "proto/a.wrl"
                                        << "folder" << 2;
}

void TestCli::specialOutputs() {
    QFETCH(QString, output);
    QFETCH(QString, kind);
    QFETCH(int, code);
    const QString out = output.startsWith(QLatin1Char('/')) ? output : path(output);
    std::optional<SpecialFile> special;
    // The folder kind makes the proto folder itself, not the output file inside it.
    if (!kind.isEmpty() &&
        !special.emplace(kind, kind == QLatin1String("folder") ? path("proto") : out)
             .error.isEmpty())
        QSKIP(qPrintable(special->error));
    // Opening the FIFO's read end without blocking before the run gives the program's open for
    // writing a reader, so neither side waits.
    const int reader = kind == QLatin1String("FIFO")
                           ? ::open(QFile::encodeName(out).constData(), O_RDONLY | O_NONBLOCK)
                           : -1;
    const Run r = run({"rewrite", data("sample.wrl"), "-o", out}, work());
    // One read after the run collects what sits in the pipe, up to 64 KiB.
    QByteArray received(64 * 1024, '\0');
    if (reader >= 0) {
        received.truncate(::read(reader, received.data(), std::size_t(received.size())));
        ::close(reader);
    }

    QCOMPARE(r.code, code);
    const QByteArray scene = readFile(data("sample.wrl"));
    if (kind == QLatin1String("FIFO"))
        QCOMPARE(received, scene);
    if (output.startsWith(QLatin1Char('/')))
        QCOMPARE(r.out, scene);
    // A device or FIFO must keep its kind after the run, so it was written into and not replaced
    // by a regular file.
    if (!kind.isEmpty() && kind != QLatin1String("folder")) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(out).constData(), &info), 0);
        QCOMPARE(info.st_mode & S_IFMT, kind == QLatin1String("FIFO") ? S_IFIFO : S_IFCHR);
    }
    if (code == 2) {
        // The refusal is the built-in table's entry 7 plus '\n', and no output file may appear.
        QString refusal = TextTables::builtIn().MessageTexts[7];
        QCOMPARE(QString::fromUtf8(r.err), refusal + QLatin1Char('\n'));
        QVERIFY(!QFile::exists(out));
    }
}

void TestCli::failsThroughTheShell_data() {
    QTest::addColumn<QString>("arguments"); // for sh -c; the name a\377.wrl holds a byte 0xFF
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("FILE not UTF-8")
        << "check \"$(printf 'a\\377.wrl')\"" << QByteArray("not valid UTF-8");
    QTest::newRow("OUT not UTF-8")
        << "rewrite a.wrl -o \"$(printf 'o\\377.wrl')\"" << QByteArray("not valid UTF-8");
    // Writes to /dev/full fail for lack of space, so even check's standard output failing must
    // exit 2.
    QTest::newRow("full standard output")
        << "check a.wrl >/dev/full" << FileTexts().NoSpace.toUtf8();
}

// Never another file: not the one a name would read as with its bad byte replaced.
void TestCli::failsThroughTheShell() {
    QFETCH(QString, arguments);
    QFETCH(QByteArray, reason);
    const QByteArray scene = readFile(data("sample.wrl"));
    // Puts a real scene under the plain name, under the name with the raw 0xFF byte, and under the
    // name with U+FFFD in its place. If the program read any of them it could succeed, so an exit
    // of 2 shows none was used.
    for (const QByteArray& name :
         {QByteArray("a.wrl"), QByteArray("a\xff.wrl"), QStringLiteral("a\uFFFD.wrl").toUtf8()}) {
        const QByteArray full = QFile::encodeName(work()) + '/' + name;
        // POSIX open takes the raw bytes, so the 0xFF byte reaches the file name unchanged.
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT, 0644);
        QCOMPARE(::write(fd, scene.constData(), std::size_t(scene.size())), scene.size());
        ::close(fd);
    }
    const QStringList before = QDir(work()).entryList(QDir::Files);
    QProcess process;
    process.setWorkingDirectory(work());
    // $0 becomes the program path, and exec replaces the shell, so the exit code is the program's
    // own.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + arguments,
                   QStringLiteral(MODULINO_SCENE_PROGRAM)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(process.readAllStandardError().contains(reason));
    // No file may be created or removed by the failing run.
    QCOMPARE(QDir(work()).entryList(QDir::Files), before);
}

void TestCli::killedRewriteLeavesTheTargetWhole() {
    // A scene large enough that a kill lands in every part of the write.
    QByteArray scene = run({"new"}, work()).out;
    // Positions cycle through -20 to 19 along x, 10000 pieces in all.
    for (int i = 0; i < 10000; ++i)
        scene += "Dilek { velikost 1 2 3 poloha " + QByteArray::number(i % 40 - 20) +
                 " 0 0 tvar \"koule\" povrch 0.5 0.5 0.5 ovltransp 0 }\r\n";
    const QString input = path("scene.wrl");
    const QString out = path("out.wrl");
    writeFile(input, scene);
    // The first write uses --hide-controls, so the old file differs from what a plain rewrite
    // gives.
    QCOMPARE(run({"rewrite", input, "-o", out, "--hide-controls"}, work()).code, 0);
    const QByteArray before = readFile(out);
    // Starts at a 1000 ms cap, so a slow machine still sleeps at most about 1.5 seconds before
    // each kill.
    qint64 span =
        1000; // the shortest of three runs; the kills fall from its middle to past its end
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(run({"rewrite", input, "-o", out}, work()).code, 0);
        span = std::min(span, clock.elapsed());
    }
    const QByteArray after = readFile(out);
    QVERIFY(before != after);

    for (int kill = 0; kill < 24; ++kill) {
        writeFile(out, before);
        QProcess process;
        process.setWorkingDirectory(work());
        process.start(QStringLiteral(MODULINO_SCENE_PROGRAM), {"rewrite", input, "-o", out});
        QVERIFY(process.waitForStarted());
        // Sleeps from span/2 up to span/2 + span - 1 ms: with span 400, between 200 and 599 ms.
        QThread::msleep(ulong(span / 2) + QRandomGenerator::global()->bounded(quint32(span)));
        process.kill();
        process.waitForFinished();
        const QByteArray found = readFile(out);
        // After a kill the output must be all old or all new, never a mix or a truncation.
        QVERIFY2(found == before || found == after, qPrintable(QString::number(kill)));
        // Hidden entries included, so any leftover temporary file fails the test.
        QCOMPARE(QDir(work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"out.wrl", "scene.wrl"}));
    }
}

// A file's name and a scene's text with terminal escapes in them (a title change, a bell): every
// command that prints them shows them escaped, on both streams.
void TestCli::everyCommandEscapesControls_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // FILE: a hostile scene; GONE: none by that name
    const QString scene = QStringLiteral(MODULINO_SCENE_PROGRAM);
    // FILE and GONE are placeholders replaced in the test body; each row's name is its joined
    // arguments.
    for (const QStringList& arguments :
         QList<QStringList>{{"check", "FILE"},
                            {"parts", "FILE"},
                            {"parts", "--csv", "FILE"},
                            {"describe", "FILE"},
                            {"edit", "FILE", "-o", "out.wrl", "-e", "add", "-e", "shape 1 koule"},
                            {"rewrite", "GONE"},
                            {"check", "GONE"},
                            {"describe", "GONE"},
                            {"edit", "FILE", "-e", "move 9 GONE"}})
        QTest::addRow("%s", qPrintable(arguments.join(' '))) << scene << arguments;
#ifdef MODULINO_VIEW_PROGRAM
    // Viewer rows exist only when the build defines the viewer program.
    const QString view = QStringLiteral(MODULINO_VIEW_PROGRAM);
    for (const QStringList& arguments : QList<QStringList>{{"--probe", "GONE"},
                                                           {"--export", "out.glb", "GONE"},
                                                           {"--render", "out.png", "GONE"},
                                                           {"--GONE", "FILE"}})
        QTest::addRow("view %s", qPrintable(arguments.join(' '))) << view << arguments;
#endif
}

void TestCli::everyCommandEscapesControls() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // A name holding terminal control bytes; the same kind of bytes also go into the scene's shape
    // name.
    const QString hostile = QStringLiteral("e\x1b]0;pwned\x07");
    writeFile(path(hostile + QStringLiteral(".wrl")),
              Background + "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"t\x1b[2J\x07\" povrch 1 1 1 "
                           "ovltransp 0 }\r\n");
    // QString::replace returns the string itself, so both placeholders are replaced in place in
    // one statement.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("FILE"), hostile + QStringLiteral(".wrl"))
            .replace(QStringLiteral("GONE"), hostile + QStringLiteral("-gone"));
    QProcess process;
    process.setWorkingDirectory(work());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput(), err = process.readAllStandardError();
    // Requires some output, so the byte check below cannot pass on silence.
    QVERIFY2(!out.isEmpty() || !err.isEmpty(), "prints something");
    for (const QByteArray& printed : {out, err})
        for (const char c : printed)
            QVERIFY2(uchar(c) >= 0x20 ? c != 0x7f : QByteArrayView("\t\r\n").contains(c),
                     printed.constData());
}

// Runs the tests without creating a GUI application; the moc include is needed because a Q_OBJECT
// class is declared in this file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
