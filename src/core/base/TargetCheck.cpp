#include "base/TargetCheck.h"

#include "base/FileTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>

namespace modulino {

namespace {

// Room enough that a full disk says so at once, small enough to cost nothing.
constexpr qint64 TrialBytes = 64 * 1024;

} // namespace

QString targetProblem(const QString& path) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return {};
    QTemporaryFile trial(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!trial.open()) {
        const int error = errno;
        return target.exists() && target.isWritable() ? QString()
               : error                                ? fileTexts().reason(error)
                                                      : trial.errorString();
    }
    const QByteArray room(TrialBytes, '\0');
    if (trial.write(room) != room.size() || !trial.flush())
        return fileTexts().reason(errno); // Qt's own text says only "Unknown error" for a full disk
    return {};
}

} // namespace modulino
