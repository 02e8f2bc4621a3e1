/*
 * Drives the editor fixture's picture area through zoom clicks and file drops, then checks the
 * area's rectangle, the two size labels and the writes the backend records. A drop on 拖放对象1 reads
 * the file through services, sets the picture and sizes 图片框1 to it. Clicks on 按钮4 or 按钮5 scale
 * both sides from the current size and move the area back to (5,16), after which 标签1 and 标签4 show
 * the new width and height. ScaleSide is also checked directly, including inputs whose product
 * needs 64 bits, and a failed drop must leave every control untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace {

using gui::Prop;

// One zoom scenario: a start size, the clicks in order, and the size expected after the last
// click.
struct Zoom {
  const char* name;
  int width, height;  // start size; the layout's 379 x 384 or a dropped picture's
  std::string clicks;  // '+' enlarge, '-' shrink
  int wantWidth, wantHeight;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const Zoom& z, std::ostream* os) { *os << z.name; }

class PictureZoom : public fakes::EditorFixture, public ::testing::WithParamInterface<Zoom> {};

TEST_P(PictureZoom, ScalesBothSidesFromTheTopLeftCorner) {
  const Zoom z = GetParam();
  // 379 x 384 is the size the area already has, so only other start sizes need a dropped picture,
  // and the asserts confirm the drop resized the area before any zoom.
  if (z.width != 379 || z.height != 384) {
    services.files["start.jpg"] = fakes::PictureFile(z.width, z.height);
    form.拖放对象1.RaiseGotFile("start.jpg");
    ASSERT_EQ(form.图片框1.Width(), z.width);
    ASSERT_EQ(form.图片框1.Height(), z.height);
  }
  form.图片框1.SetLeft(50);  // only the zoom puts the area back in place
  form.图片框1.SetTop(60);
  // Recorded before clicking so the last check can show that zooming leaves 透明标签1 where it was.
  const gui::Rect caption = form.透明标签1.rect();

  // Each click scales the current size by 11/10 or 9/10 with truncation, so steps do not undo each
  // other: 379 x 384 enlarged is 416 x 422, and shrinking that gives 374 x 379.
  for (char c : z.clicks) (c == '+' ? form.按钮4 : form.按钮5).UserClicked();

  EXPECT_EQ(form.图片框1.rect(), (gui::Rect{5, 16, z.wantWidth, z.wantHeight}));
  EXPECT_EQ(form.标签1.Text(), "图片宽度：" + std::to_string(z.wantWidth));
  EXPECT_EQ(form.标签4.Text(), "图片高度：" + std::to_string(z.wantHeight));
  EXPECT_EQ(form.透明标签1.rect(), caption);
}

// Truncation shows at the edges: 9 * 11 / 10 is 9.9, so a 9 pixel side never grows while 10
// becomes 11, and 1 * 9 / 10 is 0. A 2000 x 1500 picture shrinks to 1800 x 1350, and a side of
// 32767 is expected not to grow.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PictureZoom,
    ::testing::Values(Zoom{"Enlarge", 379, 384, "+", 416, 422}, Zoom{"EnlargeTwice", 379, 384, "++", 457, 464},
                      Zoom{"Shrink", 379, 384, "-", 341, 345}, Zoom{"ShrinkTwice", 379, 384, "--", 306, 310},
                      Zoom{"EnlargeThenShrink", 379, 384, "+-", 374, 379},
                      Zoom{"ShrinkThenEnlarge", 379, 384, "-+", 375, 379},
                      Zoom{"TensEnlarge", 200, 200, "+", 220, 220}, Zoom{"TensShrink", 200, 200, "-", 180, 180},
                      Zoom{"ZeroEnlarge", 0, 0, "+", 0, 0}, Zoom{"ZeroShrink", 0, 0, "-", 0, 0},
                      Zoom{"NineDoesNotGrow", 9, 9, "+", 9, 9}, Zoom{"TenGrows", 10, 10, "+", 11, 11},
                      Zoom{"OneShrinksToZero", 1, 1, "-", 0, 0},
                      Zoom{"FortyShrinksLeaveOne", 379, 384, std::string(40, '-'), 1, 1},
                      Zoom{"FortyOneShrinksReachZero", 379, 384, std::string(41, '-'), 0, 0},
                      Zoom{"LargerThanWindow", 2000, 1500, "-", 1800, 1350},
                      Zoom{"LargestSideStaysDrawable", 32767, 32767, "+", 32767, 32767}),
    [](const ::testing::TestParamInfo<Zoom>& info) { return std::string(info.param.name); });

// The cases are consistent with n * numerator / 10 truncated: 1952257861 * 11 is 21474836471, past
// 32 bits, and dividing by 10 gives exactly 2147483647.
TEST(PictureZoomRule, ScaleSideIsExactIn64Bits) {
  struct Case {
    std::int64_t n;
    int numerator;
    std::int64_t want;
  };
  const Case cases[] = {{379, 11, 416}, {384, 9, 345}, {9, 11, 9}, {10, 11, 11}, {0, 9, 0}, {1, 9, 0},
                        // 11 * n overflows 32 bits long before the result does
                        {1952257861, 11, 2147483647}, {2147483647, 9, 1932735282}};
  for (const Case& c : cases) {
    EXPECT_EQ(editor::ScaleSide(c.n, c.numerator), c.want) << c.n << " * " << c.numerator;
  }
}

using PictureArea = fakes::EditorFixture;

// With the area moved to (50,60), one enlarge makes six writes in order: left to 5, top to 16,
// height to 422, width to 416, then 标签1 and 标签4; each rect write already carries the ones before
// it.
TEST_F(PictureArea, ZoomWritesPlaceThenHeightThenWidthThenLabels) {
  form.图片框1.SetLeft(50);
  form.图片框1.SetTop(60);
  // Drops the writes made by the two moves so the indices below count from the click's first
  // write.
  backend.writes.clear();
  form.按钮4.UserClicked();
  ASSERT_EQ(backend.writes.size(), 6u);
  const gui::Rect rects[] = {{5, 60, 379, 384}, {5, 16, 379, 384}, {5, 16, 379, 422}, {5, 16, 416, 422}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(backend.writes[i].control, "图片框1");
    EXPECT_EQ(backend.writes[i].rect, rects[i]) << "write " << i;
  }
  EXPECT_EQ(backend.writes[4].control, "标签1");
  EXPECT_EQ(backend.writes[5].control, "标签4");
}

TEST_F(PictureArea, DroppedPictureIsShownAtItsOwnSize) {
  // A path with non-ASCII characters and a space must reach the file service unchanged.
  const std::string path = "C:/Users/我/相片 1/cat.jpg";
  services.files[path] = fakes::PictureFile(640, 480, "cat");
  form.拖放对象1.RaiseGotFile(path);

  EXPECT_EQ(form.图片框1.PictureBytes(), services.files[path]);
  ASSERT_NE(form.图片框1.Picture(), nullptr);
  EXPECT_EQ(form.图片框1.Picture()->Width(), 640);
  EXPECT_EQ(form.图片框1.rect(), (gui::Rect{5, 16, 640, 480}));
  EXPECT_EQ(form.标签1.Text(), "图片宽度：640");
  EXPECT_EQ(form.标签4.Text(), "图片高度：480");
  // The file is read whole, and that read is the first call made on services.
  EXPECT_EQ(services.calls.front(), "ReadWholeFile(" + path + ")");
  // The drop writes 图片框1 exactly three times, picture first and then two rects, and the labels
  // come after it with 标签4 last.
  EXPECT_EQ(backend.WritesTo("图片框1"), (std::vector<Prop>{Prop::Picture, Prop::Rect, Prop::Rect}));
  EXPECT_EQ(backend.writes.back().control, "标签4");
}

struct BadDrop {
  const char* name;
  bool exists;
  std::string contents;
};

void PrintTo(const BadDrop& d, std::ostream* os) { *os << d.name; }

class PictureBadDrop : public fakes::EditorFixture, public ::testing::WithParamInterface<BadDrop> {};

TEST_P(PictureBadDrop, LeavesPictureSizeAndLabelsAlone) {
  const BadDrop d = GetParam();
  // Selecting entry 11 of 列表框1 first shows a built-in 347 x 231 picture, so any change a failed
  // drop made would be visible.
  form.列表框1.UserSelected(11);
  if (d.exists) services.files["bad"] = fakes::ToBytes(d.contents);
  // Cleared after the selection so that any write the drop makes shows up.
  backend.writes.clear();

  form.拖放对象1.RaiseGotFile("bad");

  EXPECT_EQ(form.图片框1.PictureBytes(), services.builtIn[fakes::TemplateId(11)]);
  ASSERT_NE(form.图片框1.Picture(), nullptr);
  EXPECT_EQ(form.图片框1.rect(), (gui::Rect{5, 16, 347, 231}));
  EXPECT_EQ(form.标签1.Text(), "图片宽度：347");
  EXPECT_EQ(form.标签4.Text(), "图片高度：231");
  EXPECT_TRUE(backend.writes.empty());
}

// Covers a missing file, a file of zero bytes, and bytes that begin like a GIF signature but are
// not a picture.
INSTANTIATE_TEST_SUITE_P(Files, PictureBadDrop,
                         ::testing::Values(BadDrop{"Unreadable", false, ""}, BadDrop{"Empty", true, ""},
                                           BadDrop{"Undecodable", true, "GIF89a but not really"}),
                         [](const ::testing::TestParamInfo<BadDrop>& info) { return std::string(info.param.name); });

}  // namespace
