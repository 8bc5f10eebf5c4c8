// The whole program's longer runs on the X11 host, reported for a test that
// drives them with real input.
#pragma once

#include <string>
#include <vector>

#include "lumgui/types.h"

// A copy of the resources' configuration beside links to the rest in root
// (the caller's, who removes it), whose bin folder becomes the working
// directory: a run that wrote the configuration would change only its own.
void make_private_resource_tree(const std::string& root);

// The start-up wizard run: the prompts as they come, then the menus down to
// the user list.
void start_x11_wizard_watcher();

// The playback run (nvrsim_x11_playback.cpp): No to the disk question, the
// menus down to Playback, a number key's box, four channels ticked and their
// day started, the next window, Escape back to the main menu.
void start_x11_playback_watcher();

// The language lists run (nvrsim_x11_languages.cpp): the language dialog's
// list, the prompts left, then the display page's list in each language the
// test applies; the names drawn alone are written into folder.
void start_x11_languages_watcher(const std::string& folder);

// The soak run (nvrsim_x11_soak.cpp): the prompts taken away, the windows
// counted before the test's random input and again after SIGUSR1.
void start_x11_soak_watcher();

// The quick toolbar run (nvrsim_x11_toolbar.cpp): No to the disk question,
// the toolbar the test's click on a live window opens, its image settings
// and their copy dialog.
void start_x11_toolbar_watcher();
// The instant playback run (nvrsim_x11_toolbar.cpp): No to the disk
// question, then twice the toolbar the test opens and its instant playback.
void start_x11_instant_watcher();
// The PTZ run (nvrsim_x11_toolbar.cpp): No to the disk question, then three
// times the toolbar the test opens and its PTZ panel.
void start_x11_ptz_watcher();
// The digital zoom run (nvrsim_x11_toolbar.cpp): No to the disk question,
// then twice the toolbar the test opens and its digital zoom.
void start_x11_zoom_watcher();

// The PTZ tip run (nvrsim_x11_ptztip.cpp): No to the disk question, the
// toolbar the test's click on a live window opens, its PTZ panel, and the
// Light button's tip each time the test hovers it and leaves.
void start_x11_ptz_tip_watcher();

// The custom protocols run (nvrsim_x11_protocols.cpp): No to the disk
// question, the menus down to the IP camera add dialog's protocol dialog,
// followed each time it opens.
void start_x11_protocols_watcher();

// The camera live box run (nvrsim_x11_camlive.cpp): No to the disk question,
// the menus down to the OSD page, its live box and its camera list.
void start_x11_camlive_watcher();

// The IP camera keyboard run (nvrsim_x11_ipckeys.cpp): No to the disk
// question, then the live view's Add IP Camera, Custom Add, the port field
// and its soft keyboard, until the keyboard hides.
void start_x11_ipc_keys_watcher();

// The soft keyboard's keys once it shows or changes: "keyboard <index>
// [<character code> <x> <y>]..." with the Enter key as code 13;
// "nokeyboard" once it hides. reported is the keyboard told last.
struct SoftKeyboard;
void report_keyboard(const SoftKeyboard*& reported);

// The focus run (nvrsim_x11_focus.cpp): the innermost focused control of
// the active window and the controls of the watched ids, as the test's keys
// move them; the prompts are left to the test.
void start_x11_focus_watcher(std::vector<int> watched);

// The all-pages focus walk (nvrsim_focus_walk.cpp), off screen: every page
// of every menu and each of its tabs, Tab from stop to stop, in the language
// of that code (0: the configured one).
void start_focus_walk(int language, const char* part);

// "prompt <kind> l t r b [<id> <x> <y>]..." for a window over the live view.
void report_prompt(HWND w);
