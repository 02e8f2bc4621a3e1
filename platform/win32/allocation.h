#pragma once
// Large allocations of pixels and encoded pictures go through here, so that
// running out of memory can be shown: a test makes the next ones fail, since a
// real shortage cannot be arranged. Each site fails as it would for real: GDI
// hands back null, the standard library throws std::bad_alloc.
#include <cstddef>

namespace gui::win32 {

// Sizes from this up count as large: what a picture or a snapshot takes, never
// the small bookkeeping around them.
inline constexpr std::size_t kLargeAllocation = 256u * 1024;

// False when an allocation of `bytes` must be treated as failed; a fault armed
// by FailLargeAllocations is used up by it.
bool LargeAllocationAllowed(std::size_t bytes);
// Throws std::bad_alloc where LargeAllocationAllowed says no: for the standard
// containers, which report a shortage that way.
void CheckLargeAllocation(std::size_t bytes);
// After `after` more large allocations succeed, the next `count` fail; (0) disarms.
void FailLargeAllocations(int count, int after = 0);
// Faults armed but not yet used: 0 once they have all struck.
int PendingAllocationFaults();

}  // namespace gui::win32
