// Value formatting and checks shared by every page.
#include "core/formatting.h"

int32_t current_date_format = 0;

int is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }
