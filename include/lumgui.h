// The toolkit's public programming interface: the only door into toolkit/
// for the application, the tools and the tests.
#pragma once

#include "lumgui/types.h"
#include "lumgui/heap.h"
#include "lumgui/msgnum.h"
#include "lumgui/message.h"
#include "lumgui/window.h"
#include "lumgui/controls.h"
#include "lumgui/timer.h"
#include "lumgui/etc.h"
#include "lumgui/metrics.h"
#include "lumgui/gal.h"
#include "lumgui/region.h"
#include "lumgui/fixed.h"
#include "lumgui/shape_generators.h"
#include "lumgui/appservices.h"
#include "lumgui/ime.h"
#include "lumgui/startup.h"
#include "lumgui/bitmap.h"
#include "lumgui/gdi.h"
#include "lumgui/cursor.h"
#include "lumgui/draw.h"
