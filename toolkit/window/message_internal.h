// What the toolkit's own threads share with the message layer: the desktop
// thread's queue, the refresh queue, the node heap and the posting path of
// the event thread.
#pragma once
#include <atomic>

#include "lumgui/heap.h"
#include "lumgui/message.h"

// Notification nodes; set up by start-up, usable before that as well.
extern BlockDataHeap MessageNodeHeap;

// The desktop thread's record and queue, published when it starts.
extern std::atomic<GuiThreadRecord*> DesktopThreadRecord;
extern std::atomic<MessageQueue*> DesktopQueue;
// Run on the desktop thread once its queue exists: publishes the record and
// queue and completes the desktop window record.
void AttachDesktopThread(GuiThreadRecord* record, WNDPROC desktop_proc);
void DetachDesktopThread();

// Belongs to no thread; collects MSG_REFRESH_AREA notifications for the tick
// thread. Set up by start-up.
extern std::atomic<MessageQueue*> RefreshQueue;

// The menus' move to the other output, requested by the window-state handler
// and carried out by the tick thread.
extern std::atomic<int> OutputSwitchRequested;
extern std::atomic<int> OutputSwitchDeferred;
extern std::atomic<HWND> LastRefreshedMainWindow;

// Stores a posted message (the event thread posts to the desktop this way);
// 1 stored, 0 ring full.
int EnqueuePostedMessage(const Message* msg, MessageQueue* queue);

// Added to wParam of pointer messages the desktop hands straight to the
// capture window (screen coordinates) or sends outside the normal routing.
constexpr WPARAM kPointerRoutedOutside = 0x400;
// A control has just taken the pointer: the releases, moves and wheel turns
// already queued on their way to it, routed before it held the pointer
// (raw at its main window in screen coordinates, or at it or at any window
// between in that window's client coordinates), are turned into what
// captured input looks like: addressed to it, in screen coordinates, marked
// kPointerRoutedOutside. So a release that followed its press closely still
// reaches it as the release, however deep it sits. Presses keep their
// client position, and input for the windows above the control stays as it
// is while a press for the control still waits behind it.
void AdoptQueuedPointerInput(HWND control);
// The client pointer messages that a control holding the pointer gets as
// captured input: releases, moves and wheel turns. Presses and double clicks
// keep their client position, as the one that made the control take the
// pointer may still wait in the queue.
bool FollowsAPress(int message);
// Gives a waiting sender its result and wakes it. Never call it while
// holding a queue lock: it takes the sender's own queue lock.
void AnswerSender(SyncMessage* sync, LRESULT result);
// Posts the wake semaphore unless a wake is already pending.
void WakeQueueOwner(MessageQueue* queue);
// The calling thread's record (the desktop thread's own on that thread).
GuiThreadRecord* CurrentThreadRecord();

// A control's destruction asked on another thread: sent to the control, it
// destroys it as DestroyControl does (wParam: whatever it answers) and
// answers the result.
constexpr int kHandedDestroy = 0x10000000;
// Hands a call to the thread owning a window without waiting for it, the
// desktop's way into other threads' windows: queued as a sent message that
// no sender waits for, with a copy of rect (or null) as lParam, and served
// as sent messages are, also by the owner while it waits for the desktop.
// 0 queued, negative when the window or its queue is gone.
int QueueHandedCall(HWND window, int message, const Rect* rect);
// Destroys a control and its children on the thread that owns them; the
// children go whatever they answer MSG_WINDOW_DESTROYING, and so does the
// control when its parent goes too (whatever_it_answers). Called on another
// thread, it hands the work to the owner and waits. 1 when the control went.
int DestroyControl(HWND control, bool whatever_it_answers);
