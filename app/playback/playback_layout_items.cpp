// Layout items of the playback page by output.
#include "playback/playback_layout_items.h"

#include "core/device/outputs.h"

// Looks up one layout record per call and reads a single field from it. The four readers go
// through playback_item, which picks the lookup by output, and turn a missing item into 0, so a
// caller of theirs can't tell a missing item from a real 0.
const ControlLayout* playback_item(int output, const char* section, const char* key) {
  ControlLayout* record = nullptr;
  const int found =
      output == main_output ? GetControlLayout(section, key, &record) : GetAuxControlLayout(section, key, &record);
  // The lookup's answer decides, whatever it left in record.
  return found ? record : nullptr;
}

int item_width(int output, const char* section, const char* key) {
  const ControlLayout* item = playback_item(output, section, key);
  return item ? item->w : 0;
}

int item_height(int output, const char* section, const char* key) {
  const ControlLayout* item = playback_item(output, section, key);
  return item ? item->h : 0;
}

int item_x(int output, const char* section, const char* key) {
  const ControlLayout* item = playback_item(output, section, key);
  return item ? item->x : 0;
}

int item_y(int output, const char* section, const char* key) {
  const ControlLayout* item = playback_item(output, section, key);
  return item ? item->y : 0;
}
