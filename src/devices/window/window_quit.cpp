// SPDX-License-Identifier: GPL-2.0-or-later
// The quit question as SDL's message box.
#include "devices/window/window_quit.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iterator>

namespace devices::window {

namespace {

enum Answer { kBack = 0, kQuit = 1 };

// SDL shows the question in a process it forks. That process ends with the game whatever ends
// the game: killed, it dies with it (the parent-death signal); a signal that ends the game
// while the question is up ends the dialog first, and then reaches the game's own handler.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(kEndingSignals)];
std::atomic<bool> asking{false};
volatile sig_atomic_t signalled = 0;
pid_t* dialogPid = nullptr;  // shared with the forked process, which writes its own pid
pid_t gamePid = 0;

void InTheDialogsProcess() {
  if (!asking) return;
  for (int signal : kEndingSignals) std::signal(signal, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != gamePid) _exit(1);  // the game went before the line above
  *dialogPid = getpid();
}

void EndTheDialog(int signal, siginfo_t* info, void* context) {
  signalled = 1;
  if (const pid_t pid = *dialogPid; pid > 0) kill(pid, SIGKILL);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] != signal) continue;
    const struct sigaction& before = previousActions[i];
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
      before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN &&
               before.sa_handler != nullptr) {
      before.sa_handler(signal);
    }
  }
}

bool PrepareOnce() {
  static const bool ready = [] {
    void* page =
        mmap(nullptr, sizeof(pid_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    dialogPid = static_cast<pid_t*>(page);
    return pthread_atfork(nullptr, nullptr, &InTheDialogsProcess) == 0;
  }();
  return ready;
}

// While the question is up, the ending signals go through EndTheDialog.
class DialogEndsWithTheGame {
 public:
  DialogEndsWithTheGame() : armed_(PrepareOnce()) {
    if (!armed_) return;
    gamePid = getpid();
    *dialogPid = 0;
    signalled = 0;
    asking = true;
    struct sigaction action {};
    action.sa_sigaction = &EndTheDialog;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      sigaction(kEndingSignals[i], &action, &previousActions[i]);
  }
  ~DialogEndsWithTheGame() {
    if (!armed_) return;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    asking = false;
    *dialogPid = 0;
  }
  DialogEndsWithTheGame(const DialogEndsWithTheGame&) = delete;
  DialogEndsWithTheGame& operator=(const DialogEndsWithTheGame&) = delete;

 private:
  bool armed_;
};

}  // namespace

bool PlayerConfirmsQuit(SDL_Window* parent) {
  const SDL_MessageBoxButtonData buttons[] = {
      {0, kQuit, "Quit"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kBack,
       "Back to the game"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = parent;
  box.title = kQuitTitle;
  box.message = kQuitQuestion;
  box.numbuttons = 2;
  box.buttons = buttons;
  int answer = kQuit;
  int shown = 0;
  {
    DialogEndsWithTheGame guard;
    shown = SDL_ShowMessageBox(&box, &answer);
  }
  if (signalled) return true;  // the game ends: the machine has seen the signal too
  if (shown != 0) {
    std::fprintf(stderr, "skyleap: the quit question cannot be shown (%s): quitting\n",
                 SDL_GetError());
    return true;
  }
  return answer ==
         kQuit;  // closing the dialog itself (-1) dismisses the question, as Enter and Esc do
}

}  // namespace devices::window
