/*
 * Pins the main form's layout table ui::kLayout, and what ui::ApplyLayout makes of it, against a
 * hand-written expectation, row by row. kExpected lists every control in table order, which is
 * also front-to-back order among siblings. Each entry gives the control's parent, rect, stored
 * text, style flags, slider range, background colour and font kind. The tests compare both the
 * table rows and the controls after layout, and check that each parent lists its children in the
 * same order. They also check the window's own values, the list items and start values, and that
 * the window's direct children reach the minimum client size exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/main_form.h"

namespace {

using gui::Kind;

// Which of the layout's two stored fonts a row uses; None means the control keeps the default
// ControlFont.
enum class FontKind { None, Button, Caption };

struct ExpectedRow {
  const char* name;
  Kind kind;
  const char* parent;
  gui::Rect rect;
  const char* text;  // nullptr: nothing stored
  FontKind font;
  // Minimum, maximum and start position, set only for the three sliders.
  std::optional<ui::SliderRange> slider;
  // Style flags default to off: only 编辑框1 is multi-line, only 标签5 word-wraps and only 滑块条3 is
  // vertical.
  bool multiLine = false, wordWrap = false, vertical = false;
  // Only 分组框3 sets a background colour.
  std::optional<gui::Colour> backColour = std::nullopt;
};

const char* const kMain = "主窗口";

// Front to back: among siblings an earlier row lies in front.
const std::vector<ExpectedRow> kExpected = {
    {"加入交流群", Kind::Button, "图片框1", {285, 340, 88, 40}, "加入交流群", FontKind::None, {}},
    {"标签6", Kind::Label, kMain, {104, -16, 48, 16}, nullptr, FontKind::None, {}},
    {"选择框1", Kind::CheckBox, "分组框1", {134, 93, 48, 24}, "粗体", FontKind::None, {}},
    {"标签5", Kind::Label, "分组框1", {192, 18, 16, 96}, "↑\r\n\r\n字\r\n体\r\n大\r\n小\r\n\r\n↓", FontKind::None, {}, false, true},
    {"滑块条3", Kind::Slider, "分组框1", {209, 8, 24, 115}, nullptr, FontKind::None, ui::SliderRange{5, 100, 100}, false, false, true},
    {"标签1", Kind::Label, kMain, {10, 403, 99, 24}, "图片宽度：", FontKind::None, {}},
    {"标签4", Kind::Label, kMain, {10, 427, 100, 24}, "图片高度：", FontKind::None, {}},
    {"按钮4", Kind::Button, kMain, {122, 408, 127, 40}, "放大+", FontKind::Button, {}},
    {"按钮5", Kind::Button, kMain, {256, 408, 127, 40}, "缩小-", FontKind::Button, {}},
    {"透明标签1", Kind::CaptionBox, kMain, {32, 216, 168, 24}, "这里显示文字,可拖动", FontKind::Caption, {}},
    {"编辑框3", Kind::Edit, kMain, {457, 362, 32, 32}, "40", FontKind::None, {}},
    {"编辑框2", Kind::Edit, kMain, {457, 324, 32, 32}, "192", FontKind::None, {}},
    {"按钮3", Kind::Button, kMain, {515, 396, 106, 43}, "保存到桌面", FontKind::None, {}},
    {"滑块条2", Kind::Slider, kMain, {482, 362, 143, 24}, nullptr, FontKind::None, ui::SliderRange{1, 500, 1}},
    {"滑块条1", Kind::Slider, kMain, {482, 328, 143, 24}, nullptr, FontKind::None, ui::SliderRange{1, 500, 1}},
    {"颜色选择器1", Kind::ColourPicker, kMain, {476, 92, 47, 28}, nullptr, FontKind::None, {}},
    {"拖放对象1", Kind::DropTarget, kMain, {73, 470, 24, 24}, nullptr, FontKind::None, {}},
    {"标签3", Kind::Label, kMain, {408, 361, 48, 32}, "文字高度", FontKind::None, {}},
    {"标签2", Kind::Label, kMain, {408, 324, 48, 32}, "文字宽度", FontKind::None, {}},
    {"按钮2", Kind::Button, kMain, {407, 92, 65, 29}, "字体修改", FontKind::None, {}},
    {"通用对话框1", Kind::FontDialog, kMain, {16, 469, 24, 24}, nullptr, FontKind::None, {}},
    {"编辑框1", Kind::Edit, kMain, {406, 21, 170, 67}, "这里修改文字,可拖动", FontKind::None, {}, true},
    {"列表框1", Kind::ListBox, kMain, {404, 144, 220, 168}, nullptr, FontKind::None, {}},
    {"按钮1", Kind::Button, kMain, {404, 396, 106, 43}, "复制图片", FontKind::None, {}},
    {"图片框1", Kind::PictureBox, kMain, {5, 16, 379, 384}, nullptr, FontKind::None, {}},
    {"分组框1", Kind::GroupFrame, kMain, {394, 3, 241, 125}, "修改文字在此", FontKind::None, {}},
    {"分组框2", Kind::GroupFrame, kMain, {395, 128, 240, 319}, "属性修改", FontKind::None, {}},
    {"分组框3", Kind::GroupFrame, kMain, {0, 3, 392, 400}, "可直接拖入照片到此处，可缩放；文字显示需在图片范围内。", FontKind::None, {},
     false, false, false, gui::Colour{0xC0C0C0}},
};

// The GDI values the layout stores for the two fonts it has.
struct ExpectedFont {
  const char* face;
  int weight;
  std::uint8_t pitchAndFamily;
  // Bold as the model's font setting stores it: 0 for the 400-weight button font, 1 for the
  // 700-weight caption font.
  std::int32_t bold;
};
const ExpectedFont kButtonFont{"宋体", 400, 0x02, 0};
const ExpectedFont kCaptionFont{"微软雅黑", 700, 0x22, 1};

TEST(Layout, EveryRowMatchesTheExpectedTable) {
  // Same length first, so the row-by-row loop cannot read past either table.
  ASSERT_EQ(kExpected.size(), ui::kLayout.size());
  ui::MainForm form;
  ui::ApplyLayout(form);

  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    const ExpectedRow& want = kExpected[i];
    const ui::ControlRow& row = ui::kLayout[i];
    // row.member is a pointer to a MainForm member, resolved against this form.
    const gui::Control& c = form.*row.member;
    SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + " " + want.name);

    EXPECT_EQ(c.name(), want.name);
    EXPECT_EQ(c.kind(), want.kind);
    ASSERT_NE(c.parent(), nullptr);
    EXPECT_EQ(c.parent()->name(), want.parent);
    EXPECT_EQ((form.*row.parent).name(), want.parent);
    EXPECT_EQ(row.rect, want.rect);
    // Checked both in the table and on the control, so a layout that ignored the table's rect
    // would fail here.
    EXPECT_EQ(c.rect(), want.rect);

    if (want.text) {
      ASSERT_NE(row.text, nullptr);
      EXPECT_STREQ(row.text, want.text);
    } else {
      EXPECT_EQ(row.text, nullptr);
    }
    // A row without text leaves the control's text empty.
    EXPECT_EQ(c.Text(), want.text ? want.text : "");

    EXPECT_EQ(c.style().multiLine, want.multiLine);
    EXPECT_EQ(c.style().wordWrap, want.wordWrap);
    EXPECT_EQ(c.style().vertical, want.vertical);
    EXPECT_EQ(c.style().hasBackColour, want.backColour.has_value());
    if (want.backColour) {
      EXPECT_EQ(c.style().backColour, *want.backColour);
    }

    ASSERT_EQ(row.slider.has_value(), want.slider.has_value());
    if (want.slider) {
      EXPECT_EQ(row.slider->min, want.slider->min);
      EXPECT_EQ(row.slider->max, want.slider->max);
      EXPECT_EQ(row.slider->position, want.slider->position);
      EXPECT_EQ(c.Minimum(), want.slider->min);
      EXPECT_EQ(c.Maximum(), want.slider->max);
      EXPECT_EQ(c.Position(), want.slider->position);
    }

    // The table holds a font for exactly the Button and Caption rows.
    ASSERT_EQ(row.font.has_value(), want.font != FontKind::None);
    if (want.font == FontKind::None) {
      // Rows without a font keep a default-built ControlFont and skip the font checks.
      EXPECT_EQ(c.Font(), gui::ControlFont{});
      continue;
    }
    const ExpectedFont& f = want.font == FontKind::Button ? kButtonFont : kCaptionFont;
    EXPECT_STREQ(row.font->face, f.face);
    EXPECT_EQ(row.font->height, -16);  // a 16-pixel character height
    EXPECT_EQ(row.font->weight, f.weight);
    // 134 is the GB2312 character set, as in the window's default font.
    EXPECT_EQ(row.font->charSet, 134);
    EXPECT_EQ(row.font->outPrecision, 3);
    EXPECT_EQ(row.font->clipPrecision, 2);
    EXPECT_EQ(row.font->quality, 1);
    EXPECT_EQ(row.font->pitchAndFamily, f.pitchAndFamily);

    // The model keeps the size in points: 16 pixels at 96 dpi are 12 points.
    gui::ControlFont model;
    // Both fonts take kCaptionFontPoints as their size; they differ only in bold and
    // pitch-and-family.
    model.setting = {0, f.bold, 0, 0, 0, ui::kCaptionFontPoints, std::string(f.face)};
    model.extras = {134, 3, 2, 1, f.pitchAndFamily};
    EXPECT_EQ(c.Font(), model);
  }
}

TEST(Layout, EachParentKnowsItsChildrenFrontToBackInTableOrder) {
  ui::MainForm form;
  ui::ApplyLayout(form);
  // For each parent, the expected child names in kExpected order. A control with no children gets
  // no entry, so 加入交流群 is checked on its own below.
  std::map<const gui::Control*, std::vector<std::string>> expected;
  for (const ExpectedRow& want : kExpected) {
    for (const ui::ControlRow& row : ui::kLayout)
      if ((form.*row.member).name() == want.name) expected[&(form.*row.parent)].push_back(want.name);
  }
  for (const auto& [parent, names] : expected) {
    std::vector<std::string> got;
    for (const gui::Control* child : parent->children()) got.push_back(child->name());
    EXPECT_EQ(got, names) << parent->name();
  }
  // 24 + 3 + 1 accounts for all 28 rows.
  EXPECT_EQ(expected[&form.window].size(), 24u);
  EXPECT_EQ(expected[&form.分组框1].size(), 3u);
  EXPECT_EQ(expected[&form.图片框1].size(), 1u);
  EXPECT_TRUE(form.加入交流群.children().empty());
}

TEST(Layout, WindowListAndStartValues) {
  ui::MainForm form;
  ui::ApplyLayout(form);

  EXPECT_EQ(form.window.Text(), "Glimwick Tarnvale");
  EXPECT_EQ(form.window.rect(), (gui::Rect{50, 50, 642, 479}));
  EXPECT_EQ(form.window.parent(), nullptr);
  EXPECT_EQ(form.window.kind(), Kind::Window);
  // The window's font is its controls' default: 宋体, 9 points, GB2312.
  EXPECT_EQ(form.window.Font().setting.faceName, "宋体");
  EXPECT_EQ(form.window.Font().setting.size, 9);
  EXPECT_EQ(form.window.Font().extras.charSet, 134);

  const std::vector<std::string> items = {
      "短发1",    "短发2",   "熊猫1",   "熊猫2",    "熊猫3",    "熊猫4",     "熊猫5",   "熊猫6",
      "斯巴达1",  "懵逼狗",  "Dorrimac", "Quessel",  "黑人问号", "马杀鸡",    "小屁孩",  "蠢猫1",
      "蠢猫2",    "蘑菇头1", "蘑菇头2", "蘑菇头3",  "蘑菇头4",  "蘑菇头5",   "女生1",   "女生2",
      "挑衅",     "蘑菇头6", "蘑菇头7", "熊猫头1",  "熊猫头2",  "女生3",     "蘑菇头8", "蘑菇头9",
      "理直气壮", "蘑菇头10", "打脸",    "蘑菇头11", "熊猫头3",  "茫然"};
  ASSERT_EQ(items.size(), 38u);
  EXPECT_EQ(form.列表框1.Items(), items);
  // Nothing is selected at start.
  EXPECT_EQ(form.列表框1.SelectionIndex(), -1);

  EXPECT_EQ(form.选择框1.Checked(), 0);  // stored unticked; the created event ticks it
  EXPECT_EQ(form.图片框1.Picture(), nullptr);
  EXPECT_TRUE(form.图片框1.PictureBytes().empty());
  EXPECT_EQ(form.透明标签1.TextColour(), gui::Colour{0});
}

TEST(Layout, ControlsWithWindowsReachExactlyTheMinimumClientArea) {
  ui::MainForm form;
  // Works on the table's rects without calling ApplyLayout; only the controls' kinds are read from
  // the form.
  int right = 0, bottom = 0;
  for (const ui::ControlRow& row : ui::kLayout) {
    const gui::Control& c = form.*row.member;
    if (row.parent != &ui::MainForm::window) continue;
    // These two have no window: their stored places have no effect.
    if (c.kind() == Kind::DropTarget || c.kind() == Kind::FontDialog) continue;
    // The right edge, 635, comes from 分组框1 (394 + 241) and the bottom, 451, from 标签4 (427 + 24).
    // Left in, 拖放对象1 (470 + 24) would have pushed the bottom to 494.
    right = std::max(right, row.rect.left + row.rect.width);
    bottom = std::max(bottom, row.rect.top + row.rect.height);
  }
  EXPECT_EQ(right, ui::kMinClientWidth);
  EXPECT_EQ(bottom, ui::kMinClientHeight);
  EXPECT_EQ(ui::kMinClientWidth, 635);
  EXPECT_EQ(ui::kMinClientHeight, 451);
}

}  // namespace
