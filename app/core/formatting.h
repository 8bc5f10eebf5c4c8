// How pages write and check values: the application's date format and the
// calendar arithmetic of the date controls.
#pragma once
#include <cstdint>

// 0 year-month-day, 1 month-day-year, 2 day-month-year; set at start from
// the device information and by the display settings page.
extern int32_t current_date_format;

// 1 for a Gregorian leap year, else 0.
int is_leap_year(int year);
