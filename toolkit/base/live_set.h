// The records of one kind that are made and not yet destroyed, for handles
// that are plain addresses: a destroy of one that is not in the set is
// refused, so a second destroy frees nothing twice.
#pragma once
#include <mutex>
#include <unordered_set>

template <class Record>
class LiveSet {
 public:
  void add(const Record* record) {
    std::lock_guard guard(lock_);
    records_.insert(record);
  }
  // False when the record was not in the set.
  bool remove(const Record* record) {
    std::lock_guard guard(lock_);
    return records_.erase(record) != 0;
  }
  bool contains(const Record* record) const {
    std::lock_guard guard(lock_);
    return records_.count(record) != 0;
  }

 private:
  mutable std::mutex lock_;
  std::unordered_set<const Record*> records_;
};
