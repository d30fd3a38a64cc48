/*
 * Tests opening a scene file into the editor through TestEditor, which provides a temporary
 * folder, scripted dialog answers and a log of what was shown. Scene files are assembled from a
 * VRML head, a Background line and Dilek lines from piece, then written to disk by writeFile.
 * Nast1Click opens by asking about unsaved work and showing the open dialog, while openFile opens
 * a given path directly and returns an OpenResult. Snapshot records the state that a refused or
 * failed open must not touch, and tests compare snapshots taken before and after.
 */
#include "TestEditor.h"
#include "base/FileTexts.h"
#include "commands/SceneComposing.h"
#include "vrml/Libraries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace modulino;

namespace {

// Lines end in CRLF; after a successful open the two head lines appear in prototyp without their
// line ends.
const QByteArray Head = "#VRML V2.0 utf8\r\n# own head\r\n";
const QByteArray Background = "Background { skyColor  0.10 0.20 0.30}\r\n";

// Builds one Dilek line with a fixed size, position and shape; only the povrch colour varies,
// given as three fractions such as 1 0 0.
QByteArray piece(const QByteArray& colour) {
    return "Dilek { velikost 2 3 4 poloha 1 2 3 tvar \"valec\" povrch " + colour +
           " ovltransp 1 }\r\n";
}

// Any failure to open the file or to write all the bytes stops the run through qFatal, so no test
// goes on with a partly written file.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// What an open that changes nothing must leave as it was.
struct Snapshot {
    // The defaulted == compares all seven fields: row count, prototyp, both file names,
    // SceneSaved, lbBodVisible and the background colour Shape2.
    explicit Snapshot(const EditorState& s)
        : rows(s.SGDilky.rowCount())
        , prototyp(s.prototyp)
        , fileName(s.fileName)
        , jmeno(s.jmeno)
        , saved(s.SceneSaved)
        , lbBod(s.lbBodVisible)
        , background(s.Shape2) {}
    bool operator==(const Snapshot&) const = default;

    int rows;
    QByteArrayList prototyp;
    QString fileName, jmeno;
    bool saved, lbBod;
    Colour background;
};

} // namespace

class TestOpening : public QObject {
    Q_OBJECT

private slots:
    void savedSceneOpensWithoutAsking();
    void unsavedSceneAsksFirst_data();
    void unsavedSceneAsksFirst();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void failedOpenKeepsTheLibraryInForce();
    void openingKeepsTheSettingsAndReplacesTheScene();
    void valuesNotReadAsTheyStoodAreTold_data();
    void valuesNotReadAsTheyStoodAreTold();
};

// A fresh editor counts as saved, so no confirmation is logged and the open dialog is shown on the
// editor's folder. Two pieces give three table rows, and row 2 holds the second piece: its colour
// 1 0 0 packs to 255 because red is the low byte, and its shape valec shows as válec.
void TestOpening::savedSceneOpensWithoutAsking() {
    TestEditor t;
    const QString path = writeFile(t.folder.path(), "scene.wrl",
                                   Head + Background + piece("0.5 0.5 0.5") + piece("1 0 0"));
    t.dialogs.openAnswers << path;
    t.editor.opening.Nast1Click();

    QCOMPARE(t.dialogs.log, QStringList{"open dialog: " + QDir(t.folder.path()).absolutePath()});
    QCOMPARE(t.s.fileName, path);
    QCOMPARE(t.s.jmeno, path);
    QVERIFY(t.s.SceneSaved);
    QVERIFY(t.s.lbBodVisible);
    QCOMPARE(t.s.prototyp, (QByteArrayList{"#VRML V2.0 utf8", "# own head"}));
    QCOMPARE(t.s.SGDilky.rowCount(), 3);
    QCOMPARE(t.cell(PieceTable::ColourColumn, 2), QString("255"));
    QCOMPARE(t.cell(PieceTable::ShapeColumn, 2), QString("válec"));
    QVERIFY(t.dialogs.allAnswered());
}

void TestOpening::unsavedSceneAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// Two PridejClick calls leave unsaved changes, so Nast1Click first asks with MessageTexts[2].
// Answering no stops there with one log entry; answering yes shows the open dialog, which is
// cancelled here, for two entries. Either way the snapshot must match. The later confirmed open
// replaces the scene, and its one piece gives two rows.
void TestOpening::unsavedSceneAsksFirst() {
    QFETCH(bool, yes);
    TestEditor t;
    const QString path = writeFile(t.folder.path(), "scene.wrl", Background + piece("1 1 1"));
    t.editor.editing.PridejClick();
    t.editor.editing.PridejClick();
    const Snapshot before(t.s);
    t.dialogs.confirmAnswers << yes;
    if (yes)
        t.dialogs.openAnswers << std::optional<QString>(); // cancelled
    t.editor.opening.Nast1Click();

    QCOMPARE(t.dialogs.log.first(), "confirm: " + t.s.texts.MessageTexts[2]);
    QCOMPARE(t.dialogs.log.size(), yes ? 2 : 1);
    QVERIFY(Snapshot(t.s) == before);
    QVERIFY(t.dialogs.allAnswered());

    // Confirmed and chosen: the file replaces the scene.
    t.dialogs.confirmAnswers << true;
    t.dialogs.openAnswers << path;
    t.editor.opening.Nast1Click();
    QCOMPARE(t.s.SGDilky.rowCount(), 2);
    QVERIFY(t.s.SceneSaved);
}

void TestOpening::fileThatCannotBeOpened_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.wrl" << FileTexts().NoSuchFile;
    QTest::newRow("folder") << "folder.wrl" << FileTexts().IsFolder;
    QTest::newRow("unreadable") << "locked.wrl" << FileTexts().AccessDenied;
}

// missing.wrl is never created, folder.wrl is a directory, and locked.wrl has only the owner write
// permission. A user whom permissions do not stop from reading skips that row, because the denial
// cannot be produced.
void TestOpening::fileThatCannotBeOpened() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    TestEditor t;
    QDir(t.folder.path()).mkdir("folder.wrl");
    const QString locked = writeFile(t.folder.path(), "locked.wrl", Background);
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (name == "locked.wrl" && QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("this user reads every file");

    t.editor.editing.PridejClick();
    const Snapshot before(t.s);
    const QString path = QDir(t.folder.path()).filePath(name);
    // openFile skips the dialogs and reports NotReadable. Exactly one error must be shown, naming
    // both the path and the reason from FileTexts, with no ordinary message, and the row added by
    // PridejClick must survive.
    QCOMPARE(t.editor.opening.openFile(path), SceneOpening::OpenResult::NotReadable);
    QCOMPARE(t.dialogs.errors.size(), 1);
    QVERIFY2(t.dialogs.errors.first().contains(path), qPrintable(t.dialogs.errors.first()));
    QVERIFY2(t.dialogs.errors.first().contains(reason), qPrintable(t.dialogs.errors.first()));
    QVERIFY(t.dialogs.messages.isEmpty());
    QVERIFY(Snapshot(t.s) == before);
}

// The first file breaks only in its third piece, after two good ones, so applying pieces one by
// one would already have changed the table; the second file has no Background line at all.
void TestOpening::failedOpenChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("third piece broken") << Head + Background + piece("1 1 1") + piece("0 0 0") +
                                               piece("1.2.3 0 0") + piece("1 1 1");
    QTest::newRow("no background") << QByteArray("just text\n");
}

// The file is read completely first: a failure leaves the table, the current row, the controls,
// the library, the title, the file name and SceneSaved as they were.
void TestOpening::failedOpenChangesNothing() {
    QFETCH(QByteArray, bytes);
    TestEditor t;
    const QString good = writeFile(t.folder.path(), "good.wrl", Head + Background + piece("1 1 1"));
    const QString bad = writeFile(t.folder.path(), "bad.wrl", bytes);
    // A successful open, an added row, back-corner mode and a selection of row 1 give the failed
    // open state to disturb: the snapshot, the cells of row 1, the controls shown for it and the
    // current row.
    QCOMPARE(t.editor.opening.openFile(good), SceneOpening::OpenResult::Opened);
    t.editor.editing.PridejClick();
    t.editor.panels.Image1Click(); // back corner
    t.editor.editing.selectRow(1);
    const Snapshot before(t.s);
    const auto cellsBefore = t.s.SGDilky.row(1).cells;
    const auto controlsBefore = controlsShown(t.s);

    QCOMPARE(t.editor.opening.openFile(bad), SceneOpening::OpenResult::WrongForm);
    QCOMPARE(t.dialogs.messages, QStringList{t.s.texts.MessageTexts[5]});
    QVERIFY(t.dialogs.errors.isEmpty());
    QVERIFY(Snapshot(t.s) == before);
    QCOMPARE(t.s.SGDilky.row(1).cells, cellsBefore);
    QCOMPARE(controlsShown(t.s).CurrentRow, controlsBefore.CurrentRow);
    QCOMPARE(controlsShown(t.s).positions, controlsBefore.positions);
    QCOMPARE(t.s.SGDilky.currentRow(), 1);
    QVERIFY(t.s.history.canUndo()); // the history goes on
}

// TestEditor is built on a folder holding a proto.wrl with its own head lines. The bad file lacks
// a Background line and is refused as WrongForm, after which prototyp must still equal zalohan.
void TestOpening::failedOpenKeepsTheLibraryInForce() {
    QTemporaryDir folder;
    writeFile(folder.path(), "proto.wrl", "#VRML V2.0 utf8\n# my prototypes\n");
    TestEditor t(folder.path());
    const QString bad = writeFile(folder.path(), "bad.wrl", Head + piece("1 1 1"));
    t.editor.panels.Image1Click();
    QCOMPARE(t.editor.opening.openFile(bad), SceneOpening::OpenResult::WrongForm);
    QCOMPARE(t.s.prototyp, t.s.zalohan);
}

// Three added rows and Image1Click leave an unsaved scene in back-corner mode, and AxisOrder,
// CBSkryt and Shape2 are set by hand. openFile does not ask about the unsaved rows, which the
// empty dialog log confirms. Afterwards only the file's piece remains, and AxisOrder and
// BackCornerMode keep their values.
void TestOpening::openingKeepsTheSettingsAndReplacesTheScene() {
    TestEditor t;
    const QString path =
        writeFile(t.folder.path(), "scene.wrl", Head + Background + piece("0.2 0.4 0.6"));
    for (int i = 0; i < 3; ++i)
        t.editor.editing.PridejClick();
    t.editor.panels.Image1Click();
    t.s.AxisOrder = 2;
    t.s.CBSkryt = true;
    t.s.Shape2 = rgb(1, 2, 3);

    QCOMPARE(t.editor.opening.openFile(path), SceneOpening::OpenResult::Opened);
    QCOMPARE(t.s.SGDilky.rowCount(), 2);
    QCOMPARE(t.cell(PieceTable::RxColumn, 1), QString("4")); // yzx: 3rd, 1st, 2nd
    QCOMPARE(t.s.AxisOrder, 2);
    QVERIFY(!t.s.CBSkryt); // the file's pieces carry their own flags
    QVERIFY(t.s.BackCornerMode);
    QCOMPARE(t.s.Shape2, MakeColor(0.1, 0.2, 0.3)); // the file's background
    QVERIFY(t.dialogs.log.isEmpty());
    QVERIFY(!t.s.history.canUndo()); // a fresh history
}

void TestOpening::valuesNotReadAsTheyStoodAreTold_data() {
    QTest::addColumn<QByteArray>("values"); // velikost … poloha … (shape) povrch … ovltransp …
    QTest::addColumn<QStringList>("told"); // field, as it stood, as the table holds it
    QTest::addColumn<QByteArray>("saved"); // the values Save writes
    const auto row = [](const char* name, const QByteArray& values, const QStringList& told,
                        const QByteArray& saved) {
        QTest::newRow(name) << values << told << saved;
    };
    // The plain values read back exactly, so nothing is told and Save writes them unchanged.
    const QByteArray plain = "1 1 1|0 1 0|1 1 1|0";
    row("read as it stood", plain, {}, plain);
    // When a value is out of range or not a plain number, the table holds a different value. For
    // example, 1e309 and inf in velikost become 1, NaN in poloha becomes 0, and 0x10 and 1,5 keep
    // only their leading 0 and 1, which Save then writes.
    row("1e309 moves nothing", "1e309 1 1|0 1 0|1 1 1|0", {"velikost|1e309 1 1|1 1 1"}, plain);
    row("NaN", "1 1 1|NaN 1 0|1 1 1|0", {"poloha|NaN 1 0|0 1 0"}, plain);
    row("inf", "inf 1 1|0 1 0|1 1 1|0", {"velikost|inf 1 1|1 1 1"}, plain);
    row("0x10", "0x10 1 1|0 1 0|1 1 1|0", {"velikost|0x10 1 1|0 1 1"}, "0 1 1|0 1 0|1 1 1|0");
    row("1,5", "1 1 1|1,5 1 0|1 1 1|0", {"poloha|1,5 1 0|1 1 0"}, "1 1 1|1 1 0|1 1 1|0");
    row("1e5", "1 1e5 1|0 1 0|1 1 1|0", {"velikost|1 1e5 1|1 1 1"}, plain);
    row("1e-400", "1 1 1|0 1 1e-400|1 1 1|0", {"poloha|0 1 1e-400|0 1 1"}, "1 1 1|0 1 1|1 1 1|0");
    row("povrch 1e20", "1 1 1|0 1 0|1e20 0 0|0", {"povrch|1e20 0 0|1 0 0"}, "1 1 1|0 1 0|1 0 0|0");
    // Both 2 and -1 are held as ovltransp 0, which matches plain, so Save writes the plain line.
    row("ovltransp 2", "1 1 1|0 1 0|1 1 1|2", {"ovltransp|2|0"}, plain);
    row("ovltransp -1", "1 1 1|0 1 0|1 1 1|-1", {"ovltransp|-1|0"}, plain);
    // A tab still ends a field as it always did; what it costs is told.
    row("a tab between values", "2\t3 4|5 6 7|1 1 1|0",
        {"velikost|2 3 4|2 1 1", "poloha|5 6 7|3 4 0"}, "2 1 1|3 4 0|1 1 1|0");
}

// Open keeps the reader's scanning and lists every field the table holds otherwise than it stood
// in one message; the scene counts as unsaved, and Save writes the other values in their places.
void TestOpening::valuesNotReadAsTheyStoodAreTold() {
    QFETCH(QByteArray, values);
    QFETCH(QStringList, told);
    QFETCH(QByteArray, saved);
    // Rebuilds the whole Dilek line from the four |-separated fields with the shape fixed to
    // krychle. The same builder makes both the file line and the line Save is expected to write.
    const auto line = [](const QByteArray& fields) {
        const QByteArrayList f = fields.split('|');
        return "Dilek { velikost " + f[0] + " poloha " + f[1] + " tvar \"krychle\" povrch " + f[2] +
               " ovltransp " + f[3] + " }";
    };
    TestEditor t;
    const QString path =
        writeFile(t.folder.path(), "scene.wrl", Head + Background + line(values) + "\r\n");
    QCOMPARE(t.editor.opening.openFile(path), SceneOpening::OpenResult::Opened);

    const Notices& n = t.s.texts.notices;
    QStringList expected;
    for (const QString& field : told) {
        const QStringList f = field.split('|');
        // The fixed arguments 1 and 4 fit the single piece, which is table row 1 and the file's
        // fourth line, after two head lines and the background.
        expected << n.ValueChangedLine.arg("1", "4", f[0], f[1], f[2]);
    }
    // All notices arrive as one message joined by CRLF: the ValuesChanged heading with the path,
    // then one line per field. With nothing told, no message may appear at all.
    QCOMPARE(t.dialogs.messages,
             told.isEmpty()
                 ? QStringList()
                 : QStringList{(QStringList{n.ValuesChanged.arg(path)} + expected).join("\r\n")});
    // Any told field leaves the scene unsaved.
    QCOMPARE(t.s.SceneSaved, told.isEmpty());
    // ComposeScene puts the text Save would write into Final. The expected line must appear whole
    // between CRLFs, and on failure the last 120 characters of Final are printed.
    ComposeScene(t.s);
    QVERIFY2(t.s.Final.contains("\r\n" + line(saved) + "\r\n"), t.s.Final.right(120).constData());
}

QTEST_GUILESS_MAIN(TestOpening)
#include "tst_opening.moc"
