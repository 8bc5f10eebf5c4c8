// The page-visit counts of each output.
#include "core/pages/page_visits.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// The ids run from 0 in row order, so here a row's index equals its id. init_page_visit_table
// copies names and ids into each output's records, and count_page_visit then searches by id, not
// by index. A new page needs its row here and a matching PAGE_NAME_COUNT: too many rows do not
// compile, while too few leave empty rows at the end that would be copied as well. The names are
// stored as data, so changing a spelling changes what the records carry.
const page_name_row page_name_table[PAGE_NAME_COUNT] = {
    {"Wizard_Language", 0},
    {"Wizard_Guide", 1},
    {"Wizard_Password", 2},
    {"Wizard_General Set", 3},
    {"Wizard_Net Set", 4},
    {"Wizard_HDD Mode Set", 5},
    {"Wizard_Onetouch", 6},
    {"Wizard_HDD", 7},
    {"Wizard_Add IPC", 8},
    {"Wizard_Start Record", 9},
    {"Preview_Eventhint", 10},
    {"Preview_Eventset", 11},
    {"Preview_Add IPC", 12},
    {"Preview_Ptz Play", 13},
    {"Preview_Outmode Set", 14},
    {"Login_Login", 15},
    {"Login_Defualt Password", 16},
    {"Leftmenu", 17},
    {"Leftmenu_Instant Play", 18},
    {"Leftmenu_Quality Set", 19},
    {"Leftmenu_Strategy Set", 20},
    {"Mainmenu", 21},
    {"Mainmenu_Spare", 22},
    {"Play_Normal", 23},
    {"Play_Event", 24},
    {"Play_Tag", 25},
    {"Play_Smart", 26},
    {"Play_Device", 27},
    {"Play_Picture", 28},
    {"Play_Select Sync Chan", 29},
    {"Play_Smartsearch", 30},
    {"Play_Tag Custome", 31},
    {"Play_Tag Management", 32},
    {"Play_Clip Export", 33},
    {"Export_Normal", 34},
    {"Export_File Result", 35},
    {"Export_Event", 36},
    {"Export_Event Result", 37},
    {"Export_Event Detail", 38},
    {"Export_Picture", 39},
    {"Export_Picture Result", 40},
    {"Export", 41},
    {"Export_New Folder", 42},
    {"Export_Format", 43},
    {"Manual_Record", 44},
    {"Manual_Picture", 45},
    {"Manual_Alarm", 46},
    {"Manual_Diagnos", 47},
    {"Hdd_General", 48},
    {"Hdd_Hdd Set", 49},
    {"Hdd_Expand", 50},
    {"Hdd_Add NetHDD", 51},
    {"Hdd_Format", 52},
    {"Hdd_Advance Set", 53},
    {"Hdd_RAID Set", 54},
    {"Hdd_Spare Set", 55},
    {"Hdd_Array Onetouch", 56},
    {"Hdd_Array Create", 57},
    {"Hdd_Array Rebuild", 58},
    {"Hdd_Array Migrate", 59},
    {"Hdd_VD Create", 60},
    {"Hdd_RAID Upgrade", 61},
    {"Rec_Schedule Set", 62},
    {"Rec_Schedule Edit Rec", 63},
    {"Rec_Schedule Edit Pic", 64},
    {"Rec_Parameter Set", 65},
    {"Rec_Advance Set", 66},
    {"Rec_Holiday Set", 67},
    {"Rec_Holiday Edit", 68},
    {"Camera_Management", 69},
    {"Camera_Channo Set", 70},
    {"Camera_Protocol Custom", 71},
    {"Camera_Dscv Set", 72},
    {"Camera_IPC Set", 73},
    {"Camera_IPC Advance Set", 74},
    {"Camera_IPC Upgrade", 75},
    {"Camera_Osd Set", 76},
    {"Camera_Quality Set", 77},
    {"Camera_Ptz Set", 78},
    {"Camera_Ptz Preset Point", 79},
    {"Camera_Ptz Key Point", 80},
    {"Camera_Motion Set", 81},
    {"Camera_Privacy Set", 82},
    {"Camera_Tamper Set", 83},
    {"Camera_Loss Set", 84},
    {"Camera_Diagnos Set", 85},
    {"System_General Set", 86},
    {"System_Net Set", 87},
    {"System_Port Set", 88},
    {"System_Alarm Set", 89},
    {"System_RS232 Set", 90},
    {"System_Preview Set", 91},
    {"System_Exception Set", 92},
    {"System_User Set", 93},
    {"System_User Add", 94},
    {"System_Permission Set", 95},
    {"System_User Edit", 96},
    {"System_Change password", 97},
    {"System_Spare Set", 98},
    {"Maintenance_System Info", 99},
    {"Maintenance_Log", 100},
    {"Maintenance_Log Detail", 101},
    {"Maintenance_Configuration", 102},
    {"Maintenance_Upgrade", 103},
    {"Maintenance_Default", 104},
    {"Maintenance_Net Detect", 105},
    {"Maintenance_Net Set", 106},
    {"Maintenance_HDD Detect", 107},
    {"Shutdown", 108},
    {"Handle Set", 109},
    {"Small Preview", 110},
    {"Small Play", 111},
    {"Maintenance_Log Result", 112},
    {"Camera_Vcadetection Set", 113},
    {"HDD_eSATA Usage Set", 114},
    {"Play_Filemanage", 115},
};

// One block of records for each output from 0 to 3, shared by the two functions below without a
// lock. The records get their page ids from init_page_visit_table, which therefore has to run
// before visits are counted.
page_visit_record page_visits[4][PAGE_NAME_COUNT] = {};

// Rebuilds all four blocks from the name table. Each record is reset first, so a second call also
// discards the counts gathered so far.
void init_page_visit_table() {
  for (auto& block : page_visits) {
    for (int i = 0; i < PAGE_NAME_COUNT; ++i) {
      block[i] = page_visit_record{};
      block[i].page_id = page_name_table[i].id;
      // Names longer than the record's field are cut, as the field is fixed.
      const std::string_view name = page_name_table[i].name;
      // One byte is kept for the terminator: a field of 16 bytes would take at most 15 characters
      // of a name. The copy brings no terminator along, so it is written separately.
      const size_t length = std::min(name.size(), sizeof block[i].name - 1);
      std::memcpy(block[i].name, name.data(), length);
      block[i].name[length] = '\0';
    }
  }
}

// Adds one visit of a page on one output. An id that no record carries changes nothing.
void count_page_visit(int output, int page_id) {
  // The unsigned cast rejects negative outputs with the same test: -1 becomes a very large number
  // and is above 3.
  if (static_cast<unsigned>(output) > 3) return;
  // Searches the output's whole block by id, so the order of the records does not matter.
  for (page_visit_record& record : page_visits[output])
    if (record.page_id == page_id) ++record.count;
}
