/*
 * Two tests for paints that would draw nothing: whether a window has a frame at all, and whether
 * the main window's pending update lies wholly under its visible children.
 */
#include "platform/win32/skipped_paints.h"

#include "platform/win32/handles.h"

namespace gui::win32 {

bool HasNoFrame(HWND hwnd) {
  RECT window{}, client{};
  ::GetWindowRect(hwnd, &window);
  ::GetClientRect(hwnd, &client);
  // The client rectangle always starts at 0,0, so equal sizes leave no room for a border or
  // caption.
  return window.right - window.left == client.right && window.bottom - window.top == client.bottom;
}

bool UpdateLiesUnderChildren(HWND main, const Control& window, const WindowMap& windows) {
  Region update(::CreateRectRgn(0, 0, 0, 0));
  // FALSE leaves the update region unerased.
  const int inside = update ? ::GetUpdateRgn(main, update.get(), FALSE) : ERROR;
  if (inside == ERROR || inside == NULLREGION) return false;
  for (const Control* child : window.children()) {
    HWND h = windows.HwndOf(*child);
    if (!h || !::IsWindowVisible(h)) continue;
    const gui::Rect& r = child->rect();
    Region covered(::CreateRectRgn(r.left, r.top, r.left + r.width, r.top + r.height));
    // Each visible child's rectangle, in client coordinates like the region, is cut away in turn;
    // true as soon as nothing is left.
    if (!covered || ::CombineRgn(update.get(), update.get(), covered.get(), RGN_DIFF) == NULLREGION) return true;
  }
  return false;
}

}  // namespace gui::win32
