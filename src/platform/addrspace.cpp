// Reservation and commit of address space: mmap and mprotect, or on Windows
// VirtualAlloc and VirtualFree.
#include "platform/addrspace.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace platform {

#if defined(_WIN32)

void* space_reserve(std::size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS); }

void space_release(void* at, std::size_t) { VirtualFree(at, 0, MEM_RELEASE); }

// Windows gives large pages only to a privileged allocation of its own.
void space_prefer_large_pages(void*, std::size_t) {}

bool space_commit(void* at, std::size_t bytes) {
  return VirtualAlloc(at, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

bool space_decommit(void* at, std::size_t bytes) { return VirtualFree(at, bytes, MEM_DECOMMIT) != 0; }

#else

void* space_reserve(std::size_t bytes) {
  void* const at = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return at == MAP_FAILED ? nullptr : at;
}

void space_release(void* at, std::size_t bytes) { munmap(at, bytes); }

void space_prefer_large_pages(void* at, std::size_t bytes) { madvise(at, bytes, MADV_HUGEPAGE); }

bool space_commit(void* at, std::size_t bytes) { return mprotect(at, bytes, PROT_READ | PROT_WRITE) == 0; }

bool space_decommit(void* at, std::size_t bytes) {
  return madvise(at, bytes, MADV_DONTNEED) == 0 && mprotect(at, bytes, PROT_NONE) == 0;
}

#endif

}  // namespace platform
