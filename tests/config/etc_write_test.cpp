// Rewriting etc files: the exact bytes and the mode a rewrite leaves, and
// that a failed rewrite leaves the old file and no temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "lumgui.h"
#include "support/temp_files.h"

// Every umask call of the program, the toolkit's included, comes here and
// is counted.
static int umask_calls = 0;

// A definition in the program takes the place of the C library's umask. It has to go through the
// raw system call, since calling umask by name here would recurse without end.
extern "C" mode_t umask(mode_t mask) noexcept {
  ++umask_calls;
  return static_cast<mode_t>(syscall(SYS_umask, mask));
}

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

struct SetCase {
  const char* name;
  std::optional<std::string> before;  // nothing: no file yet
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST(EtcWriteTest, SetValueRewritesExactlyTheEditedStretch) {
  // The stretch runs from the section header to the edited key, or to the section's end if the key
  // is new. Within it comments and blank lines are dropped and "a = 1" becomes "a= 1": blanks
  // after a key go, the value keeps its own. In the existing-key case "; c1" vanishes while ";
  // c2", which follows the key, stays. A newly added key is followed by a blank line.
  const SetCase cases[] = {
      {"missing file", std::nullopt, "s", "k", "v", "[s]\nk=v\n"},
      {"missing section", "[a]\nx=1\n", "s", "k", "v", "[a]\nx=1\n\n[s]\nk=v\n"},
      {"missing key before the next section", "[s]\na=1\n\n[t]\nb=2\n", "s", "k", "v", "[s]\na=1\nk=v\n\n[t]\nb=2\n"},
      {"missing key at the end", "[s]\na = 1\n", "s", "k", "v", "[s]\na= 1\nk=v\n\n"},
      {"existing key", "# top\n[s]\n; c1\na = 1\n\nk = old\n; c2\nb=2\n[t]\n# c3\n", "s", "k", "v",
       "# top\n[s]\na= 1\nk=v\n; c2\nb=2\n[t]\n# c3\n"},
      {"header ending the file without a line end", "[a]\nx=1\n[s]", "s", "k", "v", "[a]\nx=1\n[s]\nk=v\n\n"},
      {"lines outside the stretch keep their bytes", "[a]\r\nx = 1\r\n[s]\r\nk=1\r\ny=2\r\n", "s", "k", "v",
       "[a]\r\nx = 1\r\n[s]\r\nk=v\ny=2\r\n"},
  };
  for (const SetCase& c : cases) {
    // A fresh directory for each case means that its listing shows only what this rewrite left.
    TempDir dir;
    std::string path = dir.file("t.cfg");
    if (c.before) write_file(path, *c.before);
    EXPECT_EQ(SetValueToEtcFile(path.c_str(), c.section, c.key, c.value), 0) << c.name;
    EXPECT_EQ(read_file(path), c.after) << c.name;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.cfg"}) << c.name << ": a temporary file was left";
  }
}

struct RemoveCase {
  const char* name;
  std::string before;
  int rc;
  std::string after;
};

TEST(EtcWriteTest, RemoveSectionDropsItsLinesOnly) {
  // A section reaches from its header to the next one. So "# c" above [s] belongs to [a] and
  // stays, while "; gone" and the blank line go with [s].
  const RemoveCase cases[] = {
      {"middle section", "[a]\nx=1\n# c\n[s]\nk=1\n; gone\n\n[t]\ny=2\n", 0, "[a]\nx=1\n# c\n[t]\ny=2\n"},
      {"last section", "[a]\nx=1\n[s]\nk=1\n", 0, "[a]\nx=1\n"},
      {"only the first of two", "[s]\nk=1\n[s]\nk=2\n", 0, "[s]\nk=2\n"},
      {"missing section", "[a]\nx=1\n", -2, "[a]\nx=1\n"},
  };
  for (const RemoveCase& c : cases) {
    TempDir dir;
    std::string path = dir.file("t.cfg");
    write_file(path, c.before);
    EXPECT_EQ(RemoveSectionInEtcFile(path.c_str(), "s"), c.rc) << c.name;
    EXPECT_EQ(read_file(path), c.after) << c.name;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.cfg"}) << c.name << ": a temporary file was left";
  }
  TempDir dir;
  // Removing from a file that does not exist gives -2, the same as for a missing section, and not
  // the -1 that the readers return.
  EXPECT_EQ(RemoveSectionInEtcFile(dir.file("missing.cfg").c_str(), "s"), -2);
}

TEST(EtcWriteTest, RewriteKeepsTheFileModeAndFollowsLinks) {
  TempDir dir;
  std::string path = dir.file("t.cfg"), link = dir.file("link.cfg");
  write_file(path, "[s]\nk=1\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // The link target is relative and resolves from the link's own directory. A rewrite that renamed
  // its new file over the path as given would replace the link with a regular file and leave t.cfg
  // unchanged; lstat below looks at the link itself to rule that out.
  ASSERT_EQ(symlink("t.cfg", link.c_str()), 0);
  EXPECT_EQ(SetValueToEtcFile(link.c_str(), "s", "k", "2"), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(read_file(path), "[s]\nk=2\n");
}

struct ModeCase {
  const char* what;
  mode_t umask;
  std::optional<mode_t> before;  // nothing: no file yet
  mode_t after;
};

// A new file gets the mode of any new file, 0666 less the umask, and a
// rewritten file keeps its own. Rewrites never call umask: setting it, even
// for a moment, changes the mode of files other threads create meanwhile.
TEST(EtcWriteTest, RewritesGiveTheFileItsModeWithoutTouchingTheUmask) {
  // A new file under umask 027 gets 0666 & ~027 = 0640. The existing file with 0664 under umask
  // 077 shows that the old mode is restored in full, as creating a file under that mask could not
  // give group or others any rights.
  const ModeCase cases[] = {
      {"new file, umask 022", 022, std::nullopt, 0644},         {"new file, umask 027", 027, std::nullopt, 0640},
      {"new file, umask 077", 077, std::nullopt, 0600},         {"existing file wider than the umask", 077, 0664, 0664},
      {"existing file narrower than the umask", 0, 0600, 0600},
  };
  for (const ModeCase& c : cases) {
    TempDir dir;
    std::string path = dir.file("t.cfg");
    if (c.before) {
      write_file(path, "[s]\nk=1\n");
      ASSERT_EQ(chmod(path.c_str(), *c.before), 0) << c.what;
    }
    mode_t saved = umask(c.umask);
    // The count is taken after the test's own umask call, which is counted too, and compared
    // before the next one below. Moving either line would blame the toolkit for the test's calls.
    int calls = umask_calls;
    EXPECT_EQ(SetValueToEtcFile(path.c_str(), "s", "k", "2"), 0) << c.what;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & 07777, c.after) << c.what << ", set";
    EXPECT_EQ(RemoveSectionInEtcFile(path.c_str(), "s"), 0) << c.what;
    ASSERT_EQ(stat(path.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & 07777, c.after) << c.what << ", remove";
    EXPECT_EQ(umask_calls, calls) << c.what;
    // umask returns the mask it replaces, so this one call both proves that the mask was unchanged
    // and puts the saved one back.
    EXPECT_EQ(umask(saved), c.umask) << c.what;
  }
}

// Writes beyond a small file-size limit fail as a full disk would, for root
// as for anyone.
class FileSizeLimit {
 public:
  // By default SIGXFSZ ends the process; once it is ignored, a write beyond the limit fails with
  // an error instead. Only the soft limit is lowered, so that an ordinary user may raise it again
  // afterwards.
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first. With the signal handler restored before it, a write beyond the
    // limit in between could end the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  sighandler_t old_handler_;
};

TEST(EtcWriteTest, AFailedRewriteLeavesTheOldFile) {
  TempDir dir;
  std::string path = dir.file("t.cfg");
  // The section ahead of [s] alone is larger than the 1024-byte limit, so a rewrite fails while
  // copying lines it does not even edit. The third call below fails on its 2000-character value
  // instead.
  std::string big_section = "[a]\nx=" + std::string(3000, 'x') + "\n";
  std::string before = big_section + "[s]\nk=1\n";
  write_file(path, before);
  {
    FileSizeLimit limit(1024);
    EXPECT_EQ(SetValueToEtcFile(path.c_str(), "s", "k", "2"), -5);
    EXPECT_EQ(RemoveSectionInEtcFile(path.c_str(), "s"), -5);
    EXPECT_EQ(SetValueToEtcFile(dir.file("new.cfg").c_str(), "s", "k", std::string(2000, 'v').c_str()), -5);
  }
  EXPECT_EQ(read_file(path), before);
  // The listing covers two things at once: no temporary file remains, and the failed write of
  // new.cfg has not created that file.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.cfg"});
}

TEST(EtcWriteTest, TargetsThatCannotBeRewritten) {
  TempDir dir;
  std::string sub = dir.file("sub");
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  // Setting a value in a directory fails with -5, but removing a section from one answers -2, as
  // if the section were missing. Both must leave the directory in place, as the listing at the end
  // checks.
  EXPECT_EQ(SetValueToEtcFile(sub.c_str(), "s", "k", "v"), -5);
  EXPECT_EQ(RemoveSectionInEtcFile(sub.c_str(), "s"), -2);
  EXPECT_EQ(SetValueToEtcFile(dir.file("no/such/dir.cfg").c_str(), "s", "k", "v"), -5);
  EXPECT_EQ(SetValueToEtcFile(nullptr, "s", "k", "v"), -1);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"sub"});
}

TEST(EtcWriteTest, CountSectionKeysCountsKeyLinesOnly) {
  TempDir dir;
  std::string path = dir.file("t.cfg");
  // a=1 and b count, the latter being a key without =. The comment, the blank line and the key
  // under [t] do not, which gives 2.
  write_file(path, "[s]\na=1\n# c\nb\n\n[t]\nc=1\n");
  EXPECT_EQ(CountSectionKeys(fopen(path.c_str(), "rb"), "s"), 2);
  EXPECT_EQ(CountSectionKeys(fopen(path.c_str(), "rb"), "u"), -2);
}

}  // namespace
