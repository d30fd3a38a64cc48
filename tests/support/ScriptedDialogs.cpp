/*
 * Each UserDialogs call appends a kind-prefixed line to log and, if it is a question, takes the
 * next answer from that kind's own queue. An empty queue counts as unexpected, fails the running
 * test through qFail, and hands the core a declining fallback: false, Cancel or no value. For
 * confirmations and the save dialog, the whileAsked hook runs before the answer is taken; for
 * messages, whileMessageStands runs. A test checks allAnswered at the end.
 */
#include "ScriptedDialogs.h"

#include <QProcess>
#include <QTest>

namespace modulino {

namespace {

// The fallback is what the core receives in place of an answer, so it goes on down its declining
// path; the count keeps allAnswered false even after the failure.
template <typename T> T take(QQueue<T>& answers, int& unexpected, const char* what, T fallback) {
    if (answers.isEmpty()) {
        ++unexpected;
        QTest::qFail(qPrintable(QStringLiteral("unscripted %1").arg(QLatin1String(what))), __FILE__,
                     __LINE__);
        return fallback;
    }
    return answers.dequeue();
}

} // namespace

bool ScriptedDialogs::confirm(const QString& text) {
    log << QStringLiteral("confirm: ") + text;
    // Running the hook before take lets it still enqueue the answer this very question will get.
    if (whileAsked)
        whileAsked();
    return take(confirmAnswers, unexpected, "confirm", false);
}

UserDialogs::Answer ScriptedDialogs::confirmYesNoCancel(const QString& text) {
    log << QStringLiteral("confirm3: ") + text;
    if (whileAsked)
        whileAsked();
    return take(threeButtonAnswers, unexpected, "three-button question", Answer::Cancel);
}

bool ScriptedDialogs::confirmWithDefault(const QString& text, Answer preferred) {
    log << (preferred == Answer::Yes ? QStringLiteral("confirm (default Yes): ")
                                     : QStringLiteral("confirm (default No): ")) +
               text;
    if (whileAsked)
        whileAsked();
    // The preferred default only changes the log line; it shares confirmAnswers with confirm, so a
    // script lists both kinds in one queue in call order.
    return take(confirmAnswers, unexpected, "confirm", false);
}

void ScriptedDialogs::message(const QString& text) {
    log << QStringLiteral("message: ") + text;
    messages << text;
    if (whileMessageStands)
        whileMessageStands();
}

void ScriptedDialogs::errorReport(const QString& text) {
    log << QStringLiteral("error: ") + text;
    errors << text;
}

std::optional<QString> ScriptedDialogs::chooseFileToOpen(const QString& folder) {
    log << QStringLiteral("open dialog: ") + folder;
    return take(openAnswers, unexpected, "open dialog", std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::chooseFileToSave(const QString& fileName,
                                                         const QString& folder) {
    log << QStringLiteral("save dialog: ") + fileName + QStringLiteral(" in ") + folder;
    saveDialogPrefills << fileName;
    if (whileAsked)
        whileAsked();
    return take(saveAnswers, unexpected, "save dialog", std::optional<QString>());
}

std::optional<UserDialogs::FileChoice>
ScriptedDialogs::chooseFileToExport(const QString& fileName, const QString& folder,
                                    const QStringList& filters) {
    log << QStringLiteral("export dialog: %1 in %2 as %3")
               .arg(fileName, folder, filters.join(QStringLiteral(", ")));
    return take(exportAnswers, unexpected, "export dialog", std::optional<FileChoice>());
}

bool ScriptedDialogs::waitShowingProgress(QProcess& process, const QString& text) {
    log << QStringLiteral("progress: ") + text;
    // With -1 the wait has no time limit, and true comes back whatever the process's exit status.
    process.waitForFinished(-1);
    return true;
}

std::optional<Colour> ScriptedDialogs::chooseColour(Colour initial) {
    log << QStringLiteral("colour dialog: %1").arg(initial);
    // Counted before take, so an unscripted colour dialog still adds one.
    ++colourDialogs;
    return take(colourAnswers, unexpected, "colour dialog", std::optional<Colour>());
}

void ScriptedDialogs::openInViewer(const QString& path) {
    log << QStringLiteral("viewer: ") + path;
    viewed << path;
}

std::optional<ArrayRequest>
ScriptedDialogs::chooseArray(const ArrayRequest& /*initial*/, const Notices& notices,
                             const std::function<bool(const ArrayRequest&)>& clamped) {
    log << QStringLiteral("array dialog: ") + notices.ArrayTitle;
    auto answer = take(arrayAnswers, unexpected, "array dialog", std::optional<ArrayRequest>());
    // The clamp check runs only on a given answer: a nullopt or unscripted answer adds nothing to
    // arrayClamped.
    if (answer)
        arrayClamped << clamped(*answer);
    return answer;
}

bool ScriptedDialogs::allAnswered() const {
    // unexpected must be checked too, because an unscripted question leaves its queue empty just
    // like a fully used one.
    return unexpected == 0 && confirmAnswers.isEmpty() && threeButtonAnswers.isEmpty() &&
           openAnswers.isEmpty() && saveAnswers.isEmpty() && colourAnswers.isEmpty() &&
           arrayAnswers.isEmpty() && exportAnswers.isEmpty();
}

} // namespace modulino
