#pragma once

#include "commands/ViewLink.h"

#include <QObject>

class QAction;
class QMainWindow;
class QToolBar;
class QWidget;

namespace modulino {
class PaletteBar;
}

namespace modulino::view {

class EditorLink;
class ScenePage;

// The view window's palette bar: the linked editor's palette as the editor tells it. A click on
// it, or a key 1 to 7 for the shapes while the scene has the focus, goes to the editor, which
// takes it as a click on its own bar; "…" asks for a colour here. Hidden at first, shown by an
// option of the window's tool bar; disabled until an editor tells its palette.
class ViewPalette : public QObject {
    Q_OBJECT
public:
    ViewPalette(QMainWindow* window, QWidget* scene, ScenePage* page, EditorLink* editor,
                QToolBar* options);

private:
    void follow(const link::PaletteState& palette);
    void addShapeKeys(QWidget* scene);
    void chooseOtherColour();

    QMainWindow* window;
    EditorLink* editor;
    ScenePage* page;
    PaletteBar* bar = nullptr;
    QAction* shown = nullptr;
    bool told = false;
    Colour chosen = White;
};

} // namespace modulino::view
