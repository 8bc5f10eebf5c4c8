// The typing state the keyboards share, cleared by every show, hide and
// switch (ResetSoftKeyboardInput). Soft-keyboard thread only.
#pragma once
#include "ime/soft_keyboards.h"

constexpr int PAGE_HISTORY = 100;
constexpr int OUTPUT_TEXT_SIZE = 24;

struct TypingState {
  int focused[KEYBOARD_COUNT] = {-1, -1, -1, -1};
  SoftKey* focused_key = nullptr;
  SoftKey* last_pressed = nullptr;
  int pressed_cell = -1;
  int focused_cell = -1;
  // The key the focus left for the candidate line, and its row edge.
  int candidate_origin = -1;
  char key_buffer[STROKE_MAX_LETTERS + 1] = {};
  ImeSearch search = nullptr;
  int page_start = 0;
  int next_index = -1;
  int history_counter = 0;
  int history[PAGE_HISTORY] = {};
  bool button_down = false;
  // What string and candidate outputs point at.
  char output_text[OUTPUT_TEXT_SIZE] = {};
};

extern TypingState Typing;
