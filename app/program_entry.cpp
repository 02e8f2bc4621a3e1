/*
 * Constructs a Program inside COM, whose constructor fills the font state, lays out the form and
 * binds handlers; Start then creates the window and RunEventLoop pumps messages until quit.
 */
#include "app/program_entry.h"

#include "platform/win32/handles.h"
#include "resources/resource_ids.h"
#include "ui/bindings.h"

namespace app {

Program::Program(std::string invitationAddress)
    : editor{form, services, user32, state, std::move(invitationAddress)} {
  InitProgramState(state);
  ui::ApplyLayout(form);
  ui::BindHandlers(editor);
}

Program::~Program() { ReleaseProgramState(state); }

bool Program::Start(HINSTANCE instance, int show, const gui::win32::SpeedUps& speedUps) {
  gui::win32::CreateArgs args;
  args.speedUps = speedUps;
  args.instance = instance;
  args.show = show;
  args.iconId = GW_IDI_APP;
  args.minClientWidth = ui::kMinClientWidth;
  args.minClientHeight = ui::kMinClientHeight;
  args.classPrefix = L"Glimwick";
  return backend.Create(args);
}

int Program::RunEventLoop() {
  MSG msg{};
  // GetMessageW gives 0 for WM_QUIT and -1 on error; either ends the loop.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    HWND main = backend.MainWindow();
    // Keyboard navigation for the main window, such as Tab, is consumed here and skips dispatch.
    if (main && ::IsDialogMessageW(main, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}

int ProgramEntry(HINSTANCE instance, int show, const std::string& invitationAddress,
                 const gui::win32::SpeedUps& speedUps) {
  gui::win32::ComInit com;
  {
    // The font setting is created before the window and released once the loop has returned.
    Program program(invitationAddress);
    // A failed Start returns 1; leaving the block still destroys the Program before COM ends.
    if (!program.Start(instance, show, speedUps)) return 1;
    program.RunEventLoop();
  }
  return 0;
}

}  // namespace app
