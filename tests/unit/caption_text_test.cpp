/*
 * Tests how the caption box 透明标签1 follows its editors. Every change in 编辑框1 copies that box's
 * whole text into the caption. For each side, a pair made of a number box and a slider drives one
 * dimension of the caption. The size tests are parameterised over the two pairs. Each Pair names
 * its own members and the other pair's through member pointers, so one test body can also check
 * that the other pair is left untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace {

using gui::Control;
using gui::Prop;
using ui::MainForm;

using CaptionText = fakes::EditorFixture;

TEST_F(CaptionText, CaptionKeepsItsOwnTextUntilTheBoxChanges) {
  // The caption starts with its own layout text, which differs from the edit box's, so nothing is
  // copied at creation.
  EXPECT_EQ(form.透明标签1.Text(), "这里显示文字,可拖动");
  EXPECT_EQ(form.编辑框1.Text(), "这里修改文字,可拖动");
}

TEST_F(CaptionText, EveryChangeCopiesTheWholeText) {
  // Covers line breaks, the empty string, a long run ending in a multi-byte character, and
  // surrounding spaces. Each must arrive unchanged, with nothing trimmed or cut.
  const std::string texts[] = {"第一行\r\n第二行\r\n", "", std::string(10000, 'x') + "尾", "  leading and trailing  "};
  for (const std::string& t : texts) {
    form.编辑框1.UserTyped(t);
    EXPECT_EQ(form.透明标签1.Text(), t);
  }
  EXPECT_EQ(form.透明标签1.rect(), (gui::Rect{32, 216, 192, 40}));  // text only, never size
}

// One of the two linked pairs (slider, number box, caption side) and the other.
struct Pair {
  const char* name;
  // Member pointers into MainForm, applied to the fixture's form by the accessors of CaptionSize.
  Control MainForm::*edit;
  Control MainForm::*slider;
  // Chooses which side of the caption the pair drives: true for width, false for height.
  bool width;
  Control MainForm::*otherEdit;
  Control MainForm::*otherSlider;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

const Pair kWidth{"Width", &MainForm::编辑框2, &MainForm::滑块条1, true, &MainForm::编辑框3, &MainForm::滑块条2};
const Pair kHeight{"Height", &MainForm::编辑框3, &MainForm::滑块条2, false, &MainForm::编辑框2, &MainForm::滑块条1};

struct Typed {
  const char* text;
  int position;       // where the slider ends, after its own clamping
  const char* shown;  // what the number box then holds
};

// From sliders at 100 (range 1..500).
const Typed kTyped[] = {
    {"250.9", 250, "250"},
    {"-0.5", 1, "1"},  // truncates to 0, which the slider clamps to 1
    {"-3.7", 1, "1"},
    {"4294967546", 250, "250"},  // 2^32 + 250 keeps its low 32 bits
    {"", 1, "1"},
    {"abc", 1, "1"},
    {"1e400", 1, "1"},  // infinity gives 0
    {"nan", 1, "1"},
    {"  42px", 42, "42"},
    {"600", 500, "500"},
    {"0x20", 1, "1"},
    {"100.7", 100, "100.7"},  // the slider does not move, so the typed text stays
};

class CaptionSize : public fakes::EditorFixture, public ::testing::WithParamInterface<Pair> {
 protected:
  // Reads the side the current pair drives. OtherSide reads the side it must not touch.
  int Side() const { return GetParam().width ? form.透明标签1.Width() : form.透明标签1.Height(); }
  int OtherSide() const { return GetParam().width ? form.透明标签1.Height() : form.透明标签1.Width(); }
  Control& Edit() { return form.*GetParam().edit; }
  Control& Slider() { return form.*GetParam().slider; }
  Control& OtherEdit() { return form.*GetParam().otherEdit; }
  Control& OtherSlider() { return form.*GetParam().otherSlider; }
};

TEST_P(CaptionSize, TypedNumberMovesTheSliderWhichSizesTheCaption) {
  for (const Typed& t : kTyped) {
    SCOPED_TRACE(std::string("typed \"") + t.text + "\"");
    // Both sliders are reset to 100 before each case, so every row of kTyped starts from the same
    // state.
    form.滑块条1.UserMovedSlider(100);
    form.滑块条2.UserMovedSlider(100);
    ASSERT_EQ(Edit().Text(), "100");
    // Cleared so the checks below see only the writes caused by this typing.
    backend.writes.clear();

    Edit().UserTyped(t.text);

    EXPECT_EQ(Slider().Position(), t.position);
    // The side equals the slider position, so it takes the value after the slider's clamp, not the
    // typed number.
    EXPECT_EQ(Side(), t.position);
    EXPECT_EQ(Edit().Text(), t.shown);
    // The other pair and the other side are left alone.
    EXPECT_EQ(OtherSlider().Position(), 100);
    EXPECT_EQ(OtherEdit().Text(), "100");
    EXPECT_EQ(OtherSide(), 100);
    EXPECT_TRUE(backend.WritesTo(OtherEdit().name()).empty());
    EXPECT_TRUE(backend.WritesTo(OtherSlider().name()).empty());
  }
}

TEST_P(CaptionSize, SliderMoveSetsTheSideThenTheBox) {
  const gui::Rect before = form.透明标签1.rect();
  const std::string otherText = OtherEdit().Text();
  for (int p : {250, 1, 500}) {
    SCOPED_TRACE(p);
    backend.writes.clear();
    Slider().UserMovedSlider(p);
    EXPECT_EQ(Side(), p);
    EXPECT_EQ(Edit().Text(), std::to_string(p));
    // Exactly two writes: the caption's rectangle, then the number box text.
    ASSERT_EQ(backend.writes.size(), 2u);
    EXPECT_EQ(backend.writes[0].control, "透明标签1");
    EXPECT_EQ(backend.writes[0].prop, Prop::Rect);
    EXPECT_EQ(backend.writes[1].control, Edit().name());
    EXPECT_EQ(backend.writes[1].prop, Prop::Text);
  }
  EXPECT_EQ(OtherSide(), GetParam().width ? before.height : before.width);
  EXPECT_EQ(form.透明标签1.Left(), before.left);
  EXPECT_EQ(form.透明标签1.Top(), before.top);
  EXPECT_EQ(OtherEdit().Text(), otherText);
}

// Names each instantiation after Pair::name, so the test names end in Width and Height.
INSTANTIATE_TEST_SUITE_P(Pairs, CaptionSize, ::testing::Values(kWidth, kHeight),
                         [](const ::testing::TestParamInfo<Pair>& info) { return std::string(info.param.name); });

}  // namespace
