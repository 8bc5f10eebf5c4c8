/*
 * Records the size of the biggest block requested while a callback runs. The hooks stay installed
 * after the first call, so g_watching gates them and allocations outside a run are ignored.
 */
#include "support/allocation_watch.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define LUMGUI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMGUI_ADDRESS_SANITIZER 1
#endif
#endif

#if LUMGUI_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace testsupport {

#if LUMGUI_ADDRESS_SANITIZER
namespace {

std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};

void OnAllocation(const volatile void*, size_t size) {
  if (!g_watching.load(std::memory_order_relaxed)) return;
  size_t seen = g_largest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen with the stored maximum, so the loop ends once another thread
  // has recorded something as large. With 64 stored, 100 replaces it; a later 80 skips the
  // exchange.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

void OnFree(const volatile void*) {}

}  // namespace

std::optional<size_t> LargestAllocationDuring(const std::function<void()>& run) {
  // The sanitizer keeps a handful of hook slots and none can be given back.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
  if (!installed) return std::nullopt;
  g_largest = 0;
  g_watching = true;
  run();
  g_watching = false;
  return g_largest.load();
}
#else
std::optional<size_t> LargestAllocationDuring(const std::function<void()>& run) {
  run();
  return std::nullopt;
}
#endif

}  // namespace testsupport
