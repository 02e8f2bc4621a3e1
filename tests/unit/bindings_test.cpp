/*
 * Checks each control of the editor fixture's form against a table of event names. A control must
 * have a handler on exactly the events listed for it, and on no other event. A control missing
 * from the table must have no handler at all.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "fakes.h"

namespace {

using Bindings = fakes::EditorFixture;

// Which of a control's events have a handler, by event name.
std::set<std::string> BoundEvents(const gui::Control& c) {
  std::set<std::string> bound;
  // Each handler member is tested for being set, under the name the expected table uses. A handler
  // member that is not listed here is never checked.
  if (c.onCreated) bound.insert("created");
  if (c.onClick) bound.insert("click");
  if (c.onTextChanged) bound.insert("textChanged");
  if (c.onPositionChanged) bound.insert("positionChanged");
  if (c.onSelectionChanged) bound.insert("selectionChanged");
  if (c.onColourChanged) bound.insert("colourChanged");
  if (c.onMouseMove) bound.insert("mouseMove");
  if (c.onLeftButtonDown) bound.insert("leftButtonDown");
  if (c.onLeftButtonUp) bound.insert("leftButtonUp");
  if (c.onGotFile) bound.insert("gotFile");
  return bound;
}

TEST_F(Bindings, OnlyTheBoundEventsHaveHandlers) {
  // The table is keyed by control name. An entry whose name matches no control is never looked up,
  // so a stale entry passes silently.
  const std::map<std::string, std::set<std::string>> expected = {
      {"主窗口", {"created", "mouseMove", "leftButtonUp"}},
      {"列表框1", {"selectionChanged"}},
      {"拖放对象1", {"gotFile"}},
      {"按钮4", {"click"}},
      {"按钮5", {"click"}},
      {"编辑框1", {"textChanged"}},
      {"滑块条1", {"positionChanged"}},
      {"编辑框2", {"textChanged"}},
      {"滑块条2", {"positionChanged"}},
      {"编辑框3", {"textChanged"}},
      {"颜色选择器1", {"colourChanged"}},
      {"滑块条3", {"positionChanged"}},
      {"选择框1", {"click"}},
      {"按钮2", {"click"}},
      {"透明标签1", {"leftButtonDown"}},
      {"按钮3", {"click"}},
      {"按钮1", {"click"}},
      {"加入交流群", {"click"}},
  };
  for (gui::Control* c : AllControls()) {
    const auto it = expected.find(c->name());
    // A control absent from the table is expected to have an empty set, so a handler hung on an
    // unlisted control fails this test.
    const std::set<std::string> want = it == expected.end() ? std::set<std::string>{} : it->second;
    // Streaming the name tags a failure with the control it concerns.
    EXPECT_EQ(BoundEvents(*c), want) << c->name();
  }
}

}  // namespace
