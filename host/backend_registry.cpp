// Chooses the host back end by name.
#include "host/host.h"

namespace host {

std::unique_ptr<Backend> create_backend(const char* name, std::string& error) {
  error = std::string("unknown host back end \"") + (name ? name : "") + "\"";
  return nullptr;
}

}  // namespace host
