// The record readers of the layout: page settings, control entries and
// picture lines of one section, from the loaded configuration object or
// line by line from the file, and the page keys after [global_defines].
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "config/etc_line.h"
#include "config/language_strings.h"
#include "config/layout_graphics.h"
#include "config/layout_store.h"
#include "lumgui/etc.h"
#include "lumgui/layout.h"

namespace {

using namespace std::string_view_literals;

constexpr size_t kPageNameMax = 255;
constexpr int kMaxLanguageLines = 2;

// Where a reader takes its key lines from: a loaded object, else a file.
struct Source {
  EtcObject* object = nullptr;
  std::string path;
};

Source reader_source(EtcObject* object) {
  if (object) return Source{object, {}};
  char path[LAYOUT_PATH_MAX];
  return Source{nullptr, GetLayoutFilePath(path)};
}

enum class SectionEnd { kStopped, kLastKey, kHeader, kEndOfFile };

// Calls visit(key, value) for the key lines of the section in order until it
// answers false. 0 with how the section ended; -1 when the file cannot be
// opened, -2 when the section is missing.
template <class Visit>
int for_each_key(const Source& source, const char* section, Visit visit, SectionEnd* end) {
  if (source.object) {
    EtcSection* sec = FindSectionInEtc(source.object, section, 0);
    if (!sec) return -2;
    for (int k = 0; k < sec->key_count; ++k) {
      const char* value = sec->values[k] ? sec->values[k] : "";
      if (!visit(std::string_view(sec->keys[k]), std::string_view(value))) {
        *end = SectionEnd::kStopped;
        return 0;
      }
    }
    *end = SectionEnd::kLastKey;
    return 0;
  }
  etc::OpenFile file(source.path.c_str(), "r");
  if (!file) return -1;
  etc::LineReader reader(file.get());
  if (!reader.seek_section(section)) return -2;
  while (reader.next()) {
    etc::ParsedLine line = reader.parsed();
    if (line.kind == etc::LineKind::kHeader) {
      *end = SectionEnd::kHeader;
      return 0;
    }
    if (line.kind != etc::LineKind::kKey) continue;
    if (!visit(line.name, line.value)) {
      *end = SectionEnd::kStopped;
      return 0;
    }
  }
  *end = SectionEnd::kEndOfFile;
  return 0;
}

// Cut to the field, always terminated.
template <size_t N>
void copy_field(char (&field)[N], std::string_view text) {
  size_t n = text.copy(field, N - 1);
  field[n] = '\0';
}

// Base-0 integer of a value, read through the integer readers' buffer; out
// of range gives the nearest limit.
int to_int(std::string_view value) {
  char text[etc::kIntValueBytes + 1];
  etc::copy_value(value, text, static_cast<int>(sizeof text));
  int n = 0;
  etc::to_int32(text, &n);
  return n;
}

// A control size from the file, which is outside input: no control is
// larger than the screen, so nothing drawn from it can be.
int to_size(std::string_view value, bool horizontal) {
  int width = 0, height = 0;
  layout::screen_size(&width, &height);
  return std::clamp(to_int(value), 0, std::max(horizontal ? width : height, 0));
}

// [menuinfo] language_num of the source, 1 or 2: 0, or the read's code, or
// -6 below 1.
int read_language_num(const Source& source, int* count) {
  int n = 0;
  int rc = source.object ? GetIntValueFromEtc(source.object, "menuinfo", "language_num", &n)
                         : GetIntValueFromEtcFile(source.path.c_str(), "menuinfo", "language_num", &n);
  if (rc != 0 && rc != -6) return rc;
  if (n < 1) return -6;
  *count = std::min(n, kMaxLanguageLines);
  return 0;
}

bool is_hint_kind(const char* class_name) {
  constexpr std::string_view kHintKinds[] = {"hint", "hint_e", "hint_w", "hint_i", "hint_q"};
  layout::FoldedEqual equal;
  return std::any_of(std::begin(kHintKinds), std::end(kHintKinds),
                     [&](std::string_view kind) { return equal(kind, class_name); });
}

// Fills consecutive records from the key lines of one page section. A key
// line is told apart by its suffix only: "_cap" and the caption position
// expected next, "_x", "_y", "_w", "_h"; any other key starts an entry.
class EntryReader {
 public:
  EntryReader(ControlLayout* records, int n, int language_num, int language_index)
      : records_(records), count_(n), language_num_(language_num), language_index_(language_index) {
    for (int i = 0; i < language_num; ++i) {
      window_caption_keys_[i] = "caption_lang" + std::to_string(i);
      caption_suffixes_[i] = "_cap" + std::to_string(i);
    }
  }

  bool complete() const { return done_ >= count_; }
  // The record being read (past the end once complete).
  const ControlLayout& current() const { return records_[done_]; }

  // False when the caption cannot be stored for want of memory.
  bool feed(std::string_view key, std::string_view value) {
    if (complete()) return true;
    if (unexamined_ > 0) {
      --unexamined_;
      return true;
    }
    if (key == "controlnumber"sv || is_window_caption_key(key)) return true;
    ControlLayout& record = records_[done_];
    if (key.ends_with(caption_suffixes_[position_])) return take_caption(record, value);
    if (key.ends_with("_x"sv)) {
      record.x = to_int(value);
    } else if (key.ends_with("_y"sv)) {
      record.y = to_int(value);
    } else if (key.ends_with("_w"sv)) {
      record.w = to_size(value, true);
    } else if (key.ends_with("_h"sv)) {
      record.h = to_size(value, false);
      ++done_;
    } else {
      // A record read again starts as a new one: an entry without a caption
      // in this language has none, not the one of the language before.
      layout::free_caption(&record);
      copy_field(record.name, key);
      copy_field(record.class_name, value);
      position_ = 0;
    }
    return true;
  }

 private:
  bool is_window_caption_key(std::string_view key) const {
    return std::find(window_caption_keys_, window_caption_keys_ + language_num_, key) !=
           window_caption_keys_ + language_num_;
  }

  // The caption of the current language is kept and the entry's further
  // caption lines pass unread; a hint kind's entry ends with its caption.
  bool take_caption(ControlLayout& record, std::string_view value) {
    if (position_ != language_index_) {
      position_ = (position_ + 1) % language_num_;
      return true;
    }
    if (!layout::set_caption(&record, value)) return false;
    unexamined_ = language_num_ - 1 - position_;
    if (is_hint_kind(record.class_name)) ++done_;
    return true;
  }

  ControlLayout* records_;
  int count_;
  int language_num_;
  int language_index_;
  int done_ = 0;
  int position_ = 0;    // caption position expected next
  int unexamined_ = 0;  // caption lines of the entry still to pass over
  std::string window_caption_keys_[kMaxLanguageLines];
  std::string caption_suffixes_[kMaxLanguageLines];
};

int read_control_entries(const Source& source, const char* page, int n, ControlLayout* records) {
  // A string file holds only captions, one line per entry already read.
  if (!source.object && layout::reading_string_file()) {
    if (n <= 0) return 0;
    return records ? layout::read_string_captions(source.path.c_str(), page, n, records) : -1;
  }
  int language_num = 0;
  int rc = read_language_num(source, &language_num);
  if (rc != 0) return rc;
  if (n <= 0) return 0;
  if (!records) return -1;
  EntryReader entries(records, n, language_num, layout::current_language_index());
  bool out_of_memory = false;
  SectionEnd end = SectionEnd::kStopped;
  rc = for_each_key(
      source, page,
      [&](std::string_view key, std::string_view value) {
        // A loaded object's entries end where its picture lines begin.
        if (source.object && key == "bmpnumber"sv) return false;
        if (!entries.feed(key, value)) {
          out_of_memory = true;
          return false;
        }
        return !entries.complete();
      },
      &end);
  if (rc != 0) return rc;
  if (out_of_memory) {
    if (!source.object) std::fprintf(stderr, "Ctrl: %s Out of Memory!\n", entries.current().name);
    return -9;
  }
  if (entries.complete() || source.object) return 0;
  return end == SectionEnd::kHeader ? -3 : -5;
}

int read_pictures(const Source& source, const char* section, int n, BitmapLayout* records) {
  if (!section) return -2;
  if (n <= 0 || !records) return 0;
  // The menu sections hold nothing but pictures.
  const bool menu = layout::is_menu_section(section);
  bool started = false;
  int filled = 0;
  SectionEnd end = SectionEnd::kStopped;
  int rc = for_each_key(
      source, section,
      [&](std::string_view key, std::string_view value) {
        if (menu ? key == "bmpnumber"sv : !started) {
          started = started || key == "bmpnumber"sv;
          return true;
        }
        BitmapLayout& record = records[filled++];
        copy_field(record.name, key);
        layout::unload_picture(&record.picture);
        layout::load_picture(&record.picture, std::string(value).c_str());
        return filled < n;
      },
      &end);
  return rc != 0 ? rc : filled;
}

// Gives names[i] the text, cut to a page key's length; false without memory.
bool store_name(char** slot, std::string_view text) {
  size_t n = std::min(text.size(), kPageNameMax);
  char* name = static_cast<char*>(std::realloc(*slot, n + 1));
  if (!name) return false;
  text.copy(name, n);
  name[n] = '\0';
  *slot = name;
  return true;
}

void free_name_list(char** names, int n) {
  for (int i = 0; i < n; ++i) {
    std::free(names[i]);
    names[i] = nullptr;
  }
}

}  // namespace

char* GetLayoutFilePath(char* buffer) {
  if (layout::reading_string_file()) {
    layout::string_file_path(layout::current_language_index(), buffer);
  } else {
    std::snprintf(buffer, LAYOUT_PATH_MAX, "%s", ETCFILEPATH);
  }
  return buffer;
}

int ReadWindowLayout(const char* page, WindowLayout* window) {
  if (!page || !window) return 0;
  const std::string caption_key = "caption_lang" + std::to_string(layout::current_language_index());
  bool have_controls = false, have_pictures = false, have_caption = false;
  SectionEnd end = SectionEnd::kStopped;
  int rc = for_each_key(
      reader_source(hSysEtc), page,
      [&](std::string_view key, std::string_view value) {
        if (!have_controls && key == "controlnumber"sv) {
          window->controlnumber = to_int(value);
          have_controls = true;
        } else if (!have_pictures && key == "bmpnumber"sv) {
          window->bmpnumber = to_int(value);
          have_pictures = true;
        } else if (!have_caption && key == caption_key) {
          copy_field(window->caption, value);
          have_caption = true;
        }
        return !(have_controls && have_pictures && have_caption);
      },
      &end);
  if (rc != 0) return 0;
  if (!have_controls) window->controlnumber = 0;
  if (!have_pictures) window->bmpnumber = 0;
  return have_caption ? 1 : 0;
}

int LoadControlLayouts(const char* page, int n, ControlLayout* records) {
  if (!page) return -2;
  return read_control_entries(reader_source(hSysEtc), page, n, records);
}

int LoadAuxControlLayouts(const char* page, int n, ControlLayout* records) {
  if (!page) return -2;
  // The auxiliary file holds only the pages laid out anew for its screen;
  // every other page reads as on the main output. Captions read from a
  // language's string file come from that file alone.
  if (!hAuxSysEtc && AUXSETCFILEPATH[0] != '\0' && !layout::reading_string_file() &&
      read_control_entries(Source{nullptr, AUXSETCFILEPATH}, page, n, records) == 0) {
    return 0;
  }
  return read_control_entries(reader_source(hAuxSysEtc), page, n, records);
}

int LoadLayoutBitmaps(const char* section, int n, BitmapLayout* records) {
  return read_pictures(reader_source(hSysEtc), section, n, records);
}

int LoadAuxLayoutBitmaps(const char* section, int n, BitmapLayout* records) {
  return read_pictures(reader_source(hAuxSysEtc), section, n, records);
}

int ReadWindowSectionNames(int n, char** names) {
  if (!names || n < 0) return -1;
  etc::OpenFile file(ETCFILEPATH, "r");
  if (!file) return -1;
  etc::LineReader reader(file.get());
  int read = 0;
  if (n > 0 && reader.seek_section("global_defines")) {
    while (read < n && reader.next()) {
      etc::ParsedLine line = reader.parsed();
      if (line.kind != etc::LineKind::kHeader) continue;
      if (!store_name(&names[read], line.name)) {
        free_name_list(names, read);
        return -1;
      }
      ++read;
    }
  }
  if (read < n) {
    free_name_list(names, read);
    return -3;
  }
  return 0;
}

int ReadWindowSectionNamesFromEtc(int n, char** names) {
  if (!names || n < 0 || !hSysEtc) return -1;
  const EtcObject& etc = *hSysEtc;
  int first = etc.section_count;
  for (int i = 0; i < etc.section_count; ++i) {
    if (etc.sections[i].name && std::strcmp(etc.sections[i].name, "global_defines") == 0) {
      first = i + 1;
      break;
    }
  }
  int named = 0;
  for (int i = first; i < etc.section_count; ++i) named += etc.sections[i].name != nullptr;
  if (named != n) return -3;
  int read = 0;
  for (int i = first; i < etc.section_count; ++i) {
    if (!etc.sections[i].name) continue;
    if (!store_name(&names[read], etc.sections[i].name)) {
      free_name_list(names, read);
      return -1;
    }
    ++read;
  }
  return 0;
}
