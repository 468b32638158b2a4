#include "errors/error_state.h"

#include <gtest/gtest.h>

#include "errors/error_codes.h"

namespace vardel {
namespace {

TEST(ErrorStateTest, HandlerMovesBetweenInForceAndRunning) {
  ErrorState state;
  EXPECT_FALSE(state.EnterHandler(kFileNotFound));  // no handler: untrapped

  state.PutHandlerInForce();
  ASSERT_TRUE(state.EnterHandler(kInputPastEndOfFile));
  EXPECT_TRUE(state.running());
  EXPECT_EQ(62, state.CurrentErrorNumber());
  EXPECT_FALSE(state.EnterHandler(kSubscriptOutOfRange));  // inside the running handler

  state.ResumeAt();
  EXPECT_EQ(0, state.CurrentErrorNumber());
  EXPECT_TRUE(state.handlerInForce());  // stays in force after it resumes
  EXPECT_TRUE(state.EnterHandler(kInputPastEndOfFile));

  state.EndTrapping();  // while the handler runs with 62
  EXPECT_FALSE(state.running());
  EXPECT_EQ(0, state.CurrentErrorNumber());
  EXPECT_FALSE(state.EnterHandler(kInputPastEndOfFile));
}

TEST(ErrorStateTest, RunWithHandlerResumesAfterTheStretch) {
  ErrorState state;
  int handled = 0;
  bool stretchFinished = false;
  RunWithHandler(
      state,
      [&] {
        RaiseError(kInputPastEndOfFile);
        stretchFinished = true;
      },
      [&](int number) { handled = number; });
  EXPECT_EQ(62, handled);
  EXPECT_FALSE(stretchFinished);  // the failing step was abandoned
  EXPECT_FALSE(state.handlerInForce());
  EXPECT_EQ(0, state.CurrentErrorNumber());
}

TEST(ErrorStateTest, ErrorInsideTheHandlerIsUntrappedWithItsOwnNumber) {
  ErrorState state;
  try {
    RunWithHandler(
        state, [] { RaiseError(kFileNotFound); }, [](int) { RaiseError(kPermissionDenied); });
    FAIL() << "the inner error was trapped";
  } catch (const UntrappedError& untrapped) {
    EXPECT_EQ(70, untrapped.error.code);
  }
}

TEST(ErrorStateTest, TrappingEndsWithTheStretch) {
  ErrorState state;
  RunWithHandler(
      state, [] {}, [](int) { FAIL(); });
  EXPECT_FALSE(state.handlerInForce());
  EXPECT_FALSE(state.EnterHandler(kDivisionByZero));  // an error after it is untrapped
}

}  // namespace
}  // namespace vardel
