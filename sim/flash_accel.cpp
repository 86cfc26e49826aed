#include "flash_accel.h"

namespace f411 {

FlashAccelerator::LineCache::LineCache(uint32_t ways) : ways_(ways) { slot_.fill(kEmpty); }

void FlashAccelerator::LineCache::fill(uint32_t line) {
  // Victim: an empty slot or else the least recently used one.
  uint32_t victim = 0;
  if (used_ < ways_) {
    victim = used_++;
  } else {
    for (uint32_t s = 1; s < ways_; ++s)
      if (stamp_[s] < stamp_[victim]) victim = s;
    slot_[line_[victim]] = kEmpty;
  }
  line_[victim] = line;
  slot_[line] = static_cast<uint8_t>(victim);
  stamp_[victim] = ++clock_;
}

void FlashAccelerator::LineCache::clear() {
  for (uint32_t s = 0; s < used_; ++s) slot_[line_[s]] = kEmpty;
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
