#include "SceneSource.h"

#include "Language.h"

#include "vrml/TextLines.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modulino::view {

namespace {

int countPieceLines(QByteArrayView bytes) {
    int pieces = 0;
    for (QByteArrayView line : splitLines(bytes))
        pieces += line.startsWith("Dilek {");
    return pieces;
}

// Why the file `status` describes is not to be shown; empty when it may be.
QString refusal(const struct stat& status) {
    if (!S_ISREG(status.st_mode))
        return texts().NotAFile;
    if (status.st_uid != ::getuid() && status.st_uid != 0)
        return texts().OtherUsersFile;
    return {};
}

} // namespace

SceneSource readSceneSource(const QString& path) {
    SceneSource source;
    // Not blocking, so that a pipe at the path cannot hold the window.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        source.error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return source;
    }
    QFile file;
    file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // What is checked is the file open here, whatever stands at the path by now.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        status.st_mode = 0;
    if (const QString refused = refusal(status); !refused.isEmpty()) {
        source.error = QStringLiteral("%1: %2").arg(path, refused);
        return source;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        source.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return source;
    }
    source.file = identityOf(status);
    source.text = decode1250(bytes);
    source.pieces = countPieceLines(bytes);
    return source;
}

} // namespace modulino::view
