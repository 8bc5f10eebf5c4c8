// The advanced record settings of the record menu: overwrite, the use of
// each eSATA and mini-SAS disk, stream encryption for the administrator,
// and the remote audio record. GUI thread of the page.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int ESATA_DISK_MAX = 2;
constexpr int MINISAS_DISK_MAX = 96;
constexpr int DISK_USAGE_SIZE = 122;      // disk numbers 0..121
constexpr int ESATA_FIRST_NUMBER = 24;    // eSATA disk n has number 23 + n
constexpr int MINISAS_FIRST_NUMBER = 26;  // mini-SAS disk n has number 25 + n

struct advrecord_settings_record {
  uint8_t overwrite;
  uint8_t usage[ESATA_DISK_MAX + MINISAS_DISK_MAX];  // 0 backup, 1 record
  uint8_t encryption;
  char password[33];
};

constexpr int ADV_OVERWRITE_ID = 0x4900;
constexpr int ADV_DISK_ID = 18689;
constexpr int ADV_USAGE_ID = 18690;
constexpr int ADV_AES_ENABLE_ID = 18691;
constexpr int ADV_AES_PASSWORD_ID = 18692;
constexpr int ADV_WARN_ID = 18695;
constexpr int AUDIO_ENABLE_ID = 18704;
constexpr int AUDIO_CAMERA_ID = 18705;

extern advrecord_settings_record advrecord_settings;
extern uint8_t disk_usage[DISK_USAGE_SIZE];
extern int usage_disk;

// The disks the page can hold: at most 2 eSATA and 96 mini-SAS disks,
// whatever the device reports.
int listed_esata_disks();
int listed_minisas_disks();
// The text of a remote audio record failure: the "audio_failed" caption and
// one numbered line per failure bit (1, 2, 4); empty for 0.
void audio_failure_text(int answer, char* out, size_t size);

HWND open_advrecordset(HWND menu);
LRESULT advrecordset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT advrecordset_record_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
LRESULT advrecordset_audio_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
