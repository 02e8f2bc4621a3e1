// In-process figures of the benchmark: the program's own share of a template
// switch, and of its start-up. The real window and controls run as in the
// product. For a switch the list box's highlight is moved first (untimed), then
// the timer covers what the program does with the notification: its handler and
// every repaint that follows, flushed to GDI. For a start-up it covers making the
// window with every control and painting all of it, flushed to GDI. Key to
// pixels, the list's own work and the X server are measured from outside by
// bench/run.sh. Either can be timed without one of the run time's speed-ups, or
// without any ("all"), to show what they save.
//
//   gw_bench.exe share [--without NAME|all]   prints "@share_median=", "@share_p90=", ...
//   gw_bench.exe start [--without NAME|all]   prints "@start_median=", "@start_p90=", ...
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

void Print(const char* name, const std::vector<double>& times) {
  std::printf("@%s_median=%.3f\n@%s_p90=%.3f\n@%s_min=%.3f\n@%s_max=%.3f\n@%s_runs=%zu\n", name,
              Percentile(times, 0.5), name, Percentile(times, 0.9), name, Percentile(times, 0), name,
              Percentile(times, 1), name, times.size());
}

int Share(const gui::win32::SpeedUps& speedUps) {
  auto program = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
  if (!program->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, speedUps)) return 2;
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
  Print("share", times);
  return 0;
}

int Start(const gui::win32::SpeedUps& speedUps) {
  std::vector<double> times;
  for (int round = 0; round < 21; ++round) {
    const double t0 = Now();
    auto program = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
    if (!program->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL, speedUps)) return 2;
    PaintNow(program->backend.MainWindow());
    const double dt = Now() - t0;
    if (round > 0) times.push_back(dt);  // the first one loads and warms what every later one finds ready
    program.reset();
    Drain();
  }
  Print("start", times);
  return 0;
}

// "--without NAME": every speed-up but NAME; "--without all": none.
bool ParseSpeedUps(int argc, wchar_t** argv, gui::win32::SpeedUps& speedUps) {
  if (argc < 4 || std::wstring(argv[2]) != L"--without") return argc == 2;
  const std::wstring name = argv[3];
  gui::win32::SpeedUps none = gui::win32::SpeedUps::None();
  const struct {
    const wchar_t* name;
    bool gui::win32::SpeedUps::*flag;
  } flags[] = {{L"quickCaptionMoves", &gui::win32::SpeedUps::quickCaptionMoves},
               {L"skippedPaints", &gui::win32::SpeedUps::skippedPaints},
               {L"scaledPictureCache", &gui::win32::SpeedUps::scaledPictureCache},
               {L"bandedEncode", &gui::win32::SpeedUps::bandedEncode},
               {L"pageToucher", &gui::win32::SpeedUps::pageToucher}};
  if (name == L"all") {
    speedUps = none;
    return true;
  }
  for (const auto& f : flags)
    if (name == f.name) {
      speedUps.*(f.flag) = false;
      return true;
    }
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  gui::win32::ComInit com;
  gui::win32::SpeedUps speedUps;
  const bool parsed = argc > 1 && ParseSpeedUps(argc, argv, speedUps);
  if (parsed && std::wstring(argv[1]) == L"share") return Share(speedUps);
  if (parsed && std::wstring(argv[1]) == L"start") return Start(speedUps);
  std::fprintf(stderr, "usage: gw_bench share|start [--without NAME|all]\n");
  return 1;
}
