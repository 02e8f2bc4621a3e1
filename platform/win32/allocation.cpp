#include "platform/win32/allocation.h"

#include <new>

namespace gui::win32 {

namespace {
// Pictures are made and drawn on the GUI thread alone.
int armed = 0, spared = 0;
}  // namespace

bool LargeAllocationAllowed(std::size_t bytes) {
  if (bytes < kLargeAllocation || armed == 0) return true;
  if (spared > 0) {
    --spared;
    return true;
  }
  --armed;
  return false;
}

void CheckLargeAllocation(std::size_t bytes) {
  if (!LargeAllocationAllowed(bytes)) throw std::bad_alloc();
}

void FailLargeAllocations(int count, int after) {
  armed = count;
  spared = after;
}

int PendingAllocationFaults() { return armed; }

}  // namespace gui::win32
