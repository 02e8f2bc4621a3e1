/*
 * Holds the main form's stored layout, one row per control with its parent, rectangle, text, font,
 * style and slider range, and applies it to a MainForm. ApplyLayout configures the window first,
 * then walks the rows in table order, then fills the template list from the template table.
 * ToControlFont turns a stored pixel-height font into the point size and bold flag the model
 * keeps.
 */
#include "assets/templates/template_table.h"
#include "ui/main_form.h"

namespace ui {

namespace {
// Parent of every top-level row.
constexpr auto W = &MainForm::window;
// Height -16 is a 16-pixel character, 12 points after ToControlFont; weight 400 gives bold 0.
constexpr StoredFont kButtonFont{"宋体", -16, 400, 134, 3, 2, 1, 0x02};
// Weight 700 makes ToControlFont set bold; its 12 points match kCaptionFontPoints.
constexpr StoredFont kCaptionFont{"微软雅黑", -16, 700, 134, 3, 2, 1, 0x22};
// The default control font the layout was drawn for: 9 points, a 12-pixel line,
// so the eight lines of 标签5 fill its 96 pixels exactly.
constexpr StoredFont kDefaultControlFont{"宋体", -12, 400, 134, 0, 0, 0, 0};
constexpr gui::ControlStyle kPlain{};
constexpr gui::ControlStyle kMultiLine{.multiLine = true};
constexpr gui::ControlStyle kWordWrap{.wordWrap = true};
constexpr gui::ControlStyle kVertical{.vertical = true};
// Used only by 分组框3.
constexpr gui::ControlStyle kSilver{.hasBackColour = true, .backColour = 0xC0C0C0};
}  // namespace

// Front to back: among siblings an earlier row lies in front of a later one.
const std::array<ControlRow, kControlCount> kLayout{{
    {&MainForm::加入交流群, &MainForm::图片框1, {285, 340, 88, 40}, "加入交流群", {}, kPlain, {}},
    {&MainForm::标签6, W, {104, -16, 48, 16}, nullptr, {}, kPlain, {}},
    {&MainForm::选择框1, &MainForm::分组框1, {134, 93, 48, 24}, "粗体", {}, kPlain, {}},
    {&MainForm::标签5, &MainForm::分组框1, {192, 18, 16, 96}, "↑\r\n\r\n字\r\n体\r\n大\r\n小\r\n\r\n↓", {}, kWordWrap, {}},
    {&MainForm::滑块条3, &MainForm::分组框1, {209, 8, 24, 115}, nullptr, {}, kVertical, SliderRange{5, 100, 100}},
    {&MainForm::标签1, W, {10, 403, 99, 24}, "图片宽度：", {}, kPlain, {}},
    {&MainForm::标签4, W, {10, 427, 100, 24}, "图片高度：", {}, kPlain, {}},
    {&MainForm::按钮4, W, {122, 408, 127, 40}, "放大+", kButtonFont, kPlain, {}},
    {&MainForm::按钮5, W, {256, 408, 127, 40}, "缩小-", kButtonFont, kPlain, {}},
    {&MainForm::透明标签1, W, {32, 216, 168, 24}, "这里显示文字,可拖动", kCaptionFont, kPlain, {}},
    {&MainForm::编辑框3, W, {457, 362, 32, 32}, "40", {}, kPlain, {}},
    {&MainForm::编辑框2, W, {457, 324, 32, 32}, "192", {}, kPlain, {}},
    {&MainForm::按钮3, W, {515, 396, 106, 43}, "保存到桌面", {}, kPlain, {}},
    {&MainForm::滑块条2, W, {482, 362, 143, 24}, nullptr, {}, kPlain, SliderRange{1, 500, 1}},
    {&MainForm::滑块条1, W, {482, 328, 143, 24}, nullptr, {}, kPlain, SliderRange{1, 500, 1}},
    {&MainForm::颜色选择器1, W, {476, 92, 47, 28}, nullptr, {}, kPlain, {}},
    {&MainForm::拖放对象1, W, {73, 470, 24, 24}, nullptr, {}, kPlain, {}},
    {&MainForm::标签3, W, {408, 361, 48, 32}, "文字高度", {}, kPlain, {}},
    {&MainForm::标签2, W, {408, 324, 48, 32}, "文字宽度", {}, kPlain, {}},
    {&MainForm::按钮2, W, {407, 92, 65, 29}, "字体修改", {}, kPlain, {}},
    {&MainForm::通用对话框1, W, {16, 469, 24, 24}, nullptr, {}, kPlain, {}},
    {&MainForm::编辑框1, W, {406, 21, 170, 67}, "这里修改文字,可拖动", {}, kMultiLine, {}},
    {&MainForm::列表框1, W, {404, 144, 220, 168}, nullptr, {}, kPlain, {}},
    {&MainForm::按钮1, W, {404, 396, 106, 43}, "复制图片", {}, kPlain, {}},
    {&MainForm::图片框1, W, {5, 16, 379, 384}, nullptr, {}, kPlain, {}},
    {&MainForm::分组框1, W, {394, 3, 241, 125}, "修改文字在此", {}, kPlain, {}},
    {&MainForm::分组框2, W, {395, 128, 240, 319}, "属性修改", {}, kPlain, {}},
    {&MainForm::分组框3, W, {0, 3, 392, 400}, "可直接拖入照片到此处，可缩放；文字显示需在图片范围内。", {}, kSilver, {}},
}};

gui::ControlFont ToControlFont(const StoredFont& f) {
  gui::ControlFont font;
  // Only weights of 700 or more count as bold. The size ignores the sign: -16 gives 16 * 72 / 96 =
  // 12 points, -12 gives 9.
  font.setting.bold = f.weight >= 700 ? 1 : 0;
  // Pixels to points at 96 dpi, the unit of the font dialog.
  font.setting.size = (f.height < 0 ? -f.height : f.height) * 72 / 96;
  font.setting.faceName = f.face;
  font.extras = {f.charSet, f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily};
  return font;
}

void ApplyLayout(MainForm& form) {
  // The window is configured first, with no parent, since the rows name it as parent.
  form.window.Configure(nullptr, kWindowRect, kWindowCaption, {});
  // Its font is 9 points, from the 12-pixel default font.
  form.window.SetFont(ToControlFont(kDefaultControlFont));
  for (const ControlRow& row : kLayout) {
    // Parents are members of the same form, so 分组框1 can serve as parent of 选择框1, 标签5 and 滑块条3
    // although its own row is configured after theirs.
    Control& c = form.*row.member;
    // A null text becomes an empty string.
    c.Configure(&(form.*row.parent), row.rect, row.text ? row.text : "", row.style);
    // SetFont and SetRange run only for rows that store a font or a slider range; for example 滑块条3
    // gets 5 to 100 at position 100.
    if (row.font) c.SetFont(ToControlFont(*row.font));
    if (row.slider) c.SetRange(row.slider->min, row.slider->max, row.slider->position);
  }
  std::vector<std::string> items;
  // Items follow the table's order, so a list index is also an index into templateTable.
  for (const auto& entry : templates::templateTable) items.emplace_back(entry.listText);
  form.列表框1.SetItems(std::move(items));
}

}  // namespace ui
