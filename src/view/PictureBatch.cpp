#include "PictureBatch.h"

#include "InstructionsPdf.h"
#include "KindAtlas.h"
#include "Probe.h"
#include "ScenePage.h"
#include "SceneSource.h"
#include "XiteLocation.h"

#include "Editor.h"
#include "base/SceneFile.h"
#include "base/StreamDialogs.h"
#include "base/TargetCheck.h"
#include "commands/StageStanding.h"
#include "vrml/SceneWriter.h"
#include "vrml/TextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QWebEngineView>
#include <cstdio>

namespace modulino::view {

namespace {

QJsonArray sceneUnits(const std::array<int, 3>& hundredths) {
    return {hundredths[0] / 100.0, hundredths[1] / 100.0, hundredths[2] / 100.0};
}

QJsonObject heldObject(const link::Falling& held) {
    QJsonArray pieces;
    for (int piece : held.pieces)
        pieces.append(piece);
    return {{QStringLiteral("pieces"), pieces},
            {QStringLiteral("ways"), QJsonArray::fromStringList(held.ways)}};
}

QJsonObject boxObject(const Box& box) {
    return {{QStringLiteral("min"), sceneUnits(box.min)},
            {QStringLiteral("max"), sceneUnits(box.max)}};
}

// Retiring the pieces of a big scene and collecting its garbage keep the page silent for seconds on
// a busy machine; nobody waits for the batch's page to answer at once.
constexpr int BatchHangMs = 60000;

// The pictures of the parts list's kinds, a grid of them to a square picture of this side; a
// close-up, printed a third as wide as its step's picture, square too.
constexpr int AtlasSide = 1920, CloseUpSide = 480;

// The window the page is drawn in, off the screen. Each picture is drawn on the page's canvas at
// its own size, out of the window: what the window shows the viewer composites and paints for
// nobody, a copy of every picture's pixels that also keeps the thread that fetches the pictures
// busy.
constexpr int ViewSide = 64;

// An empty scene is seen as its floor about the origin.
const Box FloorBox{{-200, 0, -200}, {200, 100, 200}};

std::vector<int> allRows(const PieceTable& table) {
    std::vector<int> rows;
    for (int row = 1; row < table.rowCount(); ++row)
        rows.push_back(row);
    return rows;
}

// The piece lines as the page holds them, from the lines as the file holds them.
QStringList pageLines(const QByteArray& pieceLines) {
    QStringList lines = decode1250(pieceLines).split(QStringLiteral("\r\n"));
    lines.removeLast(); // what follows the last line's end
    return lines;
}

} // namespace

PictureBatch::PictureBatch() = default;
PictureBatch::~PictureBatch() = default;

bool PictureBatch::start(const Options& wanted, const QString& xiteDir) {
    options = wanted;
    const QString suffix = QFileInfo(options.out).suffix().toLower();
    const QStringList suffixes = options.instructions
                                     ? QStringList{QStringLiteral("pdf"), QStringLiteral("html")}
                                     : QStringList{QStringLiteral("png")};
    if (!suffixes.contains(suffix)) {
        printTo(stderr, QStringLiteral("%1: the file must end in .%2")
                            .arg(options.out, suffixes.join(QStringLiteral(" or ."))));
        code = Probe::Unreadable;
        return false;
    }
    if (xiteDir.isEmpty()) {
        printTo(stderr, missingXiteMessage());
        code = Probe::NoXite;
        return false;
    }
    // Another user's file is never shown; the editor's reader then reads what the editor would.
    if (const SceneSource source = readSceneSource(options.file); !source.readable()) {
        printTo(stderr, source.error);
        code = Probe::Unreadable;
        return false;
    }
    dialogs = std::make_unique<StreamDialogs>();
    editor = std::make_unique<Editor>(*dialogs);
    editor->FormCreate(QDir::currentPath());
    editor->disk.lock.setMarking(false);
    editor->state.AxisOrder = options.axisOrder; // the reader rearranges the values into it
    const BuildingTexts& words = editor->state.texts.building;
    // A place that takes no file fails before the first picture, not after the last.
    if (const QString problem = targetProblem(options.out); !problem.isEmpty())
        return refused(words.TargetUnwritable.arg(options.out, problem));
    if (editor->opening.openFile(options.file) != SceneOpening::OpenResult::Opened) {
        code = Probe::Unreadable;
        return false;
    }
    const EditorState& s = editor->state;
    if (options.instructions && s.SGDilky.rowCount() <= 1)
        return refused(words.EmptyScene);
    frame = boxAround(s.SGDilky, allRows(s.SGDilky), s.AxisOrder, s.BackCornerMode);
    if (options.instructions)
        planInstructions();
    timings.planned();
    if (options.size.isEmpty())
        options.size = options.instructions ? QSize(960, 960) : QSize(1024, 768);

    // X_ITE draws only in a page that is shown; it is shown off the screen.
    view = std::make_unique<QWebEngineView>();
    page = new ScenePage(xiteDir, view.get());
    page->setLeastPatience(BatchHangMs);
    page->setEveryScenePictured(true);
    view->setPage(page);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(ViewSide, ViewSide);
    view->show();
    connect(page, &ScenePage::shown, this,
            [this](const QStringList& viewpoints) { sceneShown(viewpoints); });
    connect(page, &ScenePage::pictured, this, &PictureBatch::pictureTaken);
    connect(page, &ScenePage::failed, this, &PictureBatch::pictureFailed);
    connect(page, &ScenePage::abandoned, this,
            [this](const QString& message) { finish(Probe::NotLoaded, message); });
    // No piece is selected: the manipulators leave the pieces' trees, which a frame then draws
    // faster than when they are transparent.
    page->markPieces({}, 0);
    showPicture();
    return true;
}

bool PictureBatch::refused(const QString& message) {
    printTo(stderr, message);
    code = Probe::Unreadable;
    return false;
}

// The steps, what keeps the scene from being built as it stands (told on standard error and on a
// page of its own), how each step is seen, and the parts list.
void PictureBatch::planInstructions() {
    const EditorState& s = editor->state;
    const StageStanding standing(s.SGDilky, s.AxisOrder, s.BackCornerMode, s.texts);
    steps = planSteps(s.SGDilky, s.AxisOrder, s.BackCornerMode, options.rule, standing.check());
    const StageMovements stages = stageMovements(standing, steps);
    const std::vector<HeldPiece> held = heldPieces(stages);
    for (const QString& line :
         buildingWarnings(s.SGDilky, s.AxisOrder, s.BackCornerMode, steps, s.texts.building) +
             glueWarnings(held, s.texts))
        printTo(stderr, line);
    std::vector<int> ends;
    for (const Step& step : steps) {
        for (int row : step) {
            const auto place = piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode);
            stepBoxes.push_back(place ? std::optional(place->box) : std::nullopt);
        }
        ends.push_back(int(stepBoxes.size()));
    }
    views = stepViews(stepBoxes, ends, frame.value_or(FloorBox));
    made.cover.pieces = s.SGDilky.rowCount() - 1;
    made.cover.parts = partsList(s.SGDilky, s.texts, s.AxisOrder);
    marks = stepWarnings(s.SGDilky, s.AxisOrder, s.BackCornerMode, steps, made.cover.parts,
                         instructionsTexts(s.texts));
    addHoldMarks(marks, held, s.texts);
    holds = pictureHolds(stages, steps);
    printTo(stdout, QStringLiteral("step\t0\t%1").arg(steps.size()));
}

// Shows the scene of the next picture: the whole scene first, then every piece in the order of the
// steps, those of later steps hidden.
void PictureBatch::showPicture() {
    const EditorState& s = editor->state;
    PieceTable stepScene;
    drawn = picture > 0 ? fillStepScene(stepScene, s.SGDilky, steps, std::size_t(picture - 1)) : -1;
    showRows((picture > 0 ? stepScene : s.SGDilky).pieceRows(), picture == 0);
}

// The kinds from `kind` on that one picture shows.
std::size_t PictureBatch::kindsShown() const {
    return std::min(made.cover.parts.size() - kind, std::size_t(KindGrid::Capacity));
}

// Shows the first piece of each of the next kinds, each in its cell of the grid.
void PictureBatch::showKinds() {
    const EditorState& s = editor->state;
    std::vector<PieceRow> rows;
    for (std::size_t k = kind; k < kind + kindsShown(); ++k)
        rows.push_back(s.SGDilky.row(made.cover.parts[k].rows.front()));
    drawn = int(rows.size());
    showRows(KindGrid::placed(rows, s.AxisOrder, s.BackCornerMode), false);
}

// The pictures of the kinds shown, cut from the grid's picture, with the scene units across each.
void PictureBatch::kindsTaken(const QByteArray& bytes) {
    const EditorState& s = editor->state;
    for (QByteArray& cell : kindPictures(bytes, int(kindsShown()))) {
        const auto place = piecePlace(s.SGDilky.row(made.cover.parts[kind].rows.front()),
                                      s.AxisOrder, s.BackCornerMode);
        made.kindPictures.push_back(std::move(cell));
        made.kindSpans.push_back(place ? KindGrid::span(place->box) : 0);
        ++kind;
    }
    if (kind >= made.cover.parts.size()) {
        writeOut();
        return;
    }
    showKinds();
}

// The whole scene comes as a file; each step's scene differs from the one before in some pieces
// (the first step's in their order, the later ones in a few), which go with the picture's request:
// a piece that only moved or changed colour takes its new line in place, no scene is loaded anew.
void PictureBatch::showRows(const QList<PieceRow>& rows, bool whole) {
    const EditorState& s = editor->state;
    const SceneParts parts{s.prototyp, s.Shape2, rows, s.texts, s.AxisOrder, true};
    QByteArray pieceLines;
    WritePieces(parts, pieceLines);
    QStringList lines = pageLines(pieceLines);
    if (whole || !followsLines) {
        shownLines = std::move(lines);
        page->showScene(decode1250(composeHead(s.prototyp, s.Shape2) + pieceLines),
                        QFileInfo(options.file).absoluteFilePath(), false);
        return;
    }
    qsizetype first = 0;
    while (first < lines.size() && first < shownLines.size() && lines[first] == shownLines[first])
        ++first;
    QJsonObject request = pictureRequest();
    request[QStringLiteral("pieces")] =
        QJsonObject{{QStringLiteral("first"), int(first)},
                    {QStringLiteral("lines"), QJsonArray::fromStringList(lines.sliced(first))},
                    {QStringLiteral("count"), int(shownLines.size())}};
    shownLines = std::move(lines);
    linesSent = true;
    page->takePicture(request);
    timings.requestSent();
}

// A page that cannot follow the step's lines (a piece line it does not take for one, say one of an
// unknown shape) is sent each step's scene whole from then on.
void PictureBatch::pictureFailed(const QString& message) {
    if (!std::exchange(linesSent, false)) {
        finish(Probe::NotLoaded, message);
        return;
    }
    followsLines = false;
    if (shot == Shot::Kind)
        showKinds();
    else
        showPicture();
}

void PictureBatch::sceneShown(const QStringList& viewpoints) {
    timings.firstShown();
    if (!options.viewpoint.isEmpty()) {
        viewpoint = int(viewpoints.indexOf(options.viewpoint));
        if (viewpoint < 0) {
            finish(Probe::Unreadable, QStringLiteral("%1: no viewpoint \"%2\"; the scene has: %3")
                                          .arg(options.file, options.viewpoint,
                                               viewpoints.join(QStringLiteral(", "))));
            return;
        }
    }
    page->takePicture(pictureRequest());
    timings.requestSent();
}

QJsonObject PictureBatch::pictureRequest() const {
    QJsonObject request{{QStringLiteral("width"), options.size.width()},
                        {QStringLiteral("height"), options.size.height()}};
    request[QStringLiteral("sole")] = true; // the next picture asks for its own frame
    // The canvas takes the picture's size out of the small window, and keeps it for the next.
    request[QStringLiteral("resize")] = true;
    request[QStringLiteral("keepSize")] = true;
    if (viewpoint >= 0)
        request[QStringLiteral("viewpoint")] = viewpoint;
    else
        request[QStringLiteral("frame")] = boxObject(frame.value_or(FloorBox));
    if (!options.instructions || shot == Shot::Cover)
        return request;
    // The many pictures of instructions are drawn without multisampling (several times faster
    // where the page draws without a graphics card, and edges a little rougher) and handed over
    // as JPEG, as the PDF holds them.
    request[QStringLiteral("multisampling")] = 0;
    request[QStringLiteral("jpeg")] = true;
    request[QStringLiteral("drawn")] = drawn;
    const EditorState& s = editor->state;
    if (shot == Shot::Kind) {
        request[QStringLiteral("width")] = request[QStringLiteral("height")] = AtlasSide;
        request[QStringLiteral("frame")] = boxObject(KindGrid::frame());
        request[QStringLiteral("fieldOfView")] = KindGrid::LensDegrees;
        request[QStringLiteral("azimuth")] = cornerAzimuth(0);
        request[QStringLiteral("bare")] = true;
        request[QStringLiteral("outlines")] = QJsonArray();
        request[QStringLiteral("seeThrough")] = QJsonArray();
        request[QStringLiteral("held")] = heldObject({});
        return request;
    }
    const StepView& view = views[std::size_t(picture - 1)];
    request[QStringLiteral("azimuth")] = cornerAzimuth(view.corner);
    if (shot == Shot::CloseUp && view.closeUp) {
        request[QStringLiteral("frame")] = boxObject(*view.closeUp);
        request[QStringLiteral("width")] = request[QStringLiteral("height")] = CloseUpSide;
    }
    QJsonArray outlines;
    for (int row : steps[std::size_t(picture - 1)])
        if (const auto place = piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode))
            outlines.append(boxObject(place->box));
    request[QStringLiteral("outlines")] = outlines;
    // A piece to hold is marked, and drawn whole so that the child sees which one it is.
    const link::Falling& held = holds[std::size_t(picture - 1)];
    request[QStringLiteral("held")] = heldObject(held);
    QJsonArray seeThrough;
    for (int piece : view.seeThrough) {
        if (held.pieces.contains(piece + 1))
            continue;
        QJsonObject ghost = boxObject(*stepBoxes[std::size_t(piece)]);
        ghost[QStringLiteral("piece")] = piece;
        seeThrough.append(ghost);
    }
    request[QStringLiteral("seeThrough")] = seeThrough;
    return request;
}

void PictureBatch::pictureTaken(const QByteArray& bytes, const QList<int>& milliseconds,
                                int frames) {
    timings.pictureCame(milliseconds, frames);
    linesSent = false;
    if (!options.instructions) {
        made.cover.picture = bytes;
        writeOut();
        return;
    }
    switch (shot) {
    case Shot::Cover:
        made.cover.picture = bytes;
        nextStep();
        return;
    case Shot::Step:
        stepTaken(bytes);
        return;
    case Shot::CloseUp:
        made.steps[std::size_t(picture - 1)].closeUp = bytes;
        nextCloseUp();
        return;
    case Shot::Kind:
        kindsTaken(bytes);
        return;
    }
}

void PictureBatch::stepTaken(const QByteArray& bytes) {
    const std::size_t s = std::size_t(picture - 1);
    InstructionsPage& shown = made.steps.emplace_back();
    shown.turn = quarterTurns(s > 0 ? views[s - 1].corner : 0, views[s].corner);
    shown.picture = bytes;
    shown.pieces = int(steps[s].size());
    shown.parts = stepParts(made.cover.parts, steps[s]);
    shown.marks = marks[s];
    printTo(stdout, QStringLiteral("step\t%1\t%2").arg(picture).arg(steps.size()));
    nextStep();
}

// The next step's picture, or after the last the close-ups.
void PictureBatch::nextStep() {
    if (std::size_t(picture) < steps.size()) {
        ++picture;
        shot = Shot::Step;
        showPicture();
        return;
    }
    picture = 0;
    nextCloseUp();
}

// The close-up of the next step that has one, all at their smaller size one after another (a
// canvas resized costs a frame), each with its step's scene; after the last the kinds' pictures.
void PictureBatch::nextCloseUp() {
    while (std::size_t(picture) < steps.size())
        if (views[std::size_t(picture++)].closeUp) {
            shot = Shot::CloseUp;
            showPicture();
            return;
        }
    shot = Shot::Kind;
    kind = 0;
    if (made.cover.parts.empty()) {
        writeOut();
        return;
    }
    showKinds();
}

void PictureBatch::writeOut() {
    QByteArray bytes = made.cover.picture;
    if (options.instructions) {
        made.sceneName = QFileInfo(options.file).fileName();
        const InstructionsTexts texts = instructionsTexts(editor->state.texts);
        bytes = options.out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                    ? instructionsPdf(made, texts, options.paper)
                    : instructionsHtml(made, texts);
    }
    const QString error = writeWholeFile(options.out, bytes);
    timings.written();
    timings.tell();
    finish(error.isEmpty() ? Probe::Done : Probe::Unreadable, error);
}

void PictureBatch::finish(int exit, const QString& message) {
    if (!message.isEmpty())
        printTo(stderr, message);
    code = exit;
    QCoreApplication::exit(code);
}

} // namespace modulino::view
