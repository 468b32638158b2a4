#pragma once

#include <string>

#include "console/key.h"

namespace vardel {

/// The replies that steer the dialogue's loops. Each keeps its last value
/// until its question is asked again; nothing clears them.
struct FlowState {
  float modeChoice = 0;         // main menu: exactly 1 is the recorded mode
  std::string drawReply;        // own-parameter mode: "Y" or "N"
  std::string anotherReply;     // either another-hydrograph question
  std::string hydrographReply;  // recorded mode: "Y" or "N"
  float locationChoice = 0;     // recorded mode: 1, 2 or 3 exactly
  KeyText restartKey;           // the key pressed at the restart question
};

}  // namespace vardel
