/*
 * Storage for the shared user table, zeroed until its first refill.
 */
#include "system/user_table.h"

UserRecord user_table[USER_COUNT] = {};
int32_t selected_user_index = 0;
