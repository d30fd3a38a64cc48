#pragma once

#include "commands/ViewLink.h"

#include <QObject>

class QAction;
class QLabel;
class QMainWindow;
class QToolBar;

namespace modulino::view {

class EditorLink;
class ScenePage;

// Drawing new pieces in the view, which the linked editor turns on and off: a button of the
// window's tool bar, D and Esc ask the editor, the status bar says that drawing is on. A piece the
// page says was drawn is a claim the window judges as it judges every press (PointerJudge), and the
// editor takes it only while drawing is on. Disabled without an editor.
class ViewDrawing : public QObject {
    Q_OBJECT
public:
    ViewDrawing(QMainWindow* window, ScenePage* page, EditorLink* editor, QToolBar* options);

private:
    void ask(bool on);
    void follow(const link::Drawing& told);
    void tellPage();

    ScenePage* page;
    EditorLink* editor;
    QAction* button = nullptr;
    QAction* leave = nullptr;
    QLabel* status = nullptr;
    bool on = false;
    std::optional<Box> footprint; // drawn by keys in the editor
    link::PaletteState palette;
};

} // namespace modulino::view
