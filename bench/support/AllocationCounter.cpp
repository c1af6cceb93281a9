/*
 * Replaces the global operator new and delete with versions over malloc and free, where each
 * request adds one to an atomic counter that HeapAllocations reads. Frees are not subtracted, so
 * callers take the difference of two readings.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};

void* CountedAlloc(std::size_t size) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new would take for a failure, so an empty request
  // asks for one byte.
  return std::malloc(size ? size : 1);
}
}  // namespace

long long HeapAllocations() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
// The standard sorts' temporary buffers come through the nothrow form.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
