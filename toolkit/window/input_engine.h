// Input engines and the event assembly behind the event thread. An engine is
// a table of operations over one input source; the event thread waits on the
// current engine, assembles its pointer and key state into low-level events
// and posts each as a message to the desktop's queue.
#pragma once
#include <sys/time.h>

#include <cstdint>
#include <semaphore>

#include "lumgui/input.h"

// Button bits of an engine.
inline constexpr int kEngineLeftButton = 4;
inline constexpr int kEngineRightButton = 1;
inline constexpr int kEngineMiddleButton = 2;
inline constexpr int kEngineWheelToward = 8;  // toward the user
inline constexpr int kEngineWheelAway = 16;

// Bytes of an engine's key state: one per 8-bit key code, so that no code
// the host can report lies past the array.
inline constexpr int kKeyStateSize = 256;

// What the wait of an engine reports.
inline constexpr int kInputPointer = 1;
inline constexpr int kInputKeyboard = 2;

struct InputEngine {
  const char* name;
  // Non-zero on success.
  int (*init)(InputEngine* engine, const char* device, const char* type);
  void (*terminate)();
  // Non-zero when there may be pointer input.
  int (*update_pointer)();
  void (*get_pointer_position)(int* x, int* y);
  void (*set_pointer_position)(int x, int y);  // null: the engine cannot
  int (*get_buttons)();
  void (*set_pointer_range)(int left, int top, int right, int bottom);  // null: the engine cannot
  // The number of key codes the key state covers; 0 when there is no key input.
  int (*update_keyboard)();
  const uint8_t* (*get_key_state)();         // non-zero byte: the key is down
  void (*set_lock_lights)(unsigned lights);  // null: no lights
  // 1 pointer, 2 keyboard, 0 time-out, negative: error.
  int (*wait_event)(int which, const timeval* timeout);
  // Ends a wait at once, so that the event thread can stop.
  void (*wake)();
  char device_path[1028];
};

// The engines by name, and the one in use (null before the first selection).
extern InputEngine* const InputEngines[2];
extern InputEngine* CurrentInputEngine;

enum LowLevelEventType { kEventTimeout = 0, kEventKey = 1, kEventPointer = 2 };

// Pointer codes.
inline constexpr int kPointerMove = 0;
inline constexpr int kLeftPressed = 1, kLeftReleased = 2, kLeftDoubleClick = 3;
inline constexpr int kRightPressed = 16, kRightReleased = 32, kRightDoubleClick = 48;
inline constexpr int kWheelToward = 256, kWheelAway = 512;
// Key codes of events.
inline constexpr int kKeyPressed = 1, kKeyReleased = 2, kKeyHeld = 4, kKeyRepeated = 8;

struct LowLevelEvent {
  int32_t type;      // LowLevelEventType
  int32_t count;     // time-outs in a row (time-out events)
  int32_t reserved;  // 0
  int32_t code;
  int32_t x;       // key events: the key code
  int32_t y;       // key events: the key status word
  int32_t status;  // pointer events: the key status word
};

// Reads the event parameters, selects and starts the engine and resets the
// key state; 1 on success, 0 when the engine failed.
int InitEventSystem();
// 0; -18 when a [system] key is missing; -21 when the engine's init failed.
int SelectInputEngine();
void ResetKeyState();
// Stops the event thread when it runs, then the current engine's terminate
// operation; the cursor stops reading the engine.
void TerminateInputEngine();

// The time-out value handed to each wait: (0, [event] timeoutusec).
const timeval* InputWaitTimeout();
// which: bit 1 pointer, bit 2 keyboard, 0 time-out. 1 when out holds an
// event. Event thread only.
int FetchInputEvent(int which, LowLevelEvent* out);
// Posts the event's message to the desktop's queue; a full ring drops it.
void ParseLowLevelEvent(const LowLevelEvent* event);

// The event thread: it releases started before its first wait; stopping
// wakes it and waits for it.
void StartEventThread(std::binary_semaphore& started);
void StopEventThread();

// The cursor reads the pointer through the engine's operations, with the
// calibration installed (kept across engine changes).
void InstallEnginePointer(InputEngine* engine);
void RemoveEnginePointer();
