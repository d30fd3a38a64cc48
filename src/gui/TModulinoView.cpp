// The live view: what comes from it, and what it is sent.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "PieceTableView.h"
#include "ViewLinkServer.h"

#include <QApplication>
#include <QScreen>
#include <map>

namespace modulino {

// The editor's side of the live view: picks and drags from the view are handlers like any other,
// edit keys pressed there act as pressed here.
void TModulino::linkToView() {
    viewLink = new ViewLinkServer(this);
    connect(viewLink, &ViewLinkServer::received, this, [this](const QByteArray& line) {
        const link::Message message = link::decode(line);
        if (link::actsOnScene(message)) {
            if (core.preview.following())
                run([this, &message] {
                    const link::Message taken = core.link.take(message);
                    if (std::holds_alternative<link::Drag>(taken) ||
                        std::holds_alternative<link::Add>(taken))
                        core.preview.rewrite(); // the piece shows where its line puts it
                });
        } else if (const auto key = core.link.take(message);
                   std::holds_alternative<link::Key>(key)) {
            pressedInView(std::get<link::Key>(key).key);
        } else if (const auto* draw = std::get_if<link::DrawAsked>(&key)) {
            drawingAsked(draw->on);
        }
    });
    connect(viewLink, &ViewLinkServer::viewConnected, this, [this] {
        viewLink->send(core.link.previewToSend(true));
        viewLink->send(core.link.selectionToSend(true));
        viewLink->send(core.link.placeToSend(frameGeometry(), screen()->availableGeometry()));
        viewLink->send(core.link.statusToSend(true));
        viewLink->send(core.link.hiddenToSend(true));
        viewLink->send(core.link.paletteToSend(true));
        viewLink->send(link::encode(core.standing.toView()));
        viewLink->send(core.link.drawingToSend(true));
    });
    // The view shows the preview only as this editor wrote it.
    connect(&core.preview, &PreviewFollowing::written, this,
            [this] { viewLink->send(core.link.previewToSend()); });
    // A preview not written is said once: in the view's status bar, or here without a view.
    connect(&core.preview, &PreviewFollowing::failed, this, [this] {
        if (viewLink->heard())
            viewLink->send(core.link.failureToSend());
        else
            core.dialogs.errorReport(core.session.preview.failure);
    });
}

// A key from the view triggers what the key triggers here; where a dialog or typing may follow,
// this window comes to the front first. While a dialog of the editor's waits for an answer, keys
// from the view are dropped, as the editor's own keys do not reach its window then.
void TModulino::pressedInView(link::EditKey key) {
    using enum link::EditKey;
    if (QApplication::activeModalWidget())
        return;
    if (key == Type || key == Save) {
        raise();
        activateWindow();
    }
    if (key == Type) {
        SGDilky->setFocus(Qt::OtherFocusReason);
        SGDilky->typeInCurrentCell();
        return;
    }
    static const std::map<link::EditKey, const char*> actions{
        {Undo, "Zpet1"},        {Redo, "Znovu1"},           {Save, "Uloit1"},
        {Delete, "Smazat1"},    {Duplicate, "Duplikovat1"}, {Copy, "Kopirovat1"},
        {Cut, "Vyjmout1"},      {Paste, "Vlozit1"},         {SelectAll, "VybratVse1"},
        {Add, "Pidat1"},        {Hide, "Skryt1"},           {ShowAll, "ZobrazitVse1"},
        {Isolate, "Izolovat1"},
    };
    auto* action = findChild<QAction*>(QLatin1String(actions.at(key)));
    if (action && action->isEnabled())
        action->trigger();
}

// After every handler: the preview file follows the scene, the view the selection. The view is
// linked from F3 on for as long as the preview is this editor's; it closes when the link does.
void TModulino::followScene() {
    core.preview.afterHandler();
    if (!core.preview.previewed()) {
        viewLink->close();
        return;
    }
    if (viewLink->listen(core.session.preview.PreviewFileName)) {
        viewLink->send(core.link.previewToSend());
        viewLink->send(core.link.selectionToSend());
        viewLink->send(core.link.statusToSend());
        viewLink->send(core.link.paletteToSend());
        viewLink->send(core.link.failureToSend());
        viewLink->send(core.link.hiddenToSend());
        viewLink->send(core.link.drawingToSend());
    }
}

} // namespace modulino
