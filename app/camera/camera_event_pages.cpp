/*
 * Runs the VCA, video diagnosis and video loss pages on one templated engine, where a Page struct
 * supplies the record, the globals and the steps that differ. Creating a tab loads the button
 * faces, builds the controls and shows the first camera; after that, commands are sorted by
 * control id. The controls are read into the working record when the camera changes, when settings
 * are copied and on Apply. Edits of cameras that are not on display wait in the pending array
 * until Apply hands them on. Reading the controls must therefore come before the working record is
 * stored, copied or replaced.
 */
#include "camera/camera_event_pages.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "network/handleset_dialog.h"

int32_t vcadetectionset_camera = -1;
vca_config vcadetectionset_working{};
arming_day vcadetectionset_holiday{};
// One entry per camera at index camera - 1. An entry counts only while its changed flag is set;
// the working record above holds the camera on display.
camera_event_pending<vca_config> vcadetectionset_pending[CAMERA_SLOTS] = {};

int32_t videodiagnosisset_camera = 0;
diagnosis_config videodiagnosisset_working{};
diagnosis_capability videodiagnosisset_capability{};
camera_event_pending<diagnosis_config> videodiagnosisset_pending[CAMERA_SLOTS] = {};

int32_t videolossset_camera = 0;
camera_settings videolossset_working{};
arming_day videolossset_holiday{};
camera_event_pending<camera_settings> videolossset_pending[CAMERA_SLOTS] = {};

// Gives the same answer for each channel; the diagnosis page takes its slider range, the available
// kinds and the default levels from it.
diagnosis_capability get_diagnosis_capability(int) { return diagnosis_capability{0, 0, 100, 0, 0, 0}; }

namespace {

using camera_dialog_items::in_camera_range;
using camera_dialog_items::kButtonStyle;
using camera_dialog_items::kStatic;
using camera_dialog_items::kStopBox;

constexpr DWORD kCombo = 0x4800000b, kCheck = 0x48000003, kSpin = 0x48000001;
constexpr DWORD kApplyButton = 0x4c008000, kPictureButton = 0x48008008;
constexpr int kVcaVisit = 113, kDiagnosisVisit = 85, kLossVisit = 84;
constexpr int kCameraFeatureDiagnosis = 12, kCameraFeatureAnalog = -1;

// Guards each access to the pending arrays by camera number: cameras count from 1, and values such
// as -1 for no camera must not become an index.
bool has_slot(int camera) { return camera >= 1 && camera <= CAMERA_SLOTS; }

// The linkage button's faces, per page.
struct HandleFaces {
  Bitmap background{}, normal{}, disabled{};
};

// What tells the three pages apart.
struct EventPageKind {
  const char* section;
  const char* enable_key;
  int camera_id, enable_id, handle_id;
  int handle_source;
  bool has_copy, has_default;
};

// The pages over one engine: each Page gives its records and how its
// record is started, loaded, shown, read and handed on.
struct VcaPage {
  using Record = vca_config;
  static constexpr EventPageKind kind{"vcadetectionset",
                                      "enable",
                                      EVENTPAGE_CAMERA_ID,
                                      EVENTPAGE_ENABLE_ID,
                                      EVENTPAGE_HANDLE_ID,
                                      HANDLE_SRC_VCA,
                                      false,
                                      false};
  static inline HandleFaces faces;
  static int32_t& camera() { return vcadetectionset_camera; }
  static Record& working() { return vcadetectionset_working; }
  static arming_segment* holiday() { return vcadetectionset_holiday; }
  static camera_event_pending<Record>* pending() { return vcadetectionset_pending; }
  static bool enabled(const Record& r) { return r.enable != 0; }
  static void set_enabled(Record& r, bool on) { r.enable = on ? 1 : 0; }
  static int first_camera(HWND tab) {
    // The list is emptied and -1 returned, so start_event_page selects nothing and set_pending
    // later ignores the camera.
    send_item(tab, kind.camera_id, MSG_CB_RESET_CONTENT);
    return -1;  // no camera of this device offers VCA
  }
  static void start_record(int) { working() = Record{}; }
  static int load_without_copy(int) {
    working() = Record{};
    get_output_session(main_output);
    return 0;
  }
  // The target points into the working record, so the linkage dialog edits that record directly.
  // The record must stay in place until the dialog has closed.
  static handleset_target linkage_records() {
    handleset_target t;
    t.linkage = &working().linkage;
    t.week = working().schedule;
    t.camera_mask = working().record_channels;
    return t;
  }
  static void hand_on(int, const Record&) { get_output_session(main_output); }
};

struct DiagnosisPage {
  using Record = diagnosis_config;
  static constexpr EventPageKind kind{"videodiagnosisset",
                                      "diagnosisen",
                                      DIAGNOSIS_CAMERA_ID,
                                      DIAGNOSIS_ENABLE_ID,
                                      DIAGNOSIS_HANDLE_ID,
                                      HANDLE_SRC_DIAGNOSIS,
                                      true,
                                      true};
  static inline HandleFaces faces;
  static int32_t& camera() { return videodiagnosisset_camera; }
  static Record& working() { return videodiagnosisset_working; }
  // The holiday schedule is part of this record, so there is no separate global to copy. The
  // engine tests for nullptr before each holiday copy.
  static arming_segment* holiday() { return nullptr; }
  static camera_event_pending<Record>* pending() { return videodiagnosisset_pending; }
  static bool enabled(const Record& r) { return r.enable != 0; }
  static void set_enabled(Record& r, bool on) { r.enable = on ? 1 : 0; }
  static int first_camera(HWND tab) { return fill_camera_combobox(tab, kind.camera_id, kCameraFeatureDiagnosis); }
  static void start_record(int camera) {
    // The record outlasts the page; only a page without a camera starts it empty.
    if (camera <= 0)
      working() = Record{};
    else
      get_output_session(main_output);
  }
  // This device keeps no diagnosis settings to read, which the page reports.
  static int load_without_copy(int) {
    working() = Record{};
    get_output_session(main_output);
    // A result other than 0 makes the camera change show the hint box. The working record has
    // already been emptied by then.
    return -1;
  }
  static handleset_target linkage_records() {
    handleset_target t;
    t.linkage = &working().linkage;
    t.week = working().schedule;
    // Gives the dialog the record's own holiday schedule, where the other two pages go through the
    // shared holiday buffer.
    t.own_holiday = working().holiday;
    return t;
  }
  static void hand_on(int, const Record&) { get_output_session(main_output); }
};

struct LossPage {
  using Record = camera_settings;
  static constexpr EventPageKind kind{
      "videolossset", "lossen", EVENTPAGE_CAMERA_ID, EVENTPAGE_ENABLE_ID, EVENTPAGE_HANDLE_ID, HANDLE_SRC_VIDEOLOSS,
      true,           false};
  static inline HandleFaces faces;
  static int32_t& camera() { return videolossset_camera; }
  static Record& working() { return videolossset_working; }
  static arming_segment* holiday() { return videolossset_holiday; }
  static camera_event_pending<Record>* pending() { return videolossset_pending; }
  static bool enabled(const Record& r) { return r.video_loss.enabled != 0; }
  static void set_enabled(Record& r, bool on) { r.video_loss.enabled = on ? 1 : 0; }
  static int first_camera(HWND tab) { return fill_camera_combobox(tab, kind.camera_id, kCameraFeatureAnalog); }
  // Unlike the diagnosis page this always starts afresh: from the camera's default settings, or
  // from an empty record when there is no camera.
  static void start_record(int camera) { working() = camera > 0 ? default_camera_settings(camera) : Record{}; }
  static int load_without_copy(int camera) {
    working() = default_camera_settings(camera);
    return 0;
  }
  static handleset_target linkage_records() {
    handleset_target t;
    t.linkage = &working().video_loss.linkage;
    t.week = working().video_loss.schedule;
    return t;
  }
  // The camera's own record with the edited block, as a store would take it.
  static void hand_on(int camera, const Record& from) {
    get_output_session(main_output);
    if (!has_slot(camera)) return;
    camera_settings record = default_camera_settings(camera);
    // Just the video loss block is taken from the edited record. Other blocks in it belong to the
    // camera it was loaded for and must not reach a different one, for instance after a copy.
    record.video_loss = from.video_loss;
    get_output_session(main_output);
    store_camera_settings(camera, record);
  }
};

// ---- the diagnosis kind rows ----------------------------------------------

struct KindRow {
  const char* key;
  const char* bar_key;
  const char* spin_key;
  int id;  // check; bar id + 1; spin id + 2
  uint32_t bit;
  uint8_t diagnosis_config::*sensitivity;
  uint8_t diagnosis_capability::*fallback;
};
constexpr KindRow kKindRows[] = {
    {"blur", "blursens", "blursens_spin", DIAGNOSIS_BLUR_ID, DIAGNOSIS_BLUR, &diagnosis_config::blur_sensitivity,
     &diagnosis_capability::blur_default},
    {"luma", "lumasens", "lumasens_spin", DIAGNOSIS_LUMA_ID, DIAGNOSIS_LUMA, &diagnosis_config::luma_sensitivity,
     &diagnosis_capability::luma_default},
    {"chroma", "chromasens", "chromasens_spin", DIAGNOSIS_CHROMA_ID, DIAGNOSIS_CHROMA,
     &diagnosis_config::chroma_sensitivity, &diagnosis_capability::chroma_default},
};

int bar_of(const KindRow& row) { return row.id + 1; }
int spin_of(const KindRow& row) { return row.id + 2; }

// Finds the row whose three consecutive ids include this one. The ids of different rows must
// therefore lie at least 3 apart.
const KindRow* kind_row_of(int id) {
  for (const KindRow& row : kKindRows)
    if (id >= row.id && id <= spin_of(row)) return &row;
  return nullptr;
}

void create_kind_rows(HWND tab) {
  const char* section = DiagnosisPage::kind.section;
  create_item_control(tab, section, "mode", "static", kStatic, DIAGNOSIS_MODE_TITLE_ID);
  create_item_control(tab, section, "sens", "static", kStatic, DIAGNOSIS_SENS_TITLE_ID);
  for (const KindRow& row : kKindRows) {
    create_item_control(tab, section, row.key, "button", kCheck, row.id);
    create_item_control(tab, section, row.bar_key, "trackbar", kStatic, bar_of(row));
    create_item_control(tab, section, row.spin_key, "combobox", kSpin, spin_of(row));
  }
}

// Works from the global capability, which show_record must have fetched first. Ranges are set
// before values, so a value is applied to a control that already has its limits. A kind missing
// from the capability greys out all three controls of its row, but its stored settings are still
// shown.
void show_kind_rows(HWND tab) {
  const diagnosis_capability& c = videodiagnosisset_capability;
  const diagnosis_config& r = videodiagnosisset_working;
  for (const KindRow& row : kKindRows) {
    send_item(tab, row.id, MSG_BTN_SET_CHECK, (r.kinds & row.bit) ? 1 : 0);
    send_item(tab, bar_of(row), MSG_TB_SET_RANGE, c.minimum, c.maximum);
    send_item(tab, bar_of(row), MSG_TB_SET_POS, r.*row.sensitivity);
    send_item(tab, spin_of(row), MSG_CB_SPIN_SET_RANGE, c.minimum, c.maximum);
    send_item(tab, spin_of(row), MSG_CB_SPIN_SET_VALUE, r.*row.sensitivity);
    const WPARAM on = (c.kinds & row.bit) ? 1 : 0;
    for (int id : {row.id, bar_of(row), spin_of(row)}) send_item(tab, id, MSG_SET_ENABLED, on);
  }
}

void read_kind_rows(HWND tab) {
  diagnosis_config& r = videodiagnosisset_working;
  for (const KindRow& row : kKindRows) {
    // Changes only the bit of this row, so bits in kinds that have no row here keep their value.
    r.kinds = item_checked(tab, row.id) ? (r.kinds | row.bit) : (r.kinds & ~row.bit);
    // The level is read from the bar alone, which works because on_kind_row and
    // set_default_sensitivities keep the bar and the spin box at the same value.
    r.*row.sensitivity = static_cast<uint8_t>(send_item(tab, bar_of(row), MSG_TB_GET_POS));
  }
}

void on_kind_row(HWND tab, const KindRow& row, int id, int code) {
  if (id == row.id) {
    enable_apply_button(tab);
  } else if (id == bar_of(row)) {
    // This code is left out of the mirroring; other bar notifications copy the bar's value to the
    // spin box. Apply is enabled at the end of a drag or on a key step, not during the drag.
    if (code == NOTIFY_TB_CHANGED) return;
    send_item(tab, spin_of(row), MSG_CB_SPIN_SET_VALUE,
              static_cast<WPARAM>(send_item(tab, bar_of(row), MSG_TB_GET_POS)));
    if (code == NOTIFY_TB_DRAG_END || code == NOTIFY_TB_KEY_MOVE) enable_apply_button(tab);
  } else if (code == NOTIFY_CB_CHANGED || code == NOTIFY_CB_BUTTON_UP || code == NOTIFY_CB_SPIN_KEY) {
    send_item(tab, bar_of(row), MSG_TB_SET_POS,
              static_cast<WPARAM>(send_item(tab, spin_of(row), MSG_CB_SPIN_GET_VALUE)));
    enable_apply_button(tab);
  }
}

// Puts the default levels into the controls and leaves the check boxes alone. The record changes
// only when the page is next read, so the defaults can still be dropped by closing without Apply.
void set_default_sensitivities(HWND tab) {
  for (const KindRow& row : kKindRows) {
    const uint8_t value = videodiagnosisset_capability.*row.fallback;
    send_item(tab, bar_of(row), MSG_TB_SET_POS, value);
    send_item(tab, spin_of(row), MSG_CB_SPIN_SET_VALUE, value);
  }
  enable_apply_button(tab);
}

// ---- the engine -------------------------------------------------------------

template <class Page>
constexpr bool is_diagnosis = std::is_same_v<Page, DiagnosisPage>;

template <class Page>
void show_record(HWND tab) {
  send_item(tab, Page::kind.enable_id, MSG_BTN_SET_CHECK, Page::enabled(Page::working()) ? 1 : 0);
  if constexpr (is_diagnosis<Page>) {
    // Fetched again for the camera now on display, so Page::camera() must be set before this is
    // called.
    videodiagnosisset_capability = get_diagnosis_capability(Page::camera());
    show_kind_rows(tab);
  }
}

// Moves the state of the controls into the working record. Fields without a control on the page
// keep their values.
template <class Page>
void read_page(HWND tab) {
  Page::set_enabled(Page::working(), item_checked(tab, Page::kind.enable_id));
  if constexpr (is_diagnosis<Page>) read_kind_rows(tab);
}

template <class Page>
void clear_pending() {
  std::fill_n(Page::pending(), CAMERA_SLOTS, camera_event_pending<typename Page::Record>{});
}

// Files the working record as an unsaved change of the given camera, which need not be the one on
// display; copying relies on that. An earlier entry for the camera is overwritten, and numbers
// without a slot are ignored.
template <class Page>
void set_pending(int camera) {
  if (!has_slot(camera)) return;
  camera_event_pending<typename Page::Record>& entry = Page::pending()[camera - 1];
  entry.changed = 1;
  entry.record = Page::working();
  // The 8 segments of the holiday schedule lie outside the record, so they are saved beside it and
  // restored by load.
  if (Page::holiday()) std::copy_n(Page::holiday(), 8, entry.holiday);
}

// Saves the edits of the camera on display. It files them under Page::camera(), so it has to run
// before that is set to the new camera.
template <class Page>
void stash(HWND tab) {
  read_page<Page>(tab);
  set_pending<Page>(Page::camera());
}

// 0, or -1 when the camera's settings could not be read.
template <class Page>
int load(HWND tab, int camera) {
  // Unsaved edits win over a fresh load, so going to another camera and back shows what the user
  // had entered.
  if (has_slot(camera) && Page::pending()[camera - 1].changed) {
    const camera_event_pending<typename Page::Record>& entry = Page::pending()[camera - 1];
    Page::working() = entry.record;
    if (Page::holiday()) std::copy_n(entry.holiday, 8, Page::holiday());
    show_record<Page>(tab);
    return 0;
  }
  if (const int failed = Page::load_without_copy(camera); failed != 0) return failed;
  send_item(tab, Page::kind.enable_id, MSG_BTN_SET_CHECK, 0);
  return 0;
}

template <class Page>
void show_copy_button(HWND tab, int camera) {
  if (Page::kind.has_copy) show_for_analog_channel(CAMERA_COPY_ID, camera, tab);
}

template <class Page>
void start_event_page(HWND tab) {
  // Pending edits are global and would otherwise survive from an earlier opening of the page.
  clear_pending<Page>();
  const int first = Page::first_camera(tab);
  // Set before the record is shown, because show_record looks up the capability by this number.
  Page::camera() = first;
  if (first > 0) send_item(tab, Page::kind.camera_id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(first));
  Page::start_record(first);
  show_record<Page>(tab);
  show_copy_button<Page>(tab, first);
}

template <class Page>
void on_event_camera_changed(HWND tab, int code) {
  if (code != NOTIFY_CB_SEL_CHANGED) return;
  const int chosen = static_cast<int>(send_item(tab, Page::kind.camera_id, MSG_CB_GET_CUR_VALUE));
  const int shown = Page::camera();
  if (!in_camera_range(chosen) || !in_camera_range(shown)) return;
  if (chosen != shown) {
    // The order matters: the old camera's edits are saved under its number, then the number
    // changes, and then the new record replaces the working one. Loading first would lose the
    // edits.
    stash<Page>(tab);
    Page::camera() = chosen;
    if (load<Page>(tab, chosen) != 0) show_hint_box("commons", "getcamerahint", tab, kStopBox);
    show_copy_button<Page>(tab, chosen);
  }
  enable_apply_button(tab);
}

template <class Page>
void on_event_linkage(HWND tab) {
  auto* shared = reinterpret_cast<arming_segment*>(handleset_holiday_schedule);
  // The dialog uses one shared holiday buffer. The page's schedule is copied in beforehand and
  // back out afterwards, while a page that keeps the schedule in its record skips both copies.
  if (Page::holiday()) std::copy_n(Page::holiday(), 8, shared);
  handleset_caller = Page::linkage_records();
  // The menu is disabled while the dialog is open, so the camera cannot be changed under it. This
  // and the copy back rely on open_handleset returning only once the dialog has closed.
  EnableWindow(cameramenu_window, FALSE);
  open_handleset(Page::kind.handle_source, tab);
  EnableWindow(cameramenu_window, TRUE);
  // Drops the pointers into the working record, so nothing can write through them after the
  // dialog.
  handleset_caller = handleset_target{};
  if (Page::holiday()) std::copy_n(shared, 8, Page::holiday());
  enable_apply_button(tab);
}

// Hands on the camera on display first and then each other camera with pending edits. Afterwards
// nothing is pending, and Apply is disabled until the next change.
template <class Page>
void apply_event(HWND tab) {
  read_page<Page>(tab);
  const int camera = static_cast<int>(send_item(tab, Page::kind.camera_id, MSG_CB_GET_CUR_VALUE));
  Page::hand_on(camera, Page::working());
  for (int n = 1; n <= CAMERA_SLOTS; ++n) {
    const camera_event_pending<typename Page::Record>& entry = Page::pending()[n - 1];
    // The selected camera's own entry is skipped because it may be older than the working record.
    // After editing camera 3, visiting camera 5 and editing 3 again, the entry for 3 still holds
    // the first edit.
    if (n != camera && entry.changed) Page::hand_on(n, entry.record);
  }
  clear_pending<Page>();
  send_item(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0);
}

template <class Page>
void copy_to_cameras(HWND tab) {
  EnableWindow(cameramenu_window, FALSE);
  open_copychan(Page::camera(), 1, tab);
  EnableWindow(cameramenu_window, TRUE);
  // Read once the dialog is done. Bit n - 1 stands for camera n, so a mask of 5 means cameras 1
  // and 3, and 0 means nothing was chosen.
  const uint64_t mask = copychan_result;
  if (mask != 0) {
    // Brings the working record up to date with the controls before it is copied to the chosen
    // cameras. The copies only wait as pending entries and are handed on with Apply.
    stash<Page>(tab);
    const int analog = device_caps.analog_channels;
    for (int n = 1; n <= analog + 1; ++n)
      if (n <= 64 && (mask >> (n - 1) & 1)) set_pending<Page>(n);
  }
  enable_apply_button(tab);
}

template <class Page>
void on_event_command(HWND tab, int id, int code) {
  const EventPageKind& k = Page::kind;
  if (id == k.camera_id) {
    on_event_camera_changed<Page>(tab, code);
  } else if (id == k.enable_id) {
    enable_apply_button(tab);
  } else if (id == k.handle_id) {
    on_event_linkage<Page>(tab);
  } else if (id == PAGE_ID_APPLY) {
    apply_event<Page>(tab);
  } else if (id == PAGE_ID_CLOSE) {
    close_camera_menu();
  } else if (k.has_copy && id == CAMERA_COPY_ID) {
    copy_to_cameras<Page>(tab);
  } else if (k.has_default && id == DIAGNOSIS_DEFAULT_ID) {
    set_default_sensitivities(tab);
  } else if (const KindRow* row = is_diagnosis<Page> ? kind_row_of(id) : nullptr) {
    on_kind_row(tab, *row, id, code);
  }
}

template <class Page>
void create_handle_button(HWND tab) {
  HandleFaces& f = Page::faces;
  const ControlLayout* item = layout_item(Page::kind.section, "handle");
  // A layout without this item simply gives a page without the linkage button.
  if (!item) return;
  const HWND button =
      create_labelled_control(item->w, 0x590000, "button", item->caption, kPictureButton, Page::kind.handle_id, item->x,
                              item->y, item->h, tab, reinterpret_cast<LPARAM>(&f.normal));
  // The faces are passed by address from the page's static storage, so the pointers stay valid
  // after this function returns. States 1 and 2 share the normal face, and state 3 has its own.
  SetWindowSkinBitmaps(button, &f.normal, &f.background, 1);
  SetWindowSkinBitmaps(button, &f.normal, &f.background, 2);
  SetWindowSkinBitmaps(button, &f.disabled, &f.background, 3);
}

template <class Page>
void create_event_controls(HWND tab) {
  const EventPageKind& k = Page::kind;
  create_item_labelled(tab, k.section, "camsel", "combobox", kCombo, k.camera_id);
  create_item_labelled(tab, k.section, k.enable_key, "button", kCheck, k.enable_id);
  create_handle_button<Page>(tab);
  if constexpr (is_diagnosis<Page>) create_kind_rows(tab);
  if (k.has_default)
    create_bottom_button(tab, k.section, "base_default", DIAGNOSIS_DEFAULT_ID, kButtonStyle, kBottomButtonExStyle);
  if (k.has_copy) create_bottom_button(tab, k.section, "base_copy", CAMERA_COPY_ID, kButtonStyle, kBottomButtonExStyle);
  create_bottom_button(tab, k.section, "base_apply", PAGE_ID_APPLY, kApplyButton, kBottomButtonExStyle);
  create_bottom_button(tab, k.section, "base_close", PAGE_ID_CLOSE, kButtonStyle, kBottomButtonExStyle);
}

template <class Page>
void load_faces() {
  HandleFaces& f = Page::faces;
  // Starts from empty faces, so nothing from an earlier opening of the page is carried over.
  f = HandleFaces{};
  GetLayoutBitmap(Page::kind.section, "handle_bg_bmp", &f.background);
  GetLayoutBitmap(Page::kind.section, "handle_bmp", &f.normal);
  GetLayoutBitmap(Page::kind.section, "handle_dis_bmp", &f.disabled);
}

template <class Page>
void on_event_page_created(HWND tab) {
  // The faces come first because the linkage button is created with them, and the controls must
  // exist before the first record is shown in them.
  load_faces<Page>();
  create_event_controls<Page>(tab);
  start_event_page<Page>(tab);
}

template <class Page>
void paint_event_tab(HWND tab) {
  const HDC dc = BeginPaint(tab);
  // The picture is painted only when the layout provides a live box. BeginPaint and EndPaint are
  // paired either way.
  if (Rect box{}; camera_live_box(tab, Page::kind.section, current_output, &box))
    paint_live_box(tab, dc, box, Page::camera());
  EndPaint(tab, dc);
}

template <class Page>
LRESULT tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // Erasing is handled here because it needs the page's section name, which the callbacks given to
  // record_tab_proc do not carry. Other messages go there along with the functions instantiated
  // for this page.
  if (message == MSG_ERASE_BACKGROUND) {
    erase_camera_tab(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), Page::kind.section);
    return 0;
  }
  return record_tab_proc(tab, message, wParam, lParam, on_event_page_created<Page>, on_event_command<Page>,
                         paint_event_tab<Page>);
}

// The last entry is the release callback; these pages pass nullptr because they have nothing of
// their own to release.
const camera_page_desc kVcaDesc{VcaPage::kind.section, vcadetectionset_base_proc, close_camera_subpage, nullptr};
const camera_page_desc kDiagnosisDesc{DiagnosisPage::kind.section, videodiagnosisset_base_proc, close_camera_subpage,
                                      nullptr};
const camera_page_desc kLossDesc{LossPage::kind.section, videolossset_base_proc, close_camera_subpage, nullptr};

}  // namespace

HWND open_vcadetectionset(HWND menu) {
  return open_camera_subpage(menu, VcaPage::kind.section, "win_vcadetectionset", kVcaVisit, vcadetectionset_proc);
}
HWND open_videodiagnosisset(HWND menu) {
  return open_camera_subpage(menu, DiagnosisPage::kind.section, "win_videodiagnosisset", kDiagnosisVisit,
                             videodiagnosisset_proc);
}
HWND open_videolossset(HWND menu) {
  return open_camera_subpage(menu, LossPage::kind.section, "win_videolossset", kLossVisit, videolossset_proc);
}

LRESULT vcadetectionset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kVcaDesc);
}
LRESULT videodiagnosisset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kDiagnosisDesc);
}
LRESULT videolossset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kLossDesc);
}

// Gives the template instance a plain function name that the header can declare and the descriptor
// can point to.
LRESULT vcadetectionset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc<VcaPage>(tab, message, wParam, lParam);
}
LRESULT videodiagnosisset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc<DiagnosisPage>(tab, message, wParam, lParam);
}
LRESULT videolossset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc<LossPage>(tab, message, wParam, lParam);
}
