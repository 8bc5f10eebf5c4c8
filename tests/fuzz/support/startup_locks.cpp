// The start-up code's lock that the font readers take; the fuzz tree links
// the readers without the window layer that otherwise provides it.
#include <pthread.h>

pthread_mutex_t GlyphLoadLock = PTHREAD_MUTEX_INITIALIZER;
