/*
 * Checks the file layer beneath the editor against real file-system objects. readWholeFile must
 * refuse anything but a regular file within its size limit. targetProblem must predict what
 * writeWholeFile will then report, and writeWholeFile must change only the contents of its target,
 * keeping its kind, mode, owner and links. Each case builds its object in a fresh QTemporaryDir,
 * using SpecialFile for FIFOs, devices and folders, and skips when that object cannot be made, as
 * do the cases needing root or a mount. The last case starts a TestEditor on a folder of unusable
 * start-up files and expects the built-in texts and library to stay in use.
 */
#include "FileKinds.h"
#include "TestEditor.h"
#include "base/FileTexts.h"
#include "base/SceneFile.h"
#include "base/TargetCheck.h"
#include "vrml/Libraries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace modulino;

namespace {

// Both texts end in CR LF, and the checks below compare whole byte arrays, so any change to a line
// ending fails a case.
const QByteArray OldBytes = "the file as it was\r\n";
const QByteArray NewBytes = "the new text\r\n";
// Owner and group given to the file in the nobody's row, and the euid taken in
// writesInPlaceWhereNoFileCanBeCreated; both steps need root.
constexpr uid_t Nobody = 65534;

QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// lstat does not follow a link, so a symlink is seen as itself; the struct starts zeroed, and the
// callers take st_mode 0 to mean nothing was at the path.
struct stat statOf(const QString& path) {
    struct stat info {};
    ::lstat(name(path).constData(), &info);
    return info;
}

// A sparse file of `size` bytes.
bool makeSized(const QString& path, qint64 size) {
    QFile file(path);
    // The file was just created empty, so resize extends it with zero bytes up to the wanted
    // length without writing them.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// The files of the folder other than `expected`: left-over temporaries.
QStringList strayFiles(const QString& folder, const QStringList& expected) {
    // Hidden and system entries are listed too, so a dot-named temporary or a leftover FIFO still
    // shows up as stray.
    QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        files.removeAll(name);
    return files;
}

// A small file system that is full after a few kilobytes, unmounted at the end.
struct SmallDisk {
    QTemporaryDir folder;
    bool mounted = false;
    SmallDisk() {
        // Mounting needs privilege; when it fails, mounted stays false and fullDisk skips. The 64k
        // size is far below the 256 KiB that fullDisk writes.
        mounted = ::mount("tmpfs", name(folder.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // The destructor body runs before the folder member is destroyed, so the tmpfs is unmounted
    // first and QTemporaryDir then removes the now empty mount point.
    ~SmallDisk() {
        if (mounted)
            ::umount(name(folder.path()).constData());
    }
};

} // namespace

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // A fixed umask makes a newly created target 0666 & ~022 = 0644, the mode writesLikeAnEditor
    // expects.
    void initTestCase() { ::umask(022); }
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void writesLikeAnEditor_data();
    void writesLikeAnEditor();
    void writesInPlaceWhereNoFileCanBeCreated();
    void fullDisk_data();
    void fullDisk();
    void startUpGoesOnWithoutFilesItCannotUse_data();
    void startUpGoesOnWithoutFilesItCannotUse();
};

void TestFiles::readsOnlyRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // empty: read

    QTest::newRow("regular") << "regular"
                             << "";
    QTest::newRow("missing") << "missing" << FileTexts().NoSuchFile;
    QTest::newRow("FIFO without a writer") << "FIFO" << FileTexts().IsFifo;
    QTest::newRow("FIFO with a writer") << "FIFO+writer" << FileTexts().IsFifo;
    QTest::newRow("character device") << "device" << FileTexts().IsDevice;
    QTest::newRow("/dev/zero") << "/dev/zero" << FileTexts().IsDevice;
    QTest::newRow("folder") << "folder" << FileTexts().IsFolder;
    QTest::newRow("over 512 MiB") << "large" << FileTexts().TooLarge.arg(512);
}

void TestFiles::readsOnlyRegularFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("file"));
    std::optional<SpecialFile> special;
    if (kind == QLatin1String("regular"))
        QVERIFY(writeFile(path, OldBytes));
    else if (kind == QLatin1String("large"))
        QVERIFY(makeSized(path, SceneSizeLimit + 1));
    else if (kind.startsWith(QLatin1Char('/')))
        path = kind;
    else if (kind != QLatin1String("missing") && !special.emplace(kind, path).error.isEmpty())
        QSKIP(qPrintable(special->error));
    // Every row but /dev/zero uses the name file in a fresh folder; /dev/zero never ends, so it
    // has to be refused by its kind before any read.
    const FileRead read = readWholeFile(path);

    // A refusal must name both its reason and the path, and a refused read must hand back no bytes
    // at all.
    QCOMPARE(read.error.isEmpty(), error.isEmpty());
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    if (!error.isEmpty())
        QVERIFY(read.error.contains(path));
    QCOMPARE(read.bytes, error.isEmpty() ? OldBytes : QByteArray());
}

void TestFiles::writesLikeAnEditor_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("error"); // empty: written

    QTest::newRow("missing file") << "missing" << 0644 << "";
    QTest::newRow("regular, 0640") << "regular" << 0640 << "";
    // Root may write any file; anyone else keeps a read-only file as it is.
    QTest::newRow("regular, read-only")
        << "regular" << 0444 << (::geteuid() == 0 ? QString() : FileTexts().AccessDenied);
    QTest::newRow("another user's file") << "nobody's" << 0604 << "";
    QTest::newRow("link") << "link" << 0600 << "";
    QTest::newRow("dangling link") << "dangling link" << 0644 << "";
    QTest::newRow("two hard links") << "hard links" << 0640 << "";
    QTest::newRow("name of 255 bytes") << "long name" << 0644 << "";
    QTest::newRow("name of 256 bytes") << "too long name" << 0 << FileTexts().NameTooLong;
    QTest::newRow("character device") << "device" << 0666 << "";
    QTest::newRow("FIFO without a reader") << "FIFO" << 0644 << FileTexts().NobodyReads;
    QTest::newRow("folder") << "folder" << 0755 << FileTexts().IsFolder;
    QTest::newRow("missing folder") << "missing folder" << 0 << FileTexts().NoSuchFile;
}

// Whatever the target, only it changes: its kind, permissions, owner and links stay.
void TestFiles::writesLikeAnEditor() {
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("file.wrl"));
    QString real = path; // the file that takes the text
    // 251 n's plus .wrl make a 255-byte name, which must be written; 252 make 256 bytes, which
    // must be refused as NameTooLong.
    if (kind == QLatin1String("long name") || kind == QLatin1String("too long name"))
        path = real = folder.filePath(
            QString(kind.startsWith(QLatin1Char('l')) ? 251 : 252, QLatin1Char('n')) +
            QStringLiteral(".wrl"));
    if (kind == QLatin1String("missing folder"))
        path = real = folder.filePath(QStringLiteral("missing/file.wrl"));
    // These three kinds are made by SpecialFile, and their contents are not compared at the end.
    const bool special = QStringList{"device", "FIFO", "folder"}.contains(kind);
    std::optional<SpecialFile> made;
    if (special) {
        if (!made.emplace(kind, path).error.isEmpty())
            QSKIP(qPrintable(made->error));
    } else if (kind.contains(QLatin1String("link"))) {
        // For the link kinds, path is the link and real is the file behind it; the dangling link
        // points at a target.wrl that does not exist yet, so a successful write creates it.
        real = folder.filePath(QStringLiteral("target.wrl"));
        if (kind != QLatin1String("dangling link"))
            QVERIFY(writeFile(real, OldBytes));
        // Hard links share one inode, so path starts with st_nlink 2 and must keep it, which a
        // write replacing the file under a new inode would break.
        const auto link = kind == QLatin1String("hard links") ? ::link : ::symlink;
        QCOMPARE(link(name(real).constData(), name(path).constData()), 0);
    } else if (!kind.startsWith(QLatin1String("missing"))) {
        writeFile(path, OldBytes);
    }
    if (kind == QLatin1String("nobody's")) {
        if (::geteuid() != 0)
            QSKIP("only root may give a file to another user");
        QCOMPARE(::chown(name(path).constData(), Nobody, Nobody), 0);
    }
    ::chmod(name(real).constData(), mode_t(mode));
    // chmod above follows a symlink to real, so the link and its target are recorded separately
    // and compared separately afterwards.
    const struct stat before = statOf(path);
    const struct stat targetBefore = statOf(real);
    // Every entry present before the write, plus real, may remain afterwards; anything else is a
    // temporary the write left behind.
    const QStringList names =
        QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    // Tried first, the target says the same, without a trace; a FIFO is left to the writer.
    QCOMPARE(targetProblem(path), kind == QLatin1String("FIFO") ? QString() : error);
    const QString written = writeWholeFile(path, NewBytes);

    QVERIFY2(written.contains(error) && written.isEmpty() == error.isEmpty(), qPrintable(written));
    QCOMPARE(strayFiles(folder.path(), names + QStringList{QFileInfo(real).fileName()}),
             QStringList());
    const struct stat after = statOf(path);
    const struct stat target = statOf(real);
    if (before.st_mode != 0) { // the path itself, a link included, stays what it was
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_nlink, before.st_nlink);
    }
    // A target that did not exist before a successful write, as in the missing and dangling rows,
    // must be a new regular file owned by the writer; any other target keeps its mode, owner and
    // group, failed writes included.
    if (targetBefore.st_mode == 0 && error.isEmpty()) {
        QCOMPARE(target.st_mode, mode_t(S_IFREG | 0644)); // 0666 less the umask 022
        QCOMPARE(target.st_uid, ::geteuid());
    } else {
        QCOMPARE(target.st_mode, targetBefore.st_mode);
        QCOMPARE(target.st_uid, targetBefore.st_uid);
        QCOMPARE(target.st_gid, targetBefore.st_gid);
    }
    // After a failed write, a regular target must still hold its old text, and a target that was
    // missing stays missing and reads back as <missing>.
    if (!special)
        QCOMPARE(contents(real), error.isEmpty()                 ? NewBytes
                                 : S_ISREG(targetBefore.st_mode) ? OldBytes
                                                                 : QByteArray("<missing>"));
}

// Saved where the user may write the file but not create one beside it.
void TestFiles::writesInPlaceWhereNoFileCanBeCreated() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file.wrl"));
    QVERIFY(writeFile(path, OldBytes));
    ::chmod(name(path).constData(), 0666);
    ::chmod(name(folder.path()).constData(), 0555);
    // Root ignores the 0555 folder, so as root the checks run under the Nobody euid, for whom the
    // 0666 file is writable and the folder is not.
    if (::geteuid() == 0)
        ::seteuid(Nobody);
    // All three calls run while the folder is 0555; its mode is set back to 0755 afterwards so
    // that QTemporaryDir can remove the file from it.
    const QString tried = targetProblem(path);
    const QString triedNew = targetProblem(folder.filePath(QStringLiteral("new.wrl")));
    const QString written = writeWholeFile(path, NewBytes);
    ::seteuid(0);
    ::chmod(name(folder.path()).constData(), 0755);

    QCOMPARE(tried, QString());
    QCOMPARE(triedNew, FileTexts().AccessDenied); // a new file there fails before any work
    QCOMPARE(written, QString());
    QCOMPARE(contents(path), NewBytes);
    QCOMPARE(strayFiles(folder.path(), {QStringLiteral("file.wrl")}), QStringList());
}

void TestFiles::fullDisk_data() {
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced") << false;
    QTest::newRow("written in place") << true;
}

// The disk fills up: the reason is named and the old file stays whole.
void TestFiles::fullDisk() {
    QFETCH(bool, hardLinked);
    SmallDisk disk;
    if (!disk.mounted)
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs: %1").arg(qt_error_string())));
    const QString path = disk.folder.filePath(QStringLiteral("file.wrl"));
    QVERIFY(writeFile(path, OldBytes));
    // With a second hard link the file is written in place, as the row name says; without it the
    // file is replaced, and both routes must fail whole.
    if (hardLinked)
        QCOMPARE(::link(name(path).constData(), name(path + QLatin1Char('2')).constData()), 0);

    // 256 * 1024 = 262144 bytes cannot fit on the 64k tmpfs, so the write runs out of space and
    // must leave the old bytes and no temporary.
    const QString written = writeWholeFile(path, QByteArray(256 * 1024, 'x'));

    QVERIFY2(written.contains(FileTexts().NoSpace), qPrintable(written));
    QCOMPARE(contents(path), OldBytes);
    QCOMPARE(
        strayFiles(disk.folder.path(), {QStringLiteral("file.wrl"), QStringLiteral("file.wrl2")}),
        QStringList());
}

void TestFiles::startUpGoesOnWithoutFilesItCannotUse_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    // Each start-up file is tried as a FIFO, as one byte over TextFileSizeLimit, and at exactly
    // that limit, where it must still be read.
    for (const char* file : {"lang.txt", "proto.wrl"}) {
        QTest::addRow("%s, FIFO", file) << file << "FIFO" << FileTexts().IsFifo;
        QTest::addRow("%s, over 1 MiB", file) << file << "large" << FileTexts().TooLarge.arg(1);
        QTest::addRow("%s, 1 MiB", file) << file << "1 MiB"
                                         << "";
    }
}

void TestFiles::startUpGoesOnWithoutFilesItCannotUse() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    std::optional<SpecialFile> fifo;
    QVERIFY(kind == QLatin1String("FIFO")
                ? fifo.emplace(kind, path).error.isEmpty()
                : makeSized(path, TextFileSizeLimit + (kind == QLatin1String("large") ? 1 : 0)));

    // The checks below run right after construction, so the start-up reading of lang.txt and
    // proto.wrl has already happened there.
    TestEditor t(folder.path());

    if (error.isEmpty()) { // read: its one long line replaces the first text
        QVERIFY(t.dialogs.errors.isEmpty());
        // A read file changes either the message texts or the library, depending on which file it
        // is, so either one differing from the built-ins is enough.
        QVERIFY(t.s.texts.MessageTexts != TextTables::builtIn().MessageTexts ||
                t.s.prototyp != frontCornerLibrary());
        return;
    }
    // A refused file yields exactly one error, and both the built-in message texts and the
    // built-in library stay in use.
    QCOMPARE(t.dialogs.errors.size(), 1);
    QVERIFY2(t.dialogs.errors[0].contains(error), qPrintable(t.dialogs.errors[0]));
    QCOMPARE(t.s.texts.MessageTexts, TextTables::builtIn().MessageTexts);
    QCOMPARE(t.s.prototyp, frontCornerLibrary());
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
