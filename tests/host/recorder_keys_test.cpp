// The recorder's keys on a PC keyboard: Super with a digit, F1-F6, a keypad
// digit, P or N gives the panel, keypad, power and next-window codes;
// everything else passes.
#include <gtest/gtest.h>

#include <vector>

#include "host/recorder_keys.h"

namespace {

constexpr int kSuper = 125, kSuperRight = 126;

struct Step {
  int code;
  bool down;
};

std::vector<int> run(const std::vector<Step>& steps) {
  host::RecorderKeyMap map;
  std::vector<int> posted;
  for (const Step& s : steps) posted.push_back(map.translate(s.code, s.down));
  return posted;
}

TEST(RecorderKeys, SuperTurnsKeysIntoRecorderKeys) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> posted;
  };
  const Case cases[] = {
      {"panel digit 1", {{kSuper, true}, {2, true}, {2, false}, {kSuper, false}}, {-1, 131, 131, -1}},
      {"panel 0", {{kSuper, true}, {11, true}, {11, false}}, {-1, 140, 140}},
      {"channel keys F1 and F6", {{kSuperRight, true}, {59, true}, {59, false}, {64, true}}, {-1, 141, 141, 146}},
      {"keypad 1, 9 and 0", {{kSuper, true}, {79, true}, {73, true}, {82, true}}, {-1, 194, 202, 203}},
      {"power", {{kSuper, true}, {25, true}, {25, false}}, {-1, 120, 120}},
      {"string check", {{kSuper, true}, {31, true}, {31, false}}, {-1, 210, 210}},
      {"next playback window", {{kSuper, true}, {49, true}, {49, false}}, {-1, 184, 184}},
      {"without Super keys pass", {{2, true}, {2, false}, {79, true}, {25, true}}, {2, 2, 79, 25}},
      {"unmapped with Super pass", {{kSuper, true}, {28, true}, {103, true}}, {-1, 28, 103}},
      {"a release after Super went posts the press's code",
       {{kSuper, true}, {3, true}, {kSuper, false}, {3, false}, {3, true}},
       {-1, 132, -1, 132, 3}},
      {"both Super keys: one up keeps it held",
       {{kSuper, true}, {kSuperRight, true}, {kSuper, false}, {4, true}, {kSuperRight, false}, {4, true}},
       {-1, -1, -1, 133, -1, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.steps), c.posted) << c.name;
}

}  // namespace
