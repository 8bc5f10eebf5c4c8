// Scratch places a fuzz target writes its input to, made once per run and
// removed at exit: one file, or one directory (on a memory file system when
// there is one).
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz_scratch {

// Replaces the file at path with the bytes.
inline void WriteFile(const std::string& path, std::string_view bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) std::abort();
}

class File {
 public:
  explicit File(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumgui-fuzz-" + name + "-XXXXXX";
    int fd = mkstemp(path_.data());
    if (fd < 0) std::abort();
    close(fd);
  }
  ~File() { unlink(path_.c_str()); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const std::string& path() const { return path_; }
  // Replaces the file's content; its path.
  const char* Write(const uint8_t* data, size_t size) const {
    WriteFile(path_, std::string_view(reinterpret_cast<const char*>(data), size));
    return path_.c_str();
  }

 private:
  std::string path_;
};

class Directory {
 public:
  explicit Directory(const char* name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                      : fs::temp_directory_path();
    std::string pattern = (base / (std::string("lumgui-fuzz-") + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
  }
  ~Directory() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  std::string file(const char* name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

}  // namespace fuzz_scratch
