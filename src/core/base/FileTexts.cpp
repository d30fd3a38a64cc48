/*
 * Keeps one process-wide FileTexts behind a mutex. fileTexts hands out a copy and useFileTexts
 * replaces the whole set under the same lock, so a reader never sees part of an update. reason
 * maps an errno value to these words.
 */
#include "base/FileTexts.h"

#include <QMutex>

#include <cerrno>
#include <utility>

namespace modulino {

namespace {

QMutex inUseLock;

// Built on first use, holding the built-in texts.
FileTexts& inUse() {
    static FileTexts texts;
    return texts;
}

} // namespace

QString FileTexts::reason(int error) const {
    // Pointers to members let one table serve whichever FileTexts reason is called on; ENXIO and
    // ENODEV share a text, as do EMFILE and ENFILE.
    const std::pair<int, const QString FileTexts::*> known[] = {
        {ENOSPC, &FileTexts::NoSpace},
        {EDQUOT, &FileTexts::QuotaExceeded},
        {EROFS, &FileTexts::ReadOnly},
        {EACCES, &FileTexts::AccessDenied},
        {EPERM, &FileTexts::NotPermitted},
        {ENOENT, &FileTexts::NoSuchFile},
        {EEXIST, &FileTexts::Exists},
        {ENXIO, &FileTexts::NoSuchDevice},
        {ENODEV, &FileTexts::NoSuchDevice},
        {EISDIR, &FileTexts::IsADirectory},
        {ENOTDIR, &FileTexts::NotADirectory},
        {ELOOP, &FileTexts::TooManyLinks},
        {EIO, &FileTexts::InputOutput},
        {EFBIG, &FileTexts::FileTooBig},
        {ETXTBSY, &FileTexts::TextBusy},
        {ENAMETOOLONG, &FileTexts::NameTooLong},
        {EBUSY, &FileTexts::Busy},
        {EMFILE, &FileTexts::TooManyOpen},
        {ENFILE, &FileTexts::TooManyOpen},
        {ENOMEM, &FileTexts::OutOfMemory},
        {ETIMEDOUT, &FileTexts::TimedOut},
    };
    for (const auto& [code, text] : known)
        if (code == error)
            return this->*text;
    // An error missing from the table falls back to the system's text.
    return qt_error_string(error);
}

FileTexts fileTexts() {
    const QMutexLocker locked(&inUseLock);
    // The copy is made while the lock is held.
    return inUse();
}

void useFileTexts(const FileTexts& texts) {
    const QMutexLocker locked(&inUseLock);
    inUse() = texts;
}

} // namespace modulino
