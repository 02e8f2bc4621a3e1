#pragma once
// The GDI fonts the controls draw with: a control's stored font, else the default.
#include <windows.h>

#include <unordered_map>

#include "platform/control.h"
#include "platform/win32/handles.h"

namespace gui::win32 {

// The screen resolution the layout's pixels and the font sizes in points are meant for.
inline constexpr int kLayoutDpi = 96;

class Fonts {
 public:
  // The default for controls that store no font; null takes the system's message font.
  void SetDefault(const ControlFont* font);
  HFONT For(const Control& control) const;
  // Makes the control's own font from its stored value again.
  void Rebuild(const Control& control);
  static Font Make(const ControlFont& font);

 private:
  std::unordered_map<const Control*, Font> fonts_;
  Font default_;
};

}  // namespace gui::win32
