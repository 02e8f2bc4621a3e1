#include "platform/win32/control_kinds.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/utf16.h"

namespace gui::win32 {

namespace {

std::wstring WindowText(HWND hwnd) {
  const int n = ::GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

void ButtonNotify(Control& c, HWND, UINT, WPARAM wp) {
  if (HIWORD(wp) == BN_CLICKED) c.UserClicked();
}

void CheckBoxNotify(Control& c, HWND from, UINT, WPARAM wp) {
  if (HIWORD(wp) == BN_CLICKED) c.UserToggled(::SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
}

void EditNotify(Control& c, HWND from, UINT, WPARAM wp) {
  if (HIWORD(wp) == EN_CHANGE) c.UserTyped(Narrow(WindowText(from)));
}

void ListNotify(Control& c, HWND from, UINT, WPARAM wp) {
  if (HIWORD(wp) == LBN_SELCHANGE) c.UserSelected(static_cast<int>(::SendMessageW(from, LB_GETCURSEL, 0, 0)));
}

// A trackbar reports through its parent's scroll messages; its own position is the truth.
void SliderNotify(Control& c, HWND from, UINT msg, WPARAM) {
  if (msg == WM_HSCROLL || msg == WM_VSCROLL) c.UserMovedSlider(static_cast<int>(::SendMessageW(from, TBM_GETPOS, 0, 0)));
}

}  // namespace

WindowKind WindowKindOf(const Control& c) {
  const ControlStyle& s = c.style();
  switch (c.kind()) {
    case Kind::Window:
      return {nullptr, OwnClass::Main, 0, 0, nullptr};
    case Kind::Button:
      return {L"BUTTON", OwnClass::None, BS_PUSHBUTTON | WS_TABSTOP, 0, &ButtonNotify};
    case Kind::CheckBox:
      return {L"BUTTON", OwnClass::None, BS_AUTOCHECKBOX | WS_TABSTOP, 0, &CheckBoxNotify};
    case Kind::Label:
      return {L"STATIC", OwnClass::None, DWORD{SS_NOPREFIX} | (s.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0, nullptr};
    case Kind::Edit:
      return {L"EDIT", OwnClass::None,
              DWORD{WS_TABSTOP} |
                  (s.multiLine ? DWORD{ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL} : DWORD{ES_AUTOHSCROLL}),
              WS_EX_CLIENTEDGE, &EditNotify};
    case Kind::Slider:
      return {TRACKBAR_CLASSW, OwnClass::None, DWORD{WS_TABSTOP | TBS_AUTOTICKS} | (s.vertical ? TBS_VERT : TBS_HORZ), 0,
              &SliderNotify};
    case Kind::ListBox:
      return {L"LISTBOX", OwnClass::None, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
              WS_EX_CLIENTEDGE, &ListNotify, true};
    case Kind::GroupFrame:
      return {nullptr, OwnClass::Frame, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, nullptr};
    case Kind::PictureBox:
      return {nullptr, OwnClass::Picture, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, nullptr};
    case Kind::TransparentLabel:
      return {nullptr, OwnClass::Caption, 0, 0, nullptr};
    case Kind::ColourPicker:
      return {nullptr, OwnClass::ColourPicker, WS_TABSTOP, 0, nullptr};
    case Kind::FontDialog:
    case Kind::DropTarget:
      break;
  }
  return {};
}

const wchar_t* OwnClassSuffix(OwnClass own) {
  switch (own) {
    case OwnClass::Main:
      return L"MainWindow";
    case OwnClass::Frame:
      return L"GroupFrame";
    case OwnClass::Picture:
      return L"PictureBox";
    case OwnClass::Caption:
      return L"CaptionBox";
    case OwnClass::ColourPicker:
      return L"ColourPicker";
    case OwnClass::None:
      break;
  }
  return L"";
}

void FillWindow(const Control& c, HWND h) {
  if (c.kind() == Kind::Slider) {
    ::SendMessageW(h, TBM_SETRANGEMIN, FALSE, c.Minimum());
    ::SendMessageW(h, TBM_SETRANGEMAX, FALSE, c.Maximum());
    ::SendMessageW(h, TBM_SETTICFREQ, (c.Maximum() - c.Minimum()) / 10 + 1, 0);
    ::SendMessageW(h, TBM_SETPOS, TRUE, c.Position());
  } else if (c.kind() == Kind::ListBox) {
    for (const auto& item : c.Items()) ::SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
  }
}

// A system control's own drawing never reaches a caption box in front of it
// (WS_CLIPSIBLINGS), and some of it goes straight to the screen without
// WM_PAINT (a list box's selection), so these are the moments to tell the
// caption to draw what lies behind it again.
bool MayChangeLooks(UINT msg, WPARAM wp) {
  switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_TIMER:
    case WM_CAPTURECHANGED:
    case WM_MOUSELEAVE:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_UPDATEUISTATE:
    case WM_STYLECHANGED:
    case WM_THEMECHANGED:
      return true;
    case WM_MOUSEMOVE:
      return (wp & MK_LBUTTON) != 0;  // selecting or dragging a thumb; hover repaints through WM_PAINT
    default:
      // The controls' own requests: buttons, edit boxes, statics, list boxes, trackbars.
      return (msg >= 0x00F0 && msg <= 0x00F8) || (msg >= 0x00B0 && msg <= 0x00DA) ||
             (msg >= 0x0170 && msg <= 0x0174) || (msg >= 0x0180 && msg <= 0x01B3) ||
             (msg >= WM_USER && msg < WM_USER + 0x100);
  }
}

}  // namespace gui::win32
