/*
 * Faults in a block's pages on a separate thread started by the constructor; Wait, also called by
 * the destructor, joins and closes it.
 */
#include "platform/win32/page_toucher.h"

namespace gui::win32 {

PageToucher::PageToucher(void* memory, std::size_t bytes, bool enabled)
    : memory_(static_cast<std::uint8_t*>(memory)), bytes_(bytes) {
  // Below kWorthAThread no thread starts, and Wait returns at once.
  if (enabled && bytes_ >= kWorthAThread) thread_ = ::CreateThread(nullptr, 0, &Run, this, 0, nullptr);
}

void PageToucher::Wait() {
  if (!thread_) return;
  ::WaitForSingleObject(thread_, INFINITE);
  ::CloseHandle(thread_);
  thread_ = nullptr;
}

DWORD WINAPI PageToucher::Run(void* param) {
  auto* self = static_cast<PageToucher*>(param);
  SYSTEM_INFO system{};
  ::GetSystemInfo(&system);
  // Falls back to 4096 when no page size is reported; one write per page faults it in.
  const std::size_t page = system.dwPageSize ? system.dwPageSize : 4096;
  // Fresh memory reads as zero; writing zero keeps it so.
  for (std::size_t i = 0; i < self->bytes_; i += page) static_cast<volatile std::uint8_t*>(self->memory_)[i] = 0;
  return 0;
}

}  // namespace gui::win32
