#pragma once

#include "base/UserDialogs.h"

#include <functional>

namespace modulino {

// Hands every question and message to `dialogs`, and before each box that waits for the user runs
// `beforeWaiting`: work that follows the scene (the recovery copy, the followed preview) goes on
// while a message stands, not only once the handler that showed it has ended.
class WaitingDialogs : public UserDialogs {
public:
    WaitingDialogs(UserDialogs& dialogs, std::function<void()> beforeWaiting)
        : inner(dialogs)
        , beforeWaiting(std::move(beforeWaiting)) {}

    bool confirm(const QString& text) override;
    Answer confirmYesNoCancel(const QString& text) override;
    Answer confirmYesNo(const QString& text) override;
    bool confirmWithDefault(const QString& text, Answer preferred) override;
    void message(const QString& text) override;
    void errorReport(const QString& text) override;
    std::optional<QString> chooseFileToOpen(const QString& folder) override;
    std::optional<QString> chooseFileToSave(const QString& fileName,
                                            const QString& folder) override;
    std::optional<FileChoice> chooseFileToExport(const QString& fileName, const QString& folder,
                                                 const QStringList& filters) override;
    bool waitShowingProgress(QProcess& process, const QString& text) override;
    void progress(const QString& text, qint64 done, qint64 total) override;
    std::optional<Colour> chooseColour(Colour initial) override;
    std::optional<ArrayRequest>
    chooseArray(const ArrayRequest& initial, const Notices& notices,
                const std::function<bool(const ArrayRequest&)>& clamped) override;
    std::optional<StepsRequest> chooseSteps(const Notices& notices) override;
    void openInViewer(const QString& path) override;

private:
    // Runs beforeWaiting, then the box.
    template <typename Box> auto waiting(Box&& box) {
        beforeWaiting();
        return box();
    }

    UserDialogs& inner;
    std::function<void()> beforeWaiting;
};

} // namespace modulino
