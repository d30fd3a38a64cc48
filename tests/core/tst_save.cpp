/*
 * Drives the editor's save paths and checks their results: Uloit1Click, Uloitjako1Click, the save
 * inside FormCloseQuery, the NahledClick preview and Zobrazituloenou1Click. Each test builds a
 * Fixture, which is a TestEditor in its own temporary folder, and queues scripted dialog answers
 * before running the command, because the dialogs take them in turn. Afterwards it checks that
 * every answer was used. It also checks the messages and errors shown, the bytes on disk, and the
 * state fields jmeno, fileName, SceneSaved and Final.
 */
#include "TestEditor.h"
#include "base/SceneFile.h"
#include "commands/SceneComposing.h"
#include "vrml/SceneWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace modulino;

namespace {

// Bytes that must survive untouched; any later comparison against them shows whether a command
// wrote where it should not.
const QByteArray OldBytes = "the file as it was\r\n";

// A file that cannot be opened reads as "<missing>", so a missing file never compares equal to an
// empty or expected content.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Succeeds only if the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An editor in its own folder, with helpers that name files in that folder.
struct Fixture {
    TestEditor t;
    EditorState& s = t.s;
    ScriptedDialogs& dialogs = t.dialogs;
    SceneCommands& commands = t.editor.commands;

    // Sets up the targets the rows need. prototypes and proto are for the refusal rows, and
    // folder.wrl is a directory standing where a file name is expected. file.txt is a regular file
    // to write "through". Both text files hold OldBytes, so overwrites can be detected.
    Fixture() {
        for (const char* folder : {"prototypes", "proto", "folder.wrl"})
            QDir(t.folder.path()).mkdir(QString::fromLatin1(folder));
        writeFile(path(QStringLiteral("file.txt")), OldBytes);
        writeFile(path(QStringLiteral("folder.wrl/inside.txt")), OldBytes);
    }

    // An empty name stays empty; "-" stands for a cancelled dialog.
    QString path(const QString& name) const {
        // For example, path("a.wrl") gives the fixture folder's a.wrl. An unnamed row compares
        // fileName against the empty string.
        return name.isEmpty() ? name : t.folder.filePath(name);
    }
    // The title that unnamed scenes are expected to show in jmeno.
    QString untitled() const { return s.texts.MessageTexts[3]; }
    // The scene as just read from `name`.
    void named(const QString& name) {
        // Both fields get the same path, as after opening. Later checks tell them apart, for
        // instance when a refused name moves fileName but leaves jmeno.
        s.fileName = path(name);
        s.jmeno = path(name);
    }
    // The tests rely on this edit leaving SceneSaved false, so Save has something to write.
    void unsaved() { t.editor.editing.PridejClick(); }
    void answerSaveDialog(const QString& name) {
        // An empty optional is how the scripted save dialog reports a cancel; any other name
        // becomes a path inside the fixture folder.
        dialogs.saveAnswers << (name == QLatin1String("-") ? std::optional<QString>()
                                                           : std::optional<QString>(path(name)));
    }
    // Walks subfolders and includes hidden and system files, then sorts the list, so
    // before-and-after comparisons also catch stray temporary or partial files.
    QStringList allFiles() const {
        QStringList files;
        QDirIterator it(t.folder.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }
    // Only top-level *.wrl names are listed, not paths, so callers compare against a bare name
    // such as "b.wrl".
    QStringList filesWritten() const {
        return QDir(t.folder.path()).entryList({QStringLiteral("*.wrl")}, QDir::Files);
    }
};

} // namespace

class TestSave : public QObject {
    Q_OBJECT

private slots:
    void save_data();
    void save();
    void saveAs_data();
    void saveAs();
    void changesThatCount();
    void replacesAnExistingFile();
    void refusedNameKeptByTheDialog();
    void changedWhileAsked_data();
    void changedWhileAsked();
    void failedWrite_data();
    void failedWrite();
    void linksOfOtherUsers_data();
    void linksOfOtherUsers();
    void preview();
    void failedPreviewStartsNoViewer();
    void showSaved_data();
    void showSaved();
    void dialogsStartBesideTheLastScene();
};

// Save: SceneSaved, the scene's name and the answers decide whether and where it writes.
void TestSave::save_data() {
    // The columns set up the state, queue the answers, and then give the expected outcome: any
    // refusal message, the file written, the title, SceneSaved and fileName.
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("named");        // the current file name; empty: unnamed
    QTest::addColumn<QList<bool>>("confirms"); // answers to the replace question
    QTest::addColumn<QString>("dialog");       // the save dialog's answer; empty: not shown
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("title"); // empty: untitled
    QTest::addColumn<bool>("savedAfter");
    QTest::addColumn<QString>("fileNameAfter");

    using B = QList<bool>;
    // A saved scene makes Save do nothing: no dialog, no question, no write. An unnamed one keeps
    // the untitled title.
    QTest::newRow("saved, unnamed") << true << "" << B{} << "" << false << ""
                                    << "" << true << "";
    QTest::newRow("saved, named") << true << "a.wrl" << B{} << "" << false << ""
                                  << "a.wrl" << true << "a.wrl";
    QTest::newRow("unnamed, accepted") << false << "" << B{} << "b.wrl" << false << "b.wrl"
                                       << "b.wrl" << true << "b.wrl";
    QTest::newRow("unnamed, cancelled") << false << "" << B{} << "-" << false << ""
                                        << "" << false << "";
    // Names with a lowercase proto, or inside the prototypes folder, are refused with the message.
    // Nothing is written and the title stays untitled, yet fileName still takes the dialog's
    // answer.
    QTest::newRow("unnamed, proto.wrl") << false << "" << B{} << "proto.wrl" << true << ""
                                        << "" << false << "proto.wrl";
    QTest::newRow("unnamed, myproto.wrl") << false << "" << B{} << "myproto.wrl" << true << ""
                                          << "" << false << "myproto.wrl";
    QTest::newRow("unnamed, prototypes folder")
        << false << "" << B{} << "prototypes/c.wrl" << true << ""
        << "" << false << "prototypes/c.wrl";
    // Proto.wrl and PROTO.wrl are written normally, so in these rows only the lowercase spelling
    // is refused.
    QTest::newRow("unnamed, Proto.wrl") << false << "" << B{} << "Proto.wrl" << false << "Proto.wrl"
                                        << "Proto.wrl" << true << "Proto.wrl";
    QTest::newRow("unnamed, PROTO.wrl") << false << "" << B{} << "PROTO.wrl" << false << "PROTO.wrl"
                                        << "PROTO.wrl" << true << "PROTO.wrl";
    // A named, unsaved scene asks the replace question. Yes writes, while No leaves the file
    // unwritten, the title kept and SceneSaved false.
    QTest::newRow("named, Yes") << false << "a.wrl" << B{true} << "" << false << "a.wrl"
                                << "a.wrl" << true << "a.wrl";
    QTest::newRow("named, not Yes") << false << "a.wrl" << B{false} << "" << false << ""
                                    << "a.wrl" << false << "a.wrl";
    // Yes to replacing a file inside proto is still refused afterwards, so nothing is written.
    QTest::newRow("named in a proto folder, Yes")
        << false << "proto/a.wrl" << B{true} << "" << true << ""
        << "proto/a.wrl" << false << "proto/a.wrl";
}

void TestSave::save() {
    QFETCH(bool, saved);
    QFETCH(QString, named);
    QFETCH(QList<bool>, confirms);
    QFETCH(QString, dialog);
    QFETCH(bool, refused);
    QFETCH(QString, written);
    QFETCH(QString, title);
    QFETCH(bool, savedAfter);
    QFETCH(QString, fileNameAfter);

    Fixture f;
    if (!saved)
        f.unsaved();
    if (!named.isEmpty())
        f.named(named);
    // An empty list adds nothing, so rows without a question queue no answer.
    f.dialogs.confirmAnswers.append(confirms);
    if (!dialog.isEmpty())
        f.answerSaveDialog(dialog);

    f.commands.Uloit1Click();

    // A row that expects a question or dialog fails here if that question or dialog never came and
    // its answer stayed queued.
    QVERIFY(f.dialogs.allAnswered());
    if (!dialog.isEmpty())
        QCOMPARE(f.dialogs.saveDialogPrefills, QStringList{f.path(named)});
    if (!confirms.isEmpty())
        QCOMPARE(f.dialogs.log.first(),
                 "confirm: Chcete nahradit existující soubor\r\n" + f.path(named) + " ?");
    QCOMPARE(f.dialogs.messages,
             refused ? QStringList{QStringLiteral("Soubor prototypů není dovoleno měnit!")}
                     : QStringList());
    QCOMPARE(f.dialogs.errors, QStringList());
    QCOMPARE(f.filesWritten(),
             written.isEmpty() ? QStringList() : QStringList{QDir(f.path(written)).dirName()});
    if (!written.isEmpty())
        QCOMPARE(contents(f.path(written)), f.s.Final);
    QCOMPARE(f.s.jmeno, title.isEmpty() ? f.untitled() : f.path(title));
    QCOMPARE(f.s.SceneSaved, savedAfter);
    QCOMPARE(f.s.fileName, f.path(fileNameAfter));
}

// Save as always asks for a name, whatever SceneSaved and the title say.
void TestSave::saveAs_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("written");

    // Every row shows the dialog; only a cancel or a refused name leaves the disk unwritten.
    QTest::newRow("saved, unnamed") << true << ""
                                    << "b.wrl" << true;
    QTest::newRow("saved, named") << true << "a.wrl"
                                  << "b.wrl" << true;
    QTest::newRow("unsaved, named") << false << "a.wrl"
                                    << "b.wrl" << true;
    QTest::newRow("cancelled") << false << "a.wrl"
                               << "-" << false;
    QTest::newRow("refused") << true << "a.wrl"
                             << "myproto.wrl" << false;
}

void TestSave::saveAs() {
    QFETCH(bool, saved);
    QFETCH(QString, named);
    QFETCH(QString, dialog);
    QFETCH(bool, written);

    Fixture f;
    if (!saved)
        f.unsaved();
    if (!named.isEmpty())
        f.named(named);
    f.answerSaveDialog(dialog);

    f.commands.Uloitjako1Click();

    QVERIFY(f.dialogs.allAnswered());
    // The dialog is prefilled with the current name even when the scene counts as saved.
    QCOMPARE(f.dialogs.saveDialogPrefills, QStringList{f.path(named)});
    const QString titleBefore = named.isEmpty() ? f.untitled() : f.path(named);
    if (written) {
        QCOMPARE(contents(f.path(dialog)), f.s.Final);
        QCOMPARE(f.s.jmeno, f.path(dialog));
        QVERIFY(f.s.SceneSaved);
    } else {
        QCOMPARE(f.filesWritten(), QStringList());
        // Without a write, both the title and SceneSaved keep their earlier values.
        QCOMPARE(f.s.jmeno, titleBefore);
        QCOMPARE(f.s.SceneSaved, saved);
    }
    // fileName takes the dialog's answer even when that name was refused, as in the "refused" row;
    // only a cancel keeps the old name.
    QCOMPARE(f.s.fileName, dialog == QLatin1String("-") ? f.path(named) : f.path(dialog));
}

// The background and the hide-controls box count as changes: Save writes them.
void TestSave::changesThatCount() {
    Fixture f;
    f.unsaved();
    f.answerSaveDialog(QStringLiteral("a.wrl"));
    f.commands.Uloit1Click();
    // Clearing the log means the check below sees only what the second click did.
    f.dialogs.log.clear();
    f.commands.Uloit1Click(); // unchanged: nothing asked, nothing written
    QCOMPARE(f.dialogs.log, QStringList());

    f.t.editor.editing.CBSkrytClick(true);
    // The colour answer is queued before Shape2MouseDown, which asks for it; black shows up as the
    // skyColor 0.00 line below.
    f.dialogs.colourAnswers << rgb(0, 0, 0);
    f.t.editor.editing.Shape2MouseDown();
    // The scene now has a name, so this Save asks the replace question instead of showing the
    // dialog.
    f.dialogs.confirmAnswers << true;
    f.commands.Uloit1Click();
    const QByteArray written = contents(f.path(QStringLiteral("a.wrl")));
    QVERIFY(written.contains("Background { skyColor  0.00 0.00 0.00}\r\n"));
    QVERIFY(written.endsWith(" ovltransp 1 }\r\n"));
    QVERIFY(f.s.SceneSaved);
    QVERIFY(f.dialogs.allAnswered());
}

void TestSave::replacesAnExistingFile() {
    Fixture f;
    const QString a = f.path(QStringLiteral("a.wrl"));
    // The old file is made four copies of OldBytes long, so any tail of old bytes left after the
    // write would break the equality with Final.
    QVERIFY(writeFile(a, OldBytes + OldBytes + OldBytes + OldBytes));
    f.unsaved();
    f.named(QStringLiteral("a.wrl"));
    f.dialogs.confirmAnswers << true;
    f.commands.Uloit1Click();
    QCOMPARE(contents(a), f.s.Final);
    QVERIFY(f.s.Final.startsWith("#VRML V2.0 utf8\r\n"));
}

// A refused name stays the dialog's name: the next Save of the named scene asks about it and
// refuses again, and Show saved looks for it.
void TestSave::refusedNameKeptByTheDialog() {
    Fixture f;
    f.named(QStringLiteral("a.wrl"));
    f.unsaved();
    f.answerSaveDialog(QStringLiteral("proto/b.wrl"));
    f.commands.Uloitjako1Click();
    // The title keeps the name the scene had, while fileName takes the refused answer.
    QCOMPARE(f.s.jmeno, f.path(QStringLiteral("a.wrl")));
    QCOMPARE(f.s.fileName, f.path(QStringLiteral("proto/b.wrl")));

    f.dialogs.confirmAnswers << true;
    f.commands.Uloit1Click();
    // The earlier log entries belong to the save-as round; this Save asks about the refused name,
    // not about a.wrl.
    QCOMPARE(f.dialogs.log.at(2), "confirm: Chcete nahradit existující soubor\r\n" +
                                      f.path(QStringLiteral("proto/b.wrl")) + " ?");
    // One refusal message comes from each command.
    QCOMPARE(f.dialogs.messages.size(), 2);
    QVERIFY(!f.s.SceneSaved);
    // Neither refusal left anything in proto.
    QVERIFY(QDir(f.path(QStringLiteral("proto"))).isEmpty());
    QVERIFY(f.dialogs.allAnswered());
}

// A write that fails is reported with the file's name; whatever stood there stays whole, and the
// title, SceneSaved and the current file name stay as they were.
void TestSave::changedWhileAsked_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("changedBefore"); // another program wrote the file before the command
    QTest::addColumn<int>("changedDuring");  // and again while this question (counted from 0) stood
    QTest::addColumn<QList<bool>>("answers"); // to the Yes/No questions in turn
    QTest::addColumn<int>("changedAsked");    // how often the changed-file question came
    QTest::addColumn<bool>("written");
    // With no earlier change, the replace question (Yes) comes first. The change made while it
    // stands then brings the changed-file question, whose answer decides the write.
    QTest::newRow("save, the replace question, then No")
        << "save" << false << 0 << QList<bool>{true, false} << 1 << false;
    QTest::newRow("save, the replace question, then Yes")
        << "save" << false << 0 << QList<bool>{true, true} << 1 << true;
    // After a change made before the command, the changed-file question comes first. Another
    // change while it stands makes it come a second time, and No leaves the other program's bytes.
    QTest::newRow("save, the changed-file question itself")
        << "save" << true << 0 << QList<bool>{true, false} << 2 << false;
    // Question 2 here is the three-button question; the change made while it stands still brings
    // the changed-file question.
    QTest::newRow("closing, the three-button question")
        << "close" << false << 2 << QList<bool>{true, true, false} << 1 << false;
    // The save dialog itself is question 0, so even choosing the same name again must ask about
    // the change.
    QTest::newRow("save as the same name, the save dialog")
        << "save as" << false << 0 << QList<bool>{false} << 1 << false;
}

// Another program writes the opened file while a question stands: its change is never replaced
// without the changed-file question, whatever was asked and answered before.
void TestSave::changedWhileAsked() {
    QFETCH(QString, command);
    QFETCH(bool, changedBefore);
    QFETCH(int, changedDuring);
    QFETCH(QList<bool>, answers);
    QFETCH(int, changedAsked);
    QFETCH(bool, written);
    Fixture f;
    const QString file = f.path(QStringLiteral("scene.wrl"));
    ComposeScene(f.s);
    // An empty result from writeWholeFile is taken as success here.
    QVERIFY(writeWholeFile(file, f.s.Final).isEmpty());
    // The scene is opened from the file, so the editor knows the file on disk before the other
    // program touches it.
    QCOMPARE(f.t.editor.opening.openFile(file), SceneOpening::OpenResult::Opened);
    f.unsaved();
    const auto otherProgramWrites = [&] {
        QFile other(file);
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Append));
        other.write("# another program\r\n");
    };
    if (changedBefore)
        otherProgramWrites();
    int asked = 0;
    // Runs for every dialog shown; the counter makes the other program write exactly once, during
    // the chosen question.
    f.dialogs.whileAsked = [&] {
        if (asked++ == changedDuring)
            otherProgramWrites();
    };
    f.dialogs.confirmAnswers.append(answers);
    if (command == QLatin1String("close")) {
        f.dialogs.threeButtonAnswers << UserDialogs::Answer::Yes;
        // FormCloseQuery is expected to report true only when the scene was written.
        QCOMPARE(f.t.editor.lifecycle.FormCloseQuery(), written);
    } else if (command == QLatin1String("save as")) {
        f.answerSaveDialog(QStringLiteral("scene.wrl"));
        f.commands.Uloitjako1Click();
    } else {
        f.commands.Uloit1Click();
    }
    const QString changedQuestion =
        QStringLiteral("confirm (default No): ") + f.s.texts.notices.ChangedOnDisk.arg(file);
    QCOMPARE(f.dialogs.log.count(changedQuestion), changedAsked);
    // The appended line is still at the end exactly when the editor did not replace the file.
    QCOMPARE(contents(file).endsWith("# another program\r\n"), !written);
    QCOMPARE(f.s.SceneSaved, written);
    // fileName stays the opened file in every row, written or not.
    QCOMPARE(f.s.fileName, file);
    QVERIFY(f.dialogs.allAnswered());
}

void TestSave::failedWrite_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("untouched"); // a file that must keep its bytes

    // Each target fails in a different way: a parent folder that is missing, a parent that is a
    // regular file, or a directory where the file should be.
    QTest::newRow("missing folder") << "missing/a.wrl"
                                    << "file.txt";
    QTest::newRow("through a regular file") << "file.txt/a.wrl"
                                            << "file.txt";
    QTest::newRow("a folder in the file's place") << "folder.wrl"
                                                  << "folder.wrl/inside.txt";
}

void TestSave::failedWrite() {
    QFETCH(QString, target);
    QFETCH(QString, untouched);

    // Each target is tried twice. Once through the save-as dialog starting from a.wrl, and once by
    // Save of a scene already named target, with Yes to the replace question.
    for (const bool throughDialog : {true, false}) {
        Fixture f;
        writeFile(f.path(untouched), OldBytes);
        f.named(throughDialog ? QStringLiteral("a.wrl") : target);
        f.unsaved();
        if (throughDialog)
            f.answerSaveDialog(target);
        else
            f.dialogs.confirmAnswers << true;
        const QString fileNameBefore = f.s.fileName;
        // A snapshot of every file, so any partial or temporary file left behind by the failed
        // write is caught.
        const QStringList filesBefore = f.allFiles();

        if (throughDialog)
            f.commands.Uloitjako1Click();
        else
            f.commands.Uloit1Click();

        QVERIFY(f.dialogs.allAnswered());
        QCOMPARE(f.dialogs.errors.size(), 1);
        // On failure, the error text is printed to show what the dialog actually said.
        QVERIFY2(f.dialogs.errors.first().contains(f.path(target)),
                 qPrintable(f.dialogs.errors.first()));
        QCOMPARE(contents(f.path(untouched)), OldBytes);
        // named() set jmeno and fileName to the same path, so both are compared against
        // fileNameBefore.
        QCOMPARE(f.s.jmeno, fileNameBefore);
        QCOMPARE(f.s.fileName, fileNameBefore);
        QVERIFY(!f.s.SceneSaved);
        QCOMPARE(f.allFiles(), filesBefore);
    }
}

void TestSave::linksOfOtherUsers_data() {
    QTest::addColumn<int>("folderMode");    // of the folder "shared" that holds the link
    QTest::addColumn<QString>("linkOwner"); // "user" or "nobody"
    QTest::addColumn<QString>("target");    // where the link points; "missing.txt" is not there
    QTest::addColumn<QString>("saveTo");
    QTest::addColumn<QString>("refusedLink"); // empty: saved through the link

    // A foreign-owned link in a folder others may write is refused, whether the folder is fully
    // open, sticky, or group-writable. This holds even when the link dangles. refusedLink names
    // the link that the refusal reports.
    QTest::newRow("another user's link to a file") << 0777 << "nobody"
                                                   << "victim.txt"
                                                   << "shared/hotovo.wrl"
                                                   << "shared/hotovo.wrl";
    QTest::newRow("another user's dangling link") << 0777 << "nobody"
                                                  << "missing.txt"
                                                  << "shared/hotovo.wrl"
                                                  << "shared/hotovo.wrl";
    QTest::newRow("another user's link, sticky folder") << 01777 << "nobody"
                                                        << "victim.txt"
                                                        << "shared/hotovo.wrl"
                                                        << "shared/hotovo.wrl";
    QTest::newRow("another user's link, group may write") << 0775 << "nobody"
                                                          << "victim.txt"
                                                          << "shared/hotovo.wrl"
                                                          << "shared/hotovo.wrl";
    // The link points at the test folder itself, so saving below it would reach victim.txt; the
    // refusal names the link on the way.
    QTest::newRow("another user's link to a folder on the way") << 0777 << "nobody"
                                                                << "."
                                                                << "shared/hotovo.wrl/victim.txt"
                                                                << "shared/hotovo.wrl";
    // The user's own mine.wrl points at the foreign link; the refusal names the inner link, not
    // the one the user chose.
    QTest::newRow("own link leading to another user's") << 0777 << "nobody"
                                                        << "victim.txt"
                                                        << "mine.wrl"
                                                        << "shared/hotovo.wrl";
    // A foreign link in a folder nobody else may write is followed.
    QTest::newRow("another user's link, folder nobody else may write") << 0755 << "nobody"
                                                                       << "victim.txt"
                                                                       << "shared/hotovo.wrl"
                                                                       << "";
    // The user's own links are followed even in a folder open to all, and a dangling one creates
    // its target.
    QTest::newRow("user's own link") << 0777 << "user"
                                     << "victim.txt"
                                     << "shared/hotovo.wrl"
                                     << "";
    QTest::newRow("user's own dangling link") << 0777 << "user"
                                              << "missing.txt"
                                              << "shared/hotovo.wrl"
                                              << "";
}

// Save, save as and the close query's save never write through a link that another user put in a
// folder others may write: it could lead into any file of the user's.
void TestSave::linksOfOtherUsers() {
    QFETCH(int, folderMode);
    QFETCH(QString, linkOwner);
    QFETCH(QString, target);
    QFETCH(QString, saveTo);
    QFETCH(QString, refusedLink);
    // Handing a link to another uid needs root.
    if (::geteuid() != 0)
        QSKIP("only root may give a link to another user");

    // Each command gets a fresh Fixture, so files written by one command never affect the next.
    for (const char* command : {"save as", "save", "close"}) {
        const bool throughDialog = qstrcmp(command, "save as") == 0;
        Fixture f;
        QVERIFY(QDir(f.t.folder.path()).mkdir(QStringLiteral("shared")));
        writeFile(f.path(QStringLiteral("victim.txt")), OldBytes);
        const QByteArray link = QFile::encodeName(f.path(QStringLiteral("shared/hotovo.wrl")));
        QCOMPARE(::symlink(QFile::encodeName(f.path(target)).constData(), link.constData()), 0);
        if (linkOwner == QLatin1String("nobody"))
            QCOMPARE(::lchown(link.constData(), 65534, 65534), 0);
        QCOMPARE(::symlink(link.constData(),
                           QFile::encodeName(f.path(QStringLiteral("mine.wrl"))).constData()),
                 0);
        QCOMPARE(::chmod(QFile::encodeName(f.path(QStringLiteral("shared"))).constData(),
                         mode_t(folderMode)),
                 0);
        // Save as starts from another name and gets saveTo from the dialog, while the other
        // commands start already named saveTo.
        f.named(throughDialog ? QStringLiteral("a.wrl") : saveTo);
        f.unsaved();
        if (throughDialog)
            f.answerSaveDialog(saveTo);
        else if (qstrcmp(command, "save") == 0)
            f.dialogs.confirmAnswers << true;
        else { // quit? save? replace?
            f.dialogs.confirmAnswers << true << true;
            f.dialogs.threeButtonAnswers << UserDialogs::Answer::Yes;
        }
        const QStringList filesBefore = f.allFiles();

        if (throughDialog)
            f.commands.Uloitjako1Click();
        else if (qstrcmp(command, "save") == 0)
            f.commands.Uloit1Click();
        else
            QCOMPARE(f.t.editor.lifecycle.FormCloseQuery(), refusedLink.isEmpty());

        QVERIFY2(f.dialogs.allAnswered(), command);
        QVERIFY(f.dialogs.errors.isEmpty());
        const QString written =
            f.path(target == QLatin1String(".") ? QStringLiteral("victim.txt") : target);
        if (refusedLink.isEmpty()) {
            QVERIFY(f.dialogs.messages.isEmpty());
            QCOMPARE(contents(written), f.s.Final);
            QVERIFY(f.s.SceneSaved);
            // The path is still a link afterwards, so the write went through it and did not
            // replace it.
            QVERIFY(QFileInfo(f.path(saveTo)).isSymLink());
        } else {
            // The single message names both the chosen path and the foreign link that stopped the
            // save.
            QCOMPARE(f.dialogs.messages, QStringList{f.s.texts.notices.ForeignLink.arg(
                                             f.path(saveTo), f.path(refusedLink))});
            QCOMPARE(contents(f.path(QStringLiteral("victim.txt"))), OldBytes);
            QCOMPARE(f.allFiles(), filesBefore);
            // A dangling foreign link must not create its target.
            QVERIFY(!QFile::exists(f.path(QStringLiteral("missing.txt"))));
            QVERIFY(!f.s.SceneSaved);
        }
    }
}

void TestSave::preview() {
    Fixture f;
    // Previewing a fresh, default scene writes it to the preview file and passes that file to the
    // viewer.
    f.commands.NahledClick();
    QCOMPARE(f.dialogs.viewed, QStringList{f.t.preview.PreviewFileName});
    QVERIFY(f.t.preview.PreviewFileName.endsWith(QLatin1String("/~prev00.wrl")));
    QCOMPARE(contents(f.t.preview.PreviewFileName), f.s.Final);
    QVERIFY(f.s.Final.endsWith("\r\nBackground { skyColor  0.80 0.80 1.00}\r\n"));

    // After an edit, previewing a named scene writes only the preview file. SceneSaved, the title
    // and a.wrl stay as they were.
    f.unsaved();
    f.named(QStringLiteral("a.wrl"));
    f.commands.NahledClick();
    QCOMPARE(f.dialogs.viewed.size(), 2);
    QCOMPARE(contents(f.t.preview.PreviewFileName), f.s.Final);
    QVERIFY(f.s.Final.endsWith(" ovltransp 0 }\r\n"));
    QVERIFY(!f.s.SceneSaved);
    QCOMPARE(f.s.jmeno, f.path(QStringLiteral("a.wrl")));
    QCOMPARE(f.filesWritten(), QStringList{QStringLiteral("~prev00.wrl")});
}

void TestSave::failedPreviewStartsNoViewer() {
    Fixture f;
    // The preview file is placed in a folder that does not exist, so the write fails.
    f.t.preview.PreviewFileName = f.path(QStringLiteral("missing/~prev00.wrl"));
    f.commands.NahledClick();
    // No viewer starts, and one error names the preview file.
    QCOMPARE(f.dialogs.viewed, QStringList());
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().contains(f.t.preview.PreviewFileName));
}

void TestSave::showSaved_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QList<bool>>("confirms");
    QTest::addColumn<QStringList>("messages"); // indexes into MessageTexts
    QTest::addColumn<bool>("viewed");

    using B = QList<bool>;
    // An unnamed scene only gets a message, whether saved or not.
    QTest::newRow("unnamed") << "" << false << false << B{} << QStringList{"9"} << false;
    QTest::newRow("unnamed, saved") << "" << false << true << B{} << QStringList{"9"} << false;
    // An existing file is shown as it is, even with unsaved edits.
    QTest::newRow("file there") << "a.wrl" << true << true << B{} << QStringList{} << true;
    QTest::newRow("file there, unsaved edits")
        << "a.wrl" << true << false << B{} << QStringList{} << true;
    // A missing file gets a message when there is nothing unsaved to write.
    QTest::newRow("file gone, saved")
        << "a.wrl" << false << true << B{} << QStringList{"8"} << false;
    // With unsaved edits, the question is asked; Yes writes the file and then shows it, while No
    // gives the message.
    QTest::newRow("file gone, saved again")
        << "a.wrl" << false << false << B{true} << QStringList{} << true;
    QTest::newRow("file gone, not saved again")
        << "a.wrl" << false << false << B{false} << QStringList{"8"} << false;
    // A directory in the file's place counts as no file.
    QTest::newRow("a folder in the file's place")
        << "folder.wrl" << true << true << B{} << QStringList{"8"} << false;
    // The proto refusal comes first, then the message that no file exists.
    QTest::newRow("file gone, proto refused")
        << "proto/a.wrl" << false << false << B{true} << QStringList{"7", "8"} << false;
}

void TestSave::showSaved() {
    QFETCH(QString, named);
    QFETCH(bool, exists);
    QFETCH(bool, saved);
    QFETCH(QList<bool>, confirms);
    QFETCH(QStringList, messages);
    QFETCH(bool, viewed);

    Fixture f;
    if (!saved)
        f.unsaved();
    if (!named.isEmpty()) {
        f.named(named);
        // folder.wrl is already a directory made by the Fixture, so only regular names get the
        // file written.
        if (exists && !QFileInfo(f.path(named)).isDir())
            QVERIFY(writeFile(f.path(named), OldBytes));
    }
    f.dialogs.confirmAnswers.append(confirms);

    f.commands.Zobrazituloenou1Click();

    QVERIFY(f.dialogs.allAnswered());
    QStringList expected;
    for (const QString& index : messages)
        expected << f.s.texts.MessageTexts[index.toInt()];
    QCOMPARE(f.dialogs.messages, expected);
    QCOMPARE(f.dialogs.viewed, viewed ? QStringList{f.path(named)} : QStringList());
    if (viewed && !exists)
        QCOMPARE(contents(f.path(named)), f.s.Final);
    if (exists && !QFileInfo(f.path(named)).isDir())
        QCOMPARE(contents(f.path(named)), OldBytes);
}

// The open and save dialogs start in the folder of the scene opened or saved last, also after a
// new scene; before any, in the working folder.
void TestSave::dialogsStartBesideTheLastScene() {
    TestEditor t;
    QDir work(t.folder.path());
    QVERIFY(work.mkpath(QStringLiteral("a")) && work.mkpath(QStringLiteral("b")));
    const QString first = work.filePath(QStringLiteral("a/first.wrl"));
    const QString second = work.filePath(QStringLiteral("b/second.wrl"));
    // The edit makes Save show the dialog. The log line "save dialog: <prefill> in <folder>" has
    // an empty prefill here, hence the double space.
    t.editor.editing.PridejClick();
    t.dialogs.saveAnswers << first;
    t.editor.commands.Uloit1Click();
    QCOMPARE(t.dialogs.log.last(), QStringLiteral("save dialog:  in ") + t.folder.path());
    // A new scene drops the name but not the remembered folder: the next save dialog starts in a.
    t.editor.lifecycle.Nov1Click();
    t.editor.editing.PridejClick();
    t.dialogs.saveAnswers << second;
    t.editor.commands.Uloit1Click();
    QCOMPARE(t.dialogs.log.last(), QStringLiteral("save dialog:  in ") + work.filePath("a"));
    t.dialogs.openAnswers << first;
    t.editor.opening.Nast1Click();
    // The open dialog starts in b, the folder of the scene saved last.
    QCOMPARE(t.dialogs.log.last(), QStringLiteral("open dialog: ") + work.filePath("b"));
    t.editor.lifecycle.Nov1Click();
    // A cancelled open after opening first and making a new scene shows that the dialog started in
    // first's folder.
    t.dialogs.openAnswers << std::nullopt;
    t.editor.opening.Nast1Click();
    QCOMPARE(t.dialogs.log.last(), QStringLiteral("open dialog: ") + work.filePath("a"));
    QVERIFY(t.dialogs.allAnswered());
}

QTEST_GUILESS_MAIN(TestSave)
#include "tst_save.moc"
