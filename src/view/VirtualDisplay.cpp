/*
 * Gives the process an X display to draw on. prepare keeps a display already present unless the
 * chosen Qt platform has no OpenGL, and otherwise may start Xvfb through start. start writes an
 * authority file with a random cookie into a temporary folder, forks and execs Xvfb with it, reads
 * the display number the server reports on a pipe, and sets DISPLAY, XAUTHORITY and
 * QT_QPA_PLATFORM. The destructor ends and waits for the server whose pid `server` holds.
 */
#include "VirtualDisplay.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace modulino::view {

namespace {

// The longest wait for the server to say its display.
constexpr int StartMs = 20000;

bool platformWithoutOpenGl(const QByteArray& platform) {
    return platform.startsWith("offscreen") || platform.startsWith("minimal") ||
           platform.startsWith("vnc") || platform.startsWith("linuxfb");
}

QByteArray field(const QByteArray& bytes) {
    // Two bytes of length, high byte first, then the bytes: the 18 characters of the cookie's name
    // give 0x00 0x12.
    const quint16 length = quint16(bytes.size());
    return QByteArray(1, char(length >> 8)) + char(length & 0xff) + bytes;
}

// An X authority entry that any display number of this machine's servers matches: the family
// "wild", no address, no number, the MIT-MAGIC-COOKIE-1 of `cookie`.
QByteArray authorityEntry(const QByteArray& cookie) {
    return QByteArray("\xff\xff", 2) + field({}) + field({}) + field("MIT-MAGIC-COOKIE-1") +
           field(cookie);
}

// Reads the display number the server writes with -displayfd, up to its line's end.
QByteArray displayNumber(int fd) {
    QByteArray number;
    pollfd wait{fd, POLLIN, 0};
    // Each poll waits up to StartMs for one more byte; a timeout, a read error, end of file or the
    // newline ends the number, so a server that dies first yields an empty one.
    while (poll(&wait, 1, StartMs) > 0) {
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0 || c == '\n')
            break;
        number += c;
    }
    return number;
}

} // namespace

VirtualDisplay::VirtualDisplay() = default;

VirtualDisplay::~VirtualDisplay() {
    // Positive only once a fork has succeeded.
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

QString VirtualDisplay::prepare() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool display =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (display && !platformWithoutOpenGl(platform))
        return {};
    // Any platform that was set becomes xcb: with DISPLAY set and QT_QPA_PLATFORM offscreen, the
    // existing X display is used; with only WAYLAND_DISPLAY, Xvfb is started.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    return !qEnvironmentVariableIsEmpty("DISPLAY") ? QString() : start();
}

QString VirtualDisplay::start() {
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        return folder->errorString();
    const QString authority = folder->filePath(QStringLiteral("Xauthority"));
    std::array<char, 16> cookie;
    QRandomGenerator::system()->generate(cookie.begin(), cookie.end());
    QFile file(authority);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(authorityEntry(QByteArray(cookie.data(), cookie.size()))) < 0 || !file.flush())
        return file.errorString();
    file.close();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // The write end's number is passed as text for -displayfd; the child keeps that descriptor
    // across exec.
    const QByteArray fd = QByteArray::number(pipe[1]);
    const QByteArray auth = QFile::encodeName(authority);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // the server ends with the run, however it ends
        close(pipe[0]);
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-auth", auth.constData(), "-nolisten",
               "tcp", "-screen", "0", "1920x1080x24", static_cast<char*>(nullptr));
        // Reached only if exec failed; _exit skips the copied parent's exit handlers, and the
        // closed pipe makes the parent read an empty number.
        _exit(127);
    }
    // The parent drops its write end so a dead child shows as end of file rather than a wait.
    close(pipe[1]);
    if (child < 0) {
        close(pipe[0]);
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    server = child;
    const QByteArray number = displayNumber(pipe[0]);
    close(pipe[0]);
    if (number.isEmpty())
        return QStringLiteral("no virtual X server (Xvfb, Debian's package xvfb) could be started");
    // A number "1" gives DISPLAY ":1".
    qputenv("DISPLAY", ":" + number);
    qputenv("XAUTHORITY", auth);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return {};
}

} // namespace modulino::view
