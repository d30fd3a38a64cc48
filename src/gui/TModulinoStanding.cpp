// "Stojí to?" (F5): the pieces that would fall, marked in the table and the view and said; the
// setting "Hlídat, zda to stojí" keeps the marks current after every edit.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "PieceTableView.h"
#include "ViewLinkServer.h"

#include <QMenu>

namespace modulino {

void TModulino::buildStanding() {
    const StandingTexts& t = core.state.texts.standing;
    auto* Scna1 = findChild<QMenu*>(QStringLiteral("Scna1"));
    auto* before = findChild<QAction*>(QStringLiteral("Exportovat1"));
    QAction* StojiTo1 = action(Scna1, "StojiTo1", Qt::Key_F5);
    Scna1->removeAction(StojiTo1);
    Scna1->insertAction(before, StojiTo1);
    StojiTo1->setText(t.StojiTo);
    connect(StojiTo1, &QAction::triggered, this,
            [this] { run([this] { standingSaid = core.standing.StojiToClick(); }); });
    QAction* Hlidat1 = action(Scna1, "Hlidat1", {});
    Scna1->removeAction(Hlidat1);
    Scna1->insertAction(before, Hlidat1);
    Hlidat1->setText(t.Hlidat);
    Hlidat1->setCheckable(true);
    connect(Hlidat1, &QAction::toggled, this, [this](bool on) {
        run([this, on] {
            core.standing.HlidatClick(on);
            if (on)
                standingSaid = standingInWords(core.state.texts, core.standing.marks());
        });
    });
    SGDilky->setFalling([this](int row) { return core.standing.isMarked(row); },
                        &core.state.texts.standing.FallingCell);
}

// After every handler: the marks follow the scene, and are shown where they changed.
void TModulino::refreshStanding() {
    core.standing.afterHandler();
    const int version = core.standing.marksVersion();
    if (version != standingShown) {
        standingShown = version;
        SGDilky->fallingChanged();
        if (viewLink)
            viewLink->send(link::encode(core.standing.toView()));
        if (standingSaid.isEmpty() && core.standing.isOn())
            standingSaid = standingInWords(core.state.texts, core.standing.marks());
    }
}

// What "Stojí to?" found, or the marks that changed, said after what the command did.
void TModulino::announceStanding() {
    if (!standingSaid.isEmpty())
        announce(std::exchange(standingSaid, QString()));
}

} // namespace modulino
