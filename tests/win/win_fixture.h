#pragma once
// The real program's window, created in-process, for tests under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program_entry.h"
#include "platform/win32/handles.h"
#include "platform/win32/utf16.h"

namespace wintest {

// Delivers every queued message, then waits `ms` more while delivering.
void Pump(int ms = 0);

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND Hwnd(const gui::Control& c) const { return program->backend.HwndOf(c); }
  std::wstring Text(HWND h) const;
  // What a click on a list line does: the selection moves, the list tells its parent.
  void ChooseTemplate(int index);
  // Client-area pixel of a window, read from the screen.
  COLORREF ScreenPixel(HWND h, int x, int y) const;

  std::unique_ptr<gui::win32::ComInit> com;
  std::unique_ptr<app::Program> program;
};

}  // namespace wintest
