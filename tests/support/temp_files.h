// Scratch files for tests: a private directory removed with its contents,
// whole-file reads and writes, and a scoped change of working directory.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Names of the entries, sorted, hidden ones included.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path);
void write_file(const std::string& path, std::string_view bytes);

// Works in another directory for the guard's lifetime.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& dir);
  ~ScopedChdir();
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::string previous_;
};

}  // namespace testsupport
