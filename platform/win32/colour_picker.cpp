/*
 * Drives colour picker windows: a mouse press is tracked in `pressed_` from button-down to
 * button-up, and a release inside the client area, or a Space or Enter key-up, opens the colour
 * dialog. Redraw both invalidates the window and tells `changed_`. Paint draws a push button,
 * pressed while tracked, with the colour swatch inside and a focus rectangle when focused.
 */
#include "platform/win32/colour_picker.h"

#include <windowsx.h>

#include "platform/win32/dialogs.h"
#include "platform/win32/handles.h"
#include "platform/win32/painting.h"

namespace gui::win32 {

void ColourPickers::Redraw(HWND hwnd) {
  ::InvalidateRect(hwnd, nullptr, FALSE);
  changed_(hwnd);
}

void ColourPickers::Pick(HWND hwnd, Control& c, HWND owner) {
  const std::optional<COLORREF> picked = ChooseColourDialog(owner, c.PickedColour());
  if (!picked) return;
  // A cancelled dialog returns above without a redraw or a model update.
  Redraw(hwnd);
  c.UserPickedColour(*picked);
}

std::optional<LRESULT> ColourPickers::Message(HWND hwnd, Control& c, HWND owner, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Redraw(hwnd);
      return std::nullopt;
    case WM_GETDLGCODE:
      // DLGC_BUTTON makes dialog navigation treat the window as a button.
      return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
      ::SetFocus(hwnd);
      ::SetCapture(hwnd);
      pressed_.insert(hwnd);
      Redraw(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      // A release with no recorded press is ignored.
      if (!pressed_.erase(hwnd)) return 0;
      ::ReleaseCapture();
      Redraw(hwnd);
      RECT r{};
      ::GetClientRect(hwnd, &r);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // A release outside the client rectangle cancels the pick.
      if (::PtInRect(&r, p)) Pick(hwnd, c, owner);
      return 0;
    }
    case WM_KEYUP:
      // Acting on key-up opens the dialog once for each press, not once for each auto-repeat.
      if (wp == VK_SPACE || wp == VK_RETURN) Pick(hwnd, c, owner);
      return 0;
    default:
      return std::nullopt;
  }
}

void ColourPickers::Paint(HWND hwnd, HDC dc, const Control& c) const {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  ::FillRect(dc, &r, FaceBrush());
  ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_.count(hwnd) ? DFCS_PUSHED : 0));
  RECT swatch = r;
  ::InflateRect(&swatch, -5, -5);
  Brush fill(::CreateSolidBrush(c.PickedColour()));
  ::FillRect(dc, &swatch, fill.get());
  ::FrameRect(dc, &swatch, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
  if (::GetFocus() == hwnd) {
    RECT focus = r;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(dc, &focus);
  }
}

}  // namespace gui::win32
