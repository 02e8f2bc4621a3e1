#pragma once
// The state the handlers share beyond the controls' own properties.
#include <cstdint>
#include <memory>

#include "platform/font.h"

namespace editor {

struct DragState {
  std::int32_t isDragging = 0;  // any value but 0 counts as a drag under way
  std::int32_t pressX = 0;
  std::int32_t pressY = 0;
};

// The state that outlives every handler, and nothing else.
struct ProgramState {
  DragState drag;
  std::unique_ptr<gui::FontSetting> chosenFont;  // null before start-up and after release
};

}  // namespace editor
