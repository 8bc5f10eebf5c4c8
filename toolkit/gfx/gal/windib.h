// The "windib" display engine over the host layer.
#pragma once
#include <memory>
#include <string>

#include "host/host.h"
#include "lumgui/gal.h"

extern DisplayEngineEntry WindibEngine;

// The back end behind a "windib" device (the input engine reads its input
// words); null before video init.
host::Backend* WindibBackend(DisplayDevice* device);
// The client size of the device's host window.
void WindibClientSize(DisplayDevice* device, int* width, int* height);

// Tests replace the back end; null restores the one LUMGUI_HOST names.
using WindibBackendFactory = std::unique_ptr<host::Backend> (*)(std::string& error);
void SetWindibBackendFactory(WindibBackendFactory factory);
