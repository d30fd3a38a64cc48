/*
 * Runs the built program as a child process to check its command-line answers, and drives a
 * WindowFixture to check that opening a file by name behaves like the open command. The
 * data-driven case passes each row's arguments to QProcess, optionally with the display variables
 * removed from the environment. It then compares the exit code, the start of standard output and a
 * substring of standard error. The other case writes a scene and a non-scene file into the
 * fixture's folder and opens both by relative name.
 */
#include "WindowFixture.h"

#include <QLabel>
#include <QProcess>

using namespace modulino;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void programAnswersWithoutAWindow_data();
    void programAnswersWithoutAWindow();
    void fileOpensAsTheOpenCommandOpensIt();
};

// Columns hold the argument list, the exit code, the expected start of standard output and text
// that standard error must contain. An empty out demands no output at all. An empty err accepts
// any error output, since every string contains the empty string.
void TestCommandLine::programAnswersWithoutAWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage:"
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "modulino 1.0.0\n"
                               << "";
    // Help and version reach no window system, so they answer where there is no display.
    QTest::newRow("--help, no display") << QStringList{"--help", "nodisplay"} << 0 << "Usage:"
                                        << "";
    // Exit code 2 with the usage text on standard error, for more than one file and for an option
    // the program does not take.
    QTest::newRow("two files") << QStringList{"a.wrl", "b.wrl"} << 2 << ""
                               << "Usage:";
    QTest::newRow("other option") << QStringList{"-x", "a.wrl"} << 2 << ""
                                  << "Usage:";
}

void TestCommandLine::programAnswersWithoutAWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    // nodisplay is a marker for this test, not an argument. removeAll strips it and returns how
    // many it removed, so only a nonzero count starts the child without QT_QPA_PLATFORM, DISPLAY
    // or WAYLAND_DISPLAY.
    if (arguments.removeAll(QStringLiteral("nodisplay"))) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
    }
    program.start(QStringLiteral(MODULINO_PROGRAM), arguments);
    // At most twenty seconds, so a program that hangs without a display fails this row instead of
    // blocking the run.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    // Only a prefix is compared, so the rest of the usage text may change freely; the actual
    // output is printed when the check fails.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY(QString::fromLocal8Bit(program.readAllStandardError()).contains(err));
}

void TestCommandLine::fileOpensAsTheOpenCommandOpensIt() {
    WindowFixture f;
    // Taken once the fixture exists; the relative names below resolve against it, and the last
    // checks require that neither open moves it or the dialog folder.
    const QString start = QDir::currentPath();
    QVERIFY(QFile::copy(QStringLiteral(MODULINO_TEST_DATA "/input/sample.wrl"),
                        f.folder.filePath(QStringLiteral("sample.wrl"))));
    QFile notes(f.folder.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not a scene\n") > 0);
    notes.close();

    f.window->openFile(QStringLiteral("notes.txt")); // not a scene: the open command's message
    // Exactly one message, the sixth of MessageTexts, and the name label keeps its no-name text,
    // so a refused file leaves the scene untitled.
    QCOMPARE(f.dialogs.messages, QStringList{f.state().texts.MessageTexts[5]});
    QCOMPARE(f.child<QLabel>("jmeno")->text(), QStringLiteral("Beze jména"));

    f.window->openFile(QStringLiteral("sample.wrl")); // relative to the working folder
    // The sample loads as five rows, header row 0 included, and the label shows the absolute path
    // although a relative name was given.
    QCOMPARE(f.state().SGDilky.rowCount(), 5);
    QCOMPARE(f.cell(PieceTable::ShapeColumn, 4), QStringLiteral("trojboký hranol"));
    QCOMPARE(f.child<QLabel>("jmeno")->text(), f.folder.filePath(QStringLiteral("sample.wrl")));
    // A freshly loaded scene counts as saved.
    QVERIFY(f.state().SceneSaved);
    QCOMPARE(QDir::currentPath(), start);
    QCOMPARE(f.window->editor().session.dialogFolder, start);
    QVERIFY(f.dialogs.allAnswered());
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
