// The largest single allocation made while a piece of code runs, seen
// through the address sanitizer's allocation hooks: a reader that sizes a
// block from a corrupt header shows here even when the block is later
// refused or freed. Without the address sanitizer there is no answer.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>

namespace testsupport {

// Every thread's allocations count while `run` runs; nullopt in a build
// without the address sanitizer.
std::optional<size_t> LargestAllocationDuring(const std::function<void()>& run);

}  // namespace testsupport
