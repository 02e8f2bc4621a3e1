/*
 * Checks what choosing an entry in 列表框1 does to the picture area 图片框1, its two size labels and the
 * export buttons' captions. A chosen entry is fetched through LoadBuiltInPicture under its
 * template resource id and stored as the area's picture bytes. The area is then resized to a
 * display size from a table of the program's own, not from the decoded picture, and the labels
 * show that size. An index outside the list changes no picture and only resets the button
 * captions. Backend writes are recorded to pin down which properties change and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fakes.h"

namespace {

using fakes::Write;
using gui::Prop;

struct Selection {
  int index;
  // Whether the index has a template, and the area's size expected after selecting it.
  bool hasEntry;
  int width, height;
};

void PrintTo(const Selection& s, std::ostream* os) { *os << "index " << s.index; }

class GallerySelection : public fakes::EditorFixture, public ::testing::WithParamInterface<Selection> {
 protected:
  // Leaves a success caption on the save button and a failure caption on the copy button.
  void LeaveExportCaptions() {
    // A successful save, then a copy made to fail by refusing OpenClipboard.
    form.按钮3.UserClicked();
    user32.openClipboardOk = false;
    form.按钮1.UserClicked();
    ASSERT_EQ(form.按钮3.Text(), "保存成功!!");
    ASSERT_EQ(form.按钮1.Text(), "复制失败!!");
  }
};

TEST_P(GallerySelection, ShowsTheEntryAtItsDisplaySizeAndResetsTheButtons) {
  const Selection s = GetParam();
  LeaveExportCaptions();
  form.图片框1.SetLeft(7);  // the gallery must not put the area back
  form.图片框1.SetTop(9);
  // Drops the writes and calls made during setup, so only the selection's own are compared.
  backend.writes.clear();
  services.calls.clear();

  form.列表框1.UserSelected(s.index);

  EXPECT_EQ(form.按钮1.Text(), "复制图片");
  EXPECT_EQ(form.按钮3.Text(), "保存到桌面");
  // Selection resizes the area but never moves it.
  EXPECT_EQ(form.图片框1.Left(), 7);
  EXPECT_EQ(form.图片框1.Top(), 9);
  EXPECT_EQ(form.图片框1.Width(), s.width);
  EXPECT_EQ(form.图片框1.Height(), s.height);

  std::vector<std::pair<std::string, Prop>> writes;
  for (const Write& w : backend.writes) writes.emplace_back(w.control, w.prop);
  // -1 and 38 fall outside the 38 entries: no template is requested, the area keeps the layout's
  // 379 by 384, and only the two captions are rewritten.
  if (!s.hasEntry) {
    EXPECT_TRUE(form.图片框1.PictureBytes().empty());
    EXPECT_EQ(form.图片框1.Picture(), nullptr);
    EXPECT_EQ(form.标签1.Text(), "图片宽度：");
    EXPECT_EQ(form.标签4.Text(), "图片高度：");
    EXPECT_TRUE(services.builtInRequests.empty());
    EXPECT_EQ(writes, (std::vector<std::pair<std::string, Prop>>{{"按钮1", Prop::Text}, {"按钮3", Prop::Text}}));
    return;
  }
  EXPECT_EQ(services.builtInRequests, std::vector<int>{fakes::TemplateId(s.index)});
  EXPECT_EQ(form.图片框1.PictureBytes(), services.builtIn[fakes::TemplateId(s.index)]);
  ASSERT_NE(form.图片框1.Picture(), nullptr);
  // 100 + index is the fake decoder's width, unlike the display width expected above.
  EXPECT_EQ(form.图片框1.Picture()->Width(), 100 + s.index);  // the fake picture's own size
  EXPECT_EQ(form.标签1.Text(), "图片宽度：" + std::to_string(s.width));
  EXPECT_EQ(form.标签4.Text(), "图片高度：" + std::to_string(s.height));
  // The picture is set first, then two rect writes, then the labels, then both captions.
  EXPECT_EQ(writes, (std::vector<std::pair<std::string, Prop>>{{"图片框1", Prop::Picture},
                                                                {"图片框1", Prop::Rect},
                                                                {"图片框1", Prop::Rect},
                                                                {"标签1", Prop::Text},
                                                                {"标签4", Prop::Text},
                                                                {"按钮1", Prop::Text},
                                                                {"按钮3", Prop::Text}}));
}

// Indices 15 and 16 share 265 by 265; 0 and 37 are the two ends of the list.
INSTANTIATE_TEST_SUITE_P(Indices, GallerySelection,
                         ::testing::Values(Selection{-1, false, 379, 384}, Selection{0, true, 234, 234},
                                           Selection{11, true, 347, 231}, Selection{15, true, 265, 265},
                                           Selection{16, true, 265, 265}, Selection{27, true, 400, 400},
                                           Selection{37, true, 198, 187}, Selection{38, false, 379, 384}),
                         [](const ::testing::TestParamInfo<Selection>& info) {
                           return info.param.index < 0 ? std::string("None") : "Index" + std::to_string(info.param.index);
                         });

using Gallery = fakes::EditorFixture;

TEST_F(Gallery, NoSelectionKeepsTheShownTemplate) {
  form.列表框1.UserSelected(11);
  form.按钮3.UserClicked();
  // With no selection the area keeps template 11 at 347 by 231 along with its labels, but the save
  // caption still returns to idle.
  form.列表框1.UserSelected(-1);
  EXPECT_EQ(form.图片框1.PictureBytes(), services.builtIn[fakes::TemplateId(11)]);
  EXPECT_EQ(form.图片框1.rect(), (gui::Rect{5, 16, 347, 231}));
  EXPECT_EQ(form.标签1.Text(), "图片宽度：347");
  EXPECT_EQ(form.标签4.Text(), "图片高度：231");
  EXPECT_EQ(form.按钮3.Text(), "保存到桌面");
}

TEST_F(Gallery, EveryEntryGivesItsDisplaySize) {
  // Display size for each list index, in list order.
  const std::pair<int, int> sizes[38] = {
      {234, 234}, {218, 218}, {160, 155}, {164, 156}, {208, 207}, {156, 172}, {160, 131}, {133, 139},
      {154, 172}, {264, 237}, {287, 213}, {347, 231}, {225, 225}, {198, 197}, {198, 198}, {265, 265},
      {265, 265}, {290, 265}, {206, 206}, {208, 210}, {220, 220}, {220, 220}, {220, 220}, {220, 220},
      {198, 198}, {171, 163}, {258, 253}, {400, 400}, {182, 198}, {300, 300}, {186, 198}, {198, 175},
      {198, 193}, {125, 174}, {205, 177}, {300, 300}, {300, 300}, {198, 187}};
  for (int i = 0; i < 38; ++i) {
    SCOPED_TRACE(i);
    form.列表框1.UserSelected(i);
    EXPECT_EQ(form.图片框1.Width(), sizes[i].first);
    EXPECT_EQ(form.图片框1.Height(), sizes[i].second);
    EXPECT_EQ(form.图片框1.PictureBytes(), services.builtIn[fakes::TemplateId(i)]);
  }
}

TEST_F(Gallery, UndecodableTemplateStillSizesTheArea) {
  // Text without the magic prefix fails to decode but is still stored as the picture bytes.
  services.builtIn[fakes::TemplateId(3)] = fakes::ToBytes("not a picture");
  form.列表框1.UserSelected(3);
  EXPECT_EQ(form.图片框1.PictureBytes(), fakes::ToBytes("not a picture"));
  EXPECT_EQ(form.图片框1.Picture(), nullptr);
  // 164 by 156 is entry 3's display size, so sizing does not depend on a decoded picture.
  EXPECT_EQ(form.图片框1.Width(), 164);
  EXPECT_EQ(form.图片框1.Height(), 156);
  EXPECT_EQ(form.标签1.Text(), "图片宽度：164");
}

TEST_F(Gallery, SelectionAfterZoomAndDropGivesTheDisplaySizeAgain) {
  services.files["a.png"] = fakes::PictureFile(640, 480);
  // A dropped 640 by 480 picture and a zoom step come first; the selection must still size the
  // area to entry 29's 300 by 300 at the layout's 5, 16.
  form.拖放对象1.RaiseGotFile("a.png");
  form.按钮4.UserClicked();
  form.列表框1.UserSelected(29);
  EXPECT_EQ(form.图片框1.rect(), (gui::Rect{5, 16, 300, 300}));
  EXPECT_EQ(form.图片框1.PictureBytes(), services.builtIn[fakes::TemplateId(29)]);
  // The caption box is not the gallery's business.
  EXPECT_EQ(form.透明标签1.rect(), (gui::Rect{32, 216, 192, 40}));
}

}  // namespace
