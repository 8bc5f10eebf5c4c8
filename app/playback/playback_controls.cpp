// Creation of the playback page's controls.
#include "playback/playback_controls.h"

#include <algorithm>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/page_framework.h"
#include "playback/picture_playback.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_view.h"
#include "playback/sidebar_pages.h"
#include "playback/time_bar.h"

namespace {

// Shared by the whole page: compute_legend fills it, create_legend_texts and playback_legend read
// it. Until compute_legend has run the entries are zero, so texts created earlier would crowd at
// the left edge with no width.
legend_entry legends[3]{};

// Looks in the main output's layout whatever output the caller works for. The result can be null
// when the layout lacks the key, so test it before use.
const ControlLayout* controls_item(const char* key) { return playback_item(main_output, "playback", key); }

// Turns a missing record or caption into an empty string, so the result can go straight to
// CreateWindowEx.
const char* controls_caption(const ControlLayout* record) { return record && record->caption ? record->caption : ""; }

HWND make_button(HWND window, const char* key, int id, DWORD style, int x, int y, const char* picture) {
  return make_bar_button(window, main_output, key, id, style, x, y, picture);
}

// Measures the caption with the window's own device context, which has to be released before
// returning. The 2 added pixels keep the text from filling its control exactly. The result is -1
// when there is no caption to measure.
int text_width(HWND window, const char* key) {
  const ControlLayout* record = controls_item(key);
  if (!record || !record->caption) return -1;
  const HDC dc = GetClientDC(window);
  Size size{};
  GetTextExtent(dc, record->caption, -1, &size);
  ReleaseDC(dc);
  return size.cx + 2;
}

// An entry is its colour box and, a gap to the right, its text; entries
// stand side by side, the last one at the right edge.
constexpr int kLegendGap = 4;

// Walks from the right edge leftwards, which is why the loop counts down: an entry's place depends
// on the widths of those to its right. With right = 1000, widths 60, 50 and 40 and a box of, say,
// 12, each entry takes its width plus 16, so the last starts at 944, the middle one at 878 and the
// first at 802.
void compute_legend(HWND window, int right) {
  static const char* const kKeys[] = {"playback_record_type_normal", "playback_record_type_event",
                                      "playback_record_type_smart"};
  int x = right;
  for (int i = 2; i >= 0; --i) {
    const int t = text_width(window, kKeys[i]);
    x -= t + kLegendBoxSize + kLegendGap;
    legends[i] = {x, t};
  }
  // The layout's x is a correction to the left for one entry. It is applied after the row has been
  // placed, so moving one entry leaves its neighbours where they are.
  for (int i = 0; i < 3; ++i) {
    if (const ControlLayout* record = controls_item(kKeys[i])) legends[i].x -= record->x;
  }
}

// Needs compute_legend to have run. The ids are first_id + i, so the caller must have count
// consecutive ids free, and count may not exceed the 3 keys. The key order must match
// compute_legend, since both index the same array.
void create_legend_texts(HWND window, int bottom, int first_id, int count, DWORD style) {
  static const char* const kKeys[] = {"playback_record_type_normal", "playback_record_type_event",
                                      "playback_record_type_smart"};
  for (int i = 0; i < count; ++i) {
    const ControlLayout* record = controls_item(kKeys[i]);
    if (!record) continue;
    // Skips the colour box and the gap that compute_legend reserved, so the text ends where the
    // next entry begins, unless a layout correction moved one of them.
    const int x = legends[i].x + kLegendBoxSize + kLegendGap;
    CreateWindowEx("static", controls_caption(record), style, 0x220, first_id + i, x, bottom - record->y,
                   legends[i].text_width, record->h, window, 0);
  }
}

}  // namespace

// The layout record supplies the caption and decides whether the button exists at all; the size
// comes from the picture. Without a record nothing is created and HWND_INVALID comes back, which
// some callers use to close the gap in their row.
HWND make_bar_button(HWND window, int output, const char* key, int id, DWORD style, int x, int y, const char* picture) {
  const ControlLayout* record = playback_item(output, "playback", key);
  if (!record) return HWND_INVALID;
  // A skinned button wears its picture as its additional data.
  const HWND button = CreateWindowEx("button", controls_caption(record), style, 0, id, x, y,
                                     bitmap_width_of(output, picture), bitmap_height_of(output, picture), window,
                                     reinterpret_cast<LPARAM>(playback_picture_of(output, picture)));
  if (button != HWND_INVALID) set_standard_skin_of(output, button, picture);
  return button;
}

// A kind out of range gets the nearest entry, so -1 reads entry 0 and 7 reads entry 2, and the
// array is never overrun.
const legend_entry& playback_legend(int kind) { return legends[std::clamp(kind, 0, 2)]; }

// Returns a reference so that callers can store a menu as well as read it. The slots start at zero
// and live as long as the program. Outputs outside 0 to 3 share the slot at the nearer end.
HMENU& playback_mode_menu(int output) {
  static HMENU menus[4]{};
  return menus[std::clamp(output, 0, 3)];
}

void create_playback_top_bar(HWND window, int right) { create_top_bar_buttons(window, main_output, right, 6); }

void create_top_bar_buttons(HWND window, int output, int right, int modes) {
  const auto item = [output](const char* key) { return playback_item(output, "playback", key); };
  const auto picture_of = [output](const char* key) { return playback_picture_of(output, key); };
  // When the device lacks the draw-frame feature, the mode buttons move left by the width of the
  // toggle that is left out. With a toggle 120 wide, a button laid out at x = 300 lands at 180.
  int offset = 0;
  const ControlLayout* frame = item("top_btn_enable_drawframe");
  // The bit is kFeatureDrawFrame.
  if (device_caps.features & 0x40) {
    if (frame) {
      CreateWindowEx("button", controls_caption(frame), 0x48004073, 0, ID_DRAW_FRAME, frame->x, frame->y, frame->w,
                     frame->h, window, 0);
    }
  } else if (frame) {
    offset = frame->w;
  }
  static const char* const kModes[] = {"playback_top_gen",   "playback_top_event",  "playback_top_tag",
                                       "playback_top_smart", "playback_top_device", "playback_top_pic"};
  static const char* const kPictures[] = {"playback_top_gen_bmp",   "playback_top_event_bmp", "playback_top_tag_bmp",
                                          "playback_top_smart_bmp", "playback_top_dev_bmp",   "playback_top_pic_bmp"};
  // The index ties together the key, the picture and the id ID_MODE_NORMAL + i, so the two tables
  // and the ids must keep the same order. A button missing from the layout is skipped without
  // renumbering the rest. The min keeps a larger modes value inside the tables.
  for (int i = 0; i < std::min(modes, 6); ++i) {
    const ControlLayout* record = item(kModes[i]);
    if (!record) continue;
    Bitmap* picture = picture_of(kPictures[i]);
    const HWND button =
        CreateWindowEx("button", controls_caption(record), 0x48000A7A, 0, ID_MODE_NORMAL + i, record->x - offset,
                       record->y, record->w, record->h, window, reinterpret_cast<LPARAM>(picture));
    if (button == HWND_INVALID) continue;
    // The mode buttons keep one picture and change the background behind it for states 1 to 3. The
    // hide and exit buttons below do the opposite: a picture for each state and no background.
    SetWindowSkinBitmaps(button, picture, picture_of("playback_top_btn_normal_bmp"), 1);
    SetWindowSkinBitmaps(button, picture, picture_of("playback_top_btn_hover_bmp"), 2);
    SetWindowSkinBitmaps(button, picture, picture_of("playback_top_btn_disable_bmp"), 3);
  }
  // Reserves room for two buttons as wide as the close picture, less the right margin. With right
  // = 1920, a width of 40 and a margin of 10, the hide button starts at 1830 and, if its picture
  // is 40 wide too, the exit button at 1870.
  int x = right - 2 * bitmap_width_of(output, "playback_top_close_normal_bmp");
  if (const ControlLayout* margin = item("playback_margin_right")) x -= margin->w;
  struct TopButton {
    const char* key;
    int id;
    const char* normal;
    const char* hover;
    const char* disabled;
  };
  for (const TopButton& b : {TopButton{"playback_hide", ID_HIDE_CONTROLS, "playback_top_hide_normal_bmp",
                                       "playback_top_hide_hover_bmp", "playback_top_hide_disable_bmp"},
                             TopButton{"playback_exit", 2, "playback_top_close_normal_bmp",
                                       "playback_top_close_hover_bmp", "playback_top_close_disable_bmp"}}) {
    if (const ControlLayout* record = item(b.key)) {
      const HWND button = CreateWindowEx("button", controls_caption(record), 0x48000D0A, 0, b.id, x, 2,
                                         bitmap_width_of(output, b.normal), bitmap_height_of(output, b.normal), window,
                                         reinterpret_cast<LPARAM>(picture_of(b.normal)));
      if (button != HWND_INVALID) {
        SetWindowSkinBitmaps(button, picture_of(b.normal), nullptr, 1);
        SetWindowSkinBitmaps(button, picture_of(b.hover), nullptr, 2);
        SetWindowSkinBitmaps(button, picture_of(b.disabled), nullptr, 3);
      }
    }
    // Advances even if the layout has no such button, so the exit button keeps its place when the
    // hide button is absent.
    x += bitmap_width_of(output, b.normal);
  }
}

void create_playback_labels(HWND window, int bottom) { create_output_labels(window, main_output, bottom); }

void create_output_labels(HWND window, int output, int bottom) {
  const ControlLayout* duration = playback_item(output, "playback", "playback_record_duration");
  if (duration) {
    CreateWindowEx("static", "", 0x4800C100, 0x220, ID_RECORD_DURATION, duration->x, bottom - duration->y, duration->w,
                   duration->h, window, 0);
  }
  if (const ControlLayout* speed = playback_item(output, "playback", "playback_speed")) {
    // The speed text takes the duration's height above the bottom when there is one, so that both
    // sit on one line; its own y counts only without a duration record.
    const int y = duration ? bottom - duration->y : bottom - speed->y;
    CreateWindowEx("static", controls_caption(speed), 0x4800C100, 0x500220, ID_SPEED_TEXT, speed->x, y, speed->w,
                   speed->h, window, 0);
  }
}

// Lays out the left group from left to right, then hands the x it reached to create_centre_buttons
// so that the two groups cannot overlap. The row's lower edge lies 6 pixels above bottom, going by
// the height of the voice-off picture.
void create_playback_tool_buttons(HWND window, int left, int right, int bottom) {
  const int y = bottom - bitmap_height("playback_left_voice_off") - 6;
  int x = left;
  if (const ControlLayout* margin = controls_item("playback_margin_left")) x += margin->w;
  static const char* const kLeft[] = {"playback_voice_off",  "playback_clip_start",    "playback_snapshot",
                                      "playback_lock",       "playback_tag_default",   "playback_tag_custom",
                                      "playback_tag_manage", "playback_digital_zoomin"};
  static const char* const kLeftPictures[] = {
      "playback_left_voice_off",   "playback_left_clip_start", "playback_left_snapshot",   "playback_left_lock",
      "playback_left_tag_default", "playback_left_tag_custom", "playback_left_tag_manage", "playback_left_zoomin"};
  for (int i = 0; i < 8; ++i) {
    // The snapshot button depends on kFeatureSnapshot. The continue also skips the step in x, so
    // the later buttons close up, while their ids stay the same because they come from i.
    if (i == 2 && !(device_caps.features & 0x80)) continue;
    make_button(window, kLeft[i], ID_VOICE_OFF + i, kBarButton, x, y, kLeftPictures[i]);
    // The voice-on button lies hidden on the same spot as voice-off, and clip stop does the same
    // over clip start below. Showing one means hiding the other. Since x advances once for the
    // pair, by the first picture's width, the two pictures should be equally wide.
    if (i == 0) make_button(window, "playback_voice_on", ID_VOICE_ON, 0x40000D0A, x, y, "playback_left_voice_on");
    if (i == 1)
      make_button(window, "playback_clip_stop", ID_CLIP_STOP, kHiddenBarButton, x, y, "playback_left_clip_stop");
    x += bitmap_width(kLeftPictures[i]);
    // The volume slider stands directly after the voice pair and pushes the remaining buttons
    // right by its width.
    if (i == 0) {
      if (const ControlLayout* volume = controls_item("volume")) {
        CreateWindowEx("trackbar", "", 0x48000001, 32, ID_VOLUME, x, y, volume->w, volume->h, window, 0);
        x += volume->w;
      }
    }
  }
  create_centre_buttons(window, main_output, x, left, right, y);
  // Must come before create_legend_texts here and also before create_smart_bar, which reads the
  // same positions without computing them.
  compute_legend(window, right);
  create_legend_texts(window, bottom, ID_LEGEND_NORMAL, 2, 0x4800C100);
}

// Centres the row by counting 9 buttons, or 8 without reverse playback, each as wide as the play
// picture. For 0 to 1920 and a width of 40 it starts at 960 - 180 = 780 with reverse and at 800
// without.
void create_centre_buttons(HWND window, int output, int x, int left, int right, int y) {
  const bool backward = device_caps.max_reverse_playback != 0;
  const int w = bitmap_width_of(output, "playback_center_play");
  int x0 = left + (right - left) / 2 - (backward ? 9 : 8) * w / 2;
  // If the left group reaches the centred start, the row gives up its centring and begins 10
  // pixels after that group; x = 800 against a start of 780 gives 810.
  if (x >= x0) x0 = x + 10;
  x = x0;
  static const char* const kCentre[] = {"playback_play_backward", "playback_stop",         "playback_play",
                                        "playback_jump_backward", "playback_jump_forward", "playback_speeddown",
                                        "playback_speedup",       "playback_prev",         "playback_next"};
  static const char* const kCentrePictures[] = {
      "playback_center_play_backward", "playback_center_stop",         "playback_center_play",
      "playback_center_jump_backward", "playback_center_jump_forward", "playback_center_speeddown",
      "playback_center_speedup",       "playback_center_prev",         "playback_center_next"};
  // Starting at 1 drops both backward buttons on devices without reverse playback. The ids still
  // count from ID_PLAY_BACKWARD, so they must follow the order of the key table.
  for (int i = backward ? 0 : 1; i < 9; ++i) {
    make_bar_button(window, output, kCentre[i], ID_PLAY_BACKWARD + i, kBarButton, x, y, kCentrePictures[i]);
    if (i == 0) {
      make_bar_button(window, output, "playback_pause_backward", ID_PAUSE_BACKWARD, kHiddenBarButton, x, y,
                      "playback_center_pause_backward");
    }
    if (i == 2) {
      make_bar_button(window, output, "playback_pause", ID_PAUSE, kHiddenBarButton, x, y, "playback_center_pause");
    }
    x += bitmap_width_of(output, kCentrePictures[i]);
  }
}

// Every button here starts hidden. The four places are centred by stepping back two play widths
// from the middle. The pause buttons share the places of their play buttons and use ids
// ID_PIC_FIRST + 4 and + 5, so six consecutive ids are in use.
void create_picture_bar(HWND window, int left, int right, int bottom) {
  const int w = bitmap_width("playback_center_play");
  const int y = bottom - bitmap_height("playback_center_play") - 6;
  int x = left + (right - left) / 2 - 2 * w;
  static const char* const kKeys[] = {"playback_play_backward", "playback_play", "playback_prev", "playback_next"};
  static const char* const kPictures[] = {"playback_center_play_backward", "playback_center_play",
                                          "playback_center_prev", "playback_center_next"};
  for (int i = 0; i < 4; ++i) {
    make_button(window, kKeys[i], ID_PIC_FIRST + i, kHiddenBarButton, x, y, kPictures[i]);
    if (i == 0) {
      make_button(window, "playback_pause_backward", ID_PIC_FIRST + 4, kHiddenBarButton, x, y,
                  "playback_center_pause_backward");
    }
    if (i == 1)
      make_button(window, "playback_pause", ID_PIC_FIRST + 5, kHiddenBarButton, x, y, "playback_center_pause");
    x += bitmap_width(kPictures[i]);
  }
  // Comes last because the buttons have to exist before they can be labelled.
  set_picture_button_labels(window);
}

void create_device_file_bar(HWND window, int left, int right, int bottom) {
  const int y = bottom - bitmap_height("playback_center_pause") - 6;
  const ControlLayout* speed = controls_item("playback_dev_speed");
  // The speed text's width and offset fix where the whole row starts, so without its record no
  // part of this bar is created.
  if (!speed) return;
  // Builds the row back from the right edge, with the speed record's x serving as the margin on
  // the right. With right = 1920, a text 60 wide, x = 20 and four pictures of 40, stop starts at
  // 1680, pause and play at 1720, speed down at 1760, speed up at 1800 and the text at 1840,
  // ending at 1900.
  int x = right - speed->w - speed->x - bitmap_width("playback_center_speedup") -
          bitmap_width("playback_center_speeddown") - bitmap_width("playback_center_pause") -
          bitmap_width("playback_center_stop");
  // Kept because x moves on below, while the progress bar has to end before the stop button.
  const int stop_x = x;
  if (make_button(window, "playback_stop", ID_DEV_STOP, kHiddenBarButton, x, y, "playback_center_stop") !=
      HWND_INVALID) {
    x += bitmap_width("playback_center_stop");
  }
  // Pause and play share one place, so x is left alone here and moves on after the play button.
  make_button(window, "playback_pause", ID_DEV_PAUSE, kHiddenBarButton, x, y, "playback_center_pause");
  if (make_button(window, "playback_play", ID_DEV_PLAY, kHiddenBarButton, x, y, "playback_center_play") !=
      HWND_INVALID) {
    x += bitmap_width("playback_center_pause");
  }
  if (make_button(window, "playback_speeddown", ID_DEV_SPEED_DOWN, kHiddenBarButton, x, y,
                  "playback_center_speeddown") != HWND_INVALID) {
    x += bitmap_width("playback_center_speeddown");
  }
  if (make_button(window, "playback_speedup", ID_DEV_SPEED_UP, kHiddenBarButton, x, y, "playback_center_speedup") !=
      HWND_INVALID) {
    x += bitmap_width("playback_center_speedup");
  }
  CreateWindowEx("static", controls_caption(speed), 0x4800C100, 32, ID_DEV_SPEED_TEXT, x, y, speed->w, speed->h, window,
                 0);
  const ControlLayout* ml = controls_item("playback_prog_margin_left");
  const ControlLayout* mr = controls_item("playback_prog_margin_right");
  const int from = left + (ml ? ml->w : 0);
  const int to = stop_x - (mr ? mr->w : 0);
  // The progress bar fills what remains between the left edge and the stop button, less the two
  // layout margins, and starts hidden like the buttons.
  const HWND bar = CreateWindowEx("trackbar", "", 0x40000101, 32, ID_DEV_PROGRESS, from, y, to - from,
                                  bitmap_height("playback_center_play"), window, 0);
  if (bar != HWND_INVALID) {
    SendMessage(bar, MSG_TB_SET_RANGE, 0, 100);
    SendMessage(bar, MSG_TB_SET_POS, 0, 0);
  }
}

void create_smart_bar(HWND window, int left, int right, int bottom) {
  const int w = bitmap_width("playback_center_play");
  const int y = bottom - bitmap_height("playback_center_play") - 6;
  int x = left + (right - left) / 2 - 3 * w / 2;
  // A narrow area can push the centred start off the left side: a width of 100 with buttons of 40
  // gives 50 - 60 = -10, and the row starts at 10 instead.
  if (x < 1) x = 10;
  if (make_button(window, "playback_smartsearch", ID_SMART_SEARCH, kHiddenBarButton, x, y,
                  "playback_left_smartsearch") != HWND_INVALID) {
    x += bitmap_width("playback_left_smartsearch");
  }
  if (make_button(window, "playback_stop", ID_SMART_STOP, kHiddenBarButton, x, y, "playback_center_stop") !=
      HWND_INVALID) {
    x += bitmap_width("playback_center_stop");
  }
  make_button(window, "playback_play", ID_SMART_PLAY, kHiddenBarButton, x, y, "playback_center_play");
  make_button(window, "playback_pause", ID_SMART_PAUSE, kHiddenBarButton, x, y, "playback_center_pause");
  // Uses the positions compute_legend stored, so the first two texts fall on the same spots as the
  // ones create_playback_tool_buttons made. These carry their own ids and start hidden, so the two
  // sets can be switched.
  create_legend_texts(window, bottom, ID_SMART_LEGEND, 3, 0x4000C100);
}

namespace {

// Pages join the sheet in list order. Each gets the playback window as its additional data, which
// gives the page procedure a way back to it. The template is a local of one loop turn, so its
// address is good only while SendMessage runs.
void add_pages(HWND sheet, HWND window, std::initializer_list<WNDPROC> procs) {
  for (WNDPROC proc : procs) {
    DialogTemplate page{};
    page.caption = "";
    page.additional_data = static_cast<LPARAM>(window);
    SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(proc));
  }
}

}  // namespace

// The sheet takes the strip to the right of the video, between the top and bottom areas, so the
// output's video_area must be set beforehand. With a client of 1920 by 1080, a video 1520 wide and
// areas 60 and 100 high, it lies at 1520, 60 and measures 400 by 920.
void create_playback_areas(int output, HWND window, const Rect& client) {
  const Rect& area = playback_table(output).video_area;
  const int x = client.left + (area.right - area.left);
  const int y = client.top + item_height(output, "playback", "playback_top_area");
  const int y_end = client.bottom - item_height(output, "playback", "playback_bottom_area");
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000042, 0, PAGE_PROPSHEET_ID, x, y, client.right - x, y_end - y, window, 0);
  if (sheet == HWND_INVALID) return;
  add_pages(sheet, window,
            {sidebar_sync_proc, sidebar_event_search_proc, sidebar_eventresult_proc, sidebar_tag_search_proc,
             sidebar_tagresult_proc, sidebar_smart_calendar_proc});
}

// Shares its left edge with the sheet from create_playback_areas but ends above the picture mode's
// own bottom area. Its style lacks the 0x08000000 bit that separates visible from hidden styles,
// so it starts hidden.
void create_playback_pic_areas(int output, HWND window, const Rect& client) {
  const Rect& area = playback_table(output).video_area;
  const int x = client.left + (area.right - area.left);
  const ControlLayout* top = playback_item(output, "playback", "playback_top_area");
  const ControlLayout* bottom = playback_item(output, "playback", "playback_pic_bottom_area");
  const int y = top ? client.top + top->h : 0;
  const int y_end = bottom ? client.bottom - bottom->h : 0;
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x42, 0, ID_SIDEBAR_PIC_SHEET, x, y, client.right - x, y_end - y, window, 0);
  if (sheet == HWND_INVALID) return;
  add_pages(sheet, window, {sidebar_device_files_proc, sidebar_pic_search_proc, sidebar_picresult_proc});
}

// Builds the page from the window's current client size, so the window must have its final size by
// now. The tool buttons have to come before the smart bar because they compute the legend. Several
// helpers take no output and lay out for main_output, whereas the side bar sheets and the
// thumbnail popup follow the output passed in.
void create_playback_controls(HWND window, int output) {
  Rect client{};
  GetClientRect(window, &client);
  create_playback_top_bar(window, client.right);
  create_playback_areas(output, window, client);
  create_playback_pic_areas(output, window, client);
  create_playback_labels(window, client.bottom);
  create_time_bar_control(window, client.left, client.right, client.bottom);
  create_playback_tool_buttons(window, client.left, client.right, client.bottom);
  create_picture_bar(window, client.left, client.right, client.bottom);
  create_device_file_bar(window, client.left, client.right, client.bottom);
  create_smart_bar(window, client.left, client.right, client.bottom);
  // Created hidden at the origin with a fixed size; the handle goes into the output's table so
  // that other code can find the popup.
  const HWND popup = CreateWindowEx("static", "", 0x4000000E, 0, ID_THUMBNAIL_POPUP, 0, 0, 128, 104, window, 0);
  playback_table(output).thumbnail_popup = popup;
  if (output == main_output) playback_mode_menu(output) = create_mode_popup_menu();
}
