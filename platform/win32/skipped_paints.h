#pragma once
// Paints that would draw nothing, not made. Under Wine the default frame paint
// costs about a millisecond for every window, with or without a frame, and a
// main window that clips its children repaints under them for nothing when one
// moves. Both rules hold on Windows too: they skip only paints with nothing to draw.
#include <windows.h>

#include "platform/control.h"
#include "platform/win32/window_map.h"

namespace gui::win32 {

// A window whose window rectangle is its client area has no frame to paint.
bool HasNoFrame(HWND hwnd);
// Whether the part of `main`'s client area left to paint lies wholly under the
// visible children of `window` (its control), so painting it would draw nothing.
// False when nothing inside the client area is invalid: then what is left is the
// frame, and that is the default painting's to do.
bool UpdateLiesUnderChildren(HWND main, const Control& window, const WindowMap& windows);

}  // namespace gui::win32
