// The "toolbar" class: picture buttons in a row, each item as wide and high
// as the control's additional data says.
#include "lumgui/toolbar.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/bitmap.h"
#include "lumgui/dialog.h"
#include "lumgui/gdi.h"
#include "lumgui/image.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// Shows a row of picture buttons and tells the parent which one was clicked. ToolbarCtrlProc
// attaches a ToolbarData record at creation, and ToolbarHandle passes later messages with that
// record to the pointer and paint handlers. A click takes the capture in Pressed and is settled in
// Released, which notifies the parent if the pressed item is still under the pointer. Pointer
// feedback is drawn straight onto the client area, while MSG_DRAW_CLIENT paints just the normal
// pictures.
constexpr int kToolbarArrowCursor = 0;

// UnloadBitmap needs the structure still alive, so it runs before delete. A Bitmap whose loading
// failed is freed the same way.
struct PictureFree {
  void operator()(Bitmap* picture) const {
    UnloadBitmap(picture);
    delete picture;
  }
};
using Picture = std::unique_ptr<Bitmap, PictureFree>;

// A picture file; none when it is not given or does not load.
Picture Load(const char* path) {
  // strnlen stops at TOOLBAR_PATH_SIZE, so a path of that full length needs no terminating null.
  const std::string name(path, strnlen(path, TOOLBAR_PATH_SIZE));
  if (name.empty()) return nullptr;
  Picture picture(new (std::nothrow) Bitmap{});
  if (!picture || LoadBitmapFromFile(HDC(0), picture.get(), name.c_str()) != 0) return nullptr;
  return picture;
}

// index is the item's place in ToolbarData::items, the number pressed_index and hovered_index are
// compared with. rect is in client coordinates, its right and bottom lying just outside the item.
struct ToolbarItem {
  int id = 0;
  int index = 0;
  Rect rect{};
  Picture normal, hover, pressed;
  const Bitmap* hover_or_normal() const { return hover ? hover.get() : normal.get(); }
  const Bitmap* pressed_or_normal() const { return pressed ? pressed.get() : normal.get(); }
};

// pressed_index keeps its value after a release, so pressed tells whether a press is still going
// on. Both indexes start at -1, which matches no item.
struct ToolbarData {
  int item_width = 0, item_height = 0;
  std::vector<ToolbarItem> items;
  int pressed_index = -1;
  bool pressed = false;
  int hovered_index = -1;
};

// Draws at the picture's own size, not the item's cell size; a null picture leaves the screen as
// it is.
void Draw(HWND toolbar, const ToolbarItem& item, const Bitmap* picture) {
  if (!picture) return;
  if (HDC dc = GetClientDC(toolbar)) {
    FillBoxWithBitmap(dc, item.rect.left, item.rect.top, int(picture->width), int(picture->height), picture);
    ReleaseDC(dc);
  }
}

void DrawAllNormal(HWND toolbar, const ToolbarData& d) {
  for (const ToolbarItem& item : d.items) Draw(toolbar, item, item.normal.get());
}

ToolbarItem* ItemAt(ToolbarData& d, int x, int y) {
  for (ToolbarItem& item : d.items)
    if (x >= item.rect.left && x < item.rect.right && y >= item.rect.top && y < item.rect.bottom) return &item;
  return nullptr;
}

void AddItem(HWND toolbar, ToolbarData& d, const ToolbarItemInfo* info) {
  if (!info) return;
  ToolbarItem item;
  item.id = info->id;
  item.index = int(d.items.size());
  // Items sit edge to edge: with item_width 32 the third one starts at the second's right edge,
  // 64, and ends at 96.
  const int left = d.items.empty() ? 0 : d.items.back().rect.right;
  item.rect = Rect{left, 0, left + d.item_width, d.item_height};
  item.normal = Load(info->normal);
  item.hover = Load(info->hover);
  item.pressed = Load(info->pressed);
  try {
    // When the vector cannot grow, the local item still owns its pictures and frees them on
    // return, and the row stays as it was.
    d.items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return;
  }
  InvalidateRect(toolbar, nullptr, 1);
}

void Pressed(HWND toolbar, ToolbarData& d, LPARAM position) {
  if (GetCapture() == toolbar) return;
  SetCapture(toolbar);
  if (ToolbarItem* item = ItemAt(d, PositionX(position), PositionY(position))) {
    d.pressed = true;
    d.pressed_index = item->index;
    Draw(toolbar, *item, item->pressed_or_normal());
  }
}

void Released(HWND toolbar, ToolbarData& d, LPARAM position) {
  if (GetCapture() != toolbar) return;
  d.pressed = false;
  ReleaseCapture();
  int x = PositionX(position), y = PositionY(position);
  // Under capture the position comes in screen coordinates, unlike the client position that
  // Pressed reads.
  ScreenToClient(toolbar, &x, &y);
  ToolbarItem* item = ItemAt(d, x, y);
  if (!item) {
    DrawAllNormal(toolbar, d);
    return;
  }
  Draw(toolbar, *item, item->hover_or_normal());
  InvalidateRect(toolbar, nullptr, 0);
  // The item's id travels as the notification code. Pressing item 1 and letting go over item 2
  // sends nothing, as 2 differs from pressed_index.
  if (item->index == d.pressed_index) NotifyParentEx(toolbar, GetDlgCtrlID(toolbar), item->id, 0);
}

void Moved(HWND toolbar, ToolbarData& d, LPARAM position) {
  int x = PositionX(position), y = PositionY(position);
  if (d.pressed) ScreenToClient(toolbar, &x, &y);
  ToolbarItem* item = ItemAt(d, x, y);
  if (!item) {
    DrawAllNormal(toolbar, d);
    return;
  }
  // Reaching another item first sets the whole row back to normal, which removes the highlight of
  // the item just left.
  if (item->index != d.hovered_index) {
    d.hovered_index = item->index;
    DrawAllNormal(toolbar, d);
  }
  if (d.pressed && item->index == d.pressed_index)
    Draw(toolbar, *item, item->pressed_or_normal());
  else if (!d.pressed)
    Draw(toolbar, *item, item->hover_or_normal());
}

// True when answered without the default procedure.
bool ToolbarHandle(HWND toolbar, ToolbarData& d, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  *answer = 0;
  // A false return lets the default procedure see the message too; painting alone is answered
  // here.
  switch (message) {
    case MSG_TOOLBAR_ADD_ITEM: AddItem(toolbar, d, reinterpret_cast<const ToolbarItemInfo*>(l)); return false;
    case MSG_LEFT_BUTTON_PRESSED: Pressed(toolbar, d, l); return false;
    case MSG_LEFT_BUTTON_RELEASED: Released(toolbar, d, l); return false;
    case MSG_POINTER_MOVED: Moved(toolbar, d, l); return false;
    case MSG_POINTER_ENTER_LEAVE:
      if (!w) DrawAllNormal(toolbar, d);
      return false;
    case MSG_DRAW_CLIENT:
      PaintControl(toolbar, [&](HDC dc) {
        for (const ToolbarItem& item : d.items)
          if (const Bitmap* picture = item.normal.get())
            FillBoxWithBitmap(dc, item.rect.left, item.rect.top, int(picture->width), int(picture->height), picture);
      });
      return true;
    default: return false;
  }
}

LRESULT ToolbarCtrlProc(HWND toolbar, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    auto* d = new (std::nothrow) ToolbarData{};
    if (AttachControlRecord(toolbar, d) < 0) return -1;
    const auto size = DWORD(GetWindowAdditionalData(toolbar));
    // The high word is the width and the low word the height: 0x00200018 gives items 32 wide and
    // 24 high.
    d->item_width = int(size >> 16);
    d->item_height = int(size & 0xFFFF);
    return DefaultControlProc(toolbar, message, wParam, lParam);
  }
  auto* d = ControlRecord<ToolbarData>(toolbar);
  if (message == MSG_WINDOW_DESTROYING) {
    DeleteControlRecord(toolbar, d);
    return DefaultControlProc(toolbar, message, wParam, lParam);
  }
  LRESULT answer = 0;
  if (d && ToolbarHandle(toolbar, *d, message, wParam, lParam, &answer)) return answer;
  return DefaultControlProc(toolbar, message, wParam, lParam);
}

}  // namespace

int RegisterToolbarClass() {
  return RegisterControlClass("toolbar", kToolbarArrowCursor, WinElementColors[WE_bkc_control_normal], ToolbarCtrlProc);
}
