/*
 * Tests gui::Control's write rules on single controls, using a fake backend that records pushed
 * properties, and then the editor fixture's start-up chain. The tests separate program writes from
 * simulated user actions. They check which writes raise the change handler, that a write is pushed
 * to the backend only when the stored value really changes, and how slider positions and sides are
 * clamped. The last two tests follow the created event, and the chain that typing sets off through
 * the edit box, the slider and the caption.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "platform/control.h"

namespace {

using gui::Control;
using gui::Kind;
using gui::Prop;

// Counts handler calls. Hook captures this, so the Counted must outlive any control holding the
// returned function.
struct Counted {
  int count = 0;
  std::function<void()> Hook() {
    return [this] { ++count; };
  }
};

TEST(ControlWrites, EditTextRaisesEveryTimeButPushesOnlyChanges) {
  fakes::FakeBackend backend;
  Control edit(Kind::Edit, "edit");
  // Configured before a backend is attached, so the start text reaches no backend and the writes
  // start empty.
  edit.Configure(nullptr, {0, 0, 10, 10}, "a", {});
  edit.SetBackend(&backend);
  Counted changed;
  edit.onTextChanged = changed.Hook();

  edit.SetText("a");  // unchanged: raised, not pushed
  EXPECT_EQ(changed.count, 1);
  EXPECT_TRUE(backend.writes.empty());

  edit.SetText("b");
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(backend.WritesTo("edit"), std::vector<Prop>{Prop::Text});
  EXPECT_EQ(edit.Text(), "b");

  // Repeating the same text still raises the handler but adds no write, so the count stays at one.
  edit.SetText("b");
  EXPECT_EQ(changed.count, 3);
  EXPECT_EQ(backend.writes.size(), 1u);
}

TEST(ControlWrites, ProgramTextWriteOfOtherKindsRaisesNothing) {
  fakes::FakeBackend backend;
  // These kinds store a program-written text but do not raise onTextChanged.
  for (Kind kind : {Kind::Label, Kind::CaptionBox, Kind::Button}) {
    Control c(kind, "c");
    c.SetBackend(&backend);
    Counted changed;
    c.onTextChanged = changed.Hook();
    c.SetText("x");
    EXPECT_EQ(c.Text(), "x");
    EXPECT_EQ(changed.count, 0);
  }
}

TEST(ControlWrites, SliderPositionClampsAndRaisesOnlyOnRealChange) {
  struct Case {
    int write;
    int position;
    bool raised;
  };
  // Applied in order to one slider of range 1..500 starting at 1.
  const Case cases[] = {
      {1, 1, false}, {250, 250, true}, {250, 250, false}, {600, 500, true},
      {700, 500, false}, {0, 1, true}, {-3, 1, false}, {500, 500, true},
  };
  fakes::FakeBackend backend;
  Control slider(Kind::Slider, "slider");
  // The range is 1..500 with start position 1. That matches the first case, which writes 1 and so
  // raises nothing.
  slider.SetRange(1, 500, 1);
  slider.SetBackend(&backend);
  Counted changed;
  slider.onPositionChanged = changed.Hook();
  // Cases run in order on one slider, so each depends on the position the previous case left. For
  // example, 700 after 600 stays at 500 and raises nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE("write " + std::to_string(c.write));
    const int before = changed.count;
    backend.writes.clear();
    slider.SetPosition(c.write);
    EXPECT_EQ(slider.Position(), c.position);
    EXPECT_EQ(changed.count - before, c.raised ? 1 : 0);
    // A push happens exactly when the handler is raised, that is, when the clamped position
    // differs from the stored one.
    EXPECT_EQ(backend.writes.size(), c.raised ? 1u : 0u);
  }
}

TEST(ControlWrites, UserSliderMoveClampsAndRaisesOnlyOnChange) {
  Control slider(Kind::Slider, "slider");
  // Starts at 100. Moving to 100 changes nothing; moving to 2 clamps to the minimum 5, a real
  // change that raises once.
  slider.SetRange(5, 100, 100);
  Counted changed;
  slider.onPositionChanged = changed.Hook();
  slider.UserMovedSlider(100);
  EXPECT_EQ(changed.count, 0);
  slider.UserMovedSlider(2);
  EXPECT_EQ(slider.Position(), 5);
  EXPECT_EQ(changed.count, 1);
}

TEST(ControlWrites, SetRangeClampsTheStartPositionAndRaisesNothing) {
  Control slider(Kind::Slider, "slider");
  Counted changed;
  slider.onPositionChanged = changed.Hook();
  // A start of 900 is clamped to the maximum 500 without raising onPositionChanged.
  slider.SetRange(1, 500, 900);
  EXPECT_EQ(slider.Position(), 500);
  slider.SetRange(10, 5, 0);  // a maximum below the minimum collapses onto it
  EXPECT_EQ(slider.Minimum(), 10);
  EXPECT_EQ(slider.Maximum(), 10);
  EXPECT_EQ(slider.Position(), 10);
  EXPECT_EQ(changed.count, 0);
}

TEST(ControlWrites, CheckBoxProgramWriteRaisesNothing) {
  fakes::FakeBackend backend;
  Control box(Kind::CheckBox, "box");
  box.SetBackend(&backend);
  Counted clicked;
  box.onClick = clicked.Hook();
  // Each program write pushes Checked but never calls onClick.
  box.SetChecked(1);
  box.SetChecked(0);
  EXPECT_EQ(clicked.count, 0);
  EXPECT_EQ(box.Checked(), 0);
  EXPECT_EQ(backend.WritesTo("box"), (std::vector<Prop>{Prop::Checked, Prop::Checked}));

  box.UserToggled(1);  // a user click does raise it, with the new state in place
  EXPECT_EQ(clicked.count, 1);
  EXPECT_EQ(box.Checked(), 1);
}

TEST(ControlWrites, SidesAreClampedIntoDrawableRangeButPlaceIsNot) {
  struct Case {
    int write;
    int side;
  };
  // Widths and heights clamp to 0..32767, including at int's extremes, while left and top keep any
  // int.
  const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {32767, 32767}, {32768, 32767}, {2147483647, 32767}, {-2147483647 - 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    Control box(Kind::PictureBox, "box");
    box.SetWidth(c.write);
    box.SetHeight(c.write);
    EXPECT_EQ(box.Width(), c.side);
    EXPECT_EQ(box.Height(), c.side);
    box.SetLeft(c.write);
    box.SetTop(c.write);
    EXPECT_EQ(box.Left(), c.write);
    EXPECT_EQ(box.Top(), c.write);

    Control configured(Kind::Label, "configured");
    // Configure clamps the sides the same way the setters do and keeps the place as written.
    configured.Configure(nullptr, {c.write, c.write, c.write, c.write}, "", {});
    EXPECT_EQ(configured.rect(), (gui::Rect{c.write, c.write, c.side, c.side}));
  }
}

TEST(ControlWrites, GeometryPushesOnlyChanges) {
  fakes::FakeBackend backend;
  Control box(Kind::PictureBox, "box");
  box.Configure(nullptr, {5, 16, 379, 384}, "", {});
  box.SetBackend(&backend);
  box.SetLeft(5);
  box.SetWidth(379);
  // 40000 clamps to 32767, the only real change here, so exactly one Rect write results. The
  // writes of 5 and 379 already matched, and the later 32767 matches too.
  box.SetWidth(40000);
  box.SetWidth(32767);  // the clamped value is already in place
  EXPECT_EQ(backend.WritesTo("box"), std::vector<Prop>{Prop::Rect});
}

using StartChain = fakes::EditorFixture;

TEST_F(StartChain, CreatedEventBringsSlidersCaptionAndBoxesToTheirStartValues) {
  // After the created event the sliders sit at 192 and 40, the caption is sized from them, and the
  // number boxes hold the same values.
  EXPECT_EQ(form.滑块条1.Position(), 192);
  EXPECT_EQ(form.滑块条2.Position(), 40);
  EXPECT_EQ(form.透明标签1.rect(), (gui::Rect{32, 216, 192, 40}));
  EXPECT_EQ(form.编辑框2.Text(), "192");
  EXPECT_EQ(form.编辑框3.Text(), "40");
  EXPECT_EQ(form.选择框1.Checked(), 1);
  EXPECT_EQ(form.图片框1.Mode(), gui::DisplayMode::Scaled);
  // Exactly one drop target is bound, to the picture box's handle rather than the main window's.
  ASSERT_EQ(backend.bindings.size(), 1u);
  EXPECT_EQ(backend.bindings[0].first, "拖放对象1");
  EXPECT_EQ(backend.bindings[0].second, HandleOf(form.图片框1));
  EXPECT_NE(backend.bindings[0].second, HandleOf(form.window));

  // Unchanged texts are not pushed; the moved sliders are.
  auto wrote = [&](const std::string& name, Prop p) {
    // createdWrites holds the writes recorded during the created event; they are searched here by
    // control and property.
    for (const fakes::Write& w : createdWrites)
      if (w.control == name && w.prop == p) return true;
    return false;
  };
  // The boxes already held 192 and 40, so the write back from the sliders pushes nothing to them.
  EXPECT_FALSE(wrote("编辑框2", Prop::Text));
  EXPECT_FALSE(wrote("编辑框3", Prop::Text));
  EXPECT_TRUE(wrote("滑块条1", Prop::Position));
  EXPECT_TRUE(wrote("滑块条2", Prop::Position));
  EXPECT_TRUE(wrote("选择框1", Prop::Checked));
  EXPECT_TRUE(wrote("图片框1", Prop::DisplayMode));

  // The caption keeps its layout font and text; nothing else was selected or shown.
  EXPECT_EQ(form.透明标签1.Font().setting.faceName, std::optional<std::string>("微软雅黑"));
  EXPECT_EQ(form.透明标签1.Font().setting.bold, 1);
  EXPECT_EQ(form.透明标签1.Text(), "这里显示文字,可拖动");
  EXPECT_EQ(form.列表框1.SelectionIndex(), -1);
  EXPECT_EQ(form.图片框1.rect(), (gui::Rect{5, 16, 379, 384}));
}

TEST_F(StartChain, TypedDigitsChainThroughTheSliderAndEnd) {
  // Counts the typed-handler runs; stops a runaway chain instead of overflowing the stack.
  int runs = 0;
  // The fixture's handler is saved and wrapped, so the chain runs as before but every run is
  // counted.
  auto handler = form.编辑框2.onTextChanged;
  form.编辑框2.onTextChanged = [&] {
    if (++runs > 20) return;
    handler();
  };

  struct Step {
    const char* typed;
    int position;
    const char* shown;
  };
  // For "600", the slider clamps to 500 and its handler writes "500" back. That text differs from
  // what was typed, so it is the one pushed.
  const Step steps[] = {{"6", 6, "6"}, {"60", 60, "60"}, {"600", 500, "500"}};
  // The write back raises the box again even when the text is the same. That second run sets the
  // slider to its current position, which raises nothing and ends the chain.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    runs = 0;
    form.编辑框2.UserTyped(s.typed);
    EXPECT_EQ(runs, 2);  // the typing, then the slider handler's write back
    EXPECT_EQ(form.滑块条1.Position(), s.position);
    EXPECT_EQ(form.透明标签1.Width(), s.position);
    EXPECT_EQ(form.编辑框2.Text(), s.shown);
  }
  // Only the width pair was typed into, so the height stays at its start value 40.
  EXPECT_EQ(form.透明标签1.Height(), 40);
  // Only "500" differed from what the box held, so only it reached the real box.
  EXPECT_EQ(backend.WritesTo("编辑框2"), std::vector<Prop>{Prop::Text});
}

}  // namespace
