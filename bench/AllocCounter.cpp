// Counts C++ allocations of the benchmark binary, so that a frame benchmark can show that
// drawing an unchanged scene allocates nothing. Kept in its own file so that the replaced
// operators are never inlined into callers.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "BenchScene.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

std::uint64_t bench::allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
