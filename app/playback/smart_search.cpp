// The smart search's tool strip and its result dialog.
#include "playback/smart_search.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/app_messages.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_drawing_state.h"
#include "core/pages/live_view_calls.h"
#include "core/pages/live_view_state.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/playback_window.h"
#include "playback/searching_dialog.h"
#include "playback/time_bar.h"

// Runs a strip of drawing tools over the preview window and turns what is drawn there into a
// search condition. open_smartsearch loads the pictures and creates the window, whose start
// message hides the playback window and enables the preview for drawing. The tool buttons only
// choose the kind in smart_condition; the shapes themselves live in preview_area until a search
// copies them across. Closing the strip brings the playback window back and builds the marks if a
// search ran. The result dialog at the end only reads the stored outcome.
HWND smartsearch_window = HWND_INVALID;
// Set when a search starts and cleared when the page opens or its exit button is used.
// close_smartsearch_page reads it to decide whether to build the marks, so it must have its final
// value before MSG_CLOSE_REQUEST is sent.
int smartsearch_search_run = 0;

namespace {

constexpr int kSmartSearchVisit = 30;
constexpr DWORD kToolButtonStyle = 0x48004D0A;
constexpr int kButtonCount = 7;
// The three button tables are parallel: one index gives a button's layout key, command id and
// picture key. Index 3, for example, is smartsearch_addfull, ID_SMART_ADD_FULL and
// smartsearch_addfull_bmp. A new button needs an entry at the same place in each table and a
// larger kButtonCount.
const char* const kButtonKeys[kButtonCount] = {"smartsearch_draw_line", "smartsearch_draw_area_intrusion",
                                               "smartsearch_draw_rect", "smartsearch_addfull",
                                               "smartsearch_delall",    "smartsearch_search",
                                               "smartsearch_exit"};
const int kButtonIds[kButtonCount] = {ID_SMART_DRAW_LINE,
                                      ID_SMART_DRAW_AREA,
                                      ID_SMART_DRAW_RECT,
                                      ID_SMART_ADD_FULL,
                                      ID_SMART_DELETE_ALL,
                                      ID_SMART_RUN_SEARCH,
                                      2};
const char* const kSmartButtonPictureKeys[kButtonCount] = {
    "smartsearch_line_bmp",   "smartsearch_area_intrusion_bmp", "smartsearch_rect_bmp", "smartsearch_addfull_bmp",
    "smartsearch_delall_bmp", "smartsearch_search_bmp",         "smartsearch_exit_bmp"};

// Maps an error code to a key in the "searching" section of the layout. Codes 110 and 111 share
// one text on purpose of display: both appear as searching_err_param.
const value_key_item kOutcomes[] = {
    {"searching_err_fail", -1},     {"searching_err_time", 101},   {"searching_err_nochan", 102},
    {"searching_err_nozone", 104},  {"searching_err_exceed", 105}, {"searching_err_nosmart", 106},
    {"searching_err_polygon", 109}, {"searching_err_param", 110},  {"searching_err_param", 111},
};

struct Pictures {
  Bitmap buttons[kButtonCount]{};
  Bitmap strip{}, hover{};
};

// The bitmaps have static storage because create_smartsearch_buttons hands their addresses to the
// button windows, which live on after that function returns.
Pictures& smart_pictures() {
  static Pictures p;
  return p;
}

// Each bitmap is emptied before its lookup, so a picture from an earlier opening does not linger
// when the lookup fills nothing in. A width of 0 or null pixels then marks it as absent for the
// drawing and button code.
void load_pictures() {
  Pictures& p = smart_pictures();
  for (int i = 0; i < kButtonCount; ++i) {
    p.buttons[i] = Bitmap{};
    GetLayoutBitmap("smartsearch", kSmartButtonPictureKeys[i], &p.buttons[i]);
  }
  p.strip = Bitmap{};
  p.hover = Bitmap{};
  GetLayoutBitmap("leftmenu", "leftclick_bg_bmp", &p.strip);
  GetLayoutBitmap("leftmenu", "leftclick_bghover_bmp", &p.hover);
}

HWND preview_of_current() { return GetPreviewWindow(current_output); }

void repaint_preview() {
  const HWND preview = preview_of_current();
  if (valid_window(preview)) PrevInvalidateRect(preview, nullptr, TRUE);
}

// Places the buttons from left to right along the bottom edge, each as large as its picture,
// starting a third of the strip picture's width from the left. With a strip 90 wide the first
// button is at 30, and if that button is 40 wide the next one is at 70. A button without a layout
// item is skipped and leaves no gap.
void create_smartsearch_buttons(HWND window) {
  Rect client{};
  GetClientRect(window, &client);
  Pictures& p = smart_pictures();
  int x = client.left + static_cast<int>(p.strip.width) / 3;
  for (int i = 0; i < kButtonCount; ++i) {
    const ControlLayout* item = layout_item("smartsearch", kButtonKeys[i]);
    if (!item) continue;
    Bitmap* picture = &p.buttons[i];
    const int w = static_cast<int>(picture->width), h = static_cast<int>(picture->height);
    const HWND button = CreateWindowEx("button", item->caption ? item->caption : "", kToolButtonStyle, 0, kButtonIds[i],
                                       x, client.bottom - h, w, h, window, reinterpret_cast<LPARAM>(picture));
    if (valid_window(button)) {
      if (!picture->pixels) {
        std::fprintf(stderr, "Error: Normal forceground bitmap cannot be NULL!\n");
      } else {
        SetWindowSkinBitmaps(button, picture, nullptr, 1);
        // The hover background has to cover the whole button picture. When it is smaller in either
        // direction, the button keeps just the normal skin set above.
        if (p.hover.width < picture->width || p.hover.height < picture->height) {
          std::fprintf(stderr, "Error: Background bitmap cannot smaller than forceground bitmap!\n");
        } else {
          SetWindowSkinBitmaps(button, picture, &p.hover, 2);
        }
      }
    }
    x += w;
  }
}

// The counterpart of close_smartsearch_page: the playback window hidden here, the video rectangle
// setting and the idle handling switched off here are all put back there. A change to one side
// needs its match in the other.
void init_smartsearch_page(int output, HWND window) {
  show_playback_window(output, 0);
  set_playback_video_rect(output, 1);
  smartsearch_window = window;
  idle_handling_enabled = 0;
  smartsearch_search_run = 0;
}

// Puts the preview of current_output into area configuration and lets it take input. Desktop
// activation is requested only when the preview is a main window. Without a valid preview the
// strip still opens, but nothing is prepared for drawing.
void activate_preview_for_drawing() {
  const HWND preview = preview_of_current();
  if (!valid_window(preview)) return;
  SendMessage(preview, MSG_APP_AREA_CONFIG, 0, 0);
  EnableWindow(preview, TRUE);
  if (IsMainWindow(preview)) SendMessage(__gui_hwnd_desktop, MSG_DESK_ACTIVATE_WINDOW, preview, 0);
}

// Takes the page down and then restores playback. The window handle is dead after the first steps,
// so the rest works with the output number alone and the caller must return without using the
// window again.
void close_smartsearch_page(HWND window, int output) {
  SetCursor(GetSystemCursor(0));
  DestroyMainWindow(window);
  MainWindowThreadCleanup(window);
  // Cleared before repaint_preview below, so that the repaint no longer finds the selected grid
  // cells. The condition keeps its own copy of the grid from the last search.
  std::memset(preview_area.grid, 0, sizeof preview_area.grid);
  // on_smartsearch_search compares this with HWND_INVALID after its search, so it has to be reset
  // whenever the window is destroyed.
  smartsearch_window = HWND_INVALID;
  repaint_preview();
  ClosePrevScrShow();
  idle_handling_enabled = 1;
  set_output_view_mode(output, VIEW_MODE_PLAYBACK);
  const HWND playback = get_output_playback_window(output);
  update_prev_next_buttons(output, get_playback_mode(output), playback);
  // Done before the playback window is shown again, so the marks exist by the time it is repainted
  // at the end.
  if (smartsearch_search_run) build_smart_search_marks();
  show_playback_window(output, 1);
  set_playback_video_rect(output, 0);
  if (valid_window(playback)) InvalidateRect(playback, nullptr, TRUE);
}

void erase_smartsearch_page(const Rect* update, HDC given, HWND window) {
  EraseDC dc(window, given, update);
  Rect client{};
  GetClientRect(window, &client);
  SetBrushColor(dc.get(), RGB2Pixel(dc.get(), 34, 34, 34));
  FillBox(dc.get(), client.left, client.top, client.right - client.left, client.bottom - client.top);
  const Bitmap& strip = smart_pictures().strip;
  // The strip picture has a width of 0 when it was not loaded; the plain dark fill is then the
  // whole background.
  if (strip.width) {
    FillBoxWithBitmap(dc.get(), client.left, client.top, client.right - client.left, static_cast<int>(strip.height),
                      &strip);
  }
}

// Ends a toolbar drag that is still marked as active when the input goes quiet. Only ticks with a
// count of 0 or 1 do this; later ticks and ticks without a drag change nothing. Clearing the flag
// keeps the next tick from ending the same drag twice.
void on_smartsearch_idle_tick(HWND window, WPARAM count) {
  if (count >= 2 || !leftmenu_drag.dragging) return;
  Point ignored{};
  drag_window_end(window, leftmenu_drag.drag_rect, main_output, &ignored);
  leftmenu_drag.dragging = 0;
}

// The drawn rule of the live view that the condition's rule type names.
RuleRecord& drawn_rule() { return preview_area.rules[is_intrusion_rule(smart_condition.body.rule.rule_type)]; }

// Takes the drawing over into smart_condition at the moment of the search. A grid is copied byte
// for byte, while rule points go from screen pixels to fractions of the screen: on a 1024 by 768
// screen the point (512, 192) becomes (0.5, 0.25). Any other kind leaves the condition as it is.
void copy_drawing_to_condition() {
  if (smart_condition.kind == SMART_KIND_GRID) {
    std::memcpy(smart_condition.body.grid, preview_area.grid, REGION_GRID_BYTES);
    return;
  }
  if (smart_condition.kind != SMART_KIND_RULE) return;
  const RuleRecord& rule = drawn_rule();
  // The sizes are floats so that the divisions below keep their fractions; whole-number division
  // would turn nearly every point into 0. Without a screen surface 1024 by 768 is assumed, as in
  // open_smartsearch.
  const float width = ScreenSurface ? static_cast<float>(ScreenSurface->width) : 1024.0f;
  const float height = ScreenSurface ? static_cast<float>(ScreenSurface->height) : 768.0f;
  smart_rule_body& body = smart_condition.body.rule;
  body.point_count = rule.point_count;
  // All point slots are converted, also those past point_count; point_count says how many of them
  // belong to the rule.
  for (int i = 0; i < SMART_RULE_POINTS; ++i) {
    body.points[i].x = static_cast<float>(rule.points[i].x) / width;
    body.points[i].y = static_cast<float>(rule.points[i].y) / height;
  }
}

// The low 16 bits of wParam hold the control id and the high 16 bits the notification code. The
// search and exit commands are checked for code 0 here, while the drawing and delete handlers get
// the whole wParam and check it themselves.
void smartsearch_command(HWND window, int output, WPARAM wParam) {
  const int id = static_cast<int>(wParam & 0xFFFF);
  const bool plain = (wParam >> 16) == 0;
  switch (id) {
    case ID_SMART_DRAW_LINE:
    case ID_SMART_DRAW_AREA:
    case ID_SMART_DRAW_RECT:
    case ID_SMART_ADD_FULL: on_smartsearch_draw_kind(wParam); break;
    case ID_SMART_DELETE_ALL: on_smartsearch_delete_all(wParam); break;
    case ID_SMART_RUN_SEARCH:
      if (plain) on_smartsearch_search(output, window);
      break;
    case 2:
      if (plain) on_smartsearch_exit(window);
      break;
    default: break;
  }
}

HWND result_dialog_text(HWND dialog) { return GetDlgItem(dialog, ID_SMART_RESULT_TEXT); }

// The button carries id 2, the id that smartsearch_result_proc answers by closing the dialog. It
// is centred from its layout width: in a client area 400 wide, a button 100 wide starts at 150.
void create_smartsearch_result_controls(HWND dialog) {
  Rect client{};
  GetClientRect(dialog, &client);
  if (const ControlLayout* ok = layout_item("smartsearch_result", "ok_cancel")) {
    const HWND button = CreateWindowEx("button", ok->caption ? ok->caption : "", 0x48008000, 0, 2,
                                       (client.right - ok->w) / 2, client.bottom - 40, ok->w, ok->h, dialog, 0);
    if (valid_window(button)) SetFocusChild(button);
  }
  if (const ControlLayout* text = layout_item("smartsearch_result", "static")) {
    CreateWindowEx("static", "", 0x48000000, 32, ID_SMART_RESULT_TEXT, text->x, text->y, text->w, text->h, dialog, 0);
  }
}

// modal_dialog_basics sees each message first, and a message it answers does not reach the switch.
// In the start message the controls have to be created before the outcome text is sent, because
// the text goes to one of them.
LRESULT smartsearch_result_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      preview_dialog_erase_background(reinterpret_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == 2) {
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      break;
    case MSG_DIALOG_START: {
      create_smartsearch_result_controls(dialog);
      char text[256] = "";
      smart_search_outcome_text(main_output, text, sizeof text);
      SendMessage(result_dialog_text(dialog), MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
      break;
    }
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

// Opens the strip centred across the screen, with a gap of its own height below it: on a screen
// 768 high, a strip 60 high starts at 648 and ends at 708. The pictures are loaded first because
// the start message sizes the buttons by them. Without a layout item the size and position stay 0.
HWND open_smartsearch(HWND host) {
  load_pictures();
  DialogTemplate dialog{};
  dialog.style = 0x08000000;
  dialog.ex_style = 0x20000028;
  dialog.caption = "";
  if (const ControlLayout* item = layout_item("smartsearch", "smartsearch_rect")) {
    const int width = ScreenSurface ? ScreenSurface->width : 1024;
    const int height = ScreenSurface ? ScreenSurface->height : 768;
    dialog.caption = item->caption ? item->caption : "";
    dialog.w = item->w;
    dialog.h = item->h;
    dialog.x = (width - item->w) / 2;
    dialog.y = height - 2 * item->h;
  }
  count_page_visit(main_output, kSmartSearchVisit);
  return CreateMainWindowIndirectParam(&dialog, host, smartsearch_proc, 0);
}

// Routes the strip's messages. Cases that break go on to DefaultWindowProc, and those that return
// have been dealt with completely.
LRESULT smartsearch_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  const int o = main_output;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: quick_toolbar_left_press(window, lParam); break;
    case MSG_LEFT_BUTTON_RELEASED: quick_toolbar_left_release(o, window, wParam, lParam); break;
    case MSG_POINTER_MOVED: quick_toolbar_pointer_moved(window, lParam, o); break;
    case MSG_RIGHT_BUTTON_RELEASED: return 0;
    case MSG_KEY_PRESSED:
      // Closing with this key leaves smartsearch_search_run alone, so the marks of a search
      // already made are still built. The exit button clears the flag first. Other keys are
      // swallowed.
      if (wParam == 1) {
        reset_region_drag_state();
        SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
      }
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(window); return 0;
    case MSG_CLOSE_REQUEST: close_smartsearch_page(window, o); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_smartsearch_page(reinterpret_cast<const Rect*>(lParam), reinterpret_cast<HDC>(wParam), window);
      return 0;
    case MSG_DRAW_CLIENT: EndPaint(window, BeginPaint(window)); break;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      smartsearch_command(window, o, wParam);
      // The exit command has destroyed the window by now, since its close request is sent and
      // handled at once. Returning here keeps the dead handle away from DefaultWindowProc.
      if ((id == ID_SMART_RUN_SEARCH || id == 2) && (wParam >> 16) == 0) return 0;
      break;
    }
    // The page state is set and the playback window hidden before the buttons are made; the
    // preview is activated last.
    case MSG_DIALOG_START:
      init_smartsearch_page(o, window);
      create_smartsearch_buttons(window);
      activate_preview_for_drawing();
      break;
    case MSG_NO_INPUT_TICK: on_smartsearch_idle_tick(window, wParam); break;
    default: break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// Chooses what will be drawn. Picking the current tool again keeps the condition, and any real
// change empties the body before the new type goes in. Going from line to area keeps the kind
// SMART_KIND_RULE but changes rule_type, so it counts as a change.
void on_smartsearch_draw_kind(WPARAM command) {
  if ((command >> 16) != 0) return;
  const int id = static_cast<int>(command & 0xFFFF);
  const bool rule = id == ID_SMART_DRAW_LINE || id == ID_SMART_DRAW_AREA;
  const uint16_t kind = rule ? SMART_KIND_RULE : SMART_KIND_GRID;
  const uint32_t rule_type = id == ID_SMART_DRAW_LINE ? SMART_RULE_LINE : SMART_RULE_AREA;
  // Adding the full grid is never treated as the same choice, so it can be repeated after cells
  // were removed. Choosing the rectangle tool after it finds the grid kind already set and leaves
  // the full selection in place.
  const bool same = smart_condition.kind == kind &&
                    (rule ? smart_condition.body.rule.rule_type == rule_type : id != ID_SMART_ADD_FULL);
  if (same) return;
  // The grid and the rule are both kept in the body, so it is zeroed before the kind changes; old
  // grid bytes must not be read as rule values.
  std::memset(&smart_condition.body, 0, sizeof smart_condition.body);
  smart_condition.kind = kind;
  smart_condition.sub_kind = rule ? SMART_SUBKIND_RULE : SMART_KIND_GRID;
  if (rule) smart_condition.body.rule.rule_type = rule_type;
  if (id == ID_SMART_ADD_FULL) preview_grid_select_all();
  repaint_preview();
}

// Removes the drawing but keeps the kind and rule type, so the user can go on drawing with the
// same tool. For a rule, a point count of 0 is what empties the drawn shape.
void on_smartsearch_delete_all(WPARAM command) {
  if ((command >> 16) != 0) return;
  if (smart_condition.kind == SMART_KIND_GRID) {
    preview_grid_clear_all();
  } else if (smart_condition.kind == SMART_KIND_RULE) {
    drawn_rule().point_count = 0;
    std::memset(smart_condition.body.rule.points, 0, sizeof smart_condition.body.rule.points);
  }
  repaint_preview();
}

// Completes the condition just before a search: the channel, the fixed rule values and finally the
// drawing. Only the first played channel is used.
void prepare_smart_search_condition(int output) {
  int32_t channels[MAX_CHANNEL_LIST] = {};
  get_playback_channels(channels, output);
  const int channel = channels[0];
  // Channels count from 1 and the flags from 0, so channel 3 sets chosen[2]. The list starts as
  // zeros, and a first entry of 0 fails the range test and sets no flag.
  if (channel >= 1 && channel <= SMART_CHANNELS) smart_condition.chosen[channel - 1] = 1;
  if (smart_condition.kind == SMART_KIND_RULE) {
    smart_rule_body& body = smart_condition.body.rule;
    body.rule_channel = channel;
    body.param_a = 1;
    body.param_b = 1;
    body.param_c = 1;
    body.param_d = 0;
    body.param_e = 0;
    body.param_f = 1;
    body.param_g = 0;
    body.param_h = 0;
    if (body.rule_type == SMART_RULE_LINE) {
      body.area_flag = 0;
      body.line_param = 5;
    } else if (body.rule_type == SMART_RULE_AREA) {
      body.area_flag = 1;
    }
  }
  copy_drawing_to_condition();
}

// The condition must be prepared before it is saved, and both must happen before the searching
// dialog opens. The preview and the strip are disabled around the search so that the drawing
// cannot be changed by input meanwhile.
void on_smartsearch_search(int output, HWND window) {
  smartsearch_search_run = 1;
  prepare_smart_search_condition(output);
  // What the stop and the live view's overlay restore: the searched condition.
  save_smart_search_condition();
  const HWND preview = preview_of_current();
  if (valid_window(preview)) EnableWindow(preview, FALSE);
  EnableWindow(window, FALSE);
  open_searching(preview);
  finish_search(output, window);
  // The page can be closed while the search runs, which leaves the window parameter stale. The
  // global is therefore tested and used in its place.
  if (smartsearch_window != HWND_INVALID) EnableWindow(smartsearch_window, TRUE);
  if (valid_window(preview)) EnableWindow(preview, TRUE);
}

// Leaves without marks: the flag is cleared before the close request because closing reads it.
// Pending areas and a drag in progress are dropped first, so the repaint does not show them.
void on_smartsearch_exit(HWND window) {
  smartsearch_search_run = 0;
  for (PendingArea& area : preview_area.pending) area = PendingArea{};
  preview_area.dragging = 0;
  repaint_preview();
  SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
}

// Turns the stored error code into display text. Output longer than size is cut off by snprintf in
// the ordinary case.
void smart_search_outcome_text(int output, char* out, size_t size) {
  char text[128] = "";
  const int code = search_outcome.error_code;
  value_to_layout_text(text, kOutcomes, static_cast<int>(std::size(kOutcomes)), "searching", code, sizeof text);
  if (code == SEARCH_ERR_EXCEED) {
    const int hits = get_smart_search_hit_count(output);
    // This text is itself a format with two number places, and both receive the hit count: 12 hits
    // put 12 in each.
    format_caption(out, size, text, "dd", hits, hits);
  } else {
    // The text is passed as an argument and not as the format, so a percent sign in a translation
    // is printed as it is.
    std::snprintf(out, size, "%s", text);
  }
}

// Modal: the call comes back when the dialog has closed. The extended style replaces whatever the
// centred template set.
int open_smartsearch_result(HWND host) {
  DialogTemplate dialog = centred_dialog_template("smartsearch_result", "win_smartsearch_result");
  dialog.ex_style = 0x20000008;
  return DialogBoxIndirectParam(&dialog, host, smartsearch_result_proc, 0);
}
