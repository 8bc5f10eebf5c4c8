// The whole program's runs for the recorder's keys and the host's typing on
// the X11 host (nvrsim_x11_reckeys.cpp).
#pragma once

// The main menu by its key, the maintenance menu's log search, its minor
// types' check boxes.
void start_x11_menu_keys_watcher();

// The main menu by its key, the system menu's hot spare page: its address
// and password fields and the soft keyboard serving them.
void start_x11_typing_watcher();

// The string check tool by its key, a right click on it, the box that tells
// a screenshot could not be saved.
void start_x11_shot_watcher();

// The power key twice, Yes to the first question and the hint it brings.
void start_x11_power_watcher();

// The main menu by its key, the record schedule's edit dialog and its first
// time period.
void start_x11_periods_watcher();
