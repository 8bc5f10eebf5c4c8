// The user management page, the add and modify dialogs and the rights
// dialog. GUI thread.
#pragma once
#include "lumgui.h"

// Check results of the user pages; 0 is valid.
enum UserCheckCode : int {
  USER_PASSWORDS_DIFFER = 0x200004,
  USER_NAME_EMPTY = 0x200208,
  USER_NAME_INVALID = 0x200209,
  USER_NAME_USED = 0x20020A,
  USER_TABLE_FULL = 0x20020B,
  USER_OLD_PASSWORD_WRONG = 0x20020C,
  USER_PASSWORD_EMPTY = 0x20020D,
  USER_MAC_INCOMPLETE = 0x20020E,
};

enum UserPageIds {
  USERSET_LIST = 20480,
  USERSET_ADD = 20481,
  USERSET_CURRENT_NAME = 20505,
  USERSET_OLD = 20506,
  USERSET_NEW = 20507,
  USERSET_CONFIRM = 20508,
  USERADD_NAME = 20512,
  USERADD_PASSWORD = 20513,
  USERADD_CONFIRM = 20514,
  USERADD_LEVEL = 20515,
  USERADD_MAC = 20516,
  USERMODIFY_NAME = 20576,
  USERMODIFY_OLD = 20577,
  USERMODIFY_CHANGE = 20578,
  USERMODIFY_PASSWORD = 20579,
  USERMODIFY_CONFIRM = 20580,
  USERMODIFY_LEVEL = 20581,
  USERMODIFY_MAC = 20582,
  USERRIGHT_KIND = 20560,
};

HWND open_userset(HWND menu);
int open_useradd(HWND host);
int open_usermodify(HWND host);
int open_userright(HWND host);

// The checks of the dialogs and the change-password tab, on the dialog's
// or tab's fields; 0 or a code above.
int check_useradd_input(HWND dialog);
int check_usermodify_input(HWND dialog);
int check_change_password(HWND tab);
