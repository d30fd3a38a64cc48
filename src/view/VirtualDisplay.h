#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

namespace modulino::view {

// The display a run without a window draws on. QtWebEngine draws WebGL only through the display's
// OpenGL: Qt's offscreen and minimal platforms have none without an X server, so a picture, the
// instructions or an export asked for where no display is (a script, a server) get a virtual X
// server of their own, drawing in software (Xvfb), as xvfb-run would give them; it ends with the
// run. Only the process's own user may connect to it (a cookie in a private folder).
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Before QApplication: where no display is set, or one of the platforms without OpenGL is
    // asked for, the run goes to the X server in DISPLAY or a virtual one started here. An empty
    // string when the run can draw, else why not.
    QString prepare();

private:
    QString start();

    std::unique_ptr<QTemporaryDir> folder;
    int server = -1; // the process id of the virtual X server
};

} // namespace modulino::view
