// The cost of one control look-up in a generated layout of 3,000 controls
// (30 pages of 100), keys spelt in another case than the file's, the way
// pages ask for them; and of a miss, which every missing optional control
// costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lumgui.h"

namespace {

// Writes a synthetic layout file, loads it through the toolkit once and times GetControlLayout
// over a prepared list of queries. Both benchmarks go through LookUp, which makes sure the layout
// is loaded and builds its keys before the timed loop starts. The loaded layout is process-wide
// state that the two share.
constexpr int kPages = 30;
constexpr int kControlsPerPage = 100;

std::string page_key(int page) { return "page_" + std::to_string(page); }
std::string control_key(int page, int control) {
  return "ctrl_" + std::to_string(page) + "_" + std::to_string(control) + "_button";
}

std::string layout_text() {
  std::string text;
  // The pieces may be views into temporary strings such as page_key(p); those live until the end
  // of the whole add call, and the text is copied before then.
  auto add = [&text](std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) text.append(piece);
  };
  add({"[system]\ngal_engine=windib\n[menuinfo]\nwin_number=", std::to_string(kPages),
       "\nlanguage_num=2\nwin_width=1024\nwin_height=768\nwin_bkcolor=0\nmanufactor=0\n[global_defines]\n"});
  for (int p = 0; p < kPages; ++p) {
    add({"[", page_key(p), "]\ncontrolnumber=", std::to_string(kControlsPerPage),
         "\ncaption_lang0=Page\ncaption_lang1=Page\n"});
    for (int c = 0; c < kControlsPerPage; ++c) {
      const std::string key = control_key(p, c);
      add({key, "=button\n", key, "_cap0=Caption\n", key, "_cap1=Caption\n", key, "_x=10\n", key, "_y=20\n", key,
           "_w=80\n", key, "_h=26\n"});
    }
    add({"bmpnumber=0\n"});
  }
  return text;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

// Loads the layout once, from a file in a scratch directory.
bool LoadGeneratedLayout() {
  // The static runs this once per process and keeps a failure too, so the second benchmark does
  // not try again.
  static const bool loaded = [] {
    char dir[] = "/tmp/lumgui-bench-layout-XXXXXX";
    if (!mkdtemp(dir)) return false;
    std::string path = std::string(dir) + "/1024x768.cfg";
    FILE* fp = std::fopen(path.c_str(), "w");
    if (!fp) return false;
    std::string text = layout_text();
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fclose(fp);
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    hSysEtc = LoadEtcFile(path.c_str());
    // The result is held until the file is gone, so a failed load cleans up as well; rmdir needs
    // an empty directory, hence the remove before it.
    int ok = LoadLayout();
    UnloadSystemEtc();
    std::remove(path.c_str());
    rmdir(dir);
    return ok == 1;
  }();
  return loaded;
}

struct Query {
  std::string page, control;
};

// Random controls, page keys in upper case and control keys as written.
std::vector<Query> Queries(bool hits) {
  std::mt19937 random(7);
  std::vector<Query> queries;
  for (int i = 0; i < 4096; ++i) {
    int p = static_cast<int>(random() % kPages), c = static_cast<int>(random() % kControlsPerPage);
    // A miss names an existing page, so only the control is unknown: PAGE_3 with
    // ctrl_3_42_button_missing.
    queries.push_back({upper(page_key(p)), hits ? control_key(p, c) : control_key(p, c) + "_missing"});
  }
  return queries;
}

void LookUp(benchmark::State& state, bool hits) {
  if (!LoadGeneratedLayout()) {
    state.SkipWithError("the generated layout did not load");
    return;
  }
  const std::vector<Query> queries = Queries(hits);
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    // The mask relies on Queries making 4096 entries, a power of two: look-up 4096 wraps round to
    // query 0.
    const Query& q = queries[i++ & 4095];
    ControlLayout* record = nullptr;
    found += GetControlLayout(q.page.c_str(), q.control.c_str(), &record);
    benchmark::DoNotOptimize(record);
  }
  // A hit must add 1 and a miss 0, so 1000 iterations must sum to 1000 or to 0.
  if (found != (hits ? static_cast<int>(state.iterations()) : 0)) state.SkipWithError("wrong look-up result");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_GetControlLayout(benchmark::State& state) { LookUp(state, true); }
void BM_GetControlLayoutMiss(benchmark::State& state) { LookUp(state, false); }

BENCHMARK(BM_GetControlLayout);
BENCHMARK(BM_GetControlLayoutMiss);

}  // namespace

BENCHMARK_MAIN();
