// The playback window's private application messages: the application's
// message table holds them with every other.
#pragma once
#include "core/pages/app_messages.h"
