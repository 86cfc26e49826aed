#include "flash_accel.h"

namespace f411 {

FlashAccelerator::LineCache::LineCache(uint32_t ways) : ways_(ways) { slot_.fill(kEmpty); }

void FlashAccelerator::LineCache::fill(uint32_t line) {
  // Victim: an empty slot or else the least recently used one.
  uint8_t victim;
  if (used_ < ways_) {
    victim = static_cast<uint8_t>(used_++);
  } else {
    victim = last_;
    slot_[line_[victim]] = kEmpty;
    unlink(victim);
  }
  line_[victim] = line;
  slot_[line] = victim;
  push_front(victim);
}

void FlashAccelerator::LineCache::clear() {
  for (uint8_t s = first_; s != kEmpty; s = next_[s]) slot_[line_[s]] = kEmpty;
  first_ = last_ = kEmpty;
  used_ = 0;
}

FlashAccelerator::FlashAccelerator() = default;

void FlashAccelerator::configure(const Config& c) {
  cfg_ = c;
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
