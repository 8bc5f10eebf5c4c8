// The disk pages over the record pages' fixture: the device's disk and
// format operations put back after each test, a worker step that waits for
// the test's word, and readers of controls and list cells.
#pragma once
#include <atomic>
#include <semaphore>
#include <string>

#include "core/device/disk_list.h"
#include "core/pages/disk_format.h"
#include "record/record_fixture.h"

// Lets a blocked device operation go on; each waiter gives up after five
// seconds, so a failing test cannot leave the worker hanging.
class WorkerGate {
 public:
  void release() { permits_.release(); }
  bool wait() { return permits_.try_acquire_for(std::chrono::seconds(5)); }

 private:
  std::counting_semaphore<64> permits_{0};
};

class DiskPageTest : public RecordPageTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::string text_of(HWND parent, int id);
  static std::string caption(const char* section, const char* key);
  // The text of a list cell by row index and column.
  static std::string cell_text(HWND list, int row, int column);
  static const void* cell_image(HWND list, int row, int column);
  static uint32_t cell_colour(HWND list, int row, int column);
  static int row_count(HWND list);
  static bool visible(HWND parent, int id);
  // Pixels of colour (0xRRGGBB) in a box of the window's client area.
  static int count_pixels(HWND window, Rect box, uint32_t colour);
  // How far (in half pixels) the middle of the colour square left of a legend
  // caption lies from the caption's middle; INT_MAX when no square is drawn.
  static int legend_square_offset(HWND tab, int caption_id, uint32_t colour);
  static uint32_t row_flags(HWND list, int row);
  // Switches the program's language as the display page does.
  static void use_language(int code);
  // A text's width in a list's font, and a column's width.
  static int text_width(HWND list, const std::string& text);
  static int column_width(HWND list, int column);
  static std::string heading(HWND list, int column);
  // Runs call, which opens a message box, answers it with OK (or answer_id)
  // and gives back its body text; "<no box>" when none came up.
  std::string box_text(const std::function<void()>& call);
  std::string answered(const std::function<void()>& call, int answer_id);
};
