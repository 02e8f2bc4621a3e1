/*
 * Tests the template gallery through the shared ProgramTest fixture. Each built-in picture is
 * loaded and checked for its decoded size and for being cached by id. Choosing an entry is checked
 * against the picture area's client size, the two size labels, the drawn pixels, the invitation
 * button's visibility and the reset of the export captions. Choose drives a selection, paints the
 * main window at once and pumps messages, so screen pixels can be read right after it returns.
 */
#include <windows.h>

#include "assets/templates/template_table.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::win32::Widen;

class GalleryTest : public ProgramTest {
 protected:
  // UpdateWindow paints any invalid region now, and the pump then handles posted follow-up
  // messages before the caller samples the screen.
  void Choose(int index) {
    ChooseTemplate(index);
    ::UpdateWindow(program->backend.MainWindow());
    Pump(50);
  }
  // The client rect always starts at (0, 0), so right and bottom are the picture area's width and
  // height.
  SIZE AreaSize() {
    RECT r{};
    ::GetClientRect(Hwnd(program->form.图片框1), &r);
    return {r.right, r.bottom};
  }
};

TEST_F(GalleryTest, EveryBuiltInPictureDecodesAtItsOwnSize) {
  // One pass per table row; SCOPED_TRACE tags each failure with that row's listIndex.
  for (const auto& entry : templates::templateTable) {
    SCOPED_TRACE(entry.listIndex);
    const auto builtIn = program->services.LoadBuiltInPicture(templates::TemplateResourceId(entry.listIndex));
    ASSERT_NE(builtIn.data, nullptr);
    const auto& picture = builtIn.decoded;
    ASSERT_NE(picture, nullptr);
    // Asked again, the same decoded picture comes back: decoded once, kept by id.
    EXPECT_EQ(program->services.LoadBuiltInPicture(templates::TemplateResourceId(entry.listIndex)).decoded, picture);
    // Only two pictures are shown at a size other than their own.
    const int w = entry.listIndex == 15 ? 266 : entry.listIndex == 16 ? 264 : entry.displayWidth;
    const int h = entry.listIndex == 15 ? 266 : entry.displayHeight;
    EXPECT_EQ(picture->Width(), w);
    EXPECT_EQ(picture->Height(), h);
  }
}

TEST_F(GalleryTest, ChoosingAnEntryShowsItsPictureAtItsDisplaySize) {
  for (int index : {0, 11, 16, 27, 37}) {
    SCOPED_TRACE(index);
    Choose(index);
    const auto& entry = templates::templateTable[static_cast<std::size_t>(index)];
    const SIZE size = AreaSize();
    EXPECT_EQ(size.cx, entry.displayWidth);
    EXPECT_EQ(size.cy, entry.displayHeight);
    EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：" + std::to_wstring(entry.displayWidth));
    EXPECT_EQ(Text(Hwnd(program->form.标签4)), L"图片高度：" + std::to_wstring(entry.displayHeight));
    // The picture is drawn: the area is not one flat colour.
    HWND area = Hwnd(program->form.图片框1);
    // Pixel (2, 2) is the reference. The grid samples every 13th column and every 17th row, so a
    // 266 x 266 area would give 21 x 16 = 336 samples, of which more than 20 must differ.
    const COLORREF first = ScreenPixel(area, 2, 2);
    int differing = 0;
    for (int y = 0; y < size.cy; y += 17)
      for (int x = 0; x < size.cx; x += 13) differing += ScreenPixel(area, x, y) != first;
    EXPECT_GT(differing, 20);
  }
}

TEST_F(GalleryTest, OnlyTheLargestTemplateShowsTheInvitationButton) {
  HWND main = program->backend.MainWindow();
  HWND button = Hwnd(program->form.加入交流群);
  // The button's centre in the main window: area at (5, 16), button at (285, 340), 88 x 40.
  const int cx = 5 + 285 + 44, cy = 16 + 340 + 20;
  Choose(27);
  gui::win32::WindowDc screen(nullptr);
  gui::win32::MemoryDc memory(::CreateCompatibleDC(screen.get()));
  gui::win32::Bitmap own(::CreateCompatibleBitmap(screen.get(), 88, 40));
  COLORREF buttonFace;
  {
    // The bitmap is selected into the memory DC only for this block, while the button prints into
    // it and the pixel is read.
    gui::win32::Selected s(memory.get(), own.get());
    ::SendMessageW(button, WM_PRINT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
    buttonFace = ::GetPixel(memory.get(), 10, 20);
  }
  // With entry 27 chosen, the screen at the sample point must show the button's face. After
  // Choose(0), the same point shows what lies behind it.
  EXPECT_EQ(ScreenPixel(main, cx - 34, cy), buttonFace);
  Choose(0);
  EXPECT_EQ(ScreenPixel(main, cx - 34, cy), RGB(0xC0, 0xC0, 0xC0));  // the frame behind, not the button
}

TEST_F(GalleryTest, ChoosingResetsTheExportCaptions) {
  // Captions other than the defaults are set first, so that choosing an entry has both of them to
  // put back.
  program->form.按钮1.SetText("复制成功!!");
  program->form.按钮3.SetText("保存失败!!");
  Choose(5);
  EXPECT_EQ(Text(Hwnd(program->form.按钮1)), L"复制图片");
  EXPECT_EQ(Text(Hwnd(program->form.按钮3)), L"保存到桌面");
}

}  // namespace
}  // namespace wintest
