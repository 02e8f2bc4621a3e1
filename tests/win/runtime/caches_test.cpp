// The run time's caches on a small form, each driven into the case where a
// cache that went by the wrong key would show something stale.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/control.h"
#include "platform/win32/backend.h"
#include "platform/win32/handles.h"
#include "platform/win32/pictures.h"
#include "tests/win/runtime/form_fixture.h"

namespace {

using gui::Control;
using gui::Kind;

// A window's client area once every pending paint is done.
std::vector<std::uint32_t> Shown(HWND h) {
  ::RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  wintest::Pump();
  return wintest::ClientPixels(h);
}

class CacheForm : public wintest::FormTest {
 protected:
  void SetUp() override {
    window.Configure(nullptr, {40, 40, 420, 260}, "Caches", {});
    caption.Configure(&window, {230, 20, 150, 60}, "", {});
    list.Configure(&window, {220, 10, 180, 200}, "", {});
    picture.Configure(&window, {10, 10, 160, 120}, "", {});
    list.SetItems({"one", "two", "three", "four", "five", "six"});
    ASSERT_TRUE(Create(L"CacheForm", 410, 220));
    ::SetForegroundWindow(backend->MainWindow());
    wintest::Pump();
  }
  // A picture with a sharp pattern, so any other resampling shows.
  std::shared_ptr<const gui::DecodedPicture> Pattern() {
    auto dib = gui::win32::Dib::Create(97, 61);
    for (int y = 0; y < 61; ++y)
      for (int x = 0; x < 97; ++x) dib->pixels()[y * 97 + x] = ((x / 3 + y / 2) % 2) ? 0xFF20A040u : 0xFFF0E0C0u;
    return std::make_shared<gui::win32::Win32Picture>(std::move(dib));
  }

  // Front to back: the caption box in front of the list.
  Control caption{Kind::CaptionBox, "caption"};
  Control list{Kind::ListBox, "list"};
  Control picture{Kind::PictureBox, "picture"};
};

TEST_F(CacheForm, APictureShownAtOneSizeThenAnotherThenTheFirstAgainDrawsTheFirst) {
  picture.SetDisplayMode(gui::DisplayMode::Scaled);
  auto pattern = Pattern();
  picture.SetPicture({1}, pattern);
  const auto& source = static_cast<const gui::win32::Win32Picture&>(*pattern).dib();
  HWND hPicture = backend->HwndOf(picture);
  // What the picture box must show at w x h: the picture resampled to that size.
  auto showsResampledAt = [&](int w, int h) {
    picture.SetWidth(w);
    picture.SetHeight(h);
    const std::vector<std::uint32_t> shown = Shown(hPicture);
    auto expected = gui::win32::ScaleDib(*imaging, source, w, h);
    if (!expected || shown.size() != static_cast<std::size_t>(w) * h) return false;
    for (std::size_t i = 0; i < shown.size(); ++i)
      if ((shown[i] & 0xFFFFFF) != (expected->pixels()[i] & 0xFFFFFF)) return false;
    return true;
  };
  EXPECT_TRUE(showsResampledAt(160, 120));
  EXPECT_TRUE(showsResampledAt(130, 90));
  EXPECT_TRUE(showsResampledAt(160, 120));
  // A new picture at the same size is not the old one's pixels either.
  auto other = gui::win32::Dib::Create(97, 61);
  std::fill(other->pixels(), other->pixels() + 97 * 61, 0xFF3050C0u);
  picture.SetPicture({2}, std::make_shared<gui::win32::Win32Picture>(std::move(other)));
  const std::vector<std::uint32_t> blue = Shown(hPicture);
  EXPECT_EQ(blue[0] & 0xFFFFFF, 0x3050C0u);
  EXPECT_EQ(blue[blue.size() / 2] & 0xFFFFFF, 0x3050C0u);
}

TEST_F(CacheForm, AListChangedWhileCoveredShowsItsChangeNotItsOldLooks) {
  HWND main = backend->MainWindow(), hList = backend->HwndOf(list);
  // Drawn whole once, so its looks are kept; then the caption box comes over it.
  caption.SetLeft(10);
  Shown(main);
  caption.SetLeft(230);
  Shown(main);
  // Changed under the caption box, then drawn again: a repaint answered from the
  // old image would show the old selection.
  ::SendMessageW(hList, LB_SETCURSEL, 2, 0);
  ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  wintest::Pump();
  caption.SetLeft(10);
  Shown(main);
  RECT item{};
  ::SendMessageW(hList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT inside{item.left + 60, (item.top + item.bottom) / 2};
  ::ClientToScreen(hList, &inside);
  RECT unselected{};
  ::SendMessageW(hList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&unselected));
  POINT other{unselected.left + 60, (unselected.top + unselected.bottom) / 2};
  ::ClientToScreen(hList, &other);
  gui::win32::WindowDc screen(nullptr);
  EXPECT_EQ(::GetPixel(screen.get(), inside.x, inside.y), ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(::GetPixel(screen.get(), other.x, other.y), ::GetSysColor(COLOR_WINDOW));
}

}  // namespace
