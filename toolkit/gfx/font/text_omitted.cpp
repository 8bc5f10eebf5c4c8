// Texts cut to a width: the longest prefix that fits, followed by "...".
#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "gfx/font/text_internal.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/charset.h"

namespace {

// Measures a text against a width and passes one of three strings on to be drawn: all of it, a
// prefix with the dots, or the dots alone. DrawCutText makes that choice for both exported calls,
// which differ only in the drawing function they hand it.
constexpr char kEllipsis[] = "...";

int Width(HDC dc, const char* text, int length) {
  Size size{};
  GetTextExtent(dc, text, length, &size);
  return size.cx;
}

std::string BuildOmittedText(const char* text, int fitting) { return std::string(text, size_t(fitting)) + kEllipsis; }

// Draws the text, the fitting prefix with "..." or "..." alone through draw;
// 0 when nothing fits or memory fails.
int DrawCutText(HDC dc, const char* text, int length, int max_width, const std::function<int(const char*, int)>& draw) {
  if (!text) return 0;
  length = TextLength(text, length);
  if (Width(dc, text, length) <= max_width) return draw(text, length);
  DeviceContext* record = DCFromHandle(dc);
  if (!record || !record->font) return 0;
  // At least one byte, so that the test below measures something even if no character length is
  // found.
  const int first = std::max(GetFirstMCharLen(record->font, text, length), 1);
  const int ellipsis = Width(dc, kEllipsis, 3);
  if (max_width >= Width(dc, text, first) + ellipsis) {
    try {
      std::vector<int> offsets(size_t(length) + 1), positions(size_t(length) + 1);
      int fit = 0;
      // The dots' width is set aside first: with 50 allowed, dots of 12 and characters 8 wide, 38
      // remain, four characters fit, and the result is 44 wide. The answer is in bytes and ends
      // between characters, so no multi-byte character is split.
      const int bytes =
          GetTextExtentPoint(dc, text, length, max_width - ellipsis, &fit, offsets.data(), positions.data(), nullptr);
      const std::string cut = BuildOmittedText(text, bytes);
      return draw(cut.c_str(), int(cut.size()));
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  if (ellipsis < max_width) return draw(kEllipsis, 3);
  return 0;
}

}  // namespace

int TextOutOmitted(HDC dc, int x, int y, const char* text, int length, int max_width) {
  return DrawCutText(dc, text, length, max_width, [&](const char* t, int n) { return TextOutLen(dc, x, y, t, n); });
}

int DrawTextOmitted(HDC dc, const char* text, int length, Rect* rect, uint32_t format, int max_width) {
  return DrawCutText(dc, text, length, max_width,
                     [&](const char* t, int n) { return DrawTextEx2(dc, t, n, rect, 0, format, nullptr); });
}
