// Reading and classifying lines of the etc format.
#include "config/etc_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace etc {

namespace {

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
