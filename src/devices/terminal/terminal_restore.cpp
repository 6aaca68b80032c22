// SPDX-License-Identifier: GPL-2.0-or-later
// Restoring the terminal from anywhere, signal handlers included: only async-signal-safe calls.
#include "devices/terminal/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace devices::terminal {

namespace {

std::atomic<bool> armed{false};
int terminalFd = -1;
termios savedSettings{};
char resetSequence[256];
size_t resetLength = 0;

// Every signal whose default action ends the program, but those the machine already turns
// into an interruption (SIGINT, SIGTERM, SIGHUP), SIGXFSZ which it ignores and SIGKILL which
// no one can catch: the terminal is restored, then the signal does what it always does.
constexpr int kEndingSignals[] = {
    SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGQUIT,   SIGTRAP, SIGSYS,
    SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void RestoreAndReraise(int signal) {
  RestoreNow();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreNow);
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    // A handler already there (a sanitizer's, say) keeps its place.
    if (current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RestoreAndReraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

bool SaveTerminal(int fd) {
  terminalFd = fd;
  return tcgetattr(fd, &savedSettings) == 0;
}

void ArmRestore(const std::string& reset) {
  resetLength = std::min(reset.size(), sizeof resetSequence);
  std::memcpy(resetSequence, reset.data(), resetLength);
  InstallHandlersOnce();
  armed = true;
}

void DisarmRestore() { armed = false; }

void RestoreNow() {
  if (!armed.exchange(false)) return;
  tcsetattr(terminalFd, TCSANOW, &savedSettings);
  size_t written = 0;
  while (written < resetLength) {
    const ssize_t n = write(terminalFd, resetSequence + written, resetLength - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
}

}  // namespace devices::terminal
