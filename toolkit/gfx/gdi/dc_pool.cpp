// Device-context records: the screen DC, the pool of window DCs, private DCs
// and the upkeep of a window DC's clip region.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <shared_mutex>

#include "base/app_services.h"
#include "base/handle_table.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/window.h"

DeviceContext ScreenDC;
std::mutex ScreenLockMain;
std::mutex ScreenLockAux;

namespace {

constexpr int kPoolSize = 16;

struct {
  std::mutex lock;
  DeviceContext records[kPoolSize];
} DCPool;

// The live handles. Its lock is a leaf, so any caller may take it inside the
// clip-info, screen, cursor or pool lock.
struct DCRegistry {
  std::shared_mutex lock;
  HandleTable<DeviceContext> handles{1};  // slot 0 is the screen DC's
  // Grows with every change of the table, under the lock: a look-up made
  // while it stood holds as long as it stands.
  std::atomic<uint64_t> changes{0};
};

// This thread's last look-up: drawing passes the same handles call after
// call, and the read lock costs more than a small operation's pixels.
struct RememberedHandle {
  HDC handle = 0;
  DeviceContext* dc = nullptr;
  uint64_t changes = ~uint64_t(0);
};
thread_local RememberedHandle last_lookup;
DCRegistry& Registry() {
  static DCRegistry registry;
  return registry;
}

const DCWindowOps& W() { return DCWindows(); }

bool IsPooled(const DeviceContext* dc) { return dc >= DCPool.records && dc < DCPool.records + kPoolSize; }

bool AnyRecord(const DeviceContext*) { return true; }
bool IsPrivateRecord(const DeviceContext* dc) { return !IsPooled(dc) && dc->dc_kind == DC_KIND_WINDOW; }

// A pooled record leaves the registry as it goes back to the pool.
void ForgetPooled(DeviceContext* dc) { RetireDC(HandleOf(dc), AnyRecord); }

void LetGoOfClipInfo(DeviceContext* dc) {
  if (dc->clip_info) W().drop_clip(dc->clip_info);
  dc->clip_info = nullptr;
  dc->clip_age = 0;
}

void SetAttributeDefaults(DeviceContext* dc, bool screen) {
  const PixelFormat* f = dc->surface ? dc->surface->format : nullptr;
  uint32_t white = screen ? SysPixelIndex[SYSCOLOR_LIGHTWHITE] : f ? MapRGBToPixel(f, 255, 255, 255) : 0;
  uint32_t black = screen ? SysPixelIndex[SYSCOLOR_BLACK] : f ? MapRGBToPixel(f, 0, 0, 0) : 0;
  int32_t* a = dc->attributes;
  a[DCA_BACKGROUND_COLOR] = int32_t(white);
  a[DCA_BACKGROUND_MODE] = BM_OPAQUE;
  a[DCA_PEN_COLOR] = int32_t(black);
  a[DCA_BRUSH_COLOR] = int32_t(white);
  a[DCA_TEXT_COLOR] = int32_t(black);
  a[DCA_TAB_STOP] = 8;
  a[DCA_CHAR_EXTRA] = a[DCA_ABOVE_LINE_EXTRA] = a[DCA_BELOW_LINE_EXTRA] = 0;
  a[DCA_MAP_MODE] = 0;
}

void SetIdentityMapping(DeviceContext* dc) {
  dc->view_origin = dc->window_origin = {0, 0};
  dc->view_extent = dc->window_extent = {1, 1};
}

void ResetDrawingState(DeviceContext* dc) {
  dc->pixel_step = 1;
  dc->pen_position = dc->last_text_position = {0, 0};
  dc->raster_operation = RASTER_COPY;
  BindPrimitives(dc);
  SelectDCBuffer(dc);
  dc->move_to(dc, dc->device_rect.left, dc->device_rect.top);
  std::memset(dc->text_alpha, 0, sizeof dc->text_alpha);
  std::memset(dc->back_alpha, 0, sizeof dc->back_alpha);
  dc->alpha_format = nullptr;
}

// The desktop covers the screen; a handle that names no window, nothing.
bool PlaceOf(HWND window, DCWindowPlace* place) {
  if (window && !W().is_desktop(window) && W().place(window, place)) return true;
  const Rect r = W().is_desktop(window) ? W().screen_rect() : Rect{0, 0, 0, 0};
  *place = DCWindowPlace{r, r, false, r};
  return false;
}

DCWindowPlace DeviceRectOf(DeviceContext* dc) {
  DCWindowPlace place;
  PlaceOf(dc->window, &place);
  dc->device_rect = dc->client ? place.client_rect : place.window_rect;
  return place;
}

// Cuts the effective region to the device rectangle and, for a control that
// does not float, to every ancestor's client area.
void ClipToPlace(DeviceContext* dc, const DCWindowPlace& place) {
  Rect limit = dc->device_rect;
  if (place.inside_ancestors && !IntersectRect(&limit, &limit, &place.ancestors_clip)) limit = Rect{0, 0, 0, 0};
  IntersectClipRect(&dc->effective_clip, &limit);
}

// Effective region = visible region cut as above. Caller holds the clip-info
// lock.
void RebuildFromWindow(DeviceContext* dc) {
  const ClipRgn* visible = dc->clip_info ? W().visible_region(dc->clip_info) : nullptr;
  if (visible)
    ClipRgnCopy(&dc->effective_clip, visible);
  else
    EmptyClipRgn(&dc->effective_clip);
  ClipToPlace(dc, DeviceRectOf(dc));
}

bool IsPrivateClientDC(DeviceContext* dc) {
  // A window that is gone has no private DC.
  return dc->window && dc->clip_info && W().private_client_dc(dc->window) == HandleOf(dc);
}

HDC TakePooledDC(HWND window, bool client) {
  DeviceContext* dc = nullptr;
  {
    std::lock_guard<std::mutex> guard(DCPool.lock);
    for (DeviceContext& record : DCPool.records) {
      if (record.in_use) continue;
      dc = &record;
      dc->handle_kind = HANDLE_KIND_DC;
      dc->in_use = 1;
      dc->dc_kind = DC_KIND_WINDOW;
      dc->surface = ScreenSurface;
      break;
    }
  }
  if (!dc) return 0;
  SetupWindowDC(dc, window, client);
  RegisterDC(dc);
  return HandleOf(dc);
}

HDC MakePrivateDC(HWND window, bool client) {
  auto* dc = static_cast<DeviceContext*>(std::calloc(1, sizeof(DeviceContext)));
  if (!dc) return 0;
  InitClipRgn(&dc->local_clip, &ClipRectHeap);
  InitClipRgn(&dc->effective_clip, &ClipRectHeap);
  dc->dc_kind = DC_KIND_WINDOW;
  dc->handle_kind = HANDLE_KIND_DC;
  dc->in_use = 1;
  dc->surface = ScreenSurface;
  SetupWindowDC(dc, window, client);
  RegisterDC(dc);
  return HandleOf(dc);
}

}  // namespace

// ---- Live records -------------------------------------------------------------------

void RegisterDC(DeviceContext* dc) {
  DCRegistry& r = Registry();
  std::unique_lock guard(r.lock);
  dc->handle = r.handles.add(dc);
  r.changes.fetch_add(1, std::memory_order_release);
}

DeviceContext* DCFromHandle(HDC handle) {
  if (handle == 0 || handle == kScreenDCHandle) return &ScreenDC;
  DCRegistry& r = Registry();
  if (last_lookup.handle == handle && last_lookup.changes == r.changes.load(std::memory_order_acquire))
    return last_lookup.dc;
  std::shared_lock guard(r.lock);
  DeviceContext* dc = r.handles.find(handle);
  last_lookup = {handle, dc, r.changes.load(std::memory_order_relaxed)};
  return dc;
}

void ReplaceSelectedFont(const LogFont* gone, LogFont* replacement) {
  if (ScreenDC.font == gone) ScreenDC.font = replacement;
  {
    DCRegistry& r = Registry();
    std::shared_lock guard(r.lock);
    r.handles.for_each([&](DeviceContext* dc) {
      if (dc->font == gone) dc->font = replacement;
    });
  }
  if (W().replace_font) W().replace_font(gone, replacement);
}

bool IsRegisteredDC(const DeviceContext* dc) {
  if (dc == &ScreenDC) return true;
  DCRegistry& r = Registry();
  std::shared_lock guard(r.lock);
  return r.handles.holds(dc);
}

DeviceContext* RetireDC(HDC handle, bool (*accept)(const DeviceContext* dc)) {
  DCRegistry& r = Registry();
  std::unique_lock guard(r.lock);
  DeviceContext* dc = r.handles.find(handle);
  if (!dc || !accept(dc)) return nullptr;
  r.changes.fetch_add(1, std::memory_order_release);
  return r.handles.remove(handle);
}

// ---- Windows and outputs ----------------------------------------------------------

int GetDCOutput(const DeviceContext* dc) { return dc->window ? W().output(dc->window) : CurrentOutput(); }

namespace {

// Stores a field only when it changes: every thread draws through the screen
// DC, whose selection changes only when the output does.
template <class T>
void keep(T& field, T value) {
  if (field != value) field = value;
}

}  // namespace

void SelectDCBuffer(DeviceContext* dc) {
  Surface* s = dc->surface;
  int output;
  std::mutex* screen_lock;
  if (dc->dc_kind == DC_KIND_MEMORY) {
    output = MainOutput();
    screen_lock = GetDCOutput(dc) == MainOutput() ? &ScreenLockMain : &ScreenLockAux;
  } else {
    output = GetDCOutput(dc);
    // A surface without a second buffer shows both outputs in its first.
    const bool first_buffer = output == MainOutput() || (s && !s->second_pixels);
    screen_lock = first_buffer ? &ScreenLockMain : &ScreenLockAux;
  }
  bool main = output == MainOutput() || (s && !s->second_pixels);
  keep(dc->output, output);
  keep(dc->screen_lock, screen_lock);
  keep(dc->buffer, s ? static_cast<uint8_t*>(main ? s->pixels : s->second_pixels) : nullptr);
  keep(dc->buffer_pitch, s ? (main ? s->pitch : s->second_pitch) : 0);
}

BOOL IsDCWindowVisible(DeviceContext* dc) {
  if (dc->dc_kind != DC_KIND_WINDOW || W().is_desktop(dc->window)) return TRUE;
  if (!dc->window) return FALSE;
  // The age is read before the answer: a change after it makes the next
  // call read again.
  const uint64_t age = W().shown_age();
  if (age == 0 || age != dc->shown_age) {
    dc->shown = W().shown(dc->window);
    dc->shown_age = age;
  }
  return dc->shown;
}

void GetWindowRectInScreen(Rect* rect, HWND window) {
  DCWindowPlace place;
  PlaceOf(window, &place);
  *rect = place.window_rect;
}

void GetClientRectInScreen(Rect* rect, HWND window) {
  DCWindowPlace place;
  PlaceOf(window, &place);
  *rect = place.client_rect;
}

BOOL RegenerateDCClipRegion(DeviceContext* dc, bool force) {
  if (!force) {
    if (!IsDCWindowVisible(dc)) return FALSE;
    if (dc->clip_info && dc->clip_age == W().clip_age(dc->clip_info)) return TRUE;
  }
  // The local region is in DC coordinates: it follows the window to where it
  // is now, not where the DC last saw it.
  const DCWindowPlace place = DeviceRectOf(dc);
  const Point origin{dc->device_rect.left, dc->device_rect.top};
  const ClipRgn* visible = dc->clip_info ? W().visible_region(dc->clip_info) : nullptr;
  if (!dc->has_local_clip) {
    if (visible)
      ClipRgnCopy(&dc->effective_clip, visible);
    else
      EmptyClipRgn(&dc->effective_clip);
  } else {
    ClipRgnCopy(&dc->effective_clip, &dc->local_clip);
    OffsetRegion(&dc->effective_clip, origin.x, origin.y);
    if (visible)
      ClipRgnIntersect(&dc->effective_clip, &dc->effective_clip, visible);
    else
      EmptyClipRgn(&dc->effective_clip);
  }
  ClipToPlace(dc, place);
  if (dc->clip_info) dc->clip_age = W().clip_age(dc->clip_info);
  return TRUE;
}

// ---- Set-up -------------------------------------------------------------------------

void SetupWindowDC(DeviceContext* dc, HWND window, bool client) {
  dc->window = window;
  dc->shown_age = 0;
  SetAttributeDefaults(dc, false);
  dc->font = DCFonts().system_font(GetDCOutput(dc) == MainOutput() ? 1 : 6);
  SetIdentityMapping(dc);
  if (dc->dc_kind == DC_KIND_WINDOW) {
    dc->client = client;
    // Held until the DC lets it go: its window may be destroyed meanwhile.
    dc->clip_info = W().clip_info(window);  // null for a window that is gone
    if (dc->clip_info) {
      W().lock_clip(dc->clip_info);
      dc->clip_age = W().clip_age(dc->clip_info);
      RebuildFromWindow(dc);
      W().unlock_clip(dc->clip_info);
    } else {
      dc->clip_age = 0;
      EmptyClipRgn(&dc->effective_clip);
      DeviceRectOf(dc);
    }
  }
  ResetDrawingState(dc);
}

void SetupScreenDC(DeviceContext* dc, Surface* surface) {
  dc->handle_kind = HANDLE_KIND_DC;
  dc->dc_kind = DC_KIND_SCREEN;
  dc->in_use = 1;
  dc->window = 0;
  dc->surface = surface;
  SetAttributeDefaults(dc, true);
  dc->font = DCFonts().system_font(1);
  SetIdentityMapping(dc);
  dc->client = 0;
  dc->device_rect = {0, 0, surface ? surface->width : 0, surface ? surface->height : 0};
  if (dc->effective_clip.heap == nullptr) InitClipRgn(&dc->effective_clip, &ClipRectHeap);
  if (dc->local_clip.heap == nullptr) InitClipRgn(&dc->local_clip, &ClipRectHeap);
  if (!SetClipRgn(&dc->effective_clip, &dc->device_rect)) EmptyClipRgn(&dc->effective_clip);
  ResetDrawingState(dc);
}

void ResetDCPool() {
  for (DeviceContext& dc : DCPool.records) {
    ForgetPooled(&dc);
    if (dc.local_clip.heap) EmptyClipRgn(&dc.local_clip);
    if (dc.effective_clip.heap) EmptyClipRgn(&dc.effective_clip);
    InitClipRgn(&dc.local_clip, &ClipRectHeap);
    InitClipRgn(&dc.effective_clip, &ClipRectHeap);
    dc.has_local_clip = 0;
    dc.clip_info = nullptr;
    dc.clip_age = 0;
    dc.in_use = 0;
  }
}

int InitDCSystem() {
  ResetDCPool();
  SetupScreenDC(&ScreenDC, ScreenSurface);
  return 1;
}

void TerminateDCSystem() {
  for (DeviceContext& dc : DCPool.records) {
    ForgetPooled(&dc);
    LetGoOfClipInfo(&dc);
    FreeDCAlphaFormat(&dc);
    EmptyClipRgn(&dc.local_clip);
    EmptyClipRgn(&dc.effective_clip);
    dc.in_use = 0;
  }
  FreeDCAlphaFormat(&ScreenDC);
  EmptyClipRgn(&ScreenDC.effective_clip);
  ScreenDC.surface = nullptr;
}

// ---- Exported management ---------------------------------------------------------------

bool IsPooledDC(HDC handle) {
  const DeviceContext* dc = DCFromHandle(handle);
  return dc && IsPooled(dc) && dc->in_use;
}

HDC GetDC(HWND window) { return TakePooledDC(window, false); }
HDC GetClientDC(HWND window) { return TakePooledDC(window, true); }

void ReleaseDC(HDC handle) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc || dc->dc_kind != DC_KIND_WINDOW) return;
  // A pooled record is stale from here on; a second release finds nothing.
  if (IsPooled(dc) && !RetireDC(handle, AnyRecord)) return;
  FreeDCAlphaFormat(dc);
  EmptyClipRgn(&dc->local_clip);
  dc->has_local_clip = 0;
  // Only a private DC can be its window's own; a pooled one needs no look.
  if (!IsPooled(dc) && IsPrivateClientDC(dc)) {
    W().lock_clip(dc->clip_info);
    dc->clip_age = W().clip_age(dc->clip_info);
    RebuildFromWindow(dc);
    W().unlock_clip(dc->clip_info);
    return;
  }
  EmptyClipRgn(&dc->effective_clip);
  LetGoOfClipInfo(dc);
  std::lock_guard<std::mutex> guard(DCPool.lock);
  dc->in_use = 0;
}

HDC CreatePrivateDC(HWND window) { return MakePrivateDC(window, false); }
HDC CreatePrivateClientDC(HWND window) { return MakePrivateDC(window, true); }

void DeletePrivateDC(HDC handle) {
  DeviceContext* dc = RetireDC(handle, IsPrivateRecord);
  if (!dc) return;
  FreeDCAlphaFormat(dc);
  EmptyClipRgn(&dc->local_clip);
  EmptyClipRgn(&dc->effective_clip);
  LetGoOfClipInfo(dc);
  std::free(dc);
}

HDC GetPrivateClientDC(HWND window) { return W().is_live(window) ? W().private_client_dc(window) : 0; }
