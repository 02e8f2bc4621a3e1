#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "platform/win32/allocation.h"
#include "platform/win32/jpeg_encoder.h"
#include "platform/win32/pictures.h"
#include "platform/win32/services.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::win32::Dib;

// The size of the clipboard's bitmap; 0 x 0 when it holds none.
SIZE ClipboardBitmapSize() {
  SIZE size{};
  if (!::OpenClipboard(nullptr)) return size;
  auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  BITMAP info{};
  if (bitmap && ::GetObjectW(bitmap, sizeof info, &info)) size = {info.bmWidth, info.bmHeight};
  ::CloseClipboard();
  return size;
}

// Mean absolute difference of 4 x 4 block averages per channel: JPEG's local
// error averages out (Wine's encoder ignores the quality option and subsamples
// colour), while a shifted caption or a missing button does not.
double MeanDifference(const Dib& a, const Dib& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 255.0;
  double sum = 0;
  int blocks = 0;
  for (int by = 0; by + 4 <= a.height(); by += 4)
    for (int bx = 0; bx + 4 <= a.width(); bx += 4, ++blocks)
      for (int s = 0; s < 24; s += 8) {
        int da = 0, db = 0;
        for (int y = by; y < by + 4; ++y)
          for (int x = bx; x < bx + 4; ++x) {
            da += static_cast<int>((a.pixels()[y * a.width() + x] >> s) & 0xFF);
            db += static_cast<int>((b.pixels()[y * b.width() + x] >> s) & 0xFF);
          }
        sum += std::abs(da - db) / 16.0;
      }
  return blocks ? sum / (3.0 * blocks) : 255.0;
}

// The desktop paths a save starting now may take: this second's name and the next's.
std::vector<std::wstring> NamesFromNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  FILETIME at{};
  ::SystemTimeToFileTime(&now, &at);
  std::vector<std::wstring> names;
  for (ULONGLONG second = 0; second < 2; ++second) {
    ULARGE_INTEGER t{};
    t.LowPart = at.dwLowDateTime;
    t.HighPart = at.dwHighDateTime;
    t.QuadPart += second * 10000000ULL;
    const FILETIME later{t.LowPart, t.HighPart};
    SYSTEMTIME s{};
    ::FileTimeToSystemTime(&later, &s);
    const gui::DateTime stamp{s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond};
    names.push_back(DesktopFolder() + L"\\" + gui::win32::Widen(gui::DateTimeText(stamp)) + L".jpg");
  }
  return names;
}

// A window that owns the clipboard's earlier content, as another program would:
// told when the clipboard is emptied, and (as a viewer) when it is closed again.
struct ClipboardOwner {
  static inline std::function<void()> onEmptied, onClosed;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROYCLIPBOARD && onEmptied) onEmptied();
    if (msg == WM_DRAWCLIPBOARD && onClosed) onClosed();
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
  ClipboardOwner() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GwTestClipboardOwner";
    ::RegisterClassW(&wc);
    hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  }
  ~ClipboardOwner() {
    if (viewing) ::ChangeClipboardChain(hwnd, next);
    ::DestroyWindow(hwnd);
    onEmptied = onClosed = nullptr;
  }
  bool PutText(const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(hwnd)) return false;
    const bool put = ::EmptyClipboard() && ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
    if (!put) ::GlobalFree(memory);
    return put;
  }
  void View() {
    next = ::SetClipboardViewer(hwnd);
    viewing = true;
  }
  HWND hwnd = nullptr, next = nullptr;
  bool viewing = false;
};

std::wstring ClipboardText() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const wchar_t*>(::GlobalLock(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

class ExportTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    before = DesktopPictures();
  }
  void TearDown() override {
    for (const auto& name : DesktopPictures())
      if (!before.count(name)) ::DeleteFileW((DesktopFolder() + L"\\" + name).c_str());
    ProgramTest::TearDown();
  }
  void Click(const gui::Control& button) {
    ::SendMessageW(Hwnd(button), BM_CLICK, 0, 0);
    Pump(20);
  }
  std::vector<std::wstring> NewFiles() {
    std::vector<std::wstring> out;
    for (const auto& name : DesktopPictures())
      if (!before.count(name)) out.push_back(name);
    return out;
  }
  // The area as the screen shows it now.
  std::unique_ptr<Dib> OnScreen() {
    HWND area = Hwnd(program->form.图片框1);
    ::RedrawWindow(program->backend.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(50);
    RECT r{};
    ::GetClientRect(area, &r);
    auto dib = Dib::Create(r.right, r.bottom);
    POINT origin{0, 0};
    ::ClientToScreen(area, &origin);
    gui::win32::WindowDc screen(nullptr);
    gui::win32::MemoryDc memory(::CreateCompatibleDC(screen.get()));
    gui::win32::Selected s(memory.get(), dib->bitmap());
    ::BitBlt(memory.get(), 0, 0, r.right, r.bottom, screen.get(), origin.x, origin.y, SRCCOPY);
    return dib;
  }
  std::unique_ptr<Dib> Saved(const std::wstring& name) {
    const gui::Bytes bytes = ReadFileBytes(DesktopFolder() + L"\\" + name);
    return gui::win32::DecodeToDib(program->imaging, bytes.data(), bytes.size(), RGB(255, 255, 255));
  }
  std::set<std::wstring> before;
};

TEST_F(ExportTest, SavedPictureIsTheAreaAsShownWithTheCaptionClippedAndTheButtonWhole) {
  auto& f = program->form;
  ChooseTemplate(27);
  f.颜色选择器1.UserPickedColour(RGB(220, 0, 0));
  // Half of the caption box lies beyond the area's right edge.
  f.透明标签1.SetLeft(5 + 400 - 96);
  f.透明标签1.SetTop(200);
  const auto screen = OnScreen();
  Click(f.按钮3);
  EXPECT_EQ(Text(Hwnd(f.按钮3)), L"保存成功!!");
  const auto files = NewFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].size(), std::wstring(L"2026年12月14日17时05分09秒.jpg").size());
  const auto saved = Saved(files[0]);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->width(), 400);
  EXPECT_EQ(saved->height(), 400);
  EXPECT_LT(MeanDifference(*saved, *screen), 4.0);
  // The caption box drew red glyphs inside the area.
  int red = 0;
  for (int y = 200 - 16; y < 240 - 16; ++y)
    for (int x = 300; x < 400; ++x) {
      const std::uint32_t p = saved->pixels()[y * 400 + x];
      red += ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(Text(Hwnd(f.按钮1)), L"复制图片");
}

TEST_F(ExportTest, ALargeAreaSavesWholeWithTheCaptionAcrossTheBandsItIsDrawnIn) {
  auto& f = program->form;
  // A 1500 x 1400 grey picture: the snapshot is drawn and encoded a band of rows at
  // a time, and the caption box straddles the first seam.
  const int w = 1500, h = 1400, seam = gui::win32::EncodeBandRows(w, h);
  ASSERT_LT(seam, h);
  auto grey = Dib::Create(w, h);
  ASSERT_NE(grey, nullptr);
  std::fill(grey->pixels(), grey->pixels() + static_cast<std::size_t>(w) * h, 0xFF808080u);
  gui::Bytes jpeg = gui::win32::EncodeJpeg(program->imaging, *grey);
  auto decoded = program->services.DecodePicture(jpeg.data(), jpeg.size());
  ASSERT_NE(decoded, nullptr);
  f.图片框1.SetPicture(std::move(jpeg), decoded);
  f.图片框1.SetWidth(w);
  f.图片框1.SetHeight(h);
  f.颜色选择器1.UserPickedColour(RGB(220, 0, 0));
  f.透明标签1.SetTop(16 + seam - 8);
  f.透明标签1.SetLeft(5 + 100);
  Click(f.按钮3);
  const auto files = NewFiles();
  ASSERT_EQ(files.size(), 1u);
  const auto saved = Saved(files[0]);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->width(), w);
  ASSERT_EQ(saved->height(), h);
  // Grey everywhere but the caption box and the invitation button (with a margin
  // for the encoder's colour blocks); red glyphs on both sides of the seam.
  const RECT caption{100, seam - 8, 100 + f.透明标签1.Width(), seam - 8 + f.透明标签1.Height()};
  RECT around = caption, button{285 - 8, 340 - 8, 285 + 88 + 8, 340 + 40 + 8};
  ::InflateRect(&around, 8, 8);
  int off = 0, redAbove = 0, redBelow = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = saved->pixels()[static_cast<std::size_t>(y) * w + x];
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      const POINT at{x, y};
      if (::PtInRect(&caption, at)) {
        if (r > 160 && g < 90 && b < 90) (y < seam ? redAbove : redBelow) += 1;
      } else if (!::PtInRect(&button, at) && !::PtInRect(&around, at)) {
        off += std::abs(r - 128) > 24 || std::abs(g - 128) > 24 || std::abs(b - 128) > 24;
      }
    }
  EXPECT_EQ(off, 0);
  EXPECT_GT(redAbove, 20);
  EXPECT_GT(redBelow, 20);
}

TEST_F(ExportTest, AfterAShrinkTheSavedPictureHasTheNewSizeAndTheButtonCut) {
  auto& f = program->form;
  ChooseTemplate(27);
  Click(f.按钮5);
  const auto screen = OnScreen();
  ASSERT_EQ(screen->width(), 360);
  Click(f.按钮3);
  const auto files = NewFiles();
  ASSERT_EQ(files.size(), 1u);
  const auto saved = Saved(files[0]);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->width(), 360);
  EXPECT_EQ(saved->height(), 360);
  EXPECT_LT(MeanDifference(*saved, *screen), 4.0);
}

TEST_F(ExportTest, CopyPutsTheSameBitmapOnTheClipboard) {
  auto& f = program->form;
  ChooseTemplate(11);
  Click(f.按钮3);
  Click(f.按钮1);
  EXPECT_EQ(Text(Hwnd(f.按钮1)), L"复制成功!!");
  EXPECT_EQ(Text(Hwnd(f.按钮3)), L"保存成功!!");
  const auto files = NewFiles();
  ASSERT_EQ(files.size(), 1u);
  const auto saved = Saved(files[0]);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_TRUE(::GetObjectW(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 347);
  EXPECT_EQ(info.bmHeight, 231);
  auto copied = Dib::Create(347, 231);
  {
    gui::win32::WindowDc screen(nullptr);
    gui::win32::MemoryDc from(::CreateCompatibleDC(screen.get())), to(::CreateCompatibleDC(screen.get()));
    gui::win32::Selected a(from.get(), bitmap), b(to.get(), copied->bitmap());
    ::BitBlt(to.get(), 0, 0, 347, 231, from.get(), 0, 0, SRCCOPY);
  }
  ::CloseClipboard();
  ASSERT_NE(saved, nullptr);
  EXPECT_LT(MeanDifference(*saved, *copied), 4.0);
}

// Short of memory or GDI objects, a copy fails or succeeds; it never costs the
// clipboard what it held without putting the picture there instead.
TEST_F(ExportTest, ACopyShortOfResourcesLeavesTheClipboardAsItWasOrPutsThePictureThere) {
  auto& f = program->form;
  ChooseTemplate(11);
  // This area's snapshot makes no large allocation (a save takes none of the armed
  // fault), so in a copy the first one is the decoded picture that the clipboard's
  // bitmap is made from.
  gui::win32::FailLargeAllocations(1);
  Click(f.按钮3);
  ASSERT_EQ(Text(Hwnd(f.按钮3)), L"保存成功!!");
  ASSERT_EQ(gui::win32::PendingAllocationFaults(), 1);
  ClipboardOwner other;
  ASSERT_TRUE(other.PutText(L"earlier text"));
  const DWORD sequence = ::GetClipboardSequenceNumber();
  Click(f.按钮1);
  EXPECT_EQ(Text(Hwnd(f.按钮1)), L"复制失败!!");
  EXPECT_EQ(gui::win32::PendingAllocationFaults(), 0);
  EXPECT_EQ(::GetClipboardSequenceNumber(), sequence);  // never opened and emptied
  EXPECT_EQ(ClipboardText(), L"earlier text");

  // No GDI object to be had from the moment the clipboard is emptied until it is
  // closed: the copy needs none by then.
  std::vector<HRGN> hoarded;
  bool exhausted = false;
  ClipboardOwner::onEmptied = [&] {
    while (!exhausted && hoarded.size() < 1000000) {
      HRGN r = ::CreateRectRgn(0, 0, 1, 1);
      if (r) hoarded.push_back(r);
      exhausted = !r;
    }
  };
  auto release = [&] {
    for (HRGN r : hoarded) ::DeleteObject(r);
    hoarded.clear();
  };
  ClipboardOwner::onClosed = release;
  other.View();
  Click(f.按钮1);
  release();
  ASSERT_TRUE(exhausted);
  const std::wstring caption = Text(Hwnd(f.按钮1));
  const std::wstring text = ClipboardText();
  EXPECT_EQ(caption, L"复制成功!!") << "clipboard text: " << gui::win32::Narrow(text);
  const SIZE onClipboard = ClipboardBitmapSize();
  EXPECT_EQ(onClipboard.cx, 347);
  EXPECT_EQ(onClipboard.cy, 231);
}

// The copy hands its bitmap to the clipboard instead of copying it: once accepted,
// the system frees it and the picture object must not; one the clipboard refuses
// stays the object's to free. (Wine makes a bitmap it is offered undeletable, so
// whether a bitmap is freed cannot be watched here; whether the object lets go can.)
TEST_F(ExportTest, ThePictureObjectLetsGoOfTheBitmapTheClipboardAcceptsAndOnlyThat) {
  ChooseTemplate(11);
  const gui::Bytes snapshot = program->services.SnapshotWindow(program->form.图片框1.WindowHandle(), 347, 231);
  ASSERT_FALSE(snapshot.empty());
  ClipboardOwner other;
  {
    auto object = program->services.MakePictureObject();
    ASSERT_TRUE(object->Load(snapshot));
    const double handle = object->NumericProperty("Handle");
    ASSERT_NE(handle, 0.0);
    // Not opened first: the clipboard takes nothing.
    const auto bitmap = static_cast<gui::NativeHandle>(static_cast<std::intptr_t>(static_cast<std::int32_t>(handle)));
    EXPECT_FALSE(program->user32.SetClipboardData(CF_BITMAP, bitmap));
    EXPECT_EQ(object->NumericProperty("Handle"), handle);
  }
  {
    auto object = program->services.MakePictureObject();
    ASSERT_TRUE(object->Load(snapshot));
    const double handle = object->NumericProperty("Handle");
    const auto bitmap = static_cast<gui::NativeHandle>(static_cast<std::intptr_t>(static_cast<std::int32_t>(handle)));
    ASSERT_TRUE(::OpenClipboard(other.hwnd));
    ::EmptyClipboard();
    EXPECT_TRUE(program->user32.SetClipboardData(CF_BITMAP, bitmap));
    ::CloseClipboard();
    EXPECT_EQ(object->NumericProperty("Handle"), 0.0);
  }
  const SIZE onClipboard = ClipboardBitmapSize();
  EXPECT_EQ(onClipboard.cx, 347);
  EXPECT_EQ(onClipboard.cy, 231);
}

// An area over the limit a dropped picture is held to copies as it saves: the
// limit is for files from outside, not for the program's own snapshot.
TEST_F(ExportTest, AnAreaLargerThanADroppedPictureMayBeCopiesWhole) {
  auto& f = program->form;
  // One more than the side of the largest picture a drop may bring; left without a
  // picture, so the snapshot costs its encoding and little else.
  const int side = 8193;
  static_assert(static_cast<std::int64_t>(side) * side > gui::win32::kMaxDecodedPixels);
  f.图片框1.SetPicture({}, nullptr);
  f.图片框1.SetWidth(side);
  f.图片框1.SetHeight(side);
  ClipboardOwner other;
  ASSERT_TRUE(other.PutText(L"earlier text"));
  Click(f.按钮1);
  const std::wstring caption = Text(Hwnd(f.按钮1));
#ifndef _WIN64
  // The decoder's copy and two of the picture's own may not fit a 32-bit process:
  // then the copy fails as such, and the clipboard keeps what it held.
  if (caption == L"复制失败!!") {
    EXPECT_EQ(ClipboardText(), L"earlier text");
    GTEST_SKIP() << "the 32-bit process could not hold the copy";
  }
#endif
  ASSERT_EQ(caption, L"复制成功!!");
  ASSERT_TRUE(::OpenClipboard(nullptr));
  auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  BITMAP info{};
  const bool read = bitmap && ::GetObjectW(bitmap, sizeof info, &info);
  // Decoded to the last row: the bottom one shows the area's background, not the
  // black of pixels never written.
  std::vector<std::uint32_t> row(side);
  BITMAPINFO want{};
  want.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  want.bmiHeader.biWidth = side;
  want.bmiHeader.biHeight = side;  // bottom-up: scan line 0 is the bottom row
  want.bmiHeader.biPlanes = 1;
  want.bmiHeader.biBitCount = 32;
  want.bmiHeader.biCompression = BI_RGB;
  int rows = 0;
  if (read) {
    gui::win32::WindowDc screen(nullptr);
    rows = ::GetDIBits(screen.get(), bitmap, 0, 1, row.data(), &want, DIB_RGB_COLORS);
  }
  ::CloseClipboard();
  ASSERT_TRUE(read);
  EXPECT_EQ(info.bmWidth, side);
  EXPECT_EQ(info.bmHeight, side);
  ASSERT_EQ(rows, 1);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  int off = 0;
  for (std::uint32_t p : row)
    off += std::abs(static_cast<int>((p >> 16) & 0xFF) - GetRValue(face)) > 8 ||
           std::abs(static_cast<int>((p >> 8) & 0xFF) - GetGValue(face)) > 8 ||
           std::abs(static_cast<int>(p & 0xFF) - GetBValue(face)) > 8;
  EXPECT_EQ(off, 0);
}

// A save that runs out of room after its first bytes leaves nothing on the desktop,
// and nobody could open the partial file meanwhile: once the shell or a scanner has
// it open, a file can no longer be removed by name.
TEST_F(ExportTest, ASaveThatFailsPartWayLeavesNoFileThatAnyoneCouldHaveOpened) {
  ChooseTemplate(27);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    // Opens the new file the moment it can, as the shell does a new desktop file,
    // and holds it until the save is over.
    const std::vector<std::wstring> names = NamesFromNow();
    std::atomic<bool> saving{true};
    std::vector<HANDLE> held;
    std::thread watcher([&] {
      while (saving)
        for (const std::wstring& name : names) {
          HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
          if (h != INVALID_HANDLE_VALUE) held.push_back(h);
        }
    });
    gui::win32::FailNextFileWriteAfter(100);
    Click(program->form.按钮3);
    saving = false;
    watcher.join();
    const std::size_t opened = held.size();
    for (HANDLE h : held) ::CloseHandle(h);
    EXPECT_EQ(Text(Hwnd(program->form.按钮3)), L"保存失败!!");
    EXPECT_EQ(opened, 0u);
    EXPECT_TRUE(NewFiles().empty());
    if (HasFailure()) break;
  }
}

TEST_F(ExportTest, SavesInTheSameSecondKeepEveryFile) {
  ChooseTemplate(3);
  Click(program->form.按钮3);
  Click(program->form.按钮3);
  Click(program->form.按钮3);
  const auto files = NewFiles();
  EXPECT_EQ(files.size(), 3u);
  for (const auto& name : files) EXPECT_NE(Saved(name), nullptr);
}

TEST_F(ExportTest, ADesktopThatCannotTakeTheFileReportsFailure) {
  const std::wstring desktop = DesktopFolder();
  const std::wstring away = desktop + L".away";
  ASSERT_TRUE(::MoveFileW(desktop.c_str(), away.c_str()));
  HANDLE blocker = ::CreateFileW(desktop.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ::CloseHandle(blocker);
  Click(program->form.按钮3);
  const std::wstring caption = Text(Hwnd(program->form.按钮3));
  ::DeleteFileW(desktop.c_str());
  ASSERT_TRUE(::MoveFileW(away.c_str(), desktop.c_str()));
  EXPECT_EQ(caption, L"保存失败!!");
  EXPECT_TRUE(NewFiles().empty());
}

TEST_F(ExportTest, AClipboardHeldElsewhereReportsFailure) {
  HANDLE opened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ::OpenClipboard(owner);
    ::SetEvent(opened);
    ::WaitForSingleObject(done, 10000);
    ::CloseClipboard();
    ::DestroyWindow(owner);
  });
  ::WaitForSingleObject(opened, 10000);
  Click(program->form.按钮1);
  const std::wstring caption = Text(Hwnd(program->form.按钮1));
  ::SetEvent(done);
  holder.join();
  ::CloseHandle(opened);
  ::CloseHandle(done);
  EXPECT_EQ(caption, L"复制失败!!");
}

}  // namespace
}  // namespace wintest
