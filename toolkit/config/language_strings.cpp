// The language string files: display names, window captions and control
// captions, each read line by line in the layout's order.
#include "config/language_strings.h"

#include <cstdio>
#include <string_view>

#include "config/etc_line.h"
#include "config/language_codes.h"
#include "config/layout_store.h"
#include "lumgui/etc.h"
#include "lumgui/language.h"

namespace layout {

namespace {

// Reads display names and control captions from the language string files, and window captions
// from the layout file. The caption readers seek their section and then pair lines with records
// purely by position, so the lines must stand in the layout's order. CaptionLines decides which
// lines count and remembers how the section ended.
constexpr char kStringDir[] = "../guiRes/tarsaRes/string/";
constexpr char kStringFilePrefix[] = "gui_value";
constexpr char kWindowCaptionSection[] = "winsCaptions";

enum class SectionEnd { kNone, kHeader, kEndOfFile };

// The caption lines of the section the reader stands in.
class CaptionLines {
 public:
  explicit CaptionLines(etc::LineReader& reader) : reader_(reader) {}

  // The next caption, valid until the next call; false at the section's end.
  bool next(std::string_view* text) {
    while (reader_.next()) {
      etc::ParsedLine line = reader_.parsed();
      switch (line.kind) {
        case etc::LineKind::kComment: continue;
        case etc::LineKind::kHeader: end_ = SectionEnd::kHeader; return false;
        // An empty line still uses up a position; skipping it would shift every later caption to
        // the wrong record.
        case etc::LineKind::kEmpty: *text = {}; return true;
        case etc::LineKind::kKey: *text = line.name; return true;
      }
    }
    // A read error also stops the reader, so it is answered like the end of the file.
    end_ = SectionEnd::kEndOfFile;
    return false;
  }

  // The reader code of a section that ended too soon.
  int shortfall_code() const { return end_ == SectionEnd::kHeader ? -3 : -5; }

 private:
  etc::LineReader& reader_;
  SectionEnd end_ = SectionEnd::kNone;
};

// These two show their language's name in its own script in every language.
bool keeps_layout_caption(const ControlLayout& record) {
  std::string_view name(record.name);
  return name.starts_with("lang_english") || name.starts_with("lang_simp_cn");
}

template <size_t N>
void copy_caption(char (&field)[N], std::string_view text) {
  // string_view::copy adds no terminator, so at most N - 1 bytes are copied and the last place is
  // kept for it.
  size_t n = text.copy(field, N - 1);
  field[n] = '\0';
}

}  // namespace

int current_language_index() { return LangCodeToIndex(SystemInfo.language > 0 ? SystemInfo.language : 1); }

bool reading_string_file() { return LayoutLoaded && current_language_index() >= 2; }

void string_file_path(int index, char* buffer) {
  // Index 2 gives "../guiRes/tarsaRes/string/gui_value2.cfg".
  std::snprintf(buffer, LAYOUT_PATH_MAX, "%s%s%d.cfg", kStringDir, kStringFilePrefix, index);
}

int read_display_name(const char* path, std::string* name) {
  etc::OpenFile file(path, "r");
  if (!file) return -1;
  etc::LineReader reader(file.get());
  while (reader.next()) {
    etc::ParsedLine line = reader.parsed();
    if (line.kind == etc::LineKind::kHeader) return 0;
    if (line.kind == etc::LineKind::kKey) {
      name->assign(line.name);
      return 1;
    }
  }
  return 0;
}

int read_string_captions(const char* path, const char* page, int n, ControlLayout* records) {
  etc::OpenFile file(path, "r");
  if (!file) return -1;
  etc::LineReader reader(file.get());
  if (!reader.seek_section(page)) return -2;
  CaptionLines lines(reader);
  std::string_view text;
  for (int i = 0; i < n; ++i) {
    // The line is taken before the record is tested, which keeps lines and records in step when a
    // record keeps its own caption.
    if (!lines.next(&text)) return lines.shortfall_code();
    if (keeps_layout_caption(records[i])) continue;
    if (!set_caption(&records[i], text)) {
      std::fprintf(stderr, "Ctrl: %s Out of Memory!\n", records[i].name);
      return -9;
    }
  }
  return 0;
}

}  // namespace layout

int LoadWindowCaptions(int n) {
  // While hSysEtc is loaded nothing is read, and the call still counts as a success.
  if (hSysEtc) return 0;
  layout::LayoutStore* store = layout::loaded_store();
  const int pages = store ? static_cast<int>(store->WindowLayouts.size()) : 0;
  // Without a store pages is 0, so n drops to 0 or less and the loop never touches the null store.
  if (n > pages) n = pages;
  char path[LAYOUT_PATH_MAX];
  etc::OpenFile file(GetLayoutFilePath(path), "r");
  if (!file) return -1;
  etc::LineReader reader(file.get());
  if (!reader.seek_section(layout::kWindowCaptionSection)) return -2;
  layout::CaptionLines lines(reader);
  std::string_view text;
  for (int i = 0; i < n; ++i) {
    // Both a following header and the end of the file answer -3 here, unlike in
    // read_string_captions.
    if (!lines.next(&text)) return -3;
    layout::copy_caption(store->WindowLayouts[static_cast<size_t>(i)].caption, text);
  }
  return 0;
}
