// What the record and disk menus share for their layout: the Exit row.
#pragma once

namespace record_dialog_items {

// The Exit row's distance above a menu's bottom edge.
constexpr int kExitRowOffset = 40;

}  // namespace record_dialog_items
