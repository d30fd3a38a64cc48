/*
 * Keeps a copy of the unsaved scene that can be restored after a crash. After each handler, update
 * compares the table's change count and the copy's fields with what was last begun; if anything
 * differs it marks the copy pending, and schedule arms `due` for whatever is left of IntervalMs
 * since the last write. When `due` fires, the piece lines are composed one slice per `slices`
 * tick, then startWrite takes the owner lock and hands the scene and its JSON record to the
 * background writer. writeDone drops results whose generation was passed by discard. At start-up,
 * offerLeftCopies adopts a copy whose lock it can take.
 */
#include "commands/Recovery.h"

#include "base/FileTexts.h"
#include "base/SceneFile.h"
#include "base/UserDialogs.h"
#include "commands/BackgroundWriting.h"
#include "commands/SceneFileGuard.h"
#include "commands/SceneOpening.h"
#include "scene/EditorState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>

namespace modulino {

namespace {

// Each number is stored as a decimal string, because a JSON number is a double and would lose
// digits of a 64-bit value; with no file the array is empty, and identityFrom reads that back as
// nullopt.
QJsonArray identityJson(const std::optional<FileIdentity>& file) {
    if (!file)
        return {};
    return {QString::number(file->device), QString::number(file->inode),
            QString::number(file->size), QString::number(file->modifiedNs)};
}

// Any array that does not have exactly four parts gives nullopt; a part that does not parse as a
// number becomes 0.
std::optional<FileIdentity> identityFrom(const QJsonArray& parts) {
    if (parts.size() != 4)
        return std::nullopt;
    return FileIdentity{parts[0].toString().toULongLong(), parts[1].toString().toULongLong(),
                        parts[2].toString().toLongLong(), parts[3].toString().toLongLong()};
}

// The processor time this thread has used: what a stretch of work costs the window's thread
// whatever else the machine runs.
qint64 threadCpuNs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 500 ns give 2'000'000'500.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::unique_ptr<QLockFile> ownerLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // stale only when its process is gone
    return lock;
}

// A permission error is reported with the EACCES reason, and any other lock error as no room or no
// folder.
QString lockFailure(const QLockFile& lock, const QString& path) {
    const FileTexts texts = fileTexts();
    return texts.CannotCreate.arg(path, lock.error() == QLockFile::PermissionError
                                            ? texts.reason(EACCES)
                                            : texts.NoRoomOrFolder);
}

} // namespace

QString recoveryFolder() {
    return stateFolder();
}

// The id joins the process id and 8 hex digits of a random number, for example pid 4321 and 0x1a2b
// give "4321-00001a2b", so a reused pid does not meet an old copy's name.
RecoveryCopy::RecoveryCopy(EditorState& state, UserDialogs& dialogs, ComposedLines& lines,
                           BackgroundWriter& writer, SceneDiskFile& disk, QString folder)
    : s(state)
    , dialogs(dialogs)
    , lines(lines)
    , writer(writer)
    , disk(disk)
    , folder(std::move(folder))
    , id(QStringLiteral("%1-%2")
             .arg(QCoreApplication::applicationPid())
             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))) {
    due.setSingleShot(true);
    connect(&due, &QTimer::timeout, this, [this] {
        // The scene may have been saved while the timer ran: then the copy goes instead of being
        // written.
        if (s.SceneSaved)
            return discard();
        composing = true;
        // With interval 0, each slice runs in its own turn of the event loop, so the window
        // handles input between slices.
        slices.start(0);
    });
    connect(&slices, &QTimer::timeout, this, [this] {
        const qint64 start = threadCpuNs();
        // composeSlice is true once all lines are composed; each tick's thread processor time
        // updates `longest`.
        if (this->lines.composeSlice()) {
            slices.stop();
            composing = false;
            startWrite();
        }
        longest = std::max(longest, threadCpuNs() - start);
    });
}

RecoveryCopy::~RecoveryCopy() {
    discard();
}

QString RecoveryCopy::pathOf(const QString& copyId, const char* suffix) const {
    // For example, folder "/s", id "4321-00001a2b" and ".wrl" give "/s/4321-00001a2b.wrl".
    return folder + QLatin1Char('/') + copyId + QLatin1StringView(suffix);
}

QString RecoveryCopy::scenePath() const {
    return pathOf(id, ".wrl");
}

RecoveryCopy::Fields RecoveryCopy::fieldsNow() const {
    return {s.prototyp, s.Shape2, s.AxisOrder, s.CBSkryt, s.fileName, disk.file};
}

void RecoveryCopy::update() {
    if (s.SceneSaved)
        return discard();
    // Nothing is due only when the table is unchanged, a copy is held and its fields match;
    // without a held copy, any unsaved scene is written.
    if (tableSeen == lines.tableChanges() && copyKept() && fieldsNow() == written)
        return;
    tableSeen = lines.tableChanges();
    pending = true;
    schedule();
}

void RecoveryCopy::schedule() {
    if (!pending || composing || writing || due.isActive())
        return;
    // Last begun 200 ms ago gives 300; 900 ms ago gives -400, clamped to 0; never written gives 0.
    const qint64 wait = sinceWrite.isValid() ? IntervalMs - sinceWrite.elapsed() : 0;
    due.start(int(std::clamp<qint64>(wait, 0, IntervalMs)));
}

void RecoveryCopy::startWrite() {
    if (!takeOwnership())
        return writeFailed(lockFailure(*owner, pathOf(id, ".lock")));
    // Recorded before the write, so update compares later states with what this write holds.
    written = fieldsNow();
    QJsonObject record{{QStringLiteral("file"), written.fileName},
                       {QStringLiteral("axes"), written.axisOrder},
                       {QStringLiteral("owner"), QCoreApplication::applicationPid()},
                       {QStringLiteral("disk"), identityJson(written.diskFile)}};
    // The scene first, then its record: a record always finds its scene whole.
    std::vector<BackgroundWriter::File> files{
        {scenePath(), lines.head(), lines.pieces()},
        {pathOf(id, ".json"), QJsonDocument(record).toJson(QJsonDocument::Compact), {}}};
    // From here on, a change sets pending again and goes into the next write, and the interval
    // counts from this write's start.
    pending = false;
    writing = true;
    sinceWrite.start();
    // Each write carries its generation so that writeDone can tell a result of a write that
    // discard has since dropped.
    const int current = ++generation;
    writer.write(std::move(files), [this, current](const BackgroundWriter::Result& result) {
        writeDone(current, result.error);
    });
}

void RecoveryCopy::writeDone(int done, const QString& error) {
    if (done != generation || !writing)
        return;
    writing = false;
    if (!error.isEmpty())
        return writeFailed(error);
    // A success re-arms the message, so the next failure in a row is told again.
    failureTold = false;
    if (s.SceneSaved)
        discard();
    else
        schedule();
}

void RecoveryCopy::writeFailed(const QString& error) {
    // Pending again and sinceWrite restarted: schedule retries after a full IntervalMs without
    // waiting for another change.
    pending = true;
    sinceWrite.start();
    if (s.SceneSaved)
        return discard();
    schedule();
    if (std::exchange(failureTold, true))
        return;
    dialogs.message(s.texts.notices.RecoveryNotWritten.arg(error));
}

void RecoveryCopy::writeNow() {
    // update picks up any change and finish waits for a write under way; a saved scene is
    // discarded by update and ends here.
    update();
    writer.finish();
    if (s.SceneSaved)
        return;
    due.stop();
    slices.stop();
    composing = false;
    // Composes every line at once, bypassing the timers, then writes and waits for it.
    lines.composeAll();
    startWrite();
    writer.finish();
}

void RecoveryCopy::discard() {
    due.stop();
    slices.stop();
    composing = false;
    pending = false;
    tableSeen = lines.tableChanges();
    if (writing) {
        // The generation moves on before the wait, so this write's callback is ignored in
        // writeDone.
        ++generation;
        writer.finish();
        writing = false;
    }
    // Files are removed only while this editor holds the lock, so another editor's copy is never
    // touched.
    if (copyKept()) {
        QFile::remove(scenePath());
        QFile::remove(pathOf(id, ".json"));
    }
    owner.reset(); // unlocks: the lock file goes last
}

bool RecoveryCopy::takeOwnership() {
    if (owner && owner->isLocked())
        return true;
    // The folder is created if needed and limited to its owner each time the lock is taken anew;
    // tryLock(0) does not wait.
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    owner = ownerLock(pathOf(id, ".lock"));
    return owner->tryLock(0);
}

// A lock whose editor died before it could write its copy (a full disk).
void RecoveryCopy::removeLeftLocks() {
    const QStringList locks = QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files);
    for (const QString& name : locks) {
        // chopped(5) removes ".lock".
        const QString lockId = name.chopped(5);
        if (lockId == id || QFile::exists(pathOf(lockId, ".wrl")))
            continue;
        // Fails, and leaves the lock, while its owner runs; when taken, the temporary lock is
        // unlocked and its file removed as it goes out of scope.
        ownerLock(pathOf(lockId, ".lock"))->tryLock(0); // taken from a dead owner, and let go
    }
}

bool RecoveryCopy::offerLeftCopies(UserDialogs& dialogs, SceneOpening& opening) {
    clearPassingNames(folder);
    removeLeftLocks();
    const QFileInfoList copies =
        QDir(folder).entryInfoList({QStringLiteral("*.wrl")}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString copyId = copy.completeBaseName();
        auto lock = ownerLock(pathOf(copyId, ".lock"));
        // The lock is taken only when its owner is gone; when the copy is restored, this lock is
        // kept as this editor's owner lock.
        if (copyId == id || !lock->tryLock(0))
            continue; // its editor still runs
        const QString record = pathOf(copyId, ".json");
        // A missing or unreadable record gives an empty name, and the question then uses the same
        // text that restore gives an unnamed scene.
        const QString file = QJsonDocument::fromJson(readWholeFile(record).bytes)
                                 .object()
                                 .value(QStringLiteral("file"))
                                 .toString();
        const QString question = s.texts.notices.RecoveryOffer.arg(
            file.isEmpty() ? s.texts.MessageTexts[3] : file,
            copy.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (!dialogs.confirmWithDefault(question, UserDialogs::Answer::Yes)) {
            // Copy and record go; the lock is released and its file removed as `lock` goes at the
            // end of the iteration.
            QFile::remove(copy.filePath());
            QFile::remove(record);
            continue;
        }
        // A copy that cannot be opened stays on disk and is offered again at the next start.
        if (!restore(copy.filePath(), record, dialogs, opening))
            continue;
        // This editor's own copy goes, and the restored copy's name and lock are adopted;
        // `written` matches the restored fields, so update writes nothing until the scene changes.
        discard();
        id = copyId;
        owner = std::move(lock);
        written = fieldsNow();
        tableSeen = lines.tableChanges(); // the copy holds these rows already
        return true;
    }
    return false;
}

// Reads the copy as Open would, then gives the scene back its file name, its axis convention and
// the identity of its file, unsaved.
bool RecoveryCopy::restore(const QString& copy, const QString& recordPath, UserDialogs& dialogs,
                           SceneOpening& opening) {
    const QJsonObject record = QJsonDocument::fromJson(readWholeFile(recordPath).bytes).object();
    const int previousAxes = s.AxisOrder;
    // Set before opening and restored if opening fails; out-of-range values are clamped, for
    // example 5 gives 2 and a missing value gives 0.
    s.AxisOrder = std::clamp(record.value(QStringLiteral("axes")).toInt(), 0, 2);
    if (opening.openFile(copy) != SceneOpening::OpenResult::Opened) {
        s.AxisOrder = previousAxes;
        return false;
    }
    const QString file = record.value(QStringLiteral("file")).toString();
    forgetSceneFile(disk);
    s.fileName = file;
    s.jmeno = file.isEmpty() ? s.texts.MessageTexts[3] : file;
    // The restored scene counts as unsaved even though it was read from a file, so Save writes it
    // and the copy stays.
    s.SceneSaved = false;
    s.history.markNotSaved();
    if (!file.isEmpty()) {
        rememberSceneFile(s, disk, dialogs, file);
        // Set after rememberSceneFile, so the identity kept is the one stored with the copy.
        disk.file = identityFrom(record.value(QStringLiteral("disk")).toArray());
    }
    return true;
}

} // namespace modulino
