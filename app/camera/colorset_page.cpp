/*
 * Edits the picture settings of one camera at a time and holds the edits of several until they are
 * applied. The controls write into colorset_working; changing camera or copying parks that record
 * in colorset_slots and marks the slot dirty. load_colorset_channel fills the working record from
 * a dirty slot or from default_camera_settings, then brings ranges, values and row positions into
 * line with it. Apply stores the current camera and every other dirty slot, then empties the
 * slots. Helpers reach the controls through colorset_tab, which must therefore be set before they
 * run.
 */
#include "camera/colorset_page.h"

#include <array>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/image_choices.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"

// Counts from 1, so its slot is colorset_slots[colorset_channel - 1]. It is the camera that
// colorset_working belongs to, and the two must change together.
int32_t colorset_channel = 0;
camera_settings colorset_working{};
// Settings in a slot count only while dirty is set. All slots are emptied when the tab is created
// and after Apply, so unapplied edits do not survive a new visit.
colorset_slot colorset_slots[CAMERA_SLOTS] = {};
// Filled anew on each load. An entry whose supported is not 1 has its controls hidden and its
// value left unshown.
image_capability colorset_capability{};
// HWND_INVALID until the tab is created and again from the moment the page closes.
HWND colorset_tab = HWND_INVALID;

namespace {

using camera_dialog_items::in_camera_range;
using camera_dialog_items::kStopBox;

constexpr char kColorSetSection[] = "colorset";
constexpr int kColorSetVisitId = 77;
constexpr DWORD kTopLeft = 0x1, kBottomLeft = 0x10, kTopRight = 0x10000, kBottomRight = 0x80000;
constexpr DWORD kCornerBits = kTopLeft | kBottomLeft | kTopRight | kBottomRight;
// The one defogging mode in which the level row is shown.
constexpr int kDefogOpen = 1;

// These are indexes into colorset_capability.entries, not screen positions: kSharpness is 3 and
// kHue 4, while kRows lists hue before sharpness. Reordering them to match the screen would read
// the wrong entries.
enum CapIndex { kBrightness, kContrast, kSaturation, kSharpness, kHue, kDenoising, kDefogging };

// Ties a row's layout keys, control ids, capability and record field together, so one set of
// functions can serve every row. The member pointer picks the byte to read or write in an
// image_section.
struct ImageRow {
  const char* key;
  const char* spin_key;
  const char* wheel_key;
  int id;  // trackbar; spin box id + 1; label id + 256
  CapIndex capability;
  uint8_t image_section::*field;
};

// The six rows in screen order, then the defogging level.
constexpr std::array<ImageRow, 7> kRows{{
    {"brightness", "brightness_spin", "brightness_btn", COLORSET_BRIGHTNESS_ID, kBrightness,
     &image_section::brightness},
    {"contrast", "contrast_spin", "contrast_btn", COLORSET_CONTRAST_ID, kContrast, &image_section::contrast},
    {"saturation", "saturation_spin", "saturation_btn", COLORSET_SATURATION_ID, kSaturation,
     &image_section::saturation},
    {"hue", "hue_spin", "hue_btn", COLORSET_HUE_ID, kHue, &image_section::hue},
    {"sharpness", "sharpness_spin", "sharpness_btn", COLORSET_SHARPNESS_ID, kSharpness, &image_section::sharpness},
    {"denoising", "denoising_spin", "denoising_btn", COLORSET_DENOISING_ID, kDenoising, &image_section::denoising},
    {"defogging", "defogging_spin", "defogging_btn", COLORSET_DEFOG_LEVEL_ID, kDefogging,
     &image_section::defogging_level},
}};
// Loops over the first six rows stop here; the defogging level at index 6 is handled apart,
// because it also depends on the defogging mode.
constexpr size_t kScreenRows = 6;
constexpr size_t kDefogRow = 6;
constexpr int32_t kImageLabelTenths = 4;

HWND colorset_child(int id) { return GetDlgItem(colorset_tab, id); }
LRESULT send_colorset(int id, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(colorset_child(id), message, wParam, lParam);
}
bool offered(CapIndex index) { return colorset_capability.entries[index].supported == 1; }
void enable_colorset_apply() { send_colorset(PAGE_ID_APPLY, MSG_SET_ENABLED, 1); }

// Finds the row for a trackbar or its spin box; the caller tells them apart by comparing with
// row.id. Labels and other controls give null.
const ImageRow* row_of_control(int id) {
  for (const ImageRow& row : kRows)
    if (id == row.id || id == row.id + 1) return &row;
  return nullptr;
}

void create_colorset_controls(HWND tab) {
  create_item_labelled(tab, kColorSetSection, "camsel", "combobox", 0x4800000b, COLORSET_CAMERA_ID);
  create_item_labelled(tab, kColorSetSection, "colormode", "combobox", 0x4800000b, COLORSET_COLOURMODE_ID);
  {
    // The image rows' names (Contrast, Sharpness...) run long in some
    // languages: their labels take more of the row than other pages give.
    // Both of a row notify, so that each follows the other by keys as by the
    // pointer.
    const ScopedLabelWidth wider_labels(kImageLabelTenths);
    for (const ImageRow& row : kRows) {
      create_item_labelled(tab, kColorSetSection, row.key, "trackbar", 0x48000000 | TRACKBAR_STYLE_NOTIFY, row.id);
      create_item_control(tab, kColorSetSection, row.spin_key, "combobox", 0x48000001 | COMBOBOX_STYLE_NOTIFY,
                          row.id + 1);
    }
  }
  // Created after the block has closed, so the wider label setting no longer applies here.
  create_item_control(tab, kColorSetSection, "defogging_title", "static", 0x48000000, COLORSET_DEFOG_TITLE_ID);
  create_item_control(tab, kColorSetSection, "defogging_mode", "combobox", 0x4800000b, COLORSET_DEFOG_MODE_ID);
  // Without analog channels neither button is created.
  if (device_caps.analog_channels) {
    create_bottom_button(tab, kColorSetSection, "base_default", COLORSET_DEFAULT_ID, 0x48008000, kBottomButtonExStyle);
    create_bottom_button(tab, kColorSetSection, "base_copy", CAMERA_COPY_ID, 0x48008000, kBottomButtonExStyle);
  }
  create_bottom_button(tab, kColorSetSection, "base_apply", PAGE_ID_APPLY, 0x4c008000, kBottomButtonExStyle);
  create_bottom_button(tab, kColorSetSection, "base_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
}

// All entries are zeroed first, so denoising and defogging, absent from the loop, stay unsupported
// and layout_image_rows hides their controls. The initialiser gives the maximum before the
// minimum.
void set_fixed_capability() {
  colorset_capability = image_capability{};
  for (CapIndex index : {kBrightness, kContrast, kSaturation, kSharpness, kHue})
    colorset_capability.entries[index] = {1, SIMULATED_IMAGE_MAXIMUM, SIMULATED_IMAGE_MINIMUM, SIMULATED_IMAGE_STEP};
}

// The trackbar and spin box of a row get the same limits, so that a value taken from one fits the
// other.
void set_image_ranges() {
  for (const ImageRow& row : kRows) {
    const image_capability_entry& entry = colorset_capability.entries[row.capability];
    if (entry.supported != 1) continue;
    send_colorset(row.id, MSG_TB_SET_RANGE, entry.min, entry.max);
    send_colorset(row.id + 1, MSG_CB_SPIN_SET_RANGE, entry.min, entry.max);
    send_colorset(row.id + 1, MSG_CB_SPIN_SET_STEPS, entry.step, 0);
  }
}

// Both controls are set from the same byte of the working record, which itself is not changed.
void show_row_value(const ImageRow& row) {
  const uint8_t value = colorset_working.image.*row.field;
  send_colorset(row.id, MSG_TB_SET_POS, value);
  send_colorset(row.id + 1, MSG_CB_SPIN_SET_VALUE, value);
}

void set_corners(HWND control, DWORD bits) {
  if (!control || control == HWND_INVALID) return;
  // All four bits are cleared first, because the row may have been the first or last one in an
  // earlier layout and would keep its old corners.
  ExcludeWindowExStyle(control, kCornerBits);
  if (bits) IncludeWindowExStyle(control, bits);
}

void show_row(const ImageRow& row, bool show) {
  const int how = show ? SHOW_CMD_SHOW : SHOW_CMD_HIDE;
  ShowWindow(colorset_child(row.id + LABEL_ID_OFFSET), how);
  ShowWindow(colorset_child(row.id), how);
  ShowWindow(colorset_child(row.id + 1), how);
}

// Moves a control to its item's y less the shift, keeping its x and size.
void move_up(int id, const char* key, int shift) {
  const ControlLayout* item = layout_item(kColorSetSection, key);
  const HWND control = colorset_child(id);
  if (!item || !control || control == HWND_INVALID) return;
  Rect r{};
  GetWindowRect(control, &r);  // in the tab's client area
  // The y comes from the layout item, not from where the control is now, so repeated layouts do
  // not add up: an item at 200 with a shift of 40 lands on 160 each time.
  MoveWindow(control, r.left, item->y - shift, r.right - r.left, r.bottom - r.top, TRUE);
}

void move_row_up(const ImageRow& row, int shift) {
  move_up(row.id + LABEL_ID_OFFSET, row.key, shift);
  move_up(row.id, row.key, shift);
  move_up(row.id + 1, row.spin_key, shift);
}

// The bottom corners belong to whichever row ends the block: the level row when it is open, else
// the title and mode box. Hiding the title before the change and showing it afterwards makes it
// draw with its new corners.
void show_defogging_level(int mode) {
  const HWND title = colorset_child(COLORSET_DEFOG_TITLE_ID);
  ShowWindow(title, SHOW_CMD_HIDE);
  const ImageRow& level = kRows[kDefogRow];
  if (mode == kDefogOpen) {
    ExcludeWindowExStyle(title, kBottomLeft);
    ExcludeWindowExStyle(colorset_child(COLORSET_DEFOG_MODE_ID), kBottomRight);
    set_corners(colorset_child(level.id + LABEL_ID_OFFSET), kBottomLeft);
    set_corners(colorset_child(level.id + 1), kBottomRight);
    show_row(level, true);
  } else {
    IncludeWindowExStyle(title, kBottomLeft);
    IncludeWindowExStyle(colorset_child(COLORSET_DEFOG_MODE_ID), kBottomRight);
    show_row(level, false);
  }
  ShowWindow(title, SHOW_CMD_SHOW);
}

}  // namespace

// Works in two passes: the first finds the first and last offered rows and gives them the outer
// corners, the second closes the gaps. With the capability set here, brightness is first and
// sharpness last, as denoising is not offered.
void layout_image_rows() {
  const ImageRow* first = nullptr;
  const ImageRow* last = nullptr;
  for (size_t i = 0; i < kScreenRows; ++i) {
    set_corners(colorset_child(kRows[i].id + LABEL_ID_OFFSET), 0);
    set_corners(colorset_child(kRows[i].id + 1), 0);
    if (!offered(kRows[i].capability)) continue;
    if (!first) first = &kRows[i];
    last = &kRows[i];
  }
  if (first) {
    IncludeWindowExStyle(colorset_child(first->id + LABEL_ID_OFFSET), kTopLeft);
    IncludeWindowExStyle(colorset_child(first->id + 1), kTopRight);
  }
  if (last) {
    IncludeWindowExStyle(colorset_child(last->id + LABEL_ID_OFFSET), kBottomLeft);
    IncludeWindowExStyle(colorset_child(last->id + 1), kBottomRight);
  }
  // Sum of the heights of the hidden rows so far. If contrast and hue were hidden at 40 each,
  // saturation would move up 40, sharpness 80 and the defogging controls 80.
  int shift = 0;
  for (size_t i = 0; i < kScreenRows; ++i) {
    const ImageRow& row = kRows[i];
    if (offered(row.capability)) {
      move_row_up(row, shift);
      show_row(row, true);
    } else {
      show_row(row, false);
      if (const ControlLayout* item = layout_item(kColorSetSection, row.key)) shift += item->h;
    }
  }
  if (offered(kDefogging)) {
    move_up(COLORSET_DEFOG_TITLE_ID, "defogging_title", shift);
    move_up(COLORSET_DEFOG_MODE_ID, "defogging_mode", shift);
    move_row_up(kRows[kDefogRow], shift);
    // Comes after the move because it decides by mode whether the level row is visible at its new
    // place.
    show_defogging_level(colorset_working.image.defogging_mode);
  } else {
    ShowWindow(colorset_child(COLORSET_DEFOG_TITLE_ID), SHOW_CMD_HIDE);
    ShowWindow(colorset_child(COLORSET_DEFOG_MODE_ID), SHOW_CMD_HIDE);
    show_row(kRows[kDefogRow], false);
  }
}

namespace {

// Shows the working record whatever the channel; the number serves only as a range check, so with
// no camera chosen nothing is written to the controls.
void show_image_values(int channel) {
  if (channel < 1 || channel > CAMERA_SLOTS) return;
  for (size_t i = 0; i < kScreenRows; ++i)
    if (offered(kRows[i].capability)) show_row_value(kRows[i]);
  if (offered(kDefogging)) {
    send_colorset(COLORSET_DEFOG_MODE_ID, MSG_CB_SET_CUR_VALUE, colorset_working.image.defogging_mode);
    // While the mode is closed the level controls are left alone; on_defogging_mode_changed fills
    // them when it opens.
    if (colorset_working.image.defogging_mode == kDefogOpen) show_row_value(kRows[kDefogRow]);
    show_defogging_level(colorset_working.image.defogging_mode);
  }
}

// During a drag the spin box follows, but the record and Apply change only at the end of the drag
// or on a key step. NOTIFY_TB_CHANGED is ignored altogether.
void on_trackbar(const ImageRow& row, int code) {
  if (code == NOTIFY_TB_CHANGED) return;
  const LRESULT position = send_colorset(row.id, MSG_TB_GET_POS);
  send_colorset(row.id + 1, MSG_CB_SPIN_SET_VALUE, static_cast<WPARAM>(position));
  if (code == NOTIFY_TB_DRAG_END || code == NOTIFY_TB_KEY_MOVE) {
    colorset_working.image.*row.field = static_cast<uint8_t>(position);
    enable_colorset_apply();
  }
}

// The mirror of on_trackbar, except that each accepted code changes the record at once. Other
// combobox codes change nothing.
void on_spin(const ImageRow& row, int code) {
  if (code != NOTIFY_CB_CHANGED && code != NOTIFY_CB_BUTTON_UP && code != NOTIFY_CB_SPIN_KEY) return;
  const LRESULT value = send_colorset(row.id + 1, MSG_CB_SPIN_GET_VALUE);
  send_colorset(row.id, MSG_TB_SET_POS, static_cast<WPARAM>(value));
  colorset_working.image.*row.field = static_cast<uint8_t>(value);
  enable_colorset_apply();
}

void on_colorset_camera_changed(HWND tab) {
  const int chosen = static_cast<int>(send_colorset(COLORSET_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  if (!in_camera_range(chosen) || !in_camera_range(colorset_channel)) return;
  if (chosen != colorset_channel) {
    // The edits are parked while colorset_channel still names the old camera, since save_colorset
    // picks the slot by it. On a non-zero code the box goes back to the old camera and nothing is
    // loaded.
    if (const int code = save_colorset(tab, 1); code != 0) {
      show_save_failed(tab, code);
      send_colorset(COLORSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(colorset_channel));
      return;
    }
    colorset_channel = chosen;
    if (load_colorset_channel(tab, main_output, chosen) != 0) show_hint_box("commons", "getcamerahint", tab, kStopBox);
    show_for_analog_channel(CAMERA_COPY_ID, chosen, tab);
    // The default button works only for channels 1 to 16, the range for which
    // committed_color_record also takes the additional image words.
    send_colorset(COLORSET_DEFAULT_ID, MSG_SET_ENABLED, chosen >= 1 && chosen <= 16 ? 1 : 0);
  }
  enable_colorset_apply();
}

void on_colour_mode_changed() {
  image_default_requested = 0;
  // The new mode comes from the combobox; on_default instead resets within the mode already in the
  // record. Both then show the changed record again.
  reset_image_param_record(static_cast<int>(send_colorset(COLORSET_COLOURMODE_ID, MSG_CB_GET_CUR_VALUE)),
                           &colorset_working.image);
  show_image_values(colorset_channel);
  enable_colorset_apply();
}

void on_default() {
  // The flag is 1 only for the length of the reset call, so it does not carry over into later
  // resets.
  image_default_requested = 1;
  reset_image_param_record(colorset_working.image.colour_mode, &colorset_working.image);
  image_default_requested = 0;
  show_image_values(colorset_channel);
  enable_colorset_apply();
}

void on_defogging_mode_changed() {
  colorset_working.image.defogging_mode =
      static_cast<uint8_t>(send_colorset(COLORSET_DEFOG_MODE_ID, MSG_CB_GET_CUR_VALUE));
  show_defogging_level(colorset_working.image.defogging_mode);
  if (colorset_working.image.defogging_mode == kDefogOpen) show_row_value(kRows[kDefogRow]);
  enable_colorset_apply();
}

// Copying only fills slots: the chosen cameras are not stored until Apply. An empty mask copies
// nothing.
void copy_colors_to_channels(HWND tab) {
  EnableWindow(cameramenu_window, FALSE);
  open_copychan(colorset_channel, 1, tab);
  EnableWindow(cameramenu_window, TRUE);
  const uint64_t mask = copychan_result;
  if (mask != 0) {
    // Parks the source camera's own edits first, so they are kept along with the copies.
    if (const int code = save_colorset(tab, 1); code != 0) {
      show_save_failed(tab, code);
      return;
    }
    const int analog = device_caps.analog_channels;
    for (int n = 1; n <= analog + 1 && n <= CAMERA_SLOTS; ++n) {
      // Bit n - 1 stands for camera n: a mask of 0b110 marks slots 1 and 2, which are cameras 2
      // and 3. The second loop bound keeps the index inside colorset_slots.
      if (!(mask >> (n - 1) & 1)) continue;
      colorset_slots[n - 1].settings = colorset_working;
      colorset_slots[n - 1].dirty = 1;
    }
  }
  enable_colorset_apply();
}

// The channel's default record with the image words of the source; the
// second and third only for analog channels.
camera_settings committed_color_record(int channel, const image_section& image) {
  get_output_session(main_output);
  // Starting from the channel's own record means that only the image words listed below are
  // carried over. A slot filled by copying holds another camera's whole record, and the rest of it
  // must not be stored under this channel.
  camera_settings record = default_camera_settings(channel);
  record.image.brightness = image.brightness;
  record.image.contrast = image.contrast;
  record.image.hue = image.hue;
  record.image.saturation = image.saturation;
  if (channel >= 1 && channel <= 16) {
    record.image.sharpness = image.sharpness;
    record.image.denoising = image.denoising;
    record.image.colour_mode = image.colour_mode;
    record.image.defogging_mode = image.defogging_mode;
    record.image.defogging_level = image.defogging_level;
  }
  get_output_session(main_output);
  return record;
}

}  // namespace

// Tells whether a wheel message falls on one of the listed items; colorset_base_proc then drops
// the message. Keys without a layout item are passed over.
bool colorset_wheel_over_row(LPARAM point) {
  static constexpr const char* kKeys[] = {
      "brightness_btn", "brightness", "brightness_spin", "contrast_btn",  "contrast",  "contrast_spin",
      "saturation_btn", "saturation", "saturation_spin", "hue_btn",       "hue",       "hue_spin",
      "sharpness_btn",  "sharpness",  "sharpness_spin",  "denoising_btn", "denoising", "defogging_btn",
      "defogging"};
  // The low 16 bits hold x and the next 16 hold y: 0x00640032 is x 50, y 100.
  const int px = static_cast<int>(point & 0xFFFF), py = static_cast<int>((point >> 16) & 0xFFFF);
  for (const char* key : kKeys) {
    const ControlLayout* item = layout_item(kColorSetSection, key);
    if (!item) continue;
    int x = item->x, w = item->w;
    ScaleHorzToScreen(&x, &w);
    // The right and bottom edges are outside: an item at x 10 with width 20 takes 10 to 29, so
    // touching neighbours never both match.
    if (px >= x && px < x + w && py >= item->y && py < item->y + item->h) return true;
  }
  return false;
}

namespace {

// The three comboboxes act only on a changed selection and drop their other notices. Ids without a
// case of their own are looked up among the image rows.
void on_colorset_command(HWND tab, int id, int code) {
  switch (id) {
    case COLORSET_CAMERA_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_colorset_camera_changed(tab);
      return;
    case COLORSET_COLOURMODE_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_colour_mode_changed();
      return;
    case COLORSET_DEFOG_MODE_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_defogging_mode_changed();
      return;
    case COLORSET_DEFAULT_ID: on_default(); return;
    case CAMERA_COPY_ID: copy_colors_to_channels(tab); return;
    case PAGE_ID_APPLY: save_colorset(tab, 0); return;
    case PAGE_ID_CLOSE: close_camera_menu(); return;
    default: break;
  }
  if (const ImageRow* row = row_of_control(id)) {
    if (id == row->id)
      on_trackbar(*row, code);
    else
      on_spin(*row, code);
  }
}

void on_colorset_page_created(HWND tab) {
  // Must come first: the helpers below send to controls through this handle, not through tab.
  colorset_tab = tab;
  for (colorset_slot& slot : colorset_slots) slot = colorset_slot{};
  create_colorset_controls(tab);
  // Filled before the first load, which selects the record's mode in this box when defogging is
  // offered.
  fill_defogging_combobox(tab, COLORSET_DEFOG_MODE_ID);
  const int first = fill_camera_combobox(tab, COLORSET_CAMERA_ID, 2);
  colorset_channel = first;
  // Without a camera nothing is loaded, so the record, ranges and row layout stay untouched.
  if (first > 0) {
    send_colorset(COLORSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(first));
    load_colorset_channel(tab, main_output, first);
  }
}

void close_colorset(HWND page) {
  // Reset before the window is destroyed, so the handle never names a dead tab.
  colorset_tab = HWND_INVALID;
  close_camera_subpage(page);
}

void paint_colorset_tab(HWND tab) {
  const HDC dc = BeginPaint(tab);
  // The live picture is painted only if the layout yields a box for it; BeginPaint and EndPaint
  // run either way, as they must come in pairs.
  if (Rect box{}; camera_live_box(tab, kColorSetSection, current_output, &box))
    paint_live_box(tab, dc, box, colorset_channel);
  EndPaint(tab, dc);
}

// What camera_page_proc needs to run this page: the section, the procedure of its tab and the
// routine that closes it.
const camera_page_desc kColorSetPage{kColorSetSection, colorset_base_proc, close_colorset, nullptr};

}  // namespace

int load_colorset_channel(HWND tab, int output, int channel) {
  (void)tab;
  // A dirty slot wins over the default record, so edits parked when leaving a camera are back when
  // the user returns to it before Apply.
  if (channel >= 1 && channel <= CAMERA_SLOTS && colorset_slots[channel - 1].dirty) {
    colorset_working = colorset_slots[channel - 1].settings;
  } else {
    get_output_session(output);
    colorset_working = default_camera_settings(channel);
  }
  // The choices depend on the channel, so the list is filled before the record's mode is selected
  // in it.
  fill_colormode_combobox(channel, colorset_tab, COLORSET_COLOURMODE_ID);
  send_colorset(COLORSET_COLOURMODE_ID, MSG_CB_SET_CUR_VALUE, colorset_working.image.colour_mode);
  // The order matters: the capability decides which rows get ranges and values, the ranges must be
  // in place before positions are set, and the layout reads both the capability and the defogging
  // mode.
  set_fixed_capability();
  set_image_ranges();
  show_image_values(channel);
  layout_image_rows();
  return 0;
}

int save_colorset(HWND tab, int mode) {
  (void)tab;
  // Mode 1 only parks the working record in its slot and stores nothing. An out-of-range channel
  // is skipped and still gives 0.
  if (mode == 1) {
    if (colorset_channel >= 1 && colorset_channel <= CAMERA_SLOTS) {
      colorset_slots[colorset_channel - 1].settings = colorset_working;
      colorset_slots[colorset_channel - 1].dirty = 1;
    }
    return 0;
  }
  // The current camera is stored from the working record, and the loop skips its slot, which may
  // hold an older state. Editing camera 1, switching to 2 and applying stores 2 from the working
  // record and 1 from slot 0.
  store_camera_settings(colorset_channel, committed_color_record(colorset_channel, colorset_working.image));
  for (int n = 1; n <= CAMERA_SLOTS; ++n) {
    if (n == colorset_channel || !colorset_slots[n - 1].dirty) continue;
    store_camera_settings(n, committed_color_record(n, colorset_slots[n - 1].settings.image));
  }
  // Emptied only after every dirty slot has been stored; clearing earlier would lose the parked
  // edits.
  for (colorset_slot& slot : colorset_slots) slot = colorset_slot{};
  send_colorset(PAGE_ID_APPLY, MSG_SET_ENABLED, 0);
  return 0;
}

HWND open_colorset(HWND menu) {
  return open_camera_subpage(menu, kColorSetSection, "win_colorset", kColorSetVisitId, colorset_proc);
}

LRESULT colorset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kColorSetPage);
}

LRESULT colorset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP:
      // A wheel turn over an image row ends here and does not reach record_tab_proc; elsewhere on
      // the tab it is passed on.
      if (colorset_wheel_over_row(lParam)) return 0;
      break;
    case MSG_ERASE_BACKGROUND:
      erase_camera_tab(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), kColorSetSection);
      return 0;
    default: break;
  }
  return record_tab_proc(tab, message, wParam, lParam, on_colorset_page_created, on_colorset_command,
                         paint_colorset_tab);
}
