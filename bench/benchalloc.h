// Benchmark support: a count of the program's heap allocations. Include it
// in one source file of a benchmark program: it replaces the global
// operator new (every form that the others forward to) with one that
// counts its calls and takes its memory from malloc.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace benchalloc {

inline std::atomic<int64_t> allocations{0};

// The allocations made since the program started.
inline int64_t count() { return allocations.load(std::memory_order_relaxed); }

}  // namespace benchalloc

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
