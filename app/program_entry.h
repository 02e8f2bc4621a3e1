#pragma once
// The program assembled: state, window, run time services and handlers.
#include <windows.h>

#include <string>

#include "app/program_state.h"
#include "editor/editor.h"
#include "platform/win32/backend.h"
#include "platform/win32/pictures.h"
#include "platform/win32/services.h"
#include "ui/main_form.h"

namespace app {

class Program {
 public:
  explicit Program(std::string invitationAddress);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Creates the main window with its controls and shows it; created runs inside.
  bool Start(HINSTANCE instance, int show, const gui::win32::SpeedUps& speedUps = {});
  // Runs the event loop until the main window has been closed.
  int RunEventLoop();

  ui::MainForm form;
  ProgramState state;
  // Declared before everything that uses it, so it is released after them, still inside COM.
  gui::win32::Imaging imaging;
  gui::win32::Win32Backend backend{form.window, imaging};
  gui::win32::Win32Services services{backend, imaging};
  gui::win32::Win32User32 user32;
  editor::Editor editor;
};

// Start-up, the event loop and the end; gives the exit code.
int ProgramEntry(HINSTANCE instance, int show, const std::string& invitationAddress,
                 const gui::win32::SpeedUps& speedUps = {});

}  // namespace app
