// The display settings page: language, time, daylight saving, outputs and
// the menu's look, on three tabs. GUI thread.
#pragma once
#include "lumgui.h"

// Whether the toolkit's pointer speed pair was changed by the page.
extern int32_t mouse_speed_changed;

HWND open_displayset(HWND menu);
// The available languages, entry i carrying i + 1 for language index i.
void fill_language_combobox(HWND window, int id);

// Ids of the page's controls that tests and other pages use.
enum DisplaysetIds {
  DISPLAYSET_LANGUAGE = 20240,
  DISPLAYSET_OUTTYPE = 20241,
  DISPLAYSET_RESOLUTION_VGA = 20242,
  DISPLAYSET_TIMEZONE = 20243,
  DISPLAYSET_DATEFORMAT = 20244,
  DISPLAYSET_MOUSESPEED = 20247,
  DISPLAYSET_RESOLUTION_HDMI = 20250,
  DISPLAYSET_AUTOMODE = 20272,
  DISPLAYSET_DSTENABLE = 20273,
  DISPLAYSET_START_MONTH = 20275,
  DISPLAYSET_START_WEEK = 20277,
  DISPLAYSET_DSTBIAS = 20286,
  DISPLAYSET_DEVICENAME = 20256,
  DISPLAYSET_DEVICENUM = 20257,
  DISPLAYSET_BRIGHTNESS = 20258,
  DISPLAYSET_LOCKTIME = 20259,
  DISPLAYSET_CONTRAST = 20260,
  DISPLAYSET_HOMOLOGOUS = 20261,
  DISPLAYSET_OUTPUTMODE = 20262,
};
