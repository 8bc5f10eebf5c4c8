// The program's operator new, able to fail one allocation of the calling
// thread on demand, as a system short of memory would.
#pragma once

namespace memfail {

// The allocation after count more of this thread fails (throwing
// std::bad_alloc, or null for the nothrow forms); -1 fails none.
void fail_allocation_after(long count);
// Whether the asked failure has happened; asking ends the arming.
bool failure_happened();

}  // namespace memfail
