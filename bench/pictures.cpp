// The time to load every picture of the generated resource tree as bitmaps
// of a 32-bit screen, the way start-up and the pages load them. Run from the
// build's bin folder, so that ../guiRes/tarsaRes is the tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lumgui.h"
#include "memory_screen.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTree = "../guiRes/tarsaRes";

std::vector<std::string> PictureFiles() {
  std::vector<std::string> files;
  if (!fs::is_directory(kTree)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(kTree)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".png" || ext == ".bmp" || ext == ".gif" || ext == ".jpg") files.push_back(entry.path().string());
  }
  return files;
}

void BM_LoadEveryTreePicture(benchmark::State& state) {
  static MemoryScreen screen(1024, 768);
  const std::vector<std::string> files = PictureFiles();
  if (files.empty()) {
    state.SkipWithError("no resource tree at ../guiRes/tarsaRes: run from the build's bin folder");
    return;
  }
  int64_t pixels = 0;
  for (auto _ : state) {
    pixels = 0;
    for (const std::string& file : files) {
      Bitmap bitmap{};
      if (LoadBitmapFromFile(0, &bitmap, file.c_str()) == 0) pixels += int64_t(bitmap.width) * bitmap.height;
      UnloadBitmap(&bitmap);
    }
  }
  state.counters["files"] = double(files.size());
  state.counters["Mpixels"] = double(pixels) / 1e6;
}
BENCHMARK(BM_LoadEveryTreePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
