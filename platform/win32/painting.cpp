#include "platform/win32/painting.h"

#include <algorithm>

namespace gui::win32 {

bool OffScreen::Make(HDC like, int w, int h) {
  dc.reset();  // lets go of the old bitmap before it is replaced
  width = height = 0;
  bitmap.reset(::CreateCompatibleBitmap(like, w, h));
  dc.reset(::CreateCompatibleDC(like));
  if (!bitmap || !dc) return false;
  ::SelectObject(dc.get(), bitmap.get());
  width = w;
  height = h;
  return true;
}

HDC Painter::Canvas(HDC like, int width, int height) {
  if (width > canvas_.width || height > canvas_.height) {
    if (!canvas_.Make(like, std::max(width, canvas_.width), std::max(height, canvas_.height))) return nullptr;
  }
  return canvas_.dc.get();
}

// Geometry comes from the model, which the windows mirror (pending moves are
// applied before anything paints): asking Wine for every sibling's rectangle
// costs more than the drawing.
void Painter::Tree(HDC dc, const Control& c, int x, int y, RECT clip) {
  HWND hwnd = windows_.HwndOf(c);
  const RECT bounds{x, y, x + c.Width(), y + c.Height()};
  RECT visible{};
  if (!hwnd || !::IntersectRect(&visible, &bounds, &clip)) return;
  {
    SavedDc saved(dc);
    Region region(::CreateRectRgnIndirect(&visible));
    ::SelectClipRgn(dc, region.get());
    // A control whose looks are kept is drawn as the screen showed it; printing may differ.
    if (looks_.Draw(hwnd, dc, x, y)) return;
    ::SetViewportOrgEx(dc, x, y, nullptr);
    ::SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  }
  // Children are printed one by one, back to front: printing a parent does not
  // draw them here. Only borderless containers have children, so their client
  // area starts at (x, y).
  const auto& children = c.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    Tree(dc, **it, x + (*it)->Left(), y + (*it)->Top(), visible);
}

}  // namespace gui::win32
