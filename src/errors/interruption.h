#pragma once

namespace vardel {

// The program's signals. Handlers only note the signal and write one byte to a
// pipe, so that a wait on the input wakes up at once; everything else happens
// in BreakCheck and in the console's waits.

/// What becomes of a signal that was ignored when the program started.
enum class IgnoredSignals {
  kHandled,      // the dialogue: the break key works however it was started
  kStayIgnored,  // a batch program: nohup and a script's trap '' hold
};

/// Installs the handlers for SIGINT (the break key), SIGTERM, SIGHUP,
/// SIGWINCH and SIGCONT (with kStayIgnored, not for those found ignored),
/// and ignores SIGPIPE. Call once, before the terminal is set up.
void InstallSignalHandlers(IgnoredSignals ignored = IgnoredSignals::kHandled);

/// The read end of the wake-up pipe: readable whenever a signal has arrived.
int SignalWakeDescriptor();
/// Empties the wake-up pipe (the flags keep what arrived).
void DrainSignalWakeups();

/// True when a break or a termination is waiting to be acted on by BreakCheck.
bool SignalPending();
/// Takes a pending terminal resize; true once per resize.
bool TakeResize();
/// Takes a pending continue after a stop (the terminal may have been changed
/// meanwhile); true once per SIGCONT.
bool TakeContinued();

/// Acts on a pending interruption: throws BreakRequest after the break key,
/// TerminationRequest after SIGTERM or SIGHUP; returns otherwise.
void BreakCheck();

/// Notes a break as if the key had been pressed (the tests, and backends
/// that see Ctrl+C as a key).
void NoteBreak();
/// Forgets pending break and termination signals (between runs in the tests).
void ClearPendingSignals();

}  // namespace vardel
