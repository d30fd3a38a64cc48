// Drawing new pieces: "Dílek modulino" → "Kreslit dílky" (D), here and in the view, where a drag
// on the floor or on a face draws a piece; while it is on, the arrows move the footprint drawn by
// keys, Enter makes its piece and Esc ends drawing, here or pressed in the view.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "PieceTableView.h"
#include "ViewLinkServer.h"

#include <QMenu>

namespace modulino {

void TModulino::buildDrawing() {
    auto* Dlekmodulino1 = findChild<QMenu*>(QStringLiteral("Dlekmodulino1"));
    QAction* Kreslit1 = action(Dlekmodulino1, "Kreslit1", Qt::Key_D);
    Kreslit1->setText(core.state.texts.drawing.Kreslit);
    Kreslit1->setCheckable(true);
    connect(Kreslit1, &QAction::toggled, this, [this](bool on) {
        for (QAction* key : drawingKeys)
            key->setEnabled(on);
        run([this, on] { core.state.drawing = on; });
        const DrawingTexts& t = core.state.texts.drawing;
        announce(on ? t.DrawingOn : t.DrawingOff);
        viewLink->send(link::encode(keysForView())); // the view presses these keys only now
    });

    // Keys without a menu item, taken from the table and the fields only while drawing is on.
    const auto key = [this](const char* name, const QList<QKeySequence>& keys, auto handler) {
        auto* item = new QAction(this);
        item->setObjectName(QLatin1String(name));
        item->setShortcuts(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, handler);
        addAction(item);
        drawingKeys.push_back(item);
    };
    static constexpr struct {
        const char* name;
        Qt::Key key;
        int axis, tenths;
    } Arrows[] = {{"KresliVlevo1", Qt::Key_Left, 0, -1},
                  {"KresliVpravo1", Qt::Key_Right, 0, 1},
                  {"KresliDozadu1", Qt::Key_Up, 2, -1},
                  {"KresliDopredu1", Qt::Key_Down, 2, 1}};
    for (const auto& arrow : Arrows) {
        const int axis = arrow.axis, tenths = arrow.tenths;
        key(arrow.name, {arrow.key}, [this, axis, tenths] {
            run([this, axis, tenths] {
                core.drawingKeys.moveCorner(axis, tenths);
                core.announcing.tell(core.drawingKeys.inWords());
            });
        });
        const QByteArray whole = QByteArray(arrow.name).replace("Kresli", "KresliCele");
        key(whole.constData(), {Qt::SHIFT | arrow.key}, [this, axis, tenths] {
            run([this, axis, tenths] {
                core.drawingKeys.moveFootprint(axis, tenths);
                core.announcing.tell(core.drawingKeys.inWords());
            });
        });
    }
    // Enter while a cell is typed takes the value only, as without drawing.
    key("KresliDilek1", {Qt::Key_Return, Qt::Key_Enter}, [this] {
        const bool typed = SGDilky->isTyping();
        run([this, typed] {
            if (!typed)
                core.drawingKeys.make();
        });
    });
    key("KresliKonec1", {Qt::Key_Escape}, [Kreslit1] { Kreslit1->setChecked(false); });
}

// The view's button, D or Esc there.
void TModulino::drawingAsked(bool on) {
    findChild<QAction*>(QStringLiteral("Kreslit1"))->setChecked(on);
}

} // namespace modulino
