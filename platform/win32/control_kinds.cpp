/*
 * Turns each control kind into the window class, styles and notify function it is created with.
 * The notify functions turn a WM_COMMAND code or a scroll message into one model call, and read
 * the current state from the control's window rather than from the message. OwnClassSuffix names
 * the classes registered here, and FillWindow loads a slider's range or a list's items once the
 * window exists.
 */
#include "platform/win32/control_kinds.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/utf16.h"

namespace gui::win32 {

namespace {

std::wstring WindowText(HWND hwnd) {
  // The length may overestimate. The buffer holds n characters plus the terminator and is then cut
  // to what was copied.
  const int n = ::GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd, text.data(), n + 1);
  // Failure returns 0, and the max keeps the size from going negative, so the result is an empty
  // string.
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

void ButtonNotify(Control& c, HWND, UINT, WPARAM wp) {
  // Every notification other than a click is ignored.
  if (HIWORD(wp) == BN_CLICKED) c.UserClicked();
}

void CheckBoxNotify(Control& c, HWND from, UINT, WPARAM wp) {
  // BS_AUTOCHECKBOX has already toggled the box when BN_CLICKED arrives, so the state is read
  // back; anything but checked counts as 0.
  if (HIWORD(wp) == BN_CLICKED) c.UserToggled(::SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
}

void EditNotify(Control& c, HWND from, UINT, WPARAM wp) {
  // The whole text is sent on each change.
  if (HIWORD(wp) == EN_CHANGE) c.UserTyped(Narrow(WindowText(from)));
}

void ListNotify(Control& c, HWND from, UINT, WPARAM wp) {
  // LB_GETCURSEL gives -1 when nothing is selected, and that value is passed on as it is.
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
      // The main window uses one of our classes and adds no styles.
      return {nullptr, OwnClass::Main, 0, 0, nullptr};
    case Kind::Button:
      return {L"BUTTON", OwnClass::None, BS_PUSHBUTTON | WS_TABSTOP, 0, &ButtonNotify};
    case Kind::CheckBox:
      return {L"BUTTON", OwnClass::None, BS_AUTOCHECKBOX | WS_TABSTOP, 0, &CheckBoxNotify};
    case Kind::Label:
      // SS_NOPREFIX shows '&' literally; the style's `wordWrap` chooses between wrapping and one
      // line.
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
      // WS_EX_CONTROLPARENT lets tab navigation enter the frame's children; WS_CLIPCHILDREN keeps
      // painting off them.
      return {nullptr, OwnClass::Frame, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, nullptr};
    case Kind::PictureBox:
      return {nullptr, OwnClass::Picture, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, nullptr};
    case Kind::CaptionBox:
      return {nullptr, OwnClass::CaptionBox, 0, 0, nullptr};
    case Kind::ColourPicker:
      return {nullptr, OwnClass::ColourPicker, WS_TABSTOP, 0, nullptr};
    case Kind::FontDialog:
    // Windowless kinds fall through to an empty WindowKind: no system class and OwnClass::None.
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
    case OwnClass::CaptionBox:
      return L"CaptionBox";
    case OwnClass::ColourPicker:
      return L"ColourPicker";
    case OwnClass::None:
      break;
  }
  // OwnClass::None has no registered class and gets an empty suffix.
  return L"";
}

void FillWindow(const Control& c, HWND h) {
  if (c.kind() == Kind::Slider) {
    ::SendMessageW(h, TBM_SETRANGEMIN, FALSE, c.Minimum());
    ::SendMessageW(h, TBM_SETRANGEMAX, FALSE, c.Maximum());
    ::SendMessageW(h, TBM_SETTICFREQ, (c.Maximum() - c.Minimum()) / 10 + 1, 0);
    ::SendMessageW(h, TBM_SETPOS, TRUE, c.Position());
  } else if (c.kind() == Kind::ListBox) {
    // The widened temporary lives until the end of the full expression, so its pointer stays valid
    // for the whole SendMessageW call.
    for (const auto& item : c.Items()) ::SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
  }
}

}  // namespace gui::win32
