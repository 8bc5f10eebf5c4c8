// Chooses the host back end by name: the table of back ends in one place.
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/host.h"
#include "host/offscreen.h"
#include "host/x11_backend.h"

namespace host {

namespace {

using Create = std::unique_ptr<Backend> (*)(std::optional<std::string_view> option, std::string& error);

std::unique_ptr<Backend> create_x11(std::optional<std::string_view> option, std::string& error) {
  // A bare trailing colon, as in "x11:", still arrives as a present but empty option and is
  // refused too.
  if (option) {
    error = "host back end \"x11\" takes no option";
    return nullptr;
  }
  return std::make_unique<X11Backend>();
}

std::unique_ptr<Backend> create_offscreen(std::optional<std::string_view> option, std::string& error) {
  if (!option) return std::make_unique<OffscreenBackend>(32);
  // The depth is matched as text, not parsed, so "016" or an empty option falls through to the
  // error.
  for (int depth : {8, 15, 16, 24, 32})
    if (*option == std::to_string(depth)) return std::make_unique<OffscreenBackend>(depth);
  error = "host back end \"offscreen\" has no depth \"" + std::string(*option) + "\" (8, 15, 16, 24 or 32)";
  return nullptr;
}

struct Entry {
  const char* name;
  Create create;
};

// Names here must hold no colon, since the lookup compares only the part before the first one.
constexpr Entry kBackends[] = {
    {"x11", create_x11},
    {"offscreen", create_offscreen},
};

}  // namespace

std::unique_ptr<Backend> create_backend(const char* name, std::string& error) {
  // Only a null name consults the environment; an empty string passed in matches no entry and
  // fails.
  if (!name) {
    name = std::getenv("LUMGUI_HOST");
    if (!name || !*name) name = "x11";
  }
  std::string_view full(name);
  size_t colon = full.find(':');
  // "offscreen:16" splits into "offscreen" and "16"; without a colon, npos as the length keeps the
  // whole name.
  std::string_view base = full.substr(0, colon);
  std::optional<std::string_view> option;
  if (colon != std::string_view::npos) option = full.substr(colon + 1);
  for (const Entry& entry : kBackends)
    if (base == entry.name) return entry.create(option, error);
  error = "unknown host back end \"" + std::string(full) + "\" (x11 or offscreen)";
  return nullptr;
}

}  // namespace host
