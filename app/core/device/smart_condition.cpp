// The smart search request and its saved copy.
#include "core/device/smart_condition.h"

#include <cstring>
#include <optional>

smart_search_condition smart_condition{};
smart_search_condition event_search_condition{};

namespace {

std::optional<smart_search_condition>& saved_copy() {
  static std::optional<smart_search_condition> copy;
  return copy;
}

uint32_t current_rule_type() {
  return smart_condition.kind == SMART_KIND_RULE ? smart_condition.body.rule.rule_type : 0;
}

}  // namespace

void clear_smart_search_condition() {
  std::memset(&smart_condition, 0, sizeof smart_condition);
  smart_condition.kind = SMART_KIND_GRID;
  smart_condition.sub_kind = SMART_KIND_GRID;
}

void set_smart_search_kind(uint16_t kind, uint32_t rule_type) {
  const uint32_t wanted_type = kind == SMART_KIND_RULE ? rule_type : 0;
  if (smart_condition.kind != kind || current_rule_type() != wanted_type) {
    std::memset(&smart_condition.body, 0, sizeof smart_condition.body);
  }
  smart_condition.kind = kind;
  smart_condition.sub_kind = kind == SMART_KIND_RULE ? SMART_SUBKIND_RULE : SMART_KIND_GRID;
  if (kind == SMART_KIND_RULE) smart_condition.body.rule.rule_type = rule_type;
}

int is_intrusion_rule(uint32_t rule_type) { return rule_type == SMART_RULE_AREA ? 1 : 0; }

void save_smart_search_condition() { saved_copy() = smart_condition; }

bool restore_smart_search_condition() {
  if (!saved_copy()) return false;
  smart_condition = *saved_copy();
  return true;
}

const smart_search_condition* saved_smart_search_condition() { return saved_copy() ? &*saved_copy() : nullptr; }

void reset_smart_search_store() {
  saved_copy().reset();
  std::memset(&smart_condition, 0, sizeof smart_condition);
  std::memset(&event_search_condition, 0, sizeof event_search_condition);
}
