// Loading the page layout into its record tables, and freeing it.
#include "config/layout_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/app_services.h"
#include "config/etc_value.h"
#include "config/language_codes.h"
#include "config/layout_graphics.h"
#include "lumgui/etc.h"

// Builds a complete LayoutStore from the configuration and hands it to g_store once the required
// steps have succeeded. LoadLayout drops the old layout, then Loader::run reads the page keys,
// screen settings, language, windows, controls and pictures, and builds the indexes last. Tables
// are filled in two steps: lay_out gives each page a stretch from its count, and fill has a reader
// write the records there. A page's number is its position in LayoutWindowNames and indexes the
// other per-page vectors too. SystemInfo and LayoutLoaded are set on the way and steer the
// readers, so the order of steps matters.
SysInfo SystemInfo = {};
SysInfo AUX_SysInfo = {};
int LayoutLoaded = 0;
int CaptionReloadPending = 0;

namespace layout {

namespace {

constexpr uint32_t kMaxColor = 0xFFFFFF;
constexpr const char* kMenuSections[] = {"popupmenu", "startmenu"};

std::unique_ptr<LayoutStore> g_store;

bool read_int(const char* key, int* value) { return etc::read_config_int("menuinfo", key, value); }

int local_outputs() { return DeviceCapabilities().local_outputs; }

// The page keys after [global_defines]: from hSysEtc while it is loaded.
bool read_page_names(int n, std::vector<std::string>* out) {
  // One slot at least: the readers refuse a null array.
  std::vector<char*> names(static_cast<size_t>(std::max(n, 1)), nullptr);
  int rc = hSysEtc ? ReadWindowSectionNamesFromEtc(n, names.data()) : ReadWindowSectionNames(n, names.data());
  // A negative n never gets here, as both readers refuse it, so begin() + n stays in range.
  if (rc == 0) out->assign(names.begin(), names.begin() + n);
  for (char* name : names) std::free(name);
  return rc == 0;
}

// The menu area centred on the screen, and the background colour as a pixel.
bool read_menu_area() {
  int width = 0, height = 0, screen_width = 0, screen_height = 0;
  if (!read_int("win_width", &width) || !read_int("win_height", &height)) return false;
  screen_size(&screen_width, &screen_height);
  // Refusing a larger area keeps the offsets from going negative; 1280x720 on a 1920x1080 screen
  // gives menu_x 320 and menu_y 180.
  if (width > screen_width || height > screen_height) return false;
  SystemInfo.win_width = width;
  SystemInfo.win_height = height;
  SystemInfo.menu_x = (screen_width - width) / 2;
  SystemInfo.menu_y = (screen_height - height) / 2;
  AUX_SysInfo = SystemInfo;
  int color = 0;
  if (!read_int("win_bkcolor", &color) || color < 0 || static_cast<uint32_t>(color) > kMaxColor) return false;
  SystemInfo.background_pixel = screen_pixel(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return true;
}

// Lays the pages' counts out back to back in one table; false for a negative
// count or a sum above the limit. Pages not chosen get an empty stretch.
template <class Count, class Chosen>
bool lay_out(size_t pages, Count count, Chosen chosen, long long limit, std::vector<Stretch>* where, int* total) {
  where->assign(pages, Stretch{});
  // Counts 3, 0 and 4 give stretches {0,3}, {3,0} and {3,4} and a total of 7. The sum is long long
  // so that adding a large count cannot overflow before the limit is checked.
  long long sum = 0;
  for (size_t i = 0; i < pages; ++i) {
    if (!chosen(i)) continue;
    int n = count(i);
    if (n < 0 || sum + n > limit) return false;
    (*where)[i] = Stretch{static_cast<int>(sum), n};
    sum += n;
  }
  *total = static_cast<int>(sum);
  return true;
}

int section_key_count(const char* section) {
  if (hSysEtc) return GetEtcSectionKeyCount(section);
  FILE* fp = std::fopen(ETCFILEPATH, "r");
  return fp ? CountSectionKeys(fp, section) : -1;
}

class Loader {
 public:
  explicit Loader(LayoutStore& store) : s_(store), pages_(0) {}

  bool run() {
    SystemInfo = SysInfo{};
    int win_number = 0;
    // A negative number passes here but is refused by read_page_names.
    if (!read_int("win_number", &win_number) || win_number > LAYOUT_MAX_PAGES) return false;
    SystemInfo.win_number = win_number;
    if (!read_page_names(win_number, &s_.LayoutWindowNames)) return false;
    pages_ = s_.LayoutWindowNames.size();
    outputs_ = local_outputs();
    if (outputs_ >= 1 && !read_menu_area()) return false;
    choose_language();
    if (!read_int("manufactor", &SystemInfo.manufactor)) return false;
    // Cleared so that the readers take whole entries from the configuration; once it is 1 they may
    // turn to a string file, which holds captions only.
    LayoutLoaded = 0;
    if (!read_windows() || !read_controls()) return false;
    if (outputs_ >= 2) read_aux_controls();
    LayoutLoaded = 1;
    if (!read_pictures()) return false;
    read_menu_pictures();
    s_.build_indexes();
    return true;
  }

 private:
  bool aux_page(size_t i) const { return is_aux_page(s_.LayoutWindowNames[i]); }
  const char* name(size_t i) const { return s_.LayoutWindowNames[i].c_str(); }

  // Captions in a language string file come later; until then English.
  static void choose_language() {
    int code = App().device_info->language;
    if (code <= 0) code = 1;
    SystemInfo.language = code;
    CaptionReloadPending = 0;
    // The readers handle two caption lines per entry, indexes 0 and 1, so a language beyond them
    // loads with code 1 and leaves its captions to a later reload.
    if (LangCodeToIndex(code) >= 2) {
      SystemInfo.language = 1;
      CaptionReloadPending = 1;
    }
  }

  bool read_windows() {
    s_.WindowLayouts.assign(pages_, WindowLayout{});
    // ReadWindowLayout also answers 0 for a page without a caption in the current language, so one
    // such page fails the load.
    for (size_t i = 0; i < pages_; ++i)
      if (!ReadWindowLayout(name(i), &s_.WindowLayouts[i])) return false;
    return true;
  }

  int controls_of(size_t i) const { return s_.WindowLayouts[i].controlnumber; }
  int pictures_of(size_t i) const { return s_.WindowLayouts[i].bmpnumber; }

  // The stretch of each chosen page filled by the reader; false at the first
  // reader error.
  template <class Record, class Reader>
  bool fill(std::vector<Record>& table, const std::vector<Stretch>& where, int total, Reader reader,
            bool aux_pages_only = false) {
    table.assign(static_cast<size_t>(total), Record{});
    for (size_t i = 0; i < pages_; ++i) {
      if (aux_pages_only && !aux_page(i)) continue;
      // Control readers answer 0 and picture readers the number filled, so only negatives are
      // errors. For a count of 0 the pointer may be one past the end, but the readers then write
      // nothing.
      if (reader(name(i), where[i].count, table.data() + where[i].first) < 0) return false;
    }
    return true;
  }

  bool read_controls() {
    int total = 0;
    return lay_out(
               pages_, [this](size_t i) { return controls_of(i); }, [](size_t) { return true; }, LAYOUT_MAX_CONTROLS,
               &s_.controls, &total) &&
           fill(s_.ControlLayouts, s_.controls, total, LoadControlLayouts);
  }

  // The counts were checked with the main table, which holds these pages
  // too; the auxiliary reader's errors do not stop the load.
  void read_aux_controls() {
    int total = 0;
    lay_out(
        pages_, [this](size_t i) { return controls_of(i); }, [this](size_t i) { return aux_page(i); },
        LAYOUT_MAX_CONTROLS, &s_.aux_controls, &total);
    fill(s_.AuxControlLayouts, s_.aux_controls, total, LoadAuxControlLayouts, true);
  }

  // A picture that does not load stays empty; nothing here stops the load
  // but too many pictures.
  bool read_pictures() {
    int total = 0;
    if (!lay_out(
            pages_, [this](size_t i) { return pictures_of(i); }, [](size_t) { return true; }, LAYOUT_MAX_PICTURES,
            &s_.bitmaps, &total)) {
      return false;
    }
    fill(s_.BitmapLayouts, s_.bitmaps, total, LoadLayoutBitmaps);
    if (outputs_ < 2) return true;
    lay_out(
        pages_, [this](size_t i) { return pictures_of(i); }, [this](size_t i) { return aux_page(i); },
        LAYOUT_MAX_PICTURES, &s_.aux_bitmaps, &total);
    if (total > 0) fill(s_.AuxBitmapLayouts, s_.aux_bitmaps, total, LoadAuxLayoutBitmaps, true);
    return true;
  }

  // [popupmenu] first, then [startmenu], each in a stretch of its key count.
  void read_menu_pictures() {
    int counts[2] = {};
    for (int m = 0; m < 2; ++m) counts[m] = std::max(section_key_count(kMenuSections[m]), 0);
    size_t total = static_cast<size_t>(counts[0]) + static_cast<size_t>(counts[1]);
    if (total == 0) return;
    auto fill_menus = [&](std::vector<BitmapLayout>& table, auto reader) {
      table.assign(total, BitmapLayout{});
      reader(kMenuSections[0], counts[0], table.data());
      // Counts of 4 and 6 make a table of 10 with [startmenu] from index 4.
      reader(kMenuSections[1], counts[1], table.data() + counts[0]);
    };
    fill_menus(s_.MenuBitmapLayouts, LoadLayoutBitmaps);
    if (outputs_ < 2) return;
    // When shared, aux_menu_bitmaps() serves the main table and no second set of pictures is
    // loaded.
    s_.aux_menu_shared = MainOutput() != 3;
    if (!s_.aux_menu_shared) fill_menus(s_.AuxMenuBitmapLayouts, LoadAuxLayoutBitmaps);
  }

  LayoutStore& s_;
  size_t pages_;
  int outputs_ = 0;
};

void free_pictures(std::vector<BitmapLayout>& table) {
  for (BitmapLayout& record : table) unload_picture(&record.picture);
}

}  // namespace

// The records hold captions and pictures that the vectors do not release by themselves. This also
// runs for a store left half filled by a failed load.
LayoutStore::~LayoutStore() {
  for (ControlLayout& record : ControlLayouts) free_caption(&record);
  for (ControlLayout& record : AuxControlLayouts) free_caption(&record);
  free_pictures(BitmapLayouts);
  free_pictures(AuxBitmapLayouts);
  free_pictures(MenuBitmapLayouts);
  free_pictures(AuxMenuBitmapLayouts);
}

LayoutStore* loaded_store() { return g_store.get(); }

bool set_caption(ControlLayout* record, std::string_view text) {
  // Copied before the old caption is freed, so a failure leaves the record intact and text may
  // even be a view of the old caption.
  char* caption = static_cast<char*>(std::malloc(text.size() + 1));
  if (!caption) return false;
  text.copy(caption, text.size());
  caption[text.size()] = '\0';
  std::free(record->caption);
  record->caption = caption;
  return true;
}

void free_caption(ControlLayout* record) {
  std::free(record->caption);
  record->caption = nullptr;
}

}  // namespace layout

int LoadLayout() {
  // Freed first, so a failed load leaves no layout at all, not the previous one.
  FreeLayout();
  try {
    auto store = std::make_unique<layout::LayoutStore>();
    if (!layout::Loader(*store).run()) {
      // run may already have set this to 1 before the pictures failed.
      LayoutLoaded = 0;
      return 0;
    }
    // Only the pointer moves; the store stays in place, so the views in its indexes stay valid.
    layout::g_store = std::move(store);
    return 1;
  } catch (const std::bad_alloc&) {
    LayoutLoaded = 0;
    return 0;
  }
}

void FreeLayout() {
  // Record pointers handed out by GetControlLayout and GetAuxControlLayout dangle from here on.
  layout::g_store.reset();
  LayoutLoaded = 0;
}

int CopyWindowControlLayouts(int page, int n, ControlLayout* buffer) {
  layout::LayoutStore* store = layout::loaded_store();
  int pages = store ? static_cast<int>(store->WindowLayouts.size()) : 0;
  if (page < 0 || page >= pages || !buffer || n < 0) return 0;
  std::span<ControlLayout> records = store->page_controls(page);
  // Asking for 10 records of a page with 6 controls copies 6 and still returns 1; the rest of
  // buffer is left as it was.
  size_t count = std::min(static_cast<size_t>(n), records.size());
  // The copies share the store's caption pointers, so the caller must not free them or use them
  // after FreeLayout.
  std::copy_n(records.begin(), count, buffer);
  return 1;
}
