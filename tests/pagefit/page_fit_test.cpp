// Every page of the generated layout, in English and in every offered
// language with a string file, measured with the toolkit's own fonts: a
// caption wider than its control leaves room for, visible sibling controls
// that overlap, a control outside its dialog's client area, a caption the
// language's charset cannot show, a text the pages put into a list's cells
// wider than its column, and a list's columns wider together than the list
// shows beside its scroll bar. Each finding fails the test unless
// known_findings.txt beside this file lists it; a listed finding that no
// longer occurs fails it too, so the list only shrinks. Other checks keep
// controls that stand for different things from reading alike, list titles
// and camera toggles whole words, and bit rates in each language's unit.
//
// The layout says what the pages hold, not how each page builds its
// controls, so the check models the menus' conventions:
// - a captioned item as wide as a row (kRowWidth and up, at most kRowHeight
//   high, not a sentence) is a labelled row: its caption goes to a label over
//   the row's first tenths (commons' tarsa_ctrl_scale), which cuts the text
//   kLabelInset short of its edge, and the row's control takes the rest;
// - a push button centres its caption between its edges; a square button
//   shows a picture and its caption as a tip; a picture frame button shows
//   its picture before the caption;
// - a static lower than two lines draws one line and cuts it with "...", a
//   taller one wraps its caption at word breaks;
// - a static placed at run time at the page's origin is a list's column
//   title, whose text keeps the cell inset from both edges and a gap before
//   the divider the heading draws at the column's right edge;
// - a tab is as wide as its title, at most as wide as its dialog;
// - build_of names the items the pages build otherwise, list_entries the
//   drop-down lists filled with the page's texts;
// - window captions and formats ("%") are not measured for width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/language_codes.h"
#include "config/layout_store.h"
#include "core/device/disk_list.h"
#include "core/pages/channel_grid.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "gfx/font/font_system.h"
#include "lumgui.h"
#include "record/holiday_page.h"
#include "record/manual_record_page.h"
#include "support/dc_screen.h"
#include "support/test_app.h"
#include "system/log_types.h"
#include "window/language_switch_ops.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStringDir = "../guiRes/tarsaRes/string";
constexpr uint64_t kOffered = 0x3FFFFFFD;  // English and indexes 2 to 29
constexpr int kControlFont = 5;
constexpr int kRowWidth = 280;
constexpr int kRowHeight = 40;
constexpr int kLabelInset = 12;
constexpr int kButtonInset = 4;
constexpr int kCheckRoom = 24;  // the box and the gap after it
constexpr int kListInset = 8;   // a drop-down list's text inset and the gap before its arrow

struct Finding {
  std::string page, control, language, kind;
  int pixels = 0;
  std::string key() const { return page + " " + control + " " + language + " " + kind; }
};

std::string language_name(int index) { return index == 0 ? "en" : "lang" + std::to_string(index); }

// Makes the language of the index the current one, as the display page does.
testing::AssertionResult switch_to(int index) {
  const std::string code = std::to_string(LangIndexToCode(index));
  if (SetValueToSysEtc("menuinfo", "language", code.c_str()) == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "cannot switch to " << language_name(index);
}

// Language indexes whose string file the tree holds and the toolkit offers.
std::vector<int> offered_languages() {
  std::vector<int> indexes{0};
  const std::regex name("gui_value([0-9]+)\\.cfg");
  for (const auto& entry : fs::directory_iterator(kStringDir)) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name) && IsLanguageAvailable(std::stoi(m[1]))) indexes.push_back(std::stoi(m[1]));
  }
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

// "page control language kind" per line, language "*" for any, control
// "list:column:*" for every text of a list column; '#' starts a
// comment.
std::set<std::string> known_findings() {
  std::set<std::string> known;
  std::ifstream in(fs::path(__FILE__).parent_path() / "known_findings.txt");
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string page, control, language, kind;
    if (words >> page >> control >> language >> kind) known.insert(page + " " + control + " " + language + " " + kind);
  }
  return known;
}

int png_width(const char* path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  return header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
}

bool is_text_only(std::string_view cls) { return cls.starts_with("hint"); }
bool is_window(const ControlLayout& item) {
  return std::string_view(item.class_name) == "window" || std::string_view(item.name).starts_with("win_");
}
bool is_tab_title(const ControlLayout& item) { return std::string_view(item.name).starts_with("tab_"); }
bool has_caption(const ControlLayout& item) { return item.caption && *item.caption; }
// Items at the top edge are placed at run time: the bottom buttons, column
// headers and the contents of tabs.
bool placed_at_run_time(const ControlLayout& item) { return item.y == 0; }
bool is_sentence(std::string_view caption) {
  return !caption.empty() && std::string_view(".?!").find(caption.back()) != std::string_view::npos;
}
// Where a page builds an item otherwise than the convention: a check box or
// option button with its caption beside the box across the row, a labelled
// row narrower than a row, a title, push button or text as wide as a row that
// is measured by its class alone, or a caption never shown (an edit field's,
// or a picture button's that only serves as its tip).
// "*" stands for every button of the page.
enum class Build {
  kConvention,
  kCheckBox,
  kLabelled,
  kPlain,
  kNotShown,
  kMenuItem,
  kUnderPicture,
  kLegendEntry,
  kLabelBox,
  kSwitch,
  kPictureBeside,
  kFramedTitle
};
// The manual pages' camera toggles draw an on/off switch before their caption.
constexpr int kSwitchRoom = 44;
// A camera button's caption keeps this clear gap before the next button's
// switch, so that each caption reads as its own switch's.
constexpr int kSwitchLabelGap = 8;
// The gap between a channel grid's analog rows and its IP row, and the room
// the close button takes at a manual page's bottom.
constexpr int kIpRowGap = 8;
constexpr int kCloseRoom = 40;
// A picture frame button: its picture (the page's widest) and a gap before
// the caption, the mark's room after it.
constexpr int kPictureGap = 12;
constexpr int kMarkRoom = 18;
// A tab's padding around its title, in the plain look (the skinned one pads less).
constexpr int kTabPadding = 28;
// A framed title: the text keeps this inset from either edge.
constexpr int kFramedInset = 8;
// A schedule legend's entry: its colour square and a gap stand before the
// caption.
constexpr int kLegendRoom = 34;
// A side menu's picture item: its picture (the page's widest) and a gap on
// the left; on the right the arrow of the chosen item, whose ink begins 14
// px from the item's edge, and a clear gap before it, so that the caption
// does not read on into the arrow.
constexpr int kMenuPictureGap = 12;
constexpr int kMenuArrowRoom = 14 + 12;
// The least room a side menu leaves between its items and its divider.
constexpr int kMenuDividerMargin = 4;
bool is_side_menu(std::string_view page) {
  return page != "mainmenu" && page != "rightmenu" && page != "leftmenu" && page.ends_with("menu");
}
Build build_of(std::string_view page, const ControlLayout& item) {
  static const std::map<std::pair<std::string_view, std::string_view>, Build> builds = {
      {{"disk_advance", "diskmode_enable"}, Build::kCheckBox},
      {{"disk_smartinfo", "enable"}, Build::kCheckBox},
      {{"startdiskmode", "enable"}, Build::kCheckBox},
      {{"displayset", "automode"}, Build::kCheckBox},
      {{"displayset", "homologous_output"}, Build::kCheckBox},
      {{"netset", "encomfirm"}, Build::kCheckBox},
      {{"playback", "top_btn_enable_drawframe"}, Build::kCheckBox},
      {{"outmodeset", "*"}, Build::kCheckBox},
      {{"previewstrategy", "*"}, Build::kCheckBox},
      {{"userright", "*"}, Build::kCheckBox},
      {{"disk_smartinfo", "smart_selftest"}, Build::kLabelled},
      // placed under the channel grid at run time
      {{"search_pic", "pictype"}, Build::kLabelled},
      {{"handleset", "*"}, Build::kCheckBox},
      {{"startguide", "guide_static"}, Build::kCheckBox},
      {{"disk_advance", "clonedst"}, Build::kPlain},
      {{"cameraset", "analogstatus"}, Build::kPlain},
      {{"disk_smartinfo", "info"}, Build::kPlain},
      {{"netda", "title_test"}, Build::kPlain},
      {{"netda", "title_export"}, Build::kPlain},
      {{"ipcmanage", "freebandwidth"}, Build::kPlain},
      {{"ptzplay", "comfig"}, Build::kPlain},
      {{"ptzplay", "zoom"}, Build::kUnderPicture},
      {{"ptzplay", "focus"}, Build::kUnderPicture},
      {{"ptzplay", "iris"}, Build::kUnderPicture},
      {{"managefac", "port_main"}, Build::kNotShown},
      {{"ptzplay", "light"}, Build::kNotShown},
      {{"ptzplay", "wiper"}, Build::kNotShown},
      {{"ptzplay", "zoomin"}, Build::kNotShown},
      {{"ptzplay", "lock"}, Build::kNotShown},
      {{"ptzplay", "home"}, Build::kNotShown},
      // the custom protocol table's heading and its rows' names
      {{"managefac", "stream_title"}, Build::kFramedTitle},
      {{"managefac", "enable_title"}, Build::kFramedTitle},
      {{"managefac", "type_title"}, Build::kFramedTitle},
      {{"managefac", "protocol_title"}, Build::kFramedTitle},
      {{"managefac", "port_title"}, Build::kFramedTitle},
      {{"managefac", "path_title"}, Build::kFramedTitle},
      {{"managefac", "stream_main"}, Build::kFramedTitle},
      {{"managefac", "enable_main"}, Build::kFramedTitle},
      {{"managefac", "stream_sub"}, Build::kFramedTitle},
  };
  const std::string_view key = item.name;
  if (is_side_menu(page) && std::string_view(item.class_name) == "button" && key != "exit") return Build::kMenuItem;
  if (page == "mainmenu" && std::string_view(item.class_name) == "button" && key != "exit") return Build::kUnderPicture;
  if (page == "scheduleset" && std::string_view(item.class_name) == "button" &&
      (key.starts_with("rectype_") || key.starts_with("snaptype_")))
    return Build::kLegendEntry;
  // The search pages' time rows: a title in its own framed box, with the label's
  // inset on both sides, beside the date and time boxes.
  if (page.starts_with("search_") && (key == "starttime_title" || key == "endtime_title")) return Build::kLabelBox;
  // The privacy mask's zone buttons show the zone's colour before their caption.
  if (page == "privacyset" && (key.starts_with("clearzone") || key.starts_with("addzone")))
    return Build::kPictureBeside;
  if (page.starts_with("manual") && (key.ends_with("all_analog") || key.ends_with("all_ipc"))) return Build::kSwitch;
  if (key.ends_with("all_analog") || key.ends_with("all_ipc")) return Build::kCheckBox;  // a camera grid's toggles
  auto found = builds.find({page, key});
  // A page's own choices, not its dialog buttons below them.
  const bool choice = std::string_view(item.class_name) == "button" && !placed_at_run_time(item) && item.h <= 30;
  if (found == builds.end() && choice) found = builds.find({page, "*"});
  return found == builds.end() ? Build::kConvention : found->second;
}
// Drop-down lists whose entries are texts of the same page, which a page
// fills in at run time; each entry must fit beside the arrow.
struct ListEntries {
  std::string_view page;
  std::vector<std::string_view> lists, entries;
};
const std::vector<ListEntries>& list_entries() {
  static const std::vector<ListEntries> lists = {
      {"displayset", {"start_turn", "end_turn"}, {"1st", "2nd", "3rd", "4th", "last"}},
  };
  return lists;
}

// List views whose cells the pages fill at run time with texts of their own
// or other pages: each text, and the column's title, must fit its column,
// whose width is the title's item. A key ending in '*' stands for every text
// of the text page whose key starts with what comes before it; a column
// without texts has only its title measured.
// Samples are texts the page formats itself (numbers, times, sizes), the
// widest its format gives, made in the current language and named for the
// finding.
struct CellSample {
  std::string_view name;
  std::function<std::string()> text;
};
struct ListCells {
  std::string_view page, list, column, text_page;
  std::vector<std::string> texts;
  int picture = 0;  // room a picture takes before the text
  std::vector<CellSample> samples = {};
  bool check_box = false;  // the title and every cell start with a check box
  bool row_box = false;    // only the cells start with one
};
// Channels the channel and record status lists show at most.
constexpr int kAnalogChannels = 16;
constexpr int64_t kLateTime = 4'102'444'799;  // 2099-12-31 23:59:59
// A list's frame and the margin inside it, on both sides together.
constexpr int kListFrame = 6;
// A cell's text inset on each side.
constexpr int kCellInset = 2;
// A list's check box and the gap after it.
constexpr int kListCheckRoom = 18;
// A log entry's major type stands after its 20-pixel picture.
constexpr int kLogPictureRoom = 22;

std::vector<std::string> keys_of(std::span<const value_key_item> items) {
  std::vector<std::string> keys;
  for (const value_key_item& item : items) keys.emplace_back(item.key_or_name);
  return keys;
}
std::vector<std::string> log_minor_keys() {
  std::vector<std::string> keys{"logtype_minor_rec_error_nopic"};
  for (int major = 1; major <= 4; ++major) {
    const std::vector<std::string> minors = keys_of(log_minor_items(major));
    keys.insert(keys.end(), minors.begin(), minors.end());
  }
  return keys;
}
// Texts a parameter cell shows besides the table's.
std::vector<std::string> log_param_keys() {
  std::vector<std::string> keys = keys_of(log_param_items);
  keys.insert(keys.end(), {"param_hddcycle", "param_recplan"});
  return keys;
}
CellSample fixed(std::string_view name, std::string text) {
  return {name, [text] { return text; }};
}
// The widest of a "%d" format over the numbers up to last.
CellSample numbered(std::string_view name, const char* format, int last) {
  return {name, [format, last] {
            char text[64];
            std::snprintf(text, sizeof text, format, last);
            return std::string(text);
          }};
}
std::string size_text(int64_t bytes) {
  char text[64];
  format_size_text(text, sizeof text, bytes);
  return text;
}
// The widest size texts: just below the switch to gigabytes, and a big disk.
std::vector<CellSample> size_samples() {
  return {fixed("megabytes", size_text(int64_t{99'999'999} << 10)),
          fixed("gigabytes", size_text(int64_t{16'000} << 30))};
}
std::string layout_text(const char* section, const char* key) {
  const char* caption = layout_caption(section, key);
  return caption ? caption : "";
}

// A holiday's start as its list cell writes it: by month (week 0) or by the
// week's ordinal (1 to 5) and weekday.
std::string holiday_text(int month, int week, int day) {
  holiday_record h{};
  h.mode = week ? HOLIDAY_BY_WEEK : HOLIDAY_BY_MONTH;
  const int dates[2][3] = {{month, day, 0}, {month, week, day}};
  for (int i = 0; i < 3; ++i) h.dates[i] = static_cast<uint8_t>(dates[week ? 1 : 0][i]);
  char text[128];
  holiday_date_text(h, false, text, sizeof text);
  return text;
}
// Every month by date, and the last of each weekday by week in September,
// the longest month name.
std::vector<CellSample> holiday_samples() {
  std::vector<CellSample> samples;
  for (int month = 0; month < 12; ++month) samples.push_back({"month", [month] { return holiday_text(month, 0, 28); }});
  for (int day = 0; day < 7; ++day) samples.push_back({"week", [day] { return holiday_text(8, 5, day); }});
  return samples;
}
const std::vector<ListCells>& list_cells() {
  const std::vector<std::string> detection = {"chanstatus_nonsupport", "chanstatus_off", "chanstatus_happen",
                                              "chanstatus_on"};
  // What the page shows of a state that cannot be unsupported.
  const std::vector<std::string> happening = {"chanstatus_off", "chanstatus_happen", "chanstatus_on"};
  const std::vector<CellSample> channel = {numbered("channel", "A%d", kAnalogChannels)};
  const CellSample channel_ranges{"channels", [] {
                                    char text[128];
                                    format_channel_ranges(text, sizeof text, 0xFF00FF);  // two runs of channels
                                    return std::string(text);
                                  }};
  // Result lists name an IP channel D1 and up after the analog ones.
  const std::vector<CellSample> result_channel = {numbered("analog", "A%d", kAnalogChannels),
                                                  numbered("ip", "D%d", 32)};
  const CellSample time_span{"span", [] {
                               char text[128];
                               format_time_span(text, kLateTime - 3600, kLateTime);
                               return std::string(text);
                             }};
  const CellSample date_time{"time", [] {
                               char text[64];
                               format_datetime_text(text, kLateTime, sizeof text);
                               return std::string(text);
                             }};
  const CellSample kilobytes{"size", [] {
                               char text[128];
                               format_size_text_kb(text, 1 << 20);  // a record file holds at most 1 GiB
                               return std::string(text);
                             }};
  const CellSample disk = numbered("disk", "%d", DISK_LIST_MAX);
  // Formatting and cloning show their progress after the state.
  const auto disk_progress = [](std::string_view name, int status) {
    return CellSample{name, [status] {
                        char text[128];
                        disk_status_text(text, status, sizeof text);
                        return std::string(text);
                      }};
  };
  const CellSample mac_address{"mac", [] {
                                 const uint8_t mac[6] = {0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD};
                                 char text[64];
                                 format_mac_address(text, mac);
                                 return std::string(text);
                               }};
  const auto alarm_name = [](std::string_view name, int kind, int number) {
    return CellSample{name, [kind, number] {
                        char text[128];
                        format_local_alarm_name(text, sizeof text, kind, number);
                        return std::string(text);
                      }};
  };
  const CellSample alarm_input = alarm_name("input", 0, 16), alarm_output = alarm_name("output", 1, 4);
  const std::vector<std::string> disk_status = keys_of(disk_status_table);
  const std::vector<CellSample> disk_progress_samples = {disk_progress("formatting", 11), disk_progress("cloning", 17)};
  static const std::vector<ListCells> lists = {
      {"holidayset", "holidaylist", "list_start", "holidayset", {}, 0, holiday_samples()},
      {"holidayset", "holidaylist", "list_end", "holidayset", {}, 0, holiday_samples()},
      {"disk_base", "disklist", "listv_no", "disk_base", {}, 0, {disk}, true},
      {"disk_base", "disklist", "listv_size", "disk_base", {}, 0, size_samples()},
      {"disk_base", "disklist", "listv_status", "disk_base", disk_status, 0, disk_progress_samples},
      {"disk_base", "disklist", "listv_attr", "disk_base", {"disk_attr_*"}},
      {"disk_base", "disklist", "listv_type", "disk_base", {"disk_type_*"}},
      {"disk_base", "disklist", "listv_free", "disk_base", {}, 0, size_samples()},
      {"disk_base", "disklist", "listv_group", "disk_base", {}, 0, {disk}},
      {"disk_base", "disklist", "listv_config", "disk_base", {}},
      {"disk_base", "disklist", "listv_del", "disk_base", {}},
      {"startdisk", "disklist", "listv_no", "disk_base", {}, 0, {disk}, true},
      {"startdisk", "disklist", "listv_size", "disk_base", {}, 0, size_samples()},
      {"startdisk", "disklist", "listv_status", "disk_base", disk_status, 0, disk_progress_samples},
      {"startdisk", "disklist", "listv_attr", "disk_base", {"disk_attr_*"}},
      {"startdisk", "disklist", "listv_type", "disk_base", {"disk_type_*"}},
      {"startdisk", "disklist", "listv_free", "disk_base", {}, 0, size_samples()},
      {"disk_advance", "disksrclist", "listv_src_no", "disk_base", {}, 0, {disk}, true},
      {"disk_advance", "disksrclist", "listv_src_size", "disk_base", {}, 0, size_samples()},
      {"disk_advance", "disksrclist", "listv_src_status", "disk_base", disk_status, 0, disk_progress_samples},
      {"disk_advance", "disksrclist", "listv_src_attr", "disk_base", {"disk_attr_*"}},
      {"disk_advance", "disksrclist", "listv_src_type", "disk_base", {"disk_type_*"}},
      {"disk_advance", "disksrclist", "listv_src_free", "disk_base", {}, 0, size_samples()},
      {"disk_advance", "disksrclist", "listv_src_group", "disk_base", {}, 0, {disk}},
      {"systeminfo", "hddlist", "listv_no", "systeminfo", {}, 0, {disk}},
      {"systeminfo", "hddlist", "listv_status", "disk_base", disk_status, 0, disk_progress_samples},
      {"systeminfo", "hddlist", "listv_size", "disk_base", {}, 0, size_samples()},
      {"systeminfo", "hddlist", "listv_free", "disk_base", {}, 0, size_samples()},
      {"systeminfo", "hddlist", "listv_attr", "disk_base", {"disk_attr_*"}},
      {"systeminfo", "hddlist", "listv_type", "disk_base", {"disk_type_*"}},
      {"systeminfo", "hddlist", "listv_group", "disk_base", {}, 0, {disk}},
      {"systeminfo", "chanlist", "channelno", "systeminfo", {}, 0, channel},
      {"systeminfo", "chanlist", "channelname", "systeminfo", {}, 0, {numbered("name", "Channel%d", kAnalogChannels)}},
      {"systeminfo", "chanlist", "status", "systeminfo", {"chanstatus_enable", "chanstatus_disable"}},
      {"systeminfo", "chanlist", "status_no_vdexp", "systeminfo", {"chanstatus_enable", "chanstatus_disable"}},
      {"systeminfo", "chanlist", "motion", "systeminfo", detection},
      {"systeminfo", "chanlist", "tampering", "systeminfo", detection},
      {"systeminfo", "chanlist", "tampering_no_vdexp", "systeminfo", detection},
      {"systeminfo", "chanlist", "videoloss", "systeminfo", detection},
      {"systeminfo", "chanlist", "videoexception", "systeminfo", happening},
      {"systeminfo", "recordlist", "channelno", "systeminfo", {}, 0, channel},
      {"systeminfo", "recordlist", "recordstatus", "systeminfo", {"recordon", "recordoff"}},
      {"systeminfo", "recordlist", "framerate", "encodeset", {"frame_full"}, 0, {fixed("rate", "1/16fps")}},
      {"systeminfo", "recordlist", "bitrate", "systeminfo", {}, 0, {fixed("rate", "0/16384")}},
      {"systeminfo", "recordlist", "resolution", "systeminfo", {}, 0, {fixed("wd1", "960*576(WD1)")}},
      {"systeminfo", "recordlist", "streamtype", "typecfg", {"videostream", "comstream"}},
      {"systeminfo",
       "recordlist",
       "recordtype",
       "typecfg",
       {"recordtype_time", "recordtype_motion", "recordtype_alarm", "recordtype_motionalarm", "recordtype_motion_alarm",
        "recordtype_command", "recordtype_manual", "recordtype_vcadetection", "recordall"}},
      {"systeminfo", "recordlist", "compressparam", "systeminfo", {"rec_compress_*"}},
      {"systeminfo", "recordlist", "redundancy", "systeminfo", {"no", "yes"}},
      {"systeminfo", "alarmlist", "alarmtype", "typecfg", {"normallyopen", "normallyclose"}},
      {"systeminfo", "alarmlist", "alarmtype", "systeminfo", {"chanstatus_nonsupport"}},
      {"systeminfo", "alarmlist", "alarmsequence", "systeminfo", {}, 0, {alarm_input, alarm_output}},
      {"systeminfo", "alarmlist", "alarminoutstatus", "systeminfo", happening},
      {"cameraset", "analoglist", "list_camstatus", "cameraset", {"analog_enable"}},
      {"ipcmanage", "ipclist", "list_ipcno", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcadddel", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcstatus", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcaddr", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcmdf", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcupgrade", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcname", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcfactory", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcmodel", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcmgport", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcserial", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcfirmware", "ipcmanage", {}},
      {"ipcmanage", "ipclist", "list_ipcset", "ipcmanage", {}},
      {"ipcadding", "ipclist", "list_ipcno", "ipcadding", {}},
      {"ipcadding", "ipclist", "list_ipcstatus", "ipcadding", {}},
      {"ipcadding", "ipclist", "list_ipcaddr", "ipcadding", {}},
      {"ipcadding", "ipclist", "list_ipcname", "ipcadding", {}},
      {"ipcadding", "ipclist", "list_ipcfactory", "ipcadding", {}},
      {"ipcadding", "ipclist", "list_ipcmodel", "ipcadding", {}},
      {"ipcadding", "ipclist", "list_ipcmgport", "ipcadding", {}},
      {"addipccustom", "ipclist", "list_sipcno", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcaddr", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcchan", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcmodel", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcfactory", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcmgport", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcsub", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcserial", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcmac", "addipccustom", {}},
      {"addipccustom", "ipclist", "list_sipcfirmware", "addipccustom", {}},
      {"upnpset", "listv", "listv_status", "upnpset", {"upnp_status_*"}},
      {"upnpset", "listv", "listv_porttype", "commons", {"map_port_*"}, 0, {}, false, true},
      {"upnpset", "listv", "listv_mapportno", "upnpset", {}, 0, {fixed("port", "65535")}},
      {"upnpset", "listv", "listv_portno", "upnpset", {}, 0, {fixed("port", "65535")}},
      {"upnpset", "listv", "listv_mapportaddr", "upnpset", {}, 0, {fixed("address", "255.255.255.255")}},
      {"upnpset", "listv", "listv_modify", "upnpset", {}},
      {"systeminfo", "alarmlist", "alarmdevice", "systeminfo", {}},
      {"systeminfo", "alarmlist", "trigrecordchan", "systeminfo", {}, 0, {channel_ranges}},
      {"searchresult", "listv_result", "sequence", "searchresult", {}, 0, result_channel, true},
      {"searchresult", "listv_result", "rec_listv_time", "searchresult", {}, 0, {time_span}},
      {"searchresult", "listv_result", "recordsize", "searchresult", {}, 0, {kilobytes}},
      {"searchresult", "listv_result", "rec_listv_play", "searchresult", {}},
      {"searchresult", "listv_result", "rec_listv_lock", "searchresult", {}},
      {"eventresult", "listv", "eventchan_export", "eventresult", {}, 0, result_channel, true},
      {"eventresult", "listv", "starttime", "eventresult", {}, 0, {date_time}},
      {"eventresult", "listv", "endtime", "eventresult", {}, 0, {date_time}},
      {"picresult", "listv_result", "export_sequence", "picresult", {}, 0, result_channel, true},
      {"picresult", "listv_result", "export_hdd", "picresult", {}, 0, {disk}},
      {"picresult", "listv_result", "export_rec_listv_time", "picresult", {}, 0, {date_time}},
      {"picresult", "listv_result", "export_recordsize", "picresult", {}, 0, size_samples()},
      {"picresult", "listv_result", "sequence", "picresult", {}, 0, result_channel},
      {"picresult", "listv_result", "rec_hdd", "picresult", {}, 0, {disk}},
      {"picresult", "listv_result", "rec_listv_time", "picresult", {}, 0, {date_time}},
      {"picresult", "listv_result", "recordsize", "picresult", {}, 0, size_samples()},
      {"picresult", "listv_result", "rec_listv_play", "picresult", {}},
      {"export", "listv_dev", "listv_filename", "export", {}},
      {"export", "listv_dev", "listv_filesize", "export", {}, 0, size_samples()},
      {"export", "listv_dev", "listv_filetype", "export", {}},
      {"export", "listv_dev", "listv_modify", "export", {}, 0, {date_time}},
      {"export", "listv_dev", "listv_delete", "export", {}},
      {"export", "listv_dev", "listv_play", "export", {}},
      {"tagmanage", "listv", "chan", "tagmanage", {}, 0, result_channel},
      {"tagmanage", "listv", "name", "tagmanage", {}},
      {"tagmanage", "listv", "time", "tagmanage", {}, 0, {date_time}},
      {"tagmanage", "listv", "set", "tagmanage", {}},
      {"tagmanage", "listv", "delete", "tagmanage", {}},
      {"userset", "userlist", "list_sequence", "userset", {}, 0, {numbered("user", "%d", 32)}},
      {"userset", "userlist", "list_username", "userset", {}},
      {"userset", "userlist", "list_level", "userset", {"low", "middle", "high"}},
      {"userset", "userlist", "list_macaddr", "userset", {}, 0, {mac_address}},
      {"userset", "userlist", "list_right", "userset", {}},
      {"userset", "userlist", "list_mdfuser", "userset", {}},
      {"userset", "userlist", "list_deluser", "userset", {}},
      {"ptzset", "patrol_listv", "keypoint_item", "ptzset", {}},
      {"ptzset", "patrol_listv", "preset_item", "ptzset", {}},
      {"ptzset", "patrol_listv", "delkey_item", "ptzset", {}},
      {"logresult", "loglist", "listv_no", "logsearch", {}, 0, {numbered("entry", "%d", 2000)}},
      {"logresult", "loglist", "listv_time", "logsearch", {}, 0, {date_time}},
      {"logresult", "loglist", "listv_play", "logsearch", {}},
      {"logresult", "loglist", "listv_detail", "logsearch", {}},
      {"logresult", "loglist", "listv_major", "logsearch", keys_of(log_major_items), kLogPictureRoom},
      {"logresult", "loglist", "listv_minor", "logsearch", log_minor_keys()},
      {"logresult", "loglist", "listv_para", "logsearch", log_param_keys()},
  };
  return lists;
}

// The column sets of the lists above as the pages make them. A list whose
// rows can outgrow its height shows a scroll bar, which the columns share
// the width with.
struct ListColumns {
  std::string_view page, list;
  std::vector<std::string_view> columns;
  bool scrolls = false;
};
const std::vector<ListColumns>& list_columns() {
  static const std::vector<ListColumns> lists = {
      {"systeminfo",
       "chanlist",
       {"channelno", "channelname", "status", "motion", "tampering", "videoloss", "videoexception"}},
      {"systeminfo",
       "chanlist",
       {"channelno", "channelname", "status_no_vdexp", "motion", "tampering_no_vdexp", "videoloss"}},
      {"systeminfo",
       "recordlist",
       {"channelno", "recordstatus", "streamtype", "framerate", "bitrate", "resolution", "recordtype", "compressparam",
        "redundancy"}},
      // 16 alarm inputs and 4 outputs
      {"systeminfo",
       "alarmlist",
       {"alarmsequence", "alarmdevice", "alarmtype", "alarminoutstatus", "trigrecordchan"},
       true},
      {"systeminfo",
       "hddlist",
       {"listv_no", "listv_status", "listv_size", "listv_free", "listv_attr", "listv_type", "listv_group"}},
      {"disk_base",
       "disklist",
       {"listv_no", "listv_size", "listv_status", "listv_attr", "listv_type", "listv_free", "listv_group",
        "listv_config", "listv_del"}},
      {"startdisk", "disklist", {"listv_no", "listv_size", "listv_status", "listv_attr", "listv_type", "listv_free"}},
      {"disk_advance",
       "disksrclist",
       {"listv_src_no", "listv_src_size", "listv_src_status", "listv_src_attr", "listv_src_type", "listv_src_free",
        "listv_src_group"}},
      {"searchresult",
       "listv_result",
       {"sequence", "rec_listv_time", "recordsize", "rec_listv_play", "rec_listv_lock"}},
      {"eventresult", "listv", {"eventchan_export", "starttime", "endtime"}},
      {"picresult", "listv_result", {"export_sequence", "export_hdd", "export_rec_listv_time", "export_recordsize"}},
      {"picresult", "listv_result", {"sequence", "rec_hdd", "rec_listv_time", "recordsize", "rec_listv_play"}},
      {"export",
       "listv_dev",
       {"listv_filename", "listv_filesize", "listv_filetype", "listv_modify", "listv_delete", "listv_play"},
       true},
      // a full page of tags
      {"tagmanage", "listv", {"chan", "name", "time", "set", "delete"}, true},
      {"upnpset",
       "listv",
       {"listv_porttype", "listv_modify", "listv_mapportno", "listv_mapportaddr", "listv_portno", "listv_status"}},
      {"disk_smartinfo",
       "smartlist",
       {"smart_listv_id", "smart_listv_attr", "smart_listv_status", "smart_listv_flags", "smart_listv_threshold",
        "smart_listv_value", "smart_listv_worst", "smart_listv_rawvalue"}},
      // up to 32 users
      {"userset",
       "userlist",
       {"list_sequence", "list_username", "list_level", "list_macaddr", "list_right", "list_mdfuser", "list_deluser"},
       true},
      // a page of 100 entries
      {"logresult",
       "loglist",
       {"listv_no", "listv_major", "listv_time", "listv_minor", "listv_para", "listv_play", "listv_detail"},
       true},
  };
  return lists;
}

// Every list redivides its columns at run time so that every title stands
// whole where its width allows (fill_list_columns, fill_fitted_list_columns);
// the cells of a list without a column set above list every column in order.
// The system information's and the disk lists also fit every text their
// cells show, with a gap between neighbouring texts, and scroll sideways
// where their width cannot give what the columns need.
bool fits_cells(std::string_view page, std::string_view list) {
  const bool system_info =
      page == "systeminfo" && (list == "chanlist" || list == "recordlist" || list == "alarmlist" || list == "hddlist");
  const bool disks = (list == "disklist" && (page == "disk_base" || page == "startdisk")) ||
                     (page == "disk_advance" && list == "disksrclist");
  return system_info || disks || (page == "logresult" && list == "loglist");
}
// Lists that scroll sideways to their last column where the columns need
// more than their width: the IP camera list's titles in some languages.
bool scrolls_sideways(std::string_view page, std::string_view list) {
  return fits_cells(page, list) || (page == "ipcmanage" && list == "ipclist");
}
// Lists whose titles read as whole words in every language.
bool has_word_titles(std::string_view page, std::string_view list) {
  return fits_cells(page, list) ||
         (list == "ipclist" && (page == "ipcmanage" || page == "ipcadding" || page == "addipccustom")) ||
         (list == "patrol_listv" && page == "ptzset");
}
// Columns whose title the list cells' check measures.
bool is_listed_column(std::string_view page, std::string_view key) {
  return std::ranges::any_of(list_cells(),
                             [&](const ListCells& cells) { return cells.page == page && cells.column == key; });
}

// Whether a control holds a sentence is read off its English caption: other
// scripts end sentences with marks of their own, or none.
bool is_row(const ControlLayout& item, bool sentence) {
  return item.w >= kRowWidth && item.h <= kRowHeight && !placed_at_run_time(item) && !sentence;
}
// A list's column titles are placed when the list is made.
bool is_column_title(const ControlLayout& item) {
  return item.x == 0 && item.y == 0 && !is_tab_title(item) && !is_window(item);
}
// A square button shows a picture; its caption is the tip.
bool is_picture_button(const ControlLayout& item) {
  return std::string_view(item.class_name) == "button" && item.w <= item.h + kButtonInset * 2;
}
bool placed(const ControlLayout& item) {
  return !is_text_only(item.class_name) && !is_window(item) && !is_tab_title(item) && item.w > 0 && item.h > 0;
}

class PageFitTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_language_ = test_app::device_info().language;
    test_app::device_info().language = 1;
    ASSERT_EQ(LoadSystemEtc(), 1) << "the generated configuration";
    ASSERT_EQ(InitFontSystem(kOffered), 1);
    ASSERT_EQ(LoadMainWinMetrics(), 1);
    InstallLanguageSwitchOps();
    ASSERT_EQ(LoadLayout(), 1);
    UnloadSystemEtc();
    store_ = layout::loaded_store();
    ControlLayout* scale = nullptr;
    if (GetControlLayout("commons", "tarsa_ctrl_scale", &scale) == 1 && scale->x >= 1 && scale->y >= 1)
      label_tenths_ = scale->x;
  }
  void TearDown() override {
    SetLangSwitchState(0);
    FreeLayout();
    TerminateFontSystem();
    test_app::device_info().language = saved_language_;
  }

  static int text_width(const char* text) {
    SelectFont(HDC(0), g_SysLogFont[kControlFont]);
    Size size{};
    GetTextExtent(HDC(0), text, -1, &size);
    return size.cx;
  }

  // The OSD, image, schedule editing, S.M.A.R.T. and exception pages give
  // their labels more of the row than the others.
  int label_tenths(std::string_view page) const {
    static const std::set<std::string_view> wider = {
        "osdset", "colorset", "disk_smartinfo", "scheduleedit", "scheduleedit_for_snap", "exceptionset"};
    return wider.contains(page) ? 4 : label_tenths_;
  }

  // A camera grid's toggle ends where the grid's first button starts.
  static int switch_width(std::string_view page, const ControlLayout& item) {
    const std::string_view key = item.name;
    const std::string grid_key = std::string(key.substr(0, key.rfind("all_"))) + "camera";
    ControlLayout* grid = nullptr;
    if (GetControlLayout(std::string(page).c_str(), grid_key.c_str(), &grid) != 1) return item.w;
    return std::min(item.w, grid->x - item.x);
  }

  // The widest of the page's pictures, read from their files' headers: the
  // layout's pictures themselves are not loaded without a screen.
  int widest_picture(std::string_view page) const {
    const auto known = widest_pictures_.find(std::string(page));
    if (known != widest_pictures_.end()) return known->second;
    int widest = 0;
    for (size_t i = 0; i < store_->LayoutWindowNames.size(); ++i) {
      if (store_->LayoutWindowNames[i] != page) continue;
      for (const BitmapLayout& picture : store_->page_bitmaps(static_cast<int>(i))) {
        char path[ETC_MAXPATH] = {};
        if (GetValueFromEtcFile(ETCFILEPATH, store_->LayoutWindowNames[i].c_str(), picture.name, path, sizeof path) !=
            0)
          continue;
        const int width = png_width(path);
        EXPECT_GT(width, 0) << page << " " << picture.name << ": " << path << " unreadable";
        widest = std::max(widest, width);
      }
    }
    widest_pictures_[std::string(page)] = widest;
    return widest;
  }

  // The caption's overflow in pixels; 0 when it fits.
  int overflow(std::string_view page, const ControlLayout& item) const {
    const std::string_view cls = item.class_name;
    const int width = text_width(item.caption);
    const Build build = build_of(page, item);
    if (build == Build::kNotShown || is_listed_column(page, item.name)) return 0;
    if (build == Build::kCheckBox) return std::max(0, width - (item.w - kCheckRoom));
    if (build == Build::kSwitch) return std::max(0, width - (switch_width(page, item) - kSwitchRoom));
    if (build == Build::kMenuItem)
      return std::max(0, width - (item.w - widest_picture(page) - kMenuPictureGap - kMenuArrowRoom));
    if (build == Build::kUnderPicture) return std::max(0, width - item.w);
    if (build == Build::kLegendEntry) return std::max(0, width - (item.w - kLegendRoom));
    if (build == Build::kLabelBox) return std::max(0, width - (item.w - 2 * kLabelInset));
    if (build == Build::kPictureBeside)
      return std::max(0, width - (item.w - widest_picture(page) - kPictureGap - kMarkRoom));
    if (build == Build::kFramedTitle) return std::max(0, width - (item.w - 2 * kFramedInset));
    // The PTZ panel's lists show no heading.
    if (cls == "static" && is_column_title(item) && page == "ptzplay") return 0;
    if (cls == "static" && is_column_title(item))
      return std::max(0, width - (title_column_width(page, item) - 2 * kCellInset - LIST_TITLE_GAP));
    const bool sentence = english_sentences_.contains(std::string(page) + " " + item.name);
    const bool labelled = build == Build::kLabelled || (build == Build::kConvention && is_row(item, sentence));
    if (labelled) return std::max(0, width - (item.w * label_tenths(page) / 10 - kLabelInset));
    if (cls == "button") return std::max(0, width - (item.w - kButtonInset));
    if (cls != "static" || width <= item.w) return 0;
    // A static lower than two lines draws one line, cut with an ellipsis.
    if (item.h < 2 * g_SysLogFont[kControlFont]->size) return width - item.w;
    Rect box{0, 0, item.w, item.h};
    SelectFont(HDC(0), g_SysLogFont[kControlFont]);
    DrawText(HDC(0), item.caption, -1, &box, TEXTFMT_WORDBREAK | TEXTFMT_CALCRECT);
    if (box.right - box.left <= item.w && box.bottom - box.top <= item.h) return 0;
    return std::max(width - item.w, box.bottom - box.top - item.h);
  }

  // The titles of a list stand in the layout right after the list, in column
  // order; a list the pages size themselves has no item before its titles.
  std::pair<const ControlLayout*, std::vector<const ControlLayout*>> title_run(std::string_view page,
                                                                               const ControlLayout& title) const {
    const auto at = std::find(store_->LayoutWindowNames.begin(), store_->LayoutWindowNames.end(), page);
    if (at == store_->LayoutWindowNames.end()) return {};
    const ControlLayout* list = nullptr;
    std::vector<const ControlLayout*> run;
    bool found = false;
    for (const ControlLayout& item : store_->page_controls(static_cast<int>(at - store_->LayoutWindowNames.begin()))) {
      const bool column = std::string_view(item.class_name) == "static" && is_column_title(item) && has_caption(item) &&
                          !std::strchr(item.caption, '%');
      if (!column) {
        if (found) break;
        list = placed_at_run_time(item) ? nullptr : &item;
        run.clear();
        continue;
      }
      run.push_back(&item);
      found = found || &item == &title;
    }
    return {found ? list : nullptr, run};
  }

  // A column title's width as its list redivides the columns in this
  // language: every title's need where the list's width allows.
  int title_column_width(std::string_view page, const ControlLayout& title) const {
    auto [list, run] = title_run(page, title);
    // The playback sidebar's lists are as wide as its client area.
    if (page == "sidebar") list = item_of("sidebar", "win_sidebar");
    if (!list) return title.w;
    std::vector<int> widths, needs;
    int used = 0;
    size_t index = 0;
    for (const ControlLayout* item : run) {
      if (item == &title) index = widths.size();
      widths.push_back(item->w);
      needs.push_back(text_width(item->caption) + 2 * kCellInset + LIST_TITLE_GAP);
      used += item->w;
    }
    const int frame = page == "sidebar" ? 2 * WinMainMetrics[MWM_border] : kListFrame;
    return fitted_column_widths(widths, needs, list->w - frame - used)[index];
  }

  // Whether every character of the caption is one of the font's charsets'.
  static bool shows(const char* caption) {
    for (const char* at = caption; *at;) {
      uint16_t code = 0;
      const int bytes = MB2WC(g_SysLogFont[kControlFont], &code, at, static_cast<int>(std::strlen(at)));
      if (bytes <= 0) return false;                                   // a byte neither charset takes
      if ((code == '?' || code == '^') && *at != code) return false;  // no such character, or malformed
      at += bytes;
    }
    return true;
  }

  void check_captions(const std::string& language, std::vector<Finding>& findings) const {
    for (size_t page = 0; page < store_->LayoutWindowNames.size(); ++page) {
      const std::string& key = store_->LayoutWindowNames[page];
      const std::span<ControlLayout> items = store_->page_controls(static_cast<int>(page));
      check_tab_titles(key, items, language, findings);
      for (const ControlLayout& item : items) {
        if (!has_caption(item)) continue;
        if (!shows(item.caption)) findings.push_back({key, item.name, language, "charset", 0});
        const bool tip_only = is_picture_button(item) && build_of(key, item) != Build::kUnderPicture;
        if (!placed(item) || tip_only || std::strchr(item.caption, '%')) continue;
        if (const int pixels = overflow(key, item)) findings.push_back({key, item.name, language, "caption", pixels});
      }
    }
  }

  // The manual pages' camera buttons: each caption ("A16", "D1") with the
  // switch before it and a clear gap after it fits its button, so that it
  // stands apart from the next button's switch; the rows of sixteen cameras
  // fit the grid's frame, and with the IP row, the legend and the all-day
  // buttons below them stand above the close button.
  void check_camera_grids(const std::string& language, std::vector<Finding>& findings) const {
    for (const std::string page : {"manualrecord", "manualsnapshot"}) {
      const ControlLayout* grid = item_of(page, page + "_onoff_camera");
      ASSERT_NE(grid, nullptr) << page;
      int widest = 0;
      for (const char* caption : {"A16", "D1"}) widest = std::max(widest, text_width(caption));
      if (const int pixels = kSwitchRoom + widest + kSwitchLabelGap - grid->w; pixels > 0)
        findings.push_back({page, page + "_onoff_camera:gap", language, "caption", pixels});
      if (language != "en") continue;
      const ControlLayout* frame = item_of(page, page + "_onoff_rect");
      ASSERT_NE(frame, nullptr) << page;
      const int right = grid->x + MANUAL_GRID_PER_ROW * grid->w;
      if (right > frame->x + frame->w)
        findings.push_back({page, page + "_onoff_camera", "-", "outside", right - frame->x - frame->w});
      const int rows = (kAnalogChannels + MANUAL_GRID_PER_ROW - 1) / MANUAL_GRID_PER_ROW;
      int bottom = grid->y + rows * grid->h + kIpRowGap + grid->h;
      for (const char* legend : {"onoff_schedule", "onoff_manual"}) bottom += item_of(page, legend)->h;
      if (const ControlLayout* timing = item_of(page, "alldayrec_timing")) bottom += timing->y + 2 * timing->h;
      const ControlLayout* tab = item_of(page, "tab_" + page);
      ASSERT_NE(tab, nullptr) << page;
      if (const int pixels = bottom - (tab->h - kCloseRoom); pixels > 0)
        findings.push_back({page, page + "_onoff_camera:rows", "-", "outside", pixels});
    }
  }
  static const ControlLayout* item_of(const std::string& page, const std::string& key) {
    ControlLayout* item = nullptr;
    return GetControlLayout(page.c_str(), key.c_str(), &item) == 1 ? item : nullptr;
  }

  // A tab is as wide as its title and padding, at most the strip between
  // its scroll arrows: the dialog's client area is the widest a strip gets.
  static void check_tab_titles(const std::string& page, std::span<const ControlLayout> items,
                               const std::string& language, std::vector<Finding>& findings) {
    const auto dialog = std::ranges::find_if(items, [](const ControlLayout& item) {
      return std::string_view(item.name).starts_with("win_") && std::string_view(item.class_name) != "area";
    });
    if (dialog == items.end()) return;
    const int room = dialog->w - 2 * WinMainMetrics[MWM_border] - 2 * WinMainMetrics[MWM_sb_width] - kTabPadding;
    for (const ControlLayout& item : items)
      if (is_tab_title(item) && has_caption(item))
        if (const int pixels = text_width(item.caption) - room; pixels > 0)
          findings.push_back({page, item.name, language, "tab", pixels});
  }

  void check_list_entries(const std::string& language, std::vector<Finding>& findings) const {
    for (const ListEntries& list : list_entries()) {
      for (std::string_view key : list.lists) {
        ControlLayout* box = nullptr;
        ASSERT_EQ(GetControlLayout(std::string(list.page).c_str(), std::string(key).c_str(), &box), 1) << key;
        for (std::string_view entry_key : list.entries) {
          ControlLayout* entry = nullptr;
          ASSERT_EQ(GetControlLayout(std::string(list.page).c_str(), std::string(entry_key).c_str(), &entry), 1);
          const int pixels = text_width(entry->caption) - (box->w - box->h - kListInset);
          const std::string control = std::string(key) + ":" + entry->name;
          if (pixels > 0) findings.push_back({std::string(list.page), control, language, "caption", pixels});
        }
      }
    }
  }

  // The page's items a cell text key names: the item itself, or for "prefix*"
  // every captioned item whose key starts with the prefix.
  std::vector<const ControlLayout*> cell_texts(std::string_view page, const std::string& key) const {
    std::vector<const ControlLayout*> items;
    const auto at = std::find(store_->LayoutWindowNames.begin(), store_->LayoutWindowNames.end(), page);
    if (at == store_->LayoutWindowNames.end()) return items;
    const std::string_view prefix = std::string_view(key).substr(0, key.size() - 1);
    for (const ControlLayout& item : store_->page_controls(static_cast<int>(at - store_->LayoutWindowNames.begin()))) {
      const bool named = key.ends_with('*') ? std::string_view(item.name).starts_with(prefix) : key == item.name;
      if (named && has_caption(item)) items.push_back(&item);
    }
    return items;
  }

  // The column's width as the page lays it out: its item's, or for a fitted
  // list what the redivision in this language gives it.
  int column_width(const ListCells& cells, int width) const { return fitted_list(cells, width).first; }

  // The column's width and by how much the redivided columns pass the list's
  // width where that is a fault (a list that scrolls sideways shows them all).
  std::pair<int, int> fitted_list(const ListCells& cells, int width) const {
    const bool with_cells = fits_cells(cells.page, cells.list);
    const std::vector<std::string_view> columns = fitted_columns(cells);
    std::vector<int> widths, needs;
    for (std::string_view key : columns) {
      ControlLayout* item = nullptr;
      if (GetControlLayout(std::string(cells.page).c_str(), std::string(key).c_str(), &item) != 1) continue;
      widths.push_back(item->w);
      int need = text_width(item->caption) + 2 * kCellInset + LIST_TITLE_GAP;
      for (const ListCells& other : list_cells())
        if (other.page == cells.page && other.list == cells.list && other.column == key) {
          if (with_cells) need = std::max(need, cell_need(other) + other.picture);
          if (other.check_box) need += kListCheckRoom;
        }
      needs.push_back(need);
    }
    ControlLayout* list = nullptr;
    if (GetControlLayout(std::string(cells.page).c_str(), std::string(cells.list).c_str(), &list) != 1)
      return {width, 0};
    int used = 0;
    for (int w : widths) used += w;
    const int room = list->w - kListFrame - (with_cells && scrolls(cells) ? WinMainMetrics[MWM_cxvscroll] : 0);
    const std::vector<int> fitted = fitted_column_widths(widths, needs, room - used);
    int total = 0;
    for (int w : fitted) total += w;
    const auto index = static_cast<size_t>(std::ranges::find(columns, cells.column) - columns.begin());
    const bool sideways = scrolls_sideways(cells.page, cells.list);
    return {index < fitted.size() ? fitted[index] : width, sideways ? 0 : std::max(0, total - room)};
  }

  // The list's columns in order: the page's column set where one is known,
  // else the order of its cells.
  static std::vector<std::string_view> fitted_columns(const ListCells& cells) {
    for (const ListColumns& set : list_columns())
      if (set.page == cells.page && set.list == cells.list &&
          std::ranges::find(set.columns, cells.column) != set.columns.end())
        return set.columns;
    std::vector<std::string_view> columns;
    for (const ListCells& other : list_cells())
      if (other.page == cells.page && other.list == cells.list) columns.push_back(other.column);
    return columns;
  }
  static bool scrolls(const ListCells& cells) {
    return std::ranges::any_of(list_columns(), [&](const ListColumns& set) {
      return set.page == cells.page && set.list == cells.list && set.scrolls;
    });
  }
  // The widest of the column's texts with its insets and the gap after it.
  int cell_need(const ListCells& cells) const {
    int widest = 0;
    for (const std::string& key : cells.texts)
      for (const ControlLayout* text : cell_texts(cells.text_page, key))
        widest = std::max(widest, text_width(text->caption));
    for (const CellSample& sample : cells.samples) widest = std::max(widest, text_width(sample.text().c_str()));
    return widest + 2 * kCellInset + LIST_CELL_GAP;
  }

  void check_list_cells(const std::string& language, std::vector<Finding>& findings) const {
    std::set<std::string> titles;
    for (const ListCells& list : list_cells()) {
      ControlLayout* column = nullptr;
      const std::string control = std::string(list.list) + ":" + std::string(list.column) + ":";
      ASSERT_EQ(GetControlLayout(std::string(list.page).c_str(), std::string(list.column).c_str(), &column), 1)
          << list.page << " " << list.column;
      const auto [width, sideways] = fitted_list(list, column->w);
      if (sideways > 0 && titles.insert(std::string(list.page) + std::string(list.list)).second)
        findings.push_back({std::string(list.page), std::string(list.list) + ":columns", language, "cell", sideways});
      const int box = list.check_box ? kListCheckRoom : 0;
      const int title = text_width(column->caption) - (width - 2 * kCellInset - box - LIST_TITLE_GAP);
      if (titles.insert(std::string(list.page) + control).second && title > 0)
        findings.push_back({std::string(list.page), control + "title", language, "cell", title});
      const int room = width - 2 * kCellInset - list.picture - box - (list.row_box ? kListCheckRoom : 0);
      const auto measure = [&](std::string_view name, const char* text) {
        if (const int pixels = text_width(text) - room; pixels > 0)
          findings.push_back({std::string(list.page), control + std::string(name), language, "cell", pixels});
      };
      for (const std::string& key : list.texts) {
        const std::vector<const ControlLayout*> texts = cell_texts(list.text_page, key);
        ASSERT_FALSE(texts.empty()) << list.text_page << " " << key;
        for (const ControlLayout* text : texts) measure(text->name, text->caption);
      }
      for (const CellSample& sample : list.samples) measure(sample.name, sample.text().c_str());
    }
  }

  // Columns wider together than their list shows: the last ones are cut
  // (a list that scrolls sideways reaches them).
  void check_list_widths(std::vector<Finding>& findings) const {
    for (const ListColumns& list : list_columns()) {
      if (scrolls_sideways(list.page, list.list)) continue;
      ControlLayout* box = nullptr;
      ASSERT_EQ(GetControlLayout(std::string(list.page).c_str(), std::string(list.list).c_str(), &box), 1) << list.list;
      int width = 0;
      std::string names;
      for (std::string_view key : list.columns) {
        ControlLayout* column = nullptr;
        ASSERT_EQ(GetControlLayout(std::string(list.page).c_str(), std::string(key).c_str(), &column), 1) << key;
        width += column->w;
        names += std::string(names.empty() ? "" : ",") + std::string(key);
      }
      const int room = box->w - kListFrame - (list.scrolls ? WinMainMetrics[MWM_cxvscroll] : 0);
      if (width > room)
        findings.push_back(
            {std::string(list.page), std::string(list.list) + ":" + names, "-", "columns", width - room});
    }
  }

  // Overlaps and controls outside the dialog: the same in every language.
  void check_places(std::vector<Finding>& findings) const {
    const int frame = WinMainMetrics[MWM_border];
    const int client_h_cut = WinMainMetrics[MWM_captiony] + 2 * frame;
    for (size_t page = 0; page < store_->LayoutWindowNames.size(); ++page) {
      const std::string& key = store_->LayoutWindowNames[page];
      const std::span<ControlLayout> items = store_->page_controls(static_cast<int>(page));
      const ControlLayout* dialog = nullptr;
      bool tabs = false;
      for (const ControlLayout& item : items) {
        if (!dialog && std::string_view(item.name).starts_with("win_") && std::string_view(item.class_name) != "area")
          dialog = &item;
        tabs = tabs || is_tab_title(item);
      }
      if (is_side_menu(key)) check_divider_margin(key, items, findings);
      for (const ControlLayout& item : items) {
        if (!dialog || !placed(item) || placed_at_run_time(item)) continue;
        const int right = item.x + item.w - (dialog->w - 2 * frame);
        const int bottom = item.y + item.h - (dialog->h - client_h_cut);
        if (std::max(right, bottom) > 0) findings.push_back({key, item.name, "-", "outside", std::max(right, bottom)});
      }
      // Controls of different tabs share their places; pages without a dialog
      // stack panels that are shown one at a time.
      if (tabs || !dialog) continue;
      for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
          if (const int pixels = overlap(items[i], items[j]))
            findings.push_back({key, std::string(items[i].name) + "/" + items[j].name, "-", "overlap", pixels});
        }
      }
    }
  }

  // A side menu's items stand clear of the divider at their right, so that
  // the chosen item's arrow does not touch it.
  static void check_divider_margin(const std::string& page, std::span<const ControlLayout> items,
                                   std::vector<Finding>& findings) {
    const auto divider = std::find_if(
        items.begin(), items.end(), [](const ControlLayout& item) { return std::string_view(item.name) == "divline"; });
    if (divider == items.end()) return;
    for (const ControlLayout& item : items) {
      if (build_of(page, item) != Build::kMenuItem && std::string_view(item.name) != "exit") continue;
      const int short_of = item.x + item.w + kMenuDividerMargin - divider->x;
      if (short_of > 0) findings.push_back({page, item.name, "-", "divider", short_of});
    }
  }

  // The smaller extent of two controls' shared area; 0 when they do not share
  // one, stand on the same place (one or the other is shown) or one holds
  // the other (a frame or group around it).
  static int overlap(const ControlLayout& a, const ControlLayout& b) {
    if (!placed(a) || !placed(b) || placed_at_run_time(a) || placed_at_run_time(b)) return 0;
    if (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) return 0;
    const auto holds = [](const ControlLayout& outer, const ControlLayout& inner) {
      return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
             inner.y + inner.h <= outer.y + outer.h;
    };
    if (holds(a, b) || holds(b, a)) return 0;
    const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? std::min(w, h) : 0;
  }

  layout::LayoutStore* store_ = nullptr;
  mutable std::map<std::string, int> widest_pictures_;  // by page
  int label_tenths_ = 3;
  void note_english_sentences() {
    for (size_t page = 0; page < store_->LayoutWindowNames.size(); ++page)
      for (const ControlLayout& item : store_->page_controls(static_cast<int>(page)))
        if (has_caption(item) && is_sentence(item.caption))
          english_sentences_.insert(store_->LayoutWindowNames[page] + " " + item.name);
  }

  std::set<std::string> english_sentences_;
  int32_t saved_language_ = 0;
  MemoryScreen screen_{32};
};

TEST_F(PageFitTest, EveryPageFitsInEveryLanguage) {
  std::vector<Finding> findings;
  check_places(findings);
  check_list_widths(findings);
  for (int index : offered_languages()) {
    ASSERT_TRUE(switch_to(index));
    if (index == 0) note_english_sentences();
    check_captions(language_name(index), findings);
    check_camera_grids(language_name(index), findings);
    check_list_entries(language_name(index), findings);
    check_list_cells(language_name(index), findings);
  }
  const std::set<std::string> known = known_findings();
  // A cell finding's column: "list:column:*" stands for every text of it.
  const auto any_text = [](const Finding& f) {
    return f.page + " " + f.control.substr(0, f.control.rfind(':') + 1) + "* * " + f.kind;
  };
  const auto listed = [&](const Finding& f) {
    return known.count(f.key()) || known.count(f.page + " " + f.control + " * " + f.kind) || known.count(any_text(f));
  };
  std::set<std::string> seen;
  std::map<std::string, int> per_language;
  for (const Finding& f : findings) {
    seen.insert(f.key());
    seen.insert(f.page + " " + f.control + " * " + f.kind);
    seen.insert(any_text(f));
    ++per_language[f.language];
    if (!listed(f))
      ADD_FAILURE() << f.page << " " << f.control << " " << f.language << " " << f.kind << ": " << f.pixels << " px";
  }
  for (const std::string& entry : known)
    if (!seen.count(entry)) ADD_FAILURE() << "listed but no longer found: " << entry;
  if (HasFailure()) {
    for (const auto& [language, count] : per_language) std::cout << language << ": " << count << " findings\n";
  }
}

// A question box's text lines, broken as the box breaks them: its room for
// two buttons, in the control font.
constexpr int kQuestionRoom = 320;
std::vector<std::string> question_lines(const std::string& text) {
  std::vector<std::string> lines;
  SelectFont(HDC(0), g_SysLogFont[kControlFont]);
  for (size_t at = 0; at < text.size();) {
    Rect box{0, 0, kQuestionRoom, 400};
    TextLineInfo line{};
    if (DrawTextEx2(HDC(0), text.c_str() + at, -1, &box, 0, TEXTFMT_WORDBREAK | TEXTFMT_EXPANDTABS, &line) != 0 ||
        line.bytes < 1)
      break;
    lines.push_back(text.substr(at, static_cast<size_t>(line.bytes)));
    at += static_cast<size_t>(line.bytes);
  }
  return lines;
}
// The UCS-2 codes of a line's characters.
std::vector<uint16_t> codes_of(const std::string& line) {
  std::vector<uint16_t> codes;
  for (size_t at = 0; at < line.size();) {
    uint16_t code = 0;
    const int bytes = MB2WC(g_SysLogFont[kControlFont], &code, line.c_str() + at, static_cast<int>(line.size() - at));
    if (bytes < 1) break;
    codes.push_back(code);
    at += static_cast<size_t>(bytes);
  }
  return codes;
}

// The wizard's all-day recording questions in Japanese: no line starts with
// a closing mark (。、？！ or a closing bracket) nor ends with an opening one.
TEST_F(PageFitTest, JapaneseQuestionsKeepMarksWithTheirText) {
  constexpr int kJapanese = 17;
  const std::u16string closing = u"。、？！）」』】〕", opening = u"（「『【〔";
  ASSERT_TRUE(switch_to(kJapanese));
  for (const char* key : {"startrec_timing_hint", "startrec_motion_hint"}) {
    const std::vector<std::string> lines = question_lines(layout_text("preview", key));
    ASSERT_GT(lines.size(), 1u) << key << " fits one line: the check needs a break";
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::vector<uint16_t> codes = codes_of(lines[i]);
      ASSERT_FALSE(codes.empty()) << key << " line " << i;
      if (i > 0)
        EXPECT_EQ(closing.find(char16_t(codes.front())), std::u16string::npos)
            << key << " line " << i << " starts with a closing mark";
      if (i + 1 < lines.size())
        EXPECT_EQ(opening.find(char16_t(codes.back())), std::u16string::npos)
            << key << " line " << i << " ends with an opening mark";
    }
  }
}

// Controls of one page, or of pages a person sees together, that stand for
// different things: a short form that fits is no use when it reads the same
// as its neighbour. Some share one English word that other languages tell apart.
struct DistinctGroup {
  std::vector<std::pair<const char*, const char*>> members;  // page, control
  bool one_word_in_english = false;
};

const std::vector<DistinctGroup>& distinct_groups() {
  static const std::vector<DistinctGroup> table = {
      {{{"osdset", "camname"}, {"osdset", "enname"}}},
      {{{"osdset", "datetype"}, {"osdset", "endate"}, {"osdset", "enweek"}}},
      // the PTZ page's serial port and the device's serial number
      {{{"ptzset", "tab_ptzset_serial"}, {"systeminfo", "sequence"}}},
      // a network card's link type and its card type
      {{{"netda", "nic_info_type"}, {"netda", "nic_info_nictype"}}},
      // the IP camera list's upgrade column and the button that refreshes the list
      {{{"ipcmanage", "list_ipcupgrade"}, {"ipcmanage", "refresh"}}},
      {{{"ipcmanage", "upgrade"}, {"ipcmanage", "refresh"}}},
      // a user's rights and the PTZ pad's right arrow
      {{{"userset", "list_right"}, {"ptzset", "right"}}, true},
      {{{"userright", "camright"}, {"ptzset", "right"}}, true},
  };
  return table;
}

TEST_F(PageFitTest, ControlsForDifferentThingsReadDifferentlyInEveryLanguage) {
  for (int index : offered_languages()) {
    ASSERT_TRUE(switch_to(index));
    for (const DistinctGroup& group : distinct_groups()) {
      if (index == 0 && group.one_word_in_english) continue;
      std::set<std::string> seen;
      for (const auto& [page, control] : group.members) {
        ControlLayout* item = nullptr;
        const bool found = GetControlLayout(page, control, &item) == 1 && item->caption;
        EXPECT_TRUE(found) << page << " " << control;
        if (!found) continue;
        EXPECT_TRUE(seen.insert(item->caption).second)
            << language_name(index) << ": " << page << " " << control << " reads like another of its group";
      }
    }
  }
}

// A bit rate the pages format (the free bandwidth of the IP camera list, the
// network statistics) is written in the unit the encoding page's maximum
// bit rate names: in brackets, or as its last word.
std::string unit_of(const std::string& title) {
  const size_t open = title.rfind('('), close = title.rfind(')');
  if (open != std::string::npos && close > open) return title.substr(open + 1, close - open - 1);
  return title.substr(title.rfind(' ') + 1);
}

TEST_F(PageFitTest, BitRatesUseTheEncodingPagesUnitInEveryLanguage) {
  for (int index : offered_languages()) {
    ASSERT_TRUE(switch_to(index));
    const std::string unit = unit_of(layout_text("encodeset", "ratelimit_title"));
    char text[64];
    format_bitrate_text(text, sizeof text, 2048 * 1024);
    EXPECT_TRUE(std::string(text).starts_with("2,048") && std::string(text).ends_with(unit))
        << language_name(index) << ": " << text << " against " << unit;
    format_kbps_text(text, sizeof text, 512);
    EXPECT_TRUE(std::string(text).starts_with("512") && std::string(text).ends_with(unit))
        << language_name(index) << " (live information): " << text << " against " << unit;
    get_kbps_unit(text, sizeof text);
    EXPECT_EQ(text, unit) << language_name(index) << " (bit-rate range)";
  }
}

// Sizes and refresh rates are written in each language's units, and a size
// reads back as what was written, so lists still sort by it.
TEST_F(PageFitTest, SizesAndRefreshRatesUseTheLanguagesUnitsAndReadBack) {
  const struct {
    int index;
    int64_t bytes;
    const char* size;
    const char* resolution;
  } cases[] = {
      {0, 0, "0MB", "1024*768/60HZ"},
      {10, int64_t{100} << 10, "100 Ko", "1024*768/60 Hz"},    // French
      {2, 0, "0 \xBC\xB1", "1024*768/60 \xB3\xE6"},            // Russian "0 МБ", "60 Гц" in ISO 8859-5
      {6, int64_t{2000} << 30, "2,000 GB", "1024*768/60 Hz"},  // German
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(switch_to(c.index));
    char text[64];
    format_size_text(text, sizeof text, c.bytes);
    EXPECT_STREQ(text, c.size) << language_name(c.index);
    format_frequency_text(text, sizeof text, "1024*768/60HZ");
    EXPECT_STREQ(text, c.resolution) << language_name(c.index);
  }
  for (int index : offered_languages()) {
    ASSERT_TRUE(switch_to(index));
    for (const int64_t bytes : {int64_t{0}, int64_t{99'999} << 10, int64_t{12'345} << 20, int64_t{16'000} << 30}) {
      char text[64];
      format_size_text(text, sizeof text, bytes);
      int64_t value = -1;
      ASSERT_EQ(parse_size_text(text, &value), 0);
      EXPECT_EQ(value, bytes) << language_name(index) << ": " << text;
    }
  }
}

// A local alarm input's and output's name follows the language's form.
TEST_F(PageFitTest, LocalAlarmNamesFollowTheLanguagesForm) {
  const struct {
    int index;
    const char *input, *output;
  } cases[] = {
      {0, "Local<-1", "Local->4"},
      {6, "Lokal<-1", "Lokal->4"},                          // German
      {2, "\xB2\xE5\xDE\xD4 1", "\xB2\xEB\xE5\xDE\xD4 4"},  // Russian "Вход 1", "Выход 4" in ISO 8859-5
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(switch_to(c.index));
    char text[64];
    format_local_alarm_name(text, sizeof text, 0, 1);
    EXPECT_STREQ(text, c.input) << language_name(c.index);
    format_local_alarm_name(text, sizeof text, 1, 4);
    EXPECT_STREQ(text, c.output) << language_name(c.index);
  }
}

// A holiday's list cells follow the language's form of a date.
TEST_F(PageFitTest, HolidayDatesFollowTheLanguagesForm) {
  const struct {
    int index;
    const char *by_month, *by_week, *last_sunday;
  } cases[] = {
      {0, "1.Jan", "1st Mon.Jan", "Last Sun.Sep"},
      // Russian "1 янв.", "1-й пн. января", "посл. вс. сентября" in ISO 8859-5
      {2, "1 \xEF\xDD\xD2.", "1-\xD9 \xDF\xDD. \xEF\xDD\xD2\xD0\xE0\xEF",
       "\xDF\xDE\xE1\xDB. \xD2\xE1. \xE1\xD5\xDD\xE2\xEF\xD1\xE0\xEF"},
      {6, "1.Jan", "1. Mo.Jan", "Letzte So.Sep"},  // German keeps the editor's words
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(switch_to(c.index));
    EXPECT_EQ(holiday_text(0, 0, 1), c.by_month) << language_name(c.index);
    EXPECT_EQ(holiday_text(0, 1, 1), c.by_week) << language_name(c.index);
    EXPECT_EQ(holiday_text(8, 5, 0), c.last_sunday) << language_name(c.index);
  }
}

// Titles a person reads as words in every language: the IP camera lists'
// columns (the number columns keep the language's number sign) and the
// manual pages' camera toggles.
const std::vector<std::pair<std::string, std::string>>& whole_word_captions() {
  static const std::vector<std::pair<std::string, std::string>> captions = [] {
    std::vector<std::pair<std::string, std::string>> all;
    for (const ListCells& cells : list_cells())
      if (has_word_titles(cells.page, cells.list) && !fits_cells(cells.page, cells.list) &&
          !cells.column.ends_with("ipcno"))
        all.emplace_back(cells.page, cells.column);
    for (const char* page : {"manualrecord", "manualsnapshot"})
      for (const char* toggle : {"_onoff_all_analog", "_onoff_all_ipc"})
        all.emplace_back(page, page + std::string(toggle));
    all.emplace_back("manualdiagnosis", "manualdiagnosis_all_analog");
    all.emplace_back("manualdiagnosis", "manualdiagnosis_all_ipc");
    return all;
  }();
  return captions;
}

// The captions every language keeps as they are (IP, MAC...).
std::set<std::string> unchanged_captions() {
  std::set<std::string> kept;
  std::ifstream in(fs::path(__FILE__).parent_path() / "../../guiRes/lang/unchanged.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') kept.insert(line);
  return kept;
}

// A short form: a word cut with a full stop ("Upgr.", "Сер. №"), letters
// run together with a slash ("S/N"), or capitals standing for words ("SN")
// that are not among the terms every language keeps.
bool reads_as_short_form(const std::string& caption, const std::set<std::string>& kept) {
  if (caption.find_first_of("./") != std::string::npos) return true;
  std::istringstream words(caption);
  for (std::string word; words >> word;) {
    const bool capitals = std::ranges::all_of(word, [](char c) { return c >= 'A' && c <= 'Z'; });
    if (capitals && word.size() > 1 && !kept.contains(word)) return true;
  }
  return false;
}

TEST(ShortFormTest, TellsShortFormsFromWords) {
  const std::set<std::string> kept = {"IP", "MAC"};
  const struct {
    const char* caption;
    bool short_form;
  } cases[] = {{"Upgr.", true},       {"Сер. №", true},      {"S/N", true},       {"SN", true},
               {"FW", true},          {"Upgrade", false},    {"IP-адрес", false}, {"MAC", false},
               {"Adresse IP", false}, {"Серийный №", false}, {"อัปเกรด", false}};
  for (const auto& c : cases) EXPECT_EQ(reads_as_short_form(c.caption, kept), c.short_form) << c.caption;
}

TEST_F(PageFitTest, ListTitlesAndCameraTogglesAreWholeWordsInEveryLanguage) {
  const std::set<std::string> kept = unchanged_captions();
  ASSERT_TRUE(kept.contains("IP")) << "the list of terms every language keeps";
  for (int index : offered_languages()) {
    ASSERT_TRUE(switch_to(index));
    for (const auto& [page, control] : whole_word_captions()) {
      ControlLayout* item = nullptr;
      const bool found = GetControlLayout(page.c_str(), control.c_str(), &item) == 1 && item->caption;
      EXPECT_TRUE(found) << page << " " << control;
      if (!found) continue;
      EXPECT_FALSE(reads_as_short_form(item->caption, kept))
          << language_name(index) << ": " << page << " " << control << " reads \"" << item->caption << "\"";
    }
  }
}

}  // namespace
