/*
 * Tests the main window that ProgramTest builds against the layout table ui::kLayout and the
 * program's start state. The checks cover each control's position, size, parent, text, window
 * class, font and sibling z-order. They also cover the window's caption, icon, place and client
 * size, and the values the created handler leaves. Further tests show that painting ends its
 * update, COM pointers are released with the program, and the process exits cleanly. Small helpers
 * map window rects into parent coordinates, read class names and turn pixel rows into ink masks.
 * The last test starts the built program as a separate process and finds its window by process id
 * and class before closing it.
 */
#include <windows.h>

#include <commctrl.h>

#include <wincodec.h>

#include <algorithm>
#include <map>
#include <vector>

#include "assets/templates/template_table.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::win32::Narrow;
using gui::win32::Widen;

// GetWindowRect gives screen coordinates. Mapping the RECT as two POINTs converts left/top and
// right/bottom into the parent's client coordinates together.
RECT InParent(HWND h) {
  RECT r{};
  ::GetWindowRect(h, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Names longer than 127 characters are cut short. The zeroed buffer makes a failed call yield an
// empty string.
std::wstring ClassOf(HWND h) {
  wchar_t buf[128]{};
  ::GetClassNameW(h, buf, 128);
  return buf;
}

// Shared between the test and FindProgramWindow: pid is the process to match, and found starts
// null and receives the first matching window.
struct ProgramWindowSearch {
  DWORD pid;
  HWND found;
};

// A named function, not a lambda: Win32 calls it with the stdcall convention on x86.
BOOL CALLBACK FindProgramWindow(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<ProgramWindowSearch*>(lp);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);
  // Both the owning process and the window class must match, so windows of other instances are
  // passed over.
  if (pid == s->pid && ClassOf(h) == L"GlimwickMainWindow") s->found = h;
  // Returning FALSE once a window is found makes EnumWindows stop.
  return s->found == nullptr;
}

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, EveryControlStandsWhereTheLayoutPutsItWithItsTextAndParent) {
  auto& form = program->form;
  for (const ui::ControlRow& row : ui::kLayout) {
    const gui::Control& c = form.*row.member;
    SCOPED_TRACE(c.name());
    HWND h = Hwnd(c);
    // Drop targets and font dialogs get no window of their own, so their handle must be null.
    if (c.kind() == gui::Kind::DropTarget || c.kind() == gui::Kind::FontDialog) {
      EXPECT_EQ(h, nullptr);
      continue;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(::GetParent(h), Hwnd(form.*row.parent));
    const RECT r = InParent(h);
    EXPECT_EQ(r.left, row.rect.left);
    EXPECT_EQ(r.top, row.rect.top);
    // The created handler's start chain resizes the caption box; its size is checked below.
    if (c.kind() != gui::Kind::CaptionBox) {
      EXPECT_EQ(r.right - r.left, row.rect.width);
      EXPECT_EQ(r.bottom - r.top, row.rect.height);
    }
    // A row placed at a negative top may be hidden; every other control must be visible.
    EXPECT_TRUE(::IsWindowVisible(h) || row.rect.top < 0);
    EXPECT_TRUE(::IsWindowEnabled(h));
    const bool showsText = c.kind() == gui::Kind::Button || c.kind() == gui::Kind::Label ||
                           c.kind() == gui::Kind::CheckBox || c.kind() == gui::Kind::GroupFrame ||
                           c.kind() == gui::Kind::CaptionBox;
    if (showsText) {
      EXPECT_EQ(Text(h), Widen(row.text ? row.text : ""));
    }
  }
  // Only kinds with a standard Win32 class are compared, case-insensitively through _wcsicmp; all
  // other kinds are skipped.
  const std::map<gui::Kind, std::wstring> classes{{gui::Kind::Button, L"Button"},  {gui::Kind::CheckBox, L"Button"},
                                                  {gui::Kind::Label, L"Static"},   {gui::Kind::Edit, L"Edit"},
                                                  {gui::Kind::ListBox, L"ListBox"}, {gui::Kind::Slider, L"msctls_trackbar32"}};
  for (const ui::ControlRow& row : ui::kLayout) {
    const gui::Control& c = form.*row.member;
    auto it = classes.find(c.kind());
    if (it != classes.end()) {
      EXPECT_EQ(_wcsicmp(ClassOf(Hwnd(c)).c_str(), it->second.c_str()), 0) << c.name();
    }
  }
}

TEST_F(MainWindowTest, SiblingsLieFrontToBackInTableOrder) {
  // For each parent, the expected order is the order its handles appear in kLayout. GW_CHILD then
  // GW_HWNDNEXT walk the real children from the top of the z-order down. The vectors must match
  // exactly, so an extra or missing child also fails.
  std::map<HWND, std::vector<HWND>> expected;
  for (const ui::ControlRow& row : ui::kLayout)
    if (HWND h = Hwnd(program->form.*row.member)) expected[::GetParent(h)].push_back(h);
  for (const auto& [parent, order] : expected) {
    std::vector<HWND> actual;
    for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) actual.push_back(h);
    EXPECT_EQ(actual, order);
  }
}

TEST_F(MainWindowTest, WindowCaptionIconAndClientRoom) {
  HWND main = program->backend.MainWindow();
  EXPECT_EQ(Text(main), L"Glimwick Tarnvale");
  RECT client{};
  ::GetClientRect(main, &client);
  EXPECT_GE(client.right, ui::kMinClientWidth);
  EXPECT_GE(client.bottom, ui::kMinClientHeight);
  RECT outer{};
  ::GetWindowRect(main, &outer);
  // The outer top-left is fixed at screen (50, 50). Width and height are only checked as lower
  // bounds.
  EXPECT_EQ(outer.left, 50);
  EXPECT_EQ(outer.top, 50);
  EXPECT_GE(outer.right - outer.left, 642);
  EXPECT_GE(outer.bottom - outer.top, 479);
  EXPECT_NE(::GetClassLongPtrW(main, GCLP_HICON), 0);
}

TEST_F(MainWindowTest, CreatedHandlerLeavesTheStartState) {
  auto& f = program->form;
  EXPECT_EQ(Text(Hwnd(f.编辑框2)), L"192");
  EXPECT_EQ(Text(Hwnd(f.编辑框3)), L"40");
  EXPECT_EQ(::SendMessageW(Hwnd(f.滑块条1), TBM_GETPOS, 0, 0), 192);
  EXPECT_EQ(::SendMessageW(Hwnd(f.滑块条2), TBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(::SendMessageW(Hwnd(f.滑块条3), TBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(::SendMessageW(Hwnd(f.选择框1), BM_GETCHECK, 0, 0), BST_CHECKED);
  // The created handler sizes 透明标签1 to 192 x 40, the same values that 编辑框2, 编辑框3, 滑块条1 and 滑块条2
  // start at.
  const RECT caption = InParent(Hwnd(f.透明标签1));
  EXPECT_EQ(caption.right - caption.left, 192);
  EXPECT_EQ(caption.bottom - caption.top, 40);
  EXPECT_EQ(caption.left, 32);
  EXPECT_EQ(caption.top, 216);
  EXPECT_TRUE(::GetWindowLongPtrW(Hwnd(f.图片框1), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_EQ(f.图片框1.Mode(), gui::DisplayMode::Scaled);

  HWND list = Hwnd(f.列表框1);
  // One item per template table row, 38 in all, with no item selected at start.
  ASSERT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 38);
  EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  for (int i = 0; i < 38; ++i) {
    wchar_t item[64]{};
    ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), Widen(templates::templateTable[static_cast<std::size_t>(i)].listText)) << i;
  }
}

TEST_F(MainWindowTest, StoredFontsReachTheButtons) {
  for (const gui::Control* c : {&program->form.按钮4, &program->form.按钮5}) {
    auto font = reinterpret_cast<HFONT>(::SendMessageW(Hwnd(*c), WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    // GetObjectW returns 0 for a handle that is not a font, so a control with no font fails here
    // before any field is read.
    ASSERT_TRUE(::GetObjectW(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, L"宋体");
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfCharSet, 134);
  }
}

LOGFONTW FontOf(HWND h) {
  LOGFONTW lf{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  return lf;
}

TEST_F(MainWindowTest, ControlsWithoutAStoredFontUseTheDefaultTheLayoutWasDrawnFor) {
  int checked = 0;
  for (const ui::ControlRow& row : ui::kLayout) {
    const gui::Control& c = program->form.*row.member;
    // Skipped are rows with a stored font, controls without a window, and sliders, picture boxes
    // and colour pickers, whose font is not checked.
    if (row.font || !Hwnd(c) || c.kind() == gui::Kind::Slider || c.kind() == gui::Kind::PictureBox ||
        c.kind() == gui::Kind::ColourPicker)
      continue;
    const LOGFONTW lf = FontOf(Hwnd(c));
    EXPECT_STREQ(lf.lfFaceName, L"宋体") << c.name();
    EXPECT_EQ(lf.lfHeight, -12) << c.name();
    EXPECT_EQ(lf.lfCharSet, 134) << c.name();
    ++checked;
  }
  EXPECT_EQ(checked, 18);  // the buttons, labels, check box, edit boxes, list and frames that store none
}

// Dark pixels of a bitmap's rows, as one mask.
std::vector<bool> Ink(HDC dc, int width, int top, int bottom) {
  // Row-major mask of (bottom - top) * width entries. A pixel counts as ink when R + G + B is
  // below 384, that is, when the average channel is below 128.
  std::vector<bool> ink;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF p = ::GetPixel(dc, x, y);
      ink.push_back(GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128);
    }
  return ink;
}

TEST_F(MainWindowTest, AllEightLinesOfTheFontSizeLabelFitItsBox) {
  HWND label = Hwnd(program->form.标签5);
  const RECT box = InParent(label);
  // Eight lines in 96 pixels leave each line at most 12 pixels.
  ASSERT_EQ(box.right - box.left, 16);
  ASSERT_EQ(box.bottom - box.top, 96);
  auto font = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0));
  gui::win32::WindowDc screen(nullptr);

  // The text laid out as the label lays it out needs no more than the box.
  gui::win32::MemoryDc measure(::CreateCompatibleDC(screen.get()));
  gui::win32::Selected f(measure.get(), font);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(measure.get(), &tm);
  wchar_t face[LF_FACESIZE]{};
  ::GetTextFaceW(measure.get(), LF_FACESIZE, face);
  const std::wstring text = Text(label);
  // DT_CALCRECT with DT_WORDBREAK keeps the 16-pixel width and moves bottom to the height the
  // wrapped text needs, without drawing anything.
  RECT need{0, 0, 16, 0};
  ::DrawTextW(measure.get(), text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  EXPECT_LE(need.bottom, 96) << "line " << tm.tmHeight << " px in " << Narrow(face);
  const int line = tm.tmHeight;

  // The label as drawn: its last line holds the whole down arrow, as the arrow draws alone.
  gui::win32::MemoryDc shown(::CreateCompatibleDC(screen.get()));
  // The label prints its client area and background into a bitmap of its own 16 x 96 size.
  gui::win32::Bitmap shownBits(::CreateCompatibleBitmap(screen.get(), 16, 96));
  gui::win32::Selected s1(shown.get(), shownBits.get());
  ::SendMessageW(label, WM_PRINT, reinterpret_cast<WPARAM>(shown.get()), PRF_CLIENT | PRF_ERASEBKGND);

  gui::win32::MemoryDc alone(::CreateCompatibleDC(screen.get()));
  // The reference bitmap is one line tall and gets the arrow alone, black on white, in the label's
  // font.
  gui::win32::Bitmap aloneBits(::CreateCompatibleBitmap(screen.get(), 16, line));
  gui::win32::Selected s2(alone.get(), aloneBits.get());
  gui::win32::Selected s3(alone.get(), font);
  RECT all{0, 0, 16, line};
  ::FillRect(alone.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::SetTextColor(alone.get(), RGB(0, 0, 0));
  ::SetBkMode(alone.get(), TRANSPARENT);
  ::DrawTextW(alone.get(), L"↓", 1, &all, DT_WORDBREAK | DT_NOPREFIX);

  const std::vector<bool> arrow = Ink(alone.get(), 16, 0, line);
  // More than 10 ink pixels proves the arrow glyph really rendered, so the comparison below can
  // fail.
  ASSERT_GT(std::count(arrow.begin(), arrow.end(), true), 10);
  // The eighth line covers rows 7 * line up to 8 * line. With a 13-pixel line that is rows 91 to
  // 103, of which only 91 to 95 lie inside the 96-row bitmap.
  std::vector<bool> lastLine = Ink(shown.get(), 16, 7 * line, 8 * line);
  lastLine.resize(arrow.size(), false);  // rows past the box show nothing
  EXPECT_EQ(lastLine, arrow);
}

TEST_F(MainWindowTest, EveryComObjectIsReleasedWithTheProgramInsideTheComScope) {
  auto& f = program->form;
  ChooseTemplate(15);  // decoded, then scaled to its display size
  ::SendMessageW(Hwnd(f.按钮3), BM_CLICK, 0, 0);  // encoded
  ::SendMessageW(Hwnd(f.按钮1), BM_CLICK, 0, 0);  // decoded again into a picture object
  Pump(50);
  EXPECT_GT(gui::win32::OpenComPointers(), 0);  // the program holds its imaging factory
  // Destroying the program while the fixture still holds COM open must bring the count of live COM
  // pointers to zero.
  program.reset();
  EXPECT_EQ(gui::win32::OpenComPointers(), 0);

  // And the count does see a pointer held past its owner.
  gui::win32::Com<IUnknown> held;
  ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                     reinterpret_cast<void**>(held.put()));
  EXPECT_EQ(gui::win32::OpenComPointers(), 1);
  held.reset();
}

TEST_F(MainWindowTest, EveryPaintTheWindowIsAskedForEndsItsUpdate) {
  HWND main = program->backend.MainWindow();
  // Pending paint means either a non-empty update region or a queued WM_PAINT. After pumping, both
  // must be gone, which shows each paint validated its region.
  auto nothingPending = [&] {
    Pump(50);
    MSG m{};
    return ::GetUpdateRect(main, nullptr, FALSE) == FALSE && !::PeekMessageW(&m, main, WM_PAINT, WM_PAINT, PM_NOREMOVE);
  };
  ASSERT_TRUE(nothingPending());
  // Inside the client area, where the picture frame lies over it.
  const RECT underAChild{20, 40, 120, 140};
  ::RedrawWindow(main, &underAChild, nullptr, RDW_INVALIDATE);
  EXPECT_TRUE(nothingPending());
  // The title bar alone: client coordinates above the client area.
  const RECT titleBar{0, -12, 200, -2};
  ::RedrawWindow(main, &titleBar, nullptr, RDW_INVALIDATE | RDW_FRAME);
  EXPECT_TRUE(nothingPending());
  // Both at once.
  const RECT across{20, -12, 120, 140};
  ::RedrawWindow(main, &across, nullptr, RDW_INVALIDATE | RDW_FRAME);
  EXPECT_TRUE(nothingPending());
}

TEST(ProgramProcess, ClosingTheWindowExitsWithCodeZero) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The quotes keep a path with spaces as one token. CreateProcessW needs a writable command line,
  // hence cmd.data().
  std::wstring cmd = L"\"" + Widen(GW_PROGRAM_PATH) + L"\"";
  ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // The started program's own window, not another instance's.
  ProgramWindowSearch search{pi.dwProcessId, nullptr};
  // Polls up to 200 times, 50 ms apart, about 10 seconds in all, for the started process's window.
  for (int i = 0; i < 200 && !search.found; ++i) {
    ::Sleep(50);
    ::EnumWindows(&FindProgramWindow,
                  reinterpret_cast<LPARAM>(&search));
  }
  HWND main = search.found;
  ASSERT_NE(main, nullptr);
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  // WM_CLOSE is posted rather than sent to the other process's window, and the process must then
  // exit within 20 seconds.
  ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  // 99 is a sentinel, so a failed GetExitCodeProcess cannot pass as exit code 0.
  DWORD code = 99;
  ::GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace wintest
