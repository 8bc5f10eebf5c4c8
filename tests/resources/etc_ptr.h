// A loaded configuration file that unloads itself.
#pragma once
#include <memory>

#include "lumgui.h"

struct EtcCloser {
  void operator()(EtcObject* etc) const { UnloadEtcFile(etc); }
};
using EtcPtr = std::unique_ptr<EtcObject, EtcCloser>;
