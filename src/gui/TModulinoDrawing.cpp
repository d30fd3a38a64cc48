// Drawing new pieces: "Dílek modulino" → "Kreslit dílky" (D), here and in the view, where a drag
// on the floor or on a face draws a piece. No edit: the pieces drawn are.

#include "TModulino.h"
#include "TModulinoParts.h"

#include <QMenu>

namespace modulino {

void TModulino::buildDrawing() {
    auto* Dlekmodulino1 = findChild<QMenu*>(QStringLiteral("Dlekmodulino1"));
    QAction* Kreslit1 = action(Dlekmodulino1, "Kreslit1", Qt::Key_D);
    Kreslit1->setText(core.state.texts.drawing.Kreslit);
    Kreslit1->setCheckable(true);
    connect(Kreslit1, &QAction::toggled, this, [this](bool on) {
        run([this, on] { core.state.drawing = on; });
        const DrawingTexts& t = core.state.texts.drawing;
        announce(on ? t.DrawingOn : t.DrawingOff);
    });
}

// The view's button, D or Esc there.
void TModulino::drawingAsked(bool on) {
    findChild<QAction*>(QStringLiteral("Kreslit1"))->setChecked(on);
}

} // namespace modulino
