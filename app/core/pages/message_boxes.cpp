// Message boxes of the pages over the toolkit's modal MessageBox.
#include "core/pages/message_boxes.h"

#include <cstdio>
#include <string>

#include "core/device/device.h"
#include "core/pages/caption_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

constexpr size_t kTitleSize = 128;
constexpr size_t kBodySize = 128;
// Used where a field caption or a list text goes into the body.
constexpr size_t kLongBodySize = 256;

// The box title; false when the title item is missing (the title is then empty).
bool make_title(char (&title)[kTitleSize]) {
  const char* caption = layout_caption("commons", "attention");
  // A caption longer than 127 bytes is cut; a missing one gives an empty string, so the title can
  // be passed on even when the result is ignored.
  std::snprintf(title, sizeof title, "%s", caption ? caption : "");
  return caption != nullptr;
}

int box(HWND owner, const char* body, const char* title, DWORD style) { return MessageBox(owner, body, title, style); }

// The format of a message about a field: the field's own, (section, field
// key + suffix), where the pages give one, so that a language can word it
// for the field; else ("commons", common_key).
const char* field_format(const char* section, const char* field_key, const char* suffix, const char* common_key) {
  // For the field key "port" and the suffix "_range" this looks up "port_range" in the page's
  // section first.
  const char* own = layout_caption(section, (std::string(field_key) + suffix).c_str());
  return own ? own : layout_caption("commons", common_key);
}

// A box whose body is format formatted with the caption of the named field
// (empty when that item is missing).
void show_field_hint(const char* format, const char* section, const char* field_key, HWND owner) {
  const char* field = layout_caption(section, field_key);
  char body[kLongBodySize];
  format_caption(body, sizeof body, format, "s", field ? field : "");
  char title[kTitleSize];
  make_title(title);
  box(owner, body, title, BOX_INFORMATION);
}

}  // namespace

// The result of make_title() is ignored here, so a missing title does not suppress the hint; only
// a missing body does.
int show_hint_box(const char* section, const char* key, HWND owner, int style) {
  const char* body = layout_caption(section, key);
  if (!body) return 0;
  char title[kTitleSize];
  make_title(title);
  return box(owner, body, title, static_cast<DWORD>(style));
}

int show_text_box(const char* text, HWND owner, int style) {
  char title[kTitleSize];
  // Unlike show_hint_box(), a missing title item stops the box, and the 0 returned matches neither
  // button of a yes/no question.
  if (!make_title(title)) return 0;
  return box(owner, text ? text : "", title, static_cast<DWORD>(style));
}

int show_list_value_box(const value_key_item* table, const char* section, int count, HWND owner, int value, int style) {
  char title[kTitleSize];
  if (!make_title(title)) return 0;
  // The body starts as an empty string, so the box has a valid text even if the look-up writes
  // nothing.
  char body[kLongBodySize] = "";
  value_to_layout_text(body, table, count, section, value, sizeof body);
  return box(owner, body, title, static_cast<DWORD>(style));
}

int ask_yes_no(const char* section, const char* key, HWND owner) {
  const char* body = layout_caption(section, key);
  // Here -1 stands for a question that was never shown. Callers should compare with DLG_ID_YES,
  // since -1 counts as true in a plain test.
  if (!body) return -1;
  char title[kTitleSize];
  make_title(title);
  return box(owner, body, title, BOX_QUESTION);
}

int ask_yes_no_text(const char* text, HWND owner) {
  char title[kTitleSize];
  if (!make_title(title)) return -1;
  return box(owner, text ? text : "", title, BOX_QUESTION);
}

int ask_confirm(const char* section, const char* key, HWND owner) {
  // Set before the box opens, so the flag already holds 1 while the question is up and stays so
  // without a gap into the confirmed operation. A missing question gives -1, which takes the same
  // path as a no and clears the flag.
  SetPowerKeyDownFlag(1);
  if (ask_yes_no(section, key, owner) == DLG_ID_YES) return 1;
  SetPowerKeyDownFlag(0);
  return 0;
}

int ask_shutdown(HWND owner) { return ask_yes_no("commons", "shutdownhint", owner); }

int show_no_permission(HWND owner) {
  const int result = show_hint_box("commons", "permission", owner, BOX_INFORMATION);
  // Cleared after the modal box has returned, and also when the caption is missing and no box
  // appeared.
  SetPowerKeyDownFlag(0);
  return result;
}

int show_no_channel_hint(HWND owner) {
  // The wording depends on whether the device has analog channels; the answer is 0 whichever
  // button or failure ended the box.
  if (device_caps.analog_channels)
    show_hint_box("mainmenu", "noavailablechan", owner, BOX_INFORMATION);
  else
    show_hint_box("mainmenu", "addipc_hint", owner, BOX_INFORMATION);
  return 0;
}

int show_format_hint(const char* section, const char* key, HWND owner, const char* text) {
  char body[kBodySize];
  // The "s" describes the argument's type to the formatter, so it must change together with the
  // value passed. A null text is shown as empty.
  format_caption(body, sizeof body, layout_caption(section, key), "s", text ? text : "");
  char title[kTitleSize];
  make_title(title);
  return box(owner, body, title, BOX_STOP);
}

int show_code_hint(const char* section, const char* key, HWND owner, int code) {
  char body[kBodySize];
  format_caption(body, sizeof body, layout_caption(section, key), "d", code);
  // Goes through show_text_box(), so a missing title item means no box, whereas show_format_hint()
  // would show one untitled.
  return show_text_box(body, owner, BOX_STOP);
}

void show_name_hint(const char* section, const char* key, HWND owner) {
  show_field_hint(layout_caption("commons", "name_hint"), section, key, owner);
}

void show_valid_wanted_hint(const char* section, const char* key, HWND owner) {
  // The field's caption fills the format whether that is the field's own or the common one, so
  // both need a place for it.
  show_field_hint(field_format(section, key, "_wanted", "validwanted"), section, key, owner);
}

int show_range_hint(const char* section, const char* key, HWND owner, int minimum, int maximum) {
  char low[16], high[16];
  std::snprintf(low, sizeof low, "%d", minimum);
  std::snprintf(high, sizeof high, "%d", maximum);
  // The casts make a negative bound very large: -1 to 10 is refused because 4294967295 exceeds 10,
  // while 1 to 65535 passes.
  if (static_cast<unsigned>(minimum) > static_cast<unsigned>(maximum)) return -1;
  const char* field = layout_caption(section, key);
  if (!field) field = "";
  const char* format = field_format(section, key, "_range", "exceedrange_hint");
  char body[kBodySize];
  // The arguments go in by position, so translations must follow this order. For 1 to 65535 a
  // left-to-right language gets the field, "1", "65535"; a right-to-left one gets "65535", "1",
  // the field. The bounds are passed as strings so that the types match in both orders.
  if (is_rtl_language())
    format_caption(body, sizeof body, format, "sss", high, low, field);
  else
    format_caption(body, sizeof body, format, "sss", field, low, high);
  char title[kTitleSize];
  make_title(title);
  box(owner, body, title, BOX_INFORMATION);
  return 0;
}

void show_range_hint_port(int kind, HWND owner, const char* section, const char* key) {
  // Any kind other than 1 gets the lower bound 1. Both lower bounds are below 65535, so the range
  // check never rejects the call.
  show_range_hint(section, key, owner, kind == 1 ? 2000 : 1, 65535);
}

// Nothing is returned, so a caller does not learn when the title item is missing and no box was
// shown.
void show_save_failed(HWND owner, int code) {
  char text[128];
  format_caption(text, sizeof text, layout_caption("commons", "savefailed_code"), "d", code);
  show_text_box(text, owner, BOX_STOP);
}
