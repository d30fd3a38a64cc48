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
class UserPointer;

// Drawing new pieces in the view, which the linked editor turns on and off: a button of the
// window's tool bar, D and Esc ask the editor, the status bar says that drawing is on, and a piece
// the page says was drawn goes to the editor only after the user's own press and release in the
// view. Disabled without an editor.
class ViewDrawing : public QObject {
    Q_OBJECT
public:
    ViewDrawing(QMainWindow* window, ScenePage* page, EditorLink* editor, UserPointer* pointer,
                QToolBar* options);

private:
    void ask(bool on);
    void follow(bool on);
    void tellPage();

    ScenePage* page;
    EditorLink* editor;
    QAction* button = nullptr;
    QAction* leave = nullptr;
    QLabel* status = nullptr;
    bool on = false;
    link::PaletteState palette;
};

} // namespace modulino::view
