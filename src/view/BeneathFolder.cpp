#include "BeneathFolder.h"

#include "Language.h"
#include "base/FileTexts.h"

#include <QFile>
#include <QStringList>
#include <cerrno>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace modulino::view {

namespace {

constexpr int FileFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

QString systemText(int error) {
    if (error == ELOOP || error == EXDEV)
        return texts().OutsideFolder;
    return fileTexts().reason(error);
}

// A name a step down, never up or in place.
bool plainName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != "..";
}

// Where the kernel lacks openat2: one name at a time, no link followed, no step up.
int walkBeneath(int folder, const QByteArray& relative) {
    const QByteArrayList names = relative.split('/');
    int at = folder;
    int result = -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        const int next = plainName(names[i])
                             ? ::openat(at, names[i].constData(),
                                        last ? FileFlags | O_NOFOLLOW
                                             : O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                             : (errno = EXDEV, -1);
        const int saved = errno;
        if (at != folder)
            ::close(at);
        errno = saved;
        if (next < 0)
            return -1;
        at = next;
        result = last ? next : -1;
    }
    return result;
}

int openBeneath(int folder, const QByteArray& relative) {
    open_how how{};
    how.flags = FileFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folder, relative.constData(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS)
        return int(fd);
    return walkBeneath(folder, relative);
}

} // namespace

BeneathFolder BeneathFolder::open(const QString& path) {
    BeneathFolder folder;
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        folder.fd = std::shared_ptr<const int>(new int(fd), [](const int* owned) {
            ::close(*owned);
            delete owned;
        });
    return folder;
}

QString refusalOf(const struct stat& status, qint64 limit) {
    if (S_ISDIR(status.st_mode))
        return texts().NotAFile;
    if (!S_ISREG(status.st_mode))
        return texts().SpecialFile;
    if (status.st_uid != ::getuid() && status.st_uid != 0)
        return texts().OtherUsersFile;
    if (status.st_size > limit)
        return texts().TooBig.arg(limit >> 20);
    return {};
}

BeneathFile BeneathFolder::openFile(const QString& relative, qint64 limit) const {
    BeneathFile file;
    const QByteArray name = QFile::encodeName(relative);
    if (!fd || name.isEmpty() || name.startsWith('/') || name.contains('\0')) {
        file.refusal = systemText(fd ? EXDEV : ENOENT);
        return file;
    }
    const int opened = openBeneath(*fd, name);
    struct stat status {};
    if (opened < 0 || ::fstat(opened, &status) != 0) {
        file.refusal = systemText(errno);
    } else if (file.refusal = refusalOf(status, limit); file.refusal.isEmpty()) {
        file.descriptor = opened;
        file.size = status.st_size;
        file.identity = identityOf(status);
        return file;
    }
    if (opened >= 0)
        ::close(opened);
    return file;
}

namespace {

// A text whose line is longer than this is no scene: a scene's lines are short, and X_ITE quotes
// the line at fault whole.
constexpr qint64 LineBytesLimit = qint64(4) << 20;

// Whether a text read so far in chunks, whose last line was line bytes long before chunk, holds no
// NUL byte and no line too long; line becomes the length of its last line.
bool looksLikeText(QByteArrayView chunk, qint64& line) {
    if (chunk.contains('\0'))
        return false;
    qsizetype end = chunk.size();
    while (end > 0 && chunk[end - 1] != '\n' && chunk[end - 1] != '\r')
        --end;
    line = end > 0 ? chunk.size() - end : line + chunk.size();
    return line <= LineBytesLimit;
}

} // namespace

QByteArray readAndClose(int descriptor, qint64 limit, QString* error, bool text) {
    QByteArray bytes;
    qint64 line = 0;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0)
        bytes.reserve(qsizetype(std::min<qint64>(status.st_size, limit)));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            *error = systemText(errno);
        else if (bytes.size() + got > limit)
            *error = texts().TooBig.arg(limit >> 20);
        else if (text && !looksLikeText(QByteArrayView(buffer, got), line))
            *error = allTexts().MessageTexts[4]; // "not of the required form"
        else if (got > 0) {
            bytes.append(buffer, got);
            continue;
        }
        break;
    }
    ::close(descriptor);
    return error->isEmpty() ? bytes : QByteArray();
}

} // namespace modulino::view
