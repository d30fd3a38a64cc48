/*
 * Serves a program without a window. Every text to be shown goes through printError to standard
 * error, with control characters escaped by escapedControls. Each question gets the refusing
 * answer (false, Cancel or no choice), so no step waits on a user.
 */
#include "base/StreamDialogs.h"

#include <QProcess>
#include <cstdio>

namespace modulino {

void printError(const QString& text) {
    QString lines = text;
    // Line endings are joined first, so a Windows "\r\n" does not leave an escaped "\x0d" at the
    // end of each printed line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    std::fputs(escapedControls(lines).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

QString escapedControls(QStringView text, QStringView kept) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Covers the C0 controls, DEL and the C1 range from 0x80 to 0x9f.
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f);
        // The code is padded to two hex digits, so ESC (0x1b) prints as "\x1b" and a tab, when it
        // is not kept, prints as "\x09".
        if (control && !kept.contains(c))
            escaped += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

bool StreamDialogs::confirm(const QString& text) {
    printError(text);
    return false;
}

UserDialogs::Answer StreamDialogs::confirmYesNoCancel(const QString& text) {
    printError(text);
    return Answer::Cancel;
}

bool StreamDialogs::confirmWithDefault(const QString& text, Answer) {
    printError(text);
    return false;
}

void StreamDialogs::message(const QString& text) {
    printError(text);
}

void StreamDialogs::errorReport(const QString& text) {
    printError(text);
}

std::optional<QString> StreamDialogs::chooseFileToOpen(const QString&) {
    return std::nullopt;
}

std::optional<QString> StreamDialogs::chooseFileToSave(const QString&, const QString&) {
    return std::nullopt;
}

std::optional<UserDialogs::FileChoice>
StreamDialogs::chooseFileToExport(const QString&, const QString&, const QStringList&) {
    return std::nullopt;
}

bool StreamDialogs::waitShowingProgress(QProcess& process, const QString&) {
    // Waits with no time limit and returns true whatever the process's exit status.
    process.waitForFinished(-1);
    return true;
}

std::optional<Colour> StreamDialogs::chooseColour(Colour) {
    return std::nullopt;
}

void StreamDialogs::openInViewer(const QString&) {}

} // namespace modulino
