#pragma once

#include <QString>

namespace modulino {

// The words of a file failure in the interface's language: what could not be done with which file
// (%1 the file, %2 the reason) and why. The language file replaces them; the system's own text is
// used only for a reason that has no words here.
struct FileTexts {
    QString CannotOpen = QStringLiteral("Soubor „%1“ nelze otevřít: %2");
    QString CannotRead = QStringLiteral("Soubor „%1“ nelze přečíst: %2");
    QString CannotWrite = QStringLiteral("Do souboru „%1“ nelze zapsat: %2");
    QString CannotCreate = QStringLiteral("Soubor „%1“ nelze vytvořit: %2");

    QString IsFolder = QStringLiteral("je to složka");
    QString IsFifo = QStringLiteral("je to roura (FIFO), ne obyčejný soubor");
    QString IsDevice = QStringLiteral("je to zařízení, ne obyčejný soubor");
    QString IsSocket = QStringLiteral("je to soket, ne obyčejný soubor");
    QString NotRegular = QStringLiteral("není to obyčejný soubor");
    // %1 the limit in MiB.
    QString TooLarge = QStringLiteral("je větší než %1 MiB");
    QString NobodyReads = QStringLiteral("je to roura (FIFO), ze které nikdo nečte");
    // %1 the link.
    QString ForeignLink = QStringLiteral(
        "cesta k němu vede přes symbolický odkaz „%1“ jiného uživatele ve složce, do níž mohou "
        "zapisovat i další");
    QString NoRoomOrFolder = QStringLiteral("na disku není místo, nebo nelze vytvořit složku");

    // The system's reasons, by errno.
    QString NoSpace = QStringLiteral("na disku není místo");                  // ENOSPC
    QString QuotaExceeded = QStringLiteral("byla překročena disková kvóta");  // EDQUOT
    QString ReadOnly = QStringLiteral("systém souborů je jen pro čtení");     // EROFS
    QString AccessDenied = QStringLiteral("přístup odepřen");                 // EACCES
    QString NotPermitted = QStringLiteral("operace není dovolena");           // EPERM
    QString NoSuchFile = QStringLiteral("soubor nebo složka neexistuje");     // ENOENT
    QString Exists = QStringLiteral("soubor už existuje");                    // EEXIST
    QString NoSuchDevice = QStringLiteral("zařízení nebo adresa neexistuje"); // ENXIO, ENODEV
    QString IsADirectory = QStringLiteral("je to složka");                    // EISDIR
    QString NotADirectory = QStringLiteral("část cesty není složka");         // ENOTDIR
    QString TooManyLinks =
        QStringLiteral("příliš mnoho symbolických odkazů, nebo odkaz tam, kde být nesmí"); // ELOOP
    QString InputOutput = QStringLiteral("chyba čtení nebo zápisu na zařízení");           // EIO
    QString FileTooBig = QStringLiteral("soubor by byl příliš velký");                     // EFBIG
    QString TextBusy = QStringLiteral("soubor je právě spuštěný program");   // ETXTBSY
    QString NameTooLong = QStringLiteral("název je příliš dlouhý");          // ENAMETOOLONG
    QString Busy = QStringLiteral("soubor nebo zařízení se právě používá");  // EBUSY
    QString TooManyOpen = QStringLiteral("příliš mnoho otevřených souborů"); // EMFILE, ENFILE
    QString OutOfMemory = QStringLiteral("nedostatek paměti");               // ENOMEM
    QString TimedOut = QStringLiteral("čas vypršel, data nikdo nepřevzal");  // ETIMEDOUT

    // The reason for errno `error`: these words, or the system's text for another error.
    QString reason(int error) const;
    bool operator==(const FileTexts&) const = default;
};

// The process's file texts, which every file failure is told with: the built-in ones until the
// language file is read. Safe from any thread.
FileTexts fileTexts();
void useFileTexts(const FileTexts& texts);

} // namespace modulino
