// The RS-232 page of the system menu: the serial port's rate, frame, flow
// control and usage, kept only while the page is open; a usage change asks
// for a restart. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

// The page's settings record, zeroed each time its tab is made; the first
// six bytes hold the chosen values in the order of the lists.
struct rs232_settings_record {
  uint8_t baud_rate;
  uint8_t data_bits;
  uint8_t stop_bits;
  uint8_t parity;
  uint8_t flow_control;
  uint8_t usage;
  uint8_t rest[102];
};
static_assert(sizeof(rs232_settings_record) == 108);

extern rs232_settings_record rs232_settings;
// The usage byte as the tab found it.
extern uint8_t rs232_previous_usage;

enum Rs232setIds {
  RS232SET_SPEED = 20432,
  RS232SET_DATA = 20433,
  RS232SET_STOP = 20434,
  RS232SET_CHECK = 20435,
  RS232SET_CONTROL = 20436,
  RS232SET_USED = 20437,
};
constexpr int RS232SET_VISIT = 90;
// The refusal an unanswered restart question ends the apply with.
constexpr int RS232SET_RESTART_REFUSED = 0x200226;

LRESULT rs232set_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT rs232set_general_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
