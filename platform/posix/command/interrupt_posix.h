// SIGINT, SIGTERM, SIGHUP and SIGPIPE are noted instead of ending the process
// at once, so that the run can remove what it made (a scratch folder, a
// notes file half written) and then end as the signal would have ended it.
// Blocking calls are interrupted (no SA_RESTART), so that waits notice.
#pragma once

namespace platform::posix {

// Installs the handlers; the child processes of a batch inherit them.
void CatchInterrupts();

// The first signal noted, or 0.
int PendingInterrupt();

// Notes `signal` as if it had come: a write that failed with EPIPE stands
// for SIGPIPE.
void NoteInterrupt(int signal);

// Ends the process as `signal` would have ended it, had it not been caught.
[[noreturn]] void EndByInterrupt(int signal);

}  // namespace platform::posix
