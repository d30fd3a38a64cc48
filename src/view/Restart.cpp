#include "Restart.h"

#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace modulino::view::restart {

namespace {

constexpr char ReopenVariable[] = "MODULINO_VIEW_REOPEN";
constexpr char FrozeVariable[] = "MODULINO_VIEW_FROZE";

struct Plan {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment; // as the program was started
    std::vector<std::string> told;        // the two variables above
    // What exec takes, made whenever the plan changes.
    std::vector<char*> argv, envp;

    void make() {
        argv.clear();
        envp.clear();
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        for (auto* list : {&environment, &told})
            for (std::string& entry : *list)
                envp.push_back(entry.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
    }
};

// Changed on the window's thread in short turns, read by the watching thread.
std::mutex planLock;
Plan plan;
QStringList openFiles;
QString drawnPath;
FileIdentity drawnVersion;

std::string identityText(const FileIdentity& version) {
    return QStringLiteral("%1:%2:%3:%4")
        .arg(version.device)
        .arg(version.inode)
        .arg(version.size)
        .arg(version.modifiedNs)
        .toStdString();
}

void tell() {
    const std::lock_guard lock(planLock);
    QByteArrayList files;
    for (const QString& path : std::as_const(openFiles))
        files << QFile::encodeName(path).toPercentEncoding();
    plan.told = {std::string(ReopenVariable) + '=' + files.join(' ').toStdString(),
                 std::string(FrozeVariable) + '=' +
                     QFile::encodeName(drawnPath).toPercentEncoding().toStdString() + ' ' +
                     identityText(drawnVersion)};
    plan.make();
}

// The parent of a process as /proc tells it; 0 when it cannot be read. Reads into a buffer of its
// own, so that nothing the frozen thread holds is needed.
pid_t parentOf(const char* process) {
    char path[64], stat[512];
    std::snprintf(path, sizeof path, "/proc/%s/stat", process);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t got = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    stat[got] = '\0';
    const char* end = std::strrchr(stat, ')'); // the name may hold anything but its end
    return end ? pid_t(std::strtol(end + 4, nullptr, 10)) : 0;
}

// Ends the processes this one started and those they started (the web engine's zygotes and
// render processes): nothing of the frozen process's pages outlives it.
void endDescendants() {
    std::vector<pid_t> ours{::getpid()};
    for (bool found = true; found;) {
        found = false;
        DIR* processes = ::opendir("/proc");
        if (!processes)
            return;
        while (const dirent* entry = ::readdir(processes)) {
            const pid_t process = pid_t(std::strtol(entry->d_name, nullptr, 10));
            if (process <= 0 || std::find(ours.begin(), ours.end(), process) != ours.end())
                continue;
            if (std::find(ours.begin(), ours.end(), parentOf(entry->d_name)) != ours.end()) {
                ours.push_back(process);
                ::kill(process, SIGKILL);
                found = true;
            }
        }
        ::closedir(processes);
    }
}

// The names a variable told, each as it was encoded.
QStringList taken(const char* variable) {
    const QByteArrayList words = qgetenv(variable).split(' ');
    qunsetenv(variable); // not for the web engine's processes, nor for a start after this one
    QStringList names;
    for (const QByteArray& word : words)
        if (!word.isEmpty())
            names << QFile::decodeName(QByteArray::fromPercentEncoding(word));
    return names;
}

} // namespace

void begin(int argc, char** argv) {
    const std::lock_guard lock(planLock);
    plan.program = "/proc/self/exe";
    plan.arguments.assign(argv, argv + argc);
    for (char** entry = environ; *entry; ++entry)
        if (!std::string_view(*entry).starts_with(ReopenVariable) &&
            !std::string_view(*entry).starts_with(FrozeVariable))
            plan.environment.emplace_back(*entry);
    plan.make();
}

void setOpenFiles(const QStringList& paths) {
    openFiles = paths;
    tell();
}

void setDrawing(const QString& path, const FileIdentity& version) {
    drawnPath = path;
    drawnVersion = version;
    tell();
}

void now() {
    // The lock is held by the window's thread only for a moment, never while it waits.
    planLock.lock();
    endDescendants();
    ::execve(plan.program.c_str(), plan.argv.data(), plan.envp.data());
    ::_exit(1);
}

QStringList filesToReopen() {
    static const QStringList files = taken(ReopenVariable);
    return files;
}

std::optional<std::pair<QString, FileIdentity>> frozenVersion() {
    static const auto frozen = []() -> std::optional<std::pair<QString, FileIdentity>> {
        const QStringList told = taken(FrozeVariable);
        const QStringList numbers = told.value(1).split(QLatin1Char(':'));
        if (told.size() != 2 || numbers.size() != 4)
            return std::nullopt;
        const FileIdentity version{numbers[0].toULongLong(), numbers[1].toULongLong(),
                                   numbers[2].toLongLong(), numbers[3].toLongLong()};
        return std::pair{told[0], version};
    }();
    return frozen;
}

} // namespace modulino::view::restart
