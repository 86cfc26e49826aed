#include "flash_accel.h"

namespace f411 {

FlashAccelerator::LineCache::LineCache(uint32_t ways) : ways_(ways) { slot_.fill(kEmpty); }

void FlashAccelerator::LineCache::fill(uint32_t line) {
  // Victim: an empty slot (stamp 0) or else the least recently used one.
  uint32_t victim = 0;
  for (uint32_t s = 1; s < ways_ && stamp_[victim] != 0; ++s)
    if (stamp_[s] < stamp_[victim]) victim = s;
  if (stamp_[victim] != 0) slot_[line_[victim]] = kEmpty;
  line_[victim] = line;
  stamp_[victim] = ++clock_;
  slot_[line] = static_cast<uint8_t>(victim);
}

void FlashAccelerator::LineCache::clear() {
  for (uint32_t s = 0; s < ways_; ++s) {
    if (stamp_[s] != 0) slot_[line_[s]] = kEmpty;
    stamp_[s] = 0;
  }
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
