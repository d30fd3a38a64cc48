// The main window for a screen reader and the keyboard alone.
#include "TModulino.h"

#include "Announcer.h"
#include "ColourSwatch.h"
#include "DescriptionDialog.h"
#include "OptionPictures.h"
#include "PieceTableView.h"
#include "ShapeCombo.h"
#include "commands/Announcing.h"
#include "commands/SceneDescription.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace modulino {

namespace {

// A 650 by 16 strip at y 489. placeAnnouncer moves it down by the window's extra height.
constexpr QRect AnnouncerPlace{16, 489, 650, 16};

// After these the keyboard is on the current piece's cell in the table, where the reader says
// the result is.
constexpr const char* TableCommands[] = {"Pidat1",    "Duplikovat1", "Vlozit1", "Pole1",
                                         "Pripojit1", "Smazat1",     "Zpet1",   "Znovu1"};

} // namespace

// Reads Tvar, Shape1, Shape2, SGDilky, the Pridej button and the menus by name, so it must run
// after all of them are built.
void TModulino::buildSpeaking() {
    const SpokenTexts& t = core.state.texts.spoken;
    announcer = new Announcer(client);
    announcer->setObjectName(QStringLiteral("announcer"));
    announcer->setAccessibleName(t.Announcer);
    placeAnnouncer(0);
    graphicControls.push_back(announcer);
    QWidget::setTabOrder(Tvar, Shape1); // the window still starts with the shape list
    Shape1->setSpokenTexts(&t);
    Shape2->setSpokenTexts(&t);

    // Makes the action with the given keys, sets its caption, and passes each trigger to
    // runHandler with the handler. The action is returned so callers can keep it, make it
    // checkable or connect it again.
    const auto on = [this](QMenu* menu, const char* name, const QString& caption,
                           const QKeySequence& keys, auto handler) {
        QAction* item = action(menu, name, keys);
        item->setText(caption);
        connect(item, &QAction::triggered, this, [this, handler] { runHandler(handler); });
        return item;
    };
    groupActions.push_back(on(findChild<QMenu*>(QStringLiteral("Dlekmodulino1")), "BarvaDilku1",
                              t.BarvaDilku, Qt::CTRL | Qt::Key_B,
                              [this] { core.group.Shape1MouseDown(); }));

    // Not given a handler: Ctrl+T only moves the keyboard to the shape list.
    QAction* shape = action(findChild<QMenu*>(QStringLiteral("Dlekmodulino1")), "TvarDilku1",
                            Qt::CTRL | Qt::Key_T);
    shape->setText(t.TvarDilku);
    connect(shape, &QAction::triggered, this, [this] { Tvar->setFocus(Qt::ShortcutFocusReason); });

    auto* Scna1 = findChild<QMenu*>(QStringLiteral("Scna1"));
    auto* end = findChild<QAction*>(QStringLiteral("N1"));
    QAction* background =
        on(nullptr, "BarvaPozadi1", t.BarvaPozadi, Qt::CTRL | Qt::SHIFT | Qt::Key_B,
           [this] { core.editing.Shape2MouseDown(); });
    // Taken off the menu bar and put into Scna1 before N1. The Soustava1 submenu is inserted
    // before N1 after it, so it lands below the background colour item.
    menuBar()->removeAction(background);
    Scna1->insertAction(end, background);
    auto* Soustava1 = new QMenu(t.Soustava, Scna1);
    Soustava1->setObjectName(QStringLiteral("Soustava1"));
    Scna1->insertMenu(end, Soustava1);
    // A QActionGroup is exclusive by default, so checking one corner unchecks the other.
    auto* choices = new QActionGroup(this);
    // Index 0 is the front corner and 1 the back one. refreshSpeaking picks the index from
    // BackCornerMode, so this order matters.
    cornerActions = {on(Soustava1, "PredniRoh1", t.PredniRoh, Qt::CTRL | Qt::SHIFT | Qt::Key_F,
                        [this] { core.panels.Image2Click(); }),
                     on(Soustava1, "ZadniRoh1", t.ZadniRoh, Qt::CTRL | Qt::SHIFT | Qt::Key_R,
                        [this] { core.panels.Image1Click(); })};
    for (QAction* corner : cornerActions) {
        corner->setCheckable(true);
        choices->addAction(corner);
    }
    Soustava1->addSeparator();
    auto* conventions = new QActionGroup(this);
    static constexpr const char* names[] = {"OsyXYZ1", "OsyXZY1", "OsyYZX1"};
    static constexpr const char* letters[] = {"xyz", "xzy", "yzx"};
    // tag fixes the name, the axis letters, Ctrl+Shift+1 to 3, the ImXYZClick argument and the
    // axisActions slot. For example, tag 1 gives OsyXZY1, "xzy" and Ctrl+Shift+2. refreshSpeaking
    // checks axisActions[AxisOrder], so tag must follow AxisOrder's values.
    for (int tag = 0; tag < 3; ++tag) {
        QAction* axes = on(Soustava1, names[tag], t.Osy.arg(QLatin1String(letters[tag])),
                           QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key(Qt::Key_1 + tag)),
                           [this, tag] { core.panels.ImXYZClick(tag); });
        axes->setCheckable(true);
        conventions->addAction(axes);
        axisActions[std::size_t(tag)] = axes;
    }

    // The handler given to on is empty; the dialog opens from showDescription, connected to the
    // same trigger.
    connect(on(findChild<QMenu*>(QStringLiteral("Zobrazit1")), "PopisSceny1", t.PopisSceny,
               Qt::CTRL | Qt::Key_I, [] {}),
            &QAction::triggered, this, &TModulino::showDescription);

    const auto focusTable = [this] {
        // While a modal dialog is open, for instance one the command itself opened, the focus is
        // left where it is.
        if (!QApplication::activeModalWidget())
            SGDilky->setFocus(Qt::OtherFocusReason);
    };
    for (const char* name : TableCommands)
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, focusTable);
    // A depth-first walk with an explicit stack connects every item of Umistit1 and of its
    // submenus, at any depth. Submenu entries themselves are not connected.
    std::vector<QMenu*> placing{findChild<QMenu*>(QStringLiteral("Umistit1"))};
    while (!placing.empty()) {
        QMenu* menu = placing.back();
        placing.pop_back();
        for (QAction* item : menu->actions()) {
            if (item->menu())
                placing.push_back(item->menu());
            else
                connect(item, &QAction::triggered, this, focusTable);
        }
    }
    connect(findChild<QPushButton*>(QStringLiteral("Pridej")), &QPushButton::clicked, this,
            focusTable);
}

// What is covered or hidden takes no focus: the pictures and the button under the options panel
// while it is shown, the panel itself while it is not.
void TModulino::refreshSpeaking() {
    const EditorState& s = core.state;
    const bool covered = s.volbyVisible;
    // The options panel takes focus only by Tab while shown; bezvoleb, under it, takes focus only
    // while the panel is hidden.
    volby->setFocusPolicy(covered ? Qt::TabFocus : Qt::NoFocus);
    bezvoleb->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
    for (QWidget* picture : {Image1, Image2, Image3})
        picture->setFocusPolicy(covered ? Qt::NoFocus : Qt::TabFocus);
    // lbBod needs two things to take focus: the panel is hidden and the state says lbBod is
    // visible.
    lbBod->setFocusPolicy(covered || !s.lbBodVisible ? Qt::NoFocus : Qt::TabFocus);
    // The tripods inside poloha always take Tab focus, whatever is covered.
    for (QWidget* tripod : poloha->findChildren<AxisTripod*>())
        tripod->setFocusPolicy(Qt::TabFocus);
    cornerActions[s.BackCornerMode ? 1 : 0]->setChecked(true);
    // An AxisOrder outside 0 to 2 leaves the axis checks as they were.
    if (s.AxisOrder >= 0 && s.AxisOrder < 3)
        axisActions[std::size_t(s.AxisOrder)]->setChecked(true);
}

void TModulino::announce(const QString& text) {
    // Inside a OneUtterance the text is held. Outside one, it is spoken at once, or dropped before
    // buildSpeaking has made the announcer.
    if (utterances > 0)
        heldSpeech << text;
    else if (announcer)
        announcer->say(text);
}

TModulino::OneUtterance::OneUtterance(TModulino& window)
    : window(window) {
    // Counts nesting: a run inside a run raises utterances to 2.
    ++window.utterances;
}

TModulino::OneUtterance::~OneUtterance() {
    // Only the outermost one speaks. With 2 levels, the inner destructor drops the count to 1 and
    // returns; the outer drops it to 0 and speaks. The held list is emptied before announce is
    // called, and utterances is 0 by then, so the joined text goes straight to the announcer.
    if (--window.utterances > 0)
        return;
    window.announce(joinSentences(std::exchange(window.heldSpeech, {})));
}

// The status line stays below the table, which takes the window's extra height.
void TModulino::placeAnnouncer(int extraHeight) {
    if (announcer)
        announcer->setGeometry(AnnouncerPlace.translated(0, extraHeight));
}

void TModulino::showDescription() {
    // The value being typed is committed first, so the description includes it. The dialog is
    // modal and not run through run, so nothing is refreshed or announced after it closes.
    SGDilky->finishTyping();
    DescriptionDialog dialog(core.state.texts.spoken.PopisSceny, describeScene(core.state), this);
    dialog.exec();
}

} // namespace modulino
