#pragma once
// Start-up and exit of the program-wide state.
#include "editor/state.h"
#include "platform/font.h"

namespace app {

using editor::DragState;
using editor::ProgramState;
using gui::FontSetting;

// Creates chosenFont: every member 0, then size 9 and its own copy of "宋体".
void InitProgramState(ProgramState& state);
// Releases chosenFont and its face name; a second call does nothing.
void ReleaseProgramState(ProgramState& state);

}  // namespace app
