#include "ViewerWindow.h"

#include "ClipboardGuard.h"
#include "EditorLink.h"
#include "FreezeWatch.h"
#include "Language.h"
#include "NetworkWall.h"
#include "PictureSaving.h"
#include "PointerJudge.h"
#include "Probe.h"
#include "Restart.h"
#include "ScenePage.h"
#include "SceneSource.h"
#include "SpokenScene.h"
#include "UserPointer.h"
#include "ViewDrawing.h"
#include "ViewPalette.h"
#include "XiteLocation.h"
#include "base/Hundredths.h"
#include "base/PieceRow.h"
#include "vrml/PieceBox.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QWebEngineView>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>
#include <malloc.h>

namespace modulino::view {

namespace {

// The editor rewrites its preview file at every F3; a short pause lets the write finish.
constexpr int ReloadDelayMs = 100;
// A window being dragged moves many times a second: its place is told after this pause.
constexpr int PlaceReportDelayMs = 500;

QString titleFor(const QString& sceneName) {
    return QStringLiteral("%1 — Modulino").arg(sceneName);
}

} // namespace

ViewerWindow::ViewerWindow(const QString& path, const QString& xiteDir)
    : filePath(QFileInfo(path).absoluteFilePath()) {
    setWindowTitle(titleFor(QFileInfo(filePath).fileName()));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("modulino-view")));
    placeReport.setSingleShot(true);
    placeReport.setInterval(PlaceReportDelayMs);
    connect(&placeReport, &QTimer::timeout, this, &ViewerWindow::reportPlace);
    resize(900, 680);

    stack = new QStackedWidget(this);
    view = new QWebEngineView(stack);
    message = new QLabel(stack);
    // X_ITE points at the place of a fault with a caret under the line: keep its columns.
    message->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    message->setTextFormat(Qt::PlainText); // what the page reports is never markup
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setMargin(24);
    stack->addWidget(view);
    stack->addWidget(message);
    setCentralWidget(stack);
    buildToolBar();

    if (xiteDir.isEmpty()) {
        showMessage(missingXiteMessage());
        return;
    }
    ClipboardGuard::install();
    page = new ScenePage(xiteDir, this);
    view->setPage(page);
    connect(page, &ScenePage::shown, this, &ViewerWindow::sceneShown);
    new PictureSaving(this, view, page);
    connect(page, &ScenePage::progress, this, [this](int made, int total) {
        statusBar()->showMessage(texts().LoadingProgress.arg(made).arg(total));
    });
    connect(page, &ScenePage::failed, this, [this](const QString& reason) {
        scenesUnanswered = 0;
        showMessage(texts().NotLoaded + QStringLiteral("\n\n") + reason);
    });
    connect(page, &ScenePage::abandoned, this, &ViewerWindow::pageEnded);
    connect(&reading, &QFutureWatcher<SceneSource>::finished, this, &ViewerWindow::sourceRead);
    if (!networkWalled())
        statusBar()->addPermanentWidget(new QLabel(texts().NoNetworkWall, this));
    followFile();
    linkToEditor();
    if (const auto frozen = restart::frozenVersion(); frozen && frozen->first == filePath)
        frozenFile = frozen->second;
    reload();
}

// The editor that writes this file, if any: it marks its selection here and takes picks and drags,
// each only when it follows the user's own press and release in the view.
void ViewerWindow::linkToEditor() {
    editor = new EditorLink(filePath, this);
    pointer = new UserPointer(view);
    connect(editor, &EditorLink::selected, page, &ScenePage::markPieces);
    connect(editor, &EditorLink::frameRequested, page, &ScenePage::frameMark);
    connect(editor, &EditorLink::hiddenTold, page, &ScenePage::hidePieces);
    connect(editor, &EditorLink::fallingTold, page, &ScenePage::markFalling);
    connect(editor, &EditorLink::previewWritten, this, &ViewerWindow::previewWritten);
    connect(editor, &EditorLink::lost, this, &ViewerWindow::editorGone);
    connect(editor, &EditorLink::placeTold, this, &ViewerWindow::placeBesideEditor);
    connect(editor, &EditorLink::keysTold, this, &ViewerWindow::takeEditorKeys);
    auto* judge = new PointerJudge(
        pointer, editor, [this] { return page->shownPieceLines(); }, this);
    connect(page, &ScenePage::claimed, judge, &PointerJudge::judge);
    connect(editor, &EditorLink::cornerTold, page, &ScenePage::setBackCorner);
    new ViewPalette(this, view, page, editor, options);
    new ViewDrawing(this, page, editor, options);
    connect(editor, &EditorLink::statusTold, this,
            [this](const link::DragStatus& told) { dragStatus = told; });
    // Stands until the next scene is loaded.
    connect(editor, &EditorLink::previewFailed, this,
            [this](const QString& reason) { statusBar()->showMessage(reason); });
    connect(page, &ScenePage::moving, this, &ViewerWindow::showMoving);
    connect(page, &ScenePage::sizing, this, &ViewerWindow::showSizing);
    // A piece drawn says its size as it grows, to a screen reader too.
    connect(page, &ScenePage::drawing, this, [this](int piece, const std::array<int, 3>& size) {
        const QString before = statusBar()->currentMessage();
        showSizing(piece, size);
        if (piece > 0 && statusBar()->currentMessage() != before) {
            QAccessibleEvent said(statusBar(), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&said);
        }
    });
    // Ins over the view: the page says where the new piece rests, and is believed once per Ins.
    connect(page, &ScenePage::newPieceAt, editor,
            [this](const std::optional<std::array<int, 3>>& at) {
                if (!addAsked.isValid() || addAsked.hasExpired(UserPointer::AnswerWithinMs))
                    return;
                addAsked.invalidate();
                if (at)
                    editor->send(link::Add{*at, std::nullopt});
                else
                    editor->send(link::Key{addKeys});
            });
}

// A dragged piece's position as the table shows it, in the axis convention in force, and what it
// touches.
void ViewerWindow::showMoving(int piece, const std::array<int, 3>& position,
                              const QList<int>& touches, bool onFloor) {
    if (piece < 1 || dragStatus.position.isEmpty()) {
        statusBar()->clearMessage();
        return;
    }
    QStringList cells;
    for (int column = PieceRow::XColumn; column <= PieceRow::ZColumn; ++column)
        for (int axis = 0; axis < 3; ++axis)
            if (positionColumn(axis, dragStatus.axisOrder) == column)
                cells << QStringLiteral("%1 %2")
                             .arg(QChar(u'x' + (column - PieceRow::XColumn)))
                             .arg(HundredthsText(position[std::size_t(axis)]));
    QStringList parts{dragStatus.position.arg(piece).arg(cells.join(QStringLiteral("  ")))};
    if (!touches.isEmpty()) {
        QStringList numbers;
        for (int touched : touches)
            numbers << QString::number(touched);
        parts << dragStatus.touches.arg(numbers.join(QStringLiteral(", ")));
    }
    if (onFloor)
        parts << dragStatus.onFloor;
    statusBar()->showMessage(parts.join(QStringLiteral(" · ")));
}

// A piece's size while a size handle is dragged, as the table shows it.
void ViewerWindow::showSizing(int piece, const std::array<int, 3>& size) {
    if (piece < 1 || dragStatus.size.isEmpty()) {
        statusBar()->clearMessage();
        return;
    }
    QStringList cells;
    for (int column = PieceRow::RxColumn; column <= PieceRow::RzColumn; ++column)
        for (int axis = 0; axis < 3; ++axis)
            if (sizeColumn(axis, dragStatus.axisOrder) == column)
                cells << QStringLiteral("r%1 %2")
                             .arg(QChar(u'x' + (column - PieceRow::RxColumn)))
                             .arg(HundredthsText(size[std::size_t(axis)]));
    statusBar()->showMessage(dragStatus.size.arg(piece).arg(cells.join(QStringLiteral("  "))));
}

// The editor's keys go to the editor as pressed there, as it names them: they are actions of the
// window, which the key reaches before the page does, so the page can neither press them nor keep
// them from the editor. A key the window has for itself (Home, the shapes' digits) stays its own.
void ViewerWindow::takeEditorKeys(const link::Keys& told) {
    qDeleteAll(editorKeys);
    editorKeys.clear();
    QList<QKeySequence> own;
    for (const QAction* action : findChildren<QAction*>())
        own << action->shortcuts();
    for (const QString& text : told.keys) {
        const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
        if (keys.isEmpty() || own.contains(keys))
            continue;
        own << keys;
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const bool adds = told.add.contains(text);
        connect(action, &QAction::triggered, editor, [this, text, adds] {
            if (!editor->linked())
                return;
            // Adding a piece over the view puts it on the surface under the pointer; the page
            // answers where.
            if (adds && view->rect().contains(view->mapFromGlobal(QCursor::pos()))) {
                addAsked.start();
                addKeys = text;
                page->placeNewPiece();
                return;
            }
            editor->send(link::Key{text});
        });
        addAction(action);
        editorKeys << action;
    }
}

// Beside the editor, or where the user last put a view of it; on the editor's screen.
void ViewerWindow::placeBesideEditor(const link::Place& place) {
    const QRect frame = place.view
                            ? link::keptOn(*place.view, place.screen)
                            : link::placeBeside(place.editor, place.screen, frameGeometry().size());
    const QMargins margins(geometry().left() - frameGeometry().left(),
                           geometry().top() - frameGeometry().top(),
                           frameGeometry().right() - geometry().right(),
                           frameGeometry().bottom() - geometry().bottom());
    setGeometry(frame - margins);
    placedAt = frame;
}

void ViewerWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placeReport.start();
}

void ViewerWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeReport.start();
}

// A place the user chose is kept by the editor for its next view, each place once.
void ViewerWindow::reportPlace() {
    if (!editor || !editor->linked() || !isVisible() || frameGeometry() == placedAt)
        return;
    placedAt = frameGeometry();
    editor->send(link::Moved{placedAt});
}

void ViewerWindow::previewWritten(const FileIdentity& file, const QString& sceneName) {
    setWindowTitle(titleFor(sceneName));
    written = file;
    if (shownFile != file)
        reload();
}

// The preview is nobody's now: the window goes with its editor.
void ViewerWindow::editorGone() {
    written.reset();
    setWindowTitle(titleFor(QFileInfo(filePath).fileName()));
    reloadDelay.stop();
    if (const QStringList paths = watcher.files() + watcher.directories(); !paths.isEmpty())
        watcher.removePaths(paths);
    close();
}

void ViewerWindow::buildToolBar() {
    QToolBar* bar = addToolBar(texts().ViewpointsBar);
    options = bar;
    bar->setMovable(false);
    bar->addWidget(new QLabel(texts().ViewpointLabel + QLatin1Char(' '), bar));
    viewpoints = new QComboBox(bar);
    viewpoints->setMinimumContentsLength(16);
    viewpoints->setAccessibleName(texts().ViewpointLabel);
    bar->addWidget(viewpoints);
    connect(viewpoints, &QComboBox::activated, this, [this](int index) {
        page->bindViewpoint(index);
        view->setFocus();
    });
    auto* home = new QAction(this);
    home->setShortcut(Qt::Key_Home);
    home->setShortcutContext(Qt::WindowShortcut);
    connect(home, &QAction::triggered, this, [this] {
        if (!page)
            return;
        page->goHome();
        viewpoints->setCurrentIndex(0); // the view's own viewpoint is the first
    });
    addAction(home);
    bar->addSeparator();
    QAction* selectedOnly = bar->addAction(texts().SelectedControlsOnly);
    selectedOnly->setObjectName(QStringLiteral("selectedControlsOnly"));
    selectedOnly->setCheckable(true);
    selectedOnly->setChecked(true);
    connect(selectedOnly, &QAction::toggled, this, [this](bool on) {
        if (page)
            page->showManipulatorsOfSelectionOnly(on);
    });
}

void ViewerWindow::followFile() {
    reloadDelay.setSingleShot(true);
    reloadDelay.setInterval(ReloadDelayMs);
    connect(&reloadDelay, &QTimer::timeout, this, &ViewerWindow::reload);
    watch();
    auto changed = [this] {
        if (!watcher.files().contains(filePath) && QFileInfo::exists(filePath))
            watcher.addPath(filePath);
        reloadDelay.start();
    };
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this, changed] {
        if (QFileInfo(filePath).lastModified() != lastSeen)
            changed();
    });
}

// Watching the folder too notices a file that was replaced or created again.
void ViewerWindow::watch() {
    if (watcher.directories().isEmpty())
        watcher.addPath(QFileInfo(filePath).absolutePath());
    if (watcher.files().isEmpty() && QFileInfo::exists(filePath))
        watcher.addPath(filePath);
}

void ViewerWindow::reload() {
    if (!page)
        return;
    watch();
    lastSeen = QFileInfo(filePath).lastModified();
    editor->connectToEditor();
    // The file is read on a thread of its own: a slow disk never holds the window.
    if (reading.isRunning()) {
        readAgain = true;
        return;
    }
    reading.setFuture(QtConcurrent::run(readSceneSource, filePath));
}

void ViewerWindow::sourceRead() {
    if (std::exchange(readAgain, false)) {
        reload(); // the file changed while it was read
        return;
    }
    const SceneSource source = reading.result();
    // A linked editor's preview is shown as the editor wrote it, once: anything else at its name
    // waits for the editor's word, which a file being written gets when it is whole.
    if (editor->linked() && (source.file != written || source.file == shownFile))
        return;
    if (!source.readable()) {
        showMessage(texts().Unreadable + QStringLiteral("\n\n") + source.error);
        return;
    }
    shownFile = source.file;
    // Started anew after the drawing of this file froze: that version waits for the next, which
    // is shown with the note of why the view started anew.
    if (frozenFile) {
        const QString why = texts().NoFrames.arg(FreezeWatch::LimitMs / 1000);
        const bool told = std::exchange(frozenTold, true);
        if (source.file == *frozenFile) {
            if (!told)
                showMessage(why);
            return;
        }
        frozenFile.reset();
        if (!told) {
            report({QStringLiteral("message"), why.simplified()});
            endedNote = why;
        }
    }
    statusBar()->showMessage(texts().Loading.arg(source.pieces));
    shownPieces = source.pieces;
    // X_ITE draws, and runs the scripts, only while its view is visible.
    stack->setCurrentWidget(view);
    ++scenesUnanswered;
    page->showScene(source, filePath, everShown);
    view->setAccessibleName(windowTitle());
    view->setAccessibleDescription(spokenScene(source.text, source.pieces));
}

// The page was ended and is made again at once. A version of the file that came meanwhile is shown
// in the new one, and so is the same file once more when the page did not end for the scene's
// doing; the failure is said in the status bar then. Otherwise the window says why it ended.
void ViewerWindow::pageEnded(const QString& why, bool byWatchdog) {
    const bool newerVersion = std::exchange(scenesUnanswered, 0) > 1;
    const bool again =
        newerVersion || (!byWatchdog && std::exchange(endedFile, shownFile) != shownFile);
    if (!again) {
        showMessage(why);
        return;
    }
    report({QStringLiteral("message"), why.simplified()});
    endedNote = why;
    shownFile.reset();
    reload();
}

void ViewerWindow::showMessage(const QString& text) {
    report({QStringLiteral("message"), text.simplified()});
    statusBar()->clearMessage();
    viewpoints->clear();
    message->setText(text);
    stack->setCurrentWidget(message);
}

// MODULINO_VIEW_TIMINGS=1 prints each outcome on standard output, for the benchmark and tests.
void ViewerWindow::report(const QStringList& cells) {
    static const bool timings = qEnvironmentVariableIntValue("MODULINO_VIEW_TIMINGS") != 0;
    if (timings) {
        printTo(stdout, cells.join(QLatin1Char('\t')));
    }
}

void ViewerWindow::sceneShown(const QStringList& names, int bound, const QList<int>& milliseconds) {
    QStringList cells{QStringLiteral("shown"), QString::number(shownPieces)};
    for (int ms : milliseconds)
        cells << QString::number(ms);
    report(cells); // where the time went: parse or update, world, first frames
    // What each version freed goes back to the system: the drawing threads' allocators would keep
    // it, and a long followed session grew by it.
    ::malloc_trim(0);
    scenesUnanswered = 0;
    everShown = true;
    endedFile.reset();
    editor->connectToEditor(); // an editor that started listening after it opened this file
    statusBar()->clearMessage();
    if (!endedNote.isEmpty())
        statusBar()->showMessage(std::exchange(endedNote, {}));
    stack->setCurrentWidget(view);
    viewpoints->clear();
    for (const QString& name : names)
        viewpoints->addItem(texts().viewpointName(name));
    viewpoints->setCurrentIndex(bound);
}

} // namespace modulino::view
