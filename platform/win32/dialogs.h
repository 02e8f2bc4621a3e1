#pragma once
// The two common dialogs the controls open.
#include <windows.h>

#include <optional>

#include "platform/font.h"

namespace gui::win32 {

// True when the user confirmed; a cancelled dialog leaves `choice` alone.
bool ChooseFontDialog(HWND owner, FontChoice& choice);
// The colour the user confirmed, starting from `initial`.
std::optional<COLORREF> ChooseColourDialog(HWND owner, COLORREF initial);

}  // namespace gui::win32
