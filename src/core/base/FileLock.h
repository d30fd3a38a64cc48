#pragma once

#include <QList>
#include <QString>
#include <memory>

class QLockFile;

namespace modulino {

// The marks beside an open scene file that tell other editors it is open: lock files in the
// file's folder that record user, computer and process. The first editor holds
// ".NAME.modulino-lock", each further one the first free of ".NAME.modulino-lock-2" to "-8", so
// that a later editor sees every editor that still has the file open, whichever quit first. A
// mark left by a process that no longer runs is taken over, or removed, without a word.
class FileLock {
public:
    struct Holder {
        QString user;
        QString host;
        qint64 pid = 0;
    };

    FileLock();
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Marks `path` as open here and gives up the mark of any other file. Returns the other running
    // editors that have marked it, in the order of their marks. Where no mark can be made (a
    // read-only folder) the caller is never stopped.
    QList<Holder> take(const QString& path);
    void release();
    // A program that only reads and writes files for a script marks nothing (and so can leave
    // no mark behind when it is killed).
    void setMarking(bool on) { marking = on; }

private:
    bool marking = true;
    std::unique_ptr<QLockFile> lock;
    QString lockedPath; // the file's first mark, whichever this editor holds
    int slot = 0;
};

// Where the first mark of `path` stands.
QString lockFileName(const QString& path);

} // namespace modulino
