// Running out of memory in the middle of an operation: every large allocation
// the operation makes is failed in turn, and each time the operation either
// succeeds or fails as a whole, and the program goes on.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "platform/win32/allocation.h"
#include "platform/win32/jpeg_encoder.h"
#include "platform/win32/pictures.h"
#include "tests/win/win_fixture.h"

namespace wintest {
namespace {

using gui::win32::FailLargeAllocations;
using gui::win32::PendingAllocationFaults;

// Records the desktop pictures present before each test, so TearDown can delete any that the
// test's saves added. It also removes the photo that WritePhoto leaves in the temp folder.
class OutOfMemoryTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    savedBefore = DesktopPictures();
  }
  void TearDown() override {
    // Disarms faults first with a count of 0, so a test that stopped midway cannot leave a fault
    // armed for the cleanup that follows.
    FailLargeAllocations(0);
    for (const auto& name : DesktopPictures())
      if (!savedBefore.count(name)) ::DeleteFileW((DesktopFolder() + L"\\" + name).c_str());
    if (!photo.empty()) ::DeleteFileW(photo.c_str());
    ProgramTest::TearDown();
  }

  // Runs `operation` with its first, second, ... large allocation failing, until
  // one run meets no fault; `check(failed)` judges each run. Returns how many
  // runs had a fault strike.
  int EachAllocationFailing(const std::function<void()>& operation, const std::function<void(int)>& check) {
    // Run skip arms one fault that strikes after skip large allocations have passed: skip 0 fails
    // the first, skip 2 the third. A pending count of zero afterwards means the fault was used. If
    // it is still pending, the operation made fewer than skip + 1 large allocations, so this run
    // was clean and every earlier allocation has had its turn to fail.
    int struck = 0;
    for (int skip = 0; skip < 40; ++skip) {
      SCOPED_TRACE("large allocation " + std::to_string(skip + 1) + " fails");
      FailLargeAllocations(1, skip);
      operation();
      const bool hit = PendingAllocationFaults() == 0;
      // Disarming and pumping before check lets check judge the settled state with nothing armed,
      // and the final clean run is judged too.
      FailLargeAllocations(0);
      Pump(10);
      check(skip);
      // The clean run is not counted in the result; only runs where the fault struck are.
      if (!hit) return struck;
      ++struck;
    }
    ADD_FAILURE() << "the operation kept allocating";
    return struck;
  }

  // SendMessageW returns only after the button has handled the click, so its work happens while
  // the fault is armed.
  void Press(const gui::Control& button) { ::SendMessageW(Hwnd(button), BM_CLICK, 0, 0); }

  // A photo large enough that reading, decoding and converting it each allocate a lot.
  std::wstring WritePhoto(int width, int height) {
    // The pixel pattern changes with both x and y, and the EXPECT_GE below checks that the JPEG
    // itself reaches the large-allocation size, so even reading the file is one of the allocations
    // that can fail.
    auto dib = gui::win32::Dib::Create(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        dib->pixels()[static_cast<std::size_t>(y) * width + x] =
            0xFF000000u | static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF) << 16 |
            static_cast<std::uint32_t>((x ^ y) & 0xFF) << 8 | static_cast<std::uint32_t>((x * y) & 0xFF);
    const gui::Bytes jpeg = gui::win32::EncodeJpeg(program->imaging, *dib);
    wchar_t temp[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, temp);
    // A fixed name in the temp folder; TearDown deletes it.
    photo = std::wstring(temp) + L"out-of-memory photo.jpg";
    HANDLE h = ::CreateFileW(photo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD wrote = 0;
    ::WriteFile(h, jpeg.data(), static_cast<DWORD>(jpeg.size()), &wrote, nullptr);
    ::CloseHandle(h);
    EXPECT_GE(jpeg.size(), gui::win32::kLargeAllocation);
    return photo;
  }

  // The program still answers: a template choice takes effect.
  void StillAnswers() {
    // Templates 11 and 27 must give widths 347 and 400. Choosing both means the second choice has
    // to change something to pass.
    ChooseTemplate(11);
    Pump(20);
    EXPECT_EQ(program->form.图片框1.Width(), 347);
    ChooseTemplate(27);
    Pump(20);
    EXPECT_EQ(program->form.图片框1.Width(), 400);
  }

  std::set<std::wstring> savedBefore;
  std::wstring photo;
};

TEST_F(OutOfMemoryTest, ADropThatRunsOutOfMemoryLeavesThePictureAsItWas) {
  auto& area = program->form.图片框1;
  // Template 27 gives the 400 x 400 area that a failed drop must leave as it was.
  ChooseTemplate(27);
  const gui::Bytes before = area.PictureBytes();
  const std::wstring path = WritePhoto(1200, 900);
  const int struck = EachAllocationFailing(
      [&] {
        ::SendMessageW(Hwnd(area), WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFiles({path})), 0);
      },
      [&](int) {
        // Each run either shows the whole 1200 x 900 photo with its label, or leaves the area at
        // 400 x 400 with its label and bytes unchanged; there is no third outcome.
        const bool shown = area.Width() == 1200;
        if (shown) {
          EXPECT_EQ(area.Height(), 900);
          EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：1200");
        } else {
          EXPECT_EQ(area.Width(), 400);
          EXPECT_EQ(area.Height(), 400);
          EXPECT_EQ(Text(Hwnd(program->form.标签1)), L"图片宽度：400");
          EXPECT_EQ(area.PictureBytes(), before);
        }
      });
  // Reading the file, the pixels and the decoder's rows: each can run out.
  EXPECT_GE(struck, 3);
  // The last, clean run must have shown the photo.
  EXPECT_EQ(area.Width(), 1200);
  StillAnswers();
}

TEST_F(OutOfMemoryTest, AZoomedPictureThatCannotBeResampledIsStillDrawn) {
  auto& area = program->form.图片框1;
  ChooseTemplate(27);
  // One press of 按钮4 takes the area from 400 to 440 wide before faults begin.
  Press(program->form.按钮4);
  Pump(50);
  ASSERT_EQ(area.Width(), 440);
  HWND h = Hwnd(area);
  // Each failed repaint is a new size, so nothing resampled before can be reused.
  const int struck = EachAllocationFailing(
      [&] {
        // UpdateWindow makes the WM_PAINT for the new size run now, while the fault is still
        // armed.
        Press(program->form.按钮5);
        ::UpdateWindow(h);
      },
      [&](int) {
        RECT pending{};
        // An empty update region means the paint completed rather than being abandoned.
        EXPECT_FALSE(::GetUpdateRect(h, &pending, FALSE)) << "the repaint was left unfinished";
        // The picture is there, not the empty area's background.
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        int painted = 0;
        // Samples the row a third of the way down, every 37 pixels, 10 in from each side. On a
        // 400-wide area that is 11 samples, x = 10 to 380, and more than three must differ from
        // the button-face colour.
        for (int x = 10; x < area.Width() - 10; x += 37) painted += ScreenPixel(h, x, area.Height() / 3) != face;
        EXPECT_GT(painted, 3);
      });
  EXPECT_GE(struck, 1);
  StillAnswers();
}

TEST_F(OutOfMemoryTest, ASaveThatRunsOutOfMemoryReportsFailureAndLeavesNoFile) {
  auto& f = program->form;
  ChooseTemplate(27);
  Press(f.按钮4);
  Pump(50);
  // seen starts from the pictures present before the test and moves on after each run, so added
  // counts only the files this run left.
  std::set<std::wstring> seen = savedBefore;
  int failures = 0;
  const int struck = EachAllocationFailing([&] { Press(f.按钮3); },
                                           [&](int) {
                                             std::set<std::wstring> now = DesktopPictures();
                                             const std::size_t added = now.size() - seen.size();
                                             const std::wstring caption = Text(Hwnd(f.按钮3));
                                             // The 按钮3 caption reports the outcome: 保存失败!! must
                                             // come with no new file, and any other caption must
                                             // be 保存成功!! with exactly one.
                                             if (caption == L"保存失败!!") {
                                               ++failures;
                                               EXPECT_EQ(added, 0u);
                                             } else {
                                               EXPECT_EQ(caption, L"保存成功!!");
                                               EXPECT_EQ(added, 1u);
                                             }
                                             seen = now;
                                           });
  EXPECT_GE(struck, 1);
  EXPECT_GE(failures, 1);
  // The last, clean run must have saved.
  EXPECT_EQ(Text(Hwnd(f.按钮3)), L"保存成功!!");
  StillAnswers();
}

TEST_F(OutOfMemoryTest, ACopyThatRunsOutOfMemoryReportsFailureAndKeepsTheClipboard) {
  auto& f = program->form;
  ChooseTemplate(27);
  const std::wstring earlier = L"what the user copied before";
  // Replaces the clipboard with known text before every run, so each check can tell whether that
  // run's copy replaced it.
  auto putText = [&] {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, (earlier.size() + 1) * sizeof(wchar_t));
    std::memcpy(::GlobalLock(text), earlier.c_str(), (earlier.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(text);
    ::SetClipboardData(CF_UNICODETEXT, text);
    ::CloseClipboard();
  };
  int failures = 0;
  const int struck = EachAllocationFailing(
      [&] {
        putText();
        Press(f.按钮1);
      },
      [&](int) {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        const bool hasBitmap = ::IsClipboardFormatAvailable(CF_BITMAP);
        HANDLE text = ::GetClipboardData(CF_UNICODETEXT);
        // The text is copied into held while the handle is locked, before the clipboard is closed.
        const std::wstring held = text ? static_cast<const wchar_t*>(::GlobalLock(text)) : L"";
        if (text) ::GlobalUnlock(text);
        ::CloseClipboard();
        // A failed copy must leave no bitmap and the earlier text intact; a success must leave a
        // bitmap.
        if (Text(Hwnd(f.按钮1)) == L"复制失败!!") {
          ++failures;
          EXPECT_FALSE(hasBitmap);
          EXPECT_EQ(held, earlier);
        } else {
          EXPECT_EQ(Text(Hwnd(f.按钮1)), L"复制成功!!");
          EXPECT_TRUE(hasBitmap);
        }
      });
  EXPECT_GE(struck, 2);
  EXPECT_GE(failures, 1);
  StillAnswers();
}

}  // namespace
}  // namespace wintest
