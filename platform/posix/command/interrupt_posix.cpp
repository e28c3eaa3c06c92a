/*
 * Keeps the first caught signal in one process-wide variable, which other code polls through
 * PendingInterrupt. Until CatchInterrupts has run, signals keep their former action.
 */
#include "platform/posix/command/interrupt_posix.h"

#include <signal.h>
#include <unistd.h>

namespace platform::posix {
namespace {

volatile sig_atomic_t pending = 0;

void Note(int signal) {
  if (pending == 0) pending = signal;
}

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

}  // namespace

void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCaught) ::sigaction(signal, &action, nullptr);
}

int PendingInterrupt() { return pending; }

void NoteInterrupt(int signal) { Note(signal); }

void EndByInterrupt(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  // A blocked signal would only stay pending after raise, and the process would end by _exit
  // instead, with 130 for SIGINT (2).
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal);
  // The convention for a shell when the signal did not end the process.
  ::_exit(128 + signal);
}

}  // namespace platform::posix
