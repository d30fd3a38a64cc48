#include "PictureBatch.h"

#include "InstructionsPdf.h"
#include "Probe.h"
#include "ScenePage.h"
#include "SceneSource.h"
#include "XiteLocation.h"

#include "Editor.h"
#include "base/SceneFile.h"
#include "base/StreamDialogs.h"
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

QJsonObject boxObject(const Box& box) {
    return {{QStringLiteral("min"), sceneUnits(box.min)},
            {QStringLiteral("max"), sceneUnits(box.max)}};
}

// Retiring the pieces of a big scene and collecting its garbage keep the page silent for seconds on
// a busy machine; nobody waits for the batch's page to answer at once.
constexpr int BatchHangMs = 60000;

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
    if (editor->opening.openFile(options.file) != SceneOpening::OpenResult::Opened) {
        code = Probe::Unreadable;
        return false;
    }
    const EditorState& s = editor->state;
    frame = boxAround(s.SGDilky, allRows(s.SGDilky), s.AxisOrder, s.BackCornerMode);
    if (options.instructions) {
        steps = planSteps(s.SGDilky, s.AxisOrder, s.BackCornerMode, options.rule);
        printTo(stdout, QStringLiteral("step\t0\t%1").arg(steps.size()));
    }
    if (options.size.isEmpty())
        options.size = options.instructions ? QSize(800, 600) : QSize(1024, 768);

    // X_ITE draws only in a page that is shown; it is shown off the screen.
    view = std::make_unique<QWebEngineView>();
    page = new ScenePage(xiteDir, view.get());
    page->setLeastPatience(BatchHangMs);
    page->setEveryScenePictured(true);
    view->setPage(page);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(options.size);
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

// Shows the scene of the next picture: the whole scene first, then every piece in the order of the
// steps, those of later steps hidden. The whole scene and the first step's come as files; each
// later step's scene differs from the one before in a few pieces, which go with the picture's
// request.
void PictureBatch::showPicture() {
    const EditorState& s = editor->state;
    PieceTable stepScene;
    drawn = picture > 0 ? fillStepScene(stepScene, s.SGDilky, steps, std::size_t(picture - 1)) : -1;
    const QList<PieceRow> rows = (picture > 0 ? stepScene : s.SGDilky).pieceRows();
    const SceneParts parts{s.prototyp, s.Shape2, rows, s.texts, s.AxisOrder, true};
    QByteArray pieceLines;
    WritePieces(parts, pieceLines);
    QStringList lines = pageLines(pieceLines);
    if (picture <= 1 || !followsLines) {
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
}

// A page that cannot follow the step's lines (a piece line it does not take for one, say one of an
// unknown shape) is sent each step's scene whole from then on.
void PictureBatch::pictureFailed(const QString& message) {
    if (!std::exchange(linesSent, false)) {
        finish(Probe::NotLoaded, message);
        return;
    }
    followsLines = false;
    showPicture();
}

void PictureBatch::sceneShown(const QStringList& viewpoints) {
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
}

QJsonObject PictureBatch::pictureRequest() const {
    QJsonObject request{{QStringLiteral("width"), options.size.width()},
                        {QStringLiteral("height"), options.size.height()}};
    if (viewpoint >= 0)
        request[QStringLiteral("viewpoint")] = viewpoint;
    else
        request[QStringLiteral("frame")] = boxObject(frame.value_or(FloorBox));
    if (picture == 0)
        return request;
    // The many pictures of instructions are drawn without multisampling (several times faster
    // where the page draws without a graphics card, and edges a little rougher) and handed over
    // as JPEG, as the PDF holds them.
    request[QStringLiteral("multisampling")] = 0;
    request[QStringLiteral("jpeg")] = true;
    request[QStringLiteral("drawn")] = drawn;
    const EditorState& s = editor->state;
    QJsonArray outlines;
    for (int row : steps[std::size_t(picture - 1)])
        if (const auto place = piecePlace(s.SGDilky.row(row), s.AxisOrder, s.BackCornerMode))
            outlines.append(boxObject(place->box));
    request[QStringLiteral("outlines")] = outlines;
    return request;
}

void PictureBatch::pictureTaken(const QByteArray& bytes) {
    linesSent = false;
    if (!options.instructions) {
        made.cover.picture = bytes;
        writeOut();
        return;
    }
    const EditorState& s = editor->state;
    InstructionsPage& shown = picture == 0 ? made.cover : made.steps.emplace_back();
    shown.picture = bytes;
    if (picture == 0) {
        shown.pieces = s.SGDilky.rowCount() - 1;
        shown.parts = partsList(s.SGDilky, s.texts, s.AxisOrder);
    } else {
        const Step& step = steps[std::size_t(picture - 1)];
        PieceTable placed;
        std::vector<PieceRow> rows;
        for (int row : step)
            rows.push_back(s.SGDilky.row(row));
        placed.appendRows(std::move(rows));
        shown.pieces = int(step.size());
        shown.parts = partsList(placed, s.texts, s.AxisOrder);
        printTo(stdout, QStringLiteral("step\t%1\t%2").arg(picture).arg(steps.size()));
    }
    if (std::size_t(picture) == steps.size()) {
        writeOut();
        return;
    }
    ++picture;
    showPicture();
}

void PictureBatch::writeOut() {
    QByteArray bytes = made.cover.picture;
    if (options.instructions) {
        made.sceneName = QFileInfo(options.file).fileName();
        const InstructionsTexts texts = instructionsTexts(editor->state.texts);
        bytes = options.out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                    ? instructionsPdf(made, texts)
                    : instructionsHtml(made, texts);
    }
    const QString error = writeWholeFile(options.out, bytes);
    finish(error.isEmpty() ? Probe::Done : Probe::Unreadable, error);
}

void PictureBatch::finish(int exit, const QString& message) {
    if (!message.isEmpty())
        printTo(stderr, message);
    code = exit;
    QCoreApplication::exit(code);
}

} // namespace modulino::view
