// The system texts of the standard buttons and the table of them in the
// shown language.
#include <cstring>

#include "lumgui/dialog.h"

const char* SysText[10] = {"Close", "OK", "Next", "Cancel", "Previous", "Yes", "No", "Abort", "Retry", "Ignore"};
const char** local_SysText = nullptr;

const char* GetSysText(const char* text) {
  const char** shown = local_SysText;
  if (!text || !shown || shown == SysText) return text;
  for (int i = 0; i < 10; ++i)
    if (std::strcmp(SysText[i], text) == 0) return shown[i];
  return text;
}
