#pragma once
// Takes the page faults of a large picture's fresh memory on a thread of its
// own while the decoder works. On this kind of machine the first touch of a
// fresh page costs about 10 µs under Wine, some 125 ms for a 12-megapixel
// photo, about as long as decoding it; on Windows first touches are cheaper but
// never free, and the thread only writes zeros that were zeros already, so the
// pixels cannot differ. Waited for before the memory is used, and when it goes.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace gui::win32 {

class PageToucher {
 public:
  // `enabled` false, or memory too small to be worth a thread: nothing is done.
  PageToucher(void* memory, std::size_t bytes, bool enabled);
  ~PageToucher() { Wait(); }
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;
  void Wait();

  static constexpr std::size_t kWorthAThread = 8u << 20;

 private:
  static DWORD WINAPI Run(void* param);
  std::uint8_t* memory_;
  std::size_t bytes_;
  HANDLE thread_ = nullptr;
};

}  // namespace gui::win32
