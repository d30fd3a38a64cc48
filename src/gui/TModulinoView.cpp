// The live view: what comes from it, and what it is sent.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "PieceTableView.h"
#include "ViewLinkServer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <algorithm>
#include <iterator>

namespace modulino {

namespace {

// The commands a key pressed in the view presses here, besides every placing command; the view is
// told their keys, so that it follows whatever keys they have.
constexpr const char* CommandsFromView[] = {
    "Zpet1",        "Znovu1",
    "Uloit1",       "Smazat1",
    "Duplikovat1",  "Kopirovat1",
    "Vyjmout1",     "Vlozit1",
    "VybratVse1",   "VybratPrekryvajici1",
    "Pidat1",       "PridatPodlePalety1",
    "Pole1",        "BarvaDilku1",
    "PsatRozmery1", "Skryt1",
    "ZobrazitVse1", "Izolovat1",
};
// Those after which the user types or answers a dialog here: this window comes to the front.
constexpr const char* ToTheFront[] = {"PsatRozmery1", "Uloit1", "Pole1", "BarvaDilku1"};

void addMenuActions(const QMenu* menu, std::vector<QAction*>& actions) {
    for (QAction* item : menu->actions()) {
        if (const QMenu* sub = item->menu())
            addMenuActions(sub, actions);
        else if (!item->isSeparator())
            actions.push_back(item);
    }
}

QStringList keyTexts(const QAction* action) {
    QStringList texts;
    for (const QKeySequence& keys : action->shortcuts())
        texts << keys.toString(QKeySequence::PortableText);
    return texts;
}

} // namespace

// The editor's side of the live view: whatever the view sends that edits the scene or picks a
// piece runs as the window's own controls' handlers do, so the unsaved mark, the recovery copy,
// the preview, the status line and every control follow it; edit keys pressed there act as
// pressed here.
void TModulino::linkToView() {
    viewLink = new ViewLinkServer(this);
    connect(viewLink, &ViewLinkServer::received, this, [this](const QByteArray& line) {
        const link::Message message = link::decode(line);
        switch (link::roleOf(message)) {
        case link::Role::Edit:
            if (core.preview.following())
                run([this, &message] { core.link.take(message); });
            break;
        case link::Role::Key:
            if (const auto taken = core.link.take(message);
                std::holds_alternative<link::Key>(taken))
                pressedInView(std::get<link::Key>(taken).keys);
            else if (const auto* draw = std::get_if<link::DrawAsked>(&taken))
                drawingAsked(draw->on);
            break;
        case link::Role::Place:
            core.link.take(message);
            break;
        case link::Role::ToView:
            break;
        }
    });
    connect(viewLink, &ViewLinkServer::viewConnected, this, [this] {
        viewLink->send(core.link.previewToSend(true));
        viewLink->send(core.link.selectionToSend(true));
        viewLink->send(core.link.placeToSend(frameGeometry(), screen()->availableGeometry()));
        viewLink->send(core.link.statusToSend(true));
        viewLink->send(core.link.hiddenToSend(true));
        viewLink->send(core.link.paletteToSend(true));
        viewLink->send(link::encode(keysForView()));
        viewLink->send(link::encode(core.standing.toView()));
        viewLink->send(core.link.drawingToSend(core.drawingKeys.footprint(), true));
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

std::vector<QAction*> TModulino::commandsFromView() const {
    std::vector<QAction*> commands;
    for (const char* name : CommandsFromView)
        if (auto* command = findChild<QAction*>(QLatin1String(name)))
            commands.push_back(command);
    addMenuActions(findChild<QMenu*>(QStringLiteral("Umistit1")), commands);
    std::ranges::copy_if(drawingKeys, std::back_inserter(commands),
                         [](const QAction* key) { return key->isEnabled(); });
    return commands;
}

link::Keys TModulino::keysForView() const {
    link::Keys keys;
    for (const QAction* command : commandsFromView())
        keys.keys << keyTexts(command);
    keys.add = keyTexts(findChild<QAction*>(QStringLiteral("Pidat1")));
    return keys;
}

// A key from the view triggers the command it triggers here; where a dialog or typing may follow,
// this window comes to the front first. While a dialog of the editor's waits for an answer, keys
// from the view are dropped, as the editor's own keys do not reach its window then.
void TModulino::pressedInView(const QString& keys) {
    const QKeySequence pressed = QKeySequence::fromString(keys, QKeySequence::PortableText);
    if (QApplication::activeModalWidget() || pressed.isEmpty())
        return;
    for (QAction* command : commandsFromView()) {
        if (!command->shortcuts().contains(pressed))
            continue;
        if (!command->isEnabled())
            return;
        if (std::ranges::any_of(ToTheFront, [command](const char* name) {
                return command->objectName() == QLatin1String(name);
            })) {
            raise();
            activateWindow();
        }
        command->trigger();
        return;
    }
}

// After every handler: the preview file follows the scene, the view the selection. The view is
// linked from F3 on for as long as the preview is this editor's; it closes when the link does.
void TModulino::followScene() {
    core.preview.afterHandler();
    core.drawingKeys.follow();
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
        viewLink->send(core.link.drawingToSend(core.drawingKeys.footprint()));
    }
}

} // namespace modulino
