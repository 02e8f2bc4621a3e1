#pragma once
// What the screen shows, for tests of real windows under Wine.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace wintest {

// Delivers every queued message, then waits `ms` more while delivering.
void Pump(int ms = 0);
// A window's client area as the screen shows it: 0xAARRGGBB pixels, rows top down.
std::vector<std::uint32_t> ClientPixels(HWND h);

}  // namespace wintest
