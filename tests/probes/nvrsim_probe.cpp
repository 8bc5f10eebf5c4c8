// The program entry built for tests: main's own code, started with fake
// steps for the units that are not built yet. The argument picks the
// device: "headless" reports no local output, "started" one output.
#include <string>

#include "lumgui.h"
#include "support/startup_fakes.h"

int nvrsim_main();

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  startup_steps = startup_fakes::recording_steps("", true);
  if (mode == "headless") {
    // Runs inside InitGUI, after main has filled the capabilities.
    startup_steps.InitLanguageSupport = [] { GetAppServices().device_caps->local_outputs = 0; };
  } else if (mode != "started") {
    return 2;
  }
  return nvrsim_main();
}
