/*
 * Tests the background composing and writing. ComposedLines must end equal to a fresh composition
 * of the scene, whatever changed after a full or a partial first pass. BackgroundWriter must write
 * a job's files in order, stop the job at its first failure, and hand back results in job order
 * once finish returns.
 */
#include "TestEditor.h"
#include "base/Leftovers.h"
#include "base/SceneFile.h"
#include "commands/BackgroundWriting.h"
#include "commands/SceneComposing.h"

#include <QTest>
#include <functional>

using namespace modulino;

namespace {

using Col = PieceTable::Column;
using Change = std::function<void(TestEditor&)>;

QByteArray composedText(const ComposedLines& lines) {
    // Turns a whole composition into bytes: the head followed by the pieces' lines joined with
    // nothing between them, for comparison with composeScene.
    return lines.head() + lines.pieces().join();
}

} // namespace

class TestBackgroundWriting : public QObject {
    Q_OBJECT

private slots:
    // Whatever changes between two compositions, or while one is under way, the kept lines end as
    // the scene composed afresh.
    void keptLinesFollowTheScene_data() {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<Change>("change");
        // cell builds a change that sets the text of one cell in the piece table.
        const auto cell = [](int column, int row, const char* text) -> Change {
            return [=](TestEditor& t) {
                t.s.SGDilky.setCell(column, row, QString(text));
            };
        };
        QTest::newRow("first row's size") << 3 << cell(Col::RxColumn, 1, "7.5");
        QTest::newRow("last row's colour") << 3 << cell(Col::RedColumn, 3, "0.25");
        // Rows 4500 and 9000 change a piece in the middle and at the end of the 9000 rows.
        QTest::newRow("middle of many") << 9000 << cell(Col::ZColumn, 4500, "-3");
        QTest::newRow("last of many") << 9000 << cell(Col::ShapeColumn, 9000, "koule");
        QTest::newRow("row added")
            << 9000 << Change([](TestEditor& t) { t.editor.editing.PridejClick(); });
        QTest::newRow("first row removed")
            << 9000 << Change([](TestEditor& t) { t.s.SGDilky.removeRow(1); });
        QTest::newRow("every row removed")
            << 9000 << Change([](TestEditor& t) { t.s.SGDilky.removePieces(); });
        QTest::newRow("axis convention")
            << 9000 << Change([](TestEditor& t) { t.s.AxisOrder = 2; });
        QTest::newRow("controls hidden")
            << 9000 << Change([](TestEditor& t) { t.s.CBSkryt = true; });
        QTest::newRow("background and library") << 3 << Change([](TestEditor& t) {
            t.s.Shape2 = rgb(1, 2, 3);
            t.s.prototyp = t.s.zalohan;
        });
    }
    void keptLinesFollowTheScene() {
        QFETCH(int, pieces);
        QFETCH(Change, change);
        // Each change is tried twice: once after a finished composition, and once after only
        // composeSlice, so that the change meets a composition under way.
        for (const bool midway : {false, true}) {
            TestEditor t;
            // Row 0 serves as a template. Each copy gets its index as x, so the pieces differ from
            // one another.
            PieceRow row = t.s.SGDilky.row(0);
            for (int r = 0; r < pieces; ++r) {
                row[Col::XColumn] = QString::number(r);
                t.s.SGDilky.appendRow(row);
            }
            ComposedLines lines(t.s);
            if (midway)
                lines.composeSlice();
            else
                lines.composeAll();
            change(t);
            lines.composeAll();
            // composeAll after the change must reach exactly what composing the scene from scratch
            // gives.
            QCOMPARE(composedText(lines), composeScene(sceneParts(t.s)));
        }
    }

    // A job's files are written in their order; the first that fails ends it, and its results
    // come back on the window's thread in the order the jobs began.
    void jobsWriteInOrder_data() {
        QTest::addColumn<bool>("firstWritable");
        QTest::addColumn<bool>("secondWritable");
        QTest::newRow("both written") << true << true;
        QTest::newRow("second fails") << true << false;
        QTest::newRow("first fails, second never tried") << false << true;
    }
    void jobsWriteInOrder() {
        QFETCH(bool, firstWritable);
        QFETCH(bool, secondWritable);
        QTemporaryDir folder;
        const auto path = [&](bool writable, const char* name) {
            // An unwritable path lies in a subfolder that is never created, so writing there
            // fails.
            return folder.filePath(QString(writable ? "" : "missing/") + name);
        };
        const QString first = path(firstWritable, "scene.wrl");
        const QString second = path(secondWritable, "record.json");
        QList<BackgroundWriter::Result> results;
        {
            BackgroundWriter writer;
            // The first job holds two files and the second holds one. Both jobs are queued before
            // any result arrives.
            writer.write({{first, "head\r\n", {"a\r\n", "b\r\n"}, true}, {second, "{}", {}}},
                         [&](const BackgroundWriter::Result& r) { results << r; });
            writer.write({{folder.filePath("later.wrl"), "later", {}}},
                         [&](const BackgroundWriter::Result& r) { results << r; });
            // write delivers no result by itself; the results arrive through finish.
            QVERIFY(results.isEmpty());
            // finish waits for both jobs; the writer's scope then ends.
            writer.finish();
        }
        QCOMPARE(results.size(), 2);
        // The first job's error is empty only when both of its files were written.
        QCOMPARE(results[0].error.isEmpty(), firstWritable && secondWritable);
        // The hash covers the scene's head and lines joined, and is empty only when the scene
        // itself was not written. For example, when only the second file fails, the hash is still
        // set.
        QCOMPARE(results[0].hash, firstWritable ? previewHash("head\r\na\r\nb\r\n") : QByteArray());
        // The record is absent if either file failed; after a failed scene it is never tried.
        QCOMPARE(QFile::exists(second), firstWritable && secondWritable);
        // The later job succeeds whatever happened to the first one.
        QVERIFY(results[1].error.isEmpty());
        QCOMPARE(readWholeFile(folder.filePath("later.wrl")).bytes, QByteArray("later"));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWriting)
#include "tst_backgroundwriting.moc"
