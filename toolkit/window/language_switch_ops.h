// Hands the language switch the services of the layers above the
// configuration.
#pragma once

// The busy and normal cursors during a switch; the font entries stay empty
// until the font system exists. Call before the first switch.
void InstallLanguageSwitchOps();
