#include "base/TargetCheck.h"

#include "base/FileTexts.h"
#include "base/SceneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace modulino {

namespace {

// Room enough that a full disk says so at once, small enough to cost nothing.
constexpr qint64 TrialBytes = 64 * 1024;

// What stands at the path itself, after links: nothing to say, or why no file can be written there
// whatever the room. `exists` tells whether a file stands there already.
QString whatStandsThere(const QString& path, bool& exists) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    exists = ::stat(name.constData(), &info) == 0;
    if (!exists)
        return errno == ENOENT ? QString() : fileTexts().reason(errno);
    if (S_ISDIR(info.st_mode))
        return fileTexts().IsFolder;
    if (S_ISSOCK(info.st_mode))
        return fileTexts().IsSocket;
    if (S_ISREG(info.st_mode) && ::access(name.constData(), W_OK) != 0)
        return fileTexts().reason(errno);
    return {};
}

} // namespace

QString targetProblem(const QString& path) {
    if (const QString link = foreignLinkOnPath(path); !link.isEmpty())
        return fileTexts().ForeignLink.arg(link);
    bool exists = false;
    if (QString problem = whatStandsThere(path, exists); !problem.isEmpty())
        return problem;
    const QFileInfo target(path);
    if (exists && !target.isFile())
        return {}; // a FIFO or a device is written into as it stands
    // A short name, as the writer's own temporary file has: any name that fits fits beside it.
    QTemporaryFile trial(target.absoluteDir().filePath(QStringLiteral(".modulino-XXXXXX")));
    if (!trial.open()) {
        const int error = errno;
        return exists  ? QString() // written in place
               : error ? fileTexts().reason(error)
                       : trial.errorString();
    }
    const QByteArray room(TrialBytes, '\0');
    if (trial.write(room) != room.size() || !trial.flush())
        return fileTexts().reason(errno); // Qt's own text says only "Unknown error" for a full disk
    return {};
}

} // namespace modulino
