// The loaded layout as the toolkit's own modules see it: the record tables,
// where each page's records lie in them, the look-up indexes, and the record
// readers the loader and the caption reload share.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lumgui/layout.h"

// Set once the control records have been read: from then on the readers
// take the captions of languages with an index of 2 or more from the
// language string file (GetLayoutFilePath).
extern int LayoutLoaded;
// Set by LoadLayout when the configured language's captions must come from
// a language string file; start-up then reloads the captions.
extern int CaptionReloadPending;

namespace layout {

// Where a page's records lie in one table.
struct Stretch {
  int first = 0;
  int count = 0;
};

// Page and control keys compared without regard to case (ASCII).
struct FoldedHash {
  size_t operator()(std::string_view s) const noexcept;
};
struct FoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};
// Key -> first index with that key. The keys view the store's own strings.
using FoldedIndex = std::unordered_map<std::string_view, int, FoldedHash, FoldedEqual>;
using ExactIndex = std::unordered_map<std::string_view, int>;

// Everything LoadLayout allocates; freeing it frees the captions and the
// pictures. Tables of the auxiliary output are empty with one output.
struct LayoutStore {
  LayoutStore() = default;
  LayoutStore(const LayoutStore&) = delete;
  LayoutStore& operator=(const LayoutStore&) = delete;
  ~LayoutStore();

  std::vector<std::string> LayoutWindowNames;  // page keys, in section order
  std::vector<WindowLayout> WindowLayouts;     // one per page
  std::vector<ControlLayout> ControlLayouts;
  std::vector<ControlLayout> AuxControlLayouts;
  std::vector<BitmapLayout> BitmapLayouts;
  std::vector<BitmapLayout> AuxBitmapLayouts;
  std::vector<BitmapLayout> MenuBitmapLayouts;     // [popupmenu], then [startmenu]
  std::vector<BitmapLayout> AuxMenuBitmapLayouts;  // empty when shared with the main table
  bool aux_menu_shared = false;

  // Per page, as allocated; a page the auxiliary output cannot show has an
  // empty aux stretch.
  std::vector<Stretch> controls;
  std::vector<Stretch> aux_controls;
  std::vector<Stretch> bitmaps;
  std::vector<Stretch> aux_bitmaps;

  // Built once the records are read (build_indexes).
  FoldedIndex page_folded;
  ExactIndex page_exact;
  std::vector<FoldedIndex> control_folded;    // per page, record index in ControlLayouts
  std::vector<ExactIndex> aux_control_exact;  // per page, record index in AuxControlLayouts

  std::span<ControlLayout> page_controls(int page) { return stretch(ControlLayouts, controls, page); }
  std::span<ControlLayout> aux_page_controls(int page) { return stretch(AuxControlLayouts, aux_controls, page); }
  std::span<BitmapLayout> page_bitmaps(int page) { return stretch(BitmapLayouts, bitmaps, page); }
  std::span<BitmapLayout> aux_page_bitmaps(int page) { return stretch(AuxBitmapLayouts, aux_bitmaps, page); }
  std::span<const BitmapLayout> aux_menu_bitmaps() const {
    return aux_menu_shared ? MenuBitmapLayouts : AuxMenuBitmapLayouts;
  }

  // Rebuilds the look-up indexes from the records; call after records change
  // their keys (a caption reload that rereads whole entries).
  void build_indexes();

 private:
  template <class T>
  static std::span<T> stretch(std::vector<T>& table, const std::vector<Stretch>& where, int page) {
    if (page < 0 || static_cast<size_t>(page) >= where.size()) return {};
    return std::span<T>(table).subspan(static_cast<size_t>(where[page].first), static_cast<size_t>(where[page].count));
  }
};

// The loaded layout, or null.
LayoutStore* loaded_store();

// The pages the auxiliary output can show, compared without regard to case.
bool is_aux_page(std::string_view page);
// The two sections of named pictures that belong to no page.
inline bool is_menu_section(std::string_view section) { return section == "popupmenu" || section == "startmenu"; }

// A record's caption: replaced by a heap copy of text (false, with the old
// caption kept, when memory runs out) or freed.
bool set_caption(ControlLayout* record, std::string_view text);
void free_caption(ControlLayout* record);

}  // namespace layout

// ---- The record readers: from hSysEtc while it is loaded, else from the file
// GetLayoutFilePath names (the auxiliary readers consult hAuxSysEtc, which is
// never loaded, so they read the file).

// controlnumber and bmpnumber (0 when missing) and caption_lang<current
// language index> (cut to 127 bytes) of one page section: 1; 0 when the
// section or the caption is missing.
int ReadWindowLayout(const char* page, WindowLayout* window);
// The n control entries of a page section into consecutive records, with the
// captions of SystemInfo's language; a record read again loses a caption its
// entry no longer gives. While the readers take a language string file
// (language_strings.h) only the records' captions are replaced, one line
// each. 0, or a reader code: -1 the file cannot
// be opened, -2 no such section, -3 language_num missing or (file) a section
// header before the n-th entry is complete, -5 (file) the end of the file
// first, -6 language_num below 1, -9 out of memory. Reading a loaded object
// also ends, with 0, at a "bmpnumber" key or the section's last key.
int LoadControlLayouts(const char* page, int n, ControlLayout* records);
int LoadAuxControlLayouts(const char* page, int n, ControlLayout* records);
// The n picture lines after the section's "bmpnumber" key (every key line of
// [popupmenu] and [startmenu] but a "bmpnumber" one) into consecutive
// records; a picture that does not load is left empty. The number of
// records filled, or -1 / -2 as above.
int LoadLayoutBitmaps(const char* section, int n, BitmapLayout* records);
int LoadAuxLayoutBitmaps(const char* section, int n, BitmapLayout* records);
