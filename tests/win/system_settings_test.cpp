// What the user's Windows settings change under the program: system colours,
// text smoothing, and the rights the program runs with.
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/win32/drops.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

// System colours set for the test's length and put back whatever happens.
class SystemColours {
 public:
  SystemColours(std::vector<int> which, std::vector<COLORREF> colours) : which_(std::move(which)) {
    for (int i : which_) old_.push_back(::GetSysColor(i));
    ::SetSysColors(static_cast<int>(which_.size()), which_.data(), colours.data());
  }
  ~SystemColours() { ::SetSysColors(static_cast<int>(which_.size()), which_.data(), old_.data()); }

 private:
  std::vector<int> which_;
  std::vector<COLORREF> old_;
};

class SystemSettingsTest : public ProgramTest {
 protected:
  // The caption box is moved over the template list after the list was drawn
  // uncovered, so what the caption shows of it may be an image kept of it.
  void CaptionOverTheList() {
    auto& f = program->form;
    f.编辑框1.SetText("看这里");
    ChooseTemplate(4);
    ::RedrawWindow(program->backend.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(100);
    for (int step = 1; step <= 4; ++step) {
      f.透明标签1.SetLeft(32 + (380 - 32) * step / 4);
      f.透明标签1.SetTop(216 + (180 - 216) * step / 4);
      Pump(20);
    }
    Pump(100);
  }
};

TEST_F(SystemSettingsTest, NewSystemColoursShowEverywhereAsInAFreshlyStartedProgram) {
  CaptionOverTheList();
  const COLORREF face = RGB(190, 220, 160), window = RGB(250, 235, 190);
  SystemColours changed({COLOR_BTNFACE, COLOR_WINDOW}, {face, window});
  Pump(300);
  const std::vector<std::uint32_t> running = ClientPixels(program->backend.MainWindow());

  // The same state in a program started under the new colours.
  program.reset();
  Pump();
  program = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
  ASSERT_TRUE(program->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL));
  ::SetForegroundWindow(program->backend.MainWindow());
  Pump(100);
  CaptionOverTheList();
  const std::vector<std::uint32_t> fresh = ClientPixels(program->backend.MainWindow());
  ASSERT_EQ(running.size(), fresh.size());
  RECT client{};
  ::GetClientRect(program->backend.MainWindow(), &client);
  const int width = client.right, height = client.bottom;
  // Screen pixels are 0xRRGGBB; colours set by the system are COLORREFs (0xBBGGRR).
  auto screen = [](COLORREF c) { return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); };

  int differ = 0, newFace = 0, newWindow = 0, behindCaption = 0;
  const RECT caption{380, 180, 380 + 192, 180 + 40};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = running[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
      differ += a != (fresh[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF);
      newFace += a == screen(face);
      newWindow += a == screen(window);
      behindCaption += ::PtInRect(&caption, POINT{x, y}) && (a == screen(face) || a == screen(window));
    }
  EXPECT_EQ(differ, 0);
  // The colours did reach the screen: the window's face, the list's inside, and behind the caption both.
  EXPECT_GT(newFace, 10000);
  EXPECT_GT(newWindow, 1000);
  EXPECT_GT(behindCaption, 1000);
}

TEST_F(SystemSettingsTest, CaptionTextIsSmoothedInGreyWhateverItsFont) {
  auto& f = program->form;
  HWND caption = Hwnd(f.透明标签1);
  auto quality = [&] {
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(caption, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfQuality;
  };
  EXPECT_EQ(quality(), ANTIALIASED_QUALITY);
  // A bold change and a size change each make the font anew.
  ::SendMessageW(Hwnd(f.选择框1), BM_CLICK, 0, 0);
  EXPECT_EQ(quality(), ANTIALIASED_QUALITY);
  f.滑块条3.SetPosition(60);
  EXPECT_EQ(quality(), ANTIALIASED_QUALITY);
  // Other controls keep the quality their font asks for.
  LOGFONTW button{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Hwnd(f.按钮4), WM_GETFONT, 0, 0)), sizeof button, &button);
  EXPECT_NE(button.lfQuality, ANTIALIASED_QUALITY);
}

struct FilterCall {
  HWND hwnd;
  UINT message;
  DWORD action;
};
std::vector<FilterCall> filterCalls;

BOOL WINAPI RecordFilter(HWND hwnd, UINT message, DWORD action, void*) {
  filterCalls.push_back({hwnd, message, action});
  return TRUE;
}

// Windows keeps the shell's drop messages from a program run as administrator
// unless the window lets them through; Wine has no such isolation, so the calls
// are recorded instead.
TEST(ElevatedDrops, ThePictureAreaLetsTheShellsDropMessagesThrough) {
  gui::win32::ComInit com;
  filterCalls.clear();
  gui::win32::SetMessageFilterFunction(&RecordFilter);
  {
    app::Program program(GW_INVITATION_ADDRESS);
    ASSERT_TRUE(program.Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    Pump();
    HWND area = program.backend.HwndOf(program.form.图片框1);
    ASSERT_EQ(filterCalls.size(), 3u);
    const UINT expected[] = {WM_DROPFILES, WM_COPYDATA, 0x0049};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(filterCalls[i].hwnd, area);
      EXPECT_EQ(filterCalls[i].message, expected[i]);
      EXPECT_EQ(filterCalls[i].action, 1u);  // MSGFLT_ALLOW
    }
  }
  gui::win32::SetMessageFilterFunction(nullptr);
  Pump();
}

}  // namespace
}  // namespace wintest
