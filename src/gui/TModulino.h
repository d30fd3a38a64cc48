#pragma once

#include "Editor.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSessionManager;

namespace modulino {

class Announcer;
class ColourSwatch;
class PaletteBar;
class PieceTableView;
class QtDialogs;
class ShapeCombo;
class UpDownArrows;
class ViewLinkServer;

// The program's one window. It owns no scene state: every user event runs one handler of the
// core, and then the window redraws from the core's state.
class TModulino : public QMainWindow {
    Q_OBJECT
public:
    // The client area at the start, and the least it may shrink to.
    static constexpr QSize ClientSize{682, 505};

    // With `dialogs` the core asks its questions there (tests); otherwise through real dialogs.
    explicit TModulino(UserDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TModulino() override;

    Editor& editor() { return core; }
    // Shows the core's state: texts, ticks, colours, selection, visible panels.
    void refresh();
    // Opens the scene at `path` as "Načíst" does once its dialog has chosen the file.
    void openFile(const QString& path);
    // At start-up, before any file: offers the recovery copies left by editors that ended.
    void offerRecovery();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Becoming active, the window looks whether its file was changed on disk.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Handler> void run(Handler&& handler);
    void runHandler(const std::function<void()>& handler); // run() for other files
    // For what leaves a value being typed as it is: the pointer's moves, the typed value itself.
    template <typename Handler> void runWhileTyping(Handler&& handler);
    // As run, for the window's parts built in files of their own.
    void runCommand(const std::function<void()>& handler);

    void buildHeader();
    void buildEditingRow();
    void buildTable();
    void buildRightColumn();
    void buildHelpPanel();
    void buildOptionsArea();
    void buildAxisPanel();
    QLabel* letter(QWidget* parent, const char* name, QPoint place);
    void buildMenu();
    void keepMenuBarHeight();
    void buildMenuKeys();
    void stackControls();
    void fitToClientArea();
    void applyCaptions();
    void refreshOptions();
    void linkToView();
    // The commands that keys pressed in the view press here, and their keys for the view.
    std::vector<QAction*> commandsFromView() const;
    link::Keys keysForView() const;
    void pressedInView(const QString& keys);
    void followScene();
    void buildGroupEditing();
    void buildPlacing();
    void showPartsList();
    // The palette bar under the menu, "Přidat podle palety", F2 from anywhere and the key list.
    void buildPalette();
    void buildPaletteKeys(QMenu* pieceMenu);
    void sayWhatStays();
    void showPalette(bool shown);
    void refreshPalette();
    void typeSizes();
    void showKeys();
    // "Zobrazit": hiding pieces in the view, H, Shift+H and Alt+H.
    void buildHiding();
    void buildStanding();
    void refreshStanding();
    void announceStanding();
    // "Kreslit dílky" (D): drawing new pieces in the view, turned on and off here or there.
    void buildDrawing();
    void drawingAsked(bool on);
    std::vector<QAction*> drawingKeys; // enabled while drawing is on
    void refreshGroupEditing();
    void commitData(QSessionManager& manager);
    // For screen readers and the keyboard: the status line that says each result, menu items
    // for the options that are otherwise only pictures, the scene's description, and the focus
    // that goes to the table after a command adds or places pieces.
    void buildSpeaking();
    void refreshSpeaking();
    void announce(const QString& text);
    // While one lives, what the handlers say is kept and said as one when it ends.
    class OneUtterance {
    public:
        explicit OneUtterance(TModulino& window);
        ~OneUtterance();
        OneUtterance(const OneUtterance&) = delete;
        OneUtterance& operator=(const OneUtterance&) = delete;

    private:
        TModulino& window;
    };
    void placeAnnouncer(int extraHeight);
    void showDescription();

    QLabel* label(QWidget* parent, const char* name, int x, int y);
    QAction* action(QMenu* menu, const char* name, const QKeySequence& shortcut);
    QPushButton* button(const char* name, const QRect& place, const QString& hint);

    std::unique_ptr<QtDialogs> ownDialogs;
    Editor core;
    bool closeApproved = false; // the session's end already passed the close query
    bool closed = false;

    QWidget* client = nullptr;
    std::vector<QWidget*> graphicControls; // labels, pictures and swatches, beneath the rest

    QLabel* jmeno = nullptr;
    QLabel* varovani = nullptr;
    ColourSwatch* Shape1 = nullptr;
    ColourSwatch* Shape2 = nullptr;
    ShapeCombo* Tvar = nullptr;
    std::array<UpDownArrows*, 6> upDowns{};
    QCheckBox* CBovl = nullptr;
    QCheckBox* CBSkryt = nullptr;
    PieceTableView* SGDilky = nullptr;
    QFrame* PHelp = nullptr;

    QWidget* Image1 = nullptr;
    QWidget* Image2 = nullptr;
    QWidget* Image3 = nullptr;
    QLabel* lbBod = nullptr;
    QLabel* lbUp = nullptr;
    QLabel* lbRight = nullptr;
    QLabel* lbFront = nullptr;
    QPushButton* bezvoleb = nullptr;
    QFrame* poloha = nullptr;
    std::array<QWidget*, 3> axisFrames{}; // ShXYZ, ShXZY, ShYZX
    QFrame* volby = nullptr;
    QAction* Zpet1 = nullptr;
    QAction* Znovu1 = nullptr;
    QAction* Duplikovat1 = nullptr;
    ViewLinkServer* viewLink = nullptr;
    PaletteBar* paletteBar = nullptr;
    std::vector<QAction*> groupActions; // greyed out with an empty table
    Announcer* announcer = nullptr;
    int standingShown = 0; // the version of the standing marks the table and the view show
    QString standingSaid;  // what "Stojí to?" found, said after the handler
    std::array<QAction*, 2> cornerActions{}; // front, back
    std::array<QAction*, 3> axisActions{};
    int utterances = 0;     // OneUtterance objects alive
    QStringList heldSpeech; // what they keep
};

} // namespace modulino
