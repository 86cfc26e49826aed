/*
 * Handles the slower side of the flash wait-state model: cache misses, clearing and configuration,
 * while hits are served inline in the header. A miss enters fill, which turns to oldest_slot once
 * no slot is empty; both rely on the stamps that order the accesses. By then each slot below ways_
 * holds a line, so its stamp is valid.
 */
#include "flash_accel.h"

#include <algorithm>

namespace f411 {

FlashAccelerator::LineCache::LineCache(uint32_t ways) : ways_(ways) { slot_.fill(kEmpty); }

void FlashAccelerator::LineCache::fill(uint32_t line) {
  // Victim: an empty slot or else the least recently used one.
  uint32_t victim = 0;
  if (used_ < ways_) {
    victim = used_++;
  } else {
    victim = oldest_slot();
    slot_[line_[victim]] = kEmpty;
  }
  line_[victim] = line;
  slot_[line] = static_cast<uint8_t>(victim);
  stamp_[victim] = ++clock_;
}

uint8_t FlashAccelerator::LineCache::oldest_slot() {
  for (;;) {
    while (next_by_age_ < sorted_) {
      const uint32_t k = next_by_age_++;
      // Stamps are unique, so an equal one proves the slot was not used since the sort.
      if (stamp_[by_age_[k]] == sorted_stamp_[k]) return by_age_[k];
    }
    for (uint32_t s = 0; s < ways_; ++s) by_age_[s] = static_cast<uint8_t>(s);
    std::sort(by_age_.begin(), by_age_.begin() + ways_,
              [this](uint8_t a, uint8_t b) { return stamp_[a] < stamp_[b]; });
    for (uint32_t k = 0; k < ways_; ++k) sorted_stamp_[k] = stamp_[by_age_[k]];
    next_by_age_ = 0;
    sorted_ = ways_;
  }
}

void FlashAccelerator::LineCache::clear() {
  for (uint32_t s = 0; s < used_; ++s) slot_[line_[s]] = kEmpty;
  used_ = 0;
  next_by_age_ = sorted_ = 0;
}

FlashAccelerator::FlashAccelerator() = default;

void FlashAccelerator::configure(const Config& c) {
  cfg_ = c;
  // Otherwise a sequential fetch could still get the old buffered line free.
  if (!cfg_.prefetch) prefetched_ = kNoLine;
}

void FlashAccelerator::reset_icache() { icache_.clear(); }

void FlashAccelerator::reset_dcache() { dcache_.clear(); }

void FlashAccelerator::reset() {
  cfg_ = Config{};
  current_ = prefetched_ = kNoLine;
  icache_.clear();
  dcache_.clear();
}

}  // namespace f411
