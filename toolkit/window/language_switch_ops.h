// Hands the language switch the services of the layers above the
// configuration.
#pragma once

// The busy and normal cursors during a switch, and the system fonts and
// width cache made again for the new language. Call before the first switch.
void InstallLanguageSwitchOps();
