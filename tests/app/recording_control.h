// A control class that stands in for the combo box and the list view: it
// records what the common page functions send it and answers cell texts
// from a table the test fills.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lumgui.h"

struct RecordedMessage {
  int message;
  WPARAM wParam;
  std::string text;  // the text the message carried, copied
  int width = 0;     // columns
  uint32_t flags = 0;
  int column = 0;
  int position = 0;
};

struct Recorder {
  std::vector<RecordedMessage> messages;
  std::map<std::pair<WPARAM, int>, std::string> cells;  // (row, column) -> text
  std::vector<int> checked_rows;
  std::map<int, int> positions;  // row index -> position value
  std::vector<RecordedMessage> of(int message) const;
};

// Registers the class "recorder" in the running toolkit (again after a
// restart); each control's recorder is its additional data.
void register_recorder_class();
