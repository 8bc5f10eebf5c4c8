// The "menubutton" class: a button showing its current item and a down
// arrow that opens a popup menu of its items.
#include "lumgui/menubutton.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/bitmap.h"
#include "lumgui/dialog.h"
#include "lumgui/gdi.h"
#include "lumgui/menu.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// Implements a button that shows one item of a list and lets the user pick another from a popup
// menu. MenubuttonCtrlProc attaches a MenuButtonData record on creation, then passes later
// messages to MenubuttonHandle and on to the default procedure when that leaves them unanswered.
// The items sit in a vector, and the current index must follow every insertion and deletion.
// OpenMenu builds a fresh menu from the items, MenuCommand turns a chosen id back into an index,
// and MenuEnded frees the menu. Registration has to come first, since it also sets the arrow
// picture that layout and painting share.
constexpr int kMenubuttonArrowCursor = 0;
// Item i gets menu id 100 + i, so id 103 leads MenuCommand back to item 3.
constexpr int kFirstMenuId = 100;
// Negative, so Valid rejects it and painting falls back to the window caption.
constexpr int kNoItem = -2;
constexpr int kNoSuchItem = -2, kNoMemory = -3;
constexpr DWORD kFrameFill = 0x10;

struct MenuButtonItem {
  std::string text;
  Bitmap* picture = nullptr;  // not owned
  uint32_t add_data = 0;
};

int BoundedCompare(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }

struct MenuButtonData {
  MenuButtonCompare compare = BoundedCompare;
  int current = kNoItem;
  std::vector<MenuButtonItem> items;
  // Nonzero from OpenMenu until MenuEnded, which keeps a second menu from opening meanwhile.
  HMENU popup = 0;
};

// Set once by RegisterMenubuttonClass and shared by all menu buttons.
Bitmap* arrow_picture = nullptr;

void MenubuttonNotify(HWND button, int code) { NotifyParentEx(button, GetDlgCtrlID(button), code, 0); }
bool Valid(const MenuButtonData& d, long index) { return index >= 0 && index < long(d.items.size()); }

struct Boxes {
  Rect text, arrow;
};

// Painting and hit testing both take their boxes from here, so the two agree. With a 100 by 24
// client area and a 10 by 6 arrow on the right, the edges shrink to 99 and 23, the text box runs
// from 4 to 81 and the arrow box from 85 to 95, between y 8 and 14.
Boxes MenubuttonGeometry(HWND button) {
  Rect c{};
  GetClientRect(button, &c);
  c.right -= 1;
  c.bottom -= 1;
  const int w = arrow_picture ? int(arrow_picture->width) : 0, h = arrow_picture ? int(arrow_picture->height) : 0;
  const int top = (c.top + c.bottom - h) >> 1, bottom = (c.top + c.bottom + h) >> 1;
  if (GetWindowStyle(button) & MENUBUTTON_STYLE_ARROW_LEFT)
    return {{c.left + w + 8, c.top + 4, c.right - 4, c.bottom - 4}, {c.left + 4, top, c.left + 4 + w, bottom}};
  return {{c.left + 4, c.top + 4, c.right - w - 8, c.bottom - 4}, {c.right - w - 4, top, c.right - 4, bottom}};
}

// ---- items ----

size_t SortedPlace(const MenuButtonData& d, const std::string& text) {
  auto longer = [&](const std::string& other) { return std::max(text.size(), other.size()); };
  if (d.items.empty() || d.compare(text.c_str(), d.items[0].text.c_str(), longer(d.items[0].text)) < 0) return 0;
  size_t after = 0;
  while (after + 1 < d.items.size() &&
         d.compare(text.c_str(), d.items[after + 1].text.c_str(), longer(d.items[after + 1].text)) > 0)
    ++after;
  return after + 1;
}

// In a sorted button the position is ignored. Otherwise 0 means the front, a negative value the
// end, and a positive one the place after the item at that index, so 2 among five items gives
// index 3. The answer is the index actually used.
LRESULT MenubuttonAddItem(HWND button, MenuButtonData& d, long position, const MenuButtonItemInfo* info) {
  if (!info) return kNoMemory;
  try {
    MenuButtonItem item{info->text ? info->text : "", info->picture, info->add_data};
    size_t at = d.items.size();
    if (GetWindowStyle(button) & MENUBUTTON_STYLE_SORTED)
      at = SortedPlace(d, item.text);
    else if (position == 0)
      at = 0;
    else if (position > 0)
      at = std::min(size_t(position) + 1, d.items.size());
    d.items.insert(d.items.begin() + long(at), std::move(item));
    // Keeps the same item current: with current 2, an insertion at 1 or 2 moves it to 3. It comes
    // after the insertion, so a failed allocation leaves the index as it was.
    if (d.current != kNoItem && long(at) <= d.current) ++d.current;
    return LRESULT(at);
  } catch (const std::bad_alloc&) {
    MenubuttonNotify(button, NOTIFY_MENUBTN_NO_MEMORY);
    return kNoMemory;
  }
}

LRESULT DeleteItem(HWND button, MenuButtonData& d, long index) {
  if (!Valid(d, index)) return kNoSuchItem;
  d.items.erase(d.items.begin() + index);
  // Only the loss of the current item changes what the button shows. Removing an earlier item just
  // moves the index down, with nothing to repaint.
  if (index == d.current) {
    d.current = kNoItem;
    InvalidateRect(button, nullptr, 1);
    UpdateWindow(button, 0);
  } else if (index < d.current) {
    --d.current;
  }
  return 0;
}

// The mask picks the fields to change, and a null text becomes an empty one. When memory runs out
// the text is left empty and the picture and data stay as they were.
LRESULT SetItem(HWND button, MenuButtonData& d, long index, const MenuButtonItemInfo* info) {
  if (!Valid(d, index)) return kNoSuchItem;
  if (!info) return 0;
  MenuButtonItem& item = d.items[size_t(index)];
  try {
    if (info->mask & MENUBUTTON_INFO_TEXT) item.text = info->text ? info->text : "";
  } catch (const std::bad_alloc&) {
    item.text.clear();
    return kNoMemory;
  }
  if (info->mask & MENUBUTTON_INFO_PICTURE) item.picture = info->picture;
  if (info->mask & MENUBUTTON_INFO_DATA) item.add_data = info->add_data;
  if (index == d.current) InvalidateRect(button, nullptr, 1);
  return 0;
}

LRESULT GetItem(const MenuButtonData& d, long index, MenuButtonItemInfo* info) {
  if (!Valid(d, index)) return kNoSuchItem;
  if (!info) return 0;
  const MenuButtonItem& item = d.items[size_t(index)];
  // The pointer leads into the item's own string, so the caller may use it only until the items
  // next change.
  if (info->mask & MENUBUTTON_INFO_TEXT) info->text = item.text.c_str();
  if (info->mask & MENUBUTTON_INFO_PICTURE) info->picture = item.picture;
  if (info->mask & MENUBUTTON_INFO_DATA) info->add_data = item.add_data;
  return 0;
}

// ---- the menu ----

void OpenMenu(HWND button, MenuButtonData& d) {
  if (d.items.empty() || d.popup) return;
  MenuItemInfo head{};
  head.type_data = const_cast<char*>(GetWindowCaption(button) ? GetWindowCaption(button) : "");
  HMENU menu = CreatePopupMenu(&head);
  if (!menu) return;
  for (size_t i = 0; i < d.items.size(); ++i) {
    MenuItemInfo item{};
    item.mask = MENU_INFO_ID | MENU_INFO_TYPE;
    item.id = kFirstMenuId + int(i);
    item.type = MENU_TYPE_TEXT;
    item.type_data = const_cast<char*>(d.items[i].text.c_str());
    if (d.items[i].picture) {
      item.type = MENU_TYPE_BITMAP_TEXT;
      item.mask |= MENU_INFO_PICTURES;
      item.picture = item.checked_picture = d.items[i].picture;
    }
    if (InsertMenuItem(menu, int(i), MENU_BY_POSITION, &item) < 0) {
      // The handle is not yet in the record, so the half-built menu is freed here and a later
      // press can try again.
      DestroyMenu(menu);
      return;
    }
  }
  int x = 0, y = 0;
  ClientToScreen(button, &x, &y);
  // Stored before tracking starts, so that MenuEnded finds the handle when the end of tracking is
  // reported.
  d.popup = menu;
  TrackPopupMenu(menu, 0, x, y, button);
  MenubuttonNotify(button, NOTIFY_MENUBTN_MENU_OPENED);
}

void MenuCommand(HWND button, MenuButtonData& d, WPARAM id) {
  // Only the low 16 bits hold the id. Ids below 100 or past the last item fail the check and are
  // ignored.
  const long index = long(id & 0xFFFF) - kFirstMenuId;
  if (!Valid(d, index)) return;
  // Choosing the item that is already current sends no selection change, only the closing notice
  // below.
  if (index != d.current) {
    d.current = int(index);
    InvalidateRect(button, nullptr, 1);
    MenubuttonNotify(button, NOTIFY_MENUBTN_SEL_CHANGED);
  }
  MenubuttonNotify(button, NOTIFY_MENUBTN_MENU_CLOSED);
}

void MenuEnded(HWND button, MenuButtonData& d) {
  if (!d.popup) return;
  // MenuCommand leaves the menu alone, so it is freed here. Clearing the handle lets OpenMenu work
  // again.
  DestroyMenu(d.popup);
  d.popup = 0;
  MenubuttonNotify(button, NOTIFY_MENUBTN_MENU_CANCELLED);
}

bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void MenubuttonReleased(HWND button, MenuButtonData& d, LPARAM position) {
  // Without the capture taken on the press, the release belongs to a press that began elsewhere.
  if (GetCapture() != button) return;
  ReleaseCapture();
  int x = PositionX(position), y = PositionY(position);
  ScreenToClient(button, &x, &y);
  Rect client{};
  GetClientRect(button, &client);
  // The arrow box lies within the client area, so it must be tested first or each arrow press
  // would count as a plain click.
  if (Inside(MenubuttonGeometry(button).arrow, x, y))
    OpenMenu(button, d);
  else if (Inside(client, x, y))
    MenubuttonNotify(button, NOTIFY_MENUBTN_CLICKED);
}

// ---- painting ----

uint32_t TextFormat(DWORD style) {
  // The four bits are compared as one value, so a style with both 0x10 and 0x20 set takes the
  // default.
  switch (style & 0xF0) {
    case 0x10: return 38;
    case 0x20: return 37;
    default: return 36;
  }
}

void MenubuttonPaintInto(HWND button, const MenuButtonData& d, HDC dc) {
  const DWORD style = GetWindowStyle(button);
  Rect client{};
  GetClientRect(button, &client);
  Boxes boxes = MenubuttonGeometry(button);
  if (!(style & MENUBUTTON_STYLE_NO_FRAME))
    Draw3DControlFrameEx(dc, button, client.left, client.top, client.right - 1, client.bottom - 1, kFrameFill,
                         GetWindowBkColor(button));
  const bool has_item = Valid(d, d.current);
  const char* text = has_item ? d.items[size_t(d.current)].text.c_str() : GetWindowCaption(button);
  const Bitmap* picture = has_item ? d.items[size_t(d.current)].picture : nullptr;
  if (picture) {
    const int box_h = boxes.text.bottom - boxes.text.top;
    // A picture taller than the text box is held to the box height, and a shorter one is centred:
    // 10 in a box of 16 starts 3 pixels down.
    const int h = std::min(int(picture->height), box_h);
    const int y = boxes.text.top + (box_h - h) / 2;
    if (style & MENUBUTTON_STYLE_ARROW_LEFT) {
      FillBoxWithBitmap(dc, boxes.arrow.right + 4, y, int(picture->width), h, picture);
      // The text box gives up the picture's width, so the text does not run over it.
      boxes.text.left = boxes.arrow.right + 4 + int(picture->width);
    } else {
      const int x = boxes.arrow.left - int(picture->width) - 4;
      FillBoxWithBitmap(dc, x, y, int(picture->width), h, picture);
      boxes.text.right = x;
    }
  }
  SelectControlFont(button, dc);
  SetBkMode(dc, BM_TRANSPARENT);
  Rect area = boxes.text;
  area.left += 2;
  if (text && *text) {
    if (style & STYLE_DISABLED) {
      // Disabled text is drawn twice, first one pixel down and right in the normal colour, then in
      // the disabled colour on top. The order gives the engraved look.
      Rect engraved{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
      SetTextColor(dc, GetWindowElementColorEx(button, WE_fc_control_normal));
      DrawTextEx2(dc, text, -1, &engraved, 0, TextFormat(style), nullptr);
      SetTextColor(dc, GetWindowElementColorEx(button, WE_fc_control_disabled));
    } else {
      SetTextColor(dc, GetWindowElementColorEx(button, WE_fc_control_normal));
    }
    DrawTextEx2(dc, text, -1, &area, 0, TextFormat(style), nullptr);
  }
  if (arrow_picture)
    FillBoxWithBitmap(dc, boxes.arrow.left, boxes.arrow.top, int(arrow_picture->width), int(arrow_picture->height),
                      arrow_picture);
}

// True when answered without the default procedure.
bool MenubuttonHandle(HWND button, MenuButtonData& d, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  *answer = 0;
  switch (message) {
    // The capture brings the release here even when the pointer has left the button.
    case MSG_LEFT_BUTTON_PRESSED: SetCapture(button); return false;
    case MSG_LEFT_BUTTON_RELEASED: MenubuttonReleased(button, d, l); return false;
    case MSG_CHARACTER:
      if (w == ' ') OpenMenu(button, d);
      return false;
    case MSG_DRAW_CLIENT: PaintControl(button, [&](HDC dc) { MenubuttonPaintInto(button, d, dc); }); return true;
    case MSG_DESK_END_MENU_TRACKING: MenuEnded(button, d); return false;
    case MSG_ITEM_COMMAND: MenuCommand(button, d, w); return false;
    case MSG_MENUBTN_ADD_ITEM:
      *answer = MenubuttonAddItem(button, d, long(w), reinterpret_cast<const MenuButtonItemInfo*>(l));
      return true;
    case MSG_MENUBTN_DEL_ITEM: *answer = DeleteItem(button, d, long(w)); return true;
    case MSG_MENUBTN_RESET:
      d.items.clear();
      d.current = kNoItem;
      InvalidateRect(button, nullptr, 1);
      return true;
    case MSG_MENUBTN_SET_ITEM:
      *answer = SetItem(button, d, long(w), reinterpret_cast<const MenuButtonItemInfo*>(l));
      return true;
    case MSG_MENUBTN_GET_ITEM: *answer = GetItem(d, long(w), reinterpret_cast<MenuButtonItemInfo*>(l)); return true;
    case MSG_MENUBTN_GET_CUR: *answer = d.current; return true;
    case MSG_MENUBTN_SET_CUR: {
      *answer = d.current;
      if (Valid(d, long(w))) {
        d.current = int(w);
        InvalidateRect(button, nullptr, 1);
      }
      return true;
    }
    case MSG_MENUBTN_SET_COMPARE:
      // Refused once there are items, because they were placed by the old comparison and
      // SortedPlace needs a single order throughout.
      if (!d.items.empty() || !l) return *answer = -1, true;
      d.compare = reinterpret_cast<MenuButtonCompare>(l);
      return true;
    default: return false;
  }
}

LRESULT MenubuttonCtrlProc(HWND button, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    if (AttachControlRecord(button, new (std::nothrow) MenuButtonData{}) < 0) return -1;
    return DefaultControlProc(button, message, wParam, lParam);
  }
  auto* d = ControlRecord<MenuButtonData>(button);
  if (message == MSG_WINDOW_DESTROYING) {
    // The menu handle lives in the record, so the menu has to go before the record does.
    if (d && d->popup) DestroyMenu(d->popup);
    DeleteControlRecord(button, d);
    return DefaultControlProc(button, message, wParam, lParam);
  }
  LRESULT answer = 0;
  // Messages that arrive while no record is attached go straight to the default procedure.
  if (d && MenubuttonHandle(button, *d, message, wParam, lParam, &answer)) return answer;
  return DefaultControlProc(button, message, wParam, lParam);
}

}  // namespace

int RegisterMenubuttonClass() {
  const Bitmap* arrow = GetStockBitmap("downarrow", -1, -1);
  // Without a usable arrow the class is left unregistered and 0 is returned.
  if (!arrow || !arrow->width || !arrow->height) return 0;
  arrow_picture = const_cast<Bitmap*>(arrow);
  return RegisterControlClass("menubutton", kMenubuttonArrowCursor, WinElementColors[WE_bkc_control_selected],
                              MenubuttonCtrlProc);
}
