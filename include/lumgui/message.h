// Per-thread message queues and the message API. Every thread that owns main
// windows owns one queue, found by its thread id. Result codes: -1 invalid
// window or no queue, -2 ring full or a synchronous send dropped, -7 no
// queue node, -27 pointer input to a window that is not on the current output.
#pragma once
#include <pthread.h>
#include <semaphore.h>

#include <atomic>

#include "lumgui/msgnum.h"
#include "lumgui/types.h"

typedef LRESULT (*WNDPROC)(HWND window, int message, WPARAM wParam, LPARAM lParam);

struct SyncMessage;

struct Message {
  HWND window;  // HWND_INVALID marks a message voided by ThrowAwayMessages
  int message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;         // tick count for input built by the event thread, else 0
  SyncMessage* sync;  // the waiting sender's record, null for all others
};

// Lives on the sending thread's stack while it waits for its answer.
struct SyncMessage {
  HWND window;
  int message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  DWORD reserved;
  LRESULT result;   // -2 until answered
  sem_t semaphore;  // posted once with the answer when the sender owns no queue
  SyncMessage* next;
  struct MessageQueue* sender_queue;  // the sender's own queue, served while it waits
  int answered;                       // set under sender_queue's lock
};

struct NotifyNode {
  HWND window;
  int message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  DWORD reserved;
  NotifyNode* next;
};

#define QS_QUIT 0x80000000u
#define QS_POSTMSG 0x40000000u
#define QS_SYNCMSG 0x20000000u
#define QS_NOTIFYMSG 0x10000000u
#define QS_PAINT 0x02000000u

#define MSG_QUEUE_RING_SIZE 64

struct MessageQueue {
  DWORD state;           // QS_* bits
  pthread_mutex_t lock;  // guards every field
  sem_t wake;            // wakes the owner; kept at a count of at most 1
  NotifyNode* notify_head;
  NotifyNode* notify_tail;
  SyncMessage* sync_head;
  SyncMessage* sync_tail;
  Message* ring;
  int ring_size;
  int read_index;
  int write_index;
  DWORD timer_bits;  // bit i: timer slot i expired and not yet delivered
  int quit_count;
  SyncMessage* waiting_send;  // the owner's innermost send that waits for its answer
  // Other threads that reached the queue through a window and may still use
  // it; the queue's memory goes only when none is left.
  std::atomic<int> users;
  int closed;  // set by CleanupMsgQueue: nothing is stored any more
};

// What BroadcastMessage hands to the desktop.
struct BroadcastInfo {
  int message;
  WPARAM wParam;
  LPARAM lParam;
};

struct GuiThreadRecord {
  MessageQueue* queue;
  pthread_t thread;
  HWND first_main_window;  // set by the window manager
};

// The desktop window's handle; the desktop thread serves it.
extern const HWND __gui_hwnd_desktop;

// Queue set-up. SetupMsgQueue returns 1, or 0 when the ring cannot be had.
int SetupMsgQueue(MessageQueue* queue);
// Answers every waiting sender with -2 and frees the queue's memory.
void CleanupMsgQueue(MessageQueue* queue);
// A record for the calling thread with a new queue, registered in the
// thread map; null on failure.
GuiThreadRecord* CreateThreadMsgQueue();
void FreeThreadMsgQueue(GuiThreadRecord* record);

// The map from thread to its record; every call is thread-safe.
void CreateThreadMap();
void DestroyThreadMap();
GuiThreadRecord* FindThreadRecord(pthread_t thread);
// Inserts or replaces; -1 without a map, else 0.
int SetThreadRecord(pthread_t thread, GuiThreadRecord* record);

// Fetching, on the thread that owns the queue. PeekMessageEx returns 1 with
// a message, 0 when nothing passed the filter or a quit was taken
// (MSG_STOP_LOOP) or on an invalid window.
int PeekMessageEx(Message* msg, HWND window, int first, int last, int wait, int remove);
int GetMessage(Message* msg, HWND window);
int PeekMessage(Message* msg, HWND window, int first, int last, int remove);
int WaitMessage(Message* msg, HWND window);
int HavePendingMessage(HWND window);
int PeekPostMessage(Message* msg, HWND window, int first, int last, int remove);

// Sending and posting, from any thread.
int PostMessage(HWND window, int message, WPARAM wParam, LPARAM lParam);
int SendNotifyMessage(HWND window, int message, WPARAM wParam, LPARAM lParam);
// Waits for the answer of another thread's window; while waiting, serves the
// synchronous messages sent to the caller's own queue so two threads sending
// to each other never wait on each other.
LRESULT SendMessage(HWND window, int message, WPARAM wParam, LPARAM lParam);
int SendRefreshMessage(HWND window, int message, WPARAM wParam, LPARAM lParam);
int BroadcastMessage(int message, WPARAM wParam, LPARAM lParam);
int PostQuitMessage(HWND window);
LRESULT DispatchMessage(Message* msg);
int ThrowAwayMessages(HWND window);
LRESULT CallWindowProcDirect(HWND window, int message, WPARAM wParam, LPARAM lParam);
// The output a window is shown on.
int GetWindowOutput(HWND window);
// Run by the tick thread every period: deferred output switch and the refresh
// notifications. 1 when the refresh list was drained, else 0.
int HandleRefreshMsgs();
