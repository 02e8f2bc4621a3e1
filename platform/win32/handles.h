#pragma once
// One owner type per release function; copies deleted.
#include <windows.h>
#include <shellapi.h>
#include <objbase.h>

#include <string>
#include <string_view>
#include <utility>

namespace gui::win32 {

template <typename T, auto Release, T Null = T{}>
class Owner {
 public:
  Owner() = default;
  explicit Owner(T value) : value_(value) {}
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  Owner(Owner&& other) noexcept : value_(std::exchange(other.value_, Null)) {}
  Owner& operator=(Owner&& other) noexcept {
    if (this != &other) reset(std::exchange(other.value_, Null));
    return *this;
  }
  ~Owner() { reset(); }
  T get() const { return value_; }
  explicit operator bool() const { return value_ != Null; }
  T release() { return std::exchange(value_, Null); }
  void reset(T value = Null) {
    if (value_ != Null) Release(value_);
    value_ = value;
  }

 private:
  T value_ = Null;
};

inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void DeleteMemoryDc(HDC h) { ::DeleteDC(h); }
inline void FinishDrop(HDROP h) { ::DragFinish(h); }

using Bitmap = Owner<HBITMAP, DeleteGdiObject>;
using Font = Owner<HFONT, DeleteGdiObject>;
using Brush = Owner<HBRUSH, DeleteGdiObject>;
using Region = Owner<HRGN, DeleteGdiObject>;
using MemoryDc = Owner<HDC, DeleteMemoryDc>;
using Drop = Owner<HDROP, FinishDrop>;

class File {
 public:
  explicit File(HANDLE h) : h_(h) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// A window DC, released with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND w) : w_(w), dc_(::GetDC(w)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ::ReleaseDC(w_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND w_;
  HDC dc_;
};

// A paint DC, ended with EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND w) : w_(w), dc_(::BeginPaint(w, &ps_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { ::EndPaint(w_, &ps_); }
  HDC get() const { return dc_; }
  const PAINTSTRUCT& ps() const { return ps_; }

 private:
  HWND w_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// Puts an object into a DC and the previous one back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() {
    if (old_) ::SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Saves a DC's state (clip, viewport, modes) and restores it.
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), id_(::SaveDC(dc)) {}
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;
  ~SavedDc() { ::RestoreDC(dc_, id_); }

 private:
  HDC dc_;
  int id_;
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

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace gui::win32
