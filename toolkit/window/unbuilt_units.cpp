/*
 * An empty body: the call changes no state and reports nothing.
 */
#include "window/unbuilt_units.h"

void HideImeWindow() {}
