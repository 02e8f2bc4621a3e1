#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <algorithm>
#include <set>
#include <thread>

#include "platform/win32/pictures.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::win32::Dib;

std::wstring Desktop() {
  PWSTR p = nullptr;
  ::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &p);
  std::wstring out = p ? p : L"";
  ::CoTaskMemFree(p);
  return out;
}

std::set<std::wstring> SavedFiles() {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE h = ::FindFirstFileW((Desktop() + L"\\*.jpg").c_str(), &found);
  for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(h, &found)) names.insert(found.cFileName);
  if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
  return names;
}

gui::Bytes ReadAll(const std::wstring& path) {
  gui::Bytes bytes;
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(::GetFileSize(h, nullptr));
  DWORD got = 0;
  ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(h);
  return bytes;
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

class ExportTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    before = SavedFiles();
  }
  void TearDown() override {
    for (const auto& name : SavedFiles())
      if (!before.count(name)) ::DeleteFileW((Desktop() + L"\\" + name).c_str());
    ProgramTest::TearDown();
  }
  void Click(const gui::Control& button) {
    ::SendMessageW(Hwnd(button), BM_CLICK, 0, 0);
    Pump(20);
  }
  std::vector<std::wstring> NewFiles() {
    std::vector<std::wstring> out;
    for (const auto& name : SavedFiles())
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
    const gui::Bytes bytes = ReadAll(Desktop() + L"\\" + name);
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
  // A 1500 x 1400 grey picture: the snapshot is drawn and encoded 4 MB of rows at a
  // time, so here in bands of 699 rows; the caption box straddles the first seam.
  const int w = 1500, h = 1400, seam = (4 << 20) / (w * 4);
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
  const std::wstring desktop = Desktop();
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
