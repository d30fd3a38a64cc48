
#include "TModulino.h"
#include "TModulinoParts.h"

#include "Accessibility.h"
#include "ColourSwatch.h"
#include "DialogLanguage.h"
#include "PieceTableView.h"
#include "QtDialogs.h"
#include "ShapeCombo.h"
#include "UpDownArrows.h"
#include "ViewLinkServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSessionManager>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace modulino {

namespace {

constexpr QPoint FirstPlace{307, 117};

// Liberation Sans (Debian's fonts-liberation2) has Arial's metrics, close enough to the
// "MS Sans Serif" the window was laid out for that every text fits its place at 13 pixels.
QFont windowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("Arial"),
                      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    return pixelFont(font, 13);
}

// Ctrl or Alt with a key of the number row, where a keyboard such as the Czech one types a letter
// rather than the digit ("+ěščřžýáíé"): the window's command of that digit, found by the key's
// place (X's key codes 10 to 19 for 1 to 0 on every PC keyboard).
QAction* numberRowCommand(const QWidget* window, const QKeyEvent* event) {
    constexpr quint32 FirstKey = 10, LastKey = 19;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const quint32 place = event->nativeScanCode();
    if (!(held & (Qt::ControlModifier | Qt::AltModifier)) || place < FirstKey || place > LastKey ||
        (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9))
        return nullptr;
    const QKeySequence digit(held | Qt::Key(Qt::Key_0 + int(place - FirstKey + 1) % 10));
    for (QAction* item : window->findChildren<QAction*>())
        if (item->isEnabled() && item->shortcuts().contains(digit))
            return item;
    return nullptr;
}

} // namespace

TModulino::TModulino(UserDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent)
    , ownDialogs(dialogs ? nullptr : std::make_unique<QtDialogs>(this))
    , core(dialogs ? *dialogs : *ownDialogs) {
    setObjectName(QStringLiteral("Modulino"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    setWindowIcon(QIcon(QStringLiteral(":/modulino.svg")));
    installAccessibility();
    core.FormCreate(QDir::currentPath());
    speakInDialogs(core.state.texts.QtLanguage);
    if (ownDialogs)
        ownDialogs->longNameNote = core.state.texts.notices.NameTooLong;
    linkToView();

    client = new QWidget(this);
    client->setMinimumSize(ClientSize);
    setCentralWidget(client);
    buildHeader();
    buildEditingRow();
    buildTable();
    buildRightColumn();
    buildHelpPanel();
    buildOptionsArea();
    buildMenu();
    buildGroupEditing();
    buildPlacing();
    buildPalette();
    buildHiding();
    buildStanding();
    buildDrawing();
    buildSpeaking();
    stackControls();
    applyCaptions();
    buildMenuKeys();
    refresh();

    resize(minimumSizeHint());
    move(FirstPlace);
    qApp->installEventFilter(this);
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TModulino::commitData);
#endif
}

TModulino::~TModulino() {
    qApp->removeEventFilter(this);
    delete takeCentralWidget(); // the controls read the core, which goes before the window does
}

void TModulino::runHandler(const std::function<void()>& handler) {
    run(handler);
}

void TModulino::runCommand(const std::function<void()>& handler) {
    run(handler);
}

void TModulino::openFile(const QString& path) {
    run([this, path = QFileInfo(path).absoluteFilePath()] {
        // Only a restored recovery copy is unsaved here; it goes only when the user says so.
        const EditorState& s = core.state;
        if (s.SceneSaved || core.dialogs.confirm(s.texts.MessageTexts[2]))
            core.opening.openFile(path);
    });
}

void TModulino::offerRecovery() {
    run([this] { core.offerRecovery(); });
}

void TModulino::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closed)
        runWhileTyping([this] { core.FormActivate(); });
}

QLabel* TModulino::label(QWidget* parent, const char* name, int x, int y) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    if (parent == client)
        graphicControls.push_back(label);
    return label;
}

QPushButton* TModulino::button(const char* name, const QRect& place, const QString& hint) {
    auto* button = new QPushButton(client);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setToolTip(hint);
    return button;
}

// The table takes the height the window has beyond its first size, in more rows; its columns
// keep their widths. The help panel keeps to the table's lower part, every other control to its
// place beside the table's top.
void TModulino::fitToClientArea() {
    const int extraHeight = std::max(0, client->height() - ClientSize.height());
    SGDilky->setFixedHeight(PieceTableView::Height + extraHeight);
    PHelp->move(HelpPlace + QPoint(0, extraHeight));
    placeAnnouncer(extraHeight);
}

// Labels and swatches lie beneath the windowed controls; overlapping windowed controls stack
// from the table up.
void TModulino::stackControls() {
    for (auto it = graphicControls.rbegin(); it != graphicControls.rend(); ++it)
        (*it)->lower();
    for (QWidget* control :
         std::initializer_list<QWidget*>{SGDilky, PHelp, poloha, bezvoleb, volby})
        control->raise();
}

void TModulino::refresh() {
    const EditorState& s = core.state;
    setLabelText(jmeno, s.jmeno);
    varovani->setText(displayText(s.varovani));
    varovani->setVisible(!s.varovani.isEmpty()); // no empty label for a screen reader
    {
        const QSignalBlocker quiet(Tvar);
        Tvar->setCurrentIndex(s.Tvar.selected < Tvar->count() ? s.Tvar.selected : -1);
        Tvar->setShownText(s.Tvar.text);
    }
    {
        const QSignalBlocker quiet(CBovl);
        CBovl->setChecked(s.CBovl);
    }
    {
        const QSignalBlocker quiet(CBSkryt);
        CBSkryt->setChecked(s.CBSkryt);
    }
    for (std::size_t i = 0; i < upDowns.size(); ++i)
        upDowns[i]->setValue(s.upDowns[i]);
    Shape1->setColour(s.Shape1);
    Shape2->setColour(s.Shape2);
    PHelp->setVisible(s.PHelpVisible);
    SGDilky->followTable();
    Zpet1->setEnabled(s.history.canUndo());
    Znovu1->setEnabled(s.history.canRedo());
    Duplikovat1->setEnabled(!s.SGDilky.isEmpty());
    refreshOptions();
    refreshGroupEditing();
    refreshPalette();
    refreshSpeaking();
    followScene();
    refreshStanding();
}

void TModulino::closeEvent(QCloseEvent* event) {
    if (!closed) {
        bool mayClose = closeApproved;
        if (!mayClose)
            run([this, &mayClose] { mayClose = core.lifecycle.FormCloseQuery(); });
        if (!mayClose) {
            event->ignore();
            return;
        }
        core.preview.stop(); // no write may come after the preview file is deleted
        viewLink->close();
        core.lifecycle.FormClose();
        closed = true;
    }
    event->accept();
}

// The session's end passes the same close query as every other way of closing.
void TModulino::commitData(QSessionManager& manager) {
#if QT_CONFIG(sessionmanager)
    if (closed || closeApproved || !manager.allowsInteraction())
        return;
    bool mayClose = false;
    run([this, &mayClose] { mayClose = core.lifecycle.FormCloseQuery(); });
    manager.release();
    if (mayClose)
        closeApproved = true;
    else
        manager.cancel();
#else
    Q_UNUSED(manager);
#endif
}

// While the table has the focus every wheel event in the window is the table's; the table
// itself never scrolls by the wheel.
bool TModulino::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client && event->type() == QEvent::Resize)
        fitToClientArea();
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        if (QAction* command = numberRowCommand(this, static_cast<QKeyEvent*>(event))) {
            command->trigger();
            return true;
        }
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this) {
            if (SGDilky->hasFocus()) {
                SGDilky->takeWheel(static_cast<QWheelEvent*>(event));
                return true;
            }
            if (widget == SGDilky || SGDilky->isAncestorOf(widget))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace modulino
