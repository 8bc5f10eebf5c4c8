// Creating and destroying main windows and controls, with their messages in
// a fixed order and every allocation undone on failure.
#include <memory>
#include <utility>

#include "base/app_services.h"
#include "lumgui/caret.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/menu.h"
#include "lumgui/paint.h"
#include "lumgui/timer.h"
#include "window/control_classes.h"
#include "window/default_procs.h"
#include "window/desktop.h"
#include "window/menu_alpha_slots.h"
#include "window/message_internal.h"
#include "window/soft_keyboard_hand_off.h"

namespace {

void init_scroll_bar(ScrollBarInfo* bar, bool present) {
  *bar = present ? ScrollBarInfo{0, 100, 0, 0, 0, 10, 0} : ScrollBarInfo{0, 0, 0, 0, 0, 0, 3};
}

// The thread's record, or a new one whose first window the caller becomes.
struct ThreadBinding {
  GuiThreadRecord* record = nullptr;
  bool created = false;
};

ThreadBinding bind_calling_thread() {
  ThreadBinding binding;
  binding.record = CurrentThreadRecord();
  if (!binding.record) {
    binding.record = CreateThreadMsgQueue();
    binding.created = binding.record != nullptr;
  }
  return binding;
}

WindowRecord* live_record(HWND window) {
  LiveWindow live(window);
  return live ? live.get() : nullptr;
}

WindowRecord* main_of(HWND window) {
  LiveWindow live(window);
  return live ? live->main_window : nullptr;
}

// Hosting and queue of a new main window; false when the named hosting
// window has no queue or the calling thread cannot get one.
bool attach_to_queue(MainWindow* w, HWND hosting, ThreadBinding* binding) {
  if (hosting && hosting != desktop_window()) {
    WindowRecord* main = main_of(hosting);
    if (!main || !main->queue) return false;
    w->queue = main->queue;
    w->hosting = main;
    return true;
  }
  *binding = bind_calling_thread();
  if (!binding->record) return false;
  w->queue = binding->record->queue;
  if (binding->created || !binding->record->first_main_window)
    w->thread_record = binding->record;
  else
    w->hosting = live_record(binding->record->first_main_window);
  return true;
}

void redirect_preview_hosting(MainWindow* w) {
  if (!w->hosting || CurrentOutput() != AuxOutput() || !(w->hosting->ex_style & EXSTYLE_PREVIEW)) return;
  HWND aux_preview = GetPreviewWindow(AuxOutput());
  if (aux_preview != desktop_window()) w->hosting = live_record(aux_preview);
}

Rect info_rect(const MainWindowCreateInfo* info) { return Rect{info->left, info->top, info->right, info->bottom}; }

void scale_create_rect(MainWindowCreateInfo* info) {
  int x = info->left, y = info->top, width = info->right - info->left, height = info->bottom - info->top;
  ScaleRectByExStyle(info->ex_style, &x, &y, &width, &height);
  *info = MainWindowCreateInfo{info->style,
                               info->ex_style,
                               info->caption,
                               info->menu,
                               info->cursor,
                               info->icon,
                               info->hosting,
                               info->proc,
                               x,
                               y,
                               x + width,
                               y + height,
                               info->background_pixel,
                               info->additional_data};
  if (info->ex_style & EXSTYLE_PREVIEW) {
    info->right = g_rcScr.right;
    info->bottom = g_rcScr.bottom;
  }
}

void fill_main_window(MainWindow* w, const MainWindowCreateInfo* info) {
  w->type = kWindowLive;
  w->thread = pthread_self();
  w->style = info->style;
  w->ex_style = info->ex_style;
  w->menu = info->menu;
  w->cursor = info->cursor;
  w->icon = info->icon;
  w->font = g_SysLogFont[1];
  w->caption = FixStrDup(info->caption ? info->caption : "");
  w->proc = info->proc;
  w->background_pixel = info->background_pixel;
  w->additional_data = info->additional_data;
  w->output = CurrentOutput();
  init_scroll_bar(&w->vscroll, info->style & STYLE_VSCROLL);
  init_scroll_bar(&w->hscroll, info->style & STYLE_HSCROLL);
  InitClipRgn(&w->own_clip_info->rgn, &GlobalClipHeap);
  InitClipRgn(&w->invalid_rgn, &InvalidRegionHeap);
}

// What a main window holds besides its record; the record goes last.
void release_main_window_parts(MainWindow* w) {
  delete w->zorder_node;
  w->zorder_node = nullptr;
  if (w->private_dc) DeletePrivateDC(w->private_dc);
  w->private_dc = 0;
  FreeFixStr(w->caption);
  w->caption = nullptr;
  pthread_mutex_lock(&w->own_clip_info->lock);
  EmptyClipRgn(&w->own_clip_info->rgn);
  pthread_mutex_unlock(&w->own_clip_info->lock);
  pthread_mutex_lock(&w->invalid_region_lock);
  EmptyClipRgn(&w->invalid_rgn);
  pthread_mutex_unlock(&w->invalid_region_lock);
}

HWND fail_main_window(std::unique_ptr<MainWindow> w, const ThreadBinding& binding) {
  unregister_window(w.get());
  release_main_window_parts(w.get());
  if (binding.created)
    FreeThreadMsgQueue(binding.record);
  else if (binding.record && binding.record->first_main_window == handle_of(w.get()))
    binding.record->first_main_window = 0;
  return HWND_INVALID;
}

// The creation messages; false when the window refuses.
bool announce_main_window(MainWindow* w, MainWindowCreateInfo* info) {
  HWND self = handle_of(w);
  if (SendMessage(self, MSG_FRAME_CREATED, 0, reinterpret_cast<LPARAM>(info)) != 0) return false;
  Rect proposed = info_rect(info);
  Rect accepted = proposed;
  SendMessage(self, MSG_RESIZE_PROPOSED, reinterpret_cast<WPARAM>(&proposed), reinterpret_cast<LPARAM>(&accepted));
  SendMessage(self, MSG_WINDOW_RECT_CHANGED, reinterpret_cast<WPARAM>(&accepted), 0);
  SendMessage(desktop_window(), MSG_DESK_ADD_MAIN_WINDOW, self, reinterpret_cast<LPARAM>(w->zorder_node));
  if (SendMessage(self, MSG_WINDOW_CREATED, 0, reinterpret_cast<LPARAM>(info)) == 0) return true;
  SendMessage(desktop_window(), MSG_DESK_REMOVE_MAIN_WINDOW, self, 0);
  return false;
}

void release_control_parts(ControlWindow* c) {
  if (c->private_dc) DeletePrivateDC(c->private_dc);
  c->private_dc = 0;
  // A device context of the control may still hold the clip info.
  if ((c->ex_style & EXSTYLE_FLOATING) && c->clip_info) {
    pthread_mutex_lock(&c->clip_info->lock);
    EmptyClipRgn(&c->clip_info->rgn);
    pthread_mutex_unlock(&c->clip_info->lock);
  }
  if (c->ex_style & EXSTYLE_FLOATING) delete c->zorder_node;
  DropClipInfo(std::exchange(c->clip_info, nullptr));
  c->zorder_node = nullptr;
  pthread_mutex_lock(&c->invalid_region_lock);
  EmptyClipRgn(&c->invalid_rgn);
  pthread_mutex_unlock(&c->invalid_region_lock);
  FreeFixStr(c->caption);
  c->caption = nullptr;
}

// Undoes a control that is not linked, or that this call took back.
HWND fail_control(std::unique_ptr<ControlWindow> c) {
  unregister_window(c.get());
  release_control_parts(c.get());
  ReleaseControlClass(c->class_entry);
  return HWND_INVALID;
}

// Takes from the live parent what a control shares with it: its main
// window, the main window's font (as the ex_style argument asks) and, unless
// it floats, a hold on its clip info. False for a parent that is gone, is
// going, is the desktop or has no main window. The parent is read under the
// registry, which keeps it alive.
bool fill_from_parent(ControlWindow* c, HWND parent, DWORD ex_style, int parent_output) {
  LiveWindow live(parent);
  if (!live || live->closing || live->kind == kKindDesktop || !live->main_window) return false;
  auto* fields = static_cast<WindowFields*>(live.get());
  auto* main = static_cast<WindowFields*>(fields->main_window);
  c->main_window = main;
  c->parent = fields;
  if (ex_style & EXSTYLE_PARENT_FONT)
    c->font = main->font;
  else if (ex_style & EXSTYLE_EXTRA_FONT_1)
    c->font = g_SysLogFont[7];
  else
    c->font = g_SysLogFont[parent_output == MainOutput() ? 5 : 6];
  if (!(c->ex_style & EXSTYLE_FLOATING)) {
    c->clip_info = main->clip_info;
    HoldClipInfo(c->clip_info);
  }
  return true;
}

// Fills a control from its class and the creation arguments.
void fill_control(ControlWindow* c, ControlClassEntry* entry, const Rect& rect, DWORD style, DWORD ex_style) {
  c->type = kWindowLive;
  c->window_rect = rect;
  c->client_rect = rect;
  c->background_pixel = entry->background_pixel;
  c->cursor = entry->cursor;
  c->proc = entry->proc;
  c->class_entry = entry;
  c->style = entry->style | style | STYLE_CHILD;
  c->ex_style = entry->ex_style | ex_style;
  InitClipRgn(&c->invalid_rgn, &InvalidRegionHeap);
  init_scroll_bar(&c->vscroll, style & STYLE_VSCROLL);
  init_scroll_bar(&c->hscroll, style & STYLE_HSCROLL);
}

bool give_floating_parts(ControlWindow* c) {
  if (!(c->ex_style & EXSTYLE_FLOATING)) return true;
  c->clip_info = new (std::nothrow) WindowClipInfo;
  c->zorder_node = new (std::nothrow) ZOrderNode{};
  if (c->clip_info) InitClipRgn(&c->clip_info->rgn, &GlobalClipHeap);
  return c->clip_info && c->zorder_node;
}

// A floating control has a place among the desktop's windows, which only the
// desktop thread changes; any other control is linked by its own thread,
// without a round trip to the desktop. Either way a parent that is gone or
// going refuses it.
bool link_control(ControlWindow* c, HWND parent) {
  if (c->ex_style & EXSTYLE_FLOATING)
    return SendMessage(desktop_window(), MSG_DESK_CONTROL_CREATED, parent, static_cast<LPARAM>(handle_of(c))) >= 0;
  return LinkControl(static_cast<WindowFields*>(c->parent), c) >= 0;
}

// The parent's handle, 0 when the parent is gone.
HWND parent_handle(const WindowFields* parent) {
  WindowsReadLock guard;
  return is_registered_locked(parent) ? handle_of(parent) : 0;
}

bool unlink_control(ControlWindow* c, WindowFields* parent) {
  if (c->ex_style & EXSTYLE_FLOATING)
    return SendMessage(desktop_window(), MSG_DESK_CONTROL_DESTROYED, parent_handle(parent),
                       static_cast<LPARAM>(handle_of(c))) == 0;
  return UnlinkControl(parent, c) == 0;
}

// A control refused after it was linked: whoever destroys its parent may
// have taken it already, so it is claimed through its handle first.
void undo_linked_control(HWND self) {
  if (!begin_closing(self)) return;
  ControlWindow* c = nullptr;
  {
    LiveWindow live(self);
    c = static_cast<ControlWindow*>(live.get());
  }
  unlink_control(c, static_cast<WindowFields*>(c->parent));
  fail_control(std::unique_ptr<ControlWindow>(c));
}

// The window rectangle as the creation messages left it; false once the
// window is gone.
bool current_window_rect(HWND window, Rect* rect) {
  LiveWindow live(window);
  if (live) *rect = static_cast<const WindowFields*>(live.get())->window_rect;
  return static_cast<bool>(live);
}

// The creation messages. Once linked, the control belongs to its parent,
// whose destroyer may free it at any time: from there on it is reached only
// through its handle, and one gone already counts as not made.
HWND announce_control(std::unique_ptr<ControlWindow> c, HWND parent, LPARAM additional_data) {
  const HWND self = handle_of(c.get());
  if (SendMessage(self, MSG_FRAME_CREATED, 0, static_cast<LPARAM>(self)) != 0) return fail_control(std::move(c));
  if (!link_control(c.get(), parent)) return fail_control(std::move(c));
  c.release();
  if (SendMessage(self, MSG_WINDOW_CREATED, parent, additional_data) != 0) {
    undo_linked_control(self);
    return HWND_INVALID;
  }
  Rect proposed;
  if (!current_window_rect(self, &proposed)) return HWND_INVALID;
  Rect accepted = proposed;
  SendMessage(self, MSG_RESIZE_PROPOSED, reinterpret_cast<WPARAM>(&proposed), reinterpret_cast<LPARAM>(&accepted));
  SendMessage(self, MSG_WINDOW_RECT_CHANGED, reinterpret_cast<WPARAM>(&accepted), 0);
  return self;
}

// A hosted modal dialog ends with DLG_ID_CANCEL, and its own loop frees
// it; any other hosted window, a modeless dialog too, goes with its host.
void end_hosted_window(HWND hosted) {
  if (IsDialog(hosted) == 1 && EndDialog(hosted, DLG_ID_CANCEL)) return;
  if (DestroyMainWindow(hosted)) MainWindowThreadCleanup(hosted);
}

void clear_parent_links(WindowFields* parent, const WindowRecord* child) {
  WindowsWriteLock guard;
  if (!is_registered_locked(parent)) return;
  if (parent->focused_child == child) parent->focused_child = nullptr;
  if (parent->hover_child == child) parent->hover_child = nullptr;
  if (parent->reserved_child == child) parent->reserved_child = nullptr;
}

// Claims the window's destruction, then tells the window. A window that
// refuses, unless it goes whatever it answers, gets the claim back. False
// when another call destroys the window already, or on a refusal.
bool claim_and_tell(HWND window, bool whatever_it_answers) {
  if (!begin_closing(window)) return false;
  if (SendMessage(window, MSG_WINDOW_DESTROYING, 0, 0) == 0 || whatever_it_answers) return true;
  end_closing(window);
  return false;
}

}  // namespace

HWND CreateMainWindow(MainWindowCreateInfo* info) {
  if (!info) return HWND_INVALID;
  auto w = std::make_unique<MainWindow>();
  scale_create_rect(info);
  ThreadBinding binding;
  if (!attach_to_queue(w.get(), info->hosting, &binding)) {
    if (binding.created) FreeThreadMsgQueue(binding.record);
    return HWND_INVALID;
  }
  if (!w->hosting && info->hosting && info->hosting != desktop_window()) w->hosting = main_of(info->hosting);
  redirect_preview_hosting(w.get());
  fill_main_window(w.get(), info);
  w->zorder_node = new (std::nothrow) ZOrderNode{};
  if (!w->zorder_node || !w->caption) return fail_main_window(std::move(w), binding);
  register_window(w.get());
  if (w->thread_record) w->thread_record->first_main_window = handle_of(w.get());
  if (!announce_main_window(w.get(), info)) return fail_main_window(std::move(w), binding);
  if (w->ex_style & EXSTYLE_OWN_DC) w->private_dc = CreatePrivateClientDC(handle_of(w.get()));
  return handle_of(w.release());
}

HWND CreateWindowEx(const char* class_name, const char* caption, DWORD style, DWORD ex_style, LPARAM id, int x, int y,
                    int w, int h, HWND parent, LPARAM additional_data) {
  if (!IsWindow(parent) || parent == desktop_window()) return HWND_INVALID;
  const int parent_output = window_output(parent);
  ControlClassEntry* entry = UseControlClass(class_name);
  if (!entry) return HWND_INVALID;
  ScaleRectByExStyle(ex_style, &x, &y, &w, &h);
  auto c = std::make_unique<ControlWindow>();
  fill_control(c.get(), entry, Rect{x, y, x + w, y + h}, style, ex_style);
  c->caption = caption ? FixStrDup(caption) : FixStrAlloc(0);
  c->id = id;
  c->additional_data = additional_data;
  if (!fill_from_parent(c.get(), parent, ex_style, parent_output) || !give_floating_parts(c.get()) || !c->caption)
    return fail_control(std::move(c));
  register_window(c.get());
  if (entry->style & 0x20) {
    c->private_dc = CreatePrivateClientDC(handle_of(c.get()));
    c->ex_style |= EXSTYLE_OWN_DC;
  }
  HWND self = announce_control(std::move(c), parent, additional_data);
  if (self != HWND_INVALID && IsWindowVisible(self)) UpdateWindow(self, 1);
  return self;
}

int DestroyMainWindow(HWND window) {
  MainWindow* w = nullptr;
  {
    LiveWindow live(window);
    if (!live || live->kind != kKindMainWindow || (live->ex_style & EXSTYLE_PREVIEW)) return 0;
    w = static_cast<MainWindow*>(live.get());
  }
  if (!claim_and_tell(window, false)) return 0;
  HideImeWindow();
  ShowImeForControl(0, window, 0);
  DestroyAllControls(window);
  for (HWND hosted : hosted_by(window)) end_hosted_window(hosted);
  KillTimer(window, 0);
  DestroyCaret(window);
  FreeWindowElementData(window);
  ForgetAutoRepeatWindow(window);
  // Marked before the desktop hears of it: a send that reaches the window
  // from now on, also one served while this thread waits for the desktop,
  // answers -2.
  mark_window_destroyed(w);
  SendMessage(desktop_window(), MSG_DESK_REMOVE_MAIN_WINDOW, window, 0);
  ReleaseMenuAlphaSlotOnDestroy(&w->menu_alpha_slot);
  ThrowAwayMessages(window);
  // The window's menus go with it; a creation that fails leaves them to the caller.
  DestroyMenu(std::exchange(w->menu, HMENU(0)));
  DestroyMenu(std::exchange(w->system_menu, HMENU(0)));
  release_main_window_parts(w);
  return 1;
}

void MainWindowThreadCleanup(HWND window) {
  auto* record = static_cast<MainWindow*>(destroyed_main_window(window));
  if (!record) return;
  std::unique_ptr<MainWindow> owned(record);
  unregister_window(record);
  if (!record->hosting) FreeThreadMsgQueue(record->thread_record);
}

int DestroyControl(HWND control, bool whatever_it_answers) {
  WindowFields* parent = nullptr;
  ControlWindow* c = nullptr;
  WindowCaller caller;
  {
    LiveWindow live(control);
    if (!live || live->kind != kKindControl) return 0;
    parent = static_cast<WindowFields*>(live->parent);
    c = static_cast<ControlWindow*>(live.get());
    caller = caller_of_locked(c);
  }
  // Only the owner's thread destroys its controls: it alone runs their
  // procedures, and it may be destroying the parent at the same time.
  if (caller != WindowCaller::kOwner) return SendMessage(control, kHandedDestroy, whatever_it_answers, 0) == 1;
  if (!claim_and_tell(control, whatever_it_answers)) return 0;
  for (HWND child : children_of(control)) DestroyControl(child, true);
  KillTimer(control, 0);
  clear_parent_links(parent, c);
  if (!unlink_control(c, parent)) return 0;
  ReleaseWindowCapture(control);
  set_visible_style(c, false);
  ForgetAutoRepeatWindow(control);
  ThrowAwayMessages(control);
  DestroyCaret(control);
  FreeWindowElementData(control);
  std::unique_ptr<ControlWindow> owned(c);
  unregister_window(c);
  release_control_parts(c);
  ReleaseControlClass(c->class_entry);
  return 1;
}

int DestroyWindow(HWND control) { return DestroyControl(control, false); }

void DestroyAllControls(HWND window) {
  for (HWND child : children_of(window)) DestroyControl(child, true);
}

int CreateThreadForMainWindow(pthread_t* thread, const pthread_attr_t* attributes, void* (*start_routine)(void*),
                              void* argument) {
  // A joinable thread with the platform's default stack: WaitMainWindowClose
  // joins it, and window procedures need more than a token stack.
  return pthread_create(thread, attributes, start_routine, argument);
}

int WaitMainWindowClose(HWND window, void** result) {
  pthread_t thread;
  {
    LiveWindow live(window);
    if (!live || live->kind != kKindMainWindow) return -1;
    thread = live->thread;
  }
  return pthread_join(thread, result);
}
