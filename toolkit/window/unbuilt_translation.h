// Keyboard translation is not built yet: message loops call this stand-in,
// which makes no characters, until its unit replaces it.
#pragma once
#include "lumgui/message.h"

int TranslateMessage(Message* msg);
