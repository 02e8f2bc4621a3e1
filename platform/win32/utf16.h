#pragma once
// The core holds UTF-8; Win32 takes UTF-16. Conversions happen here only.
#include <string>
#include <string_view>

namespace gui::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace gui::win32
