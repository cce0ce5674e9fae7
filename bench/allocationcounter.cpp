// SPDX-License-Identifier: MIT
#include "allocationcounter.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};

void countAllocation()
{
    allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

namespace tessellon::bench {

std::uint64_t allocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

} // namespace tessellon::bench

#if defined(__GLIBC__)

// glibc lets a program interpose the allocator's entry points and keeps its own under the
// __libc_ names, so C libraries (Qt's QArrayData, for one) are counted as well as operator new.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);

void *malloc(std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, std::size_t size) noexcept
{
    countAllocation();
    return __libc_realloc(pointer, size);
}
}

#else

#include <cstdlib>

void *operator new(std::size_t size)
{
    countAllocation();
    if (void *pointer = std::malloc(size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

void operator delete(void *pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void *pointer, std::size_t) noexcept
{
    std::free(pointer);
}

#endif
