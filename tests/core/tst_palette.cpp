#include "TestEditor.h"
#include "base/Colours.h"
#include "commands/DrawingKeys.h"
#include "commands/ViewLink.h"
#include "vrml/PieceBox.h"

#include <QTest>

using namespace modulino;

namespace {

using Col = PieceTable::Column;
const Colour Red = rgb(204, 0, 0);

// Runs "add; shape 2; type rx 2; up ry; select 1; undo; palette add" on the editor.
void play(TestEditor& t, const QString& script) {
    Editor& e = t.editor;
    for (const QString& command : script.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QStringList w = command.split(u' ');
        const auto column = [&] {
            return PieceTable::RxColumn + int(QStringList{"rx", "ry", "rz"}.indexOf(w[1]));
        };
        if (w[0] == u"add")
            e.editing.PridejClick();
        else if (w[0] == u"shape")
            e.paletteEditing.shapeClicked(w[1].toInt());
        else if (w[0] == u"type")
            QVERIFY(e.group.SGDilkySetEditText(column(), t.s.CurrentRow, w[2]));
        else if (w[0] == u"up")
            QVERIFY(e.group.pressUpDown(UpDownId(column() - PieceTable::RxColumn), 1));
        else if (w[0] == u"select")
            e.editing.selectRow(w[1].toInt());
        else if (w[0] == u"undo")
            e.undoRedo.ZpetClick();
        else if (w[0] == u"palette")
            e.paletteEditing.PridatPodlePalety1Click();
        else
            QFAIL(qPrintable(command));
    }
}

QString sizesOf(const Palette& palette, int k) {
    const Palette::Sizes& sizes = palette.sizesOf(k);
    return sizes[0] + u' ' + sizes[1] + u' ' + sizes[2];
}

QString rowText(const TestEditor& t, int row, int from, int to) {
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << t.cell(c, row);
    return cells.join(u' ');
}

} // namespace

class TestPalette : public QObject {
    Q_OBJECT

private slots:
    void sizesOfTheLastPieceOfEachShape_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected"); // "shape sizes" for each shape not at 1 1 1
        QTest::newRow("before any") << ""
                                    << "";
        QTest::newRow("a new piece") << "add"
                                     << "";
        QTest::newRow("an arrow renames it") << "add; up rx"
                                             << "1 1.1 1 1";
        QTest::newRow("typed") << "add; shape 2; type rx 2; type rz 2; type ry 3"
                               << "2 2.0 3.0 2.0";
        QTest::newRow("the last resized wins")
            << "add; shape 2; type rx 2; add; shape 2; type rx 3; select 1; type ry 4"
            << "2 2.0 4.0 1";
        QTest::newRow("undo resizes nothing") << "add; shape 2; type rx 2; type rx 3; undo"
                                              << "2 3.0 1 1";
        QTest::newRow("a shape change alone") << "add; type rx 2; shape 4"
                                              << "1 2.0 1 1";
        QTest::newRow("made from the palette")
            << "add; shape 5; type ry 2; select 1; type ry 3; add; palette"
            << "5 1 3.0 1";
    }

    void sizesOfTheLastPieceOfEachShape() {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        TestEditor t;
        play(t, script);
        QStringList shapes(Palette::ShapeCount, QStringLiteral("1 1 1"));
        for (const QString& entry : expected.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            shapes[entry.section(u' ', 0, 0).toInt()] = entry.section(u' ', 1);
        for (int k = 0; k < Palette::ShapeCount; ++k)
            QCOMPARE(sizesOf(t.editor.palette, k), shapes[k]);
    }

    // A palette click changes the selected pieces as one step; with no piece it only chooses.
    void clickGivesTheSelectionOneStep_data() {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QString>("click");    // "shape k", "colour", "other"
        QTest::addColumn<QString>("expected"); // each piece's colour and shape cells
        QTest::newRow("colour") << 3 << "colour"
                                << "204 krychle, 16777215 krychle, 204 krychle";
        QTest::newRow("other colour") << 3 << "other"
                                      << "65280 krychle, 16777215 krychle, 65280 krychle";
        QTest::newRow("shape") << 3 << "shape 2"
                               << "16777215 válec, 16777215 krychle, 16777215 válec";
        QTest::newRow("no piece: colour") << 0 << "colour"
                                          << "";
        QTest::newRow("no piece: shape") << 0 << "shape 2"
                                         << "";
    }

    void clickGivesTheSelectionOneStep() {
        QFETCH(int, pieces);
        QFETCH(QString, click);
        QFETCH(QString, expected);
        TestEditor t;
        for (int i = 0; i < pieces; ++i)
            t.editor.editing.PridejClick();
        if (pieces > 0)
            t.editor.selection.selectRows({1, 3}, 3);
        const SceneSnapshot before(t.s);
        const int steps = t.s.history.stepCount();
        t.dialogs.colourAnswers.enqueue(rgb(0, 255, 0));
        if (click == u"colour")
            t.editor.paletteEditing.colourClicked(Red);
        else if (click == u"other")
            t.editor.paletteEditing.otherColourClicked();
        else
            t.editor.paletteEditing.shapeClicked(2);

        QStringList rows;
        for (int row = 1; row <= pieces; ++row)
            rows << rowText(t, row, Col::ColourColumn, Col::ShapeColumn);
        QCOMPARE(rows.join(QStringLiteral(", ")), expected);
        QCOMPARE(t.s.history.stepCount(), steps + (pieces > 0 ? 1 : 0));
        QCOMPARE(t.editor.palette.shape(), click.startsWith(u"shape") ? 2 : 0);
        if (click == u"colour")
            QCOMPARE(t.editor.palette.colour(), Red);
        if (pieces > 0) {
            QCOMPARE(t.s.Shape1, t.cell(Col::ColourColumn, 3).toUInt());
            QCOMPARE(rowText(t, 3, Col::RedColumn, Col::BlueColumn),
                     click == u"colour"  ? "0.80 0.00 0.00"
                     : click == u"other" ? "0.00 1.00 0.00"
                                         : "1 1 1");
            t.editor.undoRedo.ZpetClick();
            QVERIFY(SceneSnapshot(t.s) == before);
        }
    }

    // The kit's colours, then eight others used, each in its place: a new one takes a free place,
    // or that of the one used longest ago; one used again stays where it is.
    void swatches() {
        TestEditor t;
        Palette& palette = t.editor.palette;
        const std::vector<Colour> kit(Palette::KitColours.begin(), Palette::KitColours.end());
        QCOMPARE(palette.swatches(), kit);
        for (int i = 1; i <= 10; ++i)
            palette.chooseColour(rgb(i, i, i));
        palette.chooseColour(rgb(5, 5, 5)); // again: where it was, not twice
        palette.chooseColour(Red);          // the kit's own: not among the recent
        t.editor.editing.PridejClick();
        t.dialogs.colourAnswers.enqueue(rgb(7, 8, 9));
        t.editor.group.Shape1MouseDown(); // a colour given any other way is used too
        std::vector<Colour> expected = kit;
        for (int i : {9, 10, -1, 4, 5, 6, 7, 8})
            expected.push_back(i < 0 ? rgb(7, 8, 9) : rgb(i, i, i));
        QCOMPARE(palette.swatches(), expected);
    }

    // "Přidat podle palety": the palette's shape, colour and sizes, on top of the current piece
    // and centred on it, as one step.
    void addsFromThePalette_data() {
        QTest::addColumn<int>("axisOrder");
        QTest::addColumn<QString>("reference"); // rx ry rz x y z cells; empty for none
        QTest::addColumn<QString>("expected");  // the new piece's cells 0 to 7
        QTest::newRow("on the floor") << 0 << ""
                                      << "204 válec 2.0 1 1 0 0 0";
        QTest::newRow("on top") << 0 << "2 1 2 1 0 1"
                                << "204 válec 2.0 1 1 1 1 0.5";
        QTest::newRow("on top, xzy") << 1 << "2 2 1 1 1 0"
                                     << "204 válec 2.0 1 1 1 0.5 1";
    }

    void addsFromThePalette() {
        QFETCH(int, axisOrder);
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        TestEditor t;
        t.s.AxisOrder = axisOrder;
        play(t, "add; shape 2; type rx 2; undo; undo; undo"); // the brush stays
        if (!reference.isEmpty()) {
            play(t, "add");
            const QStringList cells = reference.split(u' ');
            for (int i = 0; i < 6; ++i)
                t.s.SGDilky.setCell(Col::RxColumn + i, 1, cells[i]);
        }
        t.editor.paletteEditing.colourClicked(Red);
        t.editor.paletteEditing.shapeClicked(2);
        const SceneSnapshot before(t.s);
        t.editor.paletteEditing.PridatPodlePalety1Click();
        const int row = t.s.SGDilky.rowCount() - 1;
        QCOMPARE(rowText(t, row, Col::ColourColumn, Col::ZColumn), expected);
        QCOMPARE(t.s.SGDilky.currentRow(), row);
        QVERIFY(!t.s.SGDilky.hasGroup());
        t.editor.undoRedo.ZpetClick(); // one step takes it all back

        QVERIFY(SceneSnapshot(t.s) == before);
    }

    // Ins over the view makes the palette's piece, its box starting where the view says; the view
    // is told the box of that piece beforehand, in the scene's axes, to find where it rests.
    void addsOverTheView_data() {
        QTest::addColumn<int>("axisOrder");
        QTest::addColumn<QString>("size"); // the box the view is told, in hundredths
        QTest::newRow("xyz") << 0 << "200 100 100";
        QTest::newRow("xzy") << 1 << "200 100 100";
        QTest::newRow("yzx") << 2 << "100 100 200";
    }

    void addsOverTheView() {
        QFETCH(int, axisOrder);
        QFETCH(QString, size);
        TestEditor t;
        t.s.AxisOrder = axisOrder;
        play(t, "add; shape 2; type rx 2; undo; undo; undo");
        t.editor.paletteEditing.colourClicked(Red);
        const auto told = std::get<link::PaletteState>(link::decode(t.editor.link.paletteToSend()));
        QCOMPARE(told.shape, 2);
        QCOMPARE(told.colour, Red);
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(told.size[0]).arg(told.size[1]).arg(told.size[2]),
                 size);
        QVERIFY(t.editor.link.paletteToSend().isEmpty()); // told once

        const std::array<int, 3> at{150, 300, -120};
        t.editor.link.take(link::encode(link::Add{at, std::nullopt}));
        const int row = t.s.SGDilky.rowCount() - 1;
        QCOMPARE(rowText(t, row, Col::ColourColumn, Col::RzColumn), "204 válec 2.0 1 1");
        const auto place = piecePlace(t.s.SGDilky.row(row), axisOrder, t.s.BackCornerMode);
        QVERIFY(place);
        QCOMPARE(place->box.min, at);
        for (int axis = 0; axis < 3; ++axis)
            QCOMPARE(place->box.extent(axis), told.size[std::size_t(axis)]);
    }

    // A piece drawn in the view takes the drawn box, in any convention and library, its sizes
    // held in their range: one step, the new row current.
    void drawnPieceTakesItsBox_data() {
        QTest::addColumn<int>("axisOrder");
        QTest::addColumn<bool>("backCorner");
        QTest::addColumn<QString>("size"); // drawn, in hundredths along the scene's axes
        QTest::addColumn<QString>("cells");
        QTest::newRow("xyz") << 0 << false << "800 25 600"
                             << "8.0 0.25 6.0";
        QTest::newRow("yzx, back corner") << 2 << true << "800 25 600"
                                          << "6.0 8.0 0.25";
        QTest::newRow("beyond the range") << 1 << false << "1200 5 600"
                                          << "10.0 6.0 0.1";
        QTest::newRow("drawing off") << 0 << false << "800 25 600"
                                     << "";
    }

    void drawnPieceTakesItsBox() {
        QFETCH(int, axisOrder);
        QFETCH(bool, backCorner);
        QFETCH(QString, size);
        QFETCH(QString, cells);
        TestEditor t;
        t.s.AxisOrder = axisOrder;
        t.s.BackCornerMode = backCorner;
        t.s.drawing = !cells.isEmpty();
        t.editor.paletteEditing.shapeClicked(1);
        const std::array<int, 3> at{150, 20, -120};
        std::array<int, 3> sides{};
        for (int axis = 0; axis < 3; ++axis)
            sides[std::size_t(axis)] = size.section(u' ', axis, axis).toInt();
        const int steps = t.s.history.stepCount();
        const int rows = t.s.SGDilky.rowCount();
        t.editor.link.take(link::encode(link::Add{at, sides}));
        if (!t.s.drawing) {
            QCOMPARE(t.s.SGDilky.rowCount(), rows); // a drawn piece counts only while drawing
            return;
        }
        const int row = t.s.SGDilky.rowCount() - 1;
        QCOMPARE(rowText(t, row, Col::RxColumn, Col::RzColumn), cells);
        QCOMPARE(t.s.SGDilky.currentRow(), row);
        QCOMPARE(t.s.history.stepCount(), steps + 1);
        const auto place = piecePlace(t.s.SGDilky.row(row), axisOrder, backCorner);
        QVERIFY(place);
        QCOMPARE(place->box.min, at);
        if (!QByteArray(QTest::currentDataTag()).startsWith("beyond"))
            for (int axis = 0; axis < 3; ++axis)
                QCOMPARE(place->box.extent(axis), sides[std::size_t(axis)]);
        t.editor.undoRedo.ZpetClick();
        QCOMPARE(t.s.SGDilky.rowCount(), row);
    }

    // Drawing by keys: the footprint starts on the current piece's top (the floor without one)
    // as big as the palette's piece; arrows (L R U D) move its corner by tenths, Shift (SL…) the
    // whole of it; Enter makes the piece as one step, said as placing says a piece.
    void drawsByKeys_data() {
        QTest::addColumn<QString>("script"); // before drawing is on
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("box"); // its lowest corner and its size; none: drawing off
        QTest::addColumn<QString>("said");
        QTest::newRow("floor") << "shape 1"
                               << "R R D"
                               << "0 0 0 1.2 1 1.1"
                               << "Dílek 1 stojí na podlaze, x 0,0 y 0,0 z 0,1. "
                                  "Dílek 1 rozměry 1,2 × 1,0 × 1,1";
        QTest::newRow("top of the current piece")
            << "shape 1; add; type rx 8; type ry 0.2; type rz 6"
            << "L L L L L L L L"
            << "0 0.2 -5 7.2 0.2 6"
            << "Dílek 2 stojí na dílku 1";
        QTest::newRow("cube") << "shape 0"
                              << "R R"
                              << "0 0 0 1.2 1.2 1.2"
                              << "";
        QTest::newRow("past the other corner") << "shape 1"
                                               << "L L L L L L L L L L L"
                                               << "-0.2 0 0 0.2 1 1"
                                               << "";
        QTest::newRow("whole footprint") << "shape 1"
                                         << "SR SR SU"
                                         << "0.2 0 -0.1 1 1 1"
                                         << "";
        QTest::newRow("drawing off") << "shape 1"
                                     << "R"
                                     << ""
                                     << "";
    }

    void drawsByKeys() {
        QFETCH(QString, script);
        QFETCH(QString, keys);
        QFETCH(QString, box);
        QFETCH(QString, said);
        TestEditor t;
        play(t, script);
        DrawingKeys& drawing = t.editor.drawingKeys;
        t.s.drawing = !box.isEmpty();
        for (const QString& key : keys.split(u' ')) {
            const int axis = key.endsWith(u'L') || key.endsWith(u'R') ? 0 : 2;
            const int by = key.endsWith(u'R') || key.endsWith(u'D') ? 1 : -1;
            key.startsWith(u'S') ? drawing.moveFootprint(axis, by) : drawing.moveCorner(axis, by);
        }
        QVERIFY2(said.isEmpty() || drawing.inWords().startsWith(said),
                 qPrintable(drawing.inWords()));
        const int rows = t.s.SGDilky.rowCount();
        const int steps = t.s.history.stepCount();
        drawing.make();
        if (box.isEmpty()) {
            QVERIFY(!drawing.footprint());
            QCOMPARE(t.s.SGDilky.rowCount(), rows);
            return;
        }
        QCOMPARE(t.s.SGDilky.rowCount(), rows + 1);
        QCOMPARE(t.s.SGDilky.currentRow(), rows);
        QCOMPARE(t.s.history.stepCount(), steps + 1);
        const auto place = piecePlace(t.s.SGDilky.row(rows), t.s.AxisOrder, t.s.BackCornerMode);
        QVERIFY(place);
        QStringList made;
        for (int axis = 0; axis < 3; ++axis)
            made << QString::number(place->box.min[std::size_t(axis)] / 100.0);
        for (int axis = 0; axis < 3; ++axis)
            made << QString::number(place->box.extent(axis) / 100.0);
        QCOMPARE(made.join(u' '), box);
        drawing.follow(); // the next footprint starts on the piece made
        QCOMPARE(drawing.footprint()->min[1], place->box.max[1]);
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
