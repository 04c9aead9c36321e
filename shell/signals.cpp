// Ctrl-C, SIGTERM and a closed terminal end the game as Escape does: the
// handlers only note the signal, which the shell's loop and start-up read.
#include "shell/KebSdlMain.h"
#include "shell/ShellSteps.h"

volatile sig_atomic_t TerminationSignal = 0;

namespace {

// Set once the program has begun to end (a signal, Escape, a closed window).
volatile sig_atomic_t Ending = 0;

// A second signal while the game is ending (an autosave that hangs on a
// dead disk) ends it at once, as the signal would without a handler.
extern "C" void NoteTerminationSignal(int signal) {
  if (Ending || TerminationSignal) {
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  TerminationSignal = signal;
}

}  // namespace

void NoteProgramEnding() { Ending = 1; }

// Set before SDL starts: SDL then leaves the signals to the program instead
// of turning them into the quit event that the question takes for No. A
// closed terminal (SIGHUP) ends the game as SIGTERM does.
void InstallTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}
