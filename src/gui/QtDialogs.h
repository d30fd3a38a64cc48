#pragma once

#include "base/UserDialogs.h"

#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QColorDialog;
class QLineEdit;
class QWidget;

namespace modulino {

// The core's questions answered with the desktop's own boxes and dialogs.
class QtDialogs : public UserDialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr);

    bool confirm(const QString& text) override;
    Answer confirmYesNo(const QString& text) override;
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
    void progress(const QString& text, qint64 done, qint64 total) override;
    std::optional<Colour> chooseColour(Colour initial) override;
    void openInViewer(const QString& path) override;
    std::optional<ArrayRequest>
    chooseArray(const ArrayRequest& initial, const Notices& notices,
                const std::function<bool(const ArrayRequest&)>& clamped) override;
    std::optional<StepsRequest> chooseSteps(const Notices& notices) override;

    // Said under the name in the save dialogs while it is too long (%1 its bytes, %2 the most).
    QString longNameNote = Notices().NameTooLong;

private:
    QString windowTitle() const;

    QPointer<QWidget> parent;
    QString lastChosen; // the open dialog offers the scene opened or saved last
    QPointer<QProgressDialog> working;
};

// Qt's own dialogs and buttons speak `language` (a locale name such as "cs") through Qt's
// translations; a language they lack leaves Qt's English.
void speakInDialogs(const QString& language);

// The colour dialog's field for #RRGGBB ("HTML:").
QLineEdit* htmlField(const QColorDialog& dialog);

// The core's texts break lines with CR LF; widgets want LF.
QString displayText(QString text);

} // namespace modulino
