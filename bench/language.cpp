// The cost of the language work the menus wait for: building the character
// width cache of the system fonts, and a whole language switch from the
// settings page (system fonts remade, width cache rebuilt, captions reloaded
// from the language's string file), English to Russian and back. Run from the
// build tree's bin folder, so that ../guiRes/tarsaRes is the resource tree.
#include <benchmark/benchmark.h>

#include "gfx/font/font_system.h"
#include "gfx/font/text_internal.h"
#include "lumgui.h"
#include "memory_screen.h"
#include "window/language_switch_ops.h"

namespace {

// English and indexes 2 to 29, what the language support offers.
constexpr uint64_t kOffered = 0x3FFFFFFD;

// The font system and the layout of the generated tree, once.
bool StartLanguages() {
  static const bool started = [] {
    static MemoryScreen screen(1024, 768);
    if (LoadSystemEtc() != 1 || InitFontSystem(kOffered) != 1) return false;
    InstallLanguageSwitchOps();
    if (LoadLayout() != 1) return false;
    UnloadSystemEtc();  // string-file captions are read from the files
    return true;
  }();
  return started;
}

void BM_BuildCharWidthCache(benchmark::State& state) {
  if (!StartLanguages()) return state.SkipWithError("no resource tree: run from the build's bin folder");
  for (auto _ : state) {
    ResetCharWidthCache();
    BuildCharWidthCache();
  }
}
BENCHMARK(BM_BuildCharWidthCache)->Unit(benchmark::kMicrosecond);

// One iteration is two switches: to Russian and back to English.
void BM_LanguageSwitchThereAndBack(benchmark::State& state) {
  if (!StartLanguages()) return state.SkipWithError("no resource tree: run from the build's bin folder");
  for (auto _ : state) {
    if (SetValueToSysEtc("menuinfo", "language", "20") != 0 || SetValueToSysEtc("menuinfo", "language", "1") != 0)
      return state.SkipWithError("a switch failed");
  }
  SetLangSwitchState(0);
}
BENCHMARK(BM_LanguageSwitchThereAndBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
