#include "base/Leftovers.h"

#include "base/RuntimeSockets.h"
#include "base/SceneFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace modulino {

namespace {

constexpr int LargestRecord = 64 * 1024;
constexpr int RecordsLookedAt = 256; // a start never spends long on a folder full of them

// The records this process holds: another editor in the same process (as in the tests) is
// running, while a record of this process number that is not among them was left by an earlier
// process that had the same number.
QSet<QString>& recordsOfThisProcess() {
    static QSet<QString> records;
    return records;
}

std::unique_ptr<QLockFile> lockAt(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // stale only when its process is gone
    return lock;
}

QString lockPathOf(const QString& record) {
    return record.chopped(5) + QStringLiteral(".lock"); // ".json" → ".lock"
}

QJsonArray identityJson(const FileIdentity& file) {
    return {QString::number(file.device), QString::number(file.inode), QString::number(file.size),
            QString::number(file.modifiedNs)};
}

std::optional<FileIdentity> identityFrom(const QJsonValue& value) {
    const QJsonArray parts = value.toArray();
    if (parts.size() != 4)
        return std::nullopt;
    return FileIdentity{parts[0].toString().toULongLong(), parts[1].toString().toULongLong(),
                        parts[2].toString().toLongLong(), parts[3].toString().toLongLong()};
}

// Written under a passing name and renamed: a record is whole or absent. Not synced: a record
// lost in a power cut only leaves a preview file behind.
void writeRecord(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray passing = name + ".new";
    const int fd =
        ::open(passing.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    const bool written = writeToDescriptor(fd, bytes).isEmpty();
    if (::close(fd) == 0 && written && ::rename(passing.constData(), name.constData()) == 0)
        return;
    ::unlink(passing.constData());
}

// The lock of a record whose editor no longer runs, now held by this process; nothing while the
// editor runs.
std::unique_ptr<QLockFile> takeOverDeadEditor(const QString& record) {
    auto lock = lockAt(lockPathOf(record));
    if (lock->tryLock(0))
        return lock;
    qint64 pid = 0;
    QString host, application;
    if (recordsOfThisProcess().contains(record) || !lock->getLockInfo(&pid, &host, &application) ||
        pid != QCoreApplication::applicationPid())
        return nullptr;
    // This process has the number of the one that wrote the record, which therefore has ended.
    if (!lock->removeStaleLockFile() || !lock->tryLock(0))
        return nullptr;
    return lock;
}

void removePreviewIfUnchanged(const QJsonObject& record) {
    const QString preview = record.value(QStringLiteral("preview")).toString();
    const auto written = identityFrom(record.value(QStringLiteral("identity")));
    if (preview.isEmpty() || !written || regularFileAt(preview) != written)
        return;
    const FileRead now = readWholeFile(preview, std::min<qint64>(written->size, SceneSizeLimit));
    if (now.ok() && previewHash(now.bytes).toHex() ==
                        record.value(QStringLiteral("hash")).toString().toLatin1())
        QFile::remove(preview);
}

// Whether a process listens on the socket at `path`.
bool listenedOn(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return true; // no socket can have this name: whatever stands there is left alone
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // cannot tell: left alone
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno != ECONNREFUSED;
    ::close(fd);
    return answered;
}

void removeSocketIfDead(const QJsonObject& record) {
    const QString socket = record.value(QStringLiteral("socket")).toString();
    const QString folder = privateSocketFolder();
    if (socket.isEmpty() || folder.isEmpty() || QFileInfo(socket).absolutePath() != folder)
        return;
    const QByteArray name = QFile::encodeName(socket);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
        info.st_uid == ::geteuid() && !listenedOn(name))
        ::unlink(name.constData());
}

} // namespace

LeftoverRecord::LeftoverRecord() = default;

LeftoverRecord::~LeftoverRecord() {
    if (!lock)
        return;
    QFile::remove(record);
    recordsOfThisProcess().remove(record);
    lock.reset(); // unlocks: the lock file goes last
}

bool LeftoverRecord::start() {
    const QString folder = leftoverFolder();
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString name = QStringLiteral("%1/%2-%3.json")
                             .arg(folder)
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    auto candidate = lockAt(lockPathOf(name));
    if (!candidate->tryLock(0))
        return false;
    lock = std::move(candidate);
    record = name;
    recordsOfThisProcess().insert(record);
    return true;
}

void LeftoverRecord::previewWritten(const QString& path, const FileIdentity& file,
                                    const QByteArray& hash) {
    if (!lock && !start())
        return;
    const QJsonObject json{
        {QStringLiteral("preview"), QFileInfo(path).absoluteFilePath()},
        {QStringLiteral("identity"), identityJson(file)},
        {QStringLiteral("hash"), QString::fromLatin1(hash.toHex())},
        {QStringLiteral("socket"), editorSocketPath(path)},
    };
    writeRecord(record, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QByteArray previewHash(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

QString leftoverFolder() {
    return stateFolder() + QStringLiteral("/editors");
}

void clearLeftovers(const QString& folder) {
    const QStringList records =
        QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Unsorted);
    for (const QString& name : records.mid(0, RecordsLookedAt)) {
        const QString record = folder + QLatin1Char('/') + name;
        const auto lock = takeOverDeadEditor(record);
        if (!lock)
            continue;
        const QJsonObject json =
            QJsonDocument::fromJson(readWholeFile(record, LargestRecord).bytes).object();
        removePreviewIfUnchanged(json);
        removeSocketIfDead(json);
        QFile::remove(record + QStringLiteral(".new"));
        QFile::remove(record);
    } // each lock unlocks as it goes, removing its file
}

void clearStaleCopyLocks(const QString& folder) {
    const QDir dir(folder);
    const QStringList locks =
        dir.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : locks.mid(0, RecordsLookedAt)) {
        if (dir.exists(name.chopped(5) + QStringLiteral(".wrl")))
            continue;
        if (auto lock = lockAt(dir.filePath(name)); lock->tryLock(0))
            lock->unlock(); // taken over from an editor that ended, and removed
    }
}

} // namespace modulino
