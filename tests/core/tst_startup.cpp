/*
 * Checks the editor's state just after start-up and the preview file name it picks. A fresh name
 * generator always yields the same sequence. choosePreviewFileName takes a predicate that says
 * whether a path exists, so tests can fake taken names. It tries "~prev00.wrl" first, then
 * "~prevN.wrl" for each generated N, and when the predicate never lets a name through it reserves
 * a real file of its own in the folder. The last test runs the editor under a comma-decimal locale
 * to show that table cells and the composed scene keep a decimal point.
 */
#include "TestEditor.h"

#include "base/Numbers.h"
#include "base/PreviewFileName.h"
#include "commands/SceneComposing.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <clocale>

using namespace modulino;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void generatorGivesTheSameNamesInEveryRun();
    void previewNameSkipsTakenNames();
    void previewNameWhenEveryNameIsTaken();
    void startState();
    void numbersKeepTheirPointUnderACommaLocale();
};

// The first five values are pinned for a new generator, so changing its start or step changes
// every preview name tried below as well.
void StartupTest::generatorGivesTheSameNamesInEveryRun() {
    PreviewNameGenerator generator;
    QList<int> first;
    for (int i = 0; i < 5; ++i)
        first << generator.next();
    QCOMPARE(first, QList<int>({0, 31, 861, 202, 272}));
}

void StartupTest::previewNameSkipsTakenNames() {
    const QString folder = QStringLiteral("/some/folder");
    QSet<QString> taken;
    // The lambda holds taken by reference, so names added to the set later are seen by the
    // following calls.
    auto exists = [&](const QString& path) {
        return taken.contains(path);
    };
    // Trace: with nothing taken the two-digit "~prev00.wrl" wins; once it is taken, the
    // generator's first value 0 gives "~prev0.wrl"; with that and 31 also taken, the third value
    // 861 is used.
    QCOMPARE(choosePreviewFileName(folder, exists), "/some/folder/~prev00.wrl");
    taken << "/some/folder/~prev00.wrl";
    QCOMPARE(choosePreviewFileName(folder, exists), "/some/folder/~prev0.wrl");
    taken << "/some/folder/~prev0.wrl"
          << "/some/folder/~prev31.wrl";
    QCOMPARE(choosePreviewFileName(folder, exists), "/some/folder/~prev861.wrl");
}

void StartupTest::previewNameWhenEveryNameIsTaken() {
    QTemporaryDir folder;
    int asked = 0;
    auto everyNameTaken = [&](const QString& path) {
        ++asked;
        return QFileInfo(path).fileName().startsWith(QLatin1String("~prev"));
    };
    // The predicate reports every "~prev" name as taken, so the search has to run out; asked
    // counts the checks and must land between 1000 and 20000, which bounds how long the search
    // tries.
    const QString name = choosePreviewFileName(folder.path(), everyNameTaken);
    QVERIFY(asked > 1000);
    QVERIFY(asked < 20000);
    // A name of its own, reserved beside the taken ones, never one of theirs.
    QCOMPARE(QFileInfo(name).absolutePath(), QDir(folder.path()).absolutePath());
    QVERIFY(QFileInfo(name).fileName().startsWith(QLatin1String("~prev")));
    QVERIFY(name.endsWith(QLatin1String(".wrl")));
    // The fallback name must exist on disk, so a second call with the same predicate has to pick a
    // different one.
    QVERIFY(QFile::exists(name));
    const QString another = choosePreviewFileName(folder.path(), everyNameTaken);
    QVERIFY(another != name);
}

void StartupTest::startState() {
    QTemporaryDir folder;
    // A real "~prev00.wrl" makes start-up move on to "~prev0.wrl", and start-up only chooses that
    // name; it does not create the file.
    QFile(folder.filePath(QStringLiteral("~prev00.wrl"))).open(QIODevice::WriteOnly);
    TestEditor t(folder.path());
    QCOMPARE(t.preview.PreviewFileName, QDir(folder.path()).filePath(QStringLiteral("~prev0.wrl")));
    QVERIFY(!QFile::exists(t.preview.PreviewFileName));
    QCOMPARE(t.editor.session.dialogFolder, QDir(folder.path()).absolutePath());
    QVERIFY(t.s.fileName.isEmpty());
    // The scene has no file name and the built-in untitled name, yet SceneSaved is true, so a
    // fresh editor holds no unsaved changes.
    QCOMPARE(t.s.jmeno, "Beze jména");
    QVERIFY(!t.s.sceneNamed());
    QVERIFY(t.s.SceneSaved);
    QCOMPARE(t.s.Shape2, DefaultBackground);
    // Entry 6 is the shared head of the shape warnings; with no language file in the folder it
    // starts empty.
    QVERIFY(t.s.texts.ShapeTexts[6].isEmpty());
    QCOMPARE(t.s.Tvar.text, "krychle");
    QCOMPARE(t.s.Tvar.selected, -1);
    QVERIFY(t.dialogs.log.isEmpty());
}

void StartupTest::numbersKeepTheirPointUnderACommaLocale() {
    const QLocale before;
    // Both the C library locale and Qt's default are switched, so formatting through either path
    // would show a comma; the old Qt default and the "C" locale are put back at the end.
    std::setlocale(LC_ALL, "cs_CZ.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));

    TestEditor t;
    t.editor.editing.PridejClick();
    // One press raises rx from 1 to 1.1, and typing -2.5 in the x cell and then selecting the row
    // sets the x control to -25, a position counted in tenths.
    t.editor.editing.pressUpDown(UpDownId::UDrx, +1);
    t.s.SGDilky.setCell(PieceTable::XColumn, 1, QStringLiteral("-2.5"));
    t.editor.editing.selectRow(1);
    QCOMPARE(t.s.upDown(UpDownId::UDx).position, -25);
    QCOMPARE(t.cell(PieceTable::RxColumn, 1), "1.1");
    ComposeScene(t.s);
    QVERIFY(t.s.Final.contains("Background { skyColor  0.80 0.80 1.00}\r\n"));
    QVERIFY(t.s.Final.contains("Dilek { velikost 1.1 1 1 poloha -2.5 0 0 tvar "));
    // The editor was built after the switch, so it recorded the comma locale even though its cells
    // and scene text use points.
    QCOMPARE(t.editor.session.SavedDecimalSeparator.decimalPoint(), QStringLiteral(","));

    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
