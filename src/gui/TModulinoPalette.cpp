#include "TModulino.h"

#include "Mnemonics.h"
#include "PaletteBar.h"
#include "PieceTableView.h"
#include "base/ColourNames.h"
#include "commands/SceneDescription.h"

#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace modulino {

namespace {

// Every key of an action, the first one first.
QString keysOf(const QAction* item) {
    QStringList keys;
    for (const QKeySequence& key : item->shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

// The actions of a menu and its sub-menus that have keys, each with the menus it lies in.
void collectKeys(const QMenu* menu, const QString& path, QStringList& lines) {
    for (QAction* item : menu->actions()) {
        if (QMenu* sub = item->menu())
            collectKeys(sub, path + withoutMnemonic(sub->title()) + QStringLiteral(" › "), lines);
        else if (!item->shortcut().isEmpty())
            lines << keysOf(item) + QStringLiteral("\t") + path + withoutMnemonic(item->text());
    }
}

} // namespace

// The palette bar is hidden at first, so that the window opens as it always has; shown, it lies
// between the menu and the client area, and the window grows by its height.
void TModulino::buildPalette() {
    const PaletteTexts& t = core.state.texts.palette;
    paletteBar = new PaletteBar(this);
    paletteBar->setTexts(core.state.Tvar.items, t);
    paletteBar->setColourWords(&core.state.texts.spoken);
    addToolBar(Qt::TopToolBarArea, paletteBar);
    paletteBar->hide();
    connect(paletteBar, &PaletteBar::shapeClicked, this,
            [this](int k) { runCommand([this, k] { core.paletteEditing.shapeClicked(k); }); });
    connect(paletteBar, &PaletteBar::colourClicked, this, [this](Colour colour) {
        runCommand([this, colour] { core.paletteEditing.colourClicked(colour); });
    });
    connect(paletteBar, &PaletteBar::otherColourClicked, this,
            [this] { runCommand([this] { core.paletteEditing.otherColourClicked(); }); });

    QAction* Paleta1 = action(findChild<QMenu*>(QStringLiteral("Zobrazit1")), "Paleta1", {});
    Paleta1->setText(t.Paleta);
    Paleta1->setCheckable(true);
    connect(Paleta1, &QAction::toggled, this, &TModulino::showPalette);

    auto* Dlekmodulino1 = findChild<QMenu*>(QStringLiteral("Dlekmodulino1"));
    QAction* PridatPodlePalety1 =
        action(Dlekmodulino1, "PridatPodlePalety1", Qt::CTRL | Qt::Key_Insert);
    PridatPodlePalety1->setText(t.PridatPodlePalety);
    Dlekmodulino1->removeAction(PridatPodlePalety1);
    Dlekmodulino1->insertAction(Duplikovat1, PridatPodlePalety1);
    connect(PridatPodlePalety1, &QAction::triggered, this,
            [this] { runCommand([this] { core.paletteEditing.PridatPodlePalety1Click(); }); });

    buildPaletteKeys(Dlekmodulino1);

    // F2 types the current piece's sizes wherever the focus is in the window.
    QAction* typing = action(nullptr, "PsatRozmery1", Qt::Key_F2);
    menuBar()->removeAction(typing);
    addAction(typing);
    connect(typing, &QAction::triggered, this, &TModulino::typeSizes);

    QAction* Klavesy1 = action(nullptr, "Klavesy1", {});
    Klavesy1->setText(t.Klavesy);
    connect(Klavesy1, &QAction::triggered, this, &TModulino::showKeys);
}

// The palette's ten kit colours by Ctrl+1 … Ctrl+0 and its seven shapes by Alt+1 … Alt+7, each
// as a click on the palette bar does it.
void TModulino::buildPaletteKeys(QMenu* pieceMenu) {
    const SpokenTexts& t = core.state.texts.spoken;
    QMenu* colours = pieceMenu->addMenu(t.PaletteColours);
    colours->setObjectName(QStringLiteral("BarvaZPalety1"));
    const std::vector<NamedColour> named = namedColours(t.ColourNames);
    for (std::size_t i = 0; i < Palette::KitColours.size(); ++i) {
        const Colour colour = Palette::KitColours[i];
        const auto digit = Qt::Key(Qt::Key_0 + int(i + 1) % 10);
        QAction* item = action(colours, "PaletaBarva1", Qt::CTRL | digit);
        const QString name = nearestColourName(colour, named);
        item->setText(name.isEmpty() ? colourHexText(colour) : name);
        connect(item, &QAction::triggered, this, [this, colour] {
            runCommand([this, colour] {
                core.paletteEditing.colourClicked(colour);
                sayWhatStays();
            });
        });
    }
    QMenu* shapes = pieceMenu->addMenu(t.PaletteShapes);
    shapes->setObjectName(QStringLiteral("TvarZPalety1"));
    for (int k = 0; k < Palette::ShapeCount; ++k) {
        QAction* item = action(shapes, "PaletaTvar1", Qt::ALT | Qt::Key(Qt::Key_1 + k));
        item->setText(core.state.Tvar.items.value(k));
        connect(item, &QAction::triggered, this, [this, k] {
            runCommand([this, k] {
                core.paletteEditing.shapeClicked(k);
                sayWhatStays();
            });
        });
    }
}

// A key that changes nothing (the colour a piece has already) still says the piece's colour and
// shape, so that it is not met with silence.
void TModulino::sayWhatStays() {
    const EditorState& s = core.state;
    const int row = s.SGDilky.currentRow();
    if (core.announcing.after().isEmpty() && s.SGDilky.isPieceRow(row))
        core.announcing.tell(
            s.texts.spoken.Recoloured.arg(pieceName(s, row), colourCellInWords(s, row)) +
            QStringLiteral(", ") + s.SGDilky.cell(PieceTable::ShapeColumn, row));
}

void TModulino::showPalette(bool shown) {
    const int clientHeight = client->height();
    paletteBar->setVisible(shown);
    layout()->activate();
    resize(width(), height() + clientHeight - client->height());
}

void TModulino::refreshPalette() {
    paletteBar->follow(core.palette);
}

void TModulino::typeSizes() {
    if (SGDilky->isTyping())
        return;
    SGDilky->setFocus(Qt::ShortcutFocusReason);
    SGDilky->typeInCurrentCell();
}

// The keys of placing, lining up and the palette, as the menus give them.
void TModulino::showKeys() {
    SGDilky->finishTyping();
    QStringList lines{core.state.texts.palette.KeysTitle};
    for (const char* menu : {"Umistit1", "BarvaZPalety1", "TvarZPalety1"})
        collectKeys(findChild<QMenu*>(QLatin1String(menu)), QString(), lines);
    for (const char* name : {"Pidat1", "PridatPodlePalety1", "PsatRozmery1", "Nabidka1", "Skryt1",
                             "ZobrazitVse1", "Izolovat1"}) {
        const auto* item = findChild<QAction*>(QLatin1String(name));
        lines << keysOf(item) + QStringLiteral("\t") +
                     (item->text().isEmpty() ? core.state.captions.Label6
                                             : withoutMnemonic(item->text()));
    }
    core.dialogs.message(lines.join(QLatin1Char('\n')));
}

} // namespace modulino
