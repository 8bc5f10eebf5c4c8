/*
 * Replaces the global operator new and delete with versions over malloc and free, so that a test
 * can have one chosen allocation refused. The countdown is kept per thread, so allocations on
 * other threads neither use it up nor fail.
 */
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long allocations_before_failure = -1;
thread_local bool failed = false;

bool fails_now() {
  if (allocations_before_failure < 0) return false;
  // With a count of 2 this sees 2, 1, then 0: two allocations pass, the third fails and leaves -1,
  // so later ones are served again.
  if (allocations_before_failure-- > 0) return false;
  failed = true;
  return true;
}

// malloc(0) may return null, which would pass for a failure, so an empty request takes one byte.
void* allocate(std::size_t size) noexcept { return fails_now() ? nullptr : std::malloc(size ? size : 1); }

void* allocate_or_throw(std::size_t size) {
  if (void* block = allocate(size)) return block;
  throw std::bad_alloc();
}

}  // namespace

namespace memfail {

void fail_allocation_after(long count) {
  allocations_before_failure = count;
  failed = false;
}

bool failure_happened() {
  allocations_before_failure = -1;
  return failed;
}

}  // namespace memfail

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
