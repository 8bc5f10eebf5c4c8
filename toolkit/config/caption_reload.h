// The caption reload start-up runs once the configuration object is gone.
#pragma once

// When the layout was loaded with English captions in place of those of a
// string-file language: SystemInfo takes the device's language code again
// and the captions are reloaded (ReloadLayoutCaptions). 1 when nothing was
// pending or the reload succeeded, else 0.
int ReloadPendingCaptions();
