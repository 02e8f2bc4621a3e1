#pragma once
// The group frame: an etched frame with its title, drawn by the run time
// itself, and a container whose children report to the frame's parent.
#include <windows.h>

#include "platform/control.h"
#include "platform/win32/fonts.h"

namespace gui::win32 {

void PaintGroupFrame(HWND hwnd, HDC dc, const Control& c, const Fonts& fonts);

}  // namespace gui::win32
