// The PinYin input on the generated table: candidate listings per keystroke
// (every prefix of 50 common words, worst and mean), loading the tables,
// and a key release on the soft keyboard up to the painted candidate line.
// Runs from the build's bin folder, where the resource tree's relative
// paths resolve.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "lumgui.h"
#include "toolkit_start.h"

namespace {

const char* const kWords[] = {
    "nihao",    "zhongguo", "women",      "shenme",   "xiexie",   "pengyou", "gongzuo",   "xuexi",   "shijian",
    "wenti",    "dianhua",  "diannao",    "jintian",  "mingtian", "zuotian", "xiansheng", "xiaojie", "laoshi",
    "xuesheng", "yinwei",   "suoyi",      "keyi",     "zhidao",   "renshi",  "xihuan",    "juede",   "yiqi",
    "yijing",   "haishi",   "danshi",     "ruguo",    "kaishi",   "jieshu",  "shijie",    "guojia",  "chengshi",
    "difang",   "dongxi",   "shuiguo",    "fangjian", "yisheng",  "yiyuan",  "shangdian", "canting", "huoche",
    "feiji",    "luxiang",  "shexiangji", "baojing",  "cipan",
};

void select_chinese(bool on) {
  DeviceInfo info{};
  GetAppServices().get_device_info(&info);
  info.language = on ? 2 : 1;
  GetAppServices().set_device_info(&info);
}

void BM_ListCandidatesPerKeystroke(benchmark::State& state) {
  select_chinese(true);
  if (!LoadImeTables() || CurrentImeTableSlot() != 1) {
    state.SkipWithError("no PinYin table");
    return;
  }
  using Clock = std::chrono::steady_clock;
  // Each prefix's time is its fastest over the iterations, so that a
  // preempted run does not pass for the lookup's own worst case.
  std::vector<long> fastest_ns;
  long total_ns = 0, keystrokes = 0;
  char out[64];
  for (auto _ : state) {
    size_t prefix_index = 0;
    for (const char* word : kWords) {
      ResetImeInput();
      const std::string w = word;
      for (size_t n = 1; n <= w.size(); ++n, ++prefix_index) {
        const std::string prefix = w.substr(0, n);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ImeListCandidates(prefix.c_str(), out, 32, 0));
        const long ns =
            static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
        if (prefix_index == fastest_ns.size()) fastest_ns.push_back(ns);
        fastest_ns[prefix_index] = std::min(fastest_ns[prefix_index], ns);
        total_ns += ns;
        ++keystrokes;
      }
    }
  }
  const long worst_ns = fastest_ns.empty() ? 0 : *std::max_element(fastest_ns.begin(), fastest_ns.end());
  state.counters["keystrokes"] = benchmark::Counter(double(keystrokes) / double(state.iterations()));
  state.counters["mean_us"] = benchmark::Counter(double(total_ns) / double(keystrokes) / 1000.0);
  state.counters["worst_us"] = benchmark::Counter(double(worst_ns) / 1000.0);
  FreeImeTables();
  select_chinese(false);
}
BENCHMARK(BM_ListCandidatesPerKeystroke)->Unit(benchmark::kMillisecond);

void BM_LoadImeTables(benchmark::State& state) {
  select_chinese(true);
  for (auto _ : state) {
    if (!LoadImeTables()) state.SkipWithError("no PinYin table");
    FreeImeTables();
  }
  select_chinese(false);
}
BENCHMARK(BM_LoadImeTables)->Unit(benchmark::kMillisecond);

constexpr LPARAM at(int x, int y) { return MAKE_POINT_PARAM(x, y); }

// Typing "i" after "n" on the PinYin keyboard: the release lists the
// candidates of "ni" and paints the candidate and stroke lines before the
// send returns. Backspace puts the stroke back between rounds.
void BM_KeyReleaseToCandidateLine(benchmark::State& state) {
  select_chinese(true);
  HWND keyboard = GBIMEWindow();
  if (keyboard == HWND_INVALID) {
    state.SkipWithError("no soft keyboard");
    select_chinese(false);
    return;
  }
  SendMessage(keyboard, MSG_SOFT_KEYBOARD_SET, IME_SET_KEYBOARD, KEYBOARD_PINYIN);
  SendMessage(keyboard, MSG_SOFT_KEYBOARD_SHOW, 0, 0);
  const LPARAM n = at(196, 125), i = at(226, 53), back = at(271, 125);
  SendMessage(keyboard, MSG_LEFT_BUTTON_PRESSED, 0, n);
  SendMessage(keyboard, MSG_LEFT_BUTTON_RELEASED, 0, n);
  for (auto _ : state) {
    state.PauseTiming();
    SendMessage(keyboard, MSG_LEFT_BUTTON_PRESSED, 0, i);
    state.ResumeTiming();
    SendMessage(keyboard, MSG_LEFT_BUTTON_RELEASED, 0, i);
    state.PauseTiming();
    SendMessage(keyboard, MSG_LEFT_BUTTON_PRESSED, 0, back);
    SendMessage(keyboard, MSG_LEFT_BUTTON_RELEASED, 0, back);
    state.ResumeTiming();
  }
  pthread_t thread = GetMainWinThread(keyboard);
  SendMessage(keyboard, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(thread, nullptr);
  select_chinese(false);
}
BENCHMARK(BM_KeyReleaseToCandidateLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The resource tree lies at ../guiRes beside the program's folder.
  char self[PATH_MAX] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) > 0) {
    std::string dir(self);
    if (chdir(dir.substr(0, dir.rfind('/')).c_str()) != 0) return 1;
  }
  return RunBenchmarksOnToolkit(argc, argv);
}
