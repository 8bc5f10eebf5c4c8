/*
 * Implements a control class that logs messages instead of acting on them. The window procedure
 * finds the Recorder through the control's additional data, copies the interesting parts of a
 * message into a RecordedMessage and appends it; queries for cells, checks and positions are
 * answered from tables the test has filled and leave no entry. The class must be registered before
 * a control of it is created, and the Recorder must outlive the messages sent to its control.
 */
#include "app/recording_control.h"

#include <algorithm>
#include <cstring>

#include "controls/control_conventions.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

namespace {

Recorder* recorder_of(HWND control) { return reinterpret_cast<Recorder*>(GetWindowAdditionalData(control)); }

LRESULT RecorderProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  Recorder* r = recorder_of(control);
  // Messages below 0xF000 are ordinary window traffic and get default handling, as does a control
  // created without a recorder, so neither shows up in the log.
  if (!r || message < 0xF000) return DefaultControlProc(control, message, wParam, lParam);
  RecordedMessage m{message, wParam, ""};
  LRESULT answer = 0;
  switch (message) {
    case MSG_CB_ADD_STRING:
    case MSG_CB_ADD_STRING_STATE8: m.text = reinterpret_cast<const char*>(lParam); break;
    case MSG_LV_ADD_COLUMN: {
      // The structure belongs to the sender and may be gone after the call, so its text is copied;
      // a null heading is stored as empty.
      const auto* column = reinterpret_cast<const ListViewColumnInfo*>(lParam);
      m.text = column->heading ? column->heading : "";
      m.width = column->width;
      m.flags = column->flags;
      m.column = column->index;
      break;
    }
    case MSG_LV_ADD_ITEM: {
      const auto* item = reinterpret_cast<const ListViewItemInfo*>(lParam);
      m.position = item->position;
      // Items have no width, so this field carries the item's height.
      m.width = item->height;
      // The current item is logged after the switch, so the count covers earlier ones: the first
      // item gets 0x1000, the second 0x1001.
      answer = static_cast<LRESULT>(0x1000 + r->of(MSG_LV_ADD_ITEM).size());
      break;
    }
    case MSG_LV_SET_SUBITEM: {
      const auto* cell = reinterpret_cast<const ListViewSubItemInfo*>(lParam);
      m.text = cell->text ? cell->text : "";
      m.column = cell->column;
      break;
    }
    case MSG_LV_GET_SUBITEM_TEXT_LEN:
    case MSG_LV_GET_SUBITEM_TEXT: {
      auto* cell = reinterpret_cast<ListViewSubItemInfo*>(lParam);
      auto found = r->cells.find({wParam, cell->column});
      if (found == r->cells.end()) return -1;
      if (message == MSG_LV_GET_SUBITEM_TEXT_LEN) return static_cast<LRESULT>(found->second.size());
      // The whole text and its terminator are copied, so the caller's buffer needs one byte more
      // than the length query reports.
      std::memcpy(cell->text, found->second.c_str(), found->second.size() + 1);
      return 0;
    }
    case MSG_LV_GET_CHECK:
      return std::count(r->checked_rows.begin(), r->checked_rows.end(), static_cast<int>(wParam)) ? 1 : 0;
    case MSG_LV_GET_ITEM_POSITION: {
      auto found = r->positions.find(static_cast<int>(wParam));
      return found == r->positions.end() ? -1 : found->second;
    }
    default: break;
  }
  r->messages.push_back(m);
  return answer;
}

}  // namespace

std::vector<RecordedMessage> Recorder::of(int message) const {
  std::vector<RecordedMessage> found;
  for (const RecordedMessage& m : messages)
    if (m.message == message) found.push_back(m);
  return found;
}

void register_recorder_class() { RegisterControlClass("recorder", 0, 0, RecorderProc); }
