/*
 * Shows the core's piece table through PieceTableModel and three delegates, and turns the user's
 * mouse, key and wheel actions into signals; the view never changes the core itself. The core's
 * change signals reach the model first and then followTable, which rebuilds the current index and
 * selection from the core's current row and group. RowDelegate paints the core's group, falling
 * and hidden marks. ColourSwatchDelegate draws colours, and TypedValueDelegate edits sizes and
 * positions with a validator. clickedColumn, cursorRow and followedRow are shared by the mouse,
 * key and follow paths, and `typing` links startTyping, closeEditor and finishTyping.
 */
#include "PieceTableView.h"

#include "QtColours.h"
#include "base/ColourNames.h"
#include "base/Numbers.h"
#include "scene/TypedValue.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace modulino {

namespace {

// Column widths with the grid line each; the colour fractions are not shown at all.
constexpr std::array<int, PieceTableModel::ShownColumns> SectionSizes{51, 118, 33, 33, 33,
                                                                      33, 33,  33, 80};
// One wheel notch in Qt's angleDelta units; takeWheel keeps any remainder for the next event.
constexpr int WheelNotch = 120;
// Set on each typed-value editor, so eventFilter can report the column without a model index.
constexpr const char* ColumnProperty = "column"; // the column an editor was opened on
// Base colour of an editor whose text the validator does not accept.
const QColor InvalidBackground(255, 200, 200);

// Takes what the core takes for one column. Anything else may be typed, but is never acceptable.
class TypedValueValidator : public QValidator {
public:
    // Keeps its own copy of the column's range.
    TypedValueValidator(const UpDown& range, QObject* parent)
        : QValidator(parent)
        , range(range) {}
    // Never returns Invalid, so every keystroke is let in; only Acceptable text makes
    // hasAcceptableInput true. The cursor position is not used, because the whole text is judged.
    State validate(QString& input, int& /*position*/) const override {
        return typedNumber(input, range) ? Acceptable : Intermediate;
    }

private:
    UpDown range;
};

// Starts from the palette the editor had when it was created, so an accepted text goes back to
// that colour rather than keeping the mark.
void markValidity(QLineEdit* editor, const QPalette& normal) {
    QPalette colours = normal;
    if (!editor->hasAcceptableInput())
        colours.setColor(QPalette::Base, InvalidBackground);
    editor->setPalette(colours);
}

} // namespace

RowDelegate::RowDelegate(const PieceTable& table, QObject* parent)
    : QStyledItemDelegate(parent)
    , table(table) {}

// The falling colour is set before the hidden grey, so a hidden piece that would fall is painted
// grey. Group rows are marked selected from the core, because the view's own selection may hold
// only the current row.
void RowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (table.hasGroup() && table.isSelected(PieceTableModel::pieceRow(index.row())))
        option->state |= QStyle::State_Selected;
    // A piece that would fall is written in dark red.
    if (falling && falling(PieceTableModel::pieceRow(index.row())))
        option->palette.setColor(QPalette::Text, QColor(170, 0, 0));
    // A piece hidden in the view is written in grey italics.
    if (table.isHidden(PieceTableModel::pieceRow(index.row()))) {
        option->font.setItalic(true);
        option->palette.setColor(QPalette::Text, Qt::gray);
        option->palette.setColor(QPalette::HighlightedText, Qt::lightGray);
    }
}

// The same predicate goes to the model, for the spoken text, and to all three delegates, for the
// dark red, so what is said and what is shown agree.
void PieceTableView::setFalling(const std::function<bool(int)>& isFalling,
                                const QString* fallingCell) {
    pieces.setFalling(isFalling, fallingCell);
    for (RowDelegate* delegate :
         std::initializer_list<RowDelegate*>{&rows, &swatches, &typedValues})
        delegate->falling = isFalling;
}

// The delegates read the predicate only while painting, so the viewport is repainted here; the
// model has the cells said anew.
void PieceTableView::fallingChanged() {
    pieces.fallingChanged();
    viewport()->update();
}

TypedValueDelegate::TypedValueDelegate(const PieceTable& table, const std::array<UpDown, 6>& ranges,
                                       const Notices& notices, QObject* parent)
    : RowDelegate(table, parent)
    , ranges(ranges)
    , notices(notices) {}

QWidget* TypedValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                          const QModelIndex& index) const {
    // The column's distance from RxColumn picks its range; this delegate is installed only on
    // RxColumn to ZColumn.
    const UpDown& range = ranges[std::size_t(index.column() - PieceTable::RxColumn)];
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    editor->setValidator(new TypedValueValidator(range, editor));
    // The tooltip also becomes the accessible description, so a screen reader hears the same range
    // or decimals hint.
    const auto hint = [editor, range, &notices = notices](const QString& text) {
        editor->setToolTip(typedHint(text, range, notices));
        editor->setAccessibleDescription(editor->toolTip());
    };
    // Gives a hint before any text. The text that setEditorData puts in emits textChanged, which
    // runs both the mark and the hint again.
    hint(QString());
    connect(editor, &QLineEdit::textChanged, editor,
            [editor, hint, normal = editor->palette()](const QString& text) {
                markValidity(editor, normal);
                hint(text);
            });
    editor->setProperty(ColumnProperty, index.column());
    return editor;
}

// The view's own filter keeps the editor open on a text not taken and says nothing; this one,
// before it, reports the text so that the reason is said.
bool TypedValueDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Sees the key before RowDelegate's own handling. It only reports a text that is not accepted
    // and still passes the event on, so accepted text is committed as usual.
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress && !editor->hasAcceptableInput()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab)
            emit refused(editor->property(ColumnProperty).toInt(), editor->text());
    }
    return RowDelegate::eventFilter(watched, event);
}

// The base paints the text first, and the swatch is drawn over it. A cell whose text is not an
// integer stays plain text.
void ColourSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    RowDelegate::paint(painter, option, index);
    const auto colour = parseInteger(index.data().toString());
    if (!colour)
        return;
    painter->save();
    // A zero-width pen is one pixel wide. The -1 shrink keeps the outline inside the cell.
    painter->setPen(QPen(Qt::black, 0));
    // Only the integer's low 24 bits become the colour.
    painter->setBrush(toQColor(Colour(*colour) & 0xffffff));
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QWidget* ColourSwatchDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
    // No validator: any text reaches the model's setData, which reports it through colourTyped for
    // the core to judge.
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return editor;
}

void ColourSwatchDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const auto colour = parseInteger(index.data().toString());
    // An integer cell opens as its hex text. Any other text is given unchanged.
    static_cast<QLineEdit*>(editor)->setText(colour ? colourHexText(Colour(*colour) & 0xffffff)
                                                    : index.data().toString());
}

PieceTableView::PieceTableView(const PieceTable& table, const std::array<UpDown, 6>& ranges,
                               const Notices& notices, QWidget* parent)
    : QTableView(parent)
    , table(table)
    , pieces(table)
    , rows(table)
    , swatches(table)
    , typedValues(table, ranges, notices) {
    // The model and delegates are members of the view, so they live exactly as long as it does.
    setModel(&pieces);
    setItemDelegate(&rows);
    // Column delegates take precedence over the default row delegate.
    setItemDelegateForColumn(PieceTable::ColourColumn, &swatches);
    for (int c = PieceTable::RxColumn; c <= PieceTable::ZColumn; ++c)
        setItemDelegateForColumn(c, &typedValues);
    connect(&pieces, &PieceTableModel::valueTyped, this, &PieceTableView::valueTyped);
    connect(&pieces, &PieceTableModel::colourTyped, this, &PieceTableView::colourTyped);
    connect(&typedValues, &TypedValueDelegate::refused, this, &PieceTableView::valueRefused);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // two pixels wide
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(ScrollPerItem);
    // No click or key opens an editor by itself; editing starts only through startTyping's edit
    // call.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    // Tab leaves the table for the next control. Inside an editor, closeEditor moves it along the
    // columns.
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setUpHeaders();
    viewport()->setMouseTracking(true);
    horizontalHeader()->viewport()->setMouseTracking(true);
    // Routes the header's mouse events to eventFilter, which reports them and keeps the header
    // from reacting.
    horizontalHeader()->viewport()->installEventFilter(this);

    // Selection and highlight show the current piece also while another control has the focus.
    QPalette colours = palette();
    // The inactive colours copy the active ones, so the current row looks the same when the focus
    // is elsewhere.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    setFixedHeight(Height);
    fitWidthToScrollBar();
    // Runs again whenever the scroll bar's range changes, so the width grows or shrinks as the bar
    // appears or goes away.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &PieceTableView::fitWidthToScrollBar);

    // The model has seen each change first (it connected first); the selection follows.
    const auto follow = [this] {
        followTable();
    };
    connect(&table, &PieceTable::rowsAppended, this, follow);
    connect(&table, &PieceTable::rowRemoved, this, follow);
    connect(&table, &PieceTable::rowInserted, this, follow);
    connect(&table, &PieceTable::piecesRemoved, this, follow);
    connect(&table, &PieceTable::reset, this, follow);
    connect(&table, &PieceTable::selectionChanged, this, follow);
    // Rows selected beside the current one are painted by the delegates.
    connect(&table, &PieceTable::selectionChanged, this, [this] {
        if (showsGroup || this->table.hasGroup())
            viewport()->update();
        showsGroup = this->table.hasGroup();
    });
}

void PieceTableView::setUpHeaders() {
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(1);
    // RowHeight also sets the page step in targetOfKey.
    rows->setDefaultSectionSize(RowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->hide();

    QHeaderView* columns = horizontalHeader();
    columns->setMinimumSectionSize(0);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setSectionsClickable(false);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setFixedHeight(HeaderHeight);
    for (int c = 0; c < PieceTableModel::ShownColumns; ++c)
        setColumnWidth(c, SectionSizes[std::size_t(c)]);
}

void PieceTableView::fitWidthToScrollBar() {
    const QScrollBar* bar = verticalScrollBar();
    // The bar counts only when it can scroll. With no bar the width is 448 + 2 * 2 + 0 = 452.
    const int barWidth = bar->maximum() > bar->minimum() ? bar->sizeHint().width() : 0;
    setFixedWidth(ClientWidth + 2 * FrameWidth + barWidth);
}

void PieceTableView::followTable() {
    QItemSelectionModel* selection = selectionModel();
    const int row = table.currentRow();
    const int shown = PieceTableModel::modelRow(row);
    // The model may not show the core's row yet, or the row may be the header. Then the view holds
    // no current index or selection.
    if (!table.isPieceRow(row) || shown >= pieces.rowCount()) {
        if (currentIndex().isValid() || selection->hasSelection())
            selection->clear();
        followedRow = row;
        return;
    }
    // The core's row moved, so a row reached with Ctrl is given up.
    if (row != followedRow)
        cursorRow = 0;
    const QModelIndex current = pieces.index(shown, clickedColumn);
    const bool wholeRow = table.wholeRowSelect();
    // Leaves a selection that already matches alone. A group, or a group shown last time, always
    // forces a rebuild, so the old group rows are cleared.
    const bool shownAlready =
        current == currentIndex() && !table.hasGroup() && !showsGroupSelected &&
        (wholeRow ? selection->isRowSelected(shown) : selection->selectedIndexes().size() == 1) &&
        selection->isSelected(current);
    if (!shownAlready) {
        // With whole-row selection the full row is selected; otherwise NoUpdate adds nothing, and
        // only the cell is selected.
        selection->setCurrentIndex(
            current, QItemSelectionModel::ClearAndSelect |
                         (wholeRow ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        selectGroup();
    }
    // Scrolls only when the row changed, so a change to the selection alone does not move the
    // view.
    if (row != followedRow)
        scrollTo(current);
    followedRow = row;
    showKeyCell();
}

// The cell the keys are on is the view's current one, also on a row Ctrl and an arrow moved to;
// the selection stays as the table has it.
void PieceTableView::showKeyCell() {
    // Row 0 maps to model row -1, an invalid index, so nothing changes when there is no piece row.
    // NoUpdate moves the current cell without touching the selection.
    const QModelIndex cell = pieces.index(PieceTableModel::modelRow(keyRow()), clickedColumn);
    if (!cell.isValid() || cell == currentIndex())
        return;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    scrollTo(cell);
}

void PieceTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Set before the base call, which reports the new cell to accessibility, so the first cell is
    // said with its place. Row 0 means no row.
    pieces.setSpokenRow(current.isValid() ? PieceTableModel::pieceRow(current.row()) : 0);
    QTableView::currentChanged(current, previous);
}

// The rows selected beside the current one are selected in the view too, so that what a screen
// reader hears selected is what is shown.
void PieceTableView::selectGroup() {
    // Recorded so that followTable rebuilds the selection once the group is gone.
    showsGroupSelected = table.hasGroup();
    if (!showsGroupSelected)
        return;
    QItemSelection rows;
    const int lastColumn = PieceTableModel::ShownColumns - 1;
    // Each core range becomes whole model rows, added to the current cell's selection.
    for (const auto& [first, last] : table.selectionRanges())
        rows.select(pieces.index(PieceTableModel::modelRow(first), 0),
                    pieces.index(PieceTableModel::modelRow(last), lastColumn));
    selectionModel()->select(rows, QItemSelectionModel::Select);
}

void PieceTableView::takeWheel(QWheelEvent* event) {
    event->accept();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool leftButton = event->buttons().testFlag(Qt::LeftButton);
    // The delta accumulates across events. Two events of 60 give one notch, and -130 gives one
    // notch of -1 and keeps -10.
    wheelDelta += event->angleDelta().y();
    while (std::abs(wheelDelta) >= WheelNotch) {
        const int direction = wheelDelta > 0 ? 1 : -1;
        wheelDelta -= direction * WheelNotch;
        // The modifiers and buttons are read once per event, so every notch from one event carries
        // the same values.
        emit wheelNotch(direction, shift, leftButton);
    }
}

void PieceTableView::wheelEvent(QWheelEvent* event) {
    // The wheel edits the current piece while the table has the focus; it never scrolls.
    if (hasFocus())
        takeWheel(event);
    // Accepted even without the focus, so the wheel never reaches a parent that would scroll.
    event->accept();
}

void PieceTableView::pressAt(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // rowAt gives -1 below the last row, and a press there does nothing.
    const int shown = rowAt(int(event->position().y()));
    if (shown < 0)
        return;
    // Uses the colour column only to scroll vertically; the horizontal bar is always off.
    scrollTo(pieces.index(shown, PieceTable::ColourColumn));
    // columnAt gives -1 outside the columns, and that is clamped to the first column.
    clickedColumn = std::max(0, columnAt(int(event->position().x())));
    cursorRow = 0;
    const int row = PieceTableModel::pieceRow(shown);
    // The base press handler is never called, so the view's selection changes only when
    // followTable follows the core.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        emit rowToggled(row);
    else if (event->modifiers().testFlag(Qt::ShiftModifier))
        emit rowExtended(row);
    else
        emit rowChosen(row);
}

void PieceTableView::mousePressEvent(QMouseEvent* event) {
    pressAt(event);
}

void PieceTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    pressAt(event);
    // The first press of the double click has already reported the row; startTyping opens on
    // whatever row the core has current.
    if (event->button() == Qt::LeftButton && rowAt(int(event->position().y())) >= 0)
        startTyping(clickedColumn);
}

void PieceTableView::startTyping(int column) {
    const int row = table.currentRow();
    // Refuses while an editor is open, on the header row, and on columns that take no typed or
    // colour value.
    if (state() == EditingState || !table.isPieceRow(row) ||
        !(PieceTableModel::isTypedColumn(column) || column == PieceTable::ColourColumn))
        return;
    // Kept as a persistent index, so finishTyping and closeEditor find the editor even after rows
    // move.
    typing = pieces.index(PieceTableModel::modelRow(row), column);
    scrollTo(typing);
    edit(typing);
}

void PieceTableView::typeInCurrentCell() {
    const bool typed =
        PieceTableModel::isTypedColumn(clickedColumn) || clickedColumn == PieceTable::ColourColumn;
    startTyping(typed ? clickedColumn : int(PieceTable::RxColumn));
}

void PieceTableView::finishTyping() {
    QWidget* editor = state() == EditingState ? indexWidget(typing) : nullptr;
    if (!editor)
        return;
    // Commits before closing, and NoHint keeps closeEditor from opening the next column.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Tab and Shift+Tab move the editor along the piece's sizes and positions; the row stays current.
// Enter (a value taken) goes on from the first two sizes to the next, so the three sizes are typed
// with Enter between them.
void PieceTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    using Hint = QAbstractItemDelegate::EndEditHint;
    const int column = typing.column();
    // Enter arrives as SubmitModelCache. In Rx it gives step 1 and Ry opens; in Rz it gives step 0
    // and the editor closes.
    const bool sizeGoesOn = hint == Hint::SubmitModelCache && column >= PieceTable::RxColumn &&
                            column < PieceTable::RzColumn;
    const int step = hint == Hint::EditNextItem || sizeGoesOn ? 1
                     : hint == Hint::EditPreviousItem         ? -1
                                                              : 0;
    // The base gets NoHint when the editor moves, so the view does not also move the current cell.
    // startTyping ignores a column that takes no value, which ends the chain.
    QTableView::closeEditor(editor, step != 0 ? Hint::NoHint : hint);
    if (step != 0)
        startTyping(column + step);
}

void PieceTableView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit pointerMoved(int(event->position().x()));
}

void PieceTableView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

int PieceTableView::targetOfKey(int key, int from) const {
    // Targets lie between row 1 and the last row, because row 0 is the header. With only the
    // header, last is 0 and Down gives 0; keyPressEvent stops before using it.
    const int last = table.rowCount() - 1;
    // At least 1, so Page Up and Page Down always move on a viewport shorter than one row.
    const int page = std::max(1, viewport()->height() / RowHeight);
    switch (key) {
    case Qt::Key_Up:
        return std::max(1, from - 1);
    case Qt::Key_Down:
        return std::min(last, from + 1);
    case Qt::Key_PageUp:
        return std::max(1, from - page);
    case Qt::Key_PageDown:
        return std::min(last, from + page);
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return last;
    default:
        return -1;
    }
}

void PieceTableView::moveToColumn(int column) {
    clickedColumn = std::clamp(column, 0, PieceTableModel::ShownColumns - 1);
    showKeyCell();
}

void PieceTableView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad flag is dropped, so keypad arrows and Enter act like the main keys.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        typeInCurrentCell();
        return;
    }
    // Shift alone is let through with Left and Right; any other modifier is not.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && !(held & ~Qt::ShiftModifier)) {
        event->accept();
        moveToColumn(clickedColumn + (key == Qt::Key_Left ? -1 : 1));
        return;
    }
    if (key == Qt::Key_Space && held == Qt::ControlModifier) {
        event->accept();
        const int row = keyRow();
        // The toggled row stays where the keys are, and the Ctrl-moved row is given up.
        cursorRow = 0;
        if (!table.isEmpty())
            emit rowToggled(row);
        return;
    }
    const int target = targetOfKey(key, keyRow());
    if (target < 0) {
        // Unused keys are ignored, so they reach the parent.
        event->ignore();
        return;
    }
    event->accept();
    if (table.isEmpty())
        return;
    if (held == Qt::ControlModifier) {
        // Ctrl moves only the key cell. Coming back to the current row clears cursorRow.
        cursorRow = target == table.currentRow() ? 0 : target;
        showKeyCell();
    } else if (held.testFlag(Qt::ShiftModifier)) {
        cursorRow = 0;
        emit rowExtended(target);
    } else if (target != table.currentRow() || cursorRow > 0) {
        cursorRow = 0;
        emit rowChosen(target);
    }
}

void PieceTableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Runs after the base call so the core's row overrides any index the base picked.
    followTable(); // the view may have picked a current index of its own
    viewport()->update();
}

void PieceTableView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// The current cell's own focus frame would lie under the colour swatch; the table shows its
// focus as a dotted frame around the whole current row, or around the empty table.
void PieceTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!hasFocus())
        return;
    const QModelIndex current = currentIndex();
    const int row = current.row();
    // With no current row the frame goes round the whole viewport, which is the empty table.
    const QRect frame =
        row < 0 ? viewport()->rect()
                : visualRect(model()->index(row, 0))
                      .united(visualRect(model()->index(row, PieceTable::ControlsColumn)));
    QPainter painter(viewport());
    // Highlighted-text ink on a selected row keeps the frame visible against the highlight.
    const auto ink = row >= 0 && selectionModel()->isSelected(current) ? QPalette::HighlightedText
                                                                       : QPalette::WindowText;
    painter.setPen(QPen(palette().color(ink), 1, Qt::DotLine));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    // The cell the keys are on, where F2 types.
    if (row >= 0 && current.column() != PieceTable::ColourColumn) {
        painter.setPen(QPen(palette().color(ink), 1));
        painter.drawRect(visualRect(current).adjusted(1, 1, -2, -2));
    }
}

bool PieceTableView::eventFilter(QObject* watched, QEvent* event) {
    // Everything but the header's viewport goes to the base filter, which includes the open
    // editors.
    if (watched != horizontalHeader()->viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        emit pointerMoved(int(static_cast<QMouseEvent*>(event)->position().x()));
        // The x is in the header viewport's pixels.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The header row is an ordinary row only while the table holds no piece.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && table.isEmpty())
            emit rowChosen(0);
        // Every press is consumed, so the header never handles it itself.
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    default:
        // Events that are not mouse events, such as painting, go on to the header.
        return false;
    }
}

} // namespace modulino
