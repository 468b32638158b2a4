#pragma once

#include <cstdint>
#include <utility>

#include "errors/basic_error.h"

namespace vardel {

/// The run's error record: whether a handler is in force, whether it is
/// running, and the number of the error it handles.
///
///   no handler --PutHandlerInForce--> in force --error--> running
///   running --ResumeAt--> in force;  in force --EndTrapping--> no handler
///
/// An error met with no handler in force, or while the handler runs, is
/// untrapped.
class ErrorState final {
 public:
  /// Puts a handler in force; the error number and line become 0.
  void PutHandlerInForce() { Reset(/*inForce=*/true); }
  /// Ends trapping: no handler is in force; the error number and line become 0.
  void EndTrapping() { Reset(/*inForce=*/false); }
  /// An error has been raised: enters the handler and returns true when one
  /// is in force and not yet running; returns false for an untrapped error.
  bool EnterHandler(int code);
  /// Ends the running handler's run; the handler stays in force.
  void ResumeAt();

  int CurrentErrorNumber() const { return errorNumber_; }
  /// The program's steps carry no line numbers.
  std::int32_t CurrentErrorLine() const { return 0; }
  bool handlerInForce() const { return inForce_; }
  bool running() const { return running_; }

 private:
  void Reset(bool inForce);

  bool inForce_ = false;
  bool running_ = false;
  std::int16_t errorNumber_ = 0;
};

/// Runs `stretch` with a handler in force and ends trapping after it. When the
/// stretch raises an error, `handler(errorNumber)` runs: it either returns,
/// which resumes the program right after this call, or ends the run (the
/// fatal report). An error raised while the handler runs is untrapped.
template <typename Stretch, typename Handler>
void RunWithHandler(ErrorState& errors, Stretch&& stretch, Handler&& handler) {
  errors.PutHandlerInForce();
  try {
    std::forward<Stretch>(stretch)();
  } catch (const BasicError& error) {
    if (!errors.EnterHandler(error.code)) throw UntrappedError{error};
    try {
      std::forward<Handler>(handler)(errors.CurrentErrorNumber());
    } catch (const BasicError& inner) {
      throw UntrappedError{inner};
    }
    errors.ResumeAt();
  }
  errors.EndTrapping();
}

}  // namespace vardel
