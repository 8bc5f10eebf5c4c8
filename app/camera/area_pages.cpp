/*
 * Supplies what differs between the motion, privacy and tamper pages and leaves the shared
 * behaviour to the area page code. Each page has an area_page_kind table with its control ids,
 * layout keys, a pointer to its global state and small callbacks that move values between the
 * controls and a camera_settings record. Page messages go to camera_page_proc with a page
 * descriptor, and the tab procedure named in that descriptor passes its messages to
 * area_page_tab_proc with the matching kind. The show and save callbacks of a page must agree on
 * how a slider position maps to a stored value.
 */
#include "camera/area_pages.h"

#include <algorithm>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "core/device/capabilities.h"
#include "core/pages/page_framework.h"
#include "network/handleset_dialog.h"

area_page_state motionset_page;
area_page_state privacyset_page;
area_page_state videotamperset_page;

namespace {

constexpr int kMotionVisit = 81, kPrivacyVisit = 82, kTamperVisit = 83;
// Stored in place of a level when the motion slider stands at 0; real levels start at 0, so 0
// itself cannot mean off.
constexpr uint8_t kSensitivityOff = 255;
// Highest slider positions, not counts: motion runs 0 to 6 and tamper 0 to 2.
constexpr int kMotionPositions = 6, kTamperPositions = 2;

LRESULT send_to(HWND tab, int id, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(GetDlgItem(tab, id), message, wParam, lParam);
}
// Any reply other than 1 counts as unchecked, so the records receive just 0 or 1.
uint16_t check_state(HWND tab, int id) { return send_to(tab, id, MSG_BTN_GET_CHECK) == 1 ? 1 : 0; }

// Motion.
uint8_t* motion_area(camera_settings& s) { return s.motion.area; }

// Position 0 means off and is stored as 255; positions 1 to 6 are stored as levels 0 to 5.
// Position 4, for example, is stored as 3, and motion_show adds the 1 back.
uint8_t motion_sensitivity_of(LRESULT position) {
  const auto p = static_cast<uint8_t>(position);
  return p == 0 ? kSensitivityOff : static_cast<uint8_t>(p - 1);
}

void motion_save(HWND tab, camera_settings& s) {
  s.motion.enabled = static_cast<uint8_t>(check_state(tab, MOTIONSET_ENABLE_ID));
  // With mode 0 motion_show hides the slider without giving it a range or position, so reading it
  // would overwrite the stored level with a meaningless value.
  if (motionset_page.capability.mode != 0)
    s.motion.sensitivity = motion_sensitivity_of(send_to(tab, MOTIONSET_SENSITIVITY_ID, MSG_TB_GET_POS));
}

// Fills the controls from the record. The capability decides whether the slider is offered: mode 0
// hides it together with its label and ends there, and any other mode shows it again, because an
// earlier camera may have hidden it.
void motion_show(HWND tab, const camera_settings& s, const motion_capability& c) {
  send_to(tab, MOTIONSET_ENABLE_ID, MSG_BTN_SET_CHECK, s.motion.enabled ? 1 : 0);
  if (c.mode == 0) {
    show_labelled_control(0, tab, MOTIONSET_SENSITIVITY_ID);
    return;
  }
  show_labelled_control(1, tab, MOTIONSET_SENSITIVITY_ID);
  // The range is set before the position, so the position is applied to a slider that already
  // spans 0 to 6.
  send_to(tab, MOTIONSET_SENSITIVITY_ID, MSG_TB_SET_RANGE, 0, kMotionPositions);
  // Inverse of motion_sensitivity_of: 255 gives position 0, and level 5 gives position 6. The off
  // value has to be tested first, since adding 1 to it would give 256.
  const int position = s.motion.sensitivity == kSensitivityOff ? 0 : s.motion.sensitivity + 1;
  send_to(tab, MOTIONSET_SENSITIVITY_ID, MSG_TB_SET_POS, static_cast<WPARAM>(position));
}

// Reacts to the end of a drag or a key step and ignores the notifications in between. The new
// level goes straight into the record here, without waiting for motion_save.
void motion_sensitivity_changed(HWND tab, int code, camera_settings& s) {
  if (code != NOTIFY_TB_DRAG_END && code != NOTIFY_TB_KEY_MOVE) return;
  s.motion.sensitivity = motion_sensitivity_of(send_to(tab, MOTIONSET_SENSITIVITY_ID, MSG_TB_GET_POS));
  enable_apply_button(tab);
}

// Copies the whole motion block, so the area travels with the enable flag and the sensitivity; the
// other blocks of the target record stay as they were.
void motion_copy(camera_settings& to, const camera_settings& from) { to.motion = from.motion; }

// Privacy.
uint8_t* privacy_area(camera_settings& s) { return s.privacy.area; }
void privacy_save(HWND tab, camera_settings& s) { s.privacy.enabled = check_state(tab, PRIVACYSET_ENABLE_ID); }
void privacy_show(HWND tab, const camera_settings& s, const motion_capability&) {
  send_to(tab, PRIVACYSET_ENABLE_ID, MSG_BTN_SET_CHECK, s.privacy.enabled ? 1 : 0);
}
void privacy_copy(camera_settings& to, const camera_settings& from) { to.privacy = from.privacy; }
// The defaults arrive as raw bytes, so they are read into a zeroed buffer of the capability's size
// and then converted. Bytes that the call leaves alone therefore read as 0.
motion_capability privacy_capability_of(int channel) {
  uint8_t bytes[sizeof(motion_capability)] = {};
  get_privacymask_defaults(bytes, channel);
  return capability_from_bytes(bytes);
}

// Tampering.
uint8_t* tamper_area(camera_settings& s) { return s.tamper.area; }
void tamper_save(HWND tab, camera_settings& s) {
  s.tamper.enabled = check_state(tab, TAMPERSET_ENABLE_ID);
  // Tamper levels are stored from 1, so slider positions 0, 1 and 2 become 1, 2 and 3. Unlike
  // motion there is no off position.
  s.tamper.sensitivity = static_cast<uint16_t>(send_to(tab, TAMPERSET_SENSITIVITY_ID, MSG_TB_GET_POS) + 1);
}
void tamper_show(HWND tab, const camera_settings& s, const motion_capability&) {
  send_to(tab, TAMPERSET_ENABLE_ID, MSG_BTN_SET_CHECK, s.tamper.enabled ? 1 : 0);
  send_to(tab, TAMPERSET_SENSITIVITY_ID, MSG_TB_SET_RANGE, 0, kTamperPositions);
  // Takes away the 1 that tamper_save adds. A record that still holds 0 would give -1, so it is
  // held at position 0; the next save then writes it as 1.
  send_to(tab, TAMPERSET_SENSITIVITY_ID, MSG_TB_SET_POS, static_cast<WPARAM>(std::max(s.tamper.sensitivity - 1, 0)));
}
// Only marks the page as changed, already while the slider is being dragged. The record is left
// alone, because tamper_save reads the slider itself.
void tamper_sensitivity_changed(HWND tab, int code, camera_settings&) {
  if (code == NOTIFY_TB_DRAGGING || code == NOTIFY_TB_KEY_MOVE) enable_apply_button(tab);
}
void tamper_copy(camera_settings& to, const camera_settings& from) { to.tamper = from.tamper; }
motion_capability tamper_capability_of(int channel) {
  uint8_t bytes[sizeof(motion_capability)] = {};
  get_videotamper_defaults(bytes, channel);
  return capability_from_bytes(bytes);
}

// A window procedure has no parameter for the page kind, so each page has its own thin procedure
// that adds it. The kinds are defined further down and are visible here through their extern
// declarations in the header.
LRESULT motionset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return area_page_tab_proc(motionset_kind, tab, message, wParam, lParam);
}
LRESULT privacyset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return area_page_tab_proc(privacyset_kind, tab, message, wParam, lParam);
}
LRESULT videotamperset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return area_page_tab_proc(videotamperset_kind, tab, message, wParam, lParam);
}

void close_motionset(HWND page) { close_area_page(motionset_kind, page); }
void close_privacyset(HWND page) { close_area_page(privacyset_kind, page); }
void close_videotamperset(HWND page) { close_area_page(videotamperset_kind, page); }
// The release callbacks take a window to fit the descriptor's signature but ignore it, since the
// kind alone identifies the frame to release.
void motion_release(HWND) { area_page_frame_release(motionset_kind); }
void privacy_release(HWND) { area_page_frame_release(privacyset_kind); }
void tamper_release(HWND) { area_page_frame_release(videotamperset_kind); }

// Ties a layout section to the tab procedure, the close callback and the release callback that
// camera_page_proc works with. The section name must match the one in the page's area_page_kind
// and in its open function.
const camera_page_desc kMotionPage{"motionset", motionset_base_proc, close_motionset, motion_release};
const camera_page_desc kPrivacyPage{"privacyset", privacyset_base_proc, close_privacyset, privacy_release};
const camera_page_desc kTamperPage{"videotamperset", videotamperset_base_proc, close_videotamperset, tamper_release};

}  // namespace

// Channels 1 to 16 get one grid of 18 rows by 22 columns over a 704 x 576 reference picture, which
// makes a cell 704 / 22 = 32 by 576 / 18 = 32 units. In grid mode region_left and region_top carry
// these counts instead of coordinates. Any other channel gets an all-zero capability, whose mode 0
// makes motion_show hide the sensitivity slider.
motion_capability motion_capability_of(int channel) {
  motion_capability c{};
  if (channel >= 1 && channel <= 16) {
    c.present = 1;
    c.zone_count = 1;
    c.mode = MOTION_AREA_MODE_GRID;
    c.reference_width = 704;
    c.reference_height = 576;
    c.region_left = 18;  // rows
    c.region_top = 22;   // columns
  }
  // The IP channel's capability would come from its settings record, which
  // the simulated device leaves empty: no area, like any other channel.
  return c;
}

// The initialisers are positional and must follow the field order of area_page_kind. Swapping two
// neighbouring ids or two flags would still compile, so check the order against the struct when
// changing an entry.
const area_page_kind motionset_kind{"motionset",
                                    "motionen",
                                    MOTIONSET_CAMERA_ID,
                                    MOTIONSET_ENABLE_ID,
                                    MOTIONSET_HANDLE_ID,
                                    MOTIONSET_SENSITIVITY_ID,
                                    MOTIONSET_FULLSCR_ID,
                                    MOTIONSET_CLEARALL_ID,
                                    MOTIONSET_CLEAR_AREA_ID,
                                    MOTIONSET_ZONE_ID,
                                    4,
                                    HANDLE_SRC_MOTION,
                                    area_look::kMotion,
                                    4,
                                    "clearzone%d",
                                    "addzone%d",
                                    true,
                                    true,
                                    false,
                                    &motionset_page,
                                    motion_area,
                                    motion_save,
                                    motion_show,
                                    motion_copy,
                                    motion_capability_of,
                                    motion_sensitivity_changed,
                                    true};

// This page has neither a linkage button nor a sensitivity slider: both ids are 0, and the
// sensitivity callback is nullptr to match.
const area_page_kind privacyset_kind{"privacyset",
                                     "privacyen",
                                     PRIVACYSET_CAMERA_ID,
                                     PRIVACYSET_ENABLE_ID,
                                     0,
                                     0,
                                     PRIVACYSET_FULLSCR_ID,
                                     PRIVACYSET_CLEARALL_ID,
                                     PRIVACYSET_CLEAR_AREA_ID,
                                     PRIVACYSET_ZONE_ID,
                                     5,
                                     0,
                                     area_look::kMasked,
                                     4,
                                     "clearzone%d",
                                     "addzone%d",
                                     false,
                                     false,
                                     false,
                                     &privacyset_page,
                                     privacy_area,
                                     privacy_save,
                                     privacy_show,
                                     privacy_copy,
                                     privacy_capability_of,
                                     nullptr,
                                     false};

// The caption keys hold no %d because there is a single area. The zone editor still formats them
// with a zone number, which then goes unused, so the keys come out unchanged.
const area_page_kind videotamperset_kind{"videotamperset",
                                         "tamperen",
                                         TAMPERSET_CAMERA_ID,
                                         TAMPERSET_ENABLE_ID,
                                         TAMPERSET_HANDLE_ID,
                                         TAMPERSET_SENSITIVITY_ID,
                                         TAMPERSET_FULLSCR_ID,
                                         TAMPERSET_CLEARALL_ID,
                                         TAMPERSET_CLEAR_AREA_ID,
                                         0,
                                         6,
                                         HANDLE_SRC_TAMPER,
                                         area_look::kMasked,
                                         1,
                                         "clearallarea",
                                         "addallarea",
                                         true,
                                         false,
                                         true,
                                         &videotamperset_page,
                                         tamper_area,
                                         tamper_save,
                                         tamper_show,
                                         tamper_copy,
                                         tamper_capability_of,
                                         tamper_sensitivity_changed,
                                         false};

// The section name picks the page's layout, and motionset_proc takes over the messages of the new
// page.
HWND open_motionset(HWND menu) {
  return open_camera_subpage(menu, "motionset", "win_motionset", kMotionVisit, motionset_proc);
}
HWND open_privacyset(HWND menu) {
  return open_camera_subpage(menu, "privacyset", "win_privacyset", kPrivacyVisit, privacyset_proc);
}
HWND open_videotamperset(HWND menu) {
  return open_camera_subpage(menu, "videotamperset", "win_videotamperset", kTamperVisit, videotamperset_proc);
}

LRESULT motionset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kMotionPage);
}
LRESULT privacyset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kPrivacyPage);
}
LRESULT videotamperset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kTamperPage);
}

// Does nothing unless the page is in grid mode and its editor currently belongs to this tab;
// otherwise the cells of another tab or mode would be loaded. The grid comes from the working
// record, so cell edits that have not reached that record are replaced.
void motionset_redraw_after_box(HWND tab) {
  if (motionset_page.capability.mode != MOTION_AREA_MODE_GRID || motionset_page.editor.tab != tab) return;
  copy_area_to_editor(motionset_page.editor, motionset_page.working.motion.area);
}
