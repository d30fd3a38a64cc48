// The menus and their keys; the parts list the scene menu opens.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "LiningUpKeys.h"
#include "Mnemonics.h"
#include "PartsListDialog.h"
#include "PieceTableView.h"
#include "ViewLinkServer.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProxyStyle>

namespace modulino {

namespace {

// Alt pressed and let go alone puts the menu bar in keyboard mode, as F10 does; Qt's menu bar
// does it where the style asks for it.
class AltKeyNavigation : public QProxyStyle {
public:
    // Returns 1 for the Alt navigation hint, so a lone Alt opens the bar in keyboard mode; every
    // other hint goes to the wrapped style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

// Each item is owned by the window and named, so findChild and the caption table can reach it.
// WindowShortcut lets its key work wherever the focus is in the window. A null menu puts the item
// straight on the menu bar; keys meant to have no visible item are then moved off the bar onto the
// window.
QAction* TModulino::action(QMenu* menu, const char* name, const QKeySequence& shortcut) {
    auto* item = new QAction(this);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    if (menu)
        menu->addAction(item);
    else
        menuBar()->addAction(item);
    return item;
}

// Menus and items start with empty titles; applyCaptions fills them later by object name, which is
// why every name here matches an entry of CaptionTargets.
void TModulino::buildMenu() {
    const auto menu = [this](const char* name) {
        QMenu* sub = menuBar()->addMenu(QString());
        sub->setObjectName(QLatin1String(name));
        return sub;
    };
    // Every handler goes through run, so each menu command takes the window's common path into the
    // core.
    const auto on = [this](QAction* item, auto handler) {
        connect(item, &QAction::triggered, this, [this, handler] { run(handler); });
    };

    QMenu* Scna1 = menu("Scna1");
    on(action(Scna1, "Nov1", Qt::CTRL | Qt::Key_N), [this] { core.lifecycle.Nov1Click(); });
    on(action(Scna1, "Nast1", Qt::CTRL | Qt::Key_O), [this] { core.opening.Nast1Click(); });
    on(action(Scna1, "Uloit1", Qt::CTRL | Qt::Key_S), [this] { core.commands.Uloit1Click(); });
    // An empty key sequence leaves the item without a shortcut.
    on(action(Scna1, "Uloitjako1", {}), [this] { core.commands.Uloitjako1Click(); });
    on(action(Scna1, "Exportovat1", {}), [this] { core.exporting.Exportovat1Click(); });
    on(action(Scna1, "NavodKeStavbe1", {}), [this] { core.exporting.NavodKeStavbe1Click(); });
    Scna1->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Whether the window closes is the close query's decision.
    connect(action(Scna1, "Konec1", Qt::ALT | Qt::Key_F4), &QAction::triggered, this,
            &QWidget::close);

    QMenu* Upravy1 = menu("Upravy1");
    // Undo and redo are kept in members, unlike most items, which are found again by name.
    Zpet1 = action(Upravy1, "Zpet1", Qt::CTRL | Qt::Key_Z);
    on(Zpet1, [this] { core.undoRedo.ZpetClick(); });
    Znovu1 = action(Upravy1, "Znovu1", Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // Replaces the single key given to action(); Ctrl+Shift+Z stays first, so the menu shows it,
    // and Ctrl+Y works as a second key.
    Znovu1->setShortcuts({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
    on(Znovu1, [this] { core.undoRedo.ZnovuClick(); });

    QMenu* Zobrazit1 = menu("Zobrazit1");
    on(action(Zobrazit1, "Preview1", Qt::Key_F3), [this] { core.preview.NahledClick(); });
    on(action(Zobrazit1, "Zobrazituloenou1", Qt::Key_F4),
       [this] { core.commands.Zobrazituloenou1Click(); });
    QAction* follow = action(Zobrazit1, "NahledSleduje1", {});
    follow->setCheckable(true);
    // The tick is set before the toggled handler is connected, so the starting state does not call
    // NahledSleduje1Click.
    follow->setChecked(core.preview.isOn());
    connect(follow, &QAction::toggled, this, [this](bool ticked) {
        run([this, ticked] { core.preview.NahledSleduje1Click(ticked); });
    });
    // Ctrl+F3 is the third desktop's key in KDE Plasma and Xfce.
    connect(action(Zobrazit1, "UkazatDilek1", Qt::SHIFT | Qt::Key_F3), &QAction::triggered, this,
            [this] {
                // Shift+F3 sends an empty Frame to the view only while the preview follows;
                // otherwise it does nothing, and it does not go through run.
                if (core.preview.following())
                    viewLink->send(link::encode(link::Frame{}));
            });

    QMenu* Dlekmodulino1 = menu("Dlekmodulino1");
    // Ins is the screen reader's own key in its desktop layout; Ctrl+Shift+N no reader takes.
    QAction* Pidat1 = action(Dlekmodulino1, "Pidat1", Qt::Key_Insert);
    // Insert stays first, so it is the key the menu shows.
    Pidat1->setShortcuts({Qt::Key_Insert, Qt::CTRL | Qt::SHIFT | Qt::Key_N});
    on(Pidat1, [this] { core.editing.PridejClick(); });
    Duplikovat1 = action(Dlekmodulino1, "Duplikovat1", Qt::CTRL | Qt::Key_D);
    on(Duplikovat1, [this] { core.group.Duplikovat1Click(); });
    on(action(Dlekmodulino1, "Smazat1", Qt::SHIFT | Qt::Key_Delete),
       [this] { core.group.DelClick(); });

    // With no menu, help sits on the menu bar itself as a top-level item.
    on(action(nullptr, "Npovda1", Qt::Key_F1), [this] { core.panels.Npovda1Click(); });
    // Called last, when every menu is on the bar.
    keepMenuBarHeight();
}

// The menus by keys alone: F10 or Alt opens the menu bar, Esc goes back to where the focus was,
// and every menu and item has a letter of its own (the Alt+letter keys of the window left out).
void TModulino::buildMenuKeys() {
    // Parented to the menu bar so the style is deleted with it; setStyle does not take ownership.
    auto* style = new AltKeyNavigation;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    // action() put F10 on the menu bar; moving it to the window keeps the key with no visible
    // item.
    QAction* opening = action(nullptr, "Nabidka1", Qt::Key_F10);
    menuBar()->removeAction(opening);
    addAction(opening);
    connect(opening, &QAction::triggered, this, [this] {
        // A cell being typed in the table is finished before the menu takes the keyboard.
        SGDilky->finishTyping();
        // Opens the first top-level menu, Scna1, which buildMenu adds first.
        menuBar()->setActiveAction(menuBar()->actions().constFirst());
    });
    // Letters used by Alt+letter shortcuts anywhere in the window, so giveMnemonics gives menus
    // other letters. Only the first key of each sequence counts, with Alt alone. Example: Alt+H is
    // Key_H − Key_A = 7, so 'a' + 7 = 'h'. Actions built after this call are not counted.
    QSet<QChar> altLetters;
    for (const QAction* item : findChildren<QAction*>())
        for (const QKeySequence& key : item->shortcuts())
            if (key[0].keyboardModifiers() == Qt::AltModifier && key[0].key() >= Qt::Key_A &&
                key[0].key() <= Qt::Key_Z)
                altLetters.insert(QChar(u'a' + (key[0].key() - Qt::Key_A)));
    giveMnemonics(menuBar(), altLetters);
}

// Empty captions would shrink the bar to its margins and move the window's controls up; the bar
// keeps the height it has with a caption.
void TModulino::keepMenuBarHeight() {
    // A temporary item with a one-letter caption, so the size hint is that of a bar with text; it
    // is removed again before it can be shown.
    QAction probe(QStringLiteral("M"));
    menuBar()->addAction(&probe);
    menuBar()->setMinimumHeight(menuBar()->sizeHint().height());
    menuBar()->removeAction(&probe);
}

// Several pieces at once: the table's Ctrl and Shift clicks, the clipboard, selecting alike,
// arrays and appending a scene.
void TModulino::buildGroupEditing() {
    // A Ctrl click on a row toggles that row; a Shift click extends the selection to it.
    connect(SGDilky, &PieceTableView::rowToggled, this,
            [this](int row) { run([this, row] { core.selection.SGDilkyToggleRow(row); }); });
    connect(SGDilky, &PieceTableView::rowExtended, this,
            [this](int row) { run([this, row] { core.selection.SGDilkyExtendTo(row); }); });
    // This variant also records the item in groupActions, so refreshGroupEditing greys it out
    // while the table is empty.
    const auto on = [this](QAction* item, auto handler) {
        connect(item, &QAction::triggered, this, [this, handler] { run(handler); });
        groupActions.push_back(item);
    };
    auto* Upravy1 = findChild<QMenu*>(QStringLiteral("Upravy1"));
    Upravy1->addSeparator();
    // Cut and Copy put the text the core returns on the system clipboard; paste hands the
    // clipboard's text to the core.
    on(action(Upravy1, "Vyjmout1", Qt::CTRL | Qt::Key_X),
       [this] { QGuiApplication::clipboard()->setText(core.transfer.Vyjmout1Click()); });
    on(action(Upravy1, "Kopirovat1", Qt::CTRL | Qt::Key_C),
       [this] { QGuiApplication::clipboard()->setText(core.transfer.Kopirovat1Click()); });
    on(action(Upravy1, "Vlozit1", Qt::CTRL | Qt::Key_V),
       [this] { core.transfer.Vlozit1Click(QGuiApplication::clipboard()->text()); });
    Upravy1->addSeparator();
    on(action(Upravy1, "VybratVse1", Qt::CTRL | Qt::Key_A),
       [this] { core.selection.VybratVse1Click(); });
    on(action(Upravy1, "VybratTvar1", {}), [this] { core.selection.VybratTvar1Click(); });
    on(action(Upravy1, "VybratBarvu1", {}), [this] { core.selection.VybratBarvu1Click(); });

    // Pole1 needs the piece menu from buildMenu; without it findChild gives null and action()
    // would put the item on the menu bar.
    on(action(findChild<QMenu*>(QStringLiteral("Dlekmodulino1")), "Pole1",
              Qt::CTRL | Qt::SHIFT | Qt::Key_D),
       [this] { core.group.Pole1Click(); });

    auto* Scna1 = findChild<QMenu*>(QStringLiteral("Scna1"));
    // action() appends at the end; moving it before Uloit1 puts appending among the open and save
    // items. It is not in groupActions, so it stays enabled with an empty table.
    QAction* Pripojit1 = action(Scna1, "Pripojit1", {});
    Scna1->removeAction(Pripojit1);
    Scna1->insertAction(findChild<QAction*>(QStringLiteral("Uloit1")), Pripojit1);
    connect(Pripojit1, &QAction::triggered, this,
            [this] { run([this] { core.transfer.Pripojit1Click(); }); });
}

// What needs a piece is greyed out while the table holds none; pasting is always offered.
void TModulino::refreshGroupEditing() {
    // Vlozit1 stays enabled even when the table has no rows.
    const bool pieces = !core.state.SGDilky.isEmpty();
    for (QAction* item : groupActions)
        item->setEnabled(pieces || item->objectName() == QLatin1String("Vlozit1"));
}

// Placing pieces on, beside and in line with the current one; what a command says is shown.
void TModulino::buildPlacing() {
    // Here each command returns a text; a non-empty one is shown as a message. Every placing item
    // joins groupActions.
    const PlacingTexts& t = core.state.texts.placing;
    const auto on = [this](QMenu* menu, const char* name, const QString& caption,
                           const QList<QKeySequence>& keys, auto command) {
        // action() takes one key, so the full list is set after it.
        QAction* item = action(menu, name, {});
        item->setShortcuts(keys);
        item->setText(caption);
        connect(item, &QAction::triggered, this, [this, command] {
            run([this, command] {
                if (const QString said = command(); !said.isEmpty())
                    core.dialogs.message(said);
            });
        });
        groupActions.push_back(item);
    };
    Placing& placing = core.placing;
    auto* Dlekmodulino1 = findChild<QMenu*>(QStringLiteral("Dlekmodulino1"));
    // These titles come from the placing texts at build time, not from applyCaptions.
    QMenu* Umistit1 = Dlekmodulino1->addMenu(t.Umistit);
    Umistit1->setObjectName(QStringLiteral("Umistit1"));
    on(Umistit1, "Polozit1", t.Polozit, {Qt::ALT | Qt::Key_Down},
       [&placing] { return placing.Polozit1Click(); });
    on(Umistit1, "NahoruNaDilek1", t.NahoruNaDilek, {Qt::ALT | Qt::Key_Up},
       [&placing] { return placing.NahoruNaDilek1Click(); });
    QMenu* VedleDilku1 = Umistit1->addMenu(t.VedleDilku);
    using Side = Placing::Side;
    const std::tuple<const char*, QString, QKeyCombination, Side> sides[] = {
        {"VedlePlusX1", t.VedlePlusX, Qt::ALT | Qt::Key_Right, Side::PlusX},
        {"VedleMinusX1", t.VedleMinusX, Qt::ALT | Qt::Key_Left, Side::MinusX},
        {"VedlePlusZ1", t.VedlePlusZ, Qt::ALT | Qt::Key_PageDown, Side::PlusZ},
        {"VedleMinusZ1", t.VedleMinusZ, Qt::ALT | Qt::Key_PageUp, Side::MinusZ}};
    for (const auto& [name, caption, keys, side] : sides)
        on(VedleDilku1, name, caption, {keys},
           [&placing, side] { return placing.VedleDilku1Click(side); });
    QMenu* Zarovnat1 = Umistit1->addMenu(t.Zarovnat);
    QMenu* Rozmistit1 = Umistit1->addMenu(t.Rozmistit);
    using Edge = Placing::Edge;
    const std::pair<Edge, QString> edges[] = {
        {Edge::Min, t.ZarovnatMin}, {Edge::Centre, t.ZarovnatStred}, {Edge::Max, t.ZarovnatMax}};
    const std::pair<SceneAxis, const char*> axes[] = {{SceneX, "x"}, {SceneY, "y"}, {SceneZ, "z"}};
    // Three edges times three axes make nine items, with a separator after each edge's three. They
    // all share the name "Zarovnat1", so findChild on that name reaches only one. Example:
    // Edge::Centre with SceneY gives ZarovnatStred.arg("y") and liningUpKeys(Centre, SceneY).
    for (const auto& [edge, caption] : edges) {
        for (const auto& [axis, letter] : axes)
            on(Zarovnat1, "Zarovnat1", caption.arg(QLatin1String(letter)), liningUpKeys(edge, axis),
               [&placing, axis, edge] { return placing.Zarovnat1Click(axis, edge); });
        Zarovnat1->addSeparator();
    }
    // One spreading item per axis, keyed by spreadingKey.
    for (const auto& [axis, letter] : axes)
        on(Rozmistit1, "Rozmistit1", t.RozmistitPodel.arg(QLatin1String(letter)),
           {spreadingKey(axis)}, [&placing, axis] { return placing.Rozmistit1Click(axis); });
    on(findChild<QMenu*>(QStringLiteral("Upravy1")), "VybratPrekryvajici1", t.VybratPrekryvajici,
       {Qt::CTRL | Qt::SHIFT | Qt::Key_P},
       [&placing] { return placing.VybratPrekryvajici1Click(); });

    // Both items are put before Exportovat1, the instructions second, so the order is parts list,
    // instructions, export.
    auto* Scna1 = findChild<QMenu*>(QStringLiteral("Scna1"));
    QAction* SeznamDilku1 = action(Scna1, "SeznamDilku1", {});
    Scna1->removeAction(SeznamDilku1);
    Scna1->insertAction(findChild<QAction*>(QStringLiteral("Exportovat1")), SeznamDilku1);
    // The building instructions follow the parts list they end with.
    auto* NavodKeStavbe1 = findChild<QAction*>(QStringLiteral("NavodKeStavbe1"));
    Scna1->removeAction(NavodKeStavbe1);
    Scna1->insertAction(findChild<QAction*>(QStringLiteral("Exportovat1")), NavodKeStavbe1);
    connect(SeznamDilku1, &QAction::triggered, this, &TModulino::showPartsList);
    groupActions.push_back(SeznamDilku1);
}

// The scene's parts list; a double-click on a kind selects its pieces.
void TModulino::showPartsList() {
    // Finishes any cell edit first, so the list is built from committed table values.
    SGDilky->finishTyping();
    const EditorState& s = core.state;
    // Kinds are computed once, when the dialog opens. The save lambda captures its own copies of
    // kinds and texts before the kinds are moved into the dialog.
    std::vector<PartKind> kinds = partsList(s.SGDilky, s.texts, s.AxisOrder);
    const PartsListTexts texts = partsListTexts(s.texts);
    const auto save = [this, kinds, texts](bool html) {
        const EditorState& s = core.state;
        const QString name = QFileInfo(s.fileName).completeBaseName();
        const QString suffix = html ? QStringLiteral(".html") : QStringLiteral(".csv");
        // Proposes the scene's base name plus the suffix, e.g. "house.x" gives "house.csv"; an
        // unnamed scene proposes an empty name.
        const auto choice = core.dialogs.chooseFileToExport(
            name.isEmpty() ? name : name + suffix, core.session.dialogFolder,
            {html ? QStringLiteral("HTML (*.html)") : QStringLiteral("CSV (*.csv)")});
        // A cancelled file dialog saves nothing.
        if (!choice)
            return;
        // The suffix is added only when it is missing, in any case: "list.CSV" is kept and "list"
        // becomes "list.csv".
        const QString path = choice->path.endsWith(suffix, Qt::CaseInsensitive)
                                 ? choice->path
                                 : choice->path + suffix;
        // An unnamed scene is shown in the saved list under MessageTexts[3]; otherwise it is the
        // scene's file name.
        const QString shownName =
            name.isEmpty() ? s.texts.MessageTexts[3] : QFileInfo(s.fileName).fileName();
        if (const QString error = savePartsList(kinds, texts, shownName, path, html);
            !error.isEmpty())
            core.dialogs.errorReport(error);
    };
    PartsListDialog dialog(std::move(kinds), texts, save, this);
    // The chosen kind's rows become the selection, and its first row becomes the current one.
    connect(&dialog, &PartsListDialog::kindChosen, this, [this](const std::vector<int>& rows) {
        run([this, rows] { core.selection.selectRows(rows, rows.front()); });
    });
    // Runs modally; the dialog on the stack goes away when it closes.
    dialog.exec();
}

} // namespace modulino
