#include "base/PrivateFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modulino {

namespace {

bool ownedRight(const struct stat& status) {
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

// Someone besides the user and root may write it: its owner, its group or everyone.
bool othersMayWrite(const struct stat& status) {
    return (!ownedRight(status) && (status.st_mode & S_IWUSR) != 0) ||
           (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool othersMayChange(const struct stat& status) {
    return !ownedRight(status) || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A folder where others may put, rename or remove a file is no place for one; a sticky folder of
// the user's or root's (/tmp) is, as long as the file has no other name a stranger could have
// linked there.
bool folderLetsOthersIn(const struct stat& folder, const struct stat& file) {
    if (!othersMayWrite(folder))
        return false;
    const bool guarded = (folder.st_mode & S_ISVTX) != 0 && ownedRight(folder);
    return !guarded || file.st_nlink != 1;
}

// At most sizeLimit + 1 bytes, so that a file grown past the limit is seen to be.
bool readUpTo(int fd, qint64 sizeLimit, QByteArray& bytes) {
    char buffer[1 << 16];
    while (bytes.size() <= sizeLimit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        bytes.append(buffer, got);
    }
    return true;
}

struct Closing {
    int fd;
    ~Closing() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Why a file that is not read was not: the reader's own words, or, when the reader would take the
// name now (something swapped in meanwhile), the foreign text. Never the bytes.
FileRead refused(const QString& path, qint64 sizeLimit, const QString& foreignText) {
    FileRead result = readWholeFile(path, sizeLimit);
    result.bytes.clear();
    if (result.ok())
        result.error = foreignText.arg(path);
    return result;
}

} // namespace

FileRead readPrivateFile(const QString& path, qint64 sizeLimit, const QString& foreignText) {
    const QFileInfo info(path);
    const Closing folder{::open(QFile::encodeName(info.absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    const Closing file{folder.fd < 0
                           ? -1
                           : ::openat(folder.fd, QFile::encodeName(info.fileName()).constData(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (folder.fd >= 0 && file.fd < 0 && errno == ELOOP)
        return {{}, foreignText.arg(path)}; // a link, wherever it leads
    struct stat folderStatus {
    }, status{};
    if (file.fd < 0 || ::fstat(folder.fd, &folderStatus) != 0 || ::fstat(file.fd, &status) != 0 ||
        !S_ISREG(status.st_mode) || status.st_size > sizeLimit)
        return refused(path, sizeLimit, foreignText);
    FileRead result;
    if (othersMayChange(status) || folderLetsOthersIn(folderStatus, status))
        result.error = foreignText.arg(path);
    else if (!readUpTo(file.fd, sizeLimit, result.bytes) || result.bytes.size() > sizeLimit)
        return refused(path, sizeLimit, foreignText); // grown or failing: its own report
    return result;
}

} // namespace modulino
