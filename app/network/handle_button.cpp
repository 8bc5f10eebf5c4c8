/*
 * Builds a picture button from three layout bitmaps and gives it one skin per state. The pictures
 * have to be filled by load_handle_pictures first, because create_handle_button passes their
 * addresses on to the control and to the skin calls. A button whose frame is smaller than its face
 * is still created and returned, just without skins.
 */
#include "network/handle_button.h"

#include <cstdio>

#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {
constexpr DWORD kPictureButton = 0x4900006A;

// A frame smaller than its face would leave the face's edge unerased.
void skin(HWND button, handle_button_pictures* p) {
  // Pictures that failed to load are 0 by 0 and pass this test, so they go in as empty skins.
  if (p->background.width < p->face.width || p->background.height < p->face.height) {
    std::fputs("Error: Background bitmap cannot smaller than forceground bitmap!\n", stderr);
    return;
  }
  SetWindowSkinBitmaps(button, &p->face, &p->background, 1);
  SetWindowSkinBitmaps(button, &p->face, &p->background, 2);
  SetWindowSkinBitmaps(button, &p->disabled, &p->background, 3);
}
}  // namespace

void load_handle_pictures(const char* section, handle_button_pictures* pictures) {
  *pictures = handle_button_pictures{};
  // A failed load resets its own picture, so nothing half filled is left behind for skin to
  // measure.
  if (!GetLayoutBitmap(section, "handle_bg_bmp", &pictures->background)) pictures->background = Bitmap{};
  if (!GetLayoutBitmap(section, "handle_bmp", &pictures->face)) pictures->face = Bitmap{};
  if (!GetLayoutBitmap(section, "handle_dis_bmp", &pictures->disabled)) pictures->disabled = Bitmap{};
}

HWND create_handle_button(HWND tab, const char* section, const char* key, int id, handle_button_pictures* pictures,
                          DWORD ex_style, int shift) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  const HWND button = create_labelled_control(item->w, ex_style, "button", item->caption, kPictureButton, id, item->x,
                                              item->y - shift, item->h, tab, reinterpret_cast<LPARAM>(&pictures->face));
  if (button != HWND_INVALID) skin(button, pictures);
  return button;
}
