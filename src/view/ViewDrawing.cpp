#include "ViewDrawing.h"

#include "EditorLink.h"
#include "Language.h"
#include "ScenePage.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace modulino::view {

ViewDrawing::ViewDrawing(QMainWindow* window, ScenePage* page, EditorLink* editor,
                         QToolBar* options)
    : QObject(window)
    , page(page)
    , editor(editor) {
    const DrawingTexts& t = allTexts().drawing;
    button = options->addAction(t.Kreslit);
    button->setObjectName(QStringLiteral("drawing"));
    button->setCheckable(true);
    button->setEnabled(false);
    connect(button, &QAction::triggered, this, [this](bool checked) {
        button->setChecked(on); // as the editor says, until it says otherwise
        ask(checked);
    });
    auto* key = new QAction(window);
    key->setShortcut(Qt::Key_D);
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, [this] { ask(!on); });
    window->addAction(key);
    leave = new QAction(window);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WindowShortcut);
    leave->setEnabled(false);
    connect(leave, &QAction::triggered, this, [this] { ask(false); });
    window->addAction(leave);
    status = new QLabel(t.DrawingOn, window);
    status->setObjectName(QStringLiteral("drawingOn"));
    status->hide();
    window->statusBar()->addPermanentWidget(status);

    connect(editor, &EditorLink::drawingTold, this, &ViewDrawing::follow);
    connect(editor, &EditorLink::paletteTold, this, [this](const link::PaletteState& told) {
        palette = told;
        tellPage();
    });
    connect(editor, &EditorLink::lost, this, [this] { follow(false); });
}

void ViewDrawing::ask(bool wanted) {
    if (editor->linked())
        editor->send(link::DrawAsked{wanted});
}

void ViewDrawing::follow(bool now) {
    on = now;
    button->setEnabled(editor->linked());
    button->setChecked(on);
    leave->setEnabled(on);
    status->setVisible(on);
    tellPage();
}

void ViewDrawing::tellPage() {
    page->setDrawing(QJsonObject{
        {QStringLiteral("on"), on},
        {QStringLiteral("shape"), palette.shape},
        {QStringLiteral("colour"), qint64(palette.colour)},
        {QStringLiteral("size"), QJsonArray{palette.size[0], palette.size[1], palette.size[2]}}});
}

} // namespace modulino::view
