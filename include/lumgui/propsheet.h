// The property sheet ("propsheet"): a strip of tabs over a page area, one
// page per tab built from a dialog template, exactly one page shown.
// Its messages are sent on the thread that owns the sheet and its pages.
#pragma once

// Style word.
#define PROPSHEET_STYLE_MODE_MASK 0x0F
#define PROPSHEET_STYLE_SCROLL_TABS 0x02  // the whole low nibble: tabs scroll between arrow boxes
#define PROPSHEET_STYLE_TEXT_TABS 0x01    // other modes: each tab as wide as its title
#define PROPSHEET_STYLE_PLACE_MASK 0xF0
#define PROPSHEET_STYLE_BOTTOM_TABS 0x10  // the whole second nibble
#define PROPSHEET_STYLE_PLAIN 0x20        // bit: no skin pictures, for every sheet until one without it
#define PROPSHEET_STYLE_NO_TABS 0x40      // the whole second nibble

// The key that moves to the next enabled tab.
#define PROPSHEET_NEXT_TAB_KEY 156

// Messages. Indexes count from 0 in the order pages were added; an index or
// page that names no page answers -1 unless said otherwise.
#define MSG_PS_GET_ACTIVE_PAGE 0xF1C0   // the shown page window
#define MSG_PS_SET_ACTIVE_INDEX 0xF1C2  // w index; -1 also for a disabled tab
#define MSG_PS_GET_PAGE 0xF1C3          // w index; the page window
#define MSG_PS_GET_ACTIVE_INDEX 0xF1C4
#define MSG_PS_GET_PAGE_INDEX 0xF1C5  // w page window
#define MSG_PS_GET_PAGE_COUNT 0xF1C6
#define MSG_PS_GET_TITLE_LEN 0xF1C7  // w index
#define MSG_PS_GET_TITLE 0xF1C8      // w index, l buffer of at least the length + 1
#define MSG_PS_SET_TITLE 0xF1C9      // w index, l text or null
#define MSG_PS_SHOW_PAGE 0xF1CA      // w index, l 1 enables the tab, 0 disables it; -1 when unchanged
#define MSG_PS_ADD_PAGE 0xF1D0       // w DialogTemplate*, l page procedure or null; the new index
#define MSG_PS_REMOVE_PAGE 0xF1D1    // w index
#define MSG_PS_QUERY_PAGES \
  0xF1D2                             // w, l to each page as MSG_PAGE_COMMAND; the 1-based page that
                                     // answered non-zero first, 0 for none
#define MSG_PS_SET_TAB_IMAGE 0xF1E1  // w Bitmap*, l index; 0 also for no such page

// Notification codes.
#define NOTIFY_PS_PAGE_CHANGED 1
