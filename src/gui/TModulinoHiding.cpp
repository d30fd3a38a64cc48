// Hiding pieces in the view: "Zobrazit" → hide the selection (H), show all (Shift+H), show the
// selection only (Alt+H). No edit: the table marks the hidden pieces and the view leaves them out.

#include "TModulino.h"
#include "TModulinoParts.h"

#include <QMenu>

namespace modulino {

void TModulino::buildHiding() {
    const HidingTexts& t = core.state.texts.hiding;
    auto* Zobrazit1 = findChild<QMenu*>(QStringLiteral("Zobrazit1"));
    Zobrazit1->addSeparator();
    const auto on = [this, Zobrazit1](const char* name, const QString& caption,
                                      const QKeySequence& shortcut, auto command) {
        QAction* item = action(Zobrazit1, name, shortcut);
        item->setText(caption);
        connect(item, &QAction::triggered, this, [this, command] { run(command); });
        groupActions.push_back(item);
    };
    HiddenPieces& hidden = core.hidden;
    Announcing& said = core.announcing;
    using Hiding = Announcing::Hiding;
    on("Skryt1", t.Skryt, Qt::Key_H, [&hidden, &said] {
        hidden.hideSelected();
        said.tell(said.hidingInWords(Hiding::Hidden));
    });
    on("ZobrazitVse1", t.ZobrazitVse, Qt::SHIFT | Qt::Key_H, [&hidden, &said] {
        hidden.showAll();
        said.tell(said.hidingInWords(Hiding::AllShown));
    });
    on("Izolovat1", t.Izolovat, Qt::ALT | Qt::Key_H, [&hidden, &said] {
        hidden.isolateSelected();
        said.tell(said.hidingInWords(Hiding::OnlyShown));
    });
}

} // namespace modulino
