// One scripted session played twice, with every speed-up of the run time and
// with none: after every step the window must show the same pixels, and every
// saved and copied picture must be the same.
#include <windows.h>
#include <commctrl.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/jpeg_encoder.h"
#include "platform/win32/pictures.h"
#include "platform/win32/speed_ups.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::win32::SpeedUps;

// Deleting the file right after reading it means a later save that reuses the same name still
// shows up as new to Save's before-and-after comparison.
gui::Bytes ReadAndDelete(const std::wstring& path) {
  gui::Bytes bytes = ReadFileBytes(path);
  ::DeleteFileW(path.c_str());
  return bytes;
}

// The clipboard's bitmap as 32-bit pixels, with its size in front.
std::vector<std::uint32_t> ClipboardPixels() {
  // Stays empty when the clipboard can't be opened or holds no bitmap, and the final count then
  // treats the step as having no copy.
  std::vector<std::uint32_t> out;
  if (!::OpenClipboard(nullptr)) return out;
  auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  BITMAP info{};
  if (bitmap && ::GetObjectW(bitmap, sizeof info, &info)) {
    auto dib = gui::win32::Dib::Create(info.bmWidth, info.bmHeight);
    gui::win32::WindowDc screen(nullptr);
    gui::win32::MemoryDc from(::CreateCompatibleDC(screen.get())), to(::CreateCompatibleDC(screen.get()));
    {
      // Both selections end with this block, before the DIB's pixels are read and the clipboard is
      // closed.
      gui::win32::Selected a(from.get(), bitmap), b(to.get(), dib->bitmap());
      ::BitBlt(to.get(), 0, 0, info.bmWidth, info.bmHeight, from.get(), 0, 0, SRCCOPY);
    }
    // Width and height lead the pixels, so copies of different sizes can't compare equal just
    // because their pixel runs match.
    out = {static_cast<std::uint32_t>(info.bmWidth), static_cast<std::uint32_t>(info.bmHeight)};
    out.insert(out.end(), dib->pixels(), dib->pixels() + static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
  }
  ::CloseClipboard();
  return out;
}

// What one step of the script left behind: the window's pixels on every step, and a saved file's
// bytes or the clipboard's pixels only on save and copy steps.
struct Step {
  std::string what;
  std::vector<std::uint32_t> screen;
  gui::Bytes saved;
  std::vector<std::uint32_t> copied;
};

// Starts the program with one set of speed-ups and plays the fixed script against it; the test
// compares two sessions step by step, so both must record the same steps in the same order.
class Session {
 public:
  Session(const SpeedUps& speedUps, const std::wstring& photo) : photo_(photo) {
    program_ = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
    ok_ = program_->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, speedUps);
    // After a failed start nothing else is set up, so callers check ok() before Play.
    if (!ok_) return;
    main_ = program_->backend.MainWindow();
    ::SetForegroundWindow(main_);
    Pump(100);
  }
  ~Session() {
    // The program goes first and its remaining messages are pumped, so its windows are gone before
    // the next session starts.
    program_.reset();
    Pump();
  }
  bool ok() const { return ok_; }

  // Each change goes through the program's windows or controls in a fixed order, and each is
  // followed by Record; Save and Copy also attach their output to the step they record.
  std::vector<Step> Play() {
    auto& f = program_->form;
    Record("start");
    Choose(27);
    Record("template 27 by the mouse");
    // Inside the picture frame, then over the panel on the right and onto the list.
    Press(f.透明标签1, 10, 10);
    Drag({{60, 80}, {200, 240}, {120, 300}, {330, 140}}, "dragged inside the picture");
    Drag({{420, 180}, {520, 200}, {600, 230}, {470, 170}}, "dragged onto the template list");
    Release();
    // The caption lies over the list while the template changes, by keyboard and by mouse.
    HWND list = Hwnd(f.列表框1);
    ::SetFocus(list);
    // The keys are posted rather than sent, so Record's pump delivers them before the screen is
    // read; three presses give three recorded steps.
    for (int i = 0; i < 3; ++i) {
      ::PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0x00500001);
      ::PostMessageW(list, WM_KEYUP, VK_DOWN, 0xC0500001);
      Record("template changed by the keyboard");
    }
    Choose(5);
    Record("template 5 by the mouse, under the caption");
    ::SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    Record("the list scrolled under the caption");
    Choose(27);
    Record("template 27 again");
    // A dropped photo, zoomed both ways.
    ::SendMessageW(Hwnd(f.图片框1), WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFiles({photo_})), 0);
    Record("a photo dropped");
    Click(f.按钮4);
    Record("enlarged");
    Click(f.按钮4);
    Record("enlarged again");
    Click(f.按钮5);
    Record("shrunk");
    Press(f.透明标签1, 5, 5);
    Drag({{100, 100}, {60, 260}}, "dragged over the zoomed photo");
    Release();
    // The caption's text, size, font and colour.
    ::SetWindowTextW(Hwnd(f.编辑框1), L"两行\r\nGlimwick");
    Record("two lines of text");
    Slide(f.滑块条1, 260);
    Record("wider");
    Slide(f.滑块条2, 70);
    Record("taller");
    Click(f.选择框1);
    Record("not bold");
    Slide(f.滑块条3, 70, true);
    Record("larger text");
    {
      // The hook lives only for the click that opens the font dialog; it picks the face and size,
      // and confirms the dialog.
      DialogCloser closer(IDOK, L"DejaVu Sans", L"20");
      Click(f.按钮2);
    }
    Record("a face from the font dialog");
    f.颜色选择器1.UserPickedColour(RGB(200, 30, 40));
    Record("red text");
    // Saved and copied, over the list and over the photo.
    Save("saved");
    Copy("copied");
    Press(f.透明标签1, 5, 5);
    Drag({{300, 200}}, "dragged back over the photo");
    Release();
    Save("saved again");
    Copy("copied again");
    Choose(11);
    Save("a template saved");
    Copy("a template copied");
    return steps_;
  }

 private:
  HWND Hwnd(const gui::Control& c) const { return program_->backend.HwndOf(c); }
  // Pumps first so posted input settles, then forces every pending paint of the main window and
  // its children before reading the client area.
  void Record(const std::string& what) {
    Pump(30);
    ::UpdateWindow(main_);
    ::RedrawWindow(main_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(10);
    steps_.push_back({what, ClientPixels(main_), {}, {}});
  }
  // Sets the list's selection and then sends the notification a user's click would send, since
  // LB_SETCURSEL alone raises none.
  void Choose(int index) {
    HWND list = Hwnd(program_->form.列表框1);
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
  }
  void Click(const gui::Control& c) { ::SendMessageW(Hwnd(c), BM_CLICK, 0, 0); }
  // Moves the trackbar's thumb, then sends its parent the scroll message a drag would; vertical
  // picks WM_VSCROLL over WM_HSCROLL.
  void Slide(const gui::Control& slider, int position, bool vertical = false) {
    HWND h = Hwnd(slider);
    ::SendMessageW(h, TBM_SETPOS, TRUE, position);
    ::SendMessageW(::GetParent(h), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                   reinterpret_cast<LPARAM>(h));
  }
  // The press goes to the caption in its own client coordinates; the moves and the release that
  // follow go to the main window.
  void Press(const gui::Control& caption, int x, int y) {
    ::SendMessageW(Hwnd(caption), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  }
  // Through each point in a few steps, recording the window at each point.
  void Drag(const std::vector<POINT>& points, const std::string& what) {
    for (const POINT& p : points) {
      for (int k = 1; k <= 4; ++k) {
        // Splits the way from the last point to p into four; for example, from (42,226) to (60,80)
        // the first step is (46,190), because integer division truncates toward zero.
        const POINT at{last_.x + (p.x - last_.x) * k / 4, last_.y + (p.y - last_.y) * k / 4};
        ::SendMessageW(main_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::UpdateWindow(main_);
      }
      // The end point is kept so the next Drag and the Release start from it.
      last_ = p;
      Record(what);
    }
  }
  void Release() { ::SendMessageW(main_, WM_LBUTTONUP, 0, MAKELPARAM(last_.x, last_.y)); }
  // Any .jpg that is new on the desktop since the click is taken as this save's file; if there is
  // none, saved stays empty.
  void Save(const std::string& what) {
    const std::set<std::wstring> before = DesktopPictures();
    Click(program_->form.按钮3);
    Record(what);
    for (const auto& name : DesktopPictures())
      if (!before.count(name)) steps_.back().saved = ReadAndDelete(DesktopFolder() + L"\\" + name);
  }
  void Copy(const std::string& what) {
    Click(program_->form.按钮1);
    Record(what);
    steps_.back().copied = ClipboardPixels();
  }

  std::wstring photo_;
  std::unique_ptr<app::Program> program_;
  HWND main_ = nullptr;
  bool ok_ = false;
  // Where the first drag starts, in the main window's client coordinates.
  POINT last_{42, 226};
  std::vector<Step> steps_;
};

// Writes a gradient as a JPEG to the temp folder: red follows x, green follows y, and blue is
// fixed at 0x60. For example, x=150 gives red 150*255/300 = 127. Both sessions then load the very
// same file.
std::wstring WritePhoto(const gui::win32::Imaging& imaging) {
  auto dib = gui::win32::Dib::Create(300, 220);
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 300; ++x)
      dib->pixels()[y * 300 + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 255 / 300) << 16 |
                                   static_cast<std::uint32_t>(y * 255 / 220) << 8 | 0x60u;
  const gui::Bytes jpeg = gui::win32::EncodeJpeg(imaging, *dib);
  wchar_t temp[MAX_PATH]{};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"speed-ups photo.jpg";
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD wrote = 0;
  ::WriteFile(h, jpeg.data(), static_cast<DWORD>(jpeg.size()), &wrote, nullptr);
  ::CloseHandle(h);
  return path;
}

// Counts pixels whose colour differs, ignoring the top byte; mismatched sizes give -1, which also
// fails the check for 0.
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
  return n;
}

// Plays the script once with default speed-ups and once with SpeedUps::None(), each in its own
// program, and then compares the two runs step by step.
TEST(SpeedUps, TheSameSessionLooksAndSavesTheSameWithoutThem) {
  gui::win32::ComInit com;
  std::wstring photo;
  std::vector<Step> fast, plain;
  {
    gui::win32::Imaging imaging;
    photo = WritePhoto(imaging);
  }
  {
    // Each session lives in its own block, so the first program is torn down before the second one
    // starts.
    Session session(SpeedUps{}, photo);
    ASSERT_TRUE(session.ok());
    fast = session.Play();
  }
  {
    Session session(SpeedUps::None(), photo);
    ASSERT_TRUE(session.ok());
    plain = session.Play();
  }
  ::DeleteFileW(photo.c_str());
  ASSERT_EQ(fast.size(), plain.size());
  int snapshots = 0;
  for (std::size_t i = 0; i < fast.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + ": " + fast[i].what);
    EXPECT_EQ(Differing(fast[i].screen, plain[i].screen), 0);
    EXPECT_EQ(fast[i].saved, plain[i].saved);
    EXPECT_EQ(fast[i].copied, plain[i].copied);
    // Adds one for each step that saved a file and one for each step that copied a picture; the
    // script has three saves and three copies.
    snapshots += !fast[i].saved.empty() + !fast[i].copied.empty();
  }
  // Every save and copy of the script took place.
  EXPECT_EQ(snapshots, 6);
}

}  // namespace
}  // namespace wintest
