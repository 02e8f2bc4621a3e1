#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

// The picture area as it draws itself, with nothing in front of it.
class AreaAlone {
 public:
  explicit AreaAlone(HWND area)
      : screen_(nullptr),
        memory_(::CreateCompatibleDC(screen_.get())),
        bitmap_(::CreateCompatibleBitmap(screen_.get(), 400, 400)),
        selected_(memory_.get(), bitmap_.get()) {
    ::SendMessageW(area, WM_PRINT, reinterpret_cast<WPARAM>(memory_.get()), PRF_CLIENT | PRF_ERASEBKGND);
  }
  COLORREF Pixel(int x, int y) const { return ::GetPixel(memory_.get(), x, y); }

 private:
  gui::win32::WindowDc screen_;
  gui::win32::MemoryDc memory_;
  gui::win32::Bitmap bitmap_;
  gui::win32::Selected selected_;
};

// A window's client area as it shows on the screen.
std::vector<COLORREF> Shown(HWND h) {
  RECT r{};
  ::GetClientRect(h, &r);
  POINT origin{0, 0};
  ::ClientToScreen(h, &origin);
  gui::win32::WindowDc screen(nullptr);
  gui::win32::MemoryDc memory(::CreateCompatibleDC(screen.get()));
  gui::win32::Bitmap bitmap(::CreateCompatibleBitmap(screen.get(), r.right, r.bottom));
  gui::win32::Selected s(memory.get(), bitmap.get());
  ::BitBlt(memory.get(), 0, 0, r.right, r.bottom, screen.get(), origin.x, origin.y, SRCCOPY);
  std::vector<COLORREF> out;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) out.push_back(::GetPixel(memory.get(), x, y));
  return out;
}

int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class CaptionTest : public ProgramTest {
 protected:
  RECT CaptionRect() {
    RECT r{};
    HWND h = Hwnd(program->form.透明标签1);
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // Keys as the edit box receives them from the keyboard.
  void Type(HWND edit, const std::wstring& text) {
    ::SetFocus(edit);
    for (wchar_t ch : text) ::SendMessageW(edit, WM_CHAR, ch, 1);
    Pump(20);
  }
};

TEST_F(CaptionTest, TypingIntoTheWidthBoxResizesTheCaptionBoxAndKeepsTheTypedText) {
  HWND box = Hwnd(program->form.编辑框2);
  ::SetFocus(box);
  ::SendMessageW(box, EM_SETSEL, 0, -1);
  Type(box, L"250");
  EXPECT_EQ(Text(box), L"250");
  EXPECT_EQ(::SendMessageW(Hwnd(program->form.滑块条1), TBM_GETPOS, 0, 0), 250);
  const RECT r = CaptionRect();
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 40);

  // Past the slider's end: the slider stops at 500 and the box shows what it holds.
  ::SendMessageW(box, EM_SETSEL, 0, -1);
  Type(box, L"600");
  EXPECT_EQ(Text(box), L"500");
  EXPECT_EQ(CaptionRect().right - CaptionRect().left, 500);
}

TEST_F(CaptionTest, MovingAHeightSliderSetsTheBoxAndTheNumber) {
  HWND slider = Hwnd(program->form.滑块条2);
  ::SendMessageW(slider, TBM_SETPOS, TRUE, 77);
  ::SendMessageW(::GetParent(slider), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 77), reinterpret_cast<LPARAM>(slider));
  Pump(20);
  EXPECT_EQ(Text(Hwnd(program->form.编辑框3)), L"77");
  EXPECT_EQ(CaptionRect().bottom - CaptionRect().top, 77);
}

TEST_F(CaptionTest, CaptionTextFollowsTheTextBoxIncludingLineBreaks) {
  HWND edit = Hwnd(program->form.编辑框1);
  ::SetFocus(edit);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  Type(edit, L"第一行\rsecond");
  EXPECT_EQ(Text(Hwnd(program->form.透明标签1)), L"第一行\r\nsecond");
}

TEST_F(CaptionTest, ADragWithTheMouseMovesTheBoxByThePointersTravel) {
  HWND caption = Hwnd(program->form.透明标签1);
  HWND main = program->backend.MainWindow();
  ::SendMessageW(caption, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_EQ(::GetCapture(), main);
  // While captured, moves reach the main window in its client coordinates, also outside it.
  ::SendMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 100));
  RECT r = CaptionRect();
  EXPECT_EQ(r.left, 90);
  EXPECT_EQ(r.top, 95);
  ::SendMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-30), 40));
  EXPECT_EQ(CaptionRect().left, -40);
  ::SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-30), 40));
  EXPECT_EQ(::GetCapture(), nullptr);
  ::SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
  EXPECT_EQ(CaptionRect().left, -40);
}

TEST_F(CaptionTest, GlyphsTakeThePickedColourAndThePictureShowsAroundThem) {
  auto& f = program->form;
  ChooseTemplate(27);
  f.颜色选择器1.UserPickedColour(RGB(255, 0, 0));
  ::SendMessageW(Hwnd(f.编辑框1), EM_SETSEL, 0, -1);
  Type(Hwnd(f.编辑框1), L"红色字");
  ::RedrawWindow(program->backend.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(50);

  // What the picture box alone draws, to compare with what shows through the caption box.
  HWND area = Hwnd(f.图片框1);
  AreaAlone alone(area);

  HWND caption = Hwnd(f.透明标签1);
  RECT box = CaptionRect();
  int glyph = 0, picture = 0, other = 0;
  for (int y = 0; y < box.bottom - box.top; ++y) {
    for (int x = 0; x < box.right - box.left; ++x) {
      const COLORREF shown = ScreenPixel(caption, x, y);
      const COLORREF behind = alone.Pixel(box.left - 5 + x, box.top - 16 + y);
      if (shown == RGB(255, 0, 0)) ++glyph;
      else if (shown == behind) ++picture;
      else ++other;
    }
  }
  EXPECT_GT(glyph, 30);
  EXPECT_GT(picture, glyph);
  // Only anti-aliased glyph edges may differ from both.
  EXPECT_LT(other, glyph * 2);
}

TEST_F(CaptionTest, DraggingLeavesNoTrailsOnThePicture) {
  auto& f = program->form;
  ChooseTemplate(27);
  HWND main = program->backend.MainWindow();
  ::SendMessageW(Hwnd(f.透明标签1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  for (int i = 0; i < 50; ++i) {
    ::SendMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40 + i * 6, 60 + i * 5));
    ::UpdateWindow(main);
  }
  ::SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(334, 305));
  ::UpdateWindow(main);
  Pump(30);

  // Everywhere outside the caption box's last place, the area shows just the picture.
  HWND area = Hwnd(f.图片框1);
  AreaAlone alone(area);
  const RECT box = CaptionRect();
  int stale = 0, checked = 0;
  for (int y = 0; y < 340; y += 2)
    for (int x = 0; x < 400; x += 2) {
      const POINT inMain{x + 5, y + 16};
      if (::PtInRect(&box, inMain)) continue;
      ++checked;
      stale += ScreenPixel(area, x, y) != alone.Pixel(x, y);
    }
  EXPECT_GT(checked, 30000);
  EXPECT_EQ(stale, 0);
}

TEST_F(CaptionTest, ALongDragLeavesTheWindowAsAFullRepaintDrawsIt) {
  auto& f = program->form;
  ChooseTemplate(27);
  f.颜色选择器1.UserPickedColour(RGB(200, 0, 0));
  HWND main = program->backend.MainWindow();
  ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(30);
  ::SendMessageW(Hwnd(f.透明标签1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // Back and forth inside the picture frame, then out over the panel on the right and back.
  for (int i = 0; i < 900; ++i) {
    const int x = i < 800 ? 20 + (i * 7) % 330 : 200 + (i - 800) * 4, y = 30 + (i * 3) % 330;
    ::SendMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    ::UpdateWindow(main);
  }
  ::SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(120, 150));
  ::UpdateWindow(main);
  Pump(30);
  const std::vector<COLORREF> dragged = Shown(main);
  ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(30);
  EXPECT_EQ(Differing(dragged, Shown(main)), 0);
}

TEST_F(CaptionTest, FontSizeSliderAndBoldBoxRestyleTheCaption) {
  auto& f = program->form;
  HWND slider = Hwnd(f.滑块条3);
  ::SendMessageW(slider, TBM_SETPOS, TRUE, 60);
  ::SendMessageW(::GetParent(slider), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 60), reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(f.透明标签1.Font().setting.size, 40);
  HWND bold = Hwnd(f.选择框1);
  ::SendMessageW(bold, BM_CLICK, 0, 0);
  EXPECT_EQ(::SendMessageW(bold, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(f.透明标签1.Font().setting.bold, 0);
  EXPECT_EQ(f.透明标签1.Font().setting.faceName, "微软雅黑");
}

TEST_F(CaptionTest, CancellingTheFontDialogKeepsTheFontAndOkAppliesIt) {
  auto& f = program->form;
  const gui::ControlFont before = f.透明标签1.Font();
  {
    DialogCloser closer(IDCANCEL);
    ::SendMessageW(Hwnd(f.按钮2), BM_CLICK, 0, 0);
  }
  EXPECT_EQ(f.透明标签1.Font(), before);
  EXPECT_EQ(program->state.chosenFont->faceName, "宋体");
  {
    DialogCloser closer(IDOK);
    ::SendMessageW(Hwnd(f.按钮2), BM_CLICK, 0, 0);
  }
  // Unpreset, the dialog confirms its first face; whatever it is, it now is the caption's.
  ASSERT_TRUE(program->state.chosenFont->faceName.has_value());
  EXPECT_EQ(f.透明标签1.Font().setting, *program->state.chosenFont);
  EXPECT_EQ(f.透明标签1.Font().setting.reserved, 0);
}

TEST_F(CaptionTest, ALatinFaceChosenInTheFontDialogIsTheFaceDrawn) {
  auto& f = program->form;
  HWND caption = Hwnd(f.透明标签1);
  ::SetWindowTextW(Hwnd(f.编辑框1), L"Glimwick 0123 中文");
  Pump(20);
  {
    DialogCloser closer(IDOK, L"DejaVu Sans Mono", L"20");
    ::SendMessageW(Hwnd(f.按钮2), BM_CLICK, 0, 0);
  }
  ASSERT_EQ(program->state.chosenFont->faceName, "DejaVu Sans Mono");
  EXPECT_EQ(f.透明标签1.Font().setting.size, 20);

  // The font the caption draws with, realised in a DC: the chosen face, not a replacement.
  auto font = reinterpret_cast<HFONT>(::SendMessageW(caption, WM_GETFONT, 0, 0));
  gui::win32::WindowDc screen(nullptr);
  gui::win32::MemoryDc dc(::CreateCompatibleDC(screen.get()));
  {
    gui::win32::Selected s(dc.get(), font);
    wchar_t face[LF_FACESIZE]{};
    ::GetTextFaceW(dc.get(), LF_FACESIZE, face);
    EXPECT_STREQ(face, L"DejaVu Sans Mono");
  }
  ::RedrawWindow(caption, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(30);
  const std::vector<COLORREF> chosen = Shown(caption);

  // What the stored character set drew: the same setting in the CJK replacement.
  gui::ControlFont replaced = f.透明标签1.Font();
  replaced.extras.charSet = 134;
  f.透明标签1.SetFont(replaced);

  ::RedrawWindow(caption, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(30);
  EXPECT_GT(Differing(chosen, Shown(caption)), 100);
}

// A Latin face that the system links to a CJK font, as a Chinese system links its UI faces.
TEST_F(CaptionTest, ChineseTextStillDrawsInALatinFaceFromTheDialog) {
  auto& f = program->form;
  {
    DialogCloser closer(IDOK, L"Tahoma", L"20");
    ::SendMessageW(Hwnd(f.按钮2), BM_CLICK, 0, 0);
  }
  ASSERT_EQ(program->state.chosenFont->faceName, "Tahoma");
  auto font = reinterpret_cast<HFONT>(::SendMessageW(Hwnd(f.透明标签1), WM_GETFONT, 0, 0));
  // Two different characters drawn alone: real glyphs differ, a missing-glyph box would not.
  auto draw = [&](const wchar_t* text) {
    gui::win32::WindowDc screen(nullptr);
    gui::win32::MemoryDc dc(::CreateCompatibleDC(screen.get()));
    gui::win32::Bitmap bits(::CreateCompatibleBitmap(screen.get(), 40, 40));
    gui::win32::Selected b(dc.get(), bits.get());
    gui::win32::Selected s(dc.get(), font);
    RECT all{0, 0, 40, 40};
    ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(dc.get(), TRANSPARENT);
    ::TextOutW(dc.get(), 2, 2, text, 1);
    std::vector<COLORREF> px;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) px.push_back(::GetPixel(dc.get(), x, y));
    return px;
  };
  const std::vector<COLORREF> blank(40 * 40, RGB(255, 255, 255));
  const auto zhong = draw(L"中"), wen = draw(L"文");
  EXPECT_GT(Differing(zhong, blank), 20);
  EXPECT_GT(Differing(wen, blank), 20);
  EXPECT_GT(Differing(zhong, wen), 20);
}

TEST_F(CaptionTest, AnEmptyCaptionBoxDraggedOverTheTemplateListShowsTheListAsTheScreenDoes) {
  auto& f = program->form;
  HWND main = program->backend.MainWindow(), caption = Hwnd(f.透明标签1), list = Hwnd(f.列表框1);
  // With no text the box shows only what lies behind it, so wherever it stands
  // the window must look as it does without it.
  f.透明标签1.SetText("");
  ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(30);
  // A list box draws a new selection straight away, with no paint message to follow.
  ::SendMessageW(list, LB_SETCURSEL, 1, 0);
  Pump(30);
  const std::vector<COLORREF> before = Shown(main);
  ::SendMessageW(caption, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  const int fromX = f.透明标签1.Left() + 10, fromY = f.透明标签1.Top() + 10;
  // Out of the picture frame onto the list, over its border and scroll bar and
  // past the window's right edge, then about on the list.
  for (int i = 1; i <= 60; ++i) {
    const int x = i <= 40 ? fromX + (560 - fromX) * i / 40 : 560 - (i - 40) * 2;
    const int y = i <= 40 ? fromY + (230 - fromY) * i / 40 : 230 + (i - 40) * 3;
    ::SendMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    ::UpdateWindow(main);
  }
  ::SendMessageW(main, WM_LBUTTONUP, 0, 0);
  Pump(30);
  RECT box = CaptionRect(), onList{};
  RECT listRect{};
  ::GetWindowRect(list, &listRect);
  ::MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&listRect), 2);
  ASSERT_TRUE(::IntersectRect(&onList, &box, &listRect));
  EXPECT_GT(box.right, listRect.right);  // the scroll bar and the border lie under the box
  EXPECT_EQ(Differing(before, Shown(main)), 0);
}

TEST_F(CaptionTest, OverTheTemplateListTheCaptionShowsTheListAsItIsNow) {
  auto& f = program->form;
  // Over the list's upper rows, well clear of the picture area.
  f.透明标签1.SetLeft(412);
  f.透明标签1.SetTop(150);
  f.透明标签1.SetWidth(200);
  f.透明标签1.SetHeight(60);
  ::SetWindowTextW(Hwnd(f.编辑框1), L"字");
  HWND caption = Hwnd(f.透明标签1), list = Hwnd(f.列表框1);
  ::RedrawWindow(program->backend.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(50);
  const std::vector<COLORREF> start = Shown(caption);

  auto settledEqualsFullRepaint = [&](const char* what) {
    Pump(50);
    const std::vector<COLORREF> settled = Shown(caption);
    ::RedrawWindow(caption, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(30);
    EXPECT_EQ(Differing(settled, Shown(caption)), 0) << what;
    return settled;
  };
  // The selection moved by the keyboard, as a user does it.
  ::SetFocus(list);
  for (int i = 0; i < 2; ++i) {
    ::PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0x00500001);
    ::PostMessageW(list, WM_KEYUP, VK_DOWN, 0xC0500001);
  }
  const std::vector<COLORREF> selected = settledEqualsFullRepaint("after a selection change");
  EXPECT_EQ(f.列表框1.SelectionIndex(), 1);
  EXPECT_GT(Differing(start, selected), 0);  // the selection shows through

  // Scrolled, by line and by the wheel.
  ::SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
  ::SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
  const std::vector<COLORREF> scrolled = settledEqualsFullRepaint("after scrolling");
  EXPECT_GT(Differing(selected, scrolled), 0);
  EXPECT_GT(::SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
}

}  // namespace
}  // namespace wintest
