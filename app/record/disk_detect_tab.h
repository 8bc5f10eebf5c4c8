// The bad-sector scan tab of the S.M.A.R.T. page: starts, follows, pauses,
// resumes and cancels a disk's surface scan and paints it as a 64 x 64 map
// of blocks (scanned green, bad red, shielded yellow). GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int DETECT_DISK_ID = 20112;
constexpr int DETECT_TYPE_ID = 20113;
constexpr int DETECT_START_ID = 20114;
constexpr int DETECT_CAPACITY_ID = 20116;
constexpr int DETECT_BLOCK_ID = 20117;
constexpr int DETECT_STATUS_ID = 20118;
constexpr int DETECT_ERRORS_ID = 20119;
constexpr int DETECT_INFO_ID = 20120;
constexpr int DETECT_PAUSE_ID = 20121;
constexpr int DETECT_RESUME_ID = 20122;
constexpr int BADTRACK_BLOCKS = 4096;

struct badtrack_block {
  int32_t state;  // 0 to be painted, 1 painted
  uint32_t colour;
};
extern badtrack_block badtrack_map[BADTRACK_BLOCKS];
extern uint64_t detect_block_size;
// The detection type chosen last; 2 (metadata) at program start.
extern int32_t detect_type;
extern int32_t detect_progress_shown;
extern int32_t detect_errors_shown;
// The main output's idle lock, held while a disk check or scan runs.
int32_t& disk_idle_lock();
extern uint64_t detect_position_shown;

// Marks every block for painting when the sheet's tab 1 became active.
void reset_badtrack_blocks(int sheet_id, HWND page);
LRESULT disk_detect_badtrack_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Paints the map blocks still to be painted and the grid on dc.
void paint_badtrack_blocks(HWND tab, HDC dc);
