// The registry of control classes: one list per first letter, each in order
// of registration. The desktop thread (and start-up, before the other system
// threads run) changes it; a thread that makes a control looks its class up
// itself, under the registry's lock, rather than asking the desktop.
#include "window/control_classes.h"

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>

namespace {

constexpr size_t kNameSize = sizeof(ControlClassEntry::name);
constexpr size_t kLookupLetters = kNameSize - 1;
constexpr int kGetInfo = 1;

using ClassName = std::array<char, kNameSize>;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The upper-cased first `letters` characters of the name, zero-terminated;
// nothing when the name does not begin with a letter.
std::optional<ClassName> upper_name(const char* name, size_t letters) {
  if (!name || !is_letter(name[0])) return std::nullopt;
  ClassName out{};
  for (size_t i = 0; i < letters && name[i]; ++i) out[i] = upper(name[i]);
  return out;
}

// The 26 lists own their entries; controls point into them until shut-down.
class ClassLists {
 public:
  ClassLists() = default;
  ClassLists(const ClassLists&) = delete;
  ClassLists& operator=(const ClassLists&) = delete;
  ~ClassLists() { clear(); }

  // The link that holds the named entry, or the empty link at the end of
  // its list when there is none.
  ControlClassEntry** link_of(const ClassName& name) {
    ControlClassEntry** link = &heads_[name[0] - 'A'];
    while (*link && std::strcmp((*link)->name, name.data()) != 0) link = &(*link)->next;
    return link;
  }

  void clear() {
    for (ControlClassEntry*& head : heads_)
      while (head) {
        std::unique_ptr<ControlClassEntry> gone(head);
        head = gone->next;
      }
  }

 private:
  std::array<ControlClassEntry*, 26> heads_{};
};

ClassLists g_classes;
std::shared_mutex g_classes_lock;

template <class From, class To>
void copy_masked(const From& from, To& to, DWORD mask) {
  if (mask & WCI_STYLE) {
    to.style = from.style;
    to.ex_style = from.ex_style;
  }
  if (mask & WCI_CURSOR) to.cursor = from.cursor;
  if (mask & WCI_BACKGROUND) to.background_pixel = from.background_pixel;
  if (mask & WCI_PROC) to.proc = from.proc;
  if (mask & WCI_ADDITIONAL_DATA) to.additional_data = from.additional_data;
}

}  // namespace

int AddNewControlClass(const WindowClassInfo* info) {
  std::optional<ClassName> name = info ? upper_name(info->name, kNameSize) : std::nullopt;
  if (!name) return ERR_CLASS_INVALID_NAME;
  if (name->back() != '\0') return ERR_CLASS_NAME_TOO_LONG;
  std::unique_lock guard(g_classes_lock);
  ControlClassEntry** end = g_classes.link_of(*name);
  if (*end) return ERR_CLASS_INVALID_NAME;

  std::unique_ptr<ControlClassEntry> entry(new (std::nothrow) ControlClassEntry{});
  if (!entry) return ERR_CLASS_NO_MEMORY;
  std::memcpy(entry->name, name->data(), kNameSize);
  // A new class takes every field; the mask matters only to get and set.
  copy_masked(*info, *entry, ~DWORD{0});
  *end = entry.release();
  return 0;
}

ControlClassEntry* FindControlClass(const char* name) {
  std::optional<ClassName> key = upper_name(name, kLookupLetters);
  if (!key) return nullptr;
  std::shared_lock guard(g_classes_lock);
  return *g_classes.link_of(*key);
}

int ControlClassInfo(WindowClassInfo* info, int operation) {
  ControlClassEntry* entry = info ? FindControlClass(info->name) : nullptr;
  if (!entry) return ERR_CLASS_INVALID_NAME;
  std::unique_lock guard(g_classes_lock);
  if (operation == kGetInfo)
    copy_masked(*entry, *info, info->mask);
  else
    copy_masked(*info, *entry, info->mask);
  return 0;
}

int RemoveControlClass(const char* name) {
  std::optional<ClassName> key = upper_name(name, kLookupLetters);
  if (!key) return ERR_CLASS_INVALID_NAME;
  std::unique_lock guard(g_classes_lock);
  ControlClassEntry** link = g_classes.link_of(*key);
  if (!*link || (*link)->window_count != 0) return ERR_CLASS_INVALID_NAME;
  std::unique_ptr<ControlClassEntry> gone(*link);
  *link = gone->next;
  return 0;
}

void TermControlClasses() {
  std::unique_lock guard(g_classes_lock);
  g_classes.clear();
}
