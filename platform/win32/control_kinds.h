#pragma once
// How each kind of control becomes a window, and how that window reports what
// the user did back to the model. One row per kind.
#include <windows.h>

#include <array>
#include <string>

#include "platform/control.h"

namespace gui::win32 {

// Window classes the run time registers itself, for kinds no system class fits.
enum class OwnClass { None, Main, Frame, Picture, CaptionBox, ColourPicker };
inline constexpr std::array kOwnClasses{OwnClass::Main, OwnClass::Frame, OwnClass::Picture, OwnClass::CaptionBox,
                                        OwnClass::ColourPicker};

struct WindowKind {
  const wchar_t* systemClass = nullptr;  // a system class, or null for one of ours
  OwnClass own = OwnClass::None;
  DWORD style = 0;  // beside WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS
  DWORD exStyle = 0;
  // Reports a WM_COMMAND code, or a scroll, from the control's window as a model
  // update; null for kinds that send none.
  void (*notify)(Control& control, HWND from, UINT msg, WPARAM wp) = nullptr;
  // Its looks are kept, for what is drawn in front of it (see LooksCache).
  bool keepLooks = false;
};

// The window a control needs; for kinds without a window (drop target, font
// dialog), neither a system class nor one of ours.
WindowKind WindowKindOf(const Control& control);
// The suffix of an own class's registered name.
const wchar_t* OwnClassSuffix(OwnClass own);
// Values a system control takes after creation (a slider's range, a list's items).
void FillWindow(const Control& control, HWND hwnd);

}  // namespace gui::win32
