/*
 * Saves what the scene view shows as a PNG through a window action. save() asks for a file and a
 * size, checks the target, asks the page for a picture and remembers the path. The page's pictured
 * signal brings the bytes to write(), which writes them there. The path is shared by both steps:
 * while it is set no new save starts, and a failed or abandoned picture clears it.
 */
#include "PictureSaving.h"

#include "ScenePage.h"

#include "Language.h"
#include "base/FileTexts.h"
#include "base/SceneFile.h"
#include "base/TargetCheck.h"
#include "base/TextTables.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonObject>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpinBox>
#include <QWebEngineView>
#include <optional>

namespace modulino::view {

namespace {

// The picture's size in pixels, the view's own proposed; nothing when the user cancels.
std::optional<QSize> askPictureSize(QWidget* parent, QSize proposed) {
    // The spin boxes, form and buttons are owned by the dialog on the stack, so all go when this
    // function returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(texts().PictureSize);
    auto* form = new QFormLayout(&dialog);
    QSpinBox* sides[2] = {new QSpinBox(&dialog), new QSpinBox(&dialog)};
    for (QSpinBox* side : sides)
        side->setRange(ScenePage::LeastPictureSide, ScenePage::MostPictureSide);
    sides[0]->setValue(proposed.width());
    sides[1]->setValue(proposed.height());
    form->addRow(texts().PictureWidth, sides[0]);
    form->addRow(texts().PictureHeight, sides[1]);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Selecting the width lets the user type a new one over it at once.
    sides[0]->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QSize(sides[0]->value(), sides[1]->value());
}

} // namespace

PictureSaving::PictureSaving(QMainWindow* window, QWebEngineView* view, ScenePage* page)
    : QObject(window)
    , window(window)
    , view(view)
    , page(page) {
    auto* action = new QAction(texts().SavePicture, window);
    // The shortcut works anywhere in the window, not only while the view has focus.
    action->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, &PictureSaving::save);
    window->addAction(action);
    view->addAction(action); // offered in the view's own context menu too
    // Pictures arrive asynchronously, so the file is written only when the page delivers them.
    connect(page, &ScenePage::pictured, this, &PictureSaving::write);
    // Without clearing, a failed or abandoned picture would leave path set and block every later
    // save.
    connect(page, &ScenePage::failed, this, [this] { path.clear(); });
    connect(page, &ScenePage::abandoned, this, [this] { path.clear(); });
}

void PictureSaving::save() {
    if (!path.isEmpty())
        return; // the last picture is still on its way
    const QString chosen = QFileDialog::getSaveFileName(window, texts().SavePicture, folder,
                                                        QStringLiteral("PNG (*.png)"));
    if (chosen.isEmpty())
        return;
    folder = QFileInfo(chosen).absolutePath();
    // A name without .png gets it appended; "shot.PNG" stays as typed, since the check ignores
    // case.
    const QString target = chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
                               ? chosen
                               : chosen + QStringLiteral(".png");
    // Said before the picture is taken, which may take seconds at a large size.
    if (const QString problem = targetProblem(target); !problem.isEmpty()) {
        QMessageBox::warning(window, window->windowTitle(),
                             fileTexts().CannotWrite.arg(target, problem));
        return;
    }
    // The proposal is the view's size in device pixels: an 800×600 view at ratio 1.5 proposes
    // 1200×900.
    const auto size = askPictureSize(window, view->size() * view->devicePixelRatioF());
    if (!size)
        return;
    // Set only after every question is answered, so a cancelled dialog leaves saving free.
    path = target;
    page->takePicture({{QStringLiteral("width"), size->width()},
                       {QStringLiteral("height"), size->height()},
                       {QStringLiteral("resize"), true}});
}

void PictureSaving::write(const QByteArray& png) {
    if (path.isEmpty())
        return;
    // std::exchange empties path before writing, so a stray later picture is ignored and a new
    // save may start even when this write fails.
    const QString error = writeWholeFile(std::exchange(path, {}), png);
    if (!error.isEmpty())
        QMessageBox::warning(window, window->windowTitle(), error);
}

} // namespace modulino::view
