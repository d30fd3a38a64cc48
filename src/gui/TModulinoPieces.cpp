// The piece panel: the file name, the editing row, the table, the column beside it and help.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "ColourSwatch.h"
#include "PieceTableView.h"
#include "ShapeCombo.h"
#include "UpDownArrows.h"
#include "base/TypedColour.h"
#include "scene/TypedValue.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace modulino {

namespace {

// Draws a 16 by 16 transparent pixmap with two antialiased red strokes from corner to corner,
// forming an X. The 3 pixel pen with round caps keeps the ends soft. It is the only icon made
// here, used on the help panel's close button.
QIcon redCross() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(3, 3, 12, 12);
    painter.drawLine(12, 3, 3, 12);
    return QIcon(pixmap);
}

} // namespace

void TModulino::buildHeader() {
    label(client, "Label1", 16, 8);
    // Only this label is kept in a member, so its text can be set later; the label beside it is
    // created and left.
    jmeno = label(client, "jmeno", 144, 8);
}

void TModulino::buildEditingRow() {
    label(client, "Label6", 200, 40);
    label(client, "Label5", 304, 40);

    Shape1 = new ColourSwatch(client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(18, 64, 49, 24);
    Shape1->setAccessibleName(core.state.texts.spoken.Shape1);
    // Shape1 is listed in graphicControls with Shape2 and the announcer.
    graphicControls.push_back(Shape1);
    // Going through run commits a value half typed in the table first, and joins what the command
    // says into one utterance.
    connect(Shape1, &ColourSwatch::pressed, this,
            [this] { run([this] { core.group.Shape1MouseDown(); }); });

    Tvar = new ShapeCombo(client);
    Tvar->setObjectName(QStringLiteral("Tvar"));
    Tvar->setGeometry(72, 64, 113, 21);
    Tvar->setAccessibleName(core.state.texts.spoken.Tvar);
    // activated comes only from the user choosing an item, not from setting the index in code, so
    // showing the state in the combo does not call TvarChange again.
    connect(Tvar, &QComboBox::activated, this,
            [this](int index) { run([this, index] { core.group.TvarChange(index); }); });
    connect(Tvar, &ShapeCombo::stepped, this, [this](int direction) {
        run([this, direction] {
            // shapeAfterStep gives a negative index when the step leads nowhere. Then no change is
            // made, but run still refreshes and announces.
            if (const int index = core.editing.shapeAfterStep(direction); index >= 0)
                core.group.TvarChange(index);
        });
    });

    // Leaving the combo by its own signal puts the keyboard back on the table.
    connect(Tvar, &ShapeCombo::left, this, [this] { SGDilky->setFocus(Qt::OtherFocusReason); });

    // These three arrays are read in parallel with i. i also becomes the UpDownId and the upDowns
    // slot, so the order rx, ry, rz, x, y, z must match both. The left edges step by 32 pixels
    // from 192 for the rotations and from 292 for the positions.
    static constexpr const char* names[] = {"UDrx", "UDry", "UDrz", "UDx", "UDy", "UDz"};
    static constexpr int lefts[] = {192, 224, 256, 292, 324, 356};
    static constexpr const char* spoken[] = {"rx", "ry", "rz", "x", "y", "z"};
    for (int i = 0; i < 6; ++i) {
        auto* arrows = new UpDownArrows(client);
        arrows->setObjectName(QLatin1String(names[i]));
        arrows->setAccessibleNames(QLatin1String(spoken[i]), core.state.texts.spoken.ArrowUp,
                                   core.state.texts.spoken.ArrowDown);
        // Only moved: UpDownArrows fixes its own size.
        arrows->move(lefts[i], 64);
        const auto id = UpDownId(i);
        // id is captured by value, so each of the six pairs reports its own id.
        connect(arrows, &UpDownArrows::stepped, this, [this, id](int direction) {
            run([this, id, direction] { core.group.pressUpDown(id, direction); });
        });
        upDowns[std::size_t(i)] = arrows;
    }

    CBovl = new QCheckBox(client);
    CBovl->setObjectName(QStringLiteral("CBovl"));
    CBovl->setGeometry(384, 64, 81, 25);
    // clicked, unlike toggled, is not sent by setChecked, so showing the state on the box does not
    // call setCBovl again.
    connect(CBovl, &QCheckBox::clicked, this,
            [this](bool ticked) { run([this, ticked] { core.group.setCBovl(ticked); }); });
}

void TModulino::buildTable() {
    // The view reads the table, the arrow values and the notices straight from core.state; it does
    // not get a copy of them.
    SGDilky = new PieceTableView(core.state.SGDilky, core.state.upDowns, core.state.texts.notices,
                                 client);
    SGDilky->setObjectName(QStringLiteral("SGDilky"));
    SGDilky->move(16, 88);
    SGDilky->setAccessibleName(core.state.texts.spoken.SGDilky);
    SGDilky->setSpokenTexts(&core.state.texts.spoken);
    connect(SGDilky, &PieceTableView::rowChosen, this,
            [this](int row) { run([this, row] { core.editing.selectRow(row); }); });
    connect(SGDilky, &PieceTableView::pointerMoved, this,
            [this](int x) { runWhileTyping([this, x] { core.editing.SGDilkyMouseMove(x); }); });
    connect(SGDilky, &PieceTableView::valueTyped, this,
            [this](int column, int row, const QString& text) {
                // Capturing by reference works here because runWhileTyping calls the handler
                // before it returns, while column, row and text still exist.
                runWhileTyping([&] { core.group.SGDilkySetEditText(column, row, text); });
            });
    connect(SGDilky, &PieceTableView::colourTyped, this, [this](int row, const QString& text) {
        runWhileTyping([this, row, text] {
            const EditorState& s = core.state;
            // A colour typed for a row that is no longer current is dropped.
            if (row != s.SGDilky.currentRow())
                return;
            // A text that typedColour accepts is applied as if that colour were clicked in the
            // palette. Any other text is refused aloud, with its surrounding spaces trimmed.
            if (const auto colour = typedColour(text, s.texts.spoken))
                core.paletteEditing.colourClicked(*colour);
            else
                core.announcing.tell(s.texts.spoken.ColourRefused.arg(text.trimmed()));
        });
    });
    connect(SGDilky, &PieceTableView::valueRefused, this, [this](int column, const QString& text) {
        runWhileTyping([this, column, text] {
            const EditorState& s = core.state;
            // column minus RxColumn picks the arrow pair, so this expects a column from RxColumn
            // on. Row 0's cell of that column goes with the refusal.
            core.announcing.tell(typedRefusal(text,
                                              s.upDowns[std::size_t(column - PieceTable::RxColumn)],
                                              s.SGDilky.cell(column, 0), s.texts.spoken));
        });
    });
    connect(SGDilky, &PieceTableView::wheelNotch, this,
            [this](int direction, bool shift, bool leftButton) {
                // The Shift key and the left button's state are packed into one Held value for the
                // group's wheel handler.
                run([this, direction, held = WheelEditing::Held{shift, leftButton}] {
                    core.group.wheelNotch(direction, held);
                });
            });
}

void TModulino::buildRightColumn() {
    label(client, "Label4", 512, 64);

    Shape2 = new ColourSwatch(client);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(536, 88, 49, 25);
    Shape2->setAccessibleName(core.state.texts.spoken.Shape2);
    graphicControls.push_back(Shape2);
    connect(Shape2, &ColourSwatch::pressed, this,
            [this] { run([this] { core.editing.Shape2MouseDown(); }); });

    varovani = label(client, "varovani", 490, 120);
    // Fixed at 191 by 49 with word wrap off, so only line breaks in the text start new lines.
    varovani->setFixedSize(191, 49);
    varovani->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    varovani->setWordWrap(false);

    CBSkryt = new QCheckBox(client);
    CBSkryt->setObjectName(QStringLiteral("CBSkryt"));
    CBSkryt->setGeometry(512, 184, 129, 17);
    connect(CBSkryt, &QCheckBox::clicked, this,
            [this](bool ticked) { run([this, ticked] { core.editing.CBSkrytClick(ticked); }); });

    // The button helper takes the name, the geometry and a key text. Each button's handler runs
    // through run, as the controls above do.
    connect(button("Pridej", {496, 216, 177, 25}, QStringLiteral("Ins")), &QPushButton::clicked,
            this, [this] { run([this] { core.editing.PridejClick(); }); });
    connect(button("Del", {496, 256, 177, 25}, QStringLiteral("Shift + Delete")),
            &QPushButton::clicked, this, [this] { run([this] { core.group.DelClick(); }); });
    connect(button("Nahled", {496, 296, 177, 41}, QStringLiteral("F3")), &QPushButton::clicked,
            this, [this] { run([this] { core.preview.NahledClick(); }); });
}

void TModulino::buildHelpPanel() {
    PHelp = new QFrame(client);
    PHelp->setObjectName(QStringLiteral("PHelp"));
    PHelp->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PHelp->setAutoFillBackground(true);
    // HelpPlace, shared through TModulinoParts.h, is the panel's top left corner; the size is set
    // only here.
    PHelp->setGeometry(QRect(HelpPlace, QSize(449, 193)));

    // The title takes the window's font at 16 pixels; the other labels keep the font as it is.
    label(PHelp, "Label8", 8, 8)->setFont(pixelFont(font(), 16));
    label(PHelp, "Label3", 8, 32);
    label(PHelp, "Label7", 8, 56);
    label(PHelp, "Label24", 8, 72);
    label(PHelp, "Label10", 8, 88);
    label(PHelp, "Label9", 8, 112);
    label(PHelp, "Label11", 8, 136);
    label(PHelp, "Label12", 8, 152)->hide(); // never shown
    label(PHelp, "Label13", 8, 168);

    auto* close = new QPushButton(PHelp);
    close->setObjectName(QStringLiteral("BitBtn1"));
    // 416 plus 25 leaves 8 pixels to the right edge of the 449 wide panel, matching the labels' 8
    // pixel margin on the left.
    close->setGeometry(416, 8, 25, 25);
    close->setIcon(redCross());
    close->setAccessibleName(core.state.texts.spoken.BitBtn1);
    connect(close, &QPushButton::clicked, this,
            [this] { run([this] { core.panels.BitBtn1Click(); }); });
}

} // namespace modulino
