#include <windows.h>
#include <commctrl.h>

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

// Closes the font dialog as soon as it opens, with OK or Cancel.
struct DialogCloser {
  static inline WPARAM command = IDCANCEL;
  static inline HHOOK hook = nullptr;
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
      wchar_t cls[32]{};
      ::GetClassNameW(reinterpret_cast<HWND>(wp), cls, 32);
      if (std::wstring(cls) == L"#32770") ::PostMessageW(reinterpret_cast<HWND>(wp), WM_COMMAND, command, 0);
    }
    return ::CallNextHookEx(hook, code, wp, lp);
  }
  explicit DialogCloser(WPARAM cmd) {
    command = cmd;
    hook = ::SetWindowsHookExW(WH_CBT, &Proc, nullptr, ::GetCurrentThreadId());
  }
  ~DialogCloser() { ::UnhookWindowsHookEx(hook); }
};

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

}  // namespace
}  // namespace wintest
