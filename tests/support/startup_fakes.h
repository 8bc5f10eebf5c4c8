// Fake start-up steps that record their calls, so that tests can start the
// toolkit without some of its units, or make one step fail.
#pragma once
#include <string>
#include <vector>

#include "lumgui.h"
#include "window/startup_steps.h"

namespace startup_fakes {

// Names of the entries called since the last install, in call order.
std::vector<std::string>& calls();
// Every entry of the table becomes a recording fake that succeeds, except
// the one named failing, which fails, and the one named missing, which stays
// null. The real StartSystemThreads is kept when keep_threads is set (with a
// fake desktop manager).
StartupSteps recording_steps(const std::string& failing = "", bool keep_threads = false,
                             const std::string& missing = "");

// The real steps, each recording its name in calls() before it runs;
// entries null in the real table stay null.
StartupSteps recording_real_steps();

// The real steps, with the recording fakes of recording_steps ("",
// keep_threads) in the entries null in the real table.
StartupSteps real_steps_over_fakes();

// Saves the step table, the device capabilities and the output ids, and
// puts them back when it goes.
class StartupStateGuard {
 public:
  StartupStateGuard();
  ~StartupStateGuard();

 private:
  StartupSteps steps_;
  DeviceCaps caps_;
  int outputs_[3];
};

}  // namespace startup_fakes
