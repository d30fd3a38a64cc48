/*
 * Drawing in the view follows the linked editor. The tool bar button, D and Esc only send the
 * editor a DrawAsked wish, and the editor's drawingTold answer, through follow, is what sets the
 * button, Esc, the status label and the page. The palette and footprint the editor tells are kept
 * in members, and tellPage merges them into one JSON object for the page whenever either changes.
 * Losing the editor is followed as a default-made Drawing.
 */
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
        // A click on a checkable action has already toggled it; setting it back to `on` keeps the
        // button showing the editor's state until follow runs.
        button->setChecked(on); // as the editor says, until it says otherwise
        ask(checked);
    });
    auto* key = new QAction(window);
    key->setShortcut(Qt::Key_D);
    key->setShortcutContext(Qt::WindowShortcut);
    // D toggles from the editor's last word, not from the button's look.
    connect(key, &QAction::triggered, this, [this] { ask(!on); });
    window->addAction(key);
    leave = new QAction(window);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WindowShortcut);
    // Esc stays off until follow turns drawing on.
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
    connect(editor, &EditorLink::lost, this, [this] { follow({}); });
}

void ViewDrawing::ask(bool wanted) {
    if (editor->linked())
        editor->send(link::DrawAsked{wanted});
}

void ViewDrawing::follow(const link::Drawing& told) {
    on = told.on;
    footprint = told.footprint;
    // The button works only while an editor is linked, so after `lost` it is disabled again.
    button->setEnabled(editor->linked());
    button->setChecked(on);
    leave->setEnabled(on);
    status->setVisible(on);
    tellPage();
}

// A footprint lies on its box's bottom face.
void ViewDrawing::tellPage() {
    QJsonObject told{
        {QStringLiteral("on"), on},
        {QStringLiteral("shape"), palette.shape},
        {QStringLiteral("colour"), qint64(palette.colour)},
        {QStringLiteral("size"), QJsonArray{palette.size[0], palette.size[1], palette.size[2]}}};
    // The face is named as axis 1 at the box's lowest coordinate there: a footprint with min {0,
    // 40, 0} and max {200, 80, 100} gives a face at 40.
    if (footprint) {
        const auto array = [](const std::array<int, 3>& v) {
            return QJsonArray{v[0], v[1], v[2]};
        };
        told[QStringLiteral("footprint")] = QJsonObject{
            {QStringLiteral("face"), QJsonObject{{QStringLiteral("axis"), 1},
                                                 {QStringLiteral("side"), 1},
                                                 {QStringLiteral("at"), footprint->min[1]}}},
            {QStringLiteral("box"), QJsonObject{{QStringLiteral("min"), array(footprint->min)},
                                                {QStringLiteral("max"), array(footprint->max)}}}};
    }
    page->setDrawing(told);
}

} // namespace modulino::view
