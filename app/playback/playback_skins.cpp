// The playback page's pictures and button skins.
#include "playback/playback_skins.h"

#include <map>
#include <string>

#include "core/device/outputs.h"

namespace {

// These keys are loaded exactly as written, with no '_disable' twin. set_standard_skin_of takes
// its two backgrounds from this list and mode_menu_picture its six pictures, so a key dropped here
// turns those lookups into null.
const char* const kSkinPictureKeys[] = {"playback_btn_bg_bmp",           "playback_btn_bg_hover_bmp",
                                        "playback_top_bg_bmp",           "playback_top_btn_normal_bmp",
                                        "playback_top_btn_hover_bmp",    "playback_top_btn_disable_bmp",
                                        "playback_top_gen_bmp",          "playback_top_event_bmp",
                                        "playback_top_tag_bmp",          "playback_top_smart_bmp",
                                        "playback_top_dev_bmp",          "playback_top_pic_bmp",
                                        "playback_top_hide_normal_bmp",  "playback_top_close_normal_bmp",
                                        "playback_top_hide_hover_bmp",   "playback_top_close_hover_bmp",
                                        "playback_top_hide_disable_bmp", "playback_top_close_disable_bmp",
                                        "playback_interval_bmp",         "playback_bt_bg_bmp",
                                        "playback_search_bmp",           "playback_back_bmp",
                                        "playback_refresh_bmp",          "playback_refresh_dis_bmp"};

// Each of these is loaded twice, as written and with '_disable' appended, because the skin setters
// look up the twin for state 3.
const char* const kButtonPictures[] = {
    "playback_left_voice_off",   "playback_left_clip_start",       "playback_left_snapshot",
    "playback_left_lock",        "playback_left_tag_default",      "playback_left_tag_custom",
    "playback_left_tag_manage",  "playback_left_zoomin",           "playback_left_voice_on",
    "playback_left_clip_stop",   "playback_center_play_backward",  "playback_center_stop",
    "playback_center_play",      "playback_center_jump_backward",  "playback_center_jump_forward",
    "playback_center_speeddown", "playback_center_speedup",        "playback_center_prev",
    "playback_center_next",      "playback_center_pause_backward", "playback_center_pause",
    "playback_left_smartsearch"};

// The main output's set and the auxiliary output's own.
std::map<std::string, Bitmap>& skin_picture_map(bool aux = false) {
  // Both maps are built on first use and last until the program ends. A std::map does not move its
  // records when others are added, so a pointer handed out by found stays good until its record is
  // erased or the map is cleared.
  static std::map<std::string, Bitmap> loaded[2];
  return loaded[aux ? 1 : 0];
}

// Every output but the main one maps to the same auxiliary set; there is no set per output.
bool aux_set(int output) { return output != main_output; }

// A picture missing from the layout empties a copy kept from an earlier load.
void load(const std::string& key) {
  // Starts out empty, so if the lookup fails without writing to it, the copy stored below has null
  // pixels and found treats it as missing.
  Bitmap picture{};
  // The lookup comes first and contains matters only when it fails: a key that was never stored
  // gets no record, while a stored one is overwritten in place and keeps its address.
  if (GetLayoutBitmap("playback", key.c_str(), &picture) || skin_picture_map().contains(key))
    skin_picture_map()[key] = picture;
}

void load_aux(const std::string& key) {
  // A failed lookup leaves the map untouched. That is enough here because
  // load_playback_bitmaps_aux clears the set before it calls this.
  Bitmap picture{};
  if (GetAuxLayoutBitmap("playback", key.c_str(), &picture)) skin_picture_map(true)[key] = picture;
}

// A forgotten picture counts as missing.
Bitmap* found(const std::string& key, bool aux = false) {
  // The result points into the map and is not a copy, so whoever holds it sees later reloads and
  // forgetting.
  auto it = skin_picture_map(aux).find(key);
  // The end test has to come first, since an end iterator must not be dereferenced.
  return it == skin_picture_map(aux).end() || !it->second.pixels ? nullptr : &it->second;
}

// The auxiliary window has no smart, picture or side-bar buttons: its set
// is the bars' pictures and the tools it shows.
const char* const kAuxPictureKeys[] = {"playback_btn_bg_bmp",           "playback_btn_bg_hover_bmp",
                                       "playback_top_bg_bmp",           "playback_top_btn_normal_bmp",
                                       "playback_top_btn_hover_bmp",    "playback_top_btn_disable_bmp",
                                       "playback_top_gen_bmp",          "playback_top_event_bmp",
                                       "playback_top_tag_bmp",          "playback_top_smart_bmp",
                                       "playback_top_dev_bmp",          "playback_top_pic_bmp",
                                       "playback_top_hide_normal_bmp",  "playback_top_close_normal_bmp",
                                       "playback_top_hide_hover_bmp",   "playback_top_close_hover_bmp",
                                       "playback_top_hide_disable_bmp", "playback_top_close_disable_bmp",
                                       "playback_interval_bmp",         "playback_bt_bg_bmp"};

// Holds the main list's tools except playback_left_smartsearch, so that key is null for an
// auxiliary output. The different order has no effect, as lookups go by key.
const char* const kAuxButtonPictures[] = {"playback_left_voice_off",
                                          "playback_left_clip_start",
                                          "playback_left_tag_default",
                                          "playback_left_tag_custom",
                                          "playback_left_lock",
                                          "playback_left_snapshot",
                                          "playback_left_tag_manage",
                                          "playback_left_zoomin",
                                          "playback_left_voice_on",
                                          "playback_left_clip_stop",
                                          "playback_center_play_backward",
                                          "playback_center_stop",
                                          "playback_center_play",
                                          "playback_center_jump_backward",
                                          "playback_center_jump_forward",
                                          "playback_center_speeddown",
                                          "playback_center_speedup",
                                          "playback_center_prev",
                                          "playback_center_next",
                                          "playback_center_pause_backward",
                                          "playback_center_pause"};

}  // namespace

// Refreshes the main set in place without clearing it, so a second call keeps the addresses that
// buttons were given.
void load_playback_bitmaps() {
  for (const char* key : kSkinPictureKeys) load(key);
  for (const char* key : kButtonPictures) {
    load(key);
    // For example, playback_left_lock also brings in playback_left_lock_disable.
    load(std::string(key) + "_disable");
  }
}

// Rebuilds the auxiliary set from nothing. Pointers taken from it earlier must be looked up again
// afterwards, and skins set after the load.
void load_playback_bitmaps_aux() {
  skin_picture_map(true).clear();  // a reloaded layout replaces the set
  for (const char* key : kAuxPictureKeys) load_aux(key);
  for (const char* key : kAuxButtonPictures) {
    load_aux(key);
    load_aux(std::string(key) + "_disable");
  }
}

// The records stay where they are: buttons still hold their addresses.
void forget_playback_bitmaps() {
  // Until the next load, found gives null for every key and the size helpers give 0. The pixels
  // themselves are not freed here.
  for (bool aux : {false, true})
    for (auto& [key, picture] : skin_picture_map(aux)) picture = Bitmap{};
}

const Bitmap* playback_bitmap(const char* key) { return playback_bitmap_of(main_output, key); }

const Bitmap* playback_bitmap_of(int output, const char* key) {
  // One shared empty picture that outlives the call, so the result is never null.
  static const Bitmap empty{};
  const Bitmap* picture = found(key, aux_set(output));
  return picture ? picture : &empty;
}

// Unlike playback_bitmap_of this gives null for a missing picture, so the caller must test it. The
// pointer is to the stored record, and a write through it changes the set.
Bitmap* playback_picture_of(int output, const char* key) { return found(key, aux_set(output)); }

Bitmap* mode_menu_picture(int i) {
  static const char* const kModes[] = {"playback_top_gen_bmp",   "playback_top_event_bmp", "playback_top_tag_bmp",
                                       "playback_top_smart_bmp", "playback_top_dev_bmp",   "playback_top_pic_bmp"};
  // The bound is the last index of the six-entry table above and has to change with it. Item 3,
  // for example, gives playback_top_smart_bmp.
  if (i < 0 || i > 5) return nullptr;
  return found(kModes[i]);
}

Bitmap* playback_picture(const char* key) { return found(key); }

int bitmap_width(const char* key) { return bitmap_width_of(main_output, key); }
int bitmap_height(const char* key) { return bitmap_height_of(main_output, key); }
// No null test is needed, because playback_bitmap_of falls back to its empty picture.
int bitmap_width_of(int output, const char* key) { return static_cast<int>(playback_bitmap_of(output, key)->width); }
int bitmap_height_of(int output, const char* key) { return static_cast<int>(playback_bitmap_of(output, key)->height); }

void set_standard_skin(HWND button, const char* picture_key) { set_standard_skin_of(main_output, button, picture_key); }

// The last argument of SetWindowSkinBitmaps is the state: 1 normal, 2 hover, 3 disabled. The
// button is given addresses of stored records, so those records must outlive its use of them.
void set_standard_skin_of(int output, HWND button, const char* picture_key) {
  const bool aux = aux_set(output);
  // A std::string is needed to append '_disable'. picture_key must not be null, as a string cannot
  // be built from a null pointer.
  const std::string picture = picture_key;
  Bitmap* foreground = found(picture, aux);
  Bitmap* normal = found("playback_btn_bg_bmp", aux);
  SetWindowSkinBitmaps(button, foreground, normal, 1);
  SetWindowSkinBitmaps(button, foreground, found("playback_btn_bg_hover_bmp", aux), 2);
  // When the twin is missing the foreground is null; there is no fall back to the enabled picture.
  SetWindowSkinBitmaps(button, found(picture + "_disable", aux), normal, 3);
}

// Works on the main set only, whichever output the button belongs to.
void set_skin(HWND button, const char* picture_key, const char* normal_bg, const char* hover_bg,
              const char* disabled_bg) {
  const std::string picture = picture_key;
  Bitmap* foreground = found(picture);
  // The null test must stay in front of found, whose std::string parameter cannot be built from a
  // null key.
  SetWindowSkinBitmaps(button, foreground, normal_bg ? found(normal_bg) : nullptr, 1);
  SetWindowSkinBitmaps(button, foreground, hover_bg ? found(hover_bg) : nullptr, 2);
  SetWindowSkinBitmaps(button, found(picture + "_disable"), disabled_bg ? found(disabled_bg) : nullptr, 3);
}
