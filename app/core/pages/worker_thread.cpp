/*
 * Creates the thread already detached through its attributes, so the system reclaims it when the
 * routine returns and no caller has to join it.
 */
#include "core/pages/worker_thread.h"

#include <pthread.h>

int start_detached_thread(detached_routine routine) {
  if (!routine) return -1;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return -1;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int result = pthread_create(&thread, &attributes, routine, nullptr);
  pthread_attr_destroy(&attributes);
  return result;
}
