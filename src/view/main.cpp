// modulino-view: shows a Modulino scene file with the X_ITE VRML browser and follows its changes.
#include "FreezeWatch.h"
#include "InstructionsPdf.h"
#include "Language.h"
#include "NetworkWall.h"
#include "PictureBatch.h"
#include "Probe.h"
#include "Restart.h"
#include "ScenePage.h"
#include "SingleViewer.h"
#include "ViewerWindow.h"
#include "VirtualDisplay.h"
#include "XiteLocation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace modulino::view;

namespace {

// The JavaScript heap a page may fill before it is ended: a scene of 10,000 pieces takes 0.7 GB.
constexpr int PageHeapMegabytes = 2048;

// WebGL under Xvfb and software GL needs the GPU block list ignored; Chromium refuses to start
// its sandbox as root. The page collects the garbage of replaced pieces itself (gc), and its heap
// is capped. V8 takes only one --js-flags: those given in the environment join ours, parted by
// tabs (Qt splits the variable at spaces, V8 the flags at any white space). WebRTC finds no way
// out without a proxy, and there is none; the kernel keeps it off the network anyway
// (NetworkWall).
void setChromiumFlags() {
    // mid(11) drops the eleven characters of "--js-flags=", and the tab-parted flags from the
    // environment join ours. For example, "--js-flags=--a\t--b" adds --a and --b after --expose-gc
    // and the heap cap.
    QByteArrayList jsFlags{"--expose-gc",
                           "--max-old-space-size=" + QByteArray::number(PageHeapMegabytes)};
    QByteArrayList flags;
    // Empty pieces left by doubled spaces are dropped. Every other flag keeps its place, ahead of
    // the flags added below.
    for (const QByteArray& flag : qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ')) {
        if (flag.startsWith("--js-flags="))
            jsFlags << flag.mid(11).split('\t');
        else if (!flag.isEmpty())
            flags << flag;
    }
    // Exactly one --js-flags is appended after the kept flags, so a --js-flags from the
    // environment never appears twice.
    flags << "--ignore-gpu-blocklist"
          << "--js-flags=" + jsFlags.join('\t')
          << "--webrtc-ip-handling-policy=disable_non_proxied_udp"
          << "--force-webrtc-ip-handling-policy";
    // The effective user decides, so a set-user-id run as root also gets --no-sandbox.
    if (geteuid() == 0)
        flags << "--no-sandbox";
    // This runs before QApplication in main, so the web engine reads the whole list when it
    // starts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' '));
}

// "WxH", each side within what a picture may have; an empty text is the default size.
std::optional<QSize> pictureSize(const QString& text) {
    // An empty text gives an invalid QSize, which stands for the default size. Only std::nullopt
    // means the text is refused.
    if (text.isEmpty())
        return QSize();
    const QStringList parts = text.split(QLatin1Char('x'));
    bool wide = false, high = false;
    // A missing part reads as an empty string, whose toInt fails. For example, "800x600" gives 800
    // by 600, "800" fails on the height, and "800x600x2" parses both numbers but fails the count
    // of parts below.
    const QSize size(parts.value(0).toInt(&wide), parts.value(1).toInt(&high));
    const auto fits = [](int n) {
        return n >= ScenePage::LeastPictureSide && n <= ScenePage::MostPictureSide;
    };
    if (parts.size() != 2 || !wide || !high || !fits(size.width()) || !fits(size.height()))
        return std::nullopt;
    return size;
}

// A run that shows no window: a picture, the instructions, an export or a probe.
bool windowless(int argc, char* argv[]) {
    // This reads the raw arguments because QApplication does not exist yet. An option counts when
    // it stands alone or is followed by "=": "--render=a.png" and "--render a.png" match,
    // "--rendering" does not.
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"--render", "--instructions", "--export", "--probe"})
            if (const std::size_t n = std::strlen(option);
                std::strncmp(argv[i], option, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '='))
                return true;
    return false;
}

// The windows of this process, one per file.
class Windows {
public:
    explicit Windows(QString xiteDir)
        : xite(std::move(xiteDir)) {}

    void open(const QString& path) {
        // Windows are keyed by the absolute path, so the same file named through two relative
        // paths shares one window.
        const QString key = QFileInfo(path).absoluteFilePath();
        // operator[] inserts an empty pointer for a file not seen before; the pointer is filled
        // just below.
        auto& window = windows[key];
        if (window) {
            // A file asked for again is reloaded in its existing window rather than given a second
            // one.
            window->reload();
        } else {
            window = std::make_unique<ViewerWindow>(key, xite);
            // With this attribute the window counts toward Qt's quit when the last such window
            // closes.
            window->setAttribute(Qt::WA_QuitOnClose);
            QStringList paths;
            // Every file with a window, the new one included, is passed to restart::setOpenFiles
            // each time a window is added. The map keeps the list sorted by path.
            for (const auto& [open, _] : windows)
                paths << open;
            restart::setOpenFiles(paths);
        }
        // The window is shown, raised and activated whether it is new or reloaded, so a file
        // handed over by another run comes to the front.
        window->show();
        window->raise();
        window->activateWindow();
    }

private:
    QString xite;
    std::map<QString, std::unique_ptr<ViewerWindow>> windows;
};

} // namespace

// A frozen draw holds the window's thread for good (FreezeWatch): the windows start anew, and a
// batch ends with the page's failure.
void watchForFreezes(bool batch) {
    // The message is built once, before any freeze can happen. The callback then only writes ready
    // bytes with ::write and ends with ::_exit, which runs no exit handlers or destructors.
    static const QByteArray said =
        (texts().NoFrames.arg(FreezeWatch::LimitMs / 1000) + QLatin1Char('\n')).toUtf8();
    // In a windowed run the callback asks for a restart first. Both kinds of run then print the
    // message and end with Probe::NotLoaded.
    FreezeWatch::start([batch] {
        if (!batch)
            restart::now();
        (void)!::write(STDERR_FILENO, said.constData(), size_t(said.size()));
        ::_exit(Probe::NotLoaded);
    });
}

int main(int argc, char* argv[]) {
    // restart::begin receives the arguments before QApplication or the parser touches them.
    restart::begin(argc, argv);
    setChromiumFlags();
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    VirtualDisplay display; // outlives the application, which draws on it
    // Only windowless runs get a virtual display; a windowed run keeps the user's display. prepare
    // must run before QApplication, because QApplication chooses its platform from what prepare
    // set.
    if (windowless(argc, argv))
        if (const QString problem = display.prepare(); !problem.isEmpty()) {
            std::fprintf(stderr, "modulino-view: %s\n", qPrintable(problem));
            // A run that cannot draw ends with the same code as a scene X_ITE cannot load.
            return Probe::NotLoaded;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("modulino-view"));
    QApplication::setDesktopFileName(QStringLiteral("modulino-view"));
    // Off the network before the web engine starts a process: the display's connection stays.
    if (!raiseNetworkWall())
        printTo(stderr, QStringLiteral("modulino-view: ") + texts().NoNetworkWall);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows a Modulino scene file (.wrl) with the X_ITE VRML browser.\n"
        "--probe prints, per Dilek piece: index, tvar, geometry type and the piece's bounding\n"
        "box (min x y z, max x y z). --export writes the pieces as built to OUT: .glb or\n"
        ".gltf (glTF 2.0, metres), .stl (binary, Z up, --scale millimetres per unit) or .x3d.\n"
        "--render writes a PNG picture, --instructions building instructions (PDF or HTML,\n"
        "telling each step pictured as step<TAB>made<TAB>steps on standard output).\n"
        "Exit codes: 0 done; 1 X_ITE cannot load the scene; 2 the file cannot be read\n"
        "(or OUT written); 3 X_ITE is missing."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption probeOption(QStringLiteral("probe"),
                                         QStringLiteral("Print the pieces as loaded, then exit."));
    parser.addOption(probeOption);
    const QCommandLineOption firstOption(
        QStringLiteral("reload-from"),
        QStringLiteral("With --probe: show OTHER first, then FILE as after a change on disk."),
        QStringLiteral("OTHER"));
    parser.addOption(firstOption);
    const QCommandLineOption exportOption(
        QStringLiteral("export"), QStringLiteral("Write the pieces as built to OUT, then exit."),
        QStringLiteral("OUT"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"), QStringLiteral("STL millimetres per scene unit (default 10)."),
        QStringLiteral("MM"), QStringLiteral("10"));
    parser.addOptions({exportOption, scaleOption});
    const QCommandLineOption patchesOption(
        QStringLiteral("patches"),
        QStringLiteral("With --probe: print, per X_ITE patch, whether the page finds it applied."));
    parser.addOption(patchesOption);
    const QCommandLineOption renderOption(
        QStringLiteral("render"),
        QStringLiteral("Write a picture of the scene to OUT.png, then exit."),
        QStringLiteral("OUT"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("The picture's size (default 1024x768)."),
                                        QStringLiteral("WxH"));
    const QCommandLineOption viewpointOption(
        QStringLiteral("viewpoint"),
        QStringLiteral("See from the viewpoint of this description, not the home view."),
        QStringLiteral("NAME"));
    const QCommandLineOption instructionsOption(
        QStringLiteral("instructions"),
        QStringLiteral("Write the building instructions to OUT.pdf or OUT.html, then exit."),
        QStringLiteral("OUT"));
    const QCommandLineOption stepsOption(
        QStringLiteral("steps"),
        QStringLiteral("Steps by layers (default), or N pieces a step in table order."),
        QStringLiteral("layers|N"));
    const QCommandLineOption perStepOption(
        QStringLiteral("per-step"), QStringLiteral("Most pieces a step of a layer (default 8)."),
        QStringLiteral("N"));
    const QCommandLineOption axesOption(
        QStringLiteral("axes"),
        QStringLiteral("The axis convention of the parts' sizes: xyz (default), xzy or yzx."),
        QStringLiteral("ORDER"), QStringLiteral("xyz"));
    const QCommandLineOption paperOption(
        QStringLiteral("paper"),
        QStringLiteral("The PDF's paper: a4 or letter (default: the locale's)."),
        QStringLiteral("a4|letter"));
    parser.addOptions({renderOption, sizeOption, viewpointOption, instructionsOption, stepsOption,
                       perStepOption, axesOption, paperOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The scene file."));
    // A refused option is named escaped, as a file's name is.
    if (!parser.parse(QApplication::arguments())) {
        printTo(stderr, parser.errorText());
        return Probe::Unreadable;
    }
    // showHelp prints the help and ends the process, so nothing after it runs.
    if (parser.isSet(helpOption))
        parser.showHelp();
    // Exactly one FILE is required. None, or two or more, print the help and exit with
    // Probe::Unreadable.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(Probe::Unreadable);
    const QString path = parser.positionalArguments().constFirst();

    // batch decides how a freeze ends. For these four options there is no restart, because no
    // window would come back.
    const bool batch = parser.isSet(probeOption) || parser.isSet(exportOption) ||
                       parser.isSet(renderOption) || parser.isSet(instructionsOption);
    watchForFreezes(batch);
    // --export runs through the probe. The export target is set before the probe starts loading,
    // and a refused target ends the run at once with the probe's exit code.
    if (parser.isSet(probeOption) || parser.isSet(exportOption)) {
        Probe probe;
        if (parser.isSet(exportOption) &&
            !probe.exportTo(parser.value(exportOption), parser.value(scaleOption).toDouble()))
            return probe.exitCode();
        // findXite's path is passed even when it is empty. A false start returns the probe's exit
        // code without entering the event loop.
        if (!probe.start(path, findXite(), parser.value(firstOption), parser.isSet(patchesOption)))
            return probe.exitCode();
        // The event loop runs until the probe ends the application, and its return value becomes
        // the process's exit code.
        return QApplication::exec();
    }

    if (parser.isSet(renderOption) || parser.isSet(instructionsOption)) {
        PictureBatch batch;
        PictureBatch::Options options;
        options.instructions = parser.isSet(instructionsOption);
        // When both --instructions and --render are given, --instructions wins: out comes from its
        // value and instructions is set.
        options.out = parser.value(options.instructions ? instructionsOption : renderOption);
        options.file = path;
        options.viewpoint = parser.value(viewpointOption);
        const auto rule =
            modulino::stepRuleOf(parser.value(stepsOption), parser.value(perStepOption));
        const auto size = pictureSize(parser.value(sizeOption));
        // indexOf gives -1 for any other text, which is refused below. The default "xyz" gives 0,
        // "yzx" gives 2.
        options.axisOrder = int(QStringList{"xyz", "xzy", "yzx"}.indexOf(parser.value(axesOption)));
        // Without --paper the index is 0 only so that it passes the check; the locale's paper is
        // chosen further down.
        const int paper = parser.isSet(paperOption)
                              ? int(QStringList{"a4", "letter"}.indexOf(parser.value(paperOption)))
                              : 0;
        // Only the first refusal in this order is reported: steps, size, axes, then paper. For
        // example, a bad --size together with a bad --paper names only the size.
        const QString refusal =
            !rule   ? QStringLiteral("--steps takes \"layers\" or a count of pieces from 1 to "
                                       "100000, --per-step a count from 1 to 100000")
            : !size ? QStringLiteral("--size takes WIDTHxHEIGHT in pixels, each side from %1 to %2")
                          .arg(ScenePage::LeastPictureSide)
                          .arg(ScenePage::MostPictureSide)
            : options.axisOrder < 0 ? QStringLiteral("--axes takes xyz, xzy or yzx")
            : paper < 0             ? QStringLiteral("--paper takes a4 or letter")
                                    : QString();
        if (!refusal.isEmpty()) {
            printTo(stderr, refusal);
            return Probe::Unreadable;
        }
        // Index 1 of the list is letter; index 0 falls to A4.
        options.paper = !parser.isSet(paperOption) ? localPaper()
                        : paper == 1               ? QPageSize::Letter
                                                   : QPageSize::A4;
        // Both optionals are dereferenced only here, after the refusals above proved that both are
        // set.
        options.rule = *rule;
        options.size = *size;
        if (!batch.start(options, findXite()))
            return batch.exitCode();
        return QApplication::exec();
    }

    // In a windowed run the absolute path serves both as what is handed off and as the window's
    // key.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // When handOff succeeds, this process opens no window and ends with 0.
    if (SingleViewer::handOff(absolute))
        return 0;
    Windows windows(findXite());
    SingleViewer single;
    // The listener is in place before the first window opens. Files handed over by later runs
    // arrive through Windows::open, which reloads a file already shown.
    single.listen([&windows](const QString& file) { windows.open(file); });
    windows.open(absolute);
    // The files from restart::filesToReopen are opened as well. The command line's file is
    // skipped, since Windows::open would only reload it.
    for (const QString& file : restart::filesToReopen())
        if (file != absolute)
            windows.open(file);
    return QApplication::exec();
}
