// A language switch of the whole program on the X11 host leaves every file
// of the resource tree as it was: Russian chosen in the start-up language
// dialog with real input, the tree's checksums taken before, once the guide
// shows in Russian, and after the program has ended.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "nvrsim/x11_wizard.h"
#include "support/watchdog.h"

namespace {

using namespace x11wizard;

using Checksums = std::map<std::string, uint64_t>;

uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// Every file under root by its relative path, through the links the private
// tree makes to the shared one.
Checksums checksums(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  Checksums sums;
  for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    sums[fs::relative(entry.path(), root).string()] = fnv1a(bytes);
  }
  return sums;
}

std::string changes(const Checksums& before, const Checksums& after) {
  std::string out;
  for (const auto& [file, sum] : after)
    if (!before.contains(file) || before.at(file) != sum) out += " " + file;
  for (const auto& [file, sum] : before)
    if (!after.contains(file)) out += " -" + file;
  return out;
}

class X11LanguageSwitchTest : public WizardRun {
 protected:
  Checksums tree() { return checksums(std::filesystem::path(tree_.path()) / "guiRes" / "tarsaRes"); }
};

TEST_F(X11LanguageSwitchTest, ChoosingRussianWritesNoFileOfTheResourceTree) {
  Watchdog watchdog(240s, "the X11 language switch test");
  const auto language = prompt("langsel");
  ASSERT_TRUE(language) << probe_.seen();
  const Checksums before = tree();
  ASSERT_FALSE(before.empty());

  ASSERT_EQ(click_control(*language, kLanguageList), 0);
  auto russian = probe_.next("droplist", kWizardLimit);
  ASSERT_TRUE(russian && russian->size() == 3) << probe_.seen();
  ASSERT_EQ(click_at(Point{number(*russian, 1), number(*russian, 2)}), 0);
  ASSERT_TRUE(probe_.next("chosen", kWizardLimit)) << probe_.seen();
  ASSERT_EQ(click_control(*language, kNext), 0);
  ASSERT_TRUE(prompt("startguide")) << probe_.seen();
  EXPECT_EQ(changes(before, tree()), "") << "after the switch";

  close_the_program();
  EXPECT_EQ(changes(before, tree()), "") << "after the end";
}

}  // namespace
