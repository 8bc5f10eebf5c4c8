// The format dialog (initialise, format or erase, expand after a warning)
// and the formatting dialog whose work runs on a worker thread. The dialogs
// run on their owner's GUI thread; the worker only calls the device
// operations below and posts its steps and its end to the formatting dialog.
#pragma once
#include <atomic>
#include <cstdint>

#include "lumgui.h"

constexpr int FORMAT_KIND_INIT = 1;
constexpr int FORMAT_KIND_BACKUP = 2;
constexpr int FORMAT_KIND_EXPAND = 3;
constexpr int FORMAT_MAX_DISKS = 33;
constexpr int FILE_SYSTEM_FAT32 = 12;
constexpr int FILE_SYSTEM_NTFS = 7;

struct disk_format_request_record {
  int32_t count;
  int32_t disk[FORMAT_MAX_DISKS];
  int32_t status[FORMAT_MAX_DISKS];  // 1 the disk succeeded, 0 it failed
};
static_assert(sizeof(disk_format_request_record) == 268);

// Set by the caller before open_format (GUI thread).
extern int32_t format_kind;
extern HWND format_owner_window;
extern int32_t backup_is_disc;
extern disk_format_request_record disk_format_request;
// The file system chosen for a USB device; 12 (FAT32) at start.
extern int32_t format_file_system;

// The formatting dialog while it runs, else HWND_INVALID; 0 started, 1 the
// worker runs, 2 the worker has ended.
extern HWND formatting_window;
extern std::atomic<int32_t> formatting_state;

// The device's side of the work; called on the worker thread (progress on
// the dialog's thread). Each answers 0 for success.
struct format_device_ops {
  int (*initialise_disk)(int disk_number);
  int (*expand_disk)(int disk_number);
  int (*format_backup)(int is_disc, int file_system);
  // percent 0..100, current step and steps of a backup-device format.
  int (*query_progress)(int* percent, int* step, int* steps);
};
// The simulated device: initialising and backup formats fail, expanding
// succeeds, progress reads 0. Tests may put other operations in.
extern format_device_ops format_device;
format_device_ops simulated_format_device();

// The format dialog over owner; 0 when it has closed.
int open_format(HWND owner);
// The formatting dialog over owner; 0 when it has closed. Only the format
// dialog's OK opens it.
int open_formating(HWND owner);
LRESULT format_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT formating_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
