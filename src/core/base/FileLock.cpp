#include "base/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>

namespace modulino {

namespace {

constexpr int MarkCount = 8;
constexpr off_t LargestMark = 4096; // a lock file holds a process number and two names

// One name for the file whatever link or relative path reached it.
QString canonical(const QString& path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

QString markName(const QString& first, int slot) {
    return slot == 0 ? first : first + QLatin1Char('-') + QString::number(slot + 1);
}

std::unique_ptr<QLockFile> markAt(const QString& name) {
    auto mark = std::make_unique<QLockFile>(name);
    mark->setStaleLockTime(0); // stale only when its process is gone, however old
    return mark;
}

enum class Found { Nothing, Mark, Other };

// The folder may be shared: only a small regular file is read as a mark, never a FIFO that would
// hold the reader or a link.
Found whatStandsAt(const QString& name) {
    struct stat info {};
    if (::lstat(QFile::encodeName(name).constData(), &info) != 0)
        return Found::Nothing;
    return S_ISREG(info.st_mode) && info.st_size <= LargestMark ? Found::Mark : Found::Other;
}

} // namespace

QString lockFileName(const QString& path) {
    const QFileInfo info(canonical(path));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".modulino-lock");
}

FileLock::FileLock() = default;
FileLock::~FileLock() = default;

QList<FileLock::Holder> FileLock::take(const QString& path) {
    const QString first = lockFileName(path);
    if (lock && lockedPath == first) {
        // Saved again: the first mark is taken when its editor has gone meanwhile.
        if (auto mark = markAt(first);
            slot != 0 && whatStandsAt(first) != Found::Other && mark->tryLock(0)) {
            lock = std::move(mark);
            slot = 0;
        }
        return {};
    }
    release();
    if (!marking)
        return {};
    QList<Holder> holders;
    for (int i = 0; i < MarkCount; ++i) {
        const QString name = markName(first, i);
        const Found found = whatStandsAt(name);
        if (found == Found::Other || (lock && found == Found::Nothing))
            continue;
        auto mark = markAt(name);
        if (mark->tryLock(0)) {
            if (!lock) {
                lock = std::move(mark);
                lockedPath = first;
                slot = i;
            }
            continue; // a stale mark beside the one held goes as `mark` unlocks
        }
        Holder holder;
        QString application;
        if (mark->getLockInfo(&holder.pid, &holder.host, &application)) {
            holder.user = QFileInfo(name).owner();
            holders << holder;
        }
    }
    return holders;
}

void FileLock::release() {
    lock.reset(); // unlocks, removing the lock file
    lockedPath.clear();
    slot = 0;
}

} // namespace modulino
