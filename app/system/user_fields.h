// What the user pages share: reading typed names and passwords into wiped
// buffers, the name rule, and the level vocabularies.
#pragma once
#include "core/device/credentials.h"
#include "core/device/device.h"
#include "lumgui.h"

// Reads a name or password field (at most 16 characters) into secret.
void read_typed(HWND window, int id, TypedSecret& secret);
// Whether the name passes the rule of the menu language: with simplified
// Chinese only the listed special characters are refused, else letters,
// digits and underscores only.
bool user_name_valid(const char* name);
// Another entry than skip holding the name (compared within 17 bytes).
bool user_name_taken(const UserRecord* table, int skip, const char* name);
// The texts "low", "middle" of section into the level combobox.
void fill_user_level_combobox(HWND window, int id, const char* section);
void clear_text(HWND window, int id);
void focus(HWND window, int id);
