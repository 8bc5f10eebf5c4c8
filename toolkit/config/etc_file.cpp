// The file API of etc files: reading one key, and rewriting a file to set a
// key or drop a section. A rewrite goes to a temporary file beside the target
// that replaces it only when complete, so a failure never loses the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "config/etc_line.h"
#include "lumgui/etc.h"

using etc::FilePtr;
using etc::LineKind;
using etc::LineReader;
using etc::OpenFile;
using etc::ParsedLine;

namespace {

// Rewrites follow a symbolic link, so the link itself stays.
std::string resolve_target(const char* path) {
  struct stat st;
  char resolved[PATH_MAX];
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, resolved)) return resolved;
  return path;
}

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// mkstemp with the caller's creation mode, to which the kernel applies the
// umask. The process umask is never read or set here: setting it races with
// other threads creating files.
int create_unique(const std::string& prefix, mode_t mode, std::string* path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::atomic<uint64_t> counter{0};
  uint64_t seed = (static_cast<uint64_t>(getpid()) << 32) ^
                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    // splitmix64: distinct names for distinct processes, threads and tries.
    uint64_t bits = seed + 0x9E3779B97F4A7C15u * ++counter;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    bits ^= bits >> 31;
    std::string name = prefix;
    for (int i = 0; i < 6; ++i, bits /= sizeof kLetters - 1) name += kLetters[bits % (sizeof kLetters - 1)];
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      *path = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// A uniquely named file beside the target, renamed over it by commit() and
// removed again when dropped uncommitted.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string target) : target_(std::move(target)) {}
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() {
    if (fp_) std::fclose(fp_);
    if (!path_.empty()) unlink(path_.c_str());
  }

  // keep: the mode of the file replaced. Without it the file gets the mode
  // of any new file, 0666 less the umask. A kept mode is set before anything
  // is written, and until then only the owner may open the file.
  bool create(std::optional<mode_t> keep) {
    int fd = create_unique(directory_of(target_) + "/.tmp_etc.", keep ? 0600 : 0666, &path_);
    if (fd < 0) return false;
    if ((keep && fchmod(fd, *keep) != 0) || !(fp_ = fdopen(fd, "wb"))) {
      close(fd);
      return false;
    }
    std::setvbuf(fp_, buffer_, _IOFBF, sizeof buffer_);
    return true;
  }

  bool put(std::string_view bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), fp_) == bytes.size(); }
  bool put_key_line(std::string_view key, std::string_view value) {
    return put(key) && put("=") && put(value) && put("\n");
  }

  // 0 once the target holds the new content, else -5 with the target as it was.
  int commit() {
    bool written = std::fflush(fp_) == 0 && fsync(fileno(fp_)) == 0;
    bool closed = std::fclose(fp_) == 0;
    fp_ = nullptr;
    if (!written || !closed || std::rename(path_.c_str(), target_.c_str()) != 0) return -5;
    path_.clear();
    return 0;
  }

 private:
  std::string target_;
  std::string path_;
  char buffer_[4096];
  FILE* fp_ = nullptr;
};

// Opens the target for reading and writing, as a rewrite needs both rights.
OpenFile open_target(const std::string& target) { return OpenFile(target.c_str(), "r+b"); }

std::optional<mode_t> mode_of(FILE* fp) {
  struct stat st;
  if (fstat(fileno(fp), &st) != 0) return std::nullopt;
  return st.st_mode & 07777;
}

bool copy_rest(LineReader& reader, ReplacementFile& out) {
  while (reader.next()) {
    if (!out.put(reader.raw())) return false;
  }
  return !reader.failed();
}

// The section's own lines: every other key line is written back in its plain
// form, comments and empty lines go; the key is set where it stands or added
// as the section's last key line.
bool write_section_with_key(LineReader& reader, ReplacementFile& out, const char* key, const char* value) {
  while (reader.next()) {
    ParsedLine line = reader.parsed();
    if (line.kind == LineKind::kHeader) {
      return out.put_key_line(key, value) && out.put("\n") && out.put(reader.raw());
    }
    if (line.kind != LineKind::kKey) continue;
    if (line.name == key) return out.put_key_line(key, value);
    if (!out.put_key_line(line.name, line.value)) return false;
  }
  return !reader.failed() && out.put_key_line(key, value) && out.put("\n");
}

int set_in_new_file(const std::string& target, const char* section, const char* key, const char* value) {
  ReplacementFile out(target);
  if (!out.create(std::nullopt)) return -5;
  if (!out.put("[") || !out.put(section) || !out.put("]\n") || !out.put_key_line(key, value)) return -5;
  return out.commit();
}

}  // namespace

int GetValueFromEtcFile(const char* path, const char* section, const char* key, char* value, int len) {
  if (value && len > 0) value[0] = '\0';
  if (!path || !key || !value) return -1;
  OpenFile fp(path, "rb");
  if (!fp) return -1;
  LineReader reader(fp.get());
  if (section && !reader.seek_section(section)) return reader.failed() ? -5 : -2;
  while (reader.next()) {
    ParsedLine line = reader.parsed();
    if (line.kind == LineKind::kHeader) break;
    if (line.kind == LineKind::kKey && line.name == key) {
      etc::copy_value(line.value, value, len);
      return 0;
    }
  }
  return reader.failed() ? -5 : -3;
}

int GetIntValueFromEtcFile(const char* path, const char* section, const char* key, int* value) {
  return etc::read_int_value(
      [&](char* buffer, int len) { return GetValueFromEtcFile(path, section, key, buffer, len); }, value);
}

int SetValueToEtcFile(const char* path, const char* section, const char* key, const char* value) {
  if (!path || !section || !key || !value) return -1;
  std::string target = resolve_target(path);
  OpenFile in = open_target(target);
  if (!in) return errno == ENOENT ? set_in_new_file(target, section, key, value) : -5;

  ReplacementFile out(target);
  if (!out.create(mode_of(in.get()))) return -4;
  LineReader reader(in.get());
  bool found = false;
  while (!found && reader.next()) {
    if (!out.put(reader.raw())) return -5;
    ParsedLine line = reader.parsed();
    found = line.kind == LineKind::kHeader && line.name == section;
  }
  if (reader.failed()) return -5;
  // A header that ends the file without a line end gets one, or the key line
  // would join it.
  if (found && !reader.ended() && !out.put("\n")) return -5;
  if (!found) {
    bool ok = out.put("\n[") && out.put(section) && out.put("]\n") && out.put_key_line(key, value);
    return ok ? out.commit() : -5;
  }
  if (!write_section_with_key(reader, out, key, value) || !copy_rest(reader, out)) return -5;
  return out.commit();
}

int RemoveSectionInEtcFile(const char* path, const char* section) {
  if (!path || !section) return -1;
  std::string target = resolve_target(path);
  OpenFile in = open_target(target);
  if (!in) return -2;

  ReplacementFile out(target);
  if (!out.create(mode_of(in.get()))) return -4;
  LineReader reader(in.get());
  bool found = false;
  while (!found && reader.next()) {
    ParsedLine line = reader.parsed();
    found = line.kind == LineKind::kHeader && line.name == section;
    if (!found && !out.put(reader.raw())) return -5;
  }
  if (reader.failed()) return -5;
  if (!found) return -2;
  while (reader.next()) {
    if (reader.parsed().kind != LineKind::kHeader) continue;
    if (!out.put(reader.raw()) || !copy_rest(reader, out)) return -5;
    break;
  }
  if (reader.failed()) return -5;
  return out.commit();
}

int CountSectionKeys(FILE* fp, const char* section) {
  if (!fp) return -1;
  FilePtr owned(fp);
  LineReader reader(fp);
  if (section && !reader.seek_section(section)) return reader.failed() ? -5 : -2;
  int count = 0;
  while (reader.next()) {
    LineKind kind = reader.parsed().kind;
    if (kind == LineKind::kHeader) break;
    if (kind == LineKind::kKey) ++count;
  }
  return reader.failed() ? -5 : count;
}
