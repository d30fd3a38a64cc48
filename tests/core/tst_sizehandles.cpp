// A size handle dragged in the view: the face moves, the opposite face stays, by each library's
// corner rule and in every axis convention; sizes in tenths unless snapped, within their range;
// every selected piece by the same amount; one undo step.
#include "TestEditor.h"
#include "base/Hundredths.h"
#include "vrml/AxisOrder.h"
#include "vrml/PieceBox.h"

#include <QTest>

using namespace modulino;

namespace {

// A piece whose size and position are given along the scene's axes, typed in the convention in
// force.
void addPiece(TestEditor& t, QStringList size, QStringList position) {
    const auto order = unsigned(t.s.AxisOrder);
    SwapAxesText(size[0], size[1], size[2], order, 0);
    SwapAxesText(position[0], position[1], position[2], order, 0);
    t.editor.editing.PridejClick();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(
            t.editor.editing.SGDilkySetEditText(PieceTable::RxColumn + i, t.s.CurrentRow, size[i]));
        QVERIFY(t.editor.editing.SGDilkySetEditText(PieceTable::XColumn + i, t.s.CurrentRow,
                                                    position[i]));
    }
}

// A row's size and position along the scene's axes: "rx ry rz | x y z".
QString place(const TestEditor& t, int row) {
    QStringList size, position;
    for (int axis = 0; axis < 3; ++axis) {
        size << QString::number(
            hundredthsOf(t.cell(sizeColumn(axis, t.s.AxisOrder), row)).value_or(-1) / 100.0);
        position << QString::number(
            hundredthsOf(t.cell(positionColumn(axis, t.s.AxisOrder), row)).value_or(-1) / 100.0);
    }
    return size.join(u' ') + QStringLiteral(" | ") + position.join(u' ');
}

QByteArray resizeLine(int piece, const char* face, const char* by, bool exact) {
    return QByteArray(R"({"kind":"resize","piece":)") + QByteArray::number(piece) + R"(,"face":")" +
           face + R"(","by":)" + by + (exact ? R"(,"exact":true})" : "}");
}

} // namespace

class TestSizeHandles : public QObject {
    Q_OBJECT

private slots:
    void faceDrag_data();
    void faceDrag();
    void severalPieces_data();
    void severalPieces();
};

// The first piece is 1.2 × 1 × 2 at 0.5 0 -1: its box reaches from 0.5 0 -2 to 1.7 1 0 in both
// libraries, whose corner rules then move its position apart.
void TestSizeHandles::faceDrag_data() {
    QTest::addColumn<int>("axisOrder");
    QTest::addColumn<bool>("backCorner");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    struct Row {
        const char* tag;
        const char* face;
        const char* by;
        bool exact;
        const char* front;
        const char* back;
    };
    const Row rows[] = {
        {"+x to the tenth", "+x", "0.33", false, "1.5 1 2 | 0.5 0 -1", "1.5 1 2 | 0.5 0 -1"},
        {"-x grows, the position follows", "-x", "-0.5", false, "1.7 1 2 | 0 0 -1",
         "1.7 1 2 | 0 0 -1"},
        {"+y snapped to the hundredth", "+y", "0.26", true, "1.2 1.26 2 | 0.5 0 -1",
         "1.2 1.26 2 | 0.5 0 -1"},
        {"+z, the front corner follows", "+z", "0.5", false, "1.2 1 2.5 | 0.5 0 -0.5",
         "1.2 1 2.5 | 0.5 0 -1"},
        {"-z shrinks", "-z", "0.5", false, "1.2 1 1.5 | 0.5 0 -1", "1.2 1 1.5 | 0.5 0 -0.5"},
        {"held at the least size", "+x", "-5", false, "0.1 1 2 | 0.5 0 -1", "0.1 1 2 | 0.5 0 -1"},
        {"held at the least size from below", "-x", "5", true, "0.1 1 2 | 1.6 0 -1",
         "0.1 1 2 | 1.6 0 -1"},
        {"held at the greatest size", "+y", "20", false, "1.2 10 2 | 0.5 0 -1",
         "1.2 10 2 | 0.5 0 -1"},
    };
    for (int order = 0; order < 3; ++order)
        for (const Row& row : rows)
            for (const bool back : {false, true})
                QTest::addRow("%s, %s, %s", row.tag,
                              order == 0   ? "xyz"
                              : order == 1 ? "xzy"
                                           : "yzx",
                              back ? "back corner" : "front corner")
                    << order << back << resizeLine(1, row.face, row.by, row.exact)
                    << QString::fromLatin1(back ? row.back : row.front);
}

void TestSizeHandles::faceDrag() {
    QFETCH(int, axisOrder);
    QFETCH(bool, backCorner);
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);

    TestEditor t;
    t.editor.panels.ImXYZClick(axisOrder);
    t.s.BackCornerMode = backCorner;
    addPiece(t, {"1.2", "1", "2"}, {"0.5", "0", "-1"});
    addPiece(t, {"1", "1", "1"}, {"5", "0", "0"});
    const SceneSnapshot before(t.s);
    const int steps = t.s.history.stepCount();

    QVERIFY(std::holds_alternative<link::Resize>(t.editor.link.take(line)));
    QCOMPARE(place(t, 1), expected);
    QCOMPARE(place(t, 2), QStringLiteral("1 1 1 | 5 0 0")); // not selected: pressed outside
    QCOMPARE(t.s.CurrentRow, 1);
    QCOMPARE(t.s.history.stepCount(), steps + 1);
    t.editor.undoRedo.ZpetClick();
    QVERIFY(SceneSnapshot(t.s) == before);
}

// Both pieces selected: each face moves by the same amount, each size to its own tenth and
// range; the current piece's controls show its new size. Faces the view cannot drag and
// lengths beyond any size are no message.
void TestSizeHandles::severalPieces_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("+x by 0.33") << resizeLine(2, "+x", "0.33", false) << "1.5 1 2 | 0.5 0 -1"
                                << "1.3 1 1 | 5 0 0";
    QTest::newRow("-y") << resizeLine(2, "-y", "0.5", false) << "1.2 1 2 | 0.5 0 -1"
                        << "1 1 1 | 5 0 0";
    QTest::newRow("by as text") << resizeLine(2, "+x", "\"1\"", false) << "1.2 1 2 | 0.5 0 -1"
                                << "1 1 1 | 5 0 0";
    QTest::newRow("by 1e300") << resizeLine(2, "+x", "1e300", false) << "1.2 1 2 | 0.5 0 -1"
                              << "1 1 1 | 5 0 0";
    QTest::newRow("-x to the least") << resizeLine(1, "-x", "1.15", true) << "0.1 1 2 | 1.6 0 -1"
                                     << "0.1 1 1 | 5.9 0 0";
}

void TestSizeHandles::severalPieces() {
    QFETCH(QByteArray, line);
    QFETCH(QString, first);
    QFETCH(QString, second);

    TestEditor t;
    addPiece(t, {"1.2", "1", "2"}, {"0.5", "0", "-1"});
    addPiece(t, {"1", "1", "1"}, {"5", "0", "0"});
    t.editor.selection.SGDilkyToggleRow(1);
    QCOMPARE(t.editor.selection.selectedRows().size(), std::size_t(2));

    t.editor.link.take(line);
    QCOMPARE(place(t, 1), first);
    QCOMPARE(place(t, 2), second);
    QCOMPARE(t.editor.selection.selectedRows().size(), std::size_t(2));
    QCOMPARE(t.s.upDown(UpDownId::UDrx).position,
             hundredthsOf(t.cell(PieceTable::RxColumn, t.s.CurrentRow)).value_or(0) / 10);
}

QTEST_GUILESS_MAIN(TestSizeHandles)
#include "tst_sizehandles.moc"
