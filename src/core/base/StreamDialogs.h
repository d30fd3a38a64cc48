#pragma once

#include "base/UserDialogs.h"

namespace modulino {

// Answers for a program without a window (the command-line companion, the benchmarks): nothing
// is chosen or confirmed, and every message or error report goes to standard error.
class StreamDialogs : public UserDialogs {
public:
    bool confirm(const QString& text) override;
    Answer confirmYesNoCancel(const QString& text) override;
    bool confirmWithDefault(const QString& text, Answer preferred) override;
    void message(const QString& text) override;
    void errorReport(const QString& text) override;
    std::optional<QString> chooseFileToOpen(const QString& folder) override;
    std::optional<QString> chooseFileToSave(const QString& fileName,
                                            const QString& folder) override;
    std::optional<FileChoice> chooseFileToExport(const QString& fileName, const QString& folder,
                                                 const QStringList& filters) override;
    bool waitShowingProgress(QProcess& process, const QString& text) override;
    std::optional<Colour> chooseColour(Colour initial) override;
    void openInViewer(const QString& path) override;
};

// Writes a text to standard error as one or more terminal lines, its control characters shown
// escaped (escapedControls).
void printError(const QString& text);

// The text with every control character but those in kept written as \xHH (ESC as \x1b), so
// that a name from a file cannot steer the terminal it is printed on.
QString escapedControls(QStringView text, QStringView kept = u"\t\n");

} // namespace modulino
