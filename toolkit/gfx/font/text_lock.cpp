// The lock every text path takes, kept with the text code so that the
// readers built without the window layer (the fuzz targets) link alone.
#include "lumgui/startup.h"

// Recursive, since text drawing measures while it holds it; made once and
// kept across start-ups, as text is also drawn without a started toolkit.
pthread_mutex_t TextOutLock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
