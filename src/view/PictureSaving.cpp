#include "PictureSaving.h"

#include "ScenePage.h"

#include "Language.h"
#include "base/SceneFile.h"
#include "base/TextTables.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QMessageBox>
#include <QWebEngineView>

namespace modulino::view {

PictureSaving::PictureSaving(QMainWindow* window, QWebEngineView* view, ScenePage* page)
    : QObject(window)
    , window(window)
    , view(view)
    , page(page) {
    auto* action = new QAction(texts().SavePicture, window);
    action->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, &PictureSaving::save);
    window->addAction(action);
    view->addAction(action); // offered in the view's own context menu too
    connect(page, &ScenePage::pictured, this, &PictureSaving::write);
    for (const auto signal : {&ScenePage::failed, &ScenePage::abandoned})
        connect(page, signal, this, [this] { path.clear(); });
}

void PictureSaving::save() {
    if (!path.isEmpty())
        return; // the last picture is still on its way
    const QString chosen = QFileDialog::getSaveFileName(window, texts().SavePicture, folder,
                                                        QStringLiteral("PNG (*.png)"));
    if (chosen.isEmpty())
        return;
    path = chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".png");
    folder = QFileInfo(path).absolutePath();
    const QSize size = view->size() * view->devicePixelRatioF();
    page->takePicture(
        {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}});
}

void PictureSaving::write(const QByteArray& png) {
    if (path.isEmpty())
        return;
    const QString error = writeWholeFile(std::exchange(path, {}), png);
    if (!error.isEmpty())
        QMessageBox::warning(window, window->windowTitle(), error);
}

} // namespace modulino::view
