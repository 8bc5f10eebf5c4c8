/*
 * Answers 0 for whatever message comes in and never reads the pointer.
 */
#include "window/unbuilt_translation.h"

int TranslateMessage(Message*) { return 0; }
