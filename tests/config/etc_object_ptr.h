// An etc object that unloads itself, for the tests that load one.
#pragma once
#include <memory>

#include "lumgui.h"

struct ObjectDeleter {
  void operator()(EtcObject* etc) const { UnloadEtcFile(etc); }
};
using ObjectPtr = std::unique_ptr<EtcObject, ObjectDeleter>;
