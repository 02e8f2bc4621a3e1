/*
 * Drives the editor's save, copy and invitation handlers through clicks on the form's buttons, and
 * checks what those handlers ask of the recording fakes. Save tests read the names FakeServices
 * was asked to write, what it actually wrote, and the captions left on 按钮3 and 按钮1. Copy tests
 * compare FakeUser32's ordered log against a fixed sequence of foreground window, thread attach,
 * focus and clipboard calls. Each test starts from a fresh EditorFixture whose logs are empty
 * after window creation, so every recorded call comes from that test's clicks. Parameterised
 * suites make a first successful click, then apply a failure through an arrange callback before
 * clicking again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fakes.h"

namespace {

using Strings = std::vector<std::string>;

// Desktop folder plus the date-time text of the fixture's default clock, without an extension; the
// first test ties it to DesktopFolder and DateTimeText so the other tests can spell file names
// from it.
const std::string kStem = "C:/Users/me/Desktop/2026年12月14日17时05分09秒";

// ---- Save

using Save = fakes::EditorFixture;

TEST_F(Save, WritesTheSnapshotUnderTheDesktopDateTimeName) {
  form.按钮3.UserClicked();

  const std::string path = kStem + ".jpg";
  // Checks the literal against the services' own desktop and clock, so a changed default in the
  // fakes fails here first.
  EXPECT_EQ(path, *services.desktop + "/" + gui::DateTimeText(services.now) + ".jpg");
  ASSERT_EQ(services.written.size(), 1u);
  EXPECT_EQ(services.written.at(path), services.snapshot);
  // 379 by 384 is the picture area's size from the layout table; the snapshot is taken of 图片框1's
  // handle at that size.
  EXPECT_EQ(services.snapshotCalls, (std::vector<std::tuple<gui::NativeHandle, int, int>>{
                                        {HandleOf(form.图片框1), 379, 384}}));
  EXPECT_EQ(form.按钮3.Text(), "保存成功!!");
  // Saving changes only 按钮3's caption; 按钮1 keeps its idle caption.
  EXPECT_EQ(form.按钮1.Text(), "复制图片");
  // The name is fixed by the time read before the snapshot is taken.
  const auto at = [&](const std::string& call) {
    // Finds the first logged call that starts with the given prefix. A missing call yields end(),
    // which is not less than any real entry, so the ordering checks below fail.
    return std::find_if(services.calls.begin(), services.calls.end(),
                        [&](const std::string& c) { return c.rfind(call, 0) == 0; });
  };
  EXPECT_LT(at("Now()"), at("SnapshotWindow("));
  EXPECT_LT(at("SnapshotWindow("), at("WriteNewFile("));
}

TEST_F(Save, SnapshotTakesTheAreaAtItsCurrentSize) {
  // Entry 11 sizes the area to 347 by 231, and one 按钮4 click then makes it 381 by 254; the
  // snapshot must use that size, not the layout's 379 by 384.
  form.列表框1.UserSelected(11);
  form.按钮4.UserClicked();
  form.按钮3.UserClicked();
  ASSERT_EQ(services.snapshotCalls.size(), 1u);
  EXPECT_EQ(services.snapshotCalls[0], std::make_tuple(HandleOf(form.图片框1), 381, 254));
}

TEST_F(Save, TakenNamesGetTheNextNumber) {
  // The plain name and the (2) name are taken, so WriteNewFile returns Exists twice and the save
  // must go on to (3); numbering starts at 2, not 1.
  services.existing = {kStem + ".jpg", kStem + " (2).jpg"};
  form.按钮3.UserClicked();
  EXPECT_EQ(services.writeAttempts, (Strings{kStem + ".jpg", kStem + " (2).jpg", kStem + " (3).jpg"}));
  EXPECT_EQ(services.written.count(kStem + " (3).jpg"), 1u);
  EXPECT_EQ(form.按钮3.Text(), "保存成功!!");
}

TEST_F(Save, TwoSavesInOneSecondKeepTheFirstFile) {
  services.snapshot = fakes::ToBytes("first");
  form.按钮3.UserClicked();
  // The first click wrote the plain name and the fake marked it existing, so this click in the
  // same clock second must land on (2) rather than overwrite.
  services.snapshot = fakes::ToBytes("second");
  form.按钮3.UserClicked();
  EXPECT_EQ(services.written.at(kStem + ".jpg"), fakes::ToBytes("first"));
  EXPECT_EQ(services.written.at(kStem + " (2).jpg"), fakes::ToBytes("second"));
  EXPECT_EQ(form.按钮3.Text(), "保存成功!!");
}

// One failure cause: a name that becomes the test id, and a callback that breaks FakeServices
// after the first, successful save.
struct SaveFailure {
  const char* name;
  std::function<void(fakes::FakeServices&)> arrange;
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const SaveFailure& x, std::ostream* os) { *os << x.name; }

class SaveFails : public fakes::EditorFixture, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(SaveFails, ReportsFailureAndWritesNothing) {
  form.按钮3.UserClicked();  // an earlier success caption must not survive
  ASSERT_EQ(form.按钮3.Text(), "保存成功!!");
  // Files written by the first save; the failing save must add or change none of them.
  const auto before = services.written;
  // Only the failing click's attempts are checked for repeated names.
  services.writeAttempts.clear();
  GetParam().arrange(services);

  form.按钮3.UserClicked();

  EXPECT_EQ(form.按钮3.Text(), "保存失败!!");
  EXPECT_EQ(services.written, before);
  // However it fails, it never tries one name twice.
  const std::set<std::string> distinct(services.writeAttempts.begin(), services.writeAttempts.end());
  EXPECT_EQ(distinct.size(), services.writeAttempts.size());
  EXPECT_EQ(form.按钮1.Text(), "复制图片");
}

// NoDesktop and EmptyDesktop cover an absent folder and an empty one. WriteFails also moves the
// clock to second 10, so the first name tried is not the one already written; the failure then
// comes from the write itself rather than from Exists. EveryNameTaken makes every attempt return
// Exists, so the handler must give up on its own.
INSTANTIATE_TEST_SUITE_P(
    Causes, SaveFails,
    ::testing::Values(SaveFailure{"NoDesktop", [](fakes::FakeServices& s) { s.desktop.reset(); }},
                      SaveFailure{"EmptyDesktop", [](fakes::FakeServices& s) { s.desktop = ""; }},
                      SaveFailure{"EmptySnapshot", [](fakes::FakeServices& s) { s.snapshot.clear(); }},
                      SaveFailure{"WriteFails", [](fakes::FakeServices& s) { s.now.second = 10; s.writeFails = true; }},
                      SaveFailure{"EveryNameTaken", [](fakes::FakeServices& s) { s.everyNameTaken = true; }}),
    [](const ::testing::TestParamInfo<SaveFailure>& info) { return std::string(info.param.name); });

// ---- Copy

struct CopyRoute {
  const char* name;
  // Returned by GetForegroundWindow and looked up in windowThreads.
  gui::NativeHandle foreground;
  std::uint32_t foregroundThread;  // 0: the window is unknown
  // Returned by GetFocus; the clipboard must be opened with this handle as its owner.
  gui::NativeHandle focus;
  Strings focusCalls;  // between GetWindowThreadProcessId and OpenClipboard
};

void PrintTo(const CopyRoute& x, std::ostream* os) { *os << x.name; }

class CopySequence : public fakes::EditorFixture, public ::testing::WithParamInterface<CopyRoute> {};

TEST_P(CopySequence, OpensTheClipboardOnTheForegroundThreadsFocus) {
  const CopyRoute r = GetParam();
  user32.foreground = r.foreground;
  // Replaces the fake's default map so only the route's window has a thread; the current thread
  // stays at the fake's default, 3.
  user32.windowThreads = {{r.foreground, r.foregroundThread}};
  user32.focus = r.focus;

  form.按钮1.UserClicked();

  // Expected log: the foreground window and both thread ids, then the route's focus calls, then
  // the clipboard sequence. That sequence uses format 2 (CF_BITMAP) and handle 23130, the default
  // pictureHandle 0x5A5A, and closes the clipboard last.
  Strings want{"GetForegroundWindow()", "GetCurrentThreadId()",
               "GetWindowThreadProcessId(" + std::to_string(r.foreground) + ")"};
  want.insert(want.end(), r.focusCalls.begin(), r.focusCalls.end());
  want.insert(want.end(), {"OpenClipboard(" + std::to_string(r.focus) + ")", "EmptyClipboard()",
                           "SetClipboardData(2,23130)", "CloseClipboard()"});
  EXPECT_EQ(user32.log, want);
  EXPECT_EQ(form.按钮1.Text(), "复制成功!!");
  EXPECT_EQ(form.按钮3.Text(), "保存到桌面");
  EXPECT_EQ(services.snapshotCalls, (std::vector<std::tuple<gui::NativeHandle, int, int>>{
                                        {HandleOf(form.图片框1), 379, 384}}));
  // The snapshot bytes are loaded once into one picture object, whose Handle property supplies the
  // bitmap handed to SetClipboardData.
  EXPECT_EQ(services.pictureLoads, std::vector<gui::Bytes>{services.snapshot});
  EXPECT_EQ(services.pictureObjectsMade, 1);
  EXPECT_EQ(services.pictureObjectsAlive, 0);  // released by the end of the copy
}

// SameThread: the foreground window's thread equals ours (3), so focus is read without attaching.
// OtherThread: thread 7 is attached to 3 around GetFocus and detached afterwards.
INSTANTIATE_TEST_SUITE_P(
    Threads, CopySequence,
    ::testing::Values(CopyRoute{"SameThread", 100, 3, 200, {"GetFocus()"}},
                      CopyRoute{"OtherThread", 100, 7, 200,
                                {"AttachThreadInput(7,3,1)", "GetFocus()", "AttachThreadInput(7,3,0)"}},
                      // No foreground window: its thread id 0 differs from ours.
                      CopyRoute{"NoForegroundWindow", 0, 0, 0,
                                {"AttachThreadInput(0,3,1)", "GetFocus()", "AttachThreadInput(0,3,0)"}}),
    [](const ::testing::TestParamInfo<CopyRoute>& info) { return std::string(info.param.name); });

struct CopyFailure {
  const char* name;
  // Breaks the services, user32 or both after the first successful copy.
  std::function<void(fakes::FakeServices&, fakes::FakeUser32&)> arrange;
  bool opens;  // whether the clipboard gets opened at all
};

void PrintTo(const CopyFailure& x, std::ostream* os) { *os << x.name; }

class CopyFails : public fakes::EditorFixture, public ::testing::WithParamInterface<CopyFailure> {};

TEST_P(CopyFails, ReportsFailureAndLeavesTheClipboardClosed) {
  const CopyFailure f = GetParam();
  form.按钮1.UserClicked();  // an earlier success caption must not survive
  ASSERT_EQ(form.按钮1.Text(), "复制成功!!");
  // Drops the first copy's log; lastBitmap still holds that copy's 23130.
  user32.log.clear();
  f.arrange(services, user32);

  form.按钮1.UserClicked();

  EXPECT_EQ(form.按钮1.Text(), "复制失败!!");
  // Counts exact matches of a whole logged call.
  const auto count = [&](const std::string& call) { return std::count(user32.log.begin(), user32.log.end(), call); };
  const bool opened = std::any_of(user32.log.begin(), user32.log.end(),
                                  [](const std::string& c) { return c.rfind("OpenClipboard(", 0) == 0; });
  EXPECT_EQ(opened, f.opens);
  // A clipboard that opened must be closed exactly once, and as the very last call, even when
  // emptying it or setting data failed.
  if (f.opens && user32.openClipboardOk) {
    EXPECT_EQ(count("CloseClipboard()"), 1);
    EXPECT_EQ(user32.log.back(), "CloseClipboard()");
  } else {
    // A clipboard that was not opened is neither emptied nor written.
    EXPECT_EQ(count("EmptyClipboard()"), 0);
    EXPECT_EQ(user32.lastBitmap, gui::NativeHandle{23130});  // still the first copy's
  }
  // The picture object is released on every failure path too, including when a clipboard call
  // fails after the object was made.
  EXPECT_EQ(services.pictureObjectsAlive, 0);
  EXPECT_EQ(form.按钮3.Text(), "保存到桌面");
}

// EmptySnapshot, SnapshotDoesNotLoad and NoPictureObject fail before OpenClipboard is called.
// OpenClipboardFails reaches OpenClipboard but gets false, so it takes the not-opened branch.
// EmptyClipboardFails and SetClipboardDataFails open the clipboard and must still close it.
INSTANTIATE_TEST_SUITE_P(
    Causes, CopyFails,
    ::testing::Values(
        CopyFailure{"EmptySnapshot", [](fakes::FakeServices& s, fakes::FakeUser32&) { s.snapshot.clear(); }, false},
        CopyFailure{"OpenClipboardFails", [](fakes::FakeServices&, fakes::FakeUser32& u) { u.openClipboardOk = false; }, true},
        CopyFailure{"EmptyClipboardFails", [](fakes::FakeServices&, fakes::FakeUser32& u) { u.emptyClipboardOk = false; }, true},
        CopyFailure{"SetClipboardDataFails", [](fakes::FakeServices&, fakes::FakeUser32& u) { u.setClipboardDataOk = false; }, true},
        CopyFailure{"SnapshotDoesNotLoad", [](fakes::FakeServices& s, fakes::FakeUser32&) { s.pictureLoadResult = false; }, false},
        CopyFailure{"NoPictureObject", [](fakes::FakeServices& s, fakes::FakeUser32&) { s.makePictureObjectFails = true; }, false}),
    [](const ::testing::TestParamInfo<CopyFailure>& info) { return std::string(info.param.name); });

using Copy = fakes::EditorFixture;

TEST_F(Copy, BitmapHandleIsTheLow32BitsOfTheTruncatedProperty) {
  struct Case {
    double property;
    std::uint32_t low;
  };
  // 23130.9 shows truncation rather than rounding. 2^32 + 0x1234 keeps only its low 32 bits,
  // 0x1234. 3000000000 lies above the signed 32-bit range, yet must come through whole.
  const Case cases[] = {{23130.0, 23130}, {23130.9, 23130}, {4294967296.0 + 0x1234, 0x1234}, {3000000000.0, 3000000000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    services.pictureHandle = c.property;
    // Cleared each round so a handle left by the previous case cannot pass.
    user32.lastBitmap = 0;
    form.按钮1.UserClicked();
    EXPECT_EQ(static_cast<std::uint32_t>(user32.lastBitmap), c.low);
    EXPECT_EQ(form.按钮1.Text(), "复制成功!!");
  }
}

// Both success captions stand side by side; only choosing a template (index 0) returns both
// buttons to their idle captions.
TEST_F(Copy, SaveAndCopyCaptionsStandTogetherUntilATemplateIsChosen) {
  form.按钮3.UserClicked();
  form.按钮1.UserClicked();
  EXPECT_EQ(form.按钮3.Text(), "保存成功!!");
  EXPECT_EQ(form.按钮1.Text(), "复制成功!!");
  form.列表框1.UserSelected(0);
  EXPECT_EQ(form.按钮3.Text(), "保存到桌面");
  EXPECT_EQ(form.按钮1.Text(), "复制图片");
}

// ---- Invitation

using Invitation = fakes::EditorFixture;

// Each click opens kAddress anew; the click writes no control property and makes no user32 call.
TEST_F(Invitation, EachClickOpensTheAddress) {
  form.加入交流群.UserClicked();
  form.加入交流群.UserClicked();
  EXPECT_EQ(services.openedAddresses, (Strings{kAddress, kAddress}));
  EXPECT_TRUE(backend.writes.empty());
  EXPECT_TRUE(user32.log.empty());
}

}  // namespace
