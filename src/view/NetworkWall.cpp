#include "NetworkWall.h"

#include <QtGlobal>
#include <cerrno>
#include <seccomp.h>
#include <sys/socket.h>

namespace modulino::view {

namespace {

bool walled = false;

bool loadFilter() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return false;
    // Every thread of the process, the display's and Qt's own among them, not only this one.
    bool made =
        seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0 &&
        seccomp_attr_set(filter, SCMP_FLTATR_CTL_NNP, 1) == 0 &&
        seccomp_rule_add(filter, SCMP_ACT_ERRNO(EAFNOSUPPORT), SCMP_SYS(socket), 1,
                         SCMP_A0(SCMP_CMP_NE, AF_UNIX)) == 0 &&
        seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(io_uring_setup), 0) == 0 &&
        seccomp_load(filter) == 0;
    seccomp_release(filter);
    return made;
}

} // namespace

bool raiseNetworkWall() {
    // MODULINO_VIEW_NO_WALL=1 acts as a kernel that refuses the filter, to see what follows.
    if (!walled && qEnvironmentVariableIntValue("MODULINO_VIEW_NO_WALL") == 0)
        walled = loadFilter();
    return walled;
}

bool networkWalled() {
    return walled;
}

} // namespace modulino::view
