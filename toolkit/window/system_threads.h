// The toolkit's system threads: the desktop thread, the tick thread and the
// event thread. None of them is cancelled: each has a stop request and a
// wake-up, and shut-down joins them.
#pragma once

// Allocates and sets up the refresh queue that the tick thread drains.
bool SetupRefreshQueue();
// Stops the threads that produce work for the desktop (event, then tick)
// and waits for each.
void stop_producer_threads();
// Ends the desktop thread's loop; waits for it when wait is set and the
// caller is not the desktop thread itself.
void end_desktop_thread(bool wait);
// Frees the message tables the system threads used (thread map, node heap,
// refresh queue) once no thread uses them any more.
void release_message_tables();
