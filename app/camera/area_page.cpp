/*
 * Runs the camera pages that edit an area, with each page's differences supplied as ids, flags and
 * callbacks in its area_page_kind. Messages enter through the tab procedure, which sends mouse and
 * paint work to the area editor and control notifications to the command handler. Edits gather in
 * one working record; changing camera or copying parks it in a per-channel slot, and Apply writes
 * the shown record and the parked ones to the stored settings. The editor holds pointers into the
 * page state, so records are overwritten in place and the state must stay where it is.
 */
#include "camera/area_page.h"

#include <algorithm>
#include <cstdio>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/app_messages.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "network/handleset_dialog.h"

namespace {

using camera_dialog_items::in_camera_range;
using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kStopBox;

constexpr int kAreaTimerPeriod = 3;
constexpr DWORD kHiddenButton = 0x40008000;
constexpr DWORD kHiddenPictureButton = 0x40008008;
constexpr const char* kZonePictures[4] = {"yellow_bmp", "green_bmp", "blue_bmp", "magenta_bmp"};

area_page_state& state_of(const area_page_kind& kind) { return *kind.state; }
area_editor& editor_of(const area_page_kind& kind) { return kind.state->editor; }
HWND tab_of(const area_page_kind& kind) { return kind.state->editor.tab; }

// A kind that does not need the flag may always edit its area. When this is false the area
// controls are not created, mouse input does not reach the editor, and saving skips the copy from
// the editor.
bool area_allowed(const area_page_kind& kind) {
  return !kind.needs_area_flag || (camera_option_flags() & CAMERA_OPTION_AREA_EDITING);
}

// The flag goes first because the motion look outlines its cells only while it is set; a bare
// repaint_live_box could show the picture without them.
void repaint(area_editor& e) {
  e.cells_repaint_pending = true;
  repaint_live_box(e);
}

// Has to run before create_area_controls, which passes the addresses of these bitmaps to the
// buttons as their faces.
void load_area_pictures(const area_page_kind& kind) {
  area_page_state& s = state_of(kind);
  s.handle_bg = s.handle = s.handle_disabled = Bitmap{};
  GetLayoutBitmap(kind.section, "handle_bg_bmp", &s.handle_bg);
  GetLayoutBitmap(kind.section, "handle_bmp", &s.handle);
  GetLayoutBitmap(kind.section, "handle_dis_bmp", &s.handle_disabled);
  for (int i = 0; i < 4; ++i) {
    s.zone_pictures[i] = Bitmap{};
    GetLayoutBitmap(kind.section, kZonePictures[i], &s.zone_pictures[i]);
  }
}

void create_area_controls(const area_page_kind& kind, HWND tab) {
  area_page_state& s = state_of(kind);
  create_item_labelled(tab, kind.section, "camsel", "combobox", 0x4800000b, kind.camera_id);
  create_item_labelled(tab, kind.section, kind.enable_key, "button", 0x48000003, kind.enable_id);
  if (kind.handle_id) {
    // Stays invalid when the layout has no such item; the skin calls below are made either way.
    HWND handle = HWND_INVALID;
    if (const ControlLayout* item = layout_item(kind.section, "handle"))
      handle = create_labelled_control(item->w, 0x590000, "button", item->caption, 0x48008008, kind.handle_id, item->x,
                                       item->y, item->h, tab, reinterpret_cast<LPARAM>(&s.handle));
    SetWindowSkinBitmaps(handle, &s.handle, &s.handle_bg, 1);
    SetWindowSkinBitmaps(handle, &s.handle, &s.handle_bg, 2);
    SetWindowSkinBitmaps(handle, &s.handle_disabled, &s.handle_bg, 3);
  }
  if (kind.sensitivity_id) create_item_labelled(tab, kind.section, "sens", "trackbar", 0x48000000, kind.sensitivity_id);
  if (area_allowed(kind)) {
    create_item_control(tab, kind.section, "fullscr", "button", kHiddenButton, kind.fullscr_id);
    create_item_control(tab, kind.section, "clearall", "button", kHiddenButton, kind.clearall_id);
    create_item_control(tab, kind.section, "clearallarea", "button", kHiddenButton, kind.clear_area_id);
    // The four buttons get consecutive ids, which on_area_command turns back into zone numbers. A
    // kind whose first_zone_button is 0 gets none of them.
    for (int i = 0; i < 4 && kind.first_zone_button; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "clearzone%d", i + 1);
      const HWND button =
          create_item_control(tab, kind.section, key, "button", kHiddenPictureButton, kind.first_zone_button + i,
                              reinterpret_cast<LPARAM>(&s.zone_pictures[i]));
      SetWindowSkinBitmaps(button, &s.zone_pictures[i], nullptr, 1);
    }
  }
  create_bottom_button(tab, kind.section, "base_copy", CAMERA_COPY_ID, kButtonStyle, kBottomButtonExStyle);
  create_bottom_button(tab, kind.section, "base_apply", PAGE_ID_APPLY, 0x4c008000, kBottomButtonExStyle);
  create_bottom_button(tab, kind.section, "base_close", PAGE_ID_CLOSE, kButtonStyle, kBottomButtonExStyle);
}

// Starts from a fresh editor, so no drag, highlight or zone survives from an earlier opening of
// the page.
void set_up_editor(const area_page_kind& kind, HWND tab) {
  area_page_state& s = state_of(kind);
  area_editor& e = s.editor;
  e = area_editor{};
  e.section = kind.section;
  e.tab = tab;
  e.look = kind.look;
  e.first_zone_button = kind.first_zone_button;
  e.max_zones = kind.max_zones;
  e.clear_area_id = kind.clear_area_id;
  e.fullscr_id = kind.fullscr_id;
  e.clearall_id = kind.clearall_id;
  e.clear_caption_key = kind.clear_caption_key;
  e.add_caption_key = kind.add_caption_key;
  // This and the capability below are pointers into the page state. Later loads assign to
  // s.working and s.capability as whole values, which keeps both pointers good.
  e.working_area = kind.area_of(s.working);
  e.capability = &s.capability;
  // Gives the grid its default size until load_shown knows the channel's real capability.
  set_editor_sizes(e, motion_capability{});
  // Needs the section and tab set above, because the box is looked up through them.
  e.live_box_rect = editor_live_box(e, current_output);
  e.cells_repaint_pending = true;
}

// Expects s.channel and s.working to be set already. The capability is stored before the sizes are
// taken, and the editor sees it too because it points at the same field.
void load_shown(const area_page_kind& kind) {
  area_page_state& s = state_of(kind);
  s.capability = kind.capability_of(s.channel);
  set_editor_sizes(s.editor, s.capability);
  s.editor.channel = s.channel;
  kind.show_fields(tab_of(kind), s.working, s.capability);
}

// Parked edits are dropped here, so a reopened page begins from the stored settings.
void init_channel(const area_page_kind& kind) {
  area_page_state& s = state_of(kind);
  const HWND tab = tab_of(kind);
  for (area_page_slot& slot : s.slots) slot = area_page_slot{};
  for (area_zone& zone : s.editor.zones) zone.shown = 0;
  s.channel = fill_camera_combobox(tab, kind.camera_id, kind.feature);
  // The channel may come back as zero or less when there is none to show; the box then gets 0 and
  // the page works on an empty record.
  SendMessage(GetDlgItem(tab, kind.camera_id), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(std::max(s.channel, 0)), 0);
  if (s.channel > 0) {
    get_output_session(main_output);
    s.working = default_camera_settings(s.channel);
    std::copy(kind.area_of(s.working), kind.area_of(s.working) + AREA_BYTES, s.editor.display);
    s.editor.cells_repaint_pending = true;
  } else {
    s.working = camera_settings{};
  }
  load_shown(kind);
  show_for_analog_channel(CAMERA_COPY_ID, s.channel, tab);
  if (area_allowed(kind)) area_editor_show(s.editor, true);
}

void on_area_camera_changed(const area_page_kind& kind, int code) {
  area_page_state& s = state_of(kind);
  area_editor& e = s.editor;
  const HWND tab = tab_of(kind);
  // Opening the list only marks the cells for the next paint, while closing it also asks for that
  // paint.
  if (code == NOTIFY_CB_DROPDOWN) {
    e.cells_repaint_pending = true;
    return;
  }
  if (code == NOTIFY_CB_CLOSED) {
    repaint(e);
    return;
  }
  if (code != NOTIFY_CB_SEL_CHANGED) return;
  const int chosen = static_cast<int>(SendMessage(GetDlgItem(tab, kind.camera_id), MSG_CB_GET_CUR_VALUE, 0, 0));
  // With either number out of range nothing is parked or loaded; the drag is simply ended.
  if (!in_camera_range(chosen) || !in_camera_range(s.channel)) {
    e.dragging = false;
    repaint(e);
    return;
  }
  if (chosen != s.channel) {
    // Parking comes before s.channel changes, because mode 1 files the working record under that
    // number. Going from camera 3 to 5 puts the edits in slots[2], then loads slots[4] if it is
    // valid and the stored settings of 5 if not.
    if (const int failure = save_area_page(kind, 1); failure != 0) {
      show_save_failed(tab, failure);
      repaint(e);
      e.dragging = false;
      SendMessage(GetDlgItem(tab, kind.camera_id), MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(s.channel), 0);
      return;
    }
    s.channel = chosen;
    if (load_area_page_channel(kind, chosen) != 0) {
      show_hint_box("commons", "getcamerahint", tab, kStopBox);
      e.dragging = false;
      repaint(e);
    }
    show_for_analog_channel(CAMERA_COPY_ID, chosen, tab);
  }
  enable_apply_of(e);
}

// The channel must lie in 1..CAMERA_SLOTS, as it indexes the slots directly.
void copy_into_slot(const area_page_kind& kind, int channel) {
  area_page_state& s = state_of(kind);
  area_page_slot& slot = s.slots[channel - 1];
  const bool was_valid = slot.valid != 0;
  // Read before the slot is overwritten, since the target's own linked channels may have to be put
  // back afterwards.
  const uint64_t linked = linked_channels_of(slot.settings.motion);
  slot.settings = s.working;
  slot.valid = 1;
  // The target keeps its own links: those of its parked record if it had one, otherwise those in
  // its stored settings.
  if (kind.copy_keeps_linked_channels)
    set_linked_channels(slot.settings.motion,
                        was_valid ? linked : linked_channels_of(default_camera_settings(channel).motion));
  if (kind.keeps_holiday) std::copy(std::begin(s.holiday), std::end(s.holiday), slot.holiday);
}

void copy_area_to_channels(const area_page_kind& kind) {
  area_page_state& s = state_of(kind);
  const HWND tab = tab_of(kind);
  // The menu window is disabled while the channel picker is open and enabled again once it
  // returns.
  EnableWindow(cameramenu_window, FALSE);
  open_copychan(s.channel, 1, tab);
  EnableWindow(cameramenu_window, TRUE);
  const uint64_t mask = copychan_result;
  if (mask != 0) {
    // Parking first also reads the controls into s.working, which is the record copied below;
    // without it the targets would miss the latest edits.
    if (const int code = save_area_page(kind, 1); code != 0) {
      show_save_failed(tab, code);
      repaint(s.editor);
      return;
    }
    const int analog = device_caps.analog_channels;
    // Bit n - 1 stands for channel n, so a mask of binary 1010 selects channels 2 and 4. The
    // copies only fill slots; the stored settings change on Apply.
    for (int n = 1; n <= analog + 1 && n <= CAMERA_SLOTS; ++n)
      if (mask >> (n - 1) & 1) copy_into_slot(kind, n);
  }
  enable_apply_of(s.editor);
  repaint(s.editor);
}

// The records of the channel shown that the linkage dialog edits.
handleset_target linkage_records_of(const area_page_kind& kind, camera_settings& working) {
  // The linkage pointer leads into the caller's record, so dialog edits land there directly and
  // the record must outlive the dialog. A source that is neither motion nor tamper yields an empty
  // target.
  handleset_target records;
  if (kind.handle_source == HANDLE_SRC_MOTION) {
    records.linkage = &working.motion.linkage;
    records.week = working.motion.schedule;
    records.camera_mask = working.motion.linked_channels;
  } else if (kind.handle_source == HANDLE_SRC_TAMPER) {
    records.linkage = &working.tamper.linkage;
    records.week = working.tamper.schedule;
  }
  return records;
}

void on_area_linkage(const area_page_kind& kind) {
  area_page_state& s = state_of(kind);
  // The holiday schedule travels through a shared buffer: copied in before the dialog opens and
  // back into the page state after it returns.
  std::copy(std::begin(s.holiday), std::end(s.holiday), reinterpret_cast<arming_segment*>(handleset_holiday_schedule));
  handleset_caller = linkage_records_of(kind, s.working);
  EnableWindow(cameramenu_window, FALSE);
  open_handleset(kind.handle_source, tab_of(kind));
  // Emptied once the dialog has returned, so that the shared target does not go on referring to
  // this page's working record.
  handleset_caller = handleset_target{};
  EnableWindow(cameramenu_window, TRUE);
  const auto* back = reinterpret_cast<const arming_segment*>(handleset_holiday_schedule);
  std::copy(back, back + 8, s.holiday);
  enable_apply_of(s.editor);
  repaint(s.editor);
}

void apply_area(const area_page_kind& kind) {
  const HWND tab = tab_of(kind);
  if (const int code = save_area_page(kind, 0); code != 0) {
    show_save_failed(tab, code);
    repaint(editor_of(kind));
    return;
  }
  // Reached only after a successful save; a failed one leaves Apply enabled for another try.
  SendMessage(GetDlgItem(tab, PAGE_ID_APPLY), MSG_SET_ENABLED, 0, 0);
}

void on_area_command(const area_page_kind& kind, int id, int code) {
  area_editor& e = editor_of(kind);
  if (id == kind.camera_id) {
    on_area_camera_changed(kind, code);
  } else if (id == kind.enable_id) {
    // The new state of the box is not read here; save_fields picks it up when the page is parked
    // or applied.
    enable_apply_of(e);
  } else if (kind.handle_id && id == kind.handle_id) {
    // Optional controls have id 0 when absent, so their ids are tested for zero before being
    // compared.
    on_area_linkage(kind);
  } else if (kind.sensitivity_id && id == kind.sensitivity_id) {
    if (kind.sensitivity_changed) kind.sensitivity_changed(tab_of(kind), code, state_of(kind).working);
  } else if (id == kind.fullscr_id) {
    grid_editor_select_all(e);
  } else if (id == kind.clearall_id) {
    grid_editor_clear_all(e);
  } else if (id == kind.clear_area_id) {
    // Without separate zone buttons this button serves zone 1 alone and toggles it; with them it
    // clears all zones.
    if (kind.first_zone_button)
      zone_editor_clear_all(e);
    else
      zone_editor_toggle_zone(e, 1);
  } else if (kind.first_zone_button && id >= kind.first_zone_button && id < kind.first_zone_button + 4) {
    // Button ids start at zone 1, so first_zone_button + 2 toggles zone 3.
    zone_editor_toggle_zone(e, id - kind.first_zone_button + 1);
  } else if (id == CAMERA_COPY_ID) {
    copy_area_to_channels(kind);
  } else if (id == PAGE_ID_APPLY) {
    apply_area(kind);
  } else if (id == PAGE_ID_CLOSE) {
    close_camera_menu();
  }
}

}  // namespace

// The order matters: pictures before the buttons that show them, the editor before init_channel,
// which finds the tab through it, and the controls before the camera list is filled.
void area_page_created(const area_page_kind& kind, HWND tab) {
  load_area_pictures(kind);
  set_up_editor(kind, tab);
  if (kind.has_timer) SetTimer(tab, TIMER_MOTION_AREA, kAreaTimerPeriod);
  create_area_controls(kind, tab);
  init_channel(kind);
}

// A parked record wins over the stored one, so edits survive switching cameras before Apply. The
// caller sets s.channel first, because load_shown takes the capability from it and not from the
// argument.
int load_area_page_channel(const area_page_kind& kind, int channel) {
  area_page_state& s = state_of(kind);
  if (channel >= 1 && channel <= CAMERA_SLOTS && s.slots[channel - 1].valid) {
    s.working = s.slots[channel - 1].settings;
    if (kind.keeps_holiday)
      std::copy(std::begin(s.slots[channel - 1].holiday), std::end(s.slots[channel - 1].holiday), s.holiday);
  } else {
    get_output_session(main_output);
    s.working = default_camera_settings(channel);
  }
  load_shown(kind);
  if (area_allowed(kind)) area_editor_show(s.editor, true);
  return 0;
}

int save_area_page(const area_page_kind& kind, int mode) {
  area_page_state& s = state_of(kind);
  area_editor& e = s.editor;
  const HWND tab = tab_of(kind);
  // Both modes first bring the working record up to date from the controls and then from the area
  // editor.
  kind.save_fields(tab, s.working);
  if (area_allowed(kind)) {
    // In grid mode the display copy is the source of the area; otherwise the editor's zones are
    // stored.
    if (is_grid_mode(e))
      std::copy(std::begin(e.display), std::end(e.display), kind.area_of(s.working));
    else
      zone_editor_store(e);
  }
  if (mode == 1) {
    if (s.channel >= 1 && s.channel <= CAMERA_SLOTS) {
      area_page_slot& slot = s.slots[s.channel - 1];
      slot.valid = 1;
      slot.settings = s.working;
      if (kind.keeps_holiday) std::copy(std::begin(s.holiday), std::end(s.holiday), slot.holiday);
    }
    return 0;
  }
  const int shown = static_cast<int>(SendMessage(GetDlgItem(tab, kind.camera_id), MSG_CB_GET_CUR_VALUE, 0, 0));
  get_output_session(main_output);
  // Only the page's own section is laid over the channel's current settings, so what other pages
  // stored for this camera is kept.
  camera_settings record = default_camera_settings(shown);
  kind.copy_section(record, s.working);
  store_camera_settings(shown, record);
  for (int n = 1; n <= CAMERA_SLOTS; ++n) {
    // The shown camera was just stored from the working record and its slot may hold older edits,
    // so it is skipped. With slots 2 and 5 valid and 5 shown, 5 comes from the working record and
    // 2 from its slot.
    if (n == shown || !s.slots[n - 1].valid) continue;
    camera_settings parked = default_camera_settings(n);
    kind.copy_section(parked, s.slots[n - 1].settings);
    store_camera_settings(n, parked);
  }
  if (area_allowed(kind)) area_editor_show(e, false);
  // Once committed, the slots are emptied so that a later camera change reads the stored settings
  // again.
  for (area_page_slot& slot : s.slots) slot = area_page_slot{};
  return 0;
}

void close_area_page(const area_page_kind& kind, HWND page) {
  // The timer is stopped while the editor still knows its tab; the tab is invalidated next, so a
  // second close does not try to stop it again.
  if (kind.has_timer && tab_of(kind) != HWND_INVALID) KillTimer(tab_of(kind), TIMER_MOTION_AREA);
  editor_of(kind).tab = HWND_INVALID;
  close_camera_subpage(page);
  SetCursorEx(GetSystemCursor(0), 0);
}

void area_page_frame_release(const area_page_kind& kind) {
  if (area_allowed(kind)) area_editor_button_up(editor_of(kind));
}

// Cases that break out of the switch still go on to DefaultPageProc, while those that return keep
// the message from it.
LRESULT area_page_tab_proc(const area_page_kind& kind, HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  area_editor& e = editor_of(kind);
  const int x = static_cast<int>(lParam & 0xFFFF), y = static_cast<int>((lParam >> 16) & 0xFFFF);
  switch (message) {
    case MSG_PAGE_CREATED: area_page_created(kind, tab); break;
    case MSG_LEFT_BUTTON_PRESSED:
      // A press on the open camera list is left to the list, so choosing a camera does not also
      // start a drag in the live box beneath it.
      if (SendMessage(GetDlgItem(tab, kind.camera_id), MSG_CB_IS_POINTER_IN_DROP, 0, 0) == 1) break;
      if (area_allowed(kind)) area_editor_button_down(e, x, y);
      break;
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_FRAME_LEFT_RELEASED:
      if (area_allowed(kind)) area_editor_button_up(e);
      break;
    case MSG_POINTER_MOVED:
      if (area_allowed(kind)) area_editor_pointer_moved(e, x, y);
      break;
    case MSG_ERASE_BACKGROUND:
      erase_camera_tab(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), kind.section);
      // Erasing wipes the drawn cells, so the next paint has to outline them again.
      e.cells_repaint_pending = true;
      return 0;
    case MSG_DRAW_CLIENT: area_editor_paint(e); return 0;
    case MSG_ITEM_COMMAND:
      on_area_command(kind, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      break;
    case MSG_NO_INPUT_TICK:
      // Catches up after moves that asked for no repaint: a drag resting at (101, 60) is drawn
      // here because 101 is odd. Clearing moved limits this to one repaint until the pointer moves
      // again.
      if (wParam < 2 && e.moved && area_allowed(kind)) {
        if (e.dragging) repaint(e);
        e.moved = false;
      }
      break;
    case MSG_TIMER_FIRED:
      if (kind.has_timer && wParam == TIMER_MOTION_AREA) grid_editor_on_timer(e);
      break;
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    default: break;
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}
