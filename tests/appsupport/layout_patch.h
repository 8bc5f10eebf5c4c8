// Puts a layout item's caption (or its key) aside for one test.
#pragma once
#include <cstdio>
#include <string>

#include "config/layout_store.h"
#include "lumgui.h"

class LayoutPatch {
 public:
  LayoutPatch(const char* section, const char* key) {
    ControlLayout* record = nullptr;
    if (GetControlLayout(section, key, &record)) item_ = record;
    if (item_) {
      name_ = item_->name;
      caption_ = item_->caption;
    }
  }
  ~LayoutPatch() {
    if (!item_) return;
    std::snprintf(item_->name, sizeof item_->name, "%s", name_.c_str());
    item_->caption = caption_;
    if (hidden_) layout::loaded_store()->build_indexes();
  }
  bool found() const { return item_ != nullptr; }
  // The key changes and the layout's look-up follows it.
  void hide() {
    std::snprintf(item_->name, sizeof item_->name, "%s_hidden", name_.c_str());
    layout::loaded_store()->build_indexes();
    hidden_ = true;
  }
  void set_caption(const char* caption) { item_->caption = const_cast<char*>(caption); }

 private:
  ControlLayout* item_ = nullptr;
  std::string name_;
  char* caption_ = nullptr;
  bool hidden_ = false;
};
