/*
 * Creates and releases the shared chosenFont: a second InitProgramState replaces the earlier font,
 * and ReleaseProgramState clears the face name before freeing.
 */
#include "app/program_state.h"

namespace app {

void InitProgramState(ProgramState& state) {
  auto font = std::make_unique<FontSetting>();
  font->size = 9;
  font->faceName = std::string("宋体");
  state.chosenFont = std::move(font);
}

void ReleaseProgramState(ProgramState& state) {
  if (!state.chosenFont) return;
  state.chosenFont->faceName.reset();
  state.chosenFont.reset();
}

}  // namespace app
