/*
 * Checks that InitProgramState fills a state's font setting with zeroed style flags, size 9 and a
 * fixed face name, and zeroes the drag state. It also checks that ReleaseProgramState leaves the
 * pointer null, even when repeated or when nothing was created. A dialog-driven fixture then
 * confirms that each accepted font choice replaces the face in both the state and the caption
 * label.
 */
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "fakes.h"

namespace {

TEST(ProgramState, InitGivesZeroesThenSizeNineAndSongTi) {
  app::ProgramState state;
  // A default-constructed state holds no font setting until InitProgramState allocates one.
  EXPECT_EQ(state.chosenFont, nullptr);
  app::InitProgramState(state);
  ASSERT_NE(state.chosenFont, nullptr);
  const gui::FontSetting& f = *state.chosenFont;
  EXPECT_EQ(f.reserved, 0);
  EXPECT_EQ(f.bold, 0);
  EXPECT_EQ(f.italic, 0);
  EXPECT_EQ(f.underline, 0);
  EXPECT_EQ(f.strikeout, 0);
  EXPECT_EQ(f.size, 9);
  EXPECT_EQ(f.faceName, std::optional<std::string>("宋体"));
  EXPECT_EQ(state.drag.isDragging, 0);
  EXPECT_EQ(state.drag.pressX, 0);
  EXPECT_EQ(state.drag.pressY, 0);
  app::ReleaseProgramState(state);
}

TEST(ProgramState, ReleaseFreesTheSettingAndASecondReleaseIsHarmless) {
  app::ProgramState state;
  app::InitProgramState(state);
  app::ReleaseProgramState(state);
  EXPECT_EQ(state.chosenFont, nullptr);
  // A second release meets a null pointer and must leave it null rather than free it again.
  app::ReleaseProgramState(state);
  EXPECT_EQ(state.chosenFont, nullptr);

  app::ProgramState never;
  app::ReleaseProgramState(never);  // released without ever being created
  EXPECT_EQ(never.chosenFont, nullptr);
}

using ProgramStateFontDialog = fakes::EditorFixture;

TEST_F(ProgramStateFontDialog, EachConfirmedDialogReplacesTheFace) {
  for (const char* face : {"楷体", "黑体"}) {
    // The fake backend answers the next font dialog with this setting, so a click on the button
    // confirms it.
    backend.scriptedChoice = {.size = 14, .bold = 0, .italic = 0, .underline = 0, .strikeout = 0, .faceName = face};
    form.按钮2.UserClicked();
    EXPECT_EQ(state.chosenFont->faceName, std::optional<std::string>(face));
    EXPECT_EQ(form.透明标签1.Font().setting.faceName, std::optional<std::string>(face));
  }
  // Each click opens one dialog, so the two faces give two calls.
  EXPECT_EQ(backend.dialogCalls, 2);
}

}  // namespace
