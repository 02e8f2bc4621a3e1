/* Preloaded into 32-bit processes that run under qemu user emulation
 * (scripts/wine32.sh), never into native ones.
 *
 * qemu 7.2 drops MAP_FIXED_NOREPLACE and treats the address as a hint. Wine
 * reserves its address ranges with that flag and, when a request lands
 * elsewhere, gives it back and tries again page by page: tens of thousands of
 * map/unmap pairs and about a minute per process. Here the flag works again:
 * a request that overlaps an existing mapping fails with EEXIST at once, any
 * other is passed on as a hint and undone if it still lands elsewhere. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

#define PAGE 4096u

/* Reads the process's own map (qemu shows the guest's) and tells whether any
 * mapping meets [lo, hi). Raw system calls only: no stdio, no malloc, since
 * either may map memory and come back here. */
static int overlaps_existing(uintptr_t lo, uintptr_t hi) {
  int fd = (int)syscall(SYS_open, "/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[4096];
  uintptr_t start = 0, end = 0;
  int field = 0; /* 0: start, 1: end, 2: rest of the line */
  int found = 0;
  for (;;) {
    long n = syscall(SYS_read, fd, buf, sizeof buf);
    if (n <= 0) break;
    for (long i = 0; i < n && !found; ++i) {
      char c = buf[i];
      if (c == '\n') {
        field = 0;
        start = end = 0;
        continue;
      }
      if (field == 2) continue;
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit >= 0) {
        if (field == 0) start = start * 16 + (uintptr_t)digit;
        else end = end * 16 + (uintptr_t)digit;
      } else if (field == 0 && c == '-') {
        field = 1;
      } else if (field == 1) {
        field = 2;
        if (start < hi && end > lo) found = 1;
      }
    }
    if (found) break;
  }
  syscall(SYS_close, fd);
  return found;
}

static void* map_pages(void* addr, size_t len, int prot, int flags, int fd, unsigned long pages) {
  long r = syscall(SYS_mmap2, addr, len, prot, flags, fd, pages);
  return (void*)r; /* syscall() already turned an error into -1 and errno */
}

static void* noreplace_mmap(void* addr, size_t len, int prot, int flags, int fd, uint64_t offset) {
  if (offset % PAGE) {
    errno = EINVAL;
    return MAP_FAILED;
  }
  unsigned long pages = (unsigned long)(offset / PAGE);
  if (!(flags & MAP_FIXED_NOREPLACE) || (flags & MAP_FIXED) || len == 0)
    return map_pages(addr, len, prot, flags, fd, pages);
  uintptr_t lo = (uintptr_t)addr;
  uintptr_t hi = lo + ((len + PAGE - 1) & ~(uintptr_t)(PAGE - 1));
  if (hi > lo && overlaps_existing(lo, hi) == 1) {
    errno = EEXIST;
    return MAP_FAILED;
  }
  void* p = map_pages(addr, len, prot, flags & ~MAP_FIXED_NOREPLACE, fd, pages);
  if (p != MAP_FAILED && p != addr) {
    syscall(SYS_munmap, p, len);
    errno = EEXIST;
    return MAP_FAILED;
  }
  return p;
}

void* mmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  /* A 32-bit off_t is signed: keep its bits, as the kernel's mmap does. */
  return noreplace_mmap(addr, len, prot, flags, fd, (uint64_t)(uint32_t)offset);
}

void* mmap64(void* addr, size_t len, int prot, int flags, int fd, off64_t offset) {
  return noreplace_mmap(addr, len, prot, flags, fd, (uint64_t)offset);
}
