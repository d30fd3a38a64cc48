/*
 * Turns the current scene into export files and building instructions by handing it to a separate
 * viewer program. Both menu commands take the same path. A save dialog gives a path, which is
 * completed with an extension and checked for writability early. Then run writes the scene text
 * into a temporary folder and starts the viewer on it while a progress dialog waits. exportFailure
 * reads the finished process and turns its status and error output into the message shown, or
 * nothing on success. The instructions command also drops hidden pieces and lets the user accept a
 * scene that cannot be built as planned.
 */
#include "commands/SceneExport.h"

#include "base/SceneFile.h"
#include "base/TargetCheck.h"
#include "base/UserDialogs.h"
#include "commands/Instructions.h"
#include "commands/SceneComposing.h"
#include "commands/Session.h"
#include "commands/StageStanding.h"
#include "scene/EditorState.h"
#include "scene/HiddenPieces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace modulino {

namespace {

QStringList suffixesOf(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.\\w+)"));
    QStringList suffixes;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter))
        suffixes << match.captured(1);
    return suffixes;
}

} // namespace

// The order is what the dialog's filter index refers to: 0 is glTF, 1 is STL, 2 is X3D.
QStringList exportFilters() {
    return {QStringLiteral("glTF (*.glb *.gltf)"), QStringLiteral("STL (*.stl)"),
            QStringLiteral("X3D (*.x3d)")};
}

// Matching ignores case, so "Scene.GLB" with filter 0 stays as it is, while "scene" becomes
// "scene.glb". An index outside the filters gives an empty filter string and no suffixes, so the
// path comes back unchanged, since value(0) of an empty list is an empty string.
QString exportPath(const QString& chosen, int filter) {
    const QStringList suffixes = suffixesOf(exportFilters().value(filter));
    for (const QString& suffix : suffixes) {
        if (chosen.endsWith(suffix, Qt::CaseInsensitive))
            return chosen;
    }
    return chosen + suffixes.value(0);
}

// The first candidate that is an executable file wins, and its absolute path is returned. The bare
// name is left for QProcess to look up on the PATH.
QString viewerProgram() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& path :
         {dir + QStringLiteral("/modulino-view"), dir + QStringLiteral("/../view/modulino-view")}) {
        if (QFileInfo(path).isExecutable())
            return QFileInfo(path).absoluteFilePath();
    }
    return QStringLiteral("modulino-view");
}

// The cases are checked in this order. A process that never started names the program and Qt's
// reason, a crash gives Qt's error text, and exit code 0 counts as success with an empty string.
// Only a non-zero exit reads standard error.
QString exportFailure(QProcess& process) {
    if (process.error() == QProcess::FailedToStart)
        return process.program() + QStringLiteral(": ") + process.errorString();
    if (process.exitStatus() == QProcess::CrashExit)
        return process.errorString();
    if (process.exitCode() == 0)
        return {};
    // Qt's and Chromium's own notes, and the rules around X_ITE's messages, are left out.
    static const QRegularExpression noise(
        QStringLiteral("^(QStandardPaths: .*|\\[\\d+:\\d+:.*|\\**)$"));
    // Only the trimmed form of a line is tested, but the line is kept untrimmed. The noise pattern
    // also matches empty lines and lines of asterisks, so those are dropped too.
    QStringList said;
    for (const QString& line :
         QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'))) {
        if (!noise.match(line.trimmed()).hasMatch())
            said << line;
    }
    // When every line was noise, the exit code stands in, e.g. "modulino-view: exit code 2".
    return said.isEmpty()
               ? QStringLiteral("%1: exit code %2").arg(process.program()).arg(process.exitCode())
               : said.join(QStringLiteral("\r\n"));
}

SceneExport::SceneExport(EditorState& state, UserDialogs& dialogs, const Session& session)
    : s(state)
    , dialogs(dialogs)
    , session(session) {}

// The suggested name is the current file's base name with ".glb", or empty for an unnamed scene.
// The target is checked before ComposeScene, so a bad target is told before any work. The scene
// text passed is s.Final after ComposeScene(s), with an empty scene name, so the viewer reads
// "scene.wrl".
void SceneExport::Exportovat1Click() {
    const QString name = QFileInfo(s.fileName).completeBaseName();
    const auto choice =
        dialogs.chooseFileToExport(name.isEmpty() ? name : name + QStringLiteral(".glb"),
                                   session.dialogFolder, exportFilters());
    if (!choice)
        return;
    const QString out = exportPath(choice->path, choice->filter);
    if (!writable(out))
        return;
    ComposeScene(s);
    const QString error =
        run({QStringLiteral("--export"), out}, s.Final, {}, s.texts.notices.Exporting);
    if (!error.isEmpty())
        dialogs.message(s.texts.notices.ExportFailed.arg(error));
}

// The pieces hidden in the view are left out, as if they were not in the scene.
void SceneExport::NavodKeStavbe1Click() {
    // Only the shown rows are copied into a table of their own. Every later check and the composed
    // scene use that table.
    PieceTable shown;
    shown.appendRows(shownPieces(s.SGDilky));
    if (shown.isEmpty()) {
        dialogs.message(s.texts.building.EmptyScene);
        return;
    }
    const QString name = QFileInfo(s.fileName).completeBaseName();
    const QStringList filters{QStringLiteral("PDF (*.pdf)"), QStringLiteral("HTML (*.html)")};
    const auto choice = dialogs.chooseFileToExport(
        name.isEmpty() ? name : name + QStringLiteral(".pdf"), session.dialogFolder, filters);
    if (!choice)
        return;
    QString out = choice->path;
    // Filter index 1 means HTML and any other index PDF. A path already ending in .pdf or .html
    // keeps its own extension, even when the other filter was chosen.
    const QString suffix = choice->filter == 1 ? QStringLiteral(".html") : QStringLiteral(".pdf");
    if (!out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) &&
        !out.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
        out += suffix;
    if (!writable(out))
        return;
    // The step choice comes only after the path check. A cancelled step dialog or refused warnings
    // end the command without starting the viewer.
    const auto steps = dialogs.chooseSteps(s.texts.notices);
    if (!steps || !buildableOrAccepted(shown, {steps->layers, steps->perStep}))
        return;
    // AxisOrder is clamped to 0..2 so any value indexes this table; e.g. 5 becomes 2, "yzx".
    // steps->layers picks --per-step, otherwise --steps, and perStep follows either one.
    static const char* const axes[] = {"xyz", "xzy", "yzx"};
    // The scene name passed is the file's base name, so the viewer's temporary file is named after
    // the scene, or "scene" when unnamed.
    const QString error = run(
        {QStringLiteral("--instructions"), out, QStringLiteral("--axes"),
         QLatin1String(axes[std::clamp(s.AxisOrder, 0, 2)]),
         steps->layers ? QStringLiteral("--per-step") : QStringLiteral("--steps"),
         QString::number(steps->perStep)},
        composeScene(sceneParts(s, shown.pieceRows())), name, s.texts.notices.InstructionsProgress);
    if (!error.isEmpty())
        dialogs.message(s.texts.notices.InstructionsFailed.arg(error));
}

// Whether the file can be written, said at once rather than after the long work that ends by
// writing it.
bool SceneExport::writable(const QString& out) {
    // Each check shows its own message and returns false at the first problem. A foreign link on
    // the path is told before any other target problem.
    if (const QString link = foreignLinkOnPath(out); !link.isEmpty()) {
        dialogs.message(s.texts.notices.ForeignLink.arg(out, link));
        return false;
    }
    if (const QString problem = targetProblem(out); !problem.isEmpty()) {
        dialogs.message(s.texts.building.TargetUnwritable.arg(out, problem));
        return false;
    }
    return true;
}

// A scene that cannot be built as it stands is told with its rows; the user may go on.
bool SceneExport::buildableOrAccepted(const PieceTable& table, StepRule rule) {
    // One judge serves both planning and the glue check. Its check lets planSteps plan stages in
    // which pieces stand, and heldPieces finds which pieces still move after the planned steps.
    // With no warnings, the scene passes without a question.
    const StageStanding standing(table, s.AxisOrder, s.BackCornerMode, s.texts);
    const auto steps = planSteps(table, s.AxisOrder, s.BackCornerMode, rule, standing.check());
    const QStringList warnings =
        buildingWarnings(table, s.AxisOrder, s.BackCornerMode, steps, s.texts.building) +
        glueWarnings(heldPieces(standing, steps), s.texts);
    return warnings.isEmpty() ||
           dialogs.confirm(warnings.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") +
                           s.texts.building.GoOn);
}

// The scene goes to the viewer through a file of this run's own, named as the scene is; the reason
// of a failure, or an empty string when done or stopped by the user.
QString SceneExport::run(const QStringList& arguments, const QByteArray& sceneText,
                         const QString& sceneName, const QString& progress) {
    // process is declared after folder, so it is destroyed first. A viewer still running is killed
    // by QProcess's destructor before the folder and its scene file are removed.
    const QTemporaryDir folder;
    const QString scene = folder.filePath(
        (sceneName.isEmpty() ? QStringLiteral("scene") : sceneName) + QStringLiteral(".wrl"));
    // A failed write returns its reason, and the viewer is not started.
    if (QString error = writeWholeFile(scene, sceneText); !error.isEmpty())
        return error;
    QProcess process;
    // The scene file is always the last argument, after the caller's arguments.
    process.start(viewer, QStringList(arguments) << scene);
    // False means the user stopped the wait, which is not reported as a failure.
    if (!dialogs.waitShowingProgress(process, progress))
        return {};
    return exportFailure(process);
}

} // namespace modulino
