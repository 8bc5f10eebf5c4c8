// Small string and file helpers used by the configuration readers and others.
#include <cctype>
#include <cstring>

#include "lumgui/etc.h"

// Trims, searches and reads for callers that bring their own buffers; nothing here allocates. The
// string helpers accept a null string, and the searches return pointers or offsets into the
// caller's text.
char* strtrimall(char* s) {
  if (!s) return nullptr;
  size_t end = std::strlen(s);
  size_t start = 0;
  while (start < end && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
  // Source and target overlap, hence memmove: " ab " has start 1 and end 3, so two characters move
  // to the front.
  std::memmove(s, s + start, end - start);
  s[end - start] = '\0';
  return s;
}

const char* strnchr(const char* s, int n, int c) {
  if (!s || n <= 0) return nullptr;
  // memchr does not stop at a terminating zero, so n must not reach past the buffer.
  return static_cast<const char*>(std::memchr(s, c, static_cast<size_t>(n)));
}

// Returns the offset of the first c and stores the length of its run: "a  b" with n 4 and a space
// gives 1 and a run of 2. Without a match it returns n and a run of 0.
int substrlen(const char* s, int n, int c, int* run) {
  const char* first = strnchr(s, n, c);
  int length = 0;
  if (first) {
    for (const char* p = first; p < s + n && *p == static_cast<char>(c); ++p) ++length;
  }
  if (run) *run = length;
  return first ? static_cast<int>(first - s) : n;
}

int Ping() {
  std::fputc(7, stdout);
  return std::fflush(stdout);
}

const char* SkipPastLastMatch(const char* s, const char* pattern) {
  if (!s) return nullptr;
  // An empty pattern matches everywhere with length 0, so the loop below would never move on.
  if (!pattern || !*pattern) return s;
  size_t length = std::strlen(pattern);
  const char* past = s;
  for (const char* hit = std::strstr(s, pattern); hit; hit = std::strstr(hit + length, pattern)) past = hit + length;
  return past;
}

size_t ReadFileInChunks(FILE* fp, void* buffer, size_t size, size_t length) {
  if (!fp || !buffer || size == 0) return 0;
  constexpr size_t kChunk = 1024;
  auto* out = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < length) {
    size_t piece = length - done < kChunk ? length - done : kChunk;
    size_t got = std::fread(out + done, 1, piece, fp);
    done += got;
    if (got < piece) break;
  }
  // length counts bytes but the result counts whole elements: 10 bytes read with size 4 return 2,
  // though all 10 are in the buffer.
  return done / size;
}
