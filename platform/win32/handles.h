#pragma once
// One owner family for every handle kind: a policy says what "empty" is and how
// to release; where a release needs a second value, the owned value carries it.
// Copies are deleted; moves hand the value over.
#include <windows.h>
#include <shellapi.h>
#include <objbase.h>

#include <utility>

#include "platform/win32/late_bound.h"

namespace gui::win32 {

template <typename Policy>
class Unique {
 public:
  using Value = typename Policy::Value;

  Unique() = default;
  explicit Unique(Value value) : value_(value) {}
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : value_(std::exchange(other.value_, Policy::Empty())) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(std::exchange(other.value_, Policy::Empty()));
    return *this;
  }
  ~Unique() { reset(); }

  // The handle to pass on to Win32.
  auto get() const { return Policy::Handle(value_); }
  const Value& value() const { return value_; }
  explicit operator bool() const { return !Policy::IsEmpty(value_); }
  Value release() { return std::exchange(value_, Policy::Empty()); }
  void reset(Value value = Policy::Empty()) {
    if (!Policy::IsEmpty(value_)) Policy::Release(value_);
    value_ = value;
  }

 private:
  Value value_ = Policy::Empty();
};

// A plain handle whose empty value is null.
template <typename H, auto ReleaseFn>
struct HandlePolicy {
  using Value = H;
  static constexpr H Empty() { return H{}; }
  static bool IsEmpty(H h) { return h == H{}; }
  static H Handle(H h) { return h; }
  static void Release(H h) { ReleaseFn(h); }
};

inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void DeleteMemoryDc(HDC h) { ::DeleteDC(h); }
inline void FinishDrop(HDROP h) {
  static const auto finish = LateBound<decltype(&::DragFinish)>(L"shell32.dll", "DragFinish");
  if (finish) finish(h);
}
inline void DestroyIconHandle(HICON h) { ::DestroyIcon(h); }
inline void FreeCoTaskMem(PWSTR p) { ::CoTaskMemFree(p); }

using Bitmap = Unique<HandlePolicy<HBITMAP, DeleteGdiObject>>;
using Font = Unique<HandlePolicy<HFONT, DeleteGdiObject>>;
using Brush = Unique<HandlePolicy<HBRUSH, DeleteGdiObject>>;
using Region = Unique<HandlePolicy<HRGN, DeleteGdiObject>>;
using MemoryDc = Unique<HandlePolicy<HDC, DeleteMemoryDc>>;
using Drop = Unique<HandlePolicy<HDROP, FinishDrop>>;
using Icon = Unique<HandlePolicy<HICON, DestroyIconHandle>>;
// A string the shell allocated with CoTaskMemAlloc.
using CoTaskMemString = Unique<HandlePolicy<PWSTR, FreeCoTaskMem>>;

// Files: CreateFileW reports failure as INVALID_HANDLE_VALUE, not null.
struct FilePolicy {
  using Value = HANDLE;
  static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
  static bool IsEmpty(HANDLE h) { return h == INVALID_HANDLE_VALUE || h == nullptr; }
  static HANDLE Handle(HANDLE h) { return h; }
  static void Release(HANDLE h) { ::CloseHandle(h); }
};
using File = Unique<FilePolicy>;

// A registered window class, unregistered again (its windows gone first).
struct WindowClassValue {
  ATOM atom;
  HINSTANCE instance;
};
struct WindowClassPolicy {
  using Value = WindowClassValue;
  static constexpr Value Empty() { return {0, nullptr}; }
  static bool IsEmpty(const Value& v) { return v.atom == 0; }
  static ATOM Handle(const Value& v) { return v.atom; }
  static void Release(const Value& v) { ::UnregisterClassW(MAKEINTATOM(v.atom), v.instance); }
};
using WindowClass = Unique<WindowClassPolicy>;

// A window DC, given back with ReleaseDC.
struct WindowDcValue {
  HWND window;
  HDC dc;
};
struct WindowDcPolicy {
  using Value = WindowDcValue;
  static constexpr Value Empty() { return {nullptr, nullptr}; }
  static bool IsEmpty(const Value& v) { return v.dc == nullptr; }
  static HDC Handle(const Value& v) { return v.dc; }
  static void Release(const Value& v) { ::ReleaseDC(v.window, v.dc); }
};
class WindowDc : public Unique<WindowDcPolicy> {
 public:
  explicit WindowDc(HWND window) : Unique({window, ::GetDC(window)}) {}
  // With GetDCEx's flags: without DCX_CLIPCHILDREN it draws over the children too.
  WindowDc(HWND window, DWORD flags) : Unique({window, ::GetDCEx(window, nullptr, flags)}) {}
};

// A paint DC, ended with EndPaint.
struct PaintValue {
  HWND window;
  PAINTSTRUCT ps;
};
struct PaintPolicy {
  using Value = PaintValue;
  static Value Empty() { return {nullptr, {}}; }
  static bool IsEmpty(const Value& v) { return v.window == nullptr; }
  static HDC Handle(const Value& v) { return v.ps.hdc; }
  static void Release(const Value& v) { ::EndPaint(v.window, &v.ps); }
};
class PaintDc : public Unique<PaintPolicy> {
 public:
  explicit PaintDc(HWND window) : Unique(Begin(window)) {}
  const PAINTSTRUCT& ps() const { return value().ps; }

 private:
  static PaintValue Begin(HWND window) {
    PaintValue v{window, {}};
    ::BeginPaint(window, &v.ps);
    return v;
  }
};

// An object selected into a DC; the previous one goes back.
struct SelectionValue {
  HDC dc;
  HGDIOBJ previous;
};
struct SelectionPolicy {
  using Value = SelectionValue;
  static constexpr Value Empty() { return {nullptr, nullptr}; }
  static bool IsEmpty(const Value& v) { return v.previous == nullptr; }
  static HDC Handle(const Value& v) { return v.dc; }
  static void Release(const Value& v) { ::SelectObject(v.dc, v.previous); }
};
class Selected : public Unique<SelectionPolicy> {
 public:
  Selected(HDC dc, HGDIOBJ object) : Unique({dc, object ? ::SelectObject(dc, object) : nullptr}) {}
};

// A DC's saved state (clip, viewport, modes), restored.
struct SavedDcValue {
  HDC dc;
  int id;
};
struct SavedDcPolicy {
  using Value = SavedDcValue;
  static constexpr Value Empty() { return {nullptr, 0}; }
  static bool IsEmpty(const Value& v) { return v.id == 0; }
  static HDC Handle(const Value& v) { return v.dc; }
  static void Release(const Value& v) { ::RestoreDC(v.dc, v.id); }
};
class SavedDc : public Unique<SavedDcPolicy> {
 public:
  explicit SavedDc(HDC dc) : Unique({dc, ::SaveDC(dc)}) {}
};

// A locked HGLOBAL's memory, unlocked again.
struct LockedGlobalValue {
  HGLOBAL memory;
  void* data;
};
struct LockedGlobalPolicy {
  using Value = LockedGlobalValue;
  static constexpr Value Empty() { return {nullptr, nullptr}; }
  static bool IsEmpty(const Value& v) { return v.data == nullptr; }
  static void* Handle(const Value& v) { return v.data; }
  static void Release(const Value& v) { ::GlobalUnlock(v.memory); }
};
class LockedGlobal : public Unique<LockedGlobalPolicy> {
 public:
  explicit LockedGlobal(HGLOBAL memory) : Unique({memory, memory ? ::GlobalLock(memory) : nullptr}) {}
};

// COM pointers that may be holding an object right now. Every one must be gone
// before COM shuts down on this thread; tests check it at the end of each scope.
inline int& OpenComPointers() {
  static int open = 0;
  return open;
}

// COM pointer; HRESULTs go upward, nothing throws.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  Com(Com&& o) noexcept : p_(std::exchange(o.p_, nullptr)), open_(std::exchange(o.open_, false)) {}
  Com& operator=(Com&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
      open_ = std::exchange(o.open_, false);
    }
    return *this;
  }
  ~Com() { reset(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  // For a function that fills the pointer in; counted open until reset.
  T** put() {
    reset();
    open_ = true;
    ++OpenComPointers();
    return &p_;
  }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
    if (std::exchange(open_, false)) --OpenComPointers();
  }

 private:
  T* p_ = nullptr;
  bool open_ = false;
};

// COM on this thread, for the owner's lifetime.
class ComInit {
 public:
  ComInit() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ComInit(const ComInit&) = delete;
  ComInit& operator=(const ComInit&) = delete;
  ~ComInit() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }

 private:
  HRESULT hr_;
};

}  // namespace gui::win32
