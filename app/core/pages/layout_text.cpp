// Look-ups of the current output's page layout.
#include "core/pages/layout_text.h"

#include "core/device/outputs.h"

ControlLayout* layout_item(const char* section, const char* key) {
  if (!section || !key) return nullptr;
  ControlLayout* record = nullptr;
  // A page missing from the auxiliary layout falls back to the main one, so the auxiliary output
  // still gets its texts.
  if (current_output != main_output && GetAuxControlLayout(section, key, &record) && record) return record;
  return GetControlLayout(section, key, &record) ? record : nullptr;
}

const char* layout_caption(const char* section, const char* key) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return nullptr;
  // Null means no such item, while an item without a caption gives "".
  return item->caption ? item->caption : "";
}
