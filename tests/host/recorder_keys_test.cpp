// The recorder's keys on a PC keyboard: Super with a digit, F1-F12, a keypad
// key, a letter, an arrow or Enter gives the panel's and the remote's codes;
// everything else passes.
#include "host/recorder_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds scripted key presses and releases to a key map and compares the codes it returns with the
// expected list. A row of the table gets a map of its own, while the steps inside a row share it,
// because a result depends on which keys went down before. The rows cover the mapped groups, keys
// that pass unchanged, and the order in which Super and another key are let go.
constexpr int kSuper = 125, kSuperRight = 126;

struct Step {
  int code;
  bool down;
};

// Gives one result per step, so an expected list needs as many entries as the row has steps.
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
  // The Super keys' own steps give -1, and a key that passes gives its own code. In the row about
  // a late release, 3 goes down under Super and gives 132, Super's release gives -1, the release
  // of 3 still gives 132 so that press and release match, and the next press gives plain 3.
  const Case cases[] = {
      {"panel digit 1", {{kSuper, true}, {2, true}, {2, false}, {kSuper, false}}, {-1, 131, 131, -1}},
      {"panel 0", {{kSuper, true}, {11, true}, {11, false}}, {-1, 140, 140}},
      {"channel keys F1 and F6", {{kSuperRight, true}, {59, true}, {59, false}, {64, true}}, {-1, 141, 141, 146}},
      {"keypad 1, 9 and 0", {{kSuper, true}, {79, true}, {73, true}, {82, true}}, {-1, 194, 202, 203}},
      {"power", {{kSuper, true}, {25, true}, {25, false}}, {-1, 120, 120}},
      {"string check", {{kSuper, true}, {31, true}, {31, false}}, {-1, 210, 210}},
      {"next playback window", {{kSuper, true}, {49, true}, {49, false}}, {-1, 184, 184}},
      {"without Super keys pass", {{2, true}, {2, false}, {79, true}, {25, true}}, {2, 2, 79, 25}},
      {"named keys",
       {{kSuper, true}, {18, true}, {32, true}, {46, true}, {30, true}, {24, true}, {50, true}},
       {-1, 147, 153, 154, 155, 157, 211}},
      {"more named keys",
       {{kSuper, true}, {47, true}, {38, true}, {37, true}, {35, true}, {45, true}},
       {-1, 150, 151, 152, 156, 183}},
      {"arrows and Enter",
       {{kSuper, true}, {105, true}, {106, true}, {108, true}, {103, true}, {28, true}, {96, true}},
       {-1, 129, 130, 178, 179, 180, 180}},
      {"speeds on F7-F12 and the keypad's operators",
       {{kSuper, true},
        {65, true},
        {66, true},
        {67, true},
        {68, true},
        {87, true},
        {88, true},
        {98, true},
        {55, true},
        {74, true},
        {78, true}},
       {-1, 162, 163, 164, 166, 168, 169, 171, 173, 175, 177}},
      {"the named keys without Super pass", {{18, true}, {46, true}, {28, true}, {103, true}}, {18, 46, 28, 103}},
      {"unmapped with Super pass", {{kSuper, true}, {57, true}, {15, true}, {1, true}}, {-1, 57, 15, 1}},
      {"a release after Super went posts the press's code",
       {{kSuper, true}, {3, true}, {kSuper, false}, {3, false}, {3, true}},
       {-1, 132, -1, 132, 3}},
      {"both Super keys: one up keeps it held",
       {{kSuper, true}, {kSuperRight, true}, {kSuper, false}, {4, true}, {kSuperRight, false}, {4, true}},
       {-1, -1, -1, 133, -1, 4}},
  };
  // Comparing whole vectors checks the length too, and a failing row does not stop the later ones.
  for (const Case& c : cases) EXPECT_EQ(run(c.steps), c.posted) << c.name;
}

}  // namespace
