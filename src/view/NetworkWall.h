#pragma once

namespace modulino::view {

// Takes this process and every process it starts from then on off the network: a seccomp filter,
// inherited across fork and exec, refuses every socket but a local (Unix) one, and io_uring,
// which makes sockets past the filter. Sockets already open (the display's, even over TCP) stay.
// Runs once, before the web engine starts its processes; false where the kernel refuses.
bool raiseNetworkWall();

// Whether the wall stands. Without it no scene's script may run.
bool networkWalled();

} // namespace modulino::view
