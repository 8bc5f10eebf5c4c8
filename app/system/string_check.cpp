/*
 * Lets a translator page through the captions of the program's windows, one at a time, in any
 * offered language. Opening the dialog reads the window names, collects the item keys of the
 * current window and shows one caption with its placeholders filled in; buttons, lists or a timer
 * then move through items and windows. The position lives in the string_check_ globals, which the
 * dialog resets on start. A change of language closes the dialog and open_string_check runs it
 * again, while a right click saves the screen as a bitmap under the user's data folder.
 */
#include "system/string_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/language.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "lumgui/scrollwnd.h"
#include "system/control_styles.h"
#include "system/displayset.h"
#include "system/page_helpers.h"

// Section names by window index. The same index goes to CopyWindowControlLayouts, so the order
// must stay as read.
std::vector<std::string> string_check_windows;
int32_t string_check_window = 0;
int32_t string_check_item = 0;
// Number of filled entries in string_check_items, which belong to the current window only;
// collect_items rebuilds both.
int32_t string_check_item_count = 0;
// 0 takes only controls of the hint classes, 1 takes every control.
int32_t string_check_all = 0;
int32_t string_check_auto = 0;
// Seconds between two automatic steps.
int32_t string_check_interval = 5;
// Raised by each shot and set back to 0 by enter_window; it becomes the number in the file name.
int32_t string_check_shot = 0;
char string_check_items[STRING_CHECK_MAX_ITEMS][STRING_CHECK_KEY_SIZE] = {};
// One entry per output, HWND_INVALID while no dialog is open there.
HWND string_check_dialog[4] = {HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID};

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kRowWidth = 784;
constexpr int kTextMax = 1023;
constexpr int kStringCheckViewMode = 19;
constexpr int kPlainPixelModes = 16;
constexpr DWORD kHidden = STYLE_VISIBLE;  // taken off for controls created hidden
// Combo box value v stands for entry v - 1, so value 6 means 10 seconds.
constexpr int kIntervalSeconds[] = {1, 2, 3, 4, 5, 10};

// Set when the tool closes for a language change: it opens again once the
// closed dialog's loop has returned, so the loops never nest.
bool reopen_after_close = false;

int window_count() { return static_cast<int>(string_check_windows.size()); }
// An output outside 0 to 3 falls back to slot 0, which keeps the index inside string_check_dialog.
int output_slot() { return current_output >= 0 && current_output < 4 ? current_output : 0; }

const char* language_name(int code) {
  struct Name {
    int code;
    const char* name;
  };
  static constexpr Name kNames[] = {{1, "English"},    {2, "Simplified_Chinese"},
                                    {4, "Japanese"},   {10, "Thai"},
                                    {20, "Russian"},   {21, "Bulgarian"},
                                    {25, "Hungarian"}, {28, "Turkish"},
                                    {31, "Hebrew"},    {32, "Greek"},
                                    {33, "German"},    {34, "Italian"},
                                    {39, "Czech"},     {41, "French"},
                                    {42, "Polish"},    {50, "Romanian"},
                                    {52, "Dutch"},     {53, "Portuguese"},
                                    {54, "Spanish"},   {59, "Slovak"}};
  for (const Name& n : kNames)
    if (n.code == code) return n.name;
  // A code from 1 to 254 without an entry, such as 3, is named ENGLISH; any other gives an empty
  // name, and the file name then starts with an underscore.
  return code >= 1 && code <= 254 ? "ENGLISH" : "";
}

// ---- items of a window -----------------------------------------------------

bool is_hint_class(const char* class_name) {
  for (const char* hint : {"hint", "hint_i", "hint_q", "hint_e", "hint_w"})
    if (strcasecmp(class_name, hint) == 0) return true;
  return false;
}

// 0 for a bad index, 1 when items were found, 2 when none.
int collect_items(int window) {
  // A bad index returns before the count is reset, so the items of the last good window stay.
  if (window < 0 || window >= window_count()) return 0;
  std::vector<ControlLayout> entries(STRING_CHECK_MAX_ITEMS);
  string_check_item_count = 0;
  if (!CopyWindowControlLayouts(window, STRING_CHECK_MAX_ITEMS, entries.data())) return 0;
  // An empty name ends the list. entries has as many elements as string_check_items has rows, so
  // the count cannot run past the table.
  for (const ControlLayout& entry : entries) {
    if (entry.name[0] == '\0') break;
    if (!string_check_all && !is_hint_class(entry.class_name)) continue;
    char* slot = string_check_items[string_check_item_count++];
    // A longer key is cut to fit the row with its closing zero.
    std::snprintf(slot, STRING_CHECK_KEY_SIZE, "%.*s", STRING_CHECK_KEY_SIZE - 1, entry.name);
  }
  return string_check_item_count > 0 ? 1 : 2;
}

// Moves on from windows without items until one has some or the list ends. With items only in
// window 2, a forward search from 0 stops at 2; when nothing is found it stays on the last window
// tried with a count of 0. It does not touch string_check_item, so callers reset that themselves.
void select_window_with_items(bool forward) {
  if (string_check_window < 0 || string_check_window >= window_count()) return;
  while (collect_items(string_check_window) == 2) {
    if (forward && string_check_window < window_count() - 1)
      ++string_check_window;
    else if (!forward && string_check_window > 0)
      --string_check_window;
    else
      return;
  }
}

bool read_window_names() {
  string_check_windows.clear();
  const int count = SystemInfo.win_number;
  if (count <= 0) return false;
  std::vector<char*> names(static_cast<size_t>(count), nullptr);
  const int read =
      hSysEtc ? ReadWindowSectionNamesFromEtc(count, names.data()) : ReadWindowSectionNames(count, names.data());
  // The strings belong to this function and are freed even after a failed read. A null name still
  // gets an empty entry, or the later names would slip to a wrong window index.
  for (char* name : names) {
    if (read == 0) string_check_windows.emplace_back(name ? name : "");
    std::free(name);
  }
  return read == 0;
}

// ---- showing -----------------------------------------------------------------

HWND description_text(HWND dialog) {
  const HWND area = GetDlgItem(dialog, STRING_CHECK_AREA_ID);
  // Gives HWND_INVALID without an area, while the message may give null, so show_item tests for
  // both.
  if (!area) return HWND_INVALID;
  return static_cast<HWND>(SendMessage(area, MSG_SW_GET_CHILD, 0, 0));
}

// Scrolls back to the top first, so that a long caption does not leave the next one scrolled out
// of view. With no valid item or no layout record the text shown before stays.
void show_item(HWND dialog) {
  const HWND area = GetDlgItem(dialog, STRING_CHECK_AREA_ID);
  if (area) SendMessage(area, MSG_SCROLLED_SET_CONT_POS, 0, 0);
  if (string_check_window < 0 || string_check_window >= window_count()) return;
  if (string_check_item < 0 || string_check_item >= string_check_item_count) return;
  ControlLayout* record = nullptr;
  if (!GetControlLayout(string_check_windows[static_cast<size_t>(string_check_window)].c_str(),
                        string_check_items[string_check_item], &record) ||
      !record)
    return;
  const HWND text = description_text(dialog);
  if (text && text != HWND_INVALID) SetWindowText(text, substitute_placeholders(record->caption).c_str());
}

// List values are the window index plus 1, so window 0 is value 1.
void show_window_name(HWND dialog) {
  SendDlgItemMessage(dialog, STRING_CHECK_WINDOWS_ID, MSG_CB_SET_CUR_VALUE,
                     static_cast<WPARAM>(string_check_window + 1), 0);
}

bool has_previous() { return string_check_item > 0 || string_check_window > 0; }
bool has_next() { return string_check_item < string_check_item_count - 1 || string_check_window < window_count() - 1; }

// Automatic and manual stepping exclude each other: the box turns on the interval, start and stop
// controls and turns off previous and next, which otherwise depend on the position.
void update_buttons(HWND dialog) {
  const bool automatic = string_check_auto == 1;
  for (const int id : {STRING_CHECK_INTERVAL_ID, STRING_CHECK_START_ID, STRING_CHECK_STOP_ID})
    enable_item(dialog, id, automatic);
  enable_item(dialog, STRING_CHECK_PREVIOUS_ID, !automatic && has_previous());
  enable_item(dialog, STRING_CHECK_NEXT_ID, !automatic && has_next());
}

// ---- stepping ------------------------------------------------------------------

void enter_window(HWND dialog, int window, bool forward) {
  // The search may go past the requested window, so the list is set last, from where it ended.
  // Entering a window also starts its screenshot numbers again.
  string_check_window = window;
  string_check_shot = 0;
  string_check_item = 0;
  select_window_with_items(forward);
  show_window_name(dialog);
}

void previous_item(HWND dialog) {
  const int was = string_check_item--;
  if (was == 1 && string_check_window == 0) enable_item(dialog, STRING_CHECK_PREVIOUS_ID, false);
  // True when the step left the very last item, so next has somewhere to go again. With 3 items,
  // going from 2 to 1 gives 3 == 1 + 2; with a single item, going from 0 to -1 gives 1 == -1 + 2.
  if (string_check_item_count == string_check_item + 2 && string_check_window == window_count() - 1)
    enable_item(dialog, STRING_CHECK_NEXT_ID, true);
  // Before the first item the step goes to the previous window and its last item; in window 0 it
  // is undone instead.
  if (string_check_item < 0) {
    if (string_check_window == 0) {
      string_check_item = 0;
      return;
    }
    enter_window(dialog, string_check_window - 1, false);
    string_check_item = string_check_item_count - 1;
  }
  show_item(dialog);
}

// The mirror of previous_item. With 3 items in the last window, going from 1 to 2 gives 3 == 2 + 1
// and disables next. Past the end it enters the next window, or goes back to the last item when
// there is none.
void next_item(HWND dialog) {
  const int was = string_check_item++;
  const bool last_window = string_check_window == window_count() - 1;
  if (was == 0 && string_check_window == 0) enable_item(dialog, STRING_CHECK_PREVIOUS_ID, true);
  if (string_check_item_count == string_check_item + 1 && last_window) enable_item(dialog, STRING_CHECK_NEXT_ID, false);
  if (string_check_item < string_check_item_count) {
    show_item(dialog);
    return;
  }
  if (last_window) {
    string_check_item = string_check_item_count - 1;
    return;
  }
  enter_window(dialog, string_check_window + 1, true);
  show_item(dialog);
}

// Stores the language and starts the switch; the dialog then closes and the
// tool opens again from its first item.
void restart_in_language(HWND dialog, int code) {
  if (code != app_device_info.language) {
    get_output_session(main_output);
    // The record is read fresh, so that only the language in it changes when it is written back.
    DeviceInfo info{};
    get_device_info(&info);
    info.language = code;
    set_device_info(&info);
    app_device_info.language = code;
    begin_language_switch();
  }
  // Must be set before the close request, because that request ends the dialog and
  // open_string_check then looks at the flag. Choosing the language already in use stores nothing
  // but still starts the tool again.
  reopen_after_close = true;
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  string_check_window = 0;
  string_check_item = 0;
}

// The first language index after this one that the language list offers; -1
// when none is left.
int next_offered_language(int index) {
  // Bit n of LanguageMask offers index n. With a mask of 0x0B, index 1 is followed by 3, since bit
  // 2 is clear; after 3 the result is -1.
  for (int next = index + 1; next < LANGUAGE_NAME_COUNT; ++next)
    if (LanguageMask >> next & 1) return next;
  return -1;
}

// Each tick does one thing: the next item, else the next window with items, else the next offered
// language. After the last language the timer is removed.
void automatic_step(HWND dialog) {
  if (string_check_item < string_check_item_count - 1) {
    ++string_check_item;
    show_item(dialog);
    return;
  }
  if (string_check_window < window_count() - 1) {
    enter_window(dialog, string_check_window + 1, true);
    show_item(dialog);
    return;
  }
  const int next = next_offered_language(LangCodeToIndex(app_device_info.language));
  if (next < 0) {
    KillTimer(dialog, TIMER_STRING_CHECK);
    return;
  }
  restart_in_language(dialog, LangIndexToCode(next));
}

// ---- screenshots ------------------------------------------------------------------

class Descriptor {
 public:
  // Owns the descriptor and closes it once; -1 means none. Declaring the moves removes the copies,
  // so two objects cannot close the same number.
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    // The old descriptor goes to the temporary on the right and is closed when that ends. In
    // open_shot_folder this closes the parent only after the child has been opened through it.
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A folder nobody else can change: the user's or root's, writable by no
// one else; on the way, root's sticky folders such as /tmp pass too, since
// no one can replace an entry of ours there. The shot folder is the user's.
bool folder_trusted(int fd, bool shot_folder) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Example: root's /tmp with mode 1777 passes on the way but not as the shot folder, and the
  // user's own folder passes with 0755 but not with 0775.
  const bool mine = st.st_uid == geteuid();
  if (!mine && (shot_folder || st.st_uid != 0)) return false;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return !shot_folder && st.st_uid == 0 && (st.st_mode & S_ISVTX);
}

// Opens (making what is missing) the folder at the absolute path one name
// at a time, following no link; an invalid descriptor when any step is
// missing, linked or not trusted.
Descriptor open_shot_folder(const std::string& path) {
  if (path.empty() || path[0] != '/') return Descriptor{};
  Descriptor folder(open("/", O_DIRECTORY | O_RDONLY | O_CLOEXEC));
  if (!folder || !folder_trusted(folder.get(), false)) return Descriptor{};
  constexpr int kFlags = O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC;
  for (size_t at = 1; at < path.size();) {
    // Without a further slash find gives npos, and min turns that into the end of the path.
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string name = path.substr(at, end - at);
    at = end + 1;
    // Double slashes give empty names, which are skipped: /a//b opens a, then b.
    if (name.empty()) continue;
    if (name == "." || name == "..") return Descriptor{};
    int next = openat(folder.get(), name.c_str(), kFlags);
    // EEXIST means someone made the folder between the two calls. It is then opened with the same
    // flags, so a link put there is still refused.
    if (next < 0 && errno == ENOENT && (mkdirat(folder.get(), name.c_str(), 0700) == 0 || errno == EEXIST))
      next = openat(folder.get(), name.c_str(), kFlags);
    folder = Descriptor(next);
    // at has passed the end once the last name is read, which turns on the stricter rule for the
    // shot folder itself.
    if (!folder || !folder_trusted(folder.get(), at >= path.size())) return Descriptor{};
  }
  return folder;
}

// Written under a fresh name that no link can stand at, then renamed over
// the final name (which replaces a link there rather than following it).
// The file is named through the open folder, so the path cannot be turned
// elsewhere while it is written.
bool save_screen(Bitmap* screen, int folder, const std::string& name) {
  // The process number keeps two running programs from sharing a temporary name. O_EXCL makes the
  // open below fail if the name is taken, and the shot is then given up without touching that
  // file.
  const std::string temp = "." + name + "." + std::to_string(getpid()) + ".tmp.bmp";
  const int fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // SaveBitmapToFile takes only a path, so the open folder is reached through its entry in
  // /proc/self/fd.
  const std::string temp_path = "/proc/self/fd/" + std::to_string(folder) + "/" + temp;
  struct stat opened {
  }, named{};
  // The bitmap is written through a second open by name, so the inode under that name is compared
  // with the one made here. fsync comes before the rename, so the final name does not appear ahead
  // of the picture's data.
  bool ok = SaveBitmapToFile(HDC{}, screen, temp_path.c_str()) == 0 && fstat(fd, &opened) == 0 &&
            fstatat(folder, temp.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_ino == named.st_ino &&
            fsync(fd) == 0;
  close(fd);
  ok = ok && renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
  // A failure at any step after the file was made removes the temporary file.
  if (!ok) unlinkat(folder, temp.c_str(), 0);
  return ok;
}

bool shoot_screen(int folder, const std::string& name) {
  Bitmap screen{};
  if (!InitBitmap(HDC{}, static_cast<uint32_t>(screen_width()), static_cast<uint32_t>(screen_height()), 0, nullptr,
                  &screen))
    return false;
  SurfaceRect all{0, 0, screen_width(), screen_height()};
  {
    // The lock covers only the copy from the surface. Writing the file can take long and happens
    // after it is released, so drawing does not wait for the disk.
    std::lock_guard guard(current_output == main_output ? ScreenLockMain : ScreenLockAux);
    GetBoxFromSurface(ScreenSurface, &all, &screen);
  }
  const bool saved = save_screen(&screen, folder, name);
  // The copy is released whether or not it was saved.
  UnloadBitmap(&screen);
  return saved;
}

void take_shot(HWND dialog) {
  // Counted even when no file comes of it, so numbers may have gaps. Since enter_window resets the
  // count, a later visit to the same window in the same language replaces the earlier shots of
  // equal number.
  ++string_check_shot;
  const std::string name =
      string_check_shot_name(app_device_info.language,
                             string_check_window >= 0 && string_check_window < window_count()
                                 ? string_check_windows[static_cast<size_t>(string_check_window)].c_str()
                                 : "",
                             string_check_shot);
  if (device_caps.pixel_mode >= kPlainPixelModes) return;
  const Descriptor folder = open_shot_folder(string_check_shot_folder());
  if (!folder || !shoot_screen(folder.get(), name)) show_hint_box("commons", "shotfailed", dialog, BOX_INFORMATION);
}

// ---- dialog -----------------------------------------------------------------------

int label_width() { return label_width_tenths * kRowWidth / 10; }

HWND make(HWND dialog, const char* class_name, const char* caption, DWORD style, int id, int x, int y, int w, int h,
          LPARAM data = 0) {
  return CreateWindowEx(class_name, caption, style, 0, id, x, y, w, h, dialog, data);
}

void create_string_check_controls(HWND dialog) {
  Rect client{};
  GetClientRect(dialog, &client);
  const int bottom = client.bottom - 40;
  const bool aux = current_output != main_output;
  const int L = label_width();
  make(dialog, "button", "Cancel", kPushButton, STRING_CHECK_CANCEL_ID, 660, bottom, 120, 30);
  make(dialog, "static", "Time Interval", kStaticStyle, STRING_CHECK_INTERVAL_ID + LABEL_ID_OFFSET, 8, 10, L, 30);
  make(dialog, "combobox", "", kDropList, STRING_CHECK_INTERVAL_ID, 8 + L, 10, kRowWidth - L, 30);
  create_labelled_control(kRowWidth, 0, "button", "Check all string", kCheckBox, STRING_CHECK_ALL_ID, 8, 40, 30, dialog,
                          0);
  create_labelled_control(kRowWidth, 0, "combobox", "Language", kLanguageList, STRING_CHECK_LANGUAGE_ID, 8, 70, 30,
                          dialog, 0);
  // Created without the visible style, as its row is also used by the automatic check below;
  // fill_controls still fills it and sets its value.
  create_labelled_control(kRowWidth, 0, "combobox", "Windows", kDropList & ~kHidden, STRING_CHECK_WINDOWS_ID, 8, 100,
                          30, dialog, 0);
  const int auto_y = aux ? 106 : 100;
  make(dialog, "static", "Auto Check", kStaticStyle, STRING_CHECK_AUTO_ID + LABEL_ID_OFFSET, 8, auto_y, L, 30);
  make(dialog, "button", "", kCheckBox, STRING_CHECK_AUTO_ID, 8 + L, auto_y, kRowWidth - L, 30);
  make(dialog, "static", "Description:", kStaticStyle, 0xFFF4, 8, aux ? 144 : 138, kRowWidth, 30);
  // Moves the top of the text area and leaves its lower edge in place: 168 + 310 and 174 + 304
  // both end at 478.
  const int e = aux ? 24 : 30;
  const ControlTemplate child{"static", kStaticStyle, 0, 0, 764, 280, 0, "", 0, 0};
  // info points at the local child, so both must stay in scope until the scroll window has been
  // created.
  ScrollWndCreateInfo info{nullptr, 1, &child, 0};
  // Shown, or no caption the tool checks would ever appear.
  make(dialog, "scrollwnd", "", 0x404C000C | STYLE_VISIBLE, STRING_CHECK_AREA_ID, 8, 198 - e, kRowWidth, e + 280,
       reinterpret_cast<LPARAM>(&info));
  make(dialog, "button", "Start", kPushButton, STRING_CHECK_START_ID, 270, bottom, 120, 30);
  // Shares its place with start; start_auto and stop_auto show one and hide the other.
  make(dialog, "button", "Stop", kPushButton & ~kHidden, STRING_CHECK_STOP_ID, 270, bottom, 120, 30);
  make(dialog, "button", "Previous", kPushButton, STRING_CHECK_PREVIOUS_ID, 400, bottom, 120, 30);
  make(dialog, "button", "Next", kPushButton, STRING_CHECK_NEXT_ID, 530, bottom, 120, 30);
}

void fill_controls(HWND dialog) {
  fill_language_combobox(dialog, STRING_CHECK_LANGUAGE_ID);
  SendDlgItemMessage(dialog, STRING_CHECK_LANGUAGE_ID, MSG_CB_SET_CUR_VALUE,
                     static_cast<WPARAM>(LangCodeToIndex(app_device_info.language) + 1), 0);
  SendDlgItemMessage(dialog, STRING_CHECK_AUTO_ID, MSG_BTN_SET_CHECK, string_check_auto, 0);
  SendDlgItemMessage(dialog, STRING_CHECK_ALL_ID, MSG_BTN_SET_CHECK, string_check_all, 0);
  for (int i = 0; i < window_count(); ++i)
    SendDlgItemMessage(dialog, STRING_CHECK_WINDOWS_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(i + 1),
                       reinterpret_cast<LPARAM>(string_check_windows[static_cast<size_t>(i)].c_str()));
  // The entries must be in the list before one of them can be selected, so this follows the loop.
  show_window_name(dialog);
  for (int v = 1; v <= 6; ++v) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%s", kIntervalSeconds[v - 1], "s");
    SendDlgItemMessage(dialog, STRING_CHECK_INTERVAL_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(v),
                       reinterpret_cast<LPARAM>(text));
  }
  // Value 5 is the entry for 5 seconds and matches the interval that start_string_check sets.
  SendDlgItemMessage(dialog, STRING_CHECK_INTERVAL_ID, MSG_CB_SET_CUR_VALUE, 5, 0);
  update_buttons(dialog);
  show_item(dialog);
  SetFocusChild(GetDlgItem(dialog, STRING_CHECK_CANCEL_ID));
}

// The options are reset before the windows are read, because collect_items filters by
// string_check_all. The windows come before the controls, because fill_controls puts their names
// into the list.
void start_string_check(HWND dialog) {
  string_check_dialog[output_slot()] = dialog;
  set_output_view_mode(current_output, kStringCheckViewMode);
  suspend_idle(true);
  SetPowerKeyDownFlag(1);
  string_check_all = 0;
  string_check_item = 0;
  string_check_interval = 5;
  string_check_auto = 0;
  string_check_window = 0;
  if (read_window_names()) select_window_with_items(true);
  create_string_check_controls(dialog);
  fill_controls(dialog);
}

void set_lists_enabled(HWND dialog, bool on) {
  for (const int id :
       {STRING_CHECK_INTERVAL_ID, STRING_CHECK_LANGUAGE_ID, STRING_CHECK_WINDOWS_ID, STRING_CHECK_AUTO_ID})
    enable_item(dialog, id, on);
}

void start_auto(HWND dialog) {
  if (!item_checked(dialog, STRING_CHECK_AUTO_ID)) return;
  // Ten ticks make a second, so 5 seconds are 50 ticks. The interval list is disabled during the
  // run, so the timer and the list cannot disagree.
  const DWORD ticks = static_cast<DWORD>(string_check_interval * 10);
  if (IsTimerInstalled(dialog, TIMER_STRING_CHECK))
    ResetTimer(dialog, TIMER_STRING_CHECK, ticks);
  else
    SetTimer(dialog, TIMER_STRING_CHECK, ticks);
  set_lists_enabled(dialog, false);
  ShowWindow(GetDlgItem(dialog, STRING_CHECK_STOP_ID), SHOW_CMD_SHOW);
  ShowWindow(GetDlgItem(dialog, STRING_CHECK_START_ID), SHOW_CMD_HIDE);
}

// Previous and next are set from the current position, because the run may have ended on the first
// or last item. The box is cleared together with string_check_auto, so both say the same.
void stop_auto(HWND dialog) {
  KillTimer(dialog, TIMER_STRING_CHECK);
  ShowWindow(GetDlgItem(dialog, STRING_CHECK_STOP_ID), SHOW_CMD_HIDE);
  ShowWindow(GetDlgItem(dialog, STRING_CHECK_START_ID), SHOW_CMD_SHOW);
  set_lists_enabled(dialog, true);
  enable_item(dialog, STRING_CHECK_PREVIOUS_ID, has_previous());
  enable_item(dialog, STRING_CHECK_NEXT_ID, has_next());
  string_check_auto = 0;
  SendDlgItemMessage(dialog, STRING_CHECK_AUTO_ID, MSG_BTN_SET_CHECK, 0, 0);
}

void choose_window(HWND dialog) {
  SendDlgItemMessage(dialog, STRING_CHECK_WINDOWS_ID, MSG_CB_SELECT_EDIT_TEXT, 0, 0);
  const int value = item_value(dialog, STRING_CHECK_WINDOWS_ID);
  // Value 0 or less means no valid choice; value 4 enters window 3, or a later one if that has no
  // items.
  if (value < 1 || value > window_count()) return;
  enter_window(dialog, value - 1, true);
  show_item(dialog);
  update_buttons(dialog);
}

void string_check_command(HWND dialog, int id, int code) {
  switch (id) {
    case STRING_CHECK_LANGUAGE_ID:
      if (code == NOTIFY_CB_SEL_CHANGED)
        restart_in_language(dialog, LangIndexToCode(item_value(dialog, STRING_CHECK_LANGUAGE_ID) - 1));
      break;
    case STRING_CHECK_WINDOWS_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) choose_window(dialog);
      break;
    case STRING_CHECK_INTERVAL_ID:
      if (code != NOTIFY_CB_SEL_CHANGED) break;
      if (const int v = item_value(dialog, STRING_CHECK_INTERVAL_ID); v >= 1 && v <= 6)
        string_check_interval = kIntervalSeconds[v - 1];
      break;
    case STRING_CHECK_AUTO_ID:
      string_check_auto = item_checked(dialog, STRING_CHECK_AUTO_ID);
      update_buttons(dialog);
      break;
    case STRING_CHECK_START_ID: start_auto(dialog); break;
    case STRING_CHECK_STOP_ID: stop_auto(dialog); break;
    case STRING_CHECK_PREVIOUS_ID: previous_item(dialog); break;
    case STRING_CHECK_NEXT_ID: next_item(dialog); break;
    case STRING_CHECK_CANCEL_ID: SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0); break;
    case STRING_CHECK_ALL_ID:
      string_check_all = item_checked(dialog, STRING_CHECK_ALL_ID);
      // The item list is rebuilt under the new filter, so the old position may lie past its end.
      string_check_item = 0;
      select_window_with_items(true);
      show_item(dialog);
      break;
    default: break;
  }
}

// Undoes what start_string_check set for the output, the idle time and the power key. The language
// switch is finished only after EndDialog, when this dialog no longer counts as open.
void close_string_check(HWND dialog) {
  SetPowerKeyDownFlag(0);
  suspend_idle(false);
  string_check_dialog[output_slot()] = HWND_INVALID;
  set_output_view_mode(current_output, 0);
  if (IsTimerInstalled(dialog, TIMER_STRING_CHECK)) KillTimer(dialog, TIMER_STRING_CHECK);
  EndDialog(dialog, 0);
  if (language_switch_pending) finish_language_switch();
}

LRESULT string_check_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_string_check(dialog); break;
    case MSG_ITEM_COMMAND:
      string_check_command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      return 0;
    case MSG_TIMER_FIRED:
      // Other timers are ignored, and none of them reaches the base procedure.
      if (static_cast<int>(wParam) == TIMER_STRING_CHECK) automatic_step(dialog);
      return 0;
    case MSG_RIGHT_BUTTON_PRESSED: take_shot(dialog); return 0;
    case MSG_RIGHT_BUTTON_RELEASED: return 0;  // the right click is the screenshot's, not the page's Escape
    case MSG_CLOSE_REQUEST: close_string_check(dialog); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    // The empty paint marks the client area as drawn before the base procedure sees the message.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

int run_string_check_once() {
  HWND owner = GetPreviewWindow(current_output);
  if (!IsWindow(owner) || !IsWindowEnabled(owner)) EnableWindow(owner, 1);
  DialogTemplate dialog{};
  dialog.style = 0x28400000;
  dialog.ex_style = 0x20000000;
  dialog.caption = "String Check";
  // Centred on the current screen: 1920 by 1080 gives x = 560 and y = 240.
  dialog.x = (screen_width() - kWidth) / 2;
  dialog.y = (screen_height() - kHeight) / 2;
  dialog.w = kWidth;
  dialog.h = kHeight;
  return static_cast<int>(DialogBoxIndirectParam(&dialog, owner, string_check_proc, 0));
}

// Searching goes on after each hit in the old text, so inserted text is not searched again in the
// same pass. from must not be empty, or the position would never advance.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  for (size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
    out.append(text, at, hit - at).append(to);
    at = hit + from.size();
  }
  out.append(text, at);
  if (out.size() <= kTextMax) text = std::move(out);  // a longer result keeps the text before this step
}

}  // namespace

// "Port %d of %s" becomes "Port 1234TEST of abcdTEST". Only the bare forms are replaced, so %02d
// stays, and a null caption gives an empty text.
std::string substitute_placeholders(const char* caption) {
  std::string text = caption ? caption : "";
  replace_all(text, "%d", "1234TEST");
  replace_all(text, "%s", "abcdTEST");
  replace_all(text, "%x", "TESTTEST");
  return text;
}

std::string string_check_shot_folder() {
  // A relative value is passed over in favour of HOME. Without an absolute path in either the
  // result is empty, and open_shot_folder then gives no folder.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return std::string(data) + "/nvrsim";
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? std::string(home) + "/.local/share/nvrsim" : std::string();
}

std::string string_check_shot_name(int language, const char* window, int shot) {
  std::string safe;
  // At most 128 characters are taken, and anything but letters, digits, underscore and hyphen
  // becomes an underscore, so no slash gets into the file name. Language 33, window "win/a b" and
  // shot 2 give German_win_a_b_2.bmp.
  for (const char* c = window; c && *c && safe.size() < 128; ++c) {
    const bool plain =
        (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' || *c == '-';
    safe.push_back(plain ? *c : '_');
  }
  char name[256];
  std::snprintf(name, sizeof name, "%s_%s_%d.bmp", language_name(language), safe.c_str(), shot);
  return name;
}

int open_string_check() {
  // It stores the device's language and writes files: the display page's right.
  if (!user_has_right(RIGHT_LOCAL_PARAM, -1)) {
    show_no_permission(GetPreviewWindow(current_output));
    return -1;
  }
  int result = 0;
  do {
    // Cleared before each run, so that an ordinary close ends the loop and only a language change
    // repeats it.
    reopen_after_close = false;
    result = run_string_check_once();
  } while (reopen_after_close);
  return result;
}
