// The scroll window ("scrollwnd") and its content ("container"): ordinary
// controls placed in a container that scrolls inside the scroll window. The
// container passes its children's commands on to the page that owns the
// scroll window as MSG_CONTAINER_COMMAND.
#pragma once
#include <cstdint>

#include "lumgui/dialog.h"
#include "lumgui/scrolled.h"
#include "lumgui/window.h"

#define CONTAINER_FOCUSED 0x10

struct ContainerData {
  HWND owner;  // the scroll window
  uint32_t flags;
};

struct ScrollWndData {
  ScrollData scroll;
  HWND container;
  ContainerData* container_data;
  int32_t reserved;
};

// Optional additional data of a scroll window at its creation.
struct ScrollWndCreateInfo {
  WNDPROC container_proc;  // 0: DefaultContainerProc
  int32_t control_count;
  const ControlTemplate* controls;
  LPARAM add_data;  // lParam of MSG_CONTAINER_READY
};

// The answer of every scroll window to MSG_QUERY_KEY_HANDLING; Enter
// toggles SCROLLWND_KEYS_ENTER.
#define SCROLLWND_KEYS_IDLE 0x11
#define SCROLLWND_KEYS_ENTER 0x4000
extern int32_t ScrollWndKeyHandling;

LRESULT ScrollWndCtrlProc(HWND window, int message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultContainerProc(HWND container, int message, WPARAM wParam, LPARAM lParam);

#define MSG_SW_ADD_CONTROLS 0xF303  // w count, l ControlTemplate array
#define MSG_SW_GET_CHILD 0xF308     // w id
#define MSG_SW_RESET 0xF309
#define MSG_SW_SET_CONTAINER_PROC 0xF329  // l WNDPROC
#define MSG_SW_GET_FOCUS_CHILD 0xF32A
