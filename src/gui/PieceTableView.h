#pragma once

#include <functional>

#include "PieceTableModel.h"
#include "base/TextTables.h"
#include "scene/Controls.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>

class QWheelEvent;

namespace modulino {

// Shows every row selected in the core as selected; the view's own selection holds only the
// current row.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RowDelegate(const PieceTable& table, QObject* parent = nullptr);
    std::function<bool(int)> falling; // rows that would fall, written in dark red

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const PieceTable& table;
};

// Paints a piece's colour cell as a swatch of the colour its integer text names. Its editor takes
// a colour's name or #RRGGBB, and starts with the colour's #RRGGBB.
class ColourSwatchDelegate : public RowDelegate {
    Q_OBJECT
public:
    using RowDelegate::RowDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};

// The editor of a size or position cell: a line edit that marks a value the core would not take
// and names in its tooltip the column's range, or the decimals a value has too many of. Enter keeps
// it open while its text is not taken; leaving it then drops the text.
class TypedValueDelegate : public RowDelegate {
    Q_OBJECT
public:
    // The up-downs of the six size and position columns give the ranges.
    TypedValueDelegate(const PieceTable& table, const std::array<UpDown, 6>& ranges,
                       const Notices& notices, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

signals:
    // Enter or Tab on a text the core would not take; the editor stays open.
    void refused(int column, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const std::array<UpDown, 6>& ranges;
    const Notices& notices;
};

// The piece table on the window. It shows the core's rows and selection and reports what the
// user does; it never chooses a row, scrolls by the wheel or edits a cell on its own. The keys
// walk it as a grid: Up and Down choose a row, Left and Right a cell in it, Ctrl with Up, Down,
// Home, End, Page Up or Page Down moves to a row without choosing it, and Ctrl+Space adds that
// row to the selection or takes it out. A double click on a size, position or colour cell, or F2
// or Enter, opens an editor on that cell of the current piece; what is typed there goes to the
// core. Tab moves the editor along the sizes and positions; Enter in rx or ry goes on to the next
// size, elsewhere it closes the editor.
class PieceTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 448;
    static constexpr int FrameWidth = 2;
    static constexpr int RowHeight = 21; // 20 and the grid line
    static constexpr int HeaderHeight = 20;
    static constexpr int Height = 401;

    PieceTableView(const PieceTable& table, const std::array<UpDown, 6>& ranges,
                   const Notices& notices, QWidget* parent = nullptr);

    // Names the cells, their editor and colours for screen readers.
    void setSpokenTexts(const SpokenTexts* texts) { pieces.setSpokenTexts(texts); }
    // Marks the rows that would fall ("Stojí to?"): dark red, and said with `fallingCell`.
    void setFalling(const std::function<bool(int)>& isFalling, const QString* fallingCell);
    // The marks changed.
    void fallingChanged();
    // Current index, selection and highlight follow the table's current row; the view scrolls to
    // that row when it has moved.
    void followTable();
    // A wheel event meant for the table wherever the pointer is: every full 120 units of delta
    // become one wheelNotch.
    void takeWheel(QWheelEvent* event);
    // An open cell editor hands its text to the core and closes, before any other command runs.
    void finishTyping();
    // F2: opens the editor on the current piece's cell in the column last clicked, or on its rx
    // when that column takes no typed value.
    void typeInCurrentCell();
    bool isTyping() const { return state() == EditingState; }

signals:
    // The user chose a row by mouse or keys: a piece row, or 0 for the header of the empty table.
    void rowChosen(int row);
    // Ctrl+click on a piece row.
    void rowToggled(int row);
    // Shift+click or Shift with a key that moves the current row.
    void rowExtended(int row);
    // The pointer moved over the table; x in client pixels.
    void pointerMoved(int x);
    // One notch of the wheel: +1 away from the user, -1 towards, with what was held.
    void wheelNotch(int direction, bool shift, bool leftButton);
    // Text typed into the cell (column, row) and committed.
    void valueTyped(int column, int row, const QString& text);
    // A colour typed into a piece's colour cell and committed.
    void colourTyped(int row, const QString& text);
    // Enter or Tab on a typed text that is not taken.
    void valueRefused(int column, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void setUpHeaders();
    void fitWidthToScrollBar();
    void pressAt(QMouseEvent* event);
    int targetOfKey(int key, int from) const;
    // Left and Right: the cell beside the current one becomes current.
    void moveToColumn(int column);
    // The row and column the keys are on: the table's current row, or the row Ctrl and an arrow
    // moved to.
    int keyRow() const { return cursorRow > 0 ? cursorRow : table.currentRow(); }
    void showKeyCell();
    // Opens the editor on the current piece's cell in `column`, if that column takes values.
    void startTyping(int column);
    void selectGroup();

    const PieceTable& table;
    PieceTableModel pieces;
    RowDelegate rows;
    ColourSwatchDelegate swatches;
    TypedValueDelegate typedValues;
    int clickedColumn = PieceTable::RxColumn; // the current cell's, where F2 and Enter type
    int cursorRow = 0;                        // a row Ctrl and an arrow moved to, not chosen
    QPersistentModelIndex typing;             // the cell the editor was last opened on
    int wheelDelta = 0;
    int followedRow = -1;
    bool showsGroup = false;
    bool showsGroupSelected = false; // the view's selection holds more than the current row
};

} // namespace modulino
