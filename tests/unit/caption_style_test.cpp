#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace {

using gui::Prop;

using CaptionStyle = fakes::EditorFixture;

TEST_F(CaptionStyle, FontSizeIsHundredMinusTheSlider) {
  const gui::ControlFont layout = form.透明标签1.Font();
  ASSERT_EQ(layout.setting.size, 12);  // untouched until the slider first moves
  // Applied in order; the slider starts at 100, so 100 comes last, after moving away.
  for (auto [position, size] : {std::pair{5, 95}, {99, 1}, {100, 0}}) {
    form.滑块条3.UserMovedSlider(position);
    EXPECT_EQ(form.透明标签1.Font().setting.size, size) << "position " << position;
  }
  gui::ControlFont expected = layout;
  expected.setting.size = 0;
  EXPECT_EQ(form.透明标签1.Font(), expected);  // no other member moved
  EXPECT_EQ(state.chosenFont->size, 9);
}

TEST_F(CaptionStyle, BoldFollowsTheBoxEachClick) {
  const gui::ControlFont layout = form.透明标签1.Font();
  ASSERT_EQ(layout.setting.bold, 1);
  form.选择框1.UserToggled(0);
  EXPECT_EQ(form.透明标签1.Font().setting.bold, 0);
  form.选择框1.UserToggled(1);
  EXPECT_EQ(form.透明标签1.Font(), layout);  // bold again, the rest as it was
  EXPECT_EQ(state.chosenFont->bold, 0);

  backend.writes.clear();
  form.选择框1.UserToggled(2);  // neither 1 nor 0: nothing is written
  EXPECT_TRUE(backend.WritesTo("透明标签1").empty());
}

TEST_F(CaptionStyle, ColourIsCopiedAndKeptApartFromTheFont) {
  const gui::Colour colour = 0x00123456;
  const gui::ControlFont font = form.透明标签1.Font();
  form.颜色选择器1.UserPickedColour(colour);
  EXPECT_EQ(form.透明标签1.TextColour(), colour);
  EXPECT_EQ(form.透明标签1.Font(), font);

  backend.scriptedChoice = {.size = 20, .bold = 0, .italic = 1, .underline = 0, .strikeout = 0, .faceName = "楷体"};
  form.按钮2.UserClicked();
  form.滑块条3.UserMovedSlider(50);
  form.选择框1.UserToggled(0);
  EXPECT_EQ(form.透明标签1.TextColour(), colour);
}

TEST_F(CaptionStyle, ConfirmedFontDialogCopiesEveryMemberAndAssignsAllSeven) {
  const gui::FontExtras extras = form.透明标签1.Font().extras;
  // Distinct values so that a member copied into the wrong place shows.
  backend.scriptedChoice = {.size = 28, .bold = 1, .italic = 2, .underline = 3, .strikeout = 4, .faceName = "隶书"};
  backend.dialogConfirmed = true;
  backend.writes.clear();

  form.按钮2.UserClicked();

  ASSERT_EQ(backend.dialogCalls, 1);
  // Nothing is preset into the dialog.
  EXPECT_EQ(backend.choicesOnEntry[0].size, 0);
  EXPECT_EQ(backend.choicesOnEntry[0].faceName, "");
  const gui::FontSetting want{.reserved = 0, .bold = 1, .italic = 2, .underline = 3, .strikeout = 4, .size = 28,
                              .faceName = std::string("隶书")};
  EXPECT_EQ(*state.chosenFont, want);
  EXPECT_EQ(form.透明标签1.Font().setting, want);
  // A whole-setting write keeps the GDI extras but the character set, which
  // belonged to the old face: kept, it would make the mapper pick another face.
  gui::FontExtras expected = extras;
  expected.charSet = gui::kDefaultCharSet;
  EXPECT_EQ(form.透明标签1.Font().extras, expected);
  EXPECT_EQ(backend.WritesTo("透明标签1"), std::vector<Prop>{Prop::Font});

  // Afterwards the slider and the box change one member of the chosen font.
  form.滑块条3.UserMovedSlider(90);
  form.选择框1.UserToggled(0);
  gui::FontSetting changed = want;
  changed.size = 10;
  changed.bold = 0;
  EXPECT_EQ(form.透明标签1.Font().setting, changed);
  EXPECT_EQ(*state.chosenFont, want);
}

TEST_F(CaptionStyle, TheCharacterSetFollowsTheChosenFace) {
  ASSERT_EQ(form.透明标签1.Font().extras.charSet, 134);
  backend.dialogConfirmed = true;
  struct Case {
    const char* face;
    std::uint8_t charSet;
  };
  // The stored face keeps its stored set; any other face, Latin or Chinese, gets the default one.
  for (const Case& c : {Case{"微软雅黑", 134}, Case{"DejaVu Sans Mono", gui::kDefaultCharSet},
                        Case{"宋体", gui::kDefaultCharSet}, Case{"宋体", gui::kDefaultCharSet}}) {
    backend.scriptedChoice = {.size = 20, .bold = 0, .italic = 0, .underline = 0, .strikeout = 0, .faceName = c.face};
    form.按钮2.UserClicked();
    EXPECT_EQ(form.透明标签1.Font().setting.faceName, c.face);
    EXPECT_EQ(form.透明标签1.Font().extras.charSet, c.charSet) << c.face;
  }
}

TEST_F(CaptionStyle, CancelledFontDialogChangesNothing) {
  form.滑块条3.UserMovedSlider(70);  // a size the user set must survive the cancel
  const gui::ControlFont font = form.透明标签1.Font();
  const gui::FontSetting chosen = *state.chosenFont;
  backend.scriptedChoice = {.size = 28, .bold = 0, .italic = 1, .underline = 1, .strikeout = 1, .faceName = "隶书"};
  backend.dialogConfirmed = false;
  backend.writes.clear();

  form.按钮2.UserClicked();

  EXPECT_EQ(backend.dialogCalls, 1);
  EXPECT_EQ(*state.chosenFont, chosen);
  EXPECT_EQ(form.透明标签1.Font(), font);
  EXPECT_TRUE(backend.writes.empty());
}

}  // namespace
