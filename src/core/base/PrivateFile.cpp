#include "base/PrivateFile.h"

#include <QFile>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modulino {

namespace {

bool othersMayChange(const struct stat& status) {
    return (status.st_uid != ::geteuid() && status.st_uid != 0) ||
           (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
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

} // namespace

FileRead readPrivateFile(const QString& path, qint64 sizeLimit, const QString& foreignText) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    FileRead result;
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > sizeLimit) {
        if (fd >= 0)
            ::close(fd);
        return readWholeFile(path, sizeLimit); // says why, never reading a special file
    }
    if (othersMayChange(status))
        result.error = foreignText.arg(path);
    else if (!readUpTo(fd, sizeLimit, result.bytes) || result.bytes.size() > sizeLimit)
        result = readWholeFile(path, sizeLimit); // grown or failing: its own report
    ::close(fd);
    return result;
}

} // namespace modulino
