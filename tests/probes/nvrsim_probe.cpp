// The program entry built for tests: main's own code, started with the real
// steps or with fakes for the units that are not built yet. The argument
// picks the run: "headless" reports no local output, "started" one output
// (both on fakes); "real" runs the real steps and lists, after the
// program's own output, the steps that ran.
#include <cstdio>
#include <string>

#include "lumgui.h"
#include "support/startup_fakes.h"

int nvrsim_main();

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "real") {
    startup_steps = startup_fakes::recording_real_steps();
    int status = nvrsim_main();
    std::printf("steps:");
    for (const std::string& step : startup_fakes::calls()) std::printf(" %s", step.c_str());
    std::printf("\n");
    return status;
  }
  startup_steps = startup_fakes::recording_steps("", true);
  if (mode == "headless") {
    // Runs inside InitGUI, after main has filled the capabilities.
    startup_steps.InitLanguageSupport = [] { GetAppServices().device_caps->local_outputs = 0; };
  } else if (mode != "started") {
    return 2;
  }
  return nvrsim_main();
}
