#include "editor/editor.h"

namespace editor {

void HandleCaptionPressed(Editor& e, int x, int y) {
  auto& drag = e.state.drag;
  drag.pressX = x;
  drag.pressY = y;
  e.user32.SetCapture(e.form.window.WindowHandle());
  drag.isDragging = 1;
}

void HandleWindowMouseMove(Editor& e, int x, int y) {
  const auto& drag = e.state.drag;
  if (drag.isDragging == 0) return;
  // Wrapping 32-bit differences, unbounded: the box may go off the area or the window.
  auto diff = [](int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  };
  e.form.透明标签1.SetLeft(diff(x, drag.pressX));
  e.form.透明标签1.SetTop(diff(y, drag.pressY));
}

void HandleWindowLeftButtonUp(Editor& e) {
  e.user32.ReleaseCapture();
  e.state.drag.isDragging = 0;
}

}  // namespace editor
