// The table of picture file types, searched in order by extension or by
// signature.
#include "gfx/image/picture_types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "gfx/image/picture_loaders.h"

namespace {

constexpr size_t kExtensionLength = sizeof(BitmapFileType::extension) - 1;

using TypeTable = std::array<BitmapFileType, BITMAP_TYPE_COUNT>;

// The table starts with the loaders of this toolkit; the other entries are
// free for types registered at start-up.
constexpr TypeTable kStartingTable = {{
    {"bmp", InitBMP, LoadBMP, CleanupBMP, SaveBMP, CheckBMP},
    {"gif", InitGIF, LoadGIF, CleanupGIF, nullptr, CheckGIF},
    {"jpg", InitJPEG, LoadJPEG, CleanupJPEG, nullptr, CheckJPEG},
    {"jpeg", InitJPEG, LoadJPEG, CleanupJPEG, nullptr, CheckJPEG},
    {"png", InitPNG, LoadPNG, CleanupPNG, nullptr, CheckPNG},
}};

// Registration belongs to start-up, so the table takes no lock.
TypeTable Table = kStartingTable;

bool Free(const BitmapFileType& t) { return t.extension[0] == '\0'; }

bool SameExtension(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = std::tolower(static_cast<unsigned char>(*a));
    const int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

}  // namespace

const BitmapFileType* FindBitmapFileType(const char* extension) {
  if (!extension || !*extension) return nullptr;
  for (const BitmapFileType& t : Table)
    if (!Free(t) && SameExtension(t.extension, extension)) return &t;
  return nullptr;
}

const BitmapFileType* BitmapFileTypeAt(int index) {
  if (index < 0 || index >= BITMAP_TYPE_COUNT) return nullptr;
  return &Table[size_t(index)];
}

void ResetBitmapFileTypes() { Table = kStartingTable; }

BOOL RegisterBitmapFileType(const char* extension, PictureInitOp init, PictureLoadOp load, PictureCleanupOp cleanup,
                            PictureSaveOp save, PictureCheckOp check) {
  // An empty extension would read as a free entry; a type without its three
  // loading steps could not be run.
  if (!extension || !*extension || !init || !load || !cleanup) return FALSE;
  BitmapFileType entry{};
  const size_t length = std::min(std::strlen(extension), kExtensionLength);
  for (size_t i = 0; i < length; ++i) entry.extension[i] = char(std::tolower(static_cast<unsigned char>(extension[i])));
  entry.init = init;
  entry.load = load;
  entry.cleanup = cleanup;
  entry.save = save;
  entry.check = check;
  // The type's own entry is replaced wherever it stands; else the first free.
  auto slot = std::find_if(Table.begin(), Table.end(), [&](const BitmapFileType& t) {
    return !Free(t) && SameExtension(t.extension, entry.extension);
  });
  if (slot == Table.end()) slot = std::find_if(Table.begin(), Table.end(), Free);
  if (slot == Table.end()) return FALSE;
  *slot = entry;
  return TRUE;
}

const BitmapFileType* CheckBitmapType(RWStream* stream) {
  if (!stream || !stream->seek) return nullptr;
  const long start = stream->seek(stream, 0, RW_SEEK_CUR);
  for (const BitmapFileType& t : Table) {
    if (Free(t) || !t.check) continue;
    const BOOL accepted = t.check(stream);
    stream->seek(stream, start, RW_SEEK_SET);
    if (accepted) return &t;
  }
  return nullptr;
}
