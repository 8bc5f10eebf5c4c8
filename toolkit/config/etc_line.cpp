// Reading and classifying lines of the etc format.
#include "config/etc_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace etc {

namespace {

// Where the sections of the files read lately begin, so that reading many
// sections of one large file (the layout's pages, during a language switch)
// does not scan it from its start for each. A file is known by its identity,
// size and times; an entry found is checked against the file before use, and
// a section the index does not know is looked for the slow way.
struct FileKey {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileKey& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

struct SectionIndex {
  FileKey key;
  std::unordered_map<std::string, long> headers;  // the first header line of each name
};

constexpr size_t kIndexedFiles = 8;
std::mutex index_lock;
std::deque<std::shared_ptr<const SectionIndex>> indexes;  // the latest last

bool key_of(FILE* fp, FileKey* key) {
  struct stat st {};
  if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *key = FileKey{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return true;
}

std::shared_ptr<const SectionIndex> find_index(const FileKey& key) {
  std::lock_guard guard(index_lock);
  for (const auto& index : indexes)
    if (index->key == key) return index;
  return nullptr;
}

void keep_index(std::shared_ptr<const SectionIndex> index) {
  std::lock_guard guard(index_lock);
  if (indexes.size() >= kIndexedFiles) indexes.pop_front();
  indexes.push_back(std::move(index));
}

// The index of the file the reader stands at the start of, read now when
// there is none yet; the reader is left at the start. Null when the file
// cannot be indexed.
std::shared_ptr<const SectionIndex> index_of(LineReader& reader, FILE* fp) {
  FileKey key;
  if (!key_of(fp, &key)) return nullptr;
  if (auto known = find_index(key)) return known;
  auto index = std::make_shared<SectionIndex>();
  index->key = key;
  long at = 0;
  while (reader.next()) {
    ParsedLine line = reader.parsed();
    if (line.kind == LineKind::kHeader) index->headers.emplace(line.name, at);
    at += static_cast<long>(reader.raw().size());
  }
  const bool read_whole = !reader.failed();
  std::clearerr(fp);
  if (std::fseek(fp, 0, SEEK_SET) != 0 || !read_whole) return nullptr;
  keep_index(index);
  return index;
}

// Moves the reader, which stands at the start of the file, past the header
// of the section when the index knows where it is and the file shows it
// there; otherwise it is left at the start.
bool seek_indexed(LineReader& reader, FILE* fp, const char* section) {
  const std::shared_ptr<const SectionIndex> index = index_of(reader, fp);
  if (!index) return false;
  const auto found = index->headers.find(section);
  if (found == index->headers.end()) return false;
  if (std::fseek(fp, found->second, SEEK_SET) == 0 && reader.next()) {
    ParsedLine line = reader.parsed();
    if (line.kind == LineKind::kHeader && line.name == section) return true;
  }
  std::clearerr(fp);
  std::fseek(fp, 0, SEEK_SET);
  return false;
}

constexpr std::string_view kBlanks = " \t";

std::string_view trim_trailing_blanks(std::string_view s) {
  size_t end = s.find_last_not_of(kBlanks);
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string_view skip_blanks(std::string_view s) {
  size_t start = s.find_first_not_of(kBlanks);
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

}  // namespace

ParsedLine parse_line(std::string_view text) {
  ParsedLine line;
  text = skip_blanks(text);
  if (text.empty()) return line;
  if (text[0] == '#' || text[0] == ';') {
    line.kind = LineKind::kComment;
    return line;
  }
  if (text[0] == '[') {
    line.kind = LineKind::kHeader;
    std::string_view name = skip_blanks(text.substr(1));
    line.name = trim_trailing_blanks(name.substr(0, name.find_first_of("]#;")));
    return line;
  }
  line.kind = LineKind::kKey;
  size_t end = text.find_first_of("=#;");
  line.name = trim_trailing_blanks(text.substr(0, end));
  if (end != std::string_view::npos && text[end] == '=') line.value = text.substr(end + 1);
  return line;
}

void LineReader::take_terminator(int c) {
  line_[raw_len_++] = static_cast<char>(c);
  if (c != '\r') return;
  int next = getc_unlocked(fp_);
  if (next == '\n') {
    line_[raw_len_++] = '\n';
  } else if (next != EOF) {
    std::ungetc(next, fp_);
  }
}

bool LineReader::next() {
  raw_len_ = 0;
  bool ended = false;
  while (raw_len_ < kMaxLineBytes) {
    int c = getc_unlocked(fp_);
    if (c == EOF) break;
    if (c == '\n' || c == '\r') {
      text_len_ = raw_len_;
      take_terminator(c);
      ended = true;
      break;
    }
    line_[raw_len_++] = static_cast<char>(c);
  }
  if (!ended) {
    text_len_ = raw_len_;
    // A full line whose terminator comes right after it still ends there.
    int c = raw_len_ == kMaxLineBytes ? getc_unlocked(fp_) : EOF;
    if (c == '\n' || c == '\r') {
      take_terminator(c);
    } else if (c != EOF) {
      std::ungetc(c, fp_);
    }
  }
  if (const void* nul = std::memchr(line_, '\0', text_len_)) {
    text_len_ = static_cast<size_t>(static_cast<const char*>(nul) - line_);
  }
  return raw_len_ > 0;
}

bool LineReader::seek_section(const char* section) {
  if (std::ftell(fp_) == 0 && seek_indexed(*this, fp_, section)) return true;
  while (next()) {
    ParsedLine line = parsed();
    if (line.kind == LineKind::kHeader && line.name == section) return true;
  }
  return false;
}

void copy_value(std::string_view value, char* buffer, int len) {
  if (len <= 0) return;
  size_t room = static_cast<size_t>(len) - 1;
  size_t n = value.size() < room ? value.size() : room;
  if (n > 0) std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
}

int to_int32(const char* text, int* value) {
  errno = 0;
  long long v = std::strtoll(text, nullptr, 0);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) {
    *value = v < 0 ? INT_MIN : INT_MAX;
    return -6;
  }
  *value = static_cast<int>(v);
  return 0;
}

}  // namespace etc
