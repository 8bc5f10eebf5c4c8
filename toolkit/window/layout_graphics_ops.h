// Hands the page layout the graphics layers' services.
#pragma once

// The layout's background colour becomes a pixel of the screen's format and
// its menu area is placed on the screen. Call before LoadLayout.
void InstallLayoutGraphicsOps();
