// In-process benchmark of the real program: the window, its controls and the
// handlers run as in the product, driven by the messages the controls would
// send. Times are QueryPerformanceCounter medians; see bench/run.sh.
//
//   gw_bench.exe PHOTO.jpg     timings (PHOTO: a 4000 x 3000 picture to drop)
//   gw_bench.exe memory        peak working set with a template shown
#include <windows.h>
#include <psapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "assets/templates/template_table.h"
#include "tests/e2e/driver_support.h"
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

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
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

struct Running {
  std::unique_ptr<app::Program> program;
  HWND main = nullptr;

  bool Start() {
    program = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
    if (!program->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL)) return false;
    main = program->backend.MainWindow();
    ::SetForegroundWindow(main);
    return main != nullptr;
  }
  void Stop() {
    program.reset();
    Drain();  // the quit message the closed window posts
  }
  HWND H(const gui::Control& c) const { return program->backend.HwndOf(c); }

  // The list box's own highlight move, as a click on a line makes it.
  void MoveListSelection(int index) {
    ::SendMessageW(H(program->form.列表框1), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  // What the list box then sends its parent.
  void NotifySelection() {
    HWND list = H(program->form.列表框1);
    ::SendMessageW(main, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  void SelectTemplate(int index) {
    MoveListSelection(index);
    NotifySelection();
  }
  void Click(const gui::Control& button) {
    HWND b = H(button);
    ::SendMessageW(main, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(b), BN_CLICKED), reinterpret_cast<LPARAM>(b));
  }
  void Drop(const std::wstring& path) {
    HGLOBAL h = DropBlock(path);
    ::SendMessageW(H(program->form.图片框1), WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
  }
};

// The saves made here are the benchmark's own; they do not stay on the desktop.
void RemoveNewFiles(const std::wstring& dir, const std::set<std::wstring>& before) {
  for (const auto& name : FilesIn(dir))
    if (!before.count(name)) ::DeleteFileW((dir + L"\\" + name).c_str());
}

struct Row {
  std::string figure;
  double median;
  std::size_t runs;
  std::string target;
  std::string key;
};

void PrintTable(const std::vector<Row>& rows) {
  std::printf("%-46s %12s %6s  %s\n", "figure", "median", "runs", "target");
  for (const auto& r : rows)
    std::printf("%-46s %9.3f ms %6zu  %s\n", r.figure.c_str(), r.median, r.runs, r.target.c_str());
  // Machine-readable copies for bench/run.sh.
  for (const auto& r : rows) std::printf("@%s=%.3f\n", r.key.c_str(), r.median);
}

int Timings(const std::wstring& photo) {
  std::vector<Row> rows;
  const std::wstring desktop = DesktopFolder();
  const auto before = FilesIn(desktop);

  {
    std::vector<double> t;
    for (int i = 0; i < 8; ++i) {
      Running r;
      const double t0 = Now();
      if (!r.Start()) return 2;
      PaintNow(r.main);
      t.push_back(Now() - t0);
      r.Stop();
    }
    rows.push_back({"start-up to first paint (first run)", t.front(), 1, "", "startup_first"});
    t.erase(t.begin());
    rows.push_back({"start-up to first paint (later runs)", Median(t), t.size(), "", "startup"});
  }

  Running r;
  if (!r.Start()) return 2;
  PaintNow(r.main);
  Drain();

  {
    std::vector<std::vector<double>> per(templates::kTemplateCount);
    std::vector<double> all;
    for (int round = 0; round < 11; ++round) {
      for (int i = 0; i < templates::kTemplateCount; ++i) {
        r.MoveListSelection(i);
        PaintNow(r.main);
        const double t0 = Now();
        r.NotifySelection();
        PaintNow(r.main);
        const double dt = Now() - t0;
        if (round == 0) continue;  // first decode of each picture warms caches
        per[static_cast<std::size_t>(i)].push_back(dt);
        all.push_back(dt);
      }
      Drain();
    }
    double worst = 0;
    int worstIndex = 0;
    for (int i = 0; i < templates::kTemplateCount; ++i) {
      const double m = Median(per[static_cast<std::size_t>(i)]);
      if (m > worst) worst = m, worstIndex = i;
    }
    rows.push_back({"template selection (event) to painted, all 38", Median(all), all.size(), "< 3 ms", "select"});
    // Where the time goes: the handler alone, the repaint alone, the decoding alone.
    std::vector<double> handler, paint, decode;
    for (int round = 0; round < 5; ++round) {
      for (int i = 0; i < templates::kTemplateCount; ++i) {
        r.MoveListSelection(i);
        PaintNow(r.main);
        const double t0 = Now();
        r.NotifySelection();
        const double t1 = Now();
        PaintNow(r.main);
        const double t2 = Now();
        const auto builtIn = r.program->services.LoadBuiltInPicture(templates::TemplateResourceId(i));
        const double t3 = Now();
        auto decoded = r.program->services.DecodePicture(builtIn.data, builtIn.size);
        decode.push_back(Now() - t3);
        handler.push_back(t1 - t0);
        paint.push_back(t2 - t1);
      }
      Drain();
    }
    // Primitives the handler is made of, timed on the same windows.
    std::vector<double> setCurSel, resize, labelText, buttonText;
    HWND list = r.H(r.program->form.列表框1), area = r.H(r.program->form.图片框1);
    HWND label = r.H(r.program->form.标签1), button = r.H(r.program->form.按钮1);
    for (int k = 0; k < 100; ++k) {
      const double t0 = Now();
      ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(k % 38), 0);
      const double t1 = Now();
      ::SetWindowPos(area, nullptr, 0, 0, 200 + k % 2, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
      const double t2 = Now();
      ::SetWindowTextW(label, k % 2 ? L"图片宽度：123" : L"图片宽度：456");
      const double t3 = Now();
      ::SetWindowTextW(button, k % 2 ? L"复制图片" : L"复制成功!!");
      const double t4 = Now();
      setCurSel.push_back(t1 - t0);
      resize.push_back(t2 - t1);
      labelText.push_back(t3 - t2);
      buttonText.push_back(t4 - t3);
      PaintNow(r.main);
    }
    r.SelectTemplate(0);
    PaintNow(r.main);
    Drain();
    rows.push_back({"  of which the handler", Median(handler), handler.size(), "", "select_handler"});
    rows.push_back({"  the list box's own LB_SETCURSEL (not counted)", Median(setCurSel), setCurSel.size(), "", "lb_setcursel"});
    rows.push_back({"    resizing the picture area's window alone", Median(resize), resize.size(), "", "resize_area"});
    rows.push_back({"    SetWindowTextW on a label alone", Median(labelText), labelText.size(), "", "label_text"});
    rows.push_back({"    SetWindowTextW on a button alone", Median(buttonText), buttonText.size(), "", "button_text"});
    rows.push_back({"  of which the repaint", Median(paint), paint.size(), "", "select_paint"});
    rows.push_back({"  decoding a template picture alone", Median(decode), decode.size(), "", "decode"});
    rows.push_back({"  slowest template (" + std::to_string(worstIndex) + ", its median)", worst,
                    per[static_cast<std::size_t>(worstIndex)].size(), "< 3 ms", "select_worst"});
  }

  r.SelectTemplate(27);  // the 400 x 400 template, the caption over it
  PaintNow(r.main);
  Drain();
  {
    HWND caption = r.H(r.program->form.透明标签1);
    ::SendMessageW(caption, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    std::vector<double> t;
    for (int k = 0; k < 400; ++k) {
      // Back and forth across the picture, one pixel-sized to larger steps.
      const int x = 40 + (k * 7) % 300, y = 60 + (k * 3) % 300;
      const double t0 = Now();
      ::SendMessageW(r.main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
      PaintNow(r.main);
      t.push_back(Now() - t0);
    }
    ::SendMessageW(r.main, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    PaintNow(r.main);
    Drain();
    rows.push_back({"caption drag step (move + repaint)", Median(t), t.size(), "< 1 ms", "drag"});
    // Where the time goes: the move alone, the repaint alone, and the steps of the
    // caption's repaint (each window below it printed into a memory bitmap).
    ::SendMessageW(caption, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    std::vector<double> move, paint, printArea, printFrame, freshBitmap;
    HWND area = r.H(r.program->form.图片框1), frame = r.H(r.program->form.分组框3);
    gui::win32::WindowDc screen(r.main);
    for (int k = 0; k < 200; ++k) {
      const int x = 40 + (k * 7) % 300, y = 60 + (k * 3) % 300;
      const double t0 = Now();
      ::SendMessageW(r.main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
      const double t1 = Now();
      PaintNow(r.main);
      const double t2 = Now();
      move.push_back(t1 - t0);
      paint.push_back(t2 - t1);
      RECT c{};
      ::GetClientRect(caption, &c);
      const double t3 = Now();
      gui::win32::MemoryDc memory(::CreateCompatibleDC(screen.get()));
      gui::win32::Bitmap canvas(::CreateCompatibleBitmap(screen.get(), c.right, c.bottom));
      ::GdiFlush();
      const double t4 = Now();
      {
        gui::win32::Selected sel(memory.get(), canvas.get());
        ::SendMessageW(area, WM_PRINT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
        ::GdiFlush();
        const double t5 = Now();
        ::SendMessageW(frame, WM_PRINT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
        ::GdiFlush();
        const double t6 = Now();
        printArea.push_back(t5 - t4);
        printFrame.push_back(t6 - t5);
      }
      freshBitmap.push_back(t4 - t3);
    }
    ::SendMessageW(r.main, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    PaintNow(r.main);
    Drain();
    rows.push_back({"  of which the move (handler, SetWindowPos)", Median(move), move.size(), "", "drag_move"});
    rows.push_back({"  of which the repaint", Median(paint), paint.size(), "", "drag_paint"});
    rows.push_back({"  printing the picture area (400 x 400) once", Median(printArea), printArea.size(), "", "print_area"});
    rows.push_back({"  printing its frame once", Median(printFrame), printFrame.size(), "", "print_frame"});
    rows.push_back({"  a memory DC and caption-sized bitmap", Median(freshBitmap), freshBitmap.size(), "", "dc_bitmap"});
  }

  {
    // What one full repaint of each window costs, 400 x 400 template shown.
    const struct {
      const char* name;
      const gui::Control& control;
      const char* key;
    } windows[] = {{"picture area", r.program->form.图片框1, "paint_area"},
                   {"caption box", r.program->form.透明标签1, "paint_caption"},
                   {"picture frame", r.program->form.分组框3, "paint_frame"},
                   {"size label", r.program->form.标签1, "paint_label"},
                   {"template list", r.program->form.列表框1, "paint_list"}};
    for (const auto& w : windows) {
      HWND h = r.H(w.control);
      std::vector<double> t;
      for (int k = 0; k < 50; ++k) {
        ::InvalidateRect(h, nullptr, TRUE);
        const double t0 = Now();
        ::UpdateWindow(h);
        ::GdiFlush();
        t.push_back(Now() - t0);
      }
      rows.push_back({std::string("  full repaint of the ") + w.name, Median(t), t.size(), "", w.key});
    }
    // The caption's text alone, drawn as the caption box draws it, in its stored font.
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x22;
    wcscpy(lf.lfFaceName, L"微软雅黑");
    gui::win32::Font font(::CreateFontIndirectW(&lf));
    gui::win32::WindowDc dc(r.main);
    gui::win32::MemoryDc memory(::CreateCompatibleDC(dc.get()));
    gui::win32::Bitmap canvas(::CreateCompatibleBitmap(dc.get(), 192, 40));
    std::vector<double> text;
    {
      gui::win32::Selected b(memory.get(), canvas.get());
      gui::win32::Selected f(memory.get(), font.get());
      ::SetBkMode(memory.get(), TRANSPARENT);
      const wchar_t caption[] = L"这里显示文字,可拖动";
      for (int k = 0; k < 50; ++k) {
        RECT box{0, 0, 192, 40};
        const double t0 = Now();
        ::DrawTextW(memory.get(), caption, -1, &box, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        ::GdiFlush();
        text.push_back(Now() - t0);
      }
    }
    rows.push_back({"  drawing the caption's text alone", Median(text), text.size(), "", "caption_text"});
    // The window queries a repaint that looks at every window below the caption makes.
    std::vector<double> walk, dcs;
    HWND caption = r.H(r.program->form.透明标签1);
    for (int k = 0; k < 50; ++k) {
      const double t0 = Now();
      int seen = 0;
      for (HWND s2 = ::GetWindow(caption, GW_HWNDNEXT); s2; s2 = ::GetWindow(s2, GW_HWNDNEXT)) {
        RECT wr{};
        ::GetWindowRect(s2, &wr);
        ::MapWindowPoints(HWND_DESKTOP, ::GetParent(s2), reinterpret_cast<POINT*>(&wr), 2);
        seen += ::IsWindowVisible(s2) ? 1 : 0;
      }
      const double t1 = Now();
      { gui::win32::WindowDc one(caption); }
      const double t2 = Now();
      walk.push_back(t1 - t0);
      dcs.push_back(t2 - t1);
    }
    rows.push_back({"  rectangles of the windows below the caption", Median(walk), walk.size(), "", "walk_below"});
    rows.push_back({"  GetDC + ReleaseDC on the caption box", Median(dcs), dcs.size(), "", "getdc"});
    PaintNow(r.main);
    Drain();
  }

  {
    std::vector<double> t;
    for (int k = 0; k < 21; ++k) {
      const double t0 = Now();
      r.Click(r.program->form.按钮3);
      t.push_back(Now() - t0);
      PaintNow(r.main);
      Drain();
    }
    rows.push_back({"save, 400 x 400 template", Median(t), t.size(), "< 20 ms", "save400"});
  }

  {
    std::vector<double> t;
    for (int k = 0; k < 11; ++k) {
      const double t0 = Now();
      r.Click(r.program->form.按钮1);
      t.push_back(Now() - t0);
      PaintNow(r.main);
      Drain();
    }
    rows.push_back({"copy, 400 x 400 template", Median(t), t.size(), "", "copy400"});
  }

  if (!photo.empty()) {
    std::vector<double> drop;
    for (int k = 0; k < 3; ++k) {
      r.SelectTemplate(0);
      PaintNow(r.main);
      const double t0 = Now();
      r.Drop(photo);
      PaintNow(r.main);
      drop.push_back(Now() - t0);
      Drain();
    }
    const auto& area = r.program->form.图片框1;
    if (area.Width() != 4000 || area.Height() != 3000) {
      std::fprintf(stderr, "the dropped photo did not give a 4000 x 3000 area (%d x %d)\n", area.Width(), area.Height());
      return 3;
    }
    rows.push_back({"drop 4000 x 3000 photo to painted", Median(drop), drop.size(), "", "drop4000"});
    std::vector<double> t;
    for (int k = 0; k < 7; ++k) {
      const double t0 = Now();
      r.Click(r.program->form.按钮3);
      t.push_back(Now() - t0);
      PaintNow(r.main);
      Drain();
    }
    rows.push_back({"save, 4000 x 3000 dropped photo", Median(t), t.size(), "faster than ImageMagick", "save4000"});
  }
  r.Stop();
  RemoveNewFiles(desktop, before);

  PROCESS_MEMORY_COUNTERS m{};
  m.cb = sizeof m;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &m, sizeof m);
  PrintTable(rows);
  std::printf("@peak_all_mb=%.1f\n", static_cast<double>(m.PeakWorkingSetSize) / (1024.0 * 1024.0));
  return 0;
}

// A separate process, so nothing but start-up and one template counts.
int Memory() {
  Running r;
  if (!r.Start()) return 2;
  PaintNow(r.main);
  Drain();
  r.SelectTemplate(27);
  PaintNow(r.main);
  Drain();
  ::Sleep(200);
  Drain();
  PROCESS_MEMORY_COUNTERS m{};
  m.cb = sizeof m;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &m, sizeof m);
  std::printf("@peak_template_mb=%.1f\n", static_cast<double>(m.PeakWorkingSetSize) / (1024.0 * 1024.0));
  std::printf("@ws_template_mb=%.1f\n", static_cast<double>(m.WorkingSetSize) / (1024.0 * 1024.0));
  r.Stop();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  gui::win32::ComInit com;
  const std::wstring arg = argc > 1 ? argv[1] : L"";
  if (arg == L"memory") return Memory();
  return Timings(arg);
}
