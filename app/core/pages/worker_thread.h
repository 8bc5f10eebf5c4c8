// The one way the application starts a worker thread.
#pragma once

using detached_routine = void* (*)(void*);
// Runs routine(nullptr) on a new detached thread. 0 when it started,
// non-zero when no thread could be started. Any thread.
int start_detached_thread(detached_routine routine);
