// Cursor files of any content: the reader answers a whole cursor or null and
// never reads outside what it was given. An input opening with "[" is also
// read as the system configuration naming system cursor 0, whose folder and
// file name, however long, must load a whole cursor or nothing.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"
#include "lumgui.h"

namespace {

// The reader builds its images in the screen's format.
void EnsureScreen() {
  if (ScreenSurface) return;
  ScreenSurface = CreateSurface(0, 64, 64, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (!ScreenSurface) std::abort();
}

void CheckWhole(Cursor* cursor) {
  if (cursor && (cursor->width != 32 || cursor->height != 32 || !cursor->and_mask || !cursor->xor_image)) std::abort();
  DestroyCursor(cursor);
}

void LoadFromConfiguration(const uint8_t* data, size_t size) {
  static const fuzz_scratch::File config("cursor");
  if (config.path().size() >= ETC_MAXPATH) std::abort();
  config.Write(data, size);
  // Only names inside the working directory are opened: anything else could
  // be a device or a pipe that never answers. A line holds at most 1023
  // bytes, so these buffers hold the values whole.
  char folder[1024] = {}, name[1024] = {};
  GetValueFromEtcFile(config.path().c_str(), "cursorinfo", "cursorpath", folder, sizeof folder);
  GetValueFromEtcFile(config.path().c_str(), "cursorinfo", "cursor0", name, sizeof name);
  std::string full = std::string(folder) + name;
  if (full.starts_with('/') || full.find("..") != std::string::npos) return;
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", config.path().c_str());
  CheckWhole(LoadSystemCursor(0));
  ETCFILEPATH[0] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureScreen();
  if (size == 0) return 0;
  if (data[0] == '[') LoadFromConfiguration(data, size);
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!file) return 0;
  CheckWhole(ReadCursorFile(file));
  return 0;
}
