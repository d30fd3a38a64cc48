/*
 * Forwards every UserDialogs call to the wrapped dialogs object and hands its answer back
 * unchanged. A call that puts up a box waiting for the user goes through waiting, which first runs
 * beforeWaiting and then the box, in that order. progress and openInViewer go straight to the
 * inner object, since neither waits for an answer.
 */
#include "base/WaitingDialogs.h"

namespace modulino {

// The lambda captures text by reference, which is enough because waiting calls it at once, before
// this method returns.
bool WaitingDialogs::confirm(const QString& text) {
    return waiting([&] { return inner.confirm(text); });
}

UserDialogs::Answer WaitingDialogs::confirmYesNoCancel(const QString& text) {
    return waiting([&] { return inner.confirmYesNoCancel(text); });
}

UserDialogs::Answer WaitingDialogs::confirmYesNo(const QString& text) {
    return waiting([&] { return inner.confirmYesNo(text); });
}

bool WaitingDialogs::confirmWithDefault(const QString& text, Answer preferred) {
    return waiting([&] { return inner.confirmWithDefault(text, preferred); });
}

void WaitingDialogs::message(const QString& text) {
    // The box returns nothing, so waiting deduces void and only runs it after beforeWaiting.
    waiting([&] { inner.message(text); });
}

void WaitingDialogs::errorReport(const QString& text) {
    waiting([&] { inner.errorReport(text); });
}

std::optional<QString> WaitingDialogs::chooseFileToOpen(const QString& folder) {
    return waiting([&] { return inner.chooseFileToOpen(folder); });
}

std::optional<QString> WaitingDialogs::chooseFileToSave(const QString& fileName,
                                                        const QString& folder) {
    return waiting([&] { return inner.chooseFileToSave(fileName, folder); });
}

std::optional<UserDialogs::FileChoice>
WaitingDialogs::chooseFileToExport(const QString& fileName, const QString& folder,
                                   const QStringList& filters) {
    return waiting([&] { return inner.chooseFileToExport(fileName, folder, filters); });
}

bool WaitingDialogs::waitShowingProgress(QProcess& process, const QString& text) {
    // beforeWaiting runs once, before the wait begins, and not again while the process runs.
    return waiting([&] { return inner.waitShowingProgress(process, text); });
}

// Takes no answer: the work it shows goes on at once.
void WaitingDialogs::progress(const QString& text, qint64 done, qint64 total) {
    inner.progress(text, done, total);
}

std::optional<Colour> WaitingDialogs::chooseColour(Colour initial) {
    return waiting([&] { return inner.chooseColour(initial); });
}

std::optional<ArrayRequest>
WaitingDialogs::chooseArray(const ArrayRequest& initial, const Notices& notices,
                            const std::function<bool(const ArrayRequest&)>& clamped) {
    return waiting([&] { return inner.chooseArray(initial, notices, clamped); });
}

std::optional<StepsRequest> WaitingDialogs::chooseSteps(const Notices& notices) {
    return waiting([&] { return inner.chooseSteps(notices); });
}

void WaitingDialogs::openInViewer(const QString& path) {
    // The viewer is started without waiting, so no box stands that would need beforeWaiting first.
    inner.openInViewer(path);
}

} // namespace modulino
