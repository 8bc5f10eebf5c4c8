// Camera management and the IP camera dialogs over the camera pages'
// fixture: chains of modal windows answered in order, the texts a box
// shows, list cells and the pages of a property sheet.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "camera/camera_fixture.h"

class CamManageTest : public CameraPageTest {
 protected:
  void TearDown() override;

  // Runs call; each answer runs in the loop of the next modal window that
  // opens, given that window, in order.
  void through_modals(const std::function<void()>& call, std::vector<std::function<void(HWND)>> answers);
  // The texts of the one box call shows, answered with id; empty when none.
  std::vector<std::string> box_of(const std::function<void()>& call, int id = DLG_ID_OK);
  // The icon bits of the last box box_of saw.
  int last_box_style = 0;
  static bool shows(const std::vector<std::string>& texts, const char* section, const char* key);
  static std::string cell_text(HWND list, int row, int column);
  static int row_count(HWND parent, int list_id);
  static HWND sheet_page(HWND window, int index);
  static std::string text_of(HWND parent, int id);
  static void type(HWND parent, int id, const char* text);
};
