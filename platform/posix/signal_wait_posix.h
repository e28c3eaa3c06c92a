// The one wait of the platform's POSIX side that a signal ends
// (platform/signals.h): every wait of the Linux command goes through it.
#pragma once

namespace platform::posix {

// Waits for `fd` to become readable (POLLIN) or writable (POLLOUT); false
// once a signal was taken, now or earlier, in any thread.
bool WaitFor(int fd, short events);

}  // namespace platform::posix
