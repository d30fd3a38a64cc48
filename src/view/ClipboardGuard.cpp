/*
 * Takes back what this process writes to the clipboard. The guard is a child of the application
 * object and remembers the text that other programs last put on the clipboard. On each change this
 * process owns, it puts that text back or clears the mode.
 */
#include "ClipboardGuard.h"

#include <QApplication>
#include <QLabel>

namespace modulino::view {

void ClipboardGuard::install() {
    // A function-local static makes a second install do nothing; the application object owns the
    // guard.
    static ClipboardGuard* guard = new ClipboardGuard;
    Q_UNUSED(guard);
}

ClipboardGuard::ClipboardGuard()
    : QObject(QCoreApplication::instance()) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard())
        othersText = clipboard->text();
    connect(clipboard, &QClipboard::changed, this, &ClipboardGuard::changed);
}

void ClipboardGuard::changed(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool ours = mode == QClipboard::Clipboard   ? clipboard->ownsClipboard()
                      : mode == QClipboard::Selection ? clipboard->ownsSelection()
                                                      : false;
    // restoring keeps the guard's own setText or clear from being handled as a new change.
    if (restoring || mode == QClipboard::FindBuffer)
        return;
    if (!ours) {
        if (mode == QClipboard::Clipboard)
            othersText = clipboard->text();
        return;
    }
    if (qobject_cast<QLabel*>(QApplication::focusWidget()))
        return; // the user copied from the window's message
    restoring = true;
    if (mode == QClipboard::Clipboard && !othersText.isEmpty())
        clipboard->setText(othersText, mode);
    else
        clipboard->clear(mode);
    restoring = false;
}

} // namespace modulino::view
