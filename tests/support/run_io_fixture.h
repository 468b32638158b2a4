#pragma once

#include <gtest/gtest.h>

#include "console/console.h"
#include "dialogue/run_io.h"
#include "errors/error_state.h"
#include "support/scripted_backend.h"
#include "textio/channel_table.h"

namespace vardel::testing {

/// What a dialogue step runs on: a console fed by scripted keys, the channel
/// table and the error state, joined in `io`.
class RunIoTest : public ::testing::Test {
 protected:
  ScriptedBackend keys;
  Console console{keys};
  ChannelTable channels;
  ErrorState errors;
  RunIo io{console, channels, errors};
};

}  // namespace vardel::testing
