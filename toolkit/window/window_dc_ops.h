// Hands the device contexts the window layer's view of its records.
#pragma once

// Device contexts read window records through the table this installs;
// before it they see no windows. Call before any DC is in use.
void InstallWindowDCOps();
