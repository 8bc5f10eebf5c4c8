// Handles made of a slot index and the slot's generation. A slot is used
// again after its record goes, but with the next generation, so a handle to
// the old record never names the new one. Not locked: the owner's lock
// guards every call.
#pragma once
#include <cstdint>
#include <vector>

static_assert(sizeof(uintptr_t) >= 8, "a handle holds a 32-bit index and a 32-bit generation");

template <class Record>
class HandleTable {
 public:
  // Handles below first_index are the owner's own (fixed records, 0, -1).
  explicit HandleTable(uint32_t first_index = 0) : first_index_(first_index) {}

  // A new handle for record; 0 when every slot is spent.
  uintptr_t add(Record* record) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kMaxSlots) return 0;
      index = uint32_t(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.record = record;
    return make(first_index_ + index, slot.generation);
  }

  // The record the handle names, or null.
  Record* find(uintptr_t handle) const {
    const Slot* slot = slot_of(handle);
    return slot ? slot->record : nullptr;
  }

  // Whether the record is in; a search of every slot, for callers that hold
  // only an address that may be stale.
  bool holds(const Record* record) const {
    for (const Slot& slot : slots_)
      if (slot.record == record) return true;
    return false;
  }

  template <class Visit>
  void for_each(Visit visit) const {
    for (const Slot& slot : slots_)
      if (slot.record) visit(slot.record);
  }

  // Takes the record out; null when the handle names none.
  Record* remove(uintptr_t handle) {
    Slot* slot = const_cast<Slot*>(slot_of(handle));
    if (!slot || !slot->record) return nullptr;
    Record* record = slot->record;
    slot->record = nullptr;
    // A slot whose generations are spent is never handed out again.
    if (++slot->generation != 0) free_.push_back(uint32_t(slot - slots_.data()));
    return record;
  }

  static constexpr uintptr_t make(uint32_t index, uint32_t generation) { return uintptr_t(generation) << 32 | index; }

 private:
  struct Slot {
    Record* record = nullptr;
    uint32_t generation = 1;  // never 0, so no handle is 0
  };
  static constexpr size_t kMaxSlots = 0x7FFFFFFF;

  const Slot* slot_of(uintptr_t handle) const {
    const uint32_t index = uint32_t(handle);
    const uint32_t generation = uint32_t(uint64_t(handle) >> 32);
    if (index < first_index_ || index - first_index_ >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index - first_index_];
    return slot.generation == generation && slot.record ? &slot : nullptr;
  }

  uint32_t first_index_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};
