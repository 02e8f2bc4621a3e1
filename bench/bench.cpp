// In-process figure of the benchmark: the program's own share of a template
// switch. The real window and controls run as in the product; the list box's
// highlight is moved first (untimed), then the timer covers what the program
// does with the notification: its handler and every repaint that follows,
// flushed to GDI. Key to pixels, the list's own work and the X server are
// measured from outside by bench/run.sh.
//
//   gw_bench.exe share     prints "@share_median=", "@share_p90=", "@share_runs="
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "assets/templates/template_table.h"
#include "platform/win32/handles.h"

namespace {

double Now() {
  static const double ticksPerMs = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / ticksPerMs;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void Drain() {
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
}

// Every window with a pending update region paints before this returns.
void PaintNow(HWND main) {
  ::RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::GdiFlush();
}

int Share() {
  auto program = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
  if (!program->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL)) return 2;
  HWND main = program->backend.MainWindow();
  HWND list = program->backend.HwndOf(program->form.列表框1);
  if (!main || !list) return 2;
  PaintNow(main);
  Drain();
  std::vector<double> times;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < templates::kTemplateCount; ++i) {
      ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      PaintNow(main);
      const double t0 = Now();
      ::SendMessageW(main, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      PaintNow(main);
      const double dt = Now() - t0;
      if (round > 0) times.push_back(dt);  // the first round decodes each picture for the first time
    }
    Drain();
  }
  program.reset();
  Drain();
  std::printf("@share_median=%.3f\n@share_p90=%.3f\n@share_min=%.3f\n@share_max=%.3f\n@share_runs=%zu\n",
              Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 0), Percentile(times, 1), times.size());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  gui::win32::ComInit com;
  if (argc > 1 && std::wstring(argv[1]) == L"share") return Share();
  std::fprintf(stderr, "usage: gw_bench share\n");
  return 1;
}
