#pragma once
// A small form of the run time's own, without the program: a top-level window
// whose children each test adds before it creates the windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/control.h"
#include "platform/win32/backend.h"
#include "platform/win32/handles.h"
#include "platform/win32/pictures.h"
#include "tests/win/screen.h"

namespace wintest {

class FormTest : public ::testing::Test {
 protected:
  // Creates the windows of `window` and its children, its classes named `prefix` + role.
  bool Create(const wchar_t* prefix, int minClientWidth, int minClientHeight) {
    gui::win32::CreateArgs args;
    args.instance = ::GetModuleHandleW(nullptr);
    args.minClientWidth = minClientWidth;
    args.minClientHeight = minClientHeight;
    args.classPrefix = prefix;
    const bool created = backend->Create(args);
    Pump();
    return created;
  }
  void TearDown() override {
    backend.reset();
    imaging.reset();
    Pump();
    EXPECT_EQ(gui::win32::OpenComPointers(), 0);
  }

  gui::win32::ComInit com;
  gui::Control window{gui::Kind::Window, "window"};
  std::unique_ptr<gui::win32::Imaging> imaging = std::make_unique<gui::win32::Imaging>();
  std::unique_ptr<gui::win32::Win32Backend> backend = std::make_unique<gui::win32::Win32Backend>(window, *imaging);
};

}  // namespace wintest
