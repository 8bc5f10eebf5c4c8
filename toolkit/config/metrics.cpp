// Window metrics and colour tables from the main configuration file.
#include "lumgui/metrics.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "config/etc_value.h"
#include "lumgui/etc.h"
#include "lumgui/gal.h"

// Fills the three global tables below by walking a list of key names and storing each value under
// the index of its key. Colours pass through parse_color and the rgb_to_pixel service, metrics
// through parse_metric, which can compute from a font height. A loader returns 0 at the first key
// that fails, and the entries stored before it keep their new values. Replaced services affect
// only the loads that come after SetMetricsServices.
#define LUMGUI_KEY_NAME(key) #key,
const char* const MainWinMetricsKeys[MAINWINMETRICS_COUNT] = {LUMGUI_MAINWINMETRICS_KEYS(LUMGUI_KEY_NAME)};
const char* const WindowElementColorsKeys[WINDOWELEMENTCOLORS_COUNT] = {
    LUMGUI_WINDOWELEMENTCOLORS_KEYS(LUMGUI_KEY_NAME)};
const char* const ExtraColorsKeys[EXTRACOLORS_COUNT] = {LUMGUI_EXTRACOLORS_KEYS(LUMGUI_KEY_NAME)};
#undef LUMGUI_KEY_NAME

// Pins the table sizes: a key added to or dropped from a list stops the build here until the
// number is changed too.
static_assert(MAINWINMETRICS_COUNT == 31 && WINDOWELEMENTCOLORS_COUNT == 98 && EXTRACOLORS_COUNT == 56);

int WinMainMetrics[MAINWINMETRICS_COUNT];
uint32_t WinElementColors[WINDOWELEMENTCOLORS_COUNT];
uint32_t szExtraColors[EXTRACOLORS_COUNT];

namespace {

constexpr int kColorChars = 12;
constexpr int kMetricChars = 20;
constexpr long long kMaxColor = 0xFFFFFF;

int default_caption_font_height() { return 16; }
int default_menu_font_height() { return 12; }

uint32_t default_rgb_to_pixel(uint8_t r, uint8_t g, uint8_t b) {
  if (ScreenSurface) return MapRGBToPixel(ScreenSurface->format, r, g, b);
  // With no screen surface yet there is no pixel format to map to, so the bytes are packed with
  // red on top: 0x12, 0x34, 0x56 gives 0x123456.
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

constexpr MetricsServices kDefaultServices = {default_caption_font_height, default_menu_font_height,
                                              default_rgb_to_pixel};
MetricsServices g_services = kDefaultServices;

bool fits_int(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// A base-0 number from 0 to 0xFFFFFF; text that is no number is 0.
bool parse_color(const char* text, uint32_t* rgb) {
  long long v = std::strtoll(text, nullptr, 0);
  // Text too large for strtoll comes back as LLONG_MAX, so this range test rejects it without
  // looking at errno.
  if (v < 0 || v > kMaxColor) return false;
  *rgb = static_cast<uint32_t>(v);
  return true;
}

bool parse_decimal(const char* text, long long* n) {
  // strtoll sets errno only on failure, so an old ERANGE would otherwise fail a good number.
  errno = 0;
  *n = std::strtoll(text, nullptr, 10);
  return errno != ERANGE && fits_int(*n);
}

// "/" and "%" by zero, and results past 32 bits, fail as a missing key does.
bool parse_metric(const char* text, int font_height, int* metric) {
  text += std::strspn(text, " \t");
  char op = *text;
  long long n = 0;
  // strchr also finds the terminating zero, so without the !op test empty text would count as an
  // operator and the parse would start past its end. Empty text gives the metric 0.
  if (!op || !std::strchr("+-*/%", op)) {
    if (!parse_decimal(text, &n)) return false;
    *metric = static_cast<int>(n);
    return true;
  }
  // A leading sign is an operator, not part of the number: with a font height of 16, "-2" gives
  // 14, "*2" gives 32 and "/3" gives 5.
  if (!parse_decimal(text + 1, &n)) return false;
  long long h = font_height;
  long long result = 0;
  switch (op) {
    case '+': result = h + n; break;
    case '-': result = h - n; break;
    case '*': result = h * n; break;
    case '/':
      if (n == 0) return false;
      result = h / n;
      break;
    default:
      if (n == 0) return false;
      result = h % n;
      break;
  }
  // The sum was done in 64 bits, where two 32-bit operands cannot overflow, so an oversized result
  // is caught here before it is narrowed.
  if (!fits_int(result)) return false;
  *metric = static_cast<int>(result);
  return true;
}

// A value longer than its buffer fails as a missing key does: cut, it would
// read as another number.
bool read_value(const char* section, const char* key, char* value, size_t size) {
  return etc::read_config_value(section, key, value, size) == etc::ValueRead::kFound;
}

int load_colors(const char* section, const char* const* keys, int count, uint32_t* table) {
  for (int i = 0; i < count; ++i) {
    char value[kColorChars + 1];
    uint32_t rgb = 0;
    if (!read_value(section, keys[i], value, sizeof value) || !parse_color(value, &rgb)) return 0;
    // The lowest byte of the configured number is red: 0x0000FF calls the service with 255, 0, 0.
    table[i] = g_services.rgb_to_pixel(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }
  return 1;
}

}  // namespace

// Returns the services in force before the call, so a caller can put them back later. A null
// pointer restores all defaults, and a null member restores just its own.
MetricsServices SetMetricsServices(const MetricsServices* services) {
  MetricsServices old = g_services;
  MetricsServices wanted = services ? *services : kDefaultServices;
  auto either = [](auto given, auto fallback) { return given ? given : fallback; };
  g_services.caption_font_height = either(wanted.caption_font_height, kDefaultServices.caption_font_height);
  g_services.menu_font_height = either(wanted.menu_font_height, kDefaultServices.menu_font_height);
  g_services.rgb_to_pixel = either(wanted.rgb_to_pixel, kDefaultServices.rgb_to_pixel);
  return old;
}

int LoadWindowElementColors() {
  return load_colors("windowelementcolors", WindowElementColorsKeys, WINDOWELEMENTCOLORS_COUNT, WinElementColors);
}

int LoadExtraColors() { return load_colors("extracolors", ExtraColorsKeys, EXTRACOLORS_COUNT, szExtraColors); }

int LoadMainWinMetrics() {
  for (int i = 0; i < MAINWINMETRICS_COUNT; ++i) {
    char value[kMetricChars + 1];
    if (!read_value("mainwinmetrics", MainWinMetricsKeys[i], value, sizeof value)) return 0;
    // Metrics up to and including MWM_icony are computed from the caption font height, the later
    // ones from the menu font height.
    int height = i <= MWM_icony ? g_services.caption_font_height() : g_services.menu_font_height();
    if (!parse_metric(value, height, &WinMainMetrics[i])) return 0;
  }
  return 1;
}
