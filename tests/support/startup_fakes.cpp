/*
 * Builds start-up step tables whose entries add their names to one shared list, calls(). A single
 * macro lists the entries and is expanded with different STEP and ACTION macros, once for fakes
 * and once for wrappers around the real steps. The entries are lambdas without captures, as plain
 * function pointers require, so what they need when they run lives in g_failing and g_real.
 * Building a table clears the list, so names must be read before the next one is built.
 */
#include "support/startup_fakes.h"

#include <cstring>

#include "support/test_app.h"

namespace startup_fakes {
namespace {

// Read when a fake runs, not when its table is built: a later recording_steps call also changes
// which step fails in tables made earlier.
std::string g_failing;

// The name is recorded before the result is decided, so a failing step shows up in calls() as
// well.
bool record_step(const char* name) {
  calls().push_back(name);
  return g_failing != name;
}

// Actions return nothing, so naming one as the failing entry has no effect.
void record_action(const char* name) { calls().push_back(name); }

}  // namespace

std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

// Every entry of the step table, in its order, with its kind.
#define LUMGUI_STARTUP_ENTRIES(STEP, ACTION) \
  ACTION(InitLanguageSupport)                \
  STEP(InitFixStrHeap)                       \
  STEP(InitGraphics)                         \
  ACTION(InstallDefaultProcs)                \
  STEP(LoadSystemEtc)                        \
  ACTION(LoadMouseSpeed)                     \
  STEP(InitFontSystem)                       \
  STEP(InitDCSystem)                         \
  STEP(LoadWindowElementColors)              \
  STEP(LoadExtraColors)                      \
  STEP(LoadImeConfig)                        \
  STEP(LoadLayout)                           \
  ACTION(LoadStockBitmaps)                   \
  STEP(InitEventSystem)                      \
  ACTION(CreateCursorLock)                   \
  STEP(InitCursorSystem)                     \
  STEP(InitMenuHeaps)                        \
  STEP(RegisterBuiltinControls)              \
  STEP(InitAcceleratorHeaps)                 \
  STEP(StartSystemThreads)                   \
  STEP(InitDesktopManager)                   \
  ACTION(BuildCharWidthCache)                \
  STEP(SetupRefreshQueue)                    \
  ACTION(SetDefaultKeyboardLayout)           \
  ACTION(ShowStartCursor)                    \
  ACTION(UnloadSystemEtc)                    \
  STEP(ReloadCaptionsWhenPending)            \
  STEP(LoadLanguageNames)                    \
  ACTION(TerminateFontSystem)                \
  ACTION(TerminateDCSystem)                  \
  ACTION(TerminateCursorSystem)              \
  ACTION(TerminateInputEngine)               \
  ACTION(QuitVideoDevice)                    \
  ACTION(FreeLayout)                         \
  ACTION(UnloadSystemBitmapsAndIcons)        \
  ACTION(TerminateDesktopManager)            \
  ACTION(TerminateAcceleratorHeaps)          \
  ACTION(TermControlClasses)                 \
  ACTION(TermMenuHeaps)                      \
  ACTION(TerminateFixStrHeap)

// The text compared and recorded is made from the member's own name, so the two cannot drift
// apart. An entry named as missing is not assigned and keeps its null.
#define LUMGUI_FAKE_STEP(entry) \
  if (missing != #entry) s.entry = [] { return record_step(#entry); };
#define LUMGUI_FAKE_ACTION(entry) \
  if (missing != #entry) s.entry = [] { record_action(#entry); };

StartupSteps recording_steps(const std::string& failing, bool keep_threads, const std::string& missing) {
  g_failing = failing;
  calls().clear();
  // The braces set every entry to null, which is what a skipped entry relies on.
  StartupSteps s{};
  LUMGUI_STARTUP_ENTRIES(LUMGUI_FAKE_STEP, LUMGUI_FAKE_ACTION)
  if (keep_threads) {
    // The real entries replace the fakes, so they do not appear in calls(), and naming
    // StartSystemThreads as failing or missing has no effect here. SetupRefreshQueue keeps its
    // fake when the real table has none.
    StartupSteps real = real_startup_steps();
    s.StartSystemThreads = real.StartSystemThreads;
    if (real.SetupRefreshQueue) s.SetupRefreshQueue = real.SetupRefreshQueue;
  }
  return s;
}

StartupStateGuard::StartupStateGuard()
    : steps_(startup_steps),
      caps_(test_app::caps()),
      outputs_{test_app::main_output(), test_app::aux_output(), test_app::current_output()} {}

StartupStateGuard::~StartupStateGuard() {
  startup_steps = steps_;
  test_app::caps() = caps_;
  test_app::main_output() = outputs_[0];
  test_app::aux_output() = outputs_[1];
  test_app::current_output() = outputs_[2];
}

namespace {
// The wrappers call through this copy each time they run, so it has to outlast the tables made
// from it.
StartupSteps g_real;
}  // namespace

// The null test is made while the table is built, so a wrapper exists only where there is a real
// step to call. The step's own result is passed on.
#define LUMGUI_TRACE_STEP(entry) \
  if (g_real.entry)              \
    s.entry = [] {               \
      record_action(#entry);     \
      return g_real.entry();     \
    };
#define LUMGUI_TRACE_ACTION(entry) \
  if (g_real.entry)                \
    s.entry = [] {                 \
      record_action(#entry);       \
      g_real.entry();              \
    };

StartupSteps recording_real_steps() {
  // Must be filled before the macros below expand, since they test its entries.
  g_real = real_startup_steps();
  calls().clear();
  StartupSteps s{};
  LUMGUI_STARTUP_ENTRIES(LUMGUI_TRACE_STEP, LUMGUI_TRACE_ACTION)
  return s;
}

// Every entry of the table is a function pointer, so entries can be merged
// as words without naming each.
StartupSteps real_steps_over_fakes() {
  // The table is handled as an array of pointer-sized words, so its size must be a whole number of
  // them.
  static_assert(sizeof(StartupSteps) % sizeof(void*) == 0);
  constexpr size_t kEntries = sizeof(StartupSteps) / sizeof(void*);
  // Building the fakes also clears calls() and resets g_failing.
  const StartupSteps real_table = real_startup_steps(), fake_table = recording_steps("", true);
  uintptr_t real[kEntries], fake[kEntries];
  // Copied with memcpy, since reading the struct through a pointer to integers would break the
  // aliasing rules.
  std::memcpy(real, &real_table, sizeof real);
  std::memcpy(fake, &fake_table, sizeof fake);
  // A null entry reads as the word 0. Real entries {A, 0, C} with fakes {a, b, c} become {A, b,
  // C}.
  for (size_t i = 0; i < kEntries; ++i)
    if (!real[i]) real[i] = fake[i];
  StartupSteps merged;
  std::memcpy(&merged, real, sizeof merged);
  return merged;
}

}  // namespace startup_fakes
