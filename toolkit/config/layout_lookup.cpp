// Look-ups of the loaded layout by page key and control or picture key,
// through indexes built once the records are read: pages call them from
// hundreds of places each time they open.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/app_services.h"
#include "config/layout_store.h"

namespace layout {

namespace {

// Answers queries against the loaded LayoutStore, giving 1 for a hit and 0 otherwise.
// build_indexes hashes page keys and control names; the Get functions turn the page key into a
// page number, then look among that page's records. Controls are found through per-page maps,
// while pictures are compared one by one in copy_picture. The maps hold views of strings inside
// the store, so they must be rebuilt after those strings move or change. The auxiliary look-ups
// also need two local outputs.
constexpr char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::string_view kAuxPages[] = {
    "login",     "defaultpasswd", "mainmenu",       "playback", "preview",   "ptzcontrol", "ptzmenu",   "ptzset",
    "setpasswd", "lock",          "alarmexception", "commons",  "panelopen", "sidebar",    "ptzstatus",
};

bool two_outputs() { return DeviceCapabilities().local_outputs >= 2; }

// The view points into the record itself, so it is good only while the table keeps that record in
// place.
std::string_view name_of(const ControlLayout& record) {
  return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

int find_page(const ExactIndex& index, const char* page) {
  auto it = index.find(page);
  return it == index.end() ? -1 : it->second;
}

int copy_picture(std::span<const BitmapLayout> pictures, const char* picture, Bitmap* bitmap) {
  for (const BitmapLayout& record : pictures) {
    if (std::strcmp(record.name, picture) == 0) {
      *bitmap = record.picture;
      return 1;
    }
  }
  return 0;
}

}  // namespace

// FNV-1a over the folded bytes.
size_t FoldedHash::operator()(std::string_view s) const noexcept {
  size_t h = 14695981039346656037ull;
  // Folding before the xor gives "Login" and "LOGIN" one hash, as the map needs for keys that
  // FoldedEqual calls equal. The unsigned cast keeps bytes above 0x7F from being sign-extended.
  for (char c : s) h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ull;
  return h;
}

bool FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  // The size check must come first: std::equal takes its length from a alone and would read past a
  // shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

bool is_aux_page(std::string_view page) {
  FoldedEqual equal;
  return std::any_of(std::begin(kAuxPages), std::end(kAuxPages),
                     [&](std::string_view aux) { return equal(aux, page); });
}

// emplace keeps the first record of a key, so look-ups find the first match.
void LayoutStore::build_indexes() {
  const size_t pages = LayoutWindowNames.size();
  page_folded.clear();
  page_exact.clear();
  page_folded.reserve(pages);
  page_exact.reserve(pages);
  for (size_t i = 0; i < pages; ++i) {
    // With sections "Login" and "login" in that order, page_folded holds one entry, 0, while
    // page_exact holds 0 and 1.
    page_folded.emplace(LayoutWindowNames[i], static_cast<int>(i));
    page_exact.emplace(LayoutWindowNames[i], static_cast<int>(i));
  }
  control_folded.assign(pages, FoldedIndex{});
  aux_control_exact.assign(pages, ExactIndex{});
  for (size_t page = 0; page < pages; ++page) {
    auto index_page = [](auto& index, const std::vector<Stretch>& where, const std::vector<ControlLayout>& table,
                         size_t page) {
      // With one output aux_controls is never laid out and has no stretches, so each auxiliary map
      // stays empty.
      if (page >= where.size()) return;
      const Stretch& s = where[page];
      index.reserve(static_cast<size_t>(s.count));
      // r counts through the whole table, not the page: a stretch of first 5 and count 3 stores 5,
      // 6 and 7, which the look-ups use directly as record indexes.
      for (int r = s.first; r < s.first + s.count; ++r) index.emplace(name_of(table[static_cast<size_t>(r)]), r);
    };
    index_page(control_folded[page], controls, ControlLayouts, page);
    index_page(aux_control_exact[page], aux_controls, AuxControlLayouts, page);
  }
}

}  // namespace layout

using layout::LayoutStore;

int GetControlLayout(const char* page, const char* control, ControlLayout** record) {
  LayoutStore* store = layout::loaded_store();
  if (store && page && control) {
    auto found_page = store->page_folded.find(page);
    if (found_page != store->page_folded.end()) {
      const layout::FoldedIndex& controls = store->control_folded[static_cast<size_t>(found_page->second)];
      auto found = controls.find(control);
      if (found != controls.end()) {
        if (record) *record = &store->ControlLayouts[static_cast<size_t>(found->second)];
        return 1;
      }
    }
  }
  // A miss still sets *record, to the first control of the whole table or to null when there is
  // none, so the return value alone tells a hit.
  if (record) *record = store && !store->ControlLayouts.empty() ? store->ControlLayouts.data() : nullptr;
  return 0;
}

int GetAuxControlLayout(const char* page, const char* control, ControlLayout** record) {
  LayoutStore* store = layout::loaded_store();
  if (!store || !page || !control || !layout::two_outputs() || !layout::is_aux_page(page)) return 0;
  // is_aux_page ignores case, but this index and the control index do not, so the page key must
  // match its section's spelling. On a miss *record keeps its old value.
  int index = layout::find_page(store->page_exact, page);
  if (index < 0) return 0;
  const layout::ExactIndex& controls = store->aux_control_exact[static_cast<size_t>(index)];
  auto found = controls.find(control);
  if (found == controls.end()) return 0;
  if (record) *record = &store->AuxControlLayouts[static_cast<size_t>(found->second)];
  return 1;
}

int GetLayoutBitmap(const char* page, const char* picture, Bitmap* bitmap) {
  LayoutStore* store = layout::loaded_store();
  if (!store || !page || !picture || !bitmap) return 0;
  if (layout::is_menu_section(page)) return layout::copy_picture(store->MenuBitmapLayouts, picture, bitmap);
  int index = layout::find_page(store->page_exact, page);
  return index < 0 ? 0 : layout::copy_picture(store->page_bitmaps(index), picture, bitmap);
}

int GetAuxLayoutBitmap(const char* page, const char* picture, Bitmap* bitmap) {
  LayoutStore* store = layout::loaded_store();
  if (!store || !page || !picture || !bitmap || !layout::two_outputs()) return 0;
  // The menu sections are not in kAuxPages, so they must be handled before the is_aux_page test,
  // which would turn them away.
  if (layout::is_menu_section(page)) return layout::copy_picture(store->aux_menu_bitmaps(), picture, bitmap);
  if (!layout::is_aux_page(page)) return 0;
  int index = layout::find_page(store->page_exact, page);
  return index < 0 ? 0 : layout::copy_picture(store->aux_page_bitmaps(index), picture, bitmap);
}
