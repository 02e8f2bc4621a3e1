#include <windows.h>

#include "app/program_entry.h"

#ifndef GW_INVITATION_ADDRESS
#error "GW_INVITATION_ADDRESS is set by the build"
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // Every speed-up of the run time; the builds the benchmark times beside the
  // program, to show what they save, go without one of them or without any.
  gui::win32::SpeedUps speedUps;
#if defined(GW_WITHOUT_SPEED_UPS)
  speedUps = gui::win32::SpeedUps::None();
#elif defined(GW_WITHOUT_SPEED_UP)
  speedUps.GW_WITHOUT_SPEED_UP = false;
#endif
  return app::ProgramEntry(instance, show, GW_INVITATION_ADDRESS, speedUps);
}
