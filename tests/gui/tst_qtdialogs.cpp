/*
 * Tests the Qt-backed user dialogs by answering each real modal box from a zero-delay timer,
 * queued just before the blocking call whose modal loop then fires it. The cases cover how Escape,
 * Enter and button clicks map to answers, and CR/LF conversion for display. They also cover file
 * dialogs that forget their folder and leave no settings file, the progress box's lifetime, the
 * notice for save names that are too long, and the colour dialog's hex field. A custom main points
 * XDG_CONFIG_HOME at a temporary folder before QApplication exists, so settings Qt writes land
 * where the file-dialog test looks.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace modulino;

namespace {

// Answers the next modal box with a key, once it is up.
void pressInNextBox(Qt::Key key) {
    // Must be queued before the dialog call it answers; the zero timeout fires inside that call's
    // modal loop, while the box is the active modal widget.
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, key);
    });
}

// Clicks the button with this text in the next modal box.
void clickInNextBox(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Texts are compared with the mnemonic '&' removed, and only visible buttons count, so a
        // hidden button with the same text is not clicked.
        for (QAbstractButton* button : box->buttons())
            if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
                button->click();
    });
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void escapeIsNotYes();
    void escapeInTheSaveQuestionIsCancel();
    void buttonsAnswer();
    void enterTakesTheChosenDefault();
    void crLfShowsAsLineBreaks();
    void fileDialogsKeepNothingBetweenRuns();
    void progressShowsUntilDone();
    void tooLongNameIsSaid_data();
    void tooLongNameIsSaid();
    void colourDialogTakesHexWithoutHash_data();
    void colourDialogTakesHexWithoutHash();
};

void QtDialogsTest::escapeIsNotYes() {
    QtDialogs dialogs;
    pressInNextBox(Qt::Key_Escape);
    QVERIFY(!dialogs.confirm(QStringLiteral(" Ukončit program ?")));
    pressInNextBox(Qt::Key_Escape);
    // In the three-way question Escape gives Cancel, not No.
    QCOMPARE(dialogs.confirmYesNoCancel(QStringLiteral("Chcete nahradit existující soubor")),
             UserDialogs::Answer::Cancel);
}

// Closing the "save?" box must keep the window open, so it may not count as No.
void QtDialogsTest::escapeInTheSaveQuestionIsCancel() {
    QtDialogs dialogs;
    pressInNextBox(Qt::Key_Escape);
    QCOMPARE(dialogs.confirmYesNo(QStringLiteral("Scéna není uložena.\r\n Uložit ?")),
             UserDialogs::Answer::Cancel);
}

void QtDialogsTest::buttonsAnswer() {
    QtDialogs dialogs;
    clickInNextBox(QStringLiteral("No"));
    QCOMPARE(dialogs.confirmYesNo(QStringLiteral("?")), UserDialogs::Answer::No);
    clickInNextBox(QStringLiteral("Yes"));
    QCOMPARE(dialogs.confirmYesNo(QStringLiteral("?")), UserDialogs::Answer::Yes);
    clickInNextBox(QStringLiteral("Yes"));
    QVERIFY(dialogs.confirm(QStringLiteral("?")));
    clickInNextBox(QStringLiteral("No"));
    // Clicking No in the three-way box gives No, so No and Cancel stay distinct there.
    QCOMPARE(dialogs.confirmYesNoCancel(QStringLiteral("?")), UserDialogs::Answer::No);
}

void QtDialogsTest::enterTakesTheChosenDefault() {
    QtDialogs dialogs;
    pressInNextBox(Qt::Key_Return);
    QVERIFY(dialogs.confirmWithDefault(QStringLiteral("?"), UserDialogs::Answer::Yes));
    pressInNextBox(Qt::Key_Return);
    QVERIFY(!dialogs.confirmWithDefault(QStringLiteral("?"), UserDialogs::Answer::No));
}

void QtDialogsTest::crLfShowsAsLineBreaks() {
    // A CR LF pair becomes one line break, not two, and a lone CR becomes one as well.
    QCOMPARE(displayText(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\nb\nc"));
}

// Each dialog starts in the folder it is given, and no settings file is left behind.
void QtDialogsTest::fileDialogsKeepNothingBetweenRuns() {
    QTemporaryDir work;
    QTemporaryDir elsewhere;
    // Two runs, each with a fresh QtDialogs. Each dialog is moved to the other folder before it is
    // cancelled, so if a folder were remembered the second run would start there.
    for (int run = 0; run < 2; ++run) {
        QtDialogs dialogs;
        QStringList started;
        auto wander = [&] {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                started << dialog->directory().absolutePath();
                dialog->setDirectory(elsewhere.path());
                dialog->reject();
            });
        };
        wander();
        QVERIFY(!dialogs.chooseFileToOpen(work.path()));
        wander();
        QVERIFY(!dialogs.chooseFileToSave(QString(), work.path()));
        // Both dialogs of the run, open and save, started in the folder they were given.
        QCOMPARE(started, QStringList(2, QDir(work.path()).absolutePath()));
    }
    // Searches the test's configuration folder, at any depth, for files whose names start with
    // QtProject; the failure message shows the first one found.
    QDirIterator config(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")), {"QtProject*"},
                        QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!config.hasNext(), qPrintable(config.hasNext() ? config.next() : QString()));
}

// A long paste: the box shows how far it came, offers nothing to press, and goes at the end.
void QtDialogsTest::progressShowsUntilDone() {
    QWidget window;
    window.show();
    QtDialogs dialogs(&window);
    dialogs.progress(QStringLiteral("Vkládám dílky…"), 250, 1000);
    auto* box = window.findChild<QProgressDialog*>();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->labelText(), QStringLiteral("Vkládám dílky…"));
    // Only the ratio is checked, since the box may use its own scale: 250 of 1000 or 25 of 100
    // both pass.
    QCOMPARE(box->value() * 4, box->maximum());
    // No push button means the box offers no way to cancel.
    QVERIFY(box->findChildren<QPushButton*>().isEmpty());
    dialogs.progress(QStringLiteral("Vkládám dílky…"), 1000, 1000);
    // At 1000 of 1000 the box is gone from the window's children, not merely hidden.
    QVERIFY(!window.findChild<QProgressDialog*>());
}

void QtDialogsTest::colourDialogTakesHexWithoutHash_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    QTest::newRow("without #") << "ff0000" << int(rgb(255, 0, 0));
    QTest::newRow("with #") << "#00ff00" << int(rgb(0, 255, 0));
    // Four digits are not yet a colour, so the dialog returns the starting blue passed to
    // chooseColour.
    QTest::newRow("not yet a colour") << "ff00" << int(rgb(0, 0, 255));
}

// The colour dialog's HTML field takes a value typed without its '#'.
void QtDialogsTest::colourDialogTakesHexWithoutHash() {
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QtDialogs dialogs;
    QTimer::singleShot(0, [typed] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QLineEdit* field = htmlField(*dialog);
        // Rejecting first lets the blocking chooseColour call return, so a missing field fails the
        // test instead of leaving the dialog open.
        if (!field)
            dialog->reject();
        QVERIFY(field);
        // Selecting the field's text first makes the typing replace the starting value rather than
        // add to it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        dialog->accept();
    });
    QCOMPARE(dialogs.chooseColour(rgb(0, 0, 255)), std::optional<Colour>(Colour(chosen)));
}

// The user's configuration folder is one of the test's own, watched for files left behind.
void QtDialogsTest::tooLongNameIsSaid_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("said");
    QTest::newRow("short") << "scene" << false;
    // These rows fix the limit. The notice names 255, and 251 letters plus the suffix fit while
    // 252 do not, so the added suffix is four bytes, as .wrl is. The 128 two-byte letters make 256
    // UTF-8 bytes, which is over the limit, though the name is only 132 characters with its
    // suffix.
    QTest::newRow("251 letters and the suffix") << QString(251, 'n') << false;
    QTest::newRow("252 letters and the suffix") << QString(252, 'n') << true;
    QTest::newRow("128 two-byte letters") << QString(128, u'č') + ".wrl" << true;
}

// The save dialog says why its button is grey while the name is longer than a folder takes.
void QtDialogsTest::tooLongNameIsSaid() {
    QFETCH(QString, name);
    QFETCH(bool, said);
    QTemporaryDir work;
    QtDialogs dialogs;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // fileNameEdit is the name field of Qt's widget-based file dialog.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        edit->setText(name);
        // Any visible label that mentions 255 counts as the notice; none may show for a name that
        // fits.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisibleTo(dialog) && label->text().contains(QString::number(255)))
                shown = label->text();
        dialog->reject();
    });
    QVERIFY(!dialogs.chooseFileToSave(QString(), work.path()));
    QCOMPARE(shown.isEmpty(), !said);
    if (said)
        QVERIFY(shown.startsWith(Notices().NameTooLong.section("%1", 0, 0)));
}

int main(int argc, char* argv[]) {
    QTemporaryDir config;
    // Set before QApplication is built, so settings Qt writes during the tests go to this
    // temporary folder, which is removed when main returns.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QtDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qtdialogs.moc"
