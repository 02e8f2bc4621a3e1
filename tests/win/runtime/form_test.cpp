// The GUI run time on its own: a small form of three controls, built and
// driven without the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/control.h"
#include "platform/win32/backend.h"
#include "platform/win32/handles.h"
#include "platform/win32/pictures.h"
#include "platform/win32/utf16.h"
#include "tests/win/runtime/form_fixture.h"

namespace {

using gui::Control;
using gui::Kind;
using wintest::Pump;

std::wstring ClassOf(HWND h) {
  wchar_t name[64]{};
  ::GetClassNameW(h, name, 64);
  return name;
}

class SmallForm : public wintest::FormTest {
 protected:
  void SetUp() override {
    window.Configure(nullptr, {60, 60, 300, 200}, "Small form", {});
    // Front to back: the button lies in front of the frame it sits on.
    button.Configure(&frame, {10, 20, 80, 30}, "Press", {});
    edit.Configure(&window, {150, 20, 100, 24}, "start", {});
    frame.Configure(&window, {5, 5, 120, 100}, "Frame", {});
    button.onClick = [this] { ++clicks; };
    edit.onTextChanged = [this] { ++textChanges; };
    window.onCreated = [this] { created = true; };

    ASSERT_TRUE(Create(L"SmallForm", 280, 150));
  }

  Control button{Kind::Button, "button"};
  Control edit{Kind::Edit, "edit"};
  Control frame{Kind::GroupFrame, "frame"};
  int clicks = 0, textChanges = 0;
  bool created = false;
};

TEST_F(SmallForm, WindowsFollowTheTreeTheyWereGiven) {
  EXPECT_TRUE(created);
  HWND main = backend->MainWindow(), hButton = backend->HwndOf(button), hEdit = backend->HwndOf(edit),
       hFrame = backend->HwndOf(frame);
  ASSERT_TRUE(main && hButton && hEdit && hFrame);
  EXPECT_EQ(::GetParent(hButton), hFrame);
  EXPECT_EQ(::GetParent(hEdit), main);
  EXPECT_EQ(::GetParent(hFrame), main);
  // Siblings stacked as listed: the edit box in front of the frame.
  EXPECT_EQ(::GetWindow(main, GW_CHILD), hEdit);
  EXPECT_EQ(::GetWindow(hEdit, GW_HWNDNEXT), hFrame);
  EXPECT_EQ(ClassOf(main), L"SmallFormMainWindow");
  EXPECT_EQ(ClassOf(hFrame), L"SmallFormGroupFrame");
  EXPECT_EQ(ClassOf(hButton), L"Button");
  RECT client{};
  ::GetClientRect(main, &client);
  EXPECT_GE(client.right, 280);
  EXPECT_GE(client.bottom, 150);
  RECT r{};
  ::GetWindowRect(hButton, &r);
  ::MapWindowPoints(HWND_DESKTOP, hFrame, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 80);
}

TEST_F(SmallForm, InputRaisesEventsOnceAndProgramWritesReachTheWindows) {
  // A click on a button inside the frame still reaches the button's control.
  ::SendMessageW(backend->HwndOf(button), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(clicks, 1);

  ::SetWindowTextW(backend->HwndOf(edit), L"typed");
  EXPECT_EQ(edit.Text(), "typed");
  EXPECT_EQ(textChanges, 1);

  // A program write is mirrored, and the event comes from the model, once.
  edit.SetText("written");
  EXPECT_EQ(textChanges, 2);
  wchar_t shown[32]{};
  ::GetWindowTextW(backend->HwndOf(edit), shown, 32);
  EXPECT_STREQ(shown, L"written");

  // Geometry written inside a message lands when it returns; outside, at once.
  button.SetWidth(60);
  RECT r{};
  ::GetWindowRect(backend->HwndOf(button), &r);
  EXPECT_EQ(r.right - r.left, 60);
}

TEST_F(SmallForm, ClosingTheWindowForgetsEveryWindow) {
  HWND hButton = backend->HwndOf(button);
  ::DestroyWindow(backend->MainWindow());
  Pump();
  EXPECT_EQ(backend->MainWindow(), nullptr);
  EXPECT_EQ(backend->HwndOf(button), nullptr);
  EXPECT_EQ(backend->ControlOf(hButton), nullptr);
  EXPECT_EQ(button.WindowHandle(), 0u);
}

}  // namespace
