#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace {

using Strings = std::vector<std::string>;

class CaptionDrag : public fakes::EditorFixture {
 protected:
  std::string Capture() const { return "SetCapture(" + std::to_string(HandleOf(form.window)) + ")"; }
};

TEST_F(CaptionDrag, GrabbedPointFollowsThePointer) {
  ASSERT_EQ(form.透明标签1.Left(), 32);
  ASSERT_EQ(form.透明标签1.Top(), 216);
  form.透明标签1.RaiseLeftButtonDown(10, 5, 1);
  EXPECT_EQ(state.drag.isDragging, 1);
  EXPECT_EQ(state.drag.pressX, 10);
  EXPECT_EQ(state.drag.pressY, 5);
  // Captured to the main window, not to the caption box under the pointer.
  EXPECT_EQ(user32.log, Strings{Capture()});
  EXPECT_NE(HandleOf(form.window), HandleOf(form.透明标签1));

  backend.writes.clear();
  form.window.RaiseMouseMove(100, 100, 1);
  EXPECT_EQ(form.透明标签1.Left(), 90);
  EXPECT_EQ(form.透明标签1.Top(), 95);
  ASSERT_EQ(backend.writes.size(), 2u);  // left first, then top
  EXPECT_EQ(backend.writes[0].rect, (gui::Rect{90, 216, 192, 40}));
  EXPECT_EQ(backend.writes[1].rect, (gui::Rect{90, 95, 192, 40}));

  // Beyond the window's left and top edge the place goes negative; nothing bounds it.
  form.window.RaiseMouseMove(3, -20, 1);
  EXPECT_EQ(form.透明标签1.Left(), -7);
  EXPECT_EQ(form.透明标签1.Top(), -25);

  form.window.RaiseLeftButtonUp(3, -20, 0);
  EXPECT_EQ(state.drag.isDragging, 0);
  EXPECT_EQ(user32.log, (Strings{Capture(), "ReleaseCapture()"}));

  // After the drag it stays where the last move put it.
  form.window.RaiseMouseMove(300, 300, 0);
  EXPECT_EQ(form.透明标签1.Left(), -7);
  EXPECT_EQ(form.透明标签1.Top(), -25);
  EXPECT_EQ(form.透明标签1.Width(), 192);
  EXPECT_EQ(form.透明标签1.Height(), 40);
}

TEST_F(CaptionDrag, PressAndReleaseWithoutMoveLeavesTheBox) {
  form.透明标签1.RaiseLeftButtonDown(10, 5, 1);
  form.window.RaiseLeftButtonUp(42, 221, 0);
  EXPECT_EQ(state.drag.isDragging, 0);
  EXPECT_EQ(form.透明标签1.rect(), (gui::Rect{32, 216, 192, 40}));
  EXPECT_EQ(user32.log, (Strings{Capture(), "ReleaseCapture()"}));
}

TEST_F(CaptionDrag, ReleaseWithoutDragStillReleasesTheCapture) {
  form.window.RaiseLeftButtonUp(5, 5, 0);
  EXPECT_EQ(user32.log, Strings{"ReleaseCapture()"});
  EXPECT_EQ(state.drag.isDragging, 0);
}

TEST_F(CaptionDrag, MoveWithoutPressMovesNothing) {
  backend.writes.clear();
  form.window.RaiseMouseMove(100, 100, 0);
  form.window.RaiseMouseMove(-50, 400, 1);
  EXPECT_EQ(form.透明标签1.rect(), (gui::Rect{32, 216, 192, 40}));
  EXPECT_TRUE(backend.writes.empty());
  EXPECT_TRUE(user32.log.empty());
}

TEST_F(CaptionDrag, NewPressReplacesTheOffsetWhileDragging) {
  form.透明标签1.RaiseLeftButtonDown(10, 5, 1);
  form.透明标签1.RaiseLeftButtonDown(2, 3, 1);  // the capture was lost and the box pressed again
  form.window.RaiseMouseMove(100, 100, 1);
  EXPECT_EQ(form.透明标签1.Left(), 98);
  EXPECT_EQ(form.透明标签1.Top(), 97);
  EXPECT_EQ(user32.log, (Strings{Capture(), Capture()}));
}

}  // namespace
