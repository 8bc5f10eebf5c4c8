#include "core/live/image_settings.h"

#include <cstdio>
#include <cstring>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/drag_window.h"
#include "core/pages/image_choices.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"

camera_settings image_working_values{};
image_kept_copy image_kept_copies[IMAGE_KEPT_SLOTS]{};
image_feature_entry image_features[IMAGE_FEATURES]{};
Rect colorset_rect{};
Rect colorset_rect_defogging{};

namespace {

constexpr const char* kImageSection = "leftcolorset";
constexpr DWORD kImageDialogStyle = 0x38400000;
constexpr DWORD kFeatureButtonStyle = 0x48000d0a;
constexpr DWORD kTrackbarStyle = 0x48000001;
constexpr DWORD kSpinStyle = 0x48000409;
constexpr DWORD kImageListStyle = 0x4800000b;
constexpr DWORD kImageLabelStyle = 0x48000105;
constexpr DWORD kImageBottomButtonStyle = 0x48008000;
constexpr int kImageBottomButtonRise = 40;
constexpr int kVisitImage = 19;
constexpr int kDefogOpen = 1;

enum Feature { BRIGHTNESS, CONTRAST, SATURATION, SHARPNESS, HUE, DENOISING, DEFOGGING };

struct FeatureRow {
  const char* key;  // "<key>pos", "<key>", "<key>_spin"
  int trackbar_id;
  Feature feature;
  const char* picture;
  DWORD spin_ex_style;
};

// In their order down the dialog.
constexpr FeatureRow kRows[] = {
    {"brightness", IMAGE_ID_BRIGHTNESS, BRIGHTNESS, "leftcolorset_brightness_bmp", 0},
    {"contrast", IMAGE_ID_CONTRAST, CONTRAST, "leftcolorset_contrast_bmp", 0},
    {"saturation", IMAGE_ID_SATURATION, SATURATION, "leftcolorset_saturation_bmp", 0},
    {"chroma", IMAGE_ID_CHROMA, HUE, "leftcolorset_chroma_bmp", 0},
    {"sharpness", IMAGE_ID_SHARPNESS, SHARPNESS, "leftcolorset_sharpness_bmp", 0},
    {"denoising", IMAGE_ID_DENOISING, DENOISING, "leftcolorset_denoising_bmp", 0x80000},
};
constexpr const char* kDefogPicture = "leftcolorset_defogging_bmp";

Bitmap image_pictures[7]{};
DragRecord image_drag{};

int dialog_channel() { return get_preview_tile_value(current_output); }
bool shown(Feature f) { return image_features[f].shown == 1; }

uint8_t* value_of(Feature f, camera_settings& values) {
  image_section& image = values.image;
  switch (f) {
    case BRIGHTNESS: return &image.brightness;
    case CONTRAST: return &image.contrast;
    case SATURATION: return &image.saturation;
    case SHARPNESS: return &image.sharpness;
    case HUE: return &image.hue;
    case DENOISING: return &image.denoising;
    default: return &image.defogging_level;
  }
}

// The simulated device offers the first five features.
void load_simulated_features() {
  for (int i = 0; i < IMAGE_FEATURES; ++i) image_features[i] = image_feature_entry{};
  for (Feature f : {BRIGHTNESS, CONTRAST, SATURATION, SHARPNESS, HUE}) {
    image_feature_entry& feature = image_features[f];
    feature.shown = 1;
    feature.minimum = SIMULATED_IMAGE_MINIMUM;
    feature.maximum = SIMULATED_IMAGE_MAXIMUM;
    feature.step = SIMULATED_IMAGE_STEP;
  }
}

void keep_working_values(int channel) {
  if (channel < 1 || channel > IMAGE_KEPT_SLOTS) return;
  image_kept_copy& slot = image_kept_copies[channel - 1];
  std::memcpy(&slot.values, &image_working_values, IMAGE_VALUE_BYTES);
  slot.kept = 1;
}

void clear_kept_copies() {
  for (image_kept_copy& slot : image_kept_copies) slot = image_kept_copy{};
}

HWND create_at(HWND dialog, const char* key, const char* class_name, DWORD style, DWORD ex_style, int id, int lift,
               LPARAM data = 0) {
  const ControlLayout* item = layout_item(kImageSection, key);
  if (!item) return HWND_INVALID;
  return CreateWindowEx(class_name, item->caption ? item->caption : "", style, ex_style, id, item->x, item->y - lift,
                        item->w, item->h, dialog, data);
}

WNDPROC button_class_proc = nullptr;

// A row's picture names its feature and acts on nothing: the keys pass it by.
LRESULT feature_picture_proc(HWND button, int message, WPARAM wParam, LPARAM lParam) {
  const LRESULT answer = button_class_proc ? button_class_proc(button, message, wParam, lParam) : 0;
  return message == MSG_QUERY_KEY_HANDLING ? answer | KEY_HANDLING_NOT_TARGET : answer;
}

void create_feature_picture(HWND dialog, const char* key, int id, int lift, Bitmap& picture) {
  const HWND button =
      create_at(dialog, key, "button", kFeatureButtonStyle, 0, id, lift, reinterpret_cast<LPARAM>(&picture));
  if (button == HWND_INVALID || !button) return;
  SetWindowSkinBitmaps(button, &picture, nullptr, 1);
  const WNDPROC own = SetWindowCallbackProc(button, feature_picture_proc);
  if (own != feature_picture_proc) button_class_proc = own;
}

void create_row(HWND dialog, const FeatureRow& row, Bitmap& picture, int lift) {
  const std::string key = row.key;
  create_feature_picture(dialog, (key + "pos").c_str(), row.trackbar_id - 1, lift, picture);
  create_at(dialog, key.c_str(), "trackbar", kTrackbarStyle, 0x20, row.trackbar_id, lift);
  create_at(dialog, (key + "_spin").c_str(), "combobox", kSpinStyle, row.spin_ex_style, row.trackbar_id + 1, lift);
}

int item_height(const char* key) {
  const ControlLayout* item = layout_item(kImageSection, key);
  return item ? item->h : 0;
}

Rect frame_of(const char* key, int collapsed) {
  const ControlLayout* item = layout_item(kImageSection, key);
  if (!item) return Rect{};
  return Rect{item->x, item->y, item->x + item->w, item->y + item->h - collapsed};
}

void create_defogging(HWND dialog) {
  create_at(dialog, "defogging_title", "static", kImageLabelStyle, 0x11, IMAGE_ID_DEFOG_TITLE, 0);
  create_at(dialog, "defogging_mode", "combobox", kImageListStyle, 0x90000, IMAGE_ID_DEFOG_MODE, 0);
  create_feature_picture(dialog, "defogging_btn", IMAGE_ID_DEFOG_BUTTON, 0, image_pictures[6]);
  create_at(dialog, "defogging", "trackbar", kTrackbarStyle, 0x20, IMAGE_ID_DEFOG_LEVEL, 0);
  create_at(dialog, "defogging_spin", "combobox", kSpinStyle, 0x80000, IMAGE_ID_DEFOG_LEVEL + 1, 0);
}

void create_image_bottom_button(HWND dialog, const char* key, int id, const Rect& client) {
  const ControlLayout* item = layout_item(kImageSection, key);
  if (!item) return;
  CreateWindowEx("button", item->caption ? item->caption : "", kImageBottomButtonStyle, 0, id, item->x,
                 client.bottom - kImageBottomButtonRise, item->w, item->h, dialog, 0);
}

void create_image_controls(HWND dialog, int channel) {
  if (const ControlLayout* item = layout_item(kImageSection, "colormode"))
    create_labelled_control(item->w, 0x90000, "combobox", item->caption, kImageListStyle, IMAGE_ID_COLOURMODE, item->x,
                            item->y, item->h, dialog, 0);
  int collapsed = 0;
  for (int i = 0; i < 6; ++i) {
    const FeatureRow& row = kRows[i];
    if (!shown(row.feature)) {
      collapsed += item_height((std::string(row.key) + "pos").c_str());
      continue;
    }
    create_row(dialog, row, image_pictures[i], collapsed);
  }
  if (shown(DEFOGGING)) create_defogging(dialog);
  colorset_rect = frame_of("colorset_rect", collapsed);
  colorset_rect_defogging = frame_of("colorset_rect_defogging", collapsed);
  Rect client{};
  GetClientRect(dialog, &client);
  if (channel <= 16) {
    create_image_bottom_button(dialog, "default", IMAGE_ID_DEFAULT, client);
    create_image_bottom_button(dialog, "copy", IMAGE_ID_COPY, client);
  }
  create_image_bottom_button(dialog, "ok", IMAGE_ID_OK, client);
  if (HWND ok = GetDlgItem(dialog, IMAGE_ID_OK)) SetFocusChild(ok);
}

void set_spin(HWND dialog, int trackbar_id, int value) {
  SendDlgItemMessage(dialog, trackbar_id + 1, MSG_CB_SPIN_SET_VALUE, static_cast<WPARAM>(value), 0);
}

void show_defog_level(HWND dialog) {
  const int show = image_working_values.image.defogging_mode == kDefogOpen ? SHOW_CMD_SHOW : SHOW_CMD_HIDE;
  for (int id : {int{IMAGE_ID_DEFOG_BUTTON}, int{IMAGE_ID_DEFOG_LEVEL}, IMAGE_ID_DEFOG_LEVEL + 1})
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show);
  InvalidateRect(dialog, &colorset_rect_defogging, 1);
}

void show_defog_level_value(HWND dialog) {
  const int level = image_working_values.image.defogging_level;
  SendDlgItemMessage(dialog, IMAGE_ID_DEFOG_LEVEL, MSG_TB_SET_POS, static_cast<WPARAM>(level), 0);
  set_spin(dialog, IMAGE_ID_DEFOG_LEVEL, level);
}

void show_image_values(HWND dialog) {
  for (const FeatureRow& row : kRows) {
    if (!shown(row.feature)) continue;
    const int value = *value_of(row.feature, image_working_values);
    SendDlgItemMessage(dialog, row.trackbar_id, MSG_TB_SET_POS, static_cast<WPARAM>(value), 0);
    set_spin(dialog, row.trackbar_id, value);
  }
  if (!shown(DEFOGGING)) return;
  SendDlgItemMessage(dialog, IMAGE_ID_DEFOG_MODE, MSG_CB_SET_CUR_VALUE, image_working_values.image.defogging_mode, 0);
  show_defog_level(dialog);
  if (image_working_values.image.defogging_mode == kDefogOpen) show_defog_level_value(dialog);
}

void set_ranges(HWND dialog) {
  for (const FeatureRow& row : kRows) {
    const image_feature_entry& f = image_features[row.feature];
    if (f.shown != 1) continue;
    SendDlgItemMessage(dialog, row.trackbar_id, MSG_TB_SET_RANGE, f.minimum, f.maximum);
    SendDlgItemMessage(dialog, row.trackbar_id + 1, MSG_CB_SPIN_SET_RANGE, f.minimum, f.maximum);
    SendDlgItemMessage(dialog, row.trackbar_id + 1, MSG_CB_SPIN_SET_STEPS, f.step, 0);
  }
}

void load_image_pictures() {
  for (int i = 0; i < 6; ++i) GetLayoutBitmap(kImageSection, kRows[i].picture, &image_pictures[i]);
  GetLayoutBitmap(kImageSection, kDefogPicture, &image_pictures[6]);
}

void set_image_slot(HWND dialog) { output_window_slots.image_settings = dialog; }

void on_image_start(HWND dialog) {
  const int output = current_output;
  set_image_slot(dialog);
  set_output_view_mode(output, VIEW_MODE_IMAGE_SETTINGS);
  load_image_pictures();
  image_drag = DragRecord{};
  clear_kept_copies();
  const int channel = dialog_channel();
  if (channel > 0) {
    get_output_session(output);
    image_working_values = camera_settings{};
    std::snprintf(image_working_values.name, sizeof image_working_values.name, "Channel%d", channel);
    keep_working_values(channel);
  }
  load_simulated_features();
  create_image_controls(dialog, channel);
  fill_colormode_combobox(channel, dialog, IMAGE_ID_COLOURMODE);
  SendDlgItemMessage(dialog, IMAGE_ID_COLOURMODE, MSG_CB_SET_CUR_VALUE, image_working_values.image.colour_mode, 0);
  if (shown(DEFOGGING)) fill_defogging_combobox(dialog, IMAGE_ID_DEFOG_MODE);
  set_ranges(dialog);
  show_image_values(dialog);
}

const FeatureRow* row_of_trackbar(int id) {
  for (const FeatureRow& row : kRows)
    if (row.trackbar_id == id) return &row;
  return nullptr;
}

void on_trackbar(HWND dialog, int id, int code, uint8_t* value) {
  if (code == NOTIFY_TB_CHANGED) return;
  const int position = static_cast<int>(SendDlgItemMessage(dialog, id, MSG_TB_GET_POS, 0, 0));
  set_spin(dialog, id, position);
  if (code == NOTIFY_TB_DRAG_END || code == NOTIFY_TB_KEY_MOVE) *value = static_cast<uint8_t>(position);
}

void on_spin(HWND dialog, int spin_id, int code, uint8_t* value) {
  if (code != NOTIFY_CB_CHANGED && code != NOTIFY_CB_BUTTON_UP && code != NOTIFY_CB_SPIN_KEY) return;
  const int spin_value = static_cast<int>(SendDlgItemMessage(dialog, spin_id, MSG_CB_SPIN_GET_VALUE, 0, 0));
  SendDlgItemMessage(dialog, spin_id - 1, MSG_TB_SET_POS, static_cast<WPARAM>(spin_value), 0);
  *value = static_cast<uint8_t>(spin_value);
}

void on_copy(HWND dialog) {
  ShowWindow(dialog, SHOW_CMD_HIDE);
  open_imagecopychan(dialog_channel(), dialog);
  for (int i = 0; i < IMAGE_KEPT_SLOTS; ++i)
    if (copychan_result_mask >> i & 1) keep_working_values(i + 1);
  const Rect& r = copychan_last_rect;
  MoveWindow(dialog, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
  ShowWindow(dialog, SHOW_CMD_SHOW_ACTIVE);
}

void on_image_ok(HWND dialog) {
  keep_working_values(dialog_channel());
  // The simulated device stores no image values: each kept channel only
  // refreshes the session that a write would use.
  for (const image_kept_copy& slot : image_kept_copies)
    if (slot.kept) get_output_session(current_output);
  clear_kept_copies();
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

void on_image_command(HWND dialog, int id, int code) {
  image_section& image = image_working_values.image;
  if (const FeatureRow* row = row_of_trackbar(id))
    return on_trackbar(dialog, id, code, value_of(row->feature, image_working_values));
  if (const FeatureRow* row = row_of_trackbar(id - 1))
    return on_spin(dialog, id, code, value_of(row->feature, image_working_values));
  switch (id) {
    case IMAGE_ID_DEFOG_LEVEL: return on_trackbar(dialog, id, code, &image.defogging_level);
    case IMAGE_ID_DEFOG_LEVEL + 1: return on_spin(dialog, id, code, &image.defogging_level);
    case IMAGE_ID_COLOURMODE:
      if (code != NOTIFY_CB_SEL_CHANGED) return;
      image_default_requested = 0;
      reset_image_param_record(static_cast<int>(SendDlgItemMessage(dialog, id, MSG_CB_GET_CUR_VALUE, 0, 0)), &image);
      return show_image_values(dialog);
    case IMAGE_ID_DEFOG_MODE:
      if (code != NOTIFY_CB_SEL_CHANGED) return;
      image.defogging_mode = static_cast<uint8_t>(SendDlgItemMessage(dialog, id, MSG_CB_GET_CUR_VALUE, 0, 0));
      show_defog_level(dialog);
      if (image.defogging_mode == kDefogOpen) show_defog_level_value(dialog);
      return;
    case IMAGE_ID_DEFAULT:
      image_default_requested = 1;
      reset_image_param_record(image.colour_mode, &image);
      return show_image_values(dialog);
    case IMAGE_ID_COPY: return on_copy(dialog);
    case IMAGE_ID_OK: return on_image_ok(dialog);
    default: return;
  }
}

void on_image_close(HWND dialog) {
  const int output = current_output;
  keep_working_values(dialog_channel());
  // Comparing the kept channels with the device's records would restore an
  // unapplied one; the simulated device keeps none.
  logout_output_user(output, get_output_login_id(output));
  set_image_slot(HWND_INVALID);
  set_output_view_mode(output, VIEW_MODE_LIVE);
  EndDialog(dialog, 0);
  set_quick_toolbar_shown(output, 0);
  InvalidateRect(GetPreviewWindow(current_output), nullptr, 1);
}

bool inside_item(const char* key, int x, int y) {
  const ControlLayout* item = layout_item(kImageSection, key);
  return item && x >= item->x && x < item->x + item->w && y >= item->y && y < item->y + item->h;
}

bool over_feature_row(LPARAM point) {
  const int x = static_cast<int>(point & 0xFFFF), y = static_cast<int>((point >> 16) & 0xFFFF);
  for (const FeatureRow& row : kRows) {
    const std::string key = row.key;
    for (const std::string& part : {key + "pos", key, key + "_spin"})
      if (inside_item(part.c_str(), x, y)) return true;
  }
  for (const char* key : {"defogging_btn", "defogging", "defogging_spin"})
    if (inside_item(key, x, y)) return true;
  return false;
}

// An open list takes Escape before the dialog does.
bool focus_takes_escape(HWND dialog) {
  const HWND focused = GetFocusChild(dialog);
  if (!focused || focused == HWND_INVALID) return false;
  const auto handling = static_cast<DWORD>(SendMessage(focused, MSG_QUERY_KEY_HANDLING, 0, 0));
  return (handling & (KEY_HANDLING_ALL_KEYS | KEY_HANDLING_ENTER_ESCAPE)) != 0;
}

void paint_background(HWND dialog, WPARAM wParam, LPARAM lParam) {
  EraseDC target(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
  const HDC dc = target.get();
  if (!dc) return;
  fill_floating_dialog(dc, dialog);
  const DWORD colour = GetWindowElementColorEx(dialog, WE_bkc_control_normal);
  if (layout_item(kImageSection, "colorset_rect")) DrawSkinFrame(colour, &colorset_rect, dc, 0, 0x90011, TRUE);
  if (shown(DEFOGGING) && image_working_values.image.defogging_mode == kDefogOpen &&
      layout_item(kImageSection, "colorset_rect_defogging"))
    DrawSkinFrame(colour, &colorset_rect_defogging, dc, 0, 0x90011, TRUE);
}

}  // namespace

LRESULT leftcolorset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // The focus stays on OK, where the opening put it.
      on_image_start(dialog);
      BaseDialogProc(dialog, message, wParam, lParam);
      return 0;
    case MSG_ITEM_COMMAND:
      on_image_command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      break;
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP:
      if (over_feature_row(lParam)) return 0;
      break;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    case MSG_KEY_PRESSED:
      if (wParam != KEY_CODE_ESCAPE || focus_takes_escape(dialog)) break;
      if (get_output_view_mode(current_output) == VIEW_MODE_IMAGE_SETTINGS) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      return 0;
    case MSG_ERASE_BACKGROUND: paint_background(dialog, wParam, lParam); return 0;
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    case MSG_CLOSE_REQUEST: on_image_close(dialog); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    default: drag_by_caption(image_drag, dialog, message, wParam, lParam, current_output); break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

int open_leftcolorset(HWND host) {
  DialogTemplate dialog{};
  dialog.style = kImageDialogStyle;
  dialog.caption = "";
  if (const ControlLayout* item = layout_item(kImageSection, "leftcolorset_rect")) {
    dialog.caption = item->caption ? item->caption : "";
    dialog.w = item->w;
    dialog.h = item->h;
    dialog.x = screen_width() - item->x - item->w;
    dialog.y = screen_height() - item->y - item->h;
  }
  count_page_visit(current_output, kVisitImage);
  DialogBoxIndirectParam(&dialog, host, leftcolorset_proc, 0);
  return 0;
}
