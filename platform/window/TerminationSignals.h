#pragma once

namespace platform {

// What a termination signal asks of the program window.
enum class TerminationRequest {
    None,
    // The first SIGINT (Ctrl+C in a terminal): the same as the close box,
    // so the player is asked. Every later SIGINT is an End.
    Ask,
    // SIGTERM or SIGHUP (kill, a logout, a service stop): the run ends in
    // order without asking.
    End,
};

// Installs the handlers for SIGINT, SIGTERM and SIGHUP, which only note the
// signal for the window to take (the real program does this once, before
// SDL's video starts; tests that send themselves signals do it too).
void installTerminationSignals();
// Puts back the handlers that were in place before the install.
void restoreTerminationSignals();
// The oldest request waiting, End before any Ask; None when none waits.
// Main thread only.
TerminationRequest takeTerminationRequest();
// Whether an End has come (taken or not): from then on the run is ending,
// and nothing may wait for the player any more. Any thread.
bool terminationRequested();

// Every child process of the program shows a message box (SDL's X11 box is
// drawn by a forked child of the thread that shows it). From the next fork
// on, a child no longer shares the program's signal handlers, so that it
// ends on SIGTERM and SIGHUP by itself (SIGINT, which a terminal sends to
// the whole process group, is left to the program, which takes its boxes
// down when it ends), and it is killed when the thread that forked it ends,
// so that no box outlives the program, not even one killed with SIGKILL.
// Installed once for the whole process; later calls do nothing. Any thread.
void guardChildProcesses();

} // namespace platform
