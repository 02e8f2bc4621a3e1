// Soak: thousands of random user operations on the real program, in-process,
// each delivered as the message the control would get or send (clicks, keys,
// characters, mouse moves, file drops). Checks that nothing crashes, that every
// save is a readable JPEG of the area's size, that earlier saves never change,
// and that GDI objects, windows and memory come back to a steady level.
//
//   gw_soak.exe DROP_DIR [SEED] [OPERATIONS]
// DROP_DIR holds the files to drop (good and bad ones); see tests/e2e/soak.sh.
#include <windows.h>
#include <psapi.h>
#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "assets/templates/template_table.h"
#include "tests/e2e/driver_support.h"
#include "platform/win32/handles.h"
#include "platform/win32/utf16.h"

namespace {

// Count of every failed check in the run; main's verdict and exit status rest on it alone.
int failures = 0;

// Every failure is counted, but only the first 30 are printed, so a fault that repeats on each
// operation does not flood the output; detail carries a number such as the operation index or a
// difference.
void Fail(const char* what, long long detail = 0) {
  ++failures;
  if (failures <= 30) std::printf("FAIL: %s (%lld)\n", what, detail);
}

// Dispatches every queued message of this thread, for all its windows, until the queue is empty,
// so work posted by an operation is done before anything is checked.
void Drain() {
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
}

// GetGuiResources is a stub under Wine (it answers 0); there the live GDI
// objects are counted by probing the handle table, whose entries match a
// handle given without its generation bits.
long CountGdiObjects() {
  // A nonzero answer is taken as the real count; only zero falls through to probing.
  const DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  if (n) return static_cast<long>(n);
  long count = 0;
  // Every handle value from 1 to 0xFFFF is probed; GetObjectType answers 0 for a value that is no
  // live object.
  for (std::uintptr_t i = 1; i < 0x10000; ++i)
    if (::GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++count;
  return count;
}

// Live GDI objects by kind, for telling a leak's kind when counts grow.
std::string GdiKinds() {
  // Indexed by the OBJ_ type constants 1 to 14; index 0 and any type of 15 or above print as "?".
  static const char* const names[] = {"?", "pen", "brush", "dc", "metadc", "pal", "font", "bitmap",
                                      "region", "metafile", "memdc", "extpen", "enhmetadc", "enhmeta", "colorspace"};
  std::map<DWORD, int> kinds;
  for (std::uintptr_t i = 1; i < 0x10000; ++i)
    if (const DWORD t = ::GetObjectType(reinterpret_cast<HGDIOBJ>(i))) ++kinds[t];
  std::string out;
  // The map orders kinds by type number, giving "name count, " pieces in a stable order between
  // samples.
  for (const auto& [t, n] : kinds) out += std::string(t < 15 ? names[t] : "?") + " " + std::to_string(n) + ", ";
  return out;
}

// Named, not lambdas: Win32 calls them with the stdcall convention on x86.
BOOL CALLBACK CountOne(HWND, LPARAM p) {
  // The LPARAM carries a pointer to the running count.
  ++*reinterpret_cast<long*>(p);
  return TRUE;
}

// Counts the top-level window itself, then every descendant, since EnumChildWindows walks children
// of children too.
BOOL CALLBACK CountWindowAndChildren(HWND top, LPARAM p) {
  ++*reinterpret_cast<long*>(p);
  ::EnumChildWindows(top, &CountOne, p);
  return TRUE;
}

long CountUserObjects() {
  const DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
  if (n) return static_cast<long>(n);
  // Windows are the USER objects this program makes; count this thread's.
  long count = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindowAndChildren, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Committed private memory (Wine reports no PrivateUsage).
double PrivateMb() {
  std::size_t total = 0;
  MEMORY_BASIC_INFORMATION mbi;
  // Walks the address space region by region from address zero, summing only committed private
  // regions; VirtualQuery failing past the last region ends the loop.
  for (auto* p = static_cast<char*>(nullptr); ::VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi;
       p = static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize) {
    if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += mbi.RegionSize;
    // When base plus size wraps below the address just queried, the next query would start over
    // from low memory, so the walk stops.
    if (static_cast<char*>(mbi.BaseAddress) + mbi.RegionSize < p) break;
  }
  return static_cast<double>(total) / (1024.0 * 1024.0);
}

double WorkingSetMb() {
  // cb must hold the structure's size for GetProcessMemoryInfo to fill it.
  PROCESS_MEMORY_COUNTERS m{};
  m.cb = sizeof m;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &m, sizeof m);
  return static_cast<double>(m.WorkingSetSize) / (1024.0 * 1024.0);
}

// 64-bit FNV-1a of the file's bytes, with the byte count left in *size; a file that cannot be
// opened yields hash 0 and size 0, so a removed save reads as changed.
std::uint64_t Fnv1a(const std::wstring& path, std::size_t* size) {
  std::uint64_t h = 1469598103934665603ull;
  *size = 0;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return 0;
  unsigned char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    *size += n;
    // FNV-1a order: xor the byte in first, then multiply by the prime.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ buf[i]) * 1099511628211ull;
  }
  std::fclose(f);
  return h;
}

// An independent decoder: the file must be a JPEG that WIC reads whole.
bool DecodesAsJpeg(const std::wstring& path, UINT* w, UINT* h) {
  gui::win32::Com<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))))
    return false;
  gui::win32::Com<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())))
    return false;
  GUID format{};
  // The container must be JPEG itself; any other format WIC can read is refused.
  if (FAILED(decoder->GetContainerFormat(&format)) || !IsEqualGUID(format, GUID_ContainerFormatJpeg)) return false;
  gui::win32::Com<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(w, h))) return false;
  gui::win32::Com<IWICFormatConverter> converter;
  // Converting to 32-bit BGRA and copying every pixel forces a whole decode, so a file with a good
  // header but cut-off data fails here rather than at GetSize.
  if (FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return false;
  // Four bytes a pixel, rows packed with stride w * 4.
  std::vector<BYTE> pixels(static_cast<std::size_t>(*w) * *h * 4);
  return SUCCEEDED(converter->CopyPixels(nullptr, *w * 4, static_cast<UINT>(pixels.size()), pixels.data()));
}

// The hash and byte count a save had when it was written, compared again after every block.
struct Saved {
  std::uint64_t hash;
  std::size_t size;
};

// Drives one program instance: Start first, since every other call reads program_ and main_; then
// Operation repeatedly, with Canonical and Sample between blocks, JudgeLevels once at the end, and
// Stop.
class Soak {
 public:
  // Each file to drop, and whether it holds no picture.
  Soak(std::uint32_t seed, std::vector<std::pair<std::wstring, bool>> dropFiles)
      : rng_(seed), drops_(std::move(dropFiles)) {}

  bool Start() {
    program_ = std::make_unique<app::Program>(GW_INVITATION_ADDRESS);
    if (!program_->Start(::GetModuleHandleW(nullptr), SW_SHOWNORMAL)) return false;
    // main_ is the target of the WM_COMMAND, mouse and repaint messages sent below.
    main_ = program_->backend.MainWindow();
    ::SetForegroundWindow(main_);
    desktop_ = DesktopFolder();
    // The desktop's names before any save, so Save can tell which file is new.
    known_ = FilesIn(desktop_);
    Settle();
    return true;
  }

  void Stop() {
    // The program is destroyed first, then its last messages are dispatched.
    program_.reset();
    Drain();
  }

  void Operation(int n) {
    // Weights out of 100: template 14, typing 14, slider 14, bold 4, zoom 10, drag 12, drop 10,
    // save 12, copy 9, deselect 1.
    const int pick = Uniform(0, 99);
    if (pick < 14) PickTemplate();
    else if (pick < 28) Type();
    else if (pick < 42) MoveSlider();
    else if (pick < 46) ClickBold();
    else if (pick < 56) Zoom();
    else if (pick < 68) DragCaption();
    else if (pick < 78) DropFile();
    else if (pick < 90) Save(n);
    else if (pick < 99) Copy(n);
    else DeselectTemplate();
    Settle();
  }

  // A fixed state to measure from: the same template, caption, position and sliders.
  void Canonical() {
    // Selecting template 0 and setting a fixed caption before each sample makes the samples
    // measure like with like.
    auto& f = program_->form;
    Select(0);
    ::SetWindowTextW(H(f.编辑框1), L"稳定状态 steady");
    Settle();
  }

  void ShowEveryTemplate() {
    for (int i = 0; i < templates::kTemplateCount; ++i) {
      Select(i);
      Settle();
    }
  }

  void Sample(const char* label) {
    const long gdi = CountGdiObjects(), user = CountUserObjects();
    const double priv = PrivateMb(), ws = WorkingSetMb();
    // samples_[0] is the "start" sample; JudgeLevels measures from samples_[1].
    samples_.push_back({gdi, user, priv, ws});
    std::printf("%-14s gdi %5ld  user %4ld  private %7.1f MB  working set %7.1f MB  saves %4d  copies %4d\n", label,
                gdi, user, priv, ws, saves_, copies_);
    // The per-kind breakdown is printed only where GetGuiResources answers 0, that is, where the
    // handle table was probed.
    if (::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS) == 0) std::printf("               %s\n", GdiKinds().c_str());
    std::fflush(stdout);
  }

  void VerifyEarlierSaves() {
    // Every save made so far is hashed again; a change of content or size, or a removed file,
    // counts as a failure.
    for (const auto& [path, saved] : saved_) {
      std::size_t size = 0;
      // The detail is how many saves are tracked, not which one changed.
      if (Fnv1a(path, &size) != saved.hash || size != saved.size) Fail("an earlier saved file changed", saved_.size());
    }
  }

  // GDI objects and windows must come back to where they stood; memory must stop growing.
  void JudgeLevels() {
    // A base sample plus at least one later sample are needed beyond the start sample.
    if (samples_.size() < 3) return;
    const auto& base = samples_[1];  // after the first block: caches and the clipboard are warm
    // userMin starts high so the first sample sets it.
    long gdiMax = 0, userMax = 0, userMin = 1 << 30;
    double privMax = 0;
    for (std::size_t i = 1; i < samples_.size(); ++i) {
      gdiMax = std::max(gdiMax, samples_[i].gdi);
      userMax = std::max(userMax, samples_[i].user);
      userMin = std::min(userMin, samples_[i].user);
      privMax = std::max(privMax, samples_[i].priv);
    }
    const auto& last = samples_.back();
    std::printf("levels: gdi %ld..%ld (end %ld), user %ld..%ld, private %.1f..%.1f MB (end %.1f)\n", base.gdi, gdiMax,
                last.gdi, userMin, userMax, base.priv, privMax, last.priv);
    // Only the last sample is held against the base, with 16 objects of slack; a peak in between
    // is printed but not failed.
    if (last.gdi > base.gdi + 16) Fail("GDI objects keep growing", last.gdi - base.gdi);
    // The window count must be identical in every sample from samples_[1] on.
    if (userMax != userMin) Fail("the number of windows changed", userMax - userMin);
    // Private memory may end up to 32 MB above the base before it counts as growth.
    if (last.priv > base.priv + 32.0) Fail("memory keeps growing (MB)", static_cast<long long>(last.priv - base.priv));
  }

  int saves() const { return saves_; }
  int copies() const { return copies_; }
  std::size_t files() const { return saved_.size(); }

 private:
  struct Sample_ {
    long gdi, user;
    double priv, ws;
  };

  // Inclusive at both ends; every random choice draws from rng_, so the seed fixes the sequence of
  // draws.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  HWND H(const gui::Control& c) const { return program_->backend.HwndOf(c); }

  // Dispatches pending messages, forces the main window and all its children to paint now, then
  // dispatches what that painting queued.
  void Settle() {
    Drain();
    ::RedrawWindow(main_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Drain();
  }

  // Imitates the notification a child control sends its parent: control id and code packed in
  // wParam, the control's window in lParam.
  void Command(HWND from, WORD code) {
    ::SendMessageW(main_, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(from), code), reinterpret_cast<LPARAM>(from));
  }

  // LB_SETCURSEL sends no notification, so the LBN_SELCHANGE a click would cause is sent by hand;
  // index -1 clears the selection.
  void Select(int index) {
    HWND list = H(program_->form.列表框1);
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Command(list, LBN_SELCHANGE);
  }

  void PickTemplate() { Select(Uniform(0, templates::kTemplateCount - 1)); }
  void DeselectTemplate() { Select(-1); }

  void Type() {
    auto& f = program_->form;
    static const wchar_t* const snippets[] = {L"你好", L"世界", L"a", L"Zz", L" ", L"😀", L"表情包", L"9", L"!"};
    // which 0 to 6 (seven in ten) picks 编辑框1, 7 picks 编辑框2, 8 and 9 pick 编辑框3.
    const int which = Uniform(0, 9);
    HWND box = which < 7 ? H(f.编辑框1) : which < 8 ? H(f.编辑框2) : H(f.编辑框3);
    ::SetFocus(box);
    const int count = Uniform(1, 6);
    for (int i = 0; i < count; ++i) {
      const int action = Uniform(0, 9);
      // In the two other boxes actions 0 to 6 type a digit, 0 after a select-all; 7 then falls to
      // backspace, 8 to Enter and 9 to clearing, the same as in 编辑框1, where 0 to 5 type a snippet.
      if (box != H(f.编辑框1) && action < 7) {
        // Number boxes get digits mostly, sometimes a select-all first.
        if (action == 0) ::SendMessageW(box, EM_SETSEL, 0, -1);
        ::SendMessageW(box, WM_CHAR, static_cast<WPARAM>(L'0' + Uniform(0, 9)), 1);
      } else if (action < 6) {
        // Index 0 to 8 covers all nine snippets; each UTF-16 unit goes in its own WM_CHAR, so the
        // emoji arrives as two messages, one per surrogate.
        for (const wchar_t* c = snippets[Uniform(0, 8)]; *c; ++c) ::SendMessageW(box, WM_CHAR, *c, 1);
      } else if (action < 8) {
        ::SendMessageW(box, WM_CHAR, VK_BACK, 1);
      } else if (action == 8) {
        ::SendMessageW(box, WM_CHAR, VK_RETURN, 1);
      } else {
        ::SendMessageW(box, EM_SETSEL, 0, -1);
        ::SendMessageW(box, WM_CHAR, VK_BACK, 1);
      }
    }
  }

  void MoveSlider() {
    auto& f = program_->form;
    const HWND sliders[] = {H(f.滑块条1), H(f.滑块条2), H(f.滑块条3)};
    HWND s = sliders[Uniform(0, 2)];
    static const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
    ::SetFocus(s);
    const int count = Uniform(1, 5);
    for (int i = 0; i < count; ++i) {
      // The key-up lParam sets bits 30 and 31 with a repeat count of 1, as a released key reports.
      const WPARAM k = keys[Uniform(0, 7)];
      ::SendMessageW(s, WM_KEYDOWN, k, 1);
      ::SendMessageW(s, WM_KEYUP, k, 0xC0000001);
    }
  }

  // BM_CLICK toggles the check box exactly as a mouse click would.
  void ClickBold() { ::SendMessageW(H(program_->form.选择框1), BM_CLICK, 0, 0); }

  void Zoom() {
    const auto& area = program_->form.图片框1;
    // The area after one more 10% step each way; for example 1600 x 1000 grows to 1760 x 1100,
    // about 1.94e6 pixels, so it may still enlarge, while 2000 x 1400 would reach about 3.39e6 and
    // 按钮5 is clicked instead.
    const double grown = area.Width() * 1.1 * area.Height() * 1.1;
    // Unbounded enlarging would only measure how long huge snapshots take.
    const bool enlarge = Uniform(0, 1) == 0 && grown < 3.0e6;
    ::SendMessageW(H(enlarge ? program_->form.按钮4 : program_->form.按钮5), BM_CLICK, 0, 0);
  }

  void DragCaption() {
    HWND caption = H(program_->form.透明标签1);
    RECT c{};
    ::GetClientRect(caption, &c);
    // Presses at a random point inside the caption; std::max keeps the range valid when the client
    // area is empty, giving point 0.
    const int px = Uniform(0, std::max(0, static_cast<int>(c.right) - 1));
    const int py = Uniform(0, std::max(0, static_cast<int>(c.bottom) - 1));
    ::SendMessageW(caption, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
    const int moves = Uniform(1, 8);
    for (int i = 0; i < moves; ++i) {
      // Mostly over the picture, sometimes beyond the window on any side.
      const bool outside = Uniform(0, 9) == 0;
      // Moves go to the main window in its client coordinates; negative values pack into
      // MAKELPARAM as 16-bit two's complement.
      const int x = outside ? Uniform(-300, 1000) : Uniform(0, 380);
      const int y = outside ? Uniform(-300, 800) : Uniform(0, 400);
      ::SendMessageW(main_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
      ::RedrawWindow(main_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    ::SendMessageW(main_, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    // A caption left wholly out of reach is brought back now and then, as a user would.
    if (Uniform(0, 3) == 0) {
      ::SendMessageW(caption, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
      ::SendMessageW(main_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(Uniform(10, 300), Uniform(20, 350)));
      ::SendMessageW(main_, WM_LBUTTONUP, 0, 0);
    }
  }

  void DropFile() {
    // main always adds two entries, so this guards only a caller passing none.
    if (drops_.empty()) return;
    const auto& [path, bad] = drops_[static_cast<std::size_t>(Uniform(0, static_cast<int>(drops_.size()) - 1))];
    HGLOBAL h = DropBlock(path);
    const auto& area = program_->form.图片框1;
    const int w = area.Width(), hgt = area.Height();
    // Width, height and picture byte count before the drop are what a bad file must leave
    // unchanged; a good file may change anything.
    const auto before = area.PictureBytes().size();
    ::SendMessageW(H(area), WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
    // A file that holds no picture leaves the picture and its size as they were.
    if (bad && (area.Width() != w || area.Height() != hgt || area.PictureBytes().size() != before))
      Fail(("a bad file replaced the picture: " + gui::win32::Narrow(path)).c_str());
  }

  void Save(int n) {
    const auto& area = program_->form.图片框1;
    const int w = area.Width(), h = area.Height();
    ::SendMessageW(H(program_->form.按钮3), BM_CLICK, 0, 0);
    ++saves_;
    // The desktop is listed right after the click returns.
    const auto now = FilesIn(desktop_);
    std::vector<std::wstring> added;
    for (const auto& name : now)
      if (!known_.count(name)) added.push_back(name);
    // known_ is updated even when a check fails, so the next save is compared only against the
    // folder as it now stands.
    known_ = now;
    // An area of zero width or height must write nothing.
    if (w <= 0 || h <= 0) {
      if (!added.empty()) Fail("an empty area wrote a file", n);
      return;
    }
    // Exactly one new name is required; a save that overwrote an existing name would show no new
    // name and fail here.
    if (added.size() != 1) {
      Fail("a save did not write exactly one new file", n);
      return;
    }
    const std::wstring path = desktop_ + L"\\" + added[0];
    UINT dw = 0, dh = 0;
    // The decoded size must equal the area's size taken before the click.
    if (!DecodesAsJpeg(path, &dw, &dh)) Fail("a saved file is not a readable JPEG", n);
    else if (static_cast<int>(dw) != w || static_cast<int>(dh) != h) Fail("a saved picture is not the area's size", n);
    Saved s{};
    s.hash = Fnv1a(path, &s.size);
    // Saving to a path already recorded replaces its record, so only the latest content is
    // watched.
    saved_[path] = s;
  }

  void Copy(int n) {
    const auto& area = program_->form.图片框1;
    const int w = area.Width(), h = area.Height();
    ::SendMessageW(H(program_->form.按钮1), BM_CLICK, 0, 0);
    ++copies_;
    // An empty area is counted as a copy but its clipboard is not examined.
    if (w <= 0 || h <= 0) return;
    if (!::OpenClipboard(nullptr)) {
      Fail("the clipboard cannot be opened after a copy", n);
      return;
    }
    BITMAP info{};
    auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    // The CF_BITMAP handle stays owned by the clipboard; only its BITMAP header is read.
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) Fail("a copy left no bitmap on the clipboard", n);
    else if (info.bmWidth != w || info.bmHeight != h) Fail("the clipboard bitmap is not the area's size", n);
    ::CloseClipboard();
  }

  std::mt19937 rng_;
  // Each file to drop, and whether it holds no picture.
  std::vector<std::pair<std::wstring, bool>> drops_;
  std::unique_ptr<app::Program> program_;
  HWND main_ = nullptr;
  std::wstring desktop_;
  // Desktop file names as last listed.
  std::set<std::wstring> known_;
  // Full path of each file a save wrote, with its recorded hash and size.
  std::map<std::wstring, Saved> saved_;
  std::vector<Sample_> samples_;
  int saves_ = 0, copies_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gw_soak DROP_DIR [SEED] [OPERATIONS]\n");
    return 2;
  }
  // Without arguments the run uses a fixed default seed and 5000 operations.
  const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::wcstoul(argv[2], nullptr, 10)) : 20261214u;
  const int operations = argc > 3 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : 5000;
  // Files whose names begin with "bad" hold no picture.
  std::vector<std::pair<std::wstring, bool>> drops;
  std::error_code ec;
  // With an error code the loop ends quietly on an unreadable folder instead of throwing; the two
  // extra entries below are then the only drops.
  for (const auto& e : std::filesystem::directory_iterator(argv[1], ec))
    drops.emplace_back(e.path().wstring(), e.path().filename().wstring().rfind(L"bad", 0) == 0);
  std::sort(drops.begin(), drops.end());  // the seed picks the same files every run
  // A path that does not exist and the folder itself are always added as bad drops.
  drops.emplace_back(std::wstring(argv[1]) + L"\\missing.jpg", true);
  drops.emplace_back(std::wstring(argv[1]), true);  // a folder
  std::printf("seed %u, %d operations, %zu files to drop\n", seed, operations, drops.size());

  // Declared before soak so COM, which DecodesAsJpeg's WIC calls need, outlives the program.
  gui::win32::ComInit com;
  Soak soak(seed, drops);
  if (!soak.Start()) {
    std::printf("FAIL: the program did not start\n");
    return 1;
  }
  // Ten blocks; for example 5000 operations give blocks of 500 and samples after 500, 1000 up to
  // 5000, while 7 operations give blocks of 1.
  const int block = std::max(1, operations / 10);
  // Built-in pictures are decoded once and kept: show each before measuring.
  soak.ShowEveryTemplate();
  soak.Canonical();
  soak.Sample("start");
  // Milliseconds; the warm-up above is not timed.
  const DWORD started = ::GetTickCount();
  for (int n = 1; n <= operations; ++n) {
    soak.Operation(n);
    // The final operation always ends a block, even when operations is not a multiple of block.
    if (n % block == 0 || n == operations) {
      soak.VerifyEarlierSaves();
      // Earlier saves are checked before the canonical state is restored, then the sample is taken
      // from that state.
      soak.Canonical();
      char label[32];
      std::snprintf(label, sizeof label, "after %d", n);
      soak.Sample(label);
    }
  }
  soak.JudgeLevels();
  soak.Stop();
  std::printf("%d operations in %.1f s: %d saves (%zu files), %d copies, %d failures\n", operations,
              (::GetTickCount() - started) / 1000.0, soak.saves(), soak.files(), soak.copies(), failures);
  std::printf(failures ? "SOAK FAIL\n" : "SOAK PASS\n");
  return failures ? 1 : 0;
}
