/*
 * Finds a menu's layout records and pictures, turning a failed lookup into null or an empty
 * Bitmap, and supplies the device context and pixel values its background is drawn with.
 */
#include "core/menu_layout.h"

const ControlLayout* menu_entry(const char* section, const char* key) {
  ControlLayout* record = nullptr;
  return GetControlLayout(section, key, &record) ? record : nullptr;
}

Bitmap menu_picture(const char* section, const char* key) {
  Bitmap picture{};
  if (!GetLayoutBitmap(section, key, &picture)) picture = Bitmap{};
  return picture;
}

MenuEraseDC::MenuEraseDC(HWND menu, WPARAM given_dc, LPARAM screen_rect)
    : dc_(static_cast<HDC>(given_dc)), owned_(given_dc == 0) {
  if (owned_) dc_ = GetClientDC(menu);
  const auto* given = reinterpret_cast<const Rect*>(screen_rect);
  if (!dc_ || !given) return;
  // The conversion to client coordinates writes in place, so it works on a copy and the caller's
  // rectangle stays in screen coordinates.
  Rect clip = *given;
  ScreenToClient(menu, &clip.left, &clip.top);
  ScreenToClient(menu, &clip.right, &clip.bottom);
  IncludeClipRect(dc_, &clip);
}

MenuEraseDC::~MenuEraseDC() {
  if (owned_ && dc_) ReleaseDC(dc_);
}

uint32_t screen_pixel(uint8_t r, uint8_t g, uint8_t b) {
  return ScreenSurface ? MapRGBToPixel(ScreenSurface->format, r, g, b) : 0;
}
