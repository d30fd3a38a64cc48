/*
 * Answers the core's questions through modal Qt boxes and dialogs parented to the window. The ask
 * helper builds every Yes/No question, answerOf turns its button into an Answer, and show builds
 * every plain notice. prepare and chosenFile are shared by the open, save and export dialogs, and
 * lastChosen carries the path last opened or saved into the next open dialog. There are two kinds
 * of progress: waitShowingProgress runs its own event loop until an outside process ends, while
 * progress keeps one box in working across repeated calls until done reaches total. The
 * constructor sends the settings of Qt's dialogs to a folder of this run.
 */
#include "QtDialogs.h"

#include "FileNameNote.h"

#include "ArrayDialog.h"
#include "QtColours.h"

#include "commands/Viewer.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

namespace modulino {

namespace {

// The only name filter of the open and save dialogs; chooseFileToExport puts the caller's filters
// in its place.
const QString WrlFilter = QStringLiteral(".wrl (*.wrl)");

// The box takes its title from the parent's window and returns the standard button that closed it;
// preferred sets which button Enter presses.
QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                QMessageBox::StandardButtons buttons, bool closingIsCancel = false,
                                QMessageBox::StandardButton preferred = QMessageBox::NoButton) {
    QMessageBox box(QMessageBox::Question, parent ? parent->window()->windowTitle() : QString(),
                    displayText(text), buttons, parent);
    // With plain text, a message containing '<' is shown as written and never taken for rich text.
    box.setTextFormat(Qt::PlainText);
    if (preferred != QMessageBox::NoButton)
        box.setDefaultButton(preferred);
    if (closingIsCancel) {
        // Esc and the title-bar box would otherwise answer No; a hidden Cancel takes them.
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        cancel->hide();
        box.setEscapeButton(cancel);
    }
    return QMessageBox::StandardButton(box.exec());
}

// Yes and No map one to one; Cancel, the hidden Cancel of closingIsCancel and any other button all
// become Cancel.
UserDialogs::Answer answerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return UserDialogs::Answer::Yes;
    case QMessageBox::No:
        return UserDialogs::Answer::No;
    default:
        return UserDialogs::Answer::Cancel;
    }
}

void show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, displayText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Qt's own file dialog: the desktop's open dialog would insist that the file exists.
void prepare(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(WrlFilter);
    dialog.setSizeGripEnabled(true);
}

std::optional<QString> chosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Qt's file and colour dialogs keep their folders, history and colours under "QtProject" in the
// user's configuration folder. The program keeps no settings between runs, so those go to a
// folder of this run that is removed when it ends.
void keepDialogSettingsForThisRun() {
    // Both statics are set up once per process, so a second QtDialogs does not move the path
    // again; the folder is deleted when the statics are destroyed at exit.
    static const QTemporaryDir folder;
    static const bool redirected = [] {
        // Both formats are redirected, so settings go to the run's folder whichever format Qt's
        // dialogs use.
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder.path());
        return true;
    }();
    Q_UNUSED(redirected);
}

} // namespace

// The one line edit of Qt's colour dialog that is no spin box's.
QLineEdit* htmlField(const QColorDialog& dialog) {
    // The line edits inside spin boxes have the spin box as their parent, which leaves the HTML
    // field; returns nullptr when the dialog has no such field.
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            return field;
    return nullptr;
}

namespace {

// The colour dialog's HTML field takes "ff0000" as it takes "#ff0000" (Qt's own wants the '#').
void takeHexWithoutHash(QColorDialog& dialog) {
    QLineEdit* field = htmlField(dialog);
    if (!field)
        return;
    // Qt's own field refuses a first key that is not '#'.
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("#?([A-Fa-f0-9]{6}|[A-Fa-f0-9]{3})")), field));
    // Only six bare digits are applied here, for example "00ff80" becomes #00ff80; three digits
    // without '#' are accepted but not applied. Giving the dialog as the connection's context ends
    // the connection along with the dialog.
    QObject::connect(field, &QLineEdit::textEdited, &dialog, [&dialog](const QString& text) {
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
        if (hex.match(text).hasMatch())
            dialog.setCurrentColor(QColor(QLatin1Char('#') + text));
    });
}

} // namespace

QtDialogs::QtDialogs(QWidget* parent)
    : parent(parent) {
    keepDialogSettingsForThisRun();
}

QString QtDialogs::windowTitle() const {
    // Empty when there is no parent, or once the QPointer has been cleared because the window is
    // gone.
    return parent ? parent->window()->windowTitle() : QString();
}

bool QtDialogs::confirm(const QString& text) {
    // Closing the box with Esc or the title bar counts as not confirmed.
    return ask(parent, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

UserDialogs::Answer QtDialogs::confirmYesNo(const QString& text) {
    // Only Yes and No are shown, but Esc and closing the box give Cancel rather than No.
    return answerOf(ask(parent, text, QMessageBox::Yes | QMessageBox::No, true));
}

UserDialogs::Answer QtDialogs::confirmYesNoCancel(const QString& text) {
    return answerOf(ask(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
}

bool QtDialogs::confirmWithDefault(const QString& text, Answer preferred) {
    // A preferred value of Cancel makes No the default button, the same as No.
    const auto button = preferred == Answer::Yes ? QMessageBox::Yes : QMessageBox::No;
    return ask(parent, text, QMessageBox::Yes | QMessageBox::No, false, button) == QMessageBox::Yes;
}

void QtDialogs::message(const QString& text) {
    // No icon and a single Ok button; errorReport differs only in its Critical icon.
    show(parent, QMessageBox::NoIcon, windowTitle(), text);
}

void QtDialogs::errorReport(const QString& text) {
    show(parent, QMessageBox::Critical, windowTitle(), text);
}

std::optional<QString> QtDialogs::chooseFileToOpen(const QString& folder) {
    QFileDialog dialog(parent, QString(), folder);
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // In open mode, AnyFile also lets the user type the name of a file that does not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The last opened or saved path is preselected, so the dialog opens on that file.
    if (!lastChosen.isEmpty())
        dialog.selectFile(lastChosen);
    const auto chosen = chosenFile(dialog);
    if (chosen)
        lastChosen = *chosen;
    return chosen;
}

std::optional<QString> QtDialogs::chooseFileToSave(const QString& fileName, const QString& folder) {
    QFileDialog dialog(parent, QString(), folder);
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension, such as "scene", comes back as "scene.wrl".
    dialog.setDefaultSuffix(QStringLiteral("wrl"));
    noteLongFileNames(dialog, longNameNote);
    // The save dialog preselects the caller's name rather than lastChosen, but the chosen path
    // still becomes lastChosen for the next open dialog.
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    const auto chosen = chosenFile(dialog);
    if (chosen)
        lastChosen = *chosen;
    return chosen;
}

std::optional<UserDialogs::FileChoice> QtDialogs::chooseFileToExport(const QString& fileName,
                                                                     const QString& folder,
                                                                     const QStringList& filters) {
    QFileDialog dialog(parent, QString(), folder);
    prepare(dialog);
    // Replaces the .wrl filter that prepare set.
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    noteLongFileNames(dialog, longNameNote);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    const auto chosen = chosenFile(dialog);
    if (!chosen)
        return std::nullopt;
    // The index is the chosen filter's position in filters, for example 1 for the second, or -1 if
    // it is not found; an export never changes lastChosen.
    return FileChoice{*chosen, int(filters.indexOf(dialog.selectedNameFilter()))};
}

// A busy bar until the process ends; Cancel or closing the box stops the process.
bool QtDialogs::waitShowingProgress(QProcess& process, const QString& text) {
    // With a range of 0 to 0 the bar is a busy indicator until a step line sets a maximum. The
    // Cancel text goes through QProgressDialog's tr, so it uses Qt's own translation.
    QProgressDialog progress(displayText(text), QProgressDialog::tr("Cancel"), 0, 0, parent);
    progress.setWindowTitle(windowTitle());
    // Window modal, the box blocks only the window it belongs to, and it appears at once without
    // Qt's usual delay.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    // The loop also quits when the process fails to start, because its state returns to
    // NotRunning.
    QObject::connect(&process, &QProcess::stateChanged, &loop,
                     [&loop](QProcess::ProcessState state) {
                         if (state == QProcess::NotRunning)
                             loop.quit();
                     });
    // canceled fires both for the Cancel button and for closing the box.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // A process that counts its work tells it as lines "step<TAB>done<TAB>total".
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &progress, [&] {
        while (process.canReadLine()) {
            const QList<QByteArray> fields = process.readLine().trimmed().split('\t');
            const int done = fields.value(1).toInt(), total = fields.value(2).toInt();
            if (fields.size() != 3 || fields[0] != "step" || total < 1 || done > total)
                continue;
            progress.setLabelText(displayText(text.arg(done).arg(total)));
            progress.setMaximum(total);
            progress.setValue(done);
        }
    });
    // A process that had already ended before the connections were made would never signal, and
    // loop.exec would never return.
    if (process.state() != QProcess::NotRunning) {
        progress.show();
        loop.exec();
    }
    // If the process is still running here, the loop ended by cancelling: the process is killed
    // and waited for, and the result is false.
    if (process.state() == QProcess::NotRunning)
        return true;
    process.kill();
    process.waitForFinished();
    return false;
}

// The core's work runs on; the box paints, and the user's input and the view's messages wait until
// the work is done.
void QtDialogs::progress(const QString& text, qint64 done, qint64 total) {
    // When done reaches total the box is deleted and working clears itself, so a later call opens
    // a fresh box. A total of 0 or less also closes it.
    if (done >= total) {
        delete working;
        return;
    }
    // The bar is scaled to 0..1000 so a qint64 count fits in int, for example done 3e9 of 6e9
    // gives 500; max guards against a zero total.
    constexpr int Steps = 1000;
    if (!working) {
        working = new QProgressDialog(displayText(text), QString(), 0, Steps, parent);
        working->setWindowTitle(windowTitle());
        // There is no cancel button: nothing here can stop the core's work.
        working->setCancelButton(nullptr);
        working->setMinimumDuration(0);
        working->show();
    }
    working->setValue(int(done * Steps / std::max<qint64>(total, 1)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

std::optional<Colour> QtDialogs::chooseColour(Colour initial) {
    QColorDialog dialog(toQColor(initial), parent);
    takeHexWithoutHash(dialog);
    // Cancel, or an invalid selected colour, gives no result.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return fromQColor(dialog.selectedColor());
}

void QtDialogs::openInViewer(const QString& path) {
    // The viewer's outcome is not examined: a viewer that does not start shows nothing.
    openInDesktopViewer(path);
}

void speakInDialogs(const QString& language) {
    // One translator lives as long as the application. It is removed on each call, so a second
    // call changes the language, and an empty or missing language leaves it uninstalled. It loads
    // qtbase_<language> from Qt's translations folder.
    static auto* const translator = new QTranslator(qApp);
    QCoreApplication::removeTranslator(translator);
    if (!language.isEmpty() && translator->load(QStringLiteral("qtbase_") + language,
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

QString displayText(QString text) {
    // CR LF must go first: turning each CR into LF first would make "a\r\nb" into "a\n\nb".
    // Handled in this order, "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<ArrayRequest>
QtDialogs::chooseArray(const ArrayRequest& initial, const Notices& notices,
                       const std::function<bool(const ArrayRequest&)>& clamped) {
    // The request comes back only when the dialog is accepted; clamped is handed to ArrayDialog as
    // given.
    ArrayDialog dialog(initial, notices, clamped, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

// Two choices, each with its count of pieces a step.
std::optional<StepsRequest> QtDialogs::chooseSteps(const Notices& notices) {
    // Every widget is a child of the dialog on the stack and goes with it.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("StepsDialog"));
    dialog.setWindowTitle(notices.InstructionsTitle);
    auto* form = new QFormLayout(&dialog);
    auto* layers = new QRadioButton(notices.InstructionsLayers, &dialog);
    auto* inOrder = new QRadioButton(notices.InstructionsInOrder, &dialog);
    auto* layerCount = new QSpinBox(&dialog);
    auto* orderCount = new QSpinBox(&dialog);
    // Both counts run from 1 to 1000 and start at StepsRequest's default perStep.
    for (QSpinBox* count : {layerCount, orderCount}) {
        count->setRange(1, 1000);
        count->setValue(StepsRequest{}.perStep);
    }
    // Layers is the initial choice; the radio buttons share a parent, so they exclude each other.
    layers->setChecked(true);
    form->addRow(layers, layerCount);
    form->addRow(inOrder, orderCount);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const bool byLayers = layers->isChecked();
    // Only the count beside the chosen button is returned; the other is ignored.
    return StepsRequest{byLayers, (byLayers ? layerCount : orderCount)->value()};
}

} // namespace modulino
