#include <windows.h>

#include "app/program_entry.h"

#ifndef GW_INVITATION_ADDRESS
#error "GW_INVITATION_ADDRESS is set by the build"
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  return app::ProgramEntry(instance, show, GW_INVITATION_ADDRESS);
}
