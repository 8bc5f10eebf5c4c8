// Owners for what the picture code allocates with malloc and for the streams
// it opens.
#pragma once
#include <cstdlib>
#include <memory>

#include "lumgui/image.h"

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

struct StreamCloser {
  void operator()(RWStream* s) const { s->close(s); }
};
using OpenStream = std::unique_ptr<RWStream, StreamCloser>;
