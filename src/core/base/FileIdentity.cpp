/*
 * Reads the POSIX stat record of a path and packs its device, inode, size and modification time in
 * nanoseconds into a FileIdentity, so that callers can tell whether the same unchanged file still
 * stands there.
 */
#include "base/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace modulino {

FileIdentity identityOf(const struct stat& status) {
    // The modification time is folded into a single count: seconds × 1,000,000,000 plus
    // nanoseconds.
    return FileIdentity{
        std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
        std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::optional<FileIdentity> regularFileAt(const QString& path) {
    struct stat status {};
    // lstat doesn't follow a final link, so a link gives nothing here.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> fileAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

bool pathTaken(const QString& path) {
    struct stat status {};
    // lstat succeeds even for a link whose target is missing.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace modulino
