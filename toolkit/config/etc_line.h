// Lines of the etc format, shared by the file readers, the rewriters and the
// in-memory loader so that all of them see a file the same way.
#pragma once
#include <cstdio>
#include <memory>
#include <string_view>

namespace etc {

// A longer line continues as a further line.
constexpr size_t kMaxLineBytes = 1023;
// Integer values are read through a buffer of this many characters.
constexpr int kIntValueBytes = 50;

struct FileCloser {
  void operator()(FILE* fp) const { std::fclose(fp); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Files are opened often and briefly, so the stdio buffer lives with the
// file rather than on the heap.
class OpenFile {
 public:
  OpenFile(const char* path, const char* mode) : fp_(std::fopen(path, mode)) {
    if (fp_) std::setvbuf(fp_.get(), buffer_, _IOFBF, sizeof buffer_);
  }
  OpenFile(OpenFile&&) = delete;
  FILE* get() const { return fp_.get(); }
  explicit operator bool() const { return fp_ != nullptr; }
  // False when pending output could not be written.
  bool close() { return std::fclose(fp_.release()) == 0; }

 private:
  char buffer_[4096];
  FilePtr fp_;  // declared after the buffer, so it closes first
};

enum class LineKind { kEmpty, kComment, kHeader, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kEmpty;
  std::string_view name;   // the section name of a header, the key of a key line
  std::string_view value;  // key lines only: everything after "=", unchanged
};

ParsedLine parse_line(std::string_view text);

// CR, LF or CR LF ends a line. The reader owns the file while it reads.
class LineReader {
 public:
  explicit LineReader(FILE* fp) : fp_(fp) {}
  // False at the end of the file or on a read error (see failed()).
  bool next();
  bool failed() const { return std::ferror(fp_) != 0; }
  // The line's bytes as they stand in the file, terminator included.
  std::string_view raw() const { return std::string_view(line_, raw_len_); }
  // Whether the line came with its line end.
  bool ended() const { return raw_len_ > 0 && (line_[raw_len_ - 1] == '\n' || line_[raw_len_ - 1] == '\r'); }
  // The line without its terminator, cut at a NUL byte.
  std::string_view text() const { return std::string_view(line_, text_len_); }
  ParsedLine parsed() const { return parse_line(text()); }
  // Moves past the header of the section; false when there is none.
  bool seek_section(const char* section);

 private:
  void take_terminator(int c);
  FILE* fp_;
  char line_[kMaxLineBytes + 2];  // the text and a CR LF at most
  size_t raw_len_ = 0;
  size_t text_len_ = 0;
};

// The value into a caller's buffer of len bytes: cut to len - 1 bytes when
// longer, and always terminated; nothing is written for len <= 0.
void copy_value(std::string_view value, char* buffer, int len);
// Base-0 conversion to 32 bits: 0, or -6 with the nearest limit stored.
int to_int32(const char* text, int* value);

// Converts the first kIntValueBytes characters of a value; read(buffer, len)
// answers a result code.
template <class Read>
int read_int_value(Read read, int* value) {
  if (!value) return -1;
  char buffer[kIntValueBytes + 1];
  int rc = read(buffer, static_cast<int>(sizeof buffer));
  if (rc != 0) return rc;
  return to_int32(buffer, value);
}

}  // namespace etc
