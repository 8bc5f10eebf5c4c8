// Loading the configured TrueType fonts at start-up and unloading them.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "gfx/font/truetype_font.h"

#include FT_TRUETYPE_TABLES_H

#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_config.h"
#include "gfx/font/font_name.h"
#include "lumgui/charset.h"
#include "lumgui/etc.h"

namespace {

// Reads the numbered entries of the configuration, opens a face for each one the language mask
// allows and puts its device fonts on the lists. Loading runs in two phases: faces are first
// collected locally, and only when all have opened are they listed and handed to g_faces, so a
// failed entry leaves none of the new ones on a list. The lists hold plain pointers into the
// LoadedFace objects, which g_faces owns until shut_down_engine frees them and then the library.
constexpr const char* kTrueTypeSection = "truetypefonts";
constexpr int kFaceNameSize = 128;  // 127 characters
constexpr int kFacePathSize = 1024;
// Entries after these are never loaded; entry 0 is loaded with any languages.
constexpr int kEntries = 3;

// One configured face: its device font for the first charset of the name,
// and a copy for every further charset a charset knows.
struct LoadedFace {
  // Starts with a null face, which the destructor takes to mean there is nothing to close.
  TrueTypeFaceRecord record{};
  // Its data points at record in the same object, so a LoadedFace must not move; it is therefore
  // held by unique_ptr.
  DevFont dev{};
  std::vector<std::unique_ptr<DevFont>> copies;
  ~LoadedFace() {
    if (record.face) FT_Done_Face(record.face);
  }
};

// Null while no engine is running; a later load reuses a library that is still there.
FT_Library g_library;
std::vector<std::unique_ptr<LoadedFace>> g_faces;

const Charset* first_charset(const char* name) {
  char charset[LOGFONT_NAME_SIZE];
  return ParseFontNameCharset(name, charset, sizeof charset) ? FindCharsetByName(charset) : nullptr;
}

// Returns null on the first step that fails; the unique_ptr then closes whatever face was opened.
std::unique_ptr<LoadedFace> load_face_entry(int entry) {
  auto face = std::make_unique<LoadedFace>();
  char name[kFaceNameSize];
  char path[kFacePathSize];
  if (!ReadNumberedFontKey(kTrueTypeSection, "name%d", entry, name, sizeof name)) return nullptr;
  const Charset* charset = first_charset(name);
  if (!charset || !ReadNumberedFontKey(kTrueTypeSection, "fontfile%d", entry, path, sizeof path)) return nullptr;
  if (FT_New_Face(g_library, path, 0, &face->record.face) != 0) {
    // Makes sure the destructor does not close a face that was never opened.
    face->record.face = nullptr;
    return nullptr;
  }
  if (!SetUpTrueTypeFace(&face->record)) return nullptr;
  std::snprintf(face->dev.name, sizeof face->dev.name, "%s", name);
  face->dev.operations = &TrueTypeFontOps;
  face->dev.charset = charset;
  face->dev.data = &face->record;
  face->record.loaded = true;
  return face;
}

// The face's device font, then one per further charset of its name.
void add_to_lists(LoadedFace* face) {
  AddDevFont(&face->dev);
  char list[CHARSET_LIST_SIZE];
  if (!ParseFontNameCharsetList(face->dev.name, list, sizeof list)) return;
  char name[LOGFONT_NAME_SIZE];
  // Starts at 1 because face->dev already serves the first charset.
  for (int k = 1; ParseCharsetListItem(list, k, name, sizeof name); ++k) {
    const Charset* charset = FindCharsetByName(name);
    // An unknown charset is skipped and does not fail the entry.
    if (!charset) continue;
    // The copy shares name, operations and face record; only the charset differs.
    auto copy = std::make_unique<DevFont>(face->dev);
    copy->charset = charset;
    AddDevFont(copy.get());
    face->copies.push_back(std::move(copy));
  }
}

void shut_down_engine() {
  // Faces go before the library, since FT_Done_FreeType destroys any that remain and closing them
  // afterwards would touch freed memory.
  g_faces.clear();
  if (g_library) FT_Done_FreeType(g_library);
  g_library = nullptr;
}

}  // namespace

bool TrueTypeFontAvailable(uint64_t language_mask, int entry) {
  // A language number is a bit position in the mask and -1 means no condition: entry 1 needs bit
  // 24, entry 2 bit 26.
  static constexpr int kEntryLanguages[kEntries] = {-1, 24, 26};
  if (entry < 0 || entry >= kEntries) return false;
  const int language = kEntryLanguages[entry];
  return language < 0 || (language_mask >> language & 1);
}

bool SetUpTrueTypeFace(TrueTypeFaceRecord* record) {
  FT_Face face = record->face;
  record->kerning = FT_HAS_KERNING(face);
  record->char_map = nullptr;
  // Only maps the file holds count: the engine makes up a Unicode map of
  // its own (format -1) for a face that lacks one.
  for (int i = 0; i < face->num_charmaps && !record->char_map; ++i) {
    const FT_CharMap map = face->charmaps[i];
    const bool unicode =
        (map->platform_id == 3 && map->encoding_id == 1) || (map->platform_id == 0 && map->encoding_id == 0);
    if (unicode && FT_Get_CMap_Format(map) >= 0) record->char_map = map;
  }
  // Selecting the map here makes later FT_Get_Char_Index calls read their codes as Unicode.
  if (!record->char_map || FT_Set_Charmap(face, record->char_map) != 0) return false;
  // A face of 3000 glyphs gives 255, one of 100 gives 99.
  record->last_glyph_index = int(std::min<FT_Long>(face->num_glyphs - 1, 255));
  return true;
}

int LoadTrueTypeFonts(uint64_t language_mask) {
  int count = 0;
  if (GetIntValueFromSysConfig(kTrueTypeSection, "font_number", &count) != 0) return 0;
  if (count <= 0) return 1;
  if (!g_library && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    return 0;
  }
  std::vector<std::unique_ptr<LoadedFace>> loaded;
  for (int i = 0; i < std::min(count, kEntries); ++i) {
    if (!TrueTypeFontAvailable(language_mask, i)) continue;
    std::unique_ptr<LoadedFace> face = load_face_entry(i);
    if (!face) {
      // The local faces are closed before the engine they came from is shut down.
      loaded.clear();
      shut_down_engine();
      return 0;
    }
    loaded.push_back(std::move(face));
  }
  for (auto& face : loaded) {
    add_to_lists(face.get());
    // Moving the unique_ptr leaves the object where it is, so the pointers just listed stay valid.
    g_faces.push_back(std::move(face));
  }
  return 1;
}

void UnloadTrueTypeFonts() {
  shut_down_engine();
  FreeTrueTypeRenderBuffer();
}

FT_Library TrueTypeLibrary() { return g_library; }
