// Layout files of any content, loaded through the configuration object as
// start-up loads them and line by line from the file: every load answers 0
// or 1 and leaves nothing behind on 0, every look-up stays inside the
// records, and freeing the layout gives every picture back.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/layout_graphics.h"
#include "config/layout_store.h"
#include "fuzz_scratch.h"
#include "lumgui.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "layout_file: %s\n", what);
  abort();
}

// Pictures never touch the file system: any non-empty path loads as a small
// bitmap, and the pictures held are counted.
int g_pictures = 0;

const LayoutGraphicsOps kFakeGraphics = {
    [](Bitmap* bitmap, const char* path) {
      size_t n = std::strlen(path);
      if (n == 0) return -1;
      bitmap->width = static_cast<uint32_t>(n % 8 + 1);
      bitmap->height = 1;
      bitmap->pitch = bitmap->width;
      bitmap->bytes_per_pixel = 1;
      bitmap->pixels = static_cast<uint8_t*>(std::calloc(bitmap->width, 1));
      ++g_pictures;
      return 0;
    },
    [](Bitmap* bitmap) {
      std::free(bitmap->pixels);
      --g_pictures;
    },
    [](uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; },
    [](int* width, int* height) {
      *width = 1024;
      *height = 768;
    },
};

fuzz_scratch::Directory& scratch() {
  static fuzz_scratch::Directory s("layout");
  static int ready = [] {
    SetLayoutGraphicsOps(&kFakeGraphics);
    return InitFixStrHeap();
  }();
  (void)ready;
  return s;
}

void write_bytes(const std::string& path, const uint8_t* data, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  check(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && close(fd) == 0, "writing the input");
}

std::string upper(const char* s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

void check_record_in(const ControlLayout* record, const std::vector<ControlLayout>& table, const char* what) {
  check(!table.empty() && record >= table.data() && record < table.data() + table.size(), what);
}

// Every record is found again under its own keys, and what is found lies in
// the tables.
void look_up_everything() {
  layout::LayoutStore* store = layout::loaded_store();
  check(store != nullptr, "a load that succeeded left no layout");
  const size_t pages = store->LayoutWindowNames.size();
  check(pages == store->WindowLayouts.size(), "pages and window records differ");
  for (size_t p = 0; p < pages; ++p) {
    const char* page = store->LayoutWindowNames[p].c_str();
    const std::string folded_page = upper(page);
    // A later page of the same key is never reached; the menu sections'
    // names reach the menu pictures.
    const bool first_folded = store->page_folded.find(page)->second == static_cast<int>(p);
    const bool first_exact = store->page_exact.find(page)->second == static_cast<int>(p) &&
                             std::strcmp(page, "popupmenu") != 0 && std::strcmp(page, "startmenu") != 0;
    for (const ControlLayout& r : store->page_controls(static_cast<int>(p))) {
      check(std::memchr(r.name, '\0', sizeof r.name) && std::memchr(r.class_name, '\0', sizeof r.class_name),
            "a record's key or class is not terminated");
      ControlLayout* found = nullptr;
      int hit = GetControlLayout(folded_page.c_str(), upper(r.name).c_str(), &found);
      check(hit == 1 || !first_folded, "a control is not found");
      if (hit) check_record_in(found, store->ControlLayouts, "a control found outside the table");
      found = nullptr;
      if (GetAuxControlLayout(page, r.name, &found)) check_record_in(found, store->AuxControlLayouts, "aux record");
    }
    for (const BitmapLayout& r : store->page_bitmaps(static_cast<int>(p))) {
      Bitmap picture{};
      check(GetLayoutBitmap(page, r.name, &picture) == 1 || !first_exact, "a picture is not found");
      GetAuxLayoutBitmap(page, r.name, &picture);
    }
    std::vector<ControlLayout> copy(store->page_controls(static_cast<int>(p)).size() + 1);
    check(CopyWindowControlLayouts(static_cast<int>(p), 1 << 20, copy.data()) == 1, "copy refused");
  }
  Bitmap picture{};
  for (const BitmapLayout& r : store->MenuBitmapLayouts) {
    GetLayoutBitmap("popupmenu", r.name, &picture);
    GetAuxLayoutBitmap("startmenu", r.name, &picture);
  }
  ControlLayout* record = nullptr;
  GetControlLayout("mainmenu", "btn_ok", &record);
  char path[LAYOUT_PATH_MAX];
  GetLayoutFilePath(path);
}

void load_and_free(bool through_object) {
  if (through_object) {
    hSysEtc = LoadEtcFile(ETCFILEPATH);
    check(hSysEtc != nullptr, "a readable file did not load");
  }
  int loaded = LoadLayout();
  check(loaded == 0 || loaded == 1, "LoadLayout answers 0 or 1");
  if (loaded) {
    look_up_everything();
  } else {
    check(layout::loaded_store() == nullptr && g_pictures == 0 && !LayoutLoaded, "a failed load left something");
  }
  char* names[4] = {};
  ReadWindowSectionNames(4, names);
  ReadWindowSectionNamesFromEtc(4, names);
  for (char* name : names) std::free(name);
  LoadMouseSpeed();
  UnloadSystemEtc();
  FreeLayout();
  check(g_pictures == 0, "pictures left after FreeLayout");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz_scratch::Directory& s = scratch();
  std::string in = s.file("1024x768.cfg");
  write_bytes(in, data, size);
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", in.c_str());
  // The outputs and the device language come from the input's size and
  // first byte, so that the seeds reach every table.
  static const int kLanguages[] = {1, 2, 20};
  GetAppServices().device_caps->local_outputs = static_cast<uint8_t>(size % 3);
  GetAppServices().device_info->language = kLanguages[size ? data[0] % 3 : 0];
  load_and_free(true);
  load_and_free(false);
  unlink(in.c_str());
  ETCFILEPATH[0] = '\0';
  return 0;
}
