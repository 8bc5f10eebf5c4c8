// The eSATA usage dialog: whether an eSATA disk serves for backup or for
// recording. The device keeps nothing. GUI thread of the opener.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int ESATA_BACKUP_ID = 20993;
constexpr int ESATA_RECORD_ID = 20994;
constexpr int ESATA_RECORD_NOPIC_ID = 20995;

// 24 (eSATA disk 1) or 25 (eSATA disk 2) while the dialog runs.
extern int32_t esata_disk;

// -1 at once (no dialog) for a disk number other than 24 and 25; else 0
// once the dialog has closed, with device_request_result 0 after OK and -1
// after cancel.
int open_esatausage(int disk_number, HWND owner);
