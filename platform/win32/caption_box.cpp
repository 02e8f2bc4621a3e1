/*
 * Handles a caption box's window messages, paints it, and repaints caption boxes that overlap a
 * window that changed. Message asks for a repaint after a move unless a blit already showed the
 * box in place, and passes a left-button press to the model. Paint either draws only the text, or
 * composes a fill, whatever `painter_` draws from behind, and the text on an off-screen canvas,
 * then copies the dirty part across. InvalidateOver walks `windows_` and repaints every other
 * caption box whose screen rectangle meets the changed area.
 */
#include "platform/win32/caption_box.h"

#include <windowsx.h>

#include <string>

#include "platform/win32/utf16.h"

namespace gui::win32 {

std::optional<LRESULT> CaptionBoxes::Message(HWND hwnd, Control& c, UINT msg, WPARAM wp, LPARAM lp, bool movedQuickly) {
  switch (msg) {
    case WM_MOVE:
      // A move changes what lies behind, so the box must recompose; FALSE skips erasing, since
      // Paint fills the whole box itself.
      if (!movedQuickly) ::InvalidateRect(hwnd, nullptr, FALSE);
      return std::nullopt;
    case WM_LBUTTONDOWN:
      // GET_X_LPARAM and GET_Y_LPARAM keep the signed client coordinates; `wp` carries the
      // modifier key flags.
      c.RaiseLeftButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<int>(wp));
      return 0;
    default:
      return std::nullopt;
  }
}

void CaptionBoxes::Text(HDC dc, const Control& c, RECT box) const {
  // Restores the clip, background mode and text colour on return; the font selection below is
  // undone first, as destructors run in reverse order.
  SavedDc saved(dc);
  ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, c.TextColour());
  Selected font(dc, fonts_.For(c));
  // DrawTextW below wraps at word breaks and shows '&' literally because of DT_NOPREFIX.
  const std::wstring text = Widen(c.Text());
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
}

void CaptionBoxes::Paint(HDC dc, const Control& c, const RECT& dirty, bool onScreen) {
  const RECT client{0, 0, c.Width(), c.Height()};
  // Printing needs no canvas or background: the text goes straight onto the given DC at the client
  // origin.
  if (!onScreen) {
    Text(dc, c, client);
    return;
  }
  if (c.Width() <= 0 || c.Height() <= 0 || !c.parent()) return;
  // The canvas is sized to the client area and is null if it could not be made.
  HDC memory = painter_.Canvas(dc, client.right, client.bottom);
  if (!memory) return;
  // Only the dirty part is composed; the canvas may be larger than the box.
  SavedDc saved(memory);
  ::IntersectClipRect(memory, dirty.left, dirty.top, dirty.right, dirty.bottom);
  ::FillRect(memory, &client, FaceBrush());
  // What lies behind, bottom-most first (later siblings lie further back), then the text over it.
  painter_.Behind(memory, c, -c.Left(), -c.Top(), dirty, [](const Control&) { return true; });
  // Drawn last, so the text sits over the background.
  Text(memory, c, client);
  ::BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, memory, dirty.left,
           dirty.top, SRCCOPY);
}

void CaptionBoxes::InvalidateOver(HWND changed, const RECT* part) const {
  RECT changedRect{};
  // Maps both corners from the changed window's client coordinates to the screen, to compare them
  // with GetWindowRect results.
  if (part) {
    changedRect = *part;
    ::MapWindowPoints(changed, HWND_DESKTOP, reinterpret_cast<POINT*>(&changedRect), 2);
  } else {
    ::GetWindowRect(changed, &changedRect);
  }
  windows_.ForEach([&](const Control& control, HWND hwnd) {
    // Skipping the changed window keeps a caption box from invalidating itself.
    if (control.kind() != Kind::CaptionBox || hwnd == changed) return;
    RECT caption{}, overlap{};
    ::GetWindowRect(hwnd, &caption);
    // Only the test uses the overlap; the whole box is invalidated.
    if (::IntersectRect(&overlap, &caption, &changedRect)) ::InvalidateRect(hwnd, nullptr, FALSE);
  });
}

}  // namespace gui::win32
