/*
 * Mirrors the editor's palette in a bar of the view window and turns each click or shape key into
 * a ShapeClick or ColourClick sent to the editor. The bar changes only when the editor tells its
 * palette back through follow, which also hands the new-piece size to the page. `told` records
 * that a palette has been told at least once; the shape keys and the other-colour dialog send
 * nothing before it.
 */
#include "ViewPalette.h"

#include "EditorLink.h"
#include "Language.h"
#include "PaletteBar.h"
#include "QtColours.h"
#include "ScenePage.h"
#include "scene/Palette.h"

#include <QAction>
#include <QColorDialog>
#include <QMainWindow>
#include <QToolBar>

namespace modulino::view {

ViewPalette::ViewPalette(QMainWindow* window, QWidget* scene, ScenePage* page, EditorLink* editor,
                         QToolBar* options)
    : QObject(window)
    , window(window)
    , editor(editor)
    , page(page) {
    const TextTables& t = allTexts();
    bar = new PaletteBar(window);
    QStringList shapeNames;
    for (int k = 0; k < Palette::ShapeCount; ++k)
        shapeNames << t.shapeName(k).toString();
    bar->setTexts(shapeNames, t.palette);
    bar->setEnabled(false);
    // The break puts the palette bar on a row of its own below the options bar.
    window->addToolBarBreak();
    window->addToolBar(Qt::TopToolBarArea, bar);
    bar->hide();
    shown = options->addAction(t.palette.Paleta);
    shown->setObjectName(QStringLiteral("paletteShown"));
    shown->setCheckable(true);
    // The option starts unchecked, matching the hidden bar.
    connect(shown, &QAction::toggled, bar, &QWidget::setVisible);

    connect(bar, &PaletteBar::shapeClicked, editor,
            [editor](int k) { editor->send(link::ShapeClick{k}); });
    connect(bar, &PaletteBar::colourClicked, editor,
            [editor](Colour colour) { editor->send(link::ColourClick{colour}); });
    connect(bar, &PaletteBar::otherColourClicked, this, &ViewPalette::chooseOtherColour);
    connect(editor, &EditorLink::paletteTold, this, &ViewPalette::follow);
    addShapeKeys(scene);
}

void ViewPalette::follow(const link::PaletteState& palette) {
    told = true;
    // Kept so the colour dialog opens at the editor's current colour.
    chosen = palette.colour;
    bar->setEnabled(true);
    bar->follow(palette.shape, palette.colour, palette.swatches);
    page->setNewPieceSize(palette.size);
}

// 1 to 7 while the scene has the focus: the shapes, in the bar's order.
void ViewPalette::addShapeKeys(QWidget* scene) {
    for (int k = 0; k < Palette::ShapeCount; ++k) {
        auto* key = new QAction(scene);
        // k 0 gives key 1, k 2 gives key 3.
        key->setShortcut(QKeySequence(Qt::Key_1 + k));
        // Only while the scene widget or one of its children has the focus.
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QAction::triggered, editor, [this, k] {
            if (told && editor->linked())
                editor->send(link::ShapeClick{k});
        });
        scene->addAction(key);
    }
}

void ViewPalette::chooseOtherColour() {
    const QColor colour =
        QColorDialog::getColor(toQColor(chosen), window, allTexts().palette.OtherColour);
    // A cancelled dialog returns an invalid colour, so nothing is sent.
    if (colour.isValid() && told)
        editor->send(link::ColourClick{fromQColor(colour)});
}

} // namespace modulino::view
