// Replacing the layout's captions with those of another language: from the
// layout file for English and simplified Chinese, from the language's string
// file for every other language.
#include "config/caption_reload.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "base/app_services.h"
#include "config/language_strings.h"
#include "config/layout_store.h"
#include "lumgui/language.h"

namespace {

using layout::LayoutStore;

// The pages' window captions read again from the layout file; nothing
// changes unless every page has its caption for the current language.
bool reload_layout_window_captions(LayoutStore& store) {
  const size_t pages = store.WindowLayouts.size();
  std::vector<WindowLayout> reread(pages);
  long long controls = 0;
  for (size_t i = 0; i < pages; ++i) {
    if (!ReadWindowLayout(store.LayoutWindowNames[i].c_str(), &reread[i])) return false;
    controls += reread[i].controlnumber;
  }
  if (controls > LAYOUT_MAX_CONTROLS) return false;
  for (size_t i = 0; i < pages; ++i)
    std::copy(std::begin(reread[i].caption), std::end(reread[i].caption), store.WindowLayouts[i].caption);
  return true;
}

// Each page's entries are read into its stretch as loaded, so a layout file
// changed since then cannot make the reader write past the tables. Reader
// errors leave the captions of that page as they were.
void reload_control_captions(LayoutStore& store) {
  const size_t pages = store.LayoutWindowNames.size();
  for (size_t i = 0; i < pages; ++i) {
    const char* page = store.LayoutWindowNames[i].c_str();
    std::span<ControlLayout> records = store.page_controls(static_cast<int>(i));
    LoadControlLayouts(page, static_cast<int>(records.size()), records.data());
    if (DeviceCapabilities().local_outputs < 2) continue;
    std::span<ControlLayout> aux = store.aux_page_controls(static_cast<int>(i));
    if (!aux.empty()) LoadAuxControlLayouts(page, static_cast<int>(aux.size()), aux.data());
  }
}

}  // namespace

int ReloadLayoutCaptions() {
  LayoutStore* store = layout::loaded_store();
  if (!store) return 0;
  const bool from_string_file = layout::current_language_index() >= 2;
  if (from_string_file) {
    LoadWindowCaptions(static_cast<int>(store->WindowLayouts.size()));
  } else if (!reload_layout_window_captions(*store)) {
    return 0;
  }
  reload_control_captions(*store);
  // Whole entries were read again, keys included.
  if (!from_string_file) store->build_indexes();
  return 1;
}

int ReloadPendingCaptions() {
  if (!CaptionReloadPending) return 1;
  SystemInfo.language = App().device_info->language;
  if (!ReloadLayoutCaptions()) return 0;
  CaptionReloadPending = 0;
  return 1;
}
