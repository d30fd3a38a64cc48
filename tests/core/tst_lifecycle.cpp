/*
 * Tests the editor's lifecycle: the close query and its save path, new scenes, preview files, and
 * the marks and leftovers that editors running at the same time share. Dialog answers are queued
 * in advance on scripted dialogs and checked afterwards through the log, messages and errors, so
 * each data row is a complete script. Tests that need other editors start this same executable
 * with "--editor", which main routes to runEditor; OtherEditor waits for that child's "ready" line
 * and later quits or kills it. initTestCase points the XDG state and runtime folders at temporary
 * folders. Child processes inherit that environment, so their locks, sockets and leftovers land
 * where this process looks.
 */
#include "Editor.h"
#include "ScriptedDialogs.h"
#include "TestEditor.h"
#include "vrml/SceneWriter.h"

#include "base/FileLock.h"
#include "base/RuntimeSockets.h"
#include "base/SceneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace modulino;

namespace {

using Answer = UserDialogs::Answer;

// Tells No from a box closed without an answer, as the window does.
class ClosableDialogs : public ScriptedDialogs {
public:
    // Answers are taken in queue order. An empty queue counts as unexpected and returns Cancel,
    // like a box closed without an answer.
    QQueue<Answer> yesNoAnswers;

    Answer confirmYesNo(const QString& text) override {
        // The "confirm2: " prefix is what closeQuery expects at log index 1.
        log << QStringLiteral("confirm2: ") + text;
        if (yesNoAnswers.isEmpty()) {
            ++unexpected;
            return Answer::Cancel;
        }
        return yesNoAnswers.dequeue();
    }
};

struct Fixture {
    QTemporaryDir folder;
    ClosableDialogs dialogs;
    // Declaration order matters: dialogs is built before editor, which takes it by reference, and
    // s binds only after editor exists.
    Editor editor{dialogs};
    EditorState& s = editor.state;

    Fixture() {
        editor.FormCreate(folder.path());
        // The folder is created so that the "proto/a.wrl" row names a path that really exists.
        QDir(folder.path()).mkdir(QStringLiteral("proto"));
    }
    QString path(const QString& name) const {
        // An empty name stays empty, so rows with no file compare against an empty fileName.
        return name.isEmpty() ? name : folder.filePath(name);
    }
    // Every file but the mark of the file open in the editor.
    QStringList files() const {
        // Hidden files are listed so dot-files count, but lock marks are dropped, so after a save
        // only the written scene is left.
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeIf([](const QString& name) { return name.endsWith(".modulino-lock"); });
        return names;
    }
};

QByteArray contents(const QString& path) {
    QFile file(path);
    // "<missing>" differs from any real content, an empty file included.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A lock file as the recovery copy of a process keeps it, in the state folder.
QString copyLockOf(qint64 pid) {
    // The suffix is fixed, so the parent can rebuild a child's lock name from its pid alone;
    // chopping ".lock" gives the copy path beside it.
    return stateFolder() + QStringLiteral("/%1-0000abcd.lock").arg(pid);
}

// A socket that this process listens on until it ends.
bool listenAt(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The size minus 1 keeps the zero from the value-initialised address, so an over-long path is
    // cut but still terminated.
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    // The descriptor is never closed, so the socket stays bound until the process ends, and a kill
    // leaves the socket file behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
           ::listen(fd, 1) == 0;
}

// Run in a process of its own: an editor in `folder` that opens `file` ("-" for none), shows the
// preview, listens on its link socket and keeps a recovery lock; it says how many messages it
// was given and quits at "quit" or is killed.
int runEditor(const QString& folder, const QString& file) {
    TestEditor t(folder);
    if (file != QLatin1String("-"))
        t.editor.opening.openFile(file);
    // PridejClick followed by NahledClick writes a preview, which gives the editor a preview file
    // and the socket path derived from it.
    t.editor.editing.PridejClick();
    t.editor.commands.NahledClick();
    const QString socket = editorSocketPath(t.preview.PreviewFileName);
    listenAt(socket);
    // The state folder may not exist yet; the lock is then held until exit, so a kill leaves the
    // lock file in place.
    QDir().mkpath(stateFolder());
    QLockFile copyLock(copyLockOf(QCoreApplication::applicationPid()));
    copyLock.lock();
    // N is how many messages opening the file produced; OtherEditor::told reads it back.
    std::printf("ready %lld\n", static_cast<long long>(t.dialogs.messages.size()));
    std::fflush(stdout);
    char line[64];
    // fgets keeps the newline, hence "quit\n". End of input also ends the wait.
    while (std::fgets(line, sizeof line, stdin) && std::strcmp(line, "quit\n") != 0) {
    }
    // An orderly exit closes the editor and removes the socket; a kill skips both.
    t.editor.lifecycle.FormClose();
    ::unlink(QFile::encodeName(socket).constData());
    return 0;
}

// An editor in another process, as runEditor starts it.
struct OtherEditor {
    QProcess process;
    int told = -1; // messages at start

    // Waits, up to 60 s per read, until a whole line has arrived. mid(6) skips "ready "; without
    // such a line the call returns false.
    bool start(const QString& folder, const QString& file = QStringLiteral("-")) {
        process.start(QCoreApplication::applicationFilePath(), {"--editor", folder, file});
        while (process.waitForReadyRead(60000) && !process.canReadLine()) {
        }
        const QByteArray line = process.readLine().trimmed();
        told = line.mid(6).toInt();
        return line.startsWith("ready ");
    }
    void quit() {
        process.write("quit\n");
        process.waitForFinished(60000);
    }
    void kill() {
        // On Unix this sends SIGKILL, so the child runs none of its closing steps.
        process.kill();
        process.waitForFinished(60000);
    }
    ~OtherEditor() {
        // A child left running by a failed check is killed rather than left behind.
        if (process.state() != QProcess::NotRunning)
            kill();
    }
};

} // namespace

class TestLifecycle : public QObject {
    Q_OBJECT

private slots:
    // Editors in other processes share these with this one.
    void initTestCase() {
        // Set before any editor starts, so this process and every child use the same folders.
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    void closeQuery_data();
    void closeQuery();
    void closeQueryWithPlainYesNoBox();
    void newScene_data();
    void newScene();
    void newSceneOnTheBackCorner();
    void formCloseDeletesThePreviewFile();
    void formCloseGivesBackTheLocale();
    void previewTouchesOnlyItsOwnFile_data();
    void previewTouchesOnlyItsOwnFile();
    void twoEditorsInOneFolder();
    void thirdEditorIsToldOfEveryOther_data();
    void thirdEditorIsToldOfEveryOther();
    void leftoversOfAKilledEditor_data();
    void leftoversOfAKilledEditor();
    void danglingLinkAtStartCountsAsTaken();

private:
    QTemporaryDir state, runtime;
};

void TestLifecycle::closeQuery_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("quit");
    QTest::addColumn<int>("save");       // answer to "save?"; -1 not asked
    QTest::addColumn<int>("overwrite");  // answer to the replace question; -1 not asked
    QTest::addColumn<QString>("dialog"); // the save dialog: "" not shown, "-" cancelled
    QTest::addColumn<bool>("canClose");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown"); // "7" refused as the prototype file, "error" a failed write
    QTest::addColumn<QString>("fileNameAfter");

    // Answers are stored as ints so that -1 can mean "not asked". For example, "named in a proto
    // folder" answers Yes to save and Yes to replace, yet the save is refused with message 7,
    // nothing is written and the close is stopped.
    const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    // clang-format off
    QTest::newRow("saved, quit")
        << true  << "a.wrl"         << true  << -1     << -1     << ""              << true  << ""      << ""      << "a.wrl";
    QTest::newRow("saved, stay")
        << true  << ""              << false << -1     << -1     << ""              << false << ""      << ""      << "";
    QTest::newRow("unsaved, stay")
        << false << ""              << false << -1     << -1     << ""              << false << ""      << ""      << "";
    QTest::newRow("unsaved, do not save")
        << false << "a.wrl"         << true  << no     << -1     << ""              << true  << ""      << ""      << "a.wrl";
    QTest::newRow("unsaved, save box closed")
        << false << "a.wrl"         << true  << cancel << -1     << ""              << false << ""      << ""      << "a.wrl";
    QTest::newRow("named, replace")
        << false << "a.wrl"         << true  << yes    << yes    << ""              << true  << "a.wrl" << ""      << "a.wrl";
    QTest::newRow("named, do not replace")
        << false << "a.wrl"         << true  << yes    << no     << ""              << false << ""      << ""      << "a.wrl";
    QTest::newRow("named, cancel")
        << false << "a.wrl"         << true  << yes    << cancel << ""              << false << ""      << ""      << "a.wrl";
    QTest::newRow("named in a proto folder")
        << false << "proto/a.wrl"   << true  << yes    << yes    << ""              << false << ""      << "7"     << "proto/a.wrl";
    QTest::newRow("named, missing folder")
        << false << "missing/a.wrl" << true  << yes    << yes    << ""              << false << ""      << "error" << "missing/a.wrl";
    QTest::newRow("unnamed, saved")
        << false << ""              << true  << yes    << -1     << "b.wrl"         << true  << "b.wrl" << ""      << "b.wrl";
    QTest::newRow("unnamed, dialog cancelled")
        << false << ""              << true  << yes    << -1     << "-"             << false << ""      << ""      << "";
    QTest::newRow("unnamed, proto")
        << false << ""              << true  << yes    << -1     << "proto.wrl"     << false << ""      << "7"     << "proto.wrl";
    QTest::newRow("unnamed, missing folder")
        << false << ""              << true  << yes    << -1     << "missing/b.wrl" << false << ""      << "error" << "";
    // clang-format on
}

void TestLifecycle::closeQuery() {
    QFETCH(bool, saved);
    QFETCH(QString, named);
    QFETCH(bool, quit);
    QFETCH(int, save);
    QFETCH(int, overwrite);
    QFETCH(QString, dialog);
    QFETCH(bool, canClose);
    QFETCH(QString, written);
    QFETCH(QString, shown);
    QFETCH(QString, fileNameAfter);

    Fixture f;
    if (!saved)
        f.editor.editing.PridejClick();
    if (!named.isEmpty())
        f.s.jmeno = f.s.fileName = f.path(named);
    const QString titleBefore = f.s.jmeno;
    // The quit answer comes first; after a No nothing else may be asked, which allAnswered
    // confirms against the empty queues.
    f.dialogs.confirmAnswers << quit;
    if (save >= 0)
        f.dialogs.yesNoAnswers << Answer(save);
    if (overwrite >= 0)
        f.dialogs.threeButtonAnswers << Answer(overwrite);
    if (dialog == QLatin1String("-"))
        f.dialogs.saveAnswers << std::nullopt;
    else if (!dialog.isEmpty())
        f.dialogs.saveAnswers << f.path(dialog);

    QCOMPARE(f.editor.lifecycle.FormCloseQuery(), canClose);

    // Every queued answer was used, so each listed answer proves that its question was asked.
    QVERIFY(f.dialogs.allAnswered());
    QCOMPARE(f.dialogs.log.first(), QStringLiteral("confirm:  Ukončit program ?"));
    if (save >= 0)
        QCOMPARE(f.dialogs.log.at(1), QStringLiteral("confirm2: Scéna není uložena.\r\n Uložit ?"));
    if (overwrite >= 0)
        QCOMPARE(f.dialogs.log.at(2),
                 "confirm3: Chcete nahradit existující soubor\r\n" + f.path(named) + " ?");
    QCOMPARE(f.dialogs.messages,
             shown == QLatin1String("7") ? QStringList{f.s.texts.MessageTexts[7]} : QStringList());
    QCOMPARE(f.dialogs.errors.size(), shown == QLatin1String("error") ? 1 : 0);

    // Only the scene may have been written, and only in the rows that name it.
    QCOMPARE(f.files(), written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty()) {
        QCOMPARE(contents(f.path(written)), f.s.Final);
        // The saved bytes are the composed scene, whose final line this checks.
        QVERIFY(f.s.Final.endsWith(" ovltransp 0 }\r\n"));
        QVERIFY(f.s.SceneSaved);
        QCOMPARE(f.s.jmeno, f.path(written));
    } else {
        // When nothing was written, the saved flag and the title stay as they were.
        QCOMPARE(f.s.SceneSaved, saved);
        QCOMPARE(f.s.jmeno, titleBefore);
    }
    // The file name can change even when saving fails: "unnamed, proto" keeps proto.wrl, while
    // "unnamed, missing folder" keeps no name.
    QCOMPARE(f.s.fileName, f.path(fileNameAfter));
}

// A window whose Yes/No box cannot be closed without an answer: not Yes is No and closes.
void TestLifecycle::closeQueryWithPlainYesNoBox() {
    TestEditor t;
    t.editor.editing.PridejClick();
    // true to quit, then false to the save question: on a plain box anything but Yes counts as No
    // and the close goes ahead, after exactly two questions.
    t.dialogs.confirmAnswers << true << false;
    QVERIFY(t.editor.lifecycle.FormCloseQuery());
    QCOMPARE(t.dialogs.log.size(), 2);
    QVERIFY(t.dialogs.allAnswered());
}

void TestLifecycle::newScene_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QList<bool>>("confirms");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("saved") << true << QList<bool>{} << true;
    QTest::newRow("unsaved, Yes") << false << QList<bool>{true} << true;
    QTest::newRow("unsaved, not Yes") << false << QList<bool>{false} << false;
}

void TestLifecycle::newScene() {
    QFETCH(bool, saved);
    QFETCH(QList<bool>, confirms);
    QFETCH(bool, cleared);

    TestEditor t;
    EditorState& s = t.s;
    t.editor.editing.PridejClick();
    // Two PridejClick calls, which give the three rows expected when the scene is not cleared.
    t.editor.editing.PridejClick();
    t.editor.editing.pressUpDown(UpDownId::UDx, +1);
    // The colour answers are used in click order: Shape1 gets rgb(1,2,3) and Shape2 gets
    // rgb(4,5,6).
    t.dialogs.colourAnswers << rgb(1, 2, 3) << rgb(4, 5, 6);
    t.editor.editing.Shape1MouseDown();
    t.editor.editing.Shape2MouseDown();
    t.editor.panels.ImXYZClick(2);
    s.CBSkryt = true;
    s.prototyp = {"head of an opened file"};
    s.jmeno = s.fileName = t.folder.filePath(QStringLiteral("a.wrl"));
    s.lbBodVisible = true;
    s.SceneSaved = saved;
    const int currentRow = s.CurrentRow;
    const auto upDowns = s.upDowns;
    // Only unsaved rows queue a confirmation; a saved scene is cleared without any question.
    t.dialogs.confirmAnswers.append(confirms);

    t.editor.lifecycle.Nov1Click();

    QVERIFY(t.dialogs.allAnswered());
    if (!confirms.isEmpty())
        QCOMPARE(t.dialogs.log.last(), "confirm: " + s.texts.MessageTexts[2]);
    if (cleared) {
        // A cleared scene has one row, an unfixed header, default colours, prototyp reset from
        // zaloha, the MessageTexts[3] title, no file name, and counts as saved.
        QCOMPARE(s.SGDilky.rowCount(), 1);
        QVERIFY(!s.SGDilky.headerFixed());
        QCOMPARE(s.Shape2, DefaultBackground);
        QCOMPARE(s.Shape1, White);
        QCOMPARE(s.prototyp, s.zaloha);
        QCOMPARE(s.jmeno, s.texts.MessageTexts[3]);
        QVERIFY(s.fileName.isEmpty());
        QVERIFY(s.SceneSaved);
    } else {
        QCOMPARE(s.SGDilky.rowCount(), 3);
        QCOMPARE(s.Shape2, rgb(4, 5, 6));
        QCOMPARE(s.prototyp, QByteArrayList{"head of an opened file"});
        QVERIFY(!s.SceneSaved);
    }
    // What a new scene leaves alone.
    QCOMPARE(s.CurrentRow, currentRow);
    // ImXYZClick(2) set this earlier, and it must survive the new scene.
    QCOMPARE(s.AxisOrder, 2);
    QVERIFY(s.CBSkryt);
    QVERIFY(s.lbBodVisible);
    for (std::size_t i = 0; i < upDowns.size(); ++i)
        QCOMPARE(s.upDowns[i].position, upDowns[i].position);
}

void TestLifecycle::newSceneOnTheBackCorner() {
    TestEditor t;
    t.editor.panels.Image1Click();
    t.s.prototyp = {"head of an opened file"};
    t.dialogs.confirmAnswers << true;
    t.editor.lifecycle.Nov1Click();
    // On the back corner a new scene resets prototyp from zalohan rather than zaloha.
    QCOMPARE(t.s.prototyp, t.s.zalohan);
    QVERIFY(t.dialogs.allAnswered());
}

void TestLifecycle::formCloseDeletesThePreviewFile() {
    TestEditor t;
    QFile other(t.folder.filePath(QStringLiteral("~prev0.wrl")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    // Before any preview the close must leave the other file alone.
    t.editor.lifecycle.FormClose(); // no preview yet: nothing to delete
    QCOMPARE(QDir(t.folder.path()).entryList(QDir::Files), QStringList{"~prev0.wrl"});

    t.editor.commands.NahledClick();
    QVERIFY(QFile::exists(t.preview.PreviewFileName));
    t.editor.lifecycle.FormClose();
    QVERIFY(!QFile::exists(t.preview.PreviewFileName));
    // After a preview and a close, only the file made by the test remains.
    QCOMPARE(QDir(t.folder.path()).entryList(QDir::Files), QStringList{"~prev0.wrl"});
}

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

} // namespace

void TestLifecycle::previewTouchesOnlyItsOwnFile_data() {
    QTest::addColumn<QString>("intruder");
    // Four ways for something else to take ~prev00.wrl after the editor's first preview.
    QTest::newRow("scene saved there") << "saved";
    QTest::newRow("scene written over in place") << "in place";
    QTest::newRow("link") << "link";
    QTest::newRow("dangling link") << "dangling";
}

// After the first preview something else takes ~prev00.wrl: the next preview moves on to the next
// free name, and the close deletes only that one.
void TestLifecycle::previewTouchesOnlyItsOwnFile() {
    QFETCH(QString, intruder);
    TestEditor t;
    const QDir dir(t.folder.path());
    const QString first = dir.filePath("~prev00.wrl");
    const QString target = dir.filePath("target.wrl");
    writeBytes(target, "target");
    t.editor.commands.NahledClick();
    QCOMPARE(t.preview.PreviewFileName, first);

    if (intruder == "saved") {
        t.dialogs.saveAnswers << first;
        // Saving the scene under the preview's name through the save-as dialog.
        t.editor.commands.Uloitjako1Click();
    } else if (intruder == "in place") {
        QFile file(first);
        // ReadWrite does not truncate, so the first bytes are overwritten in place, and the wait
        // gives the file its own modification time.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QTest::qWait(5); // a modification time of its own
        file.write("user's scene");
    } else {
        // The file is replaced by a symlink to target, or to nowhere.wrl, which does not exist.
        QFile::remove(first);
        QVERIFY(QFile::link(intruder == "link" ? target : dir.filePath("nowhere.wrl"), first));
    }
    // For a dangling link this reads "<missing>".
    const QByteArray theirs = contents(first);

    t.editor.commands.NahledClick();
    // The second preview moves to ~prev0.wrl because ~prev00.wrl no longer looks like its own.
    QCOMPARE(t.preview.PreviewFileName, dir.filePath("~prev0.wrl"));
    QCOMPARE(contents(t.preview.PreviewFileName), t.s.Final);
    t.editor.lifecycle.FormClose();
    QVERIFY(!QFileInfo::exists(t.preview.PreviewFileName));
    // Writing through the link would change target or create nowhere.wrl; both must stay as they
    // were.
    QCOMPARE(contents(first), theirs);
    QCOMPARE(contents(target), QByteArray("target"));
    QVERIFY(!QFileInfo::exists(dir.filePath("nowhere.wrl")));
    QVERIFY(QFileInfo(first).isSymLink() || QFileInfo(first).isFile());
}

// Two editors started in one folder chose the same name; neither touches the other's preview.
void TestLifecycle::twoEditorsInOneFolder() {
    QTemporaryDir folder;
    TestEditor a(folder.path()), b(folder.path());
    // Both editors are started before either writes a preview, so both pick the same first name.
    QCOMPARE(a.preview.PreviewFileName, b.preview.PreviewFileName);
    a.editor.editing.PridejClick();
    a.editor.commands.NahledClick();
    b.editor.commands.NahledClick();
    // a wrote the name first, so b's preview moves on to another one.
    QVERIFY(a.preview.PreviewFileName != b.preview.PreviewFileName);
    a.editor.commands.NahledClick(); // a's own file again
    QCOMPARE(contents(a.preview.PreviewFileName), a.s.Final);
    QCOMPARE(contents(b.preview.PreviewFileName), b.s.Final);

    a.editor.lifecycle.FormClose();
    QVERIFY(!QFileInfo::exists(a.preview.PreviewFileName));
    QCOMPARE(contents(b.preview.PreviewFileName), b.s.Final);
    b.editor.lifecycle.FormClose();
    // System entries (sockets, broken links) are listed too, so this also checks that b left none
    // behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System), QStringList());
}

void TestLifecycle::thirdEditorIsToldOfEveryOther_data() {
    QTest::addColumn<QStringList>("events"); // what becomes of editors A and B before C opens
    QTest::addColumn<QStringList>("told");   // the editors C is told of, in their marks' order
    QTest::addColumn<int>("marks");          // lock files beside the scene after C opened it

    // "both run" gives 3 marks: A's, B's and C's. After a kill the dead editor's mark is taken
    // over, so one kill gives 2, the same as one quit.
    QTest::newRow("both run") << QStringList{} << QStringList{"A", "B"} << 3;
    QTest::newRow("the first quits") << QStringList{"quit A"} << QStringList{"B"} << 2;
    QTest::newRow("the first is killed") << QStringList{"kill A"} << QStringList{"B"} << 2;
    QTest::newRow("the second quits") << QStringList{"quit B"} << QStringList{"A"} << 2;
    QTest::newRow("the second is killed") << QStringList{"kill B"} << QStringList{"A"} << 2;
    QTest::newRow("both quit") << QStringList{"quit A", "quit B"} << QStringList{} << 1;
    QTest::newRow("both are killed") << QStringList{"kill B", "kill A"} << QStringList{} << 1;
}

// A opens a scene, B opens it too and is told; whatever became of A, C is told of every editor
// that still has the scene open, and the marks of killed ones are taken over without a word.
void TestLifecycle::thirdEditorIsToldOfEveryOther() {
    QFETCH(QStringList, events);
    QFETCH(QStringList, told);
    QFETCH(int, marks);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("scene.wrl");
    QVERIFY(QFile::copy(MODULINO_TEST_DATA "/input/sample.wrl", file));
    std::map<QString, OtherEditor> others;
    QVERIFY(others["A"].start(folder.path(), file));
    QCOMPARE(others["A"].told, 0);
    QVERIFY(others["B"].start(folder.path(), file));
    QCOMPARE(others["B"].told, 1);
    for (const QString& event : events) {
        // The name after the space selects the editor.
        OtherEditor& other = others[event.section(' ', 1)];
        event.startsWith("quit") ? other.quit() : other.kill();
    }

    TestEditor c;
    // Opening succeeds even while other editors hold the scene.
    QCOMPARE(c.editor.opening.openFile(file), SceneOpening::OpenResult::Opened);

    QStringList expected;
    // One OpenElsewhere notice for each editor still running, filled with the file, its owner, the
    // host name and the pid; C shows them as a single CRLF-joined message.
    for (const QString& name : told)
        expected << c.s.texts.notices.OpenElsewhere.arg(
            file, QFileInfo(file).owner(), QSysInfo::machineHostName(),
            QString::number(others[name].process.processId()));
    QCOMPARE(c.dialogs.messages,
             expected.isEmpty() ? QStringList() : QStringList{expected.join("\r\n")});
    QCOMPARE(QDir(folder.path())
                 .entryList({".scene.wrl.modulino-lock*"}, QDir::Files | QDir::Hidden)
                 .size(),
             marks);
}

void TestLifecycle::leftoversOfAKilledEditor_data() {
    QTest::addColumn<bool>("killed");
    QTest::addColumn<QString>("preview"); // what becomes of the preview file after the kill
    QTest::addColumn<bool>("copyLeft");   // a recovery copy stands beside the editor's lock
    QTest::addColumn<bool>("previewKept");
    QTest::addColumn<bool>("socketKept");
    QTest::addColumn<bool>("lockKept");

    // A kill lets the next editor remove everything. A changed or rewritten preview is kept, a
    // copy beside the lock keeps the lock, and a running editor keeps all of it.
    QTest::newRow("killed") << true << "" << false << false << false << false;
    QTest::newRow("killed, preview changed since")
        << true << "changed" << false << true << false << false;
    QTest::newRow("killed, preview written anew with the same text")
        << true << "anew" << false << true << false << false;
    QTest::newRow("killed, a copy beside its lock") << true << "" << true << false << false << true;
    QTest::newRow("running") << false << "" << false << true << true << true;
}

// The next editor removes what a killed one left: its preview while it is still what that editor
// wrote, its socket and a recovery lock without a copy; nothing of an editor that still runs.
void TestLifecycle::leftoversOfAKilledEditor() {
    QFETCH(bool, killed);
    QFETCH(QString, preview);
    QFETCH(bool, copyLeft);
    QFETCH(bool, previewKept);
    QFETCH(bool, socketKept);
    QFETCH(bool, lockKept);
    QTemporaryDir folder;
    // In an empty folder the other editor's first preview takes this name.
    const QString previewFile = QDir(folder.path()).filePath("~prev00.wrl");
    const QString socket = editorSocketPath(previewFile);
    QVERIFY(!socket.isEmpty());
    OtherEditor other;
    QVERIFY(other.start(folder.path()));
    const QString copyLock = copyLockOf(other.process.processId());
    QVERIFY(QFileInfo(socket).exists());
    QVERIFY(QFileInfo::exists(copyLock));
    if (killed)
        other.kill();
    const QByteArray written = contents(previewFile);
    if (preview == "changed")
        QVERIFY(
            writeWholeFile(previewFile, QByteArray(written).replace("1 1 1", "2 2 2")).isEmpty());
    if (preview == "anew")
        QVERIFY(QFile::remove(previewFile) && writeWholeFile(previewFile, written).isEmpty());
    if (copyLeft)
        QVERIFY(writeWholeFile(copyLock.chopped(5) + ".wrl", written).isEmpty());

    // Starting the next editor is what clears the leftovers.
    TestEditor next(folder.path());

    QCOMPARE(QFileInfo::exists(previewFile), previewKept);
    // The next editor reuses ~prev00.wrl only if that file was removed.
    QCOMPARE(next.preview.PreviewFileName == previewFile, !previewKept);
    QCOMPARE(QFileInfo(socket).exists(), socketKept);
    QCOMPARE(QFileInfo::exists(copyLock), lockKept);
    // One .json sits in leftoverFolder while the other editor runs, and none after a kill.
    QCOMPARE(QDir(leftoverFolder()).entryList({"*.json"}, QDir::Files).size(), killed ? 0 : 1);
    other.quit();
    // The state folder is shared by all rows, so the copy and the lock are removed here.
    QFile::remove(copyLock.chopped(5) + ".wrl");
    QFile::remove(copyLock);
}

void TestLifecycle::danglingLinkAtStartCountsAsTaken() {
    QTemporaryDir folder;
    const QString link = QDir(folder.path()).filePath("~prev00.wrl");
    // A dangling link at the first preview name, made before the editor starts.
    QVERIFY(QFile::link(QDir(folder.path()).filePath("elsewhere.wrl"), link));
    TestEditor t(folder.path());
    // The dangling link counts as taken, so the editor moves on to ~prev0.wrl.
    QCOMPARE(t.preview.PreviewFileName, QDir(folder.path()).filePath("~prev0.wrl"));
    t.editor.commands.NahledClick();
    t.editor.lifecycle.FormClose();
    // Neither the preview nor the close writes through or deletes the link.
    QVERIFY(!QFileInfo::exists(QDir(folder.path()).filePath("elsewhere.wrl")));
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestLifecycle::formCloseGivesBackTheLocale() {
    // A comma decimal point by default; while the editor runs the default has a dot, and FormClose
    // restores the comma.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    {
        TestEditor t;
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
        t.editor.lifecycle.FormClose();
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }
    // Later tests get the C locale back.
    QLocale::setDefault(QLocale::c());
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Children started by OtherEditor take this branch and run one editor instead of the tests.
    if (argc == 4 && qstrcmp(argv[1], "--editor") == 0)
        return runEditor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestLifecycle test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lifecycle.moc"
