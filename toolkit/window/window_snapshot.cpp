/*
 * Turns a window handle into a value copy of its state, which callers can still read after the
 * registry hold ends.
 */
#include "window/window_snapshot.h"

#include "window/window_record.h"

WindowSnapshot SnapshotOf(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return WindowSnapshot{};
  // The desktop has to be turned away first, because this cast needs a record built on
  // WindowFields.
  const auto* w = static_cast<const WindowFields*>(live.get());
  return WindowSnapshot{true,
                        w->kind,
                        w->style,
                        w->ex_style,
                        w->window_rect,
                        w->client_rect,
                        handle_of(w->parent),
                        handle_of(w->focused_child),
                        handle_of(w->hover_child),
                        w->cursor};
}
