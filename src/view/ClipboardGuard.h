#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

namespace modulino::view {

// The viewer never writes the clipboard itself: the view's Copy goes to the editor, which does.
// So whatever this process puts there (a page's script, a copy command in a frame, a page's
// selection copied by Chromium) came from a scene and is taken back at once, before any other
// program can ask for it: the text another program put there last comes back, or nothing. Only a
// copy from the window's own message, which the user selected there, stays.
class ClipboardGuard : public QObject {
public:
    // Guards the clipboard of this process from now on; once is enough.
    static void install();

private:
    ClipboardGuard();
    void changed(QClipboard::Mode mode);

    QString othersText; // the clipboard's text as another program last wrote it
    bool restoring = false;
};

} // namespace modulino::view
