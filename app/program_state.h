#pragma once
#include <cstdint>
#include <memory>

#include "platform/font.h"

namespace app {

using gui::FontSetting;

struct DragState {
  std::int32_t isDragging = 0;  // any value but 0 counts as a drag under way
  std::int32_t pressX = 0;
  std::int32_t pressY = 0;
};

// The state that outlives every handler, and nothing else.
struct ProgramState {
  DragState drag;
  std::unique_ptr<FontSetting> chosenFont;  // null before InitProgramState and after release
};

// Creates chosenFont: every member 0, then size 9 and its own copy of "宋体".
void InitProgramState(ProgramState& state);
// Releases chosenFont and its face name; a second call does nothing.
void ReleaseProgramState(ProgramState& state);

}  // namespace app
