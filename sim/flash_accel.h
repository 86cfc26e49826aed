// The STM32F411 flash accelerator (ART): the wait states the core sees when it
// fetches instructions or reads data from the 512 KB flash.
#pragma once

#include <array>
#include <cstdint>

namespace f411 {

// 128-bit lines, 64-line I-cache, 8-line D-cache (fully associative, LRU),
// one-line prefetch buffer; each only when enabled. Addresses may be given in
// the boot alias at 0 or at 0x08000000: both are the same flash (bits above the
// 512 KB are ignored, so callers pass flash addresses only).
//
// A line costs LATENCY when it is read from the flash array. It is free when it
// is the line the core is executing from (a fall-through or a short branch
// within it), the line in the prefetch buffer (filled with the line after each
// fetched one while PRFTEN is set, discarded by a taken branch) or in the
// I-cache. As on the chip, only lines read from the array fill the I-cache.
class FlashAccelerator {
 public:
  struct Config {
    uint32_t latency = 0;
    bool prefetch = false, icache = false, dcache = false;
  };

  FlashAccelerator();

  void configure(const Config& c);  // ACR changed (caches keep their contents)
  void reset_icache();              // ICRST
  void reset_dcache();              // DCRST
  void reset();                     // power-on: all empty, config cleared

  // Stall cycles of fetching the instructions of a block [addr, addr+size) of
  // flash; `sequential` when the block was entered by falling through from the
  // previous one (no taken branch), so the prefetch buffer may hold its first line.
  uint32_t fetch(uint32_t addr, uint32_t size, bool sequential) {
    if (size == 0) return 0;
    return fetch_lines(line_of(addr), lines_of(addr, size), sequential);
  }
  // The same for the `lines` lines from `first` on (line_of, lines_of).
  uint32_t fetch_lines(uint32_t first, uint32_t lines, bool sequential) {
    if (cfg_.latency == 0) return 0;
    if (cfg_.prefetch) {
      // Only the first line can stall: each further one is the one the line
      // before it prefetched (free, the I-cache not consulted). The buffer
      // holds nothing useful after a taken branch.
      uint32_t stall = 0;
      if (first != current_ && (!sequential || first != prefetched_) &&
          !(cfg_.icache && icache_.access(first)))
        stall = cfg_.latency;
      current_ = lines > 1 ? (first + lines - 1) & kLineMask : first;
      prefetched_ = (current_ + 1) & kLineMask;
      return stall;
    }
    if (!sequential) prefetched_ = kNoLine;
    uint32_t stall = fetch_line(first);
    for (uint32_t i = 1; i < lines; ++i) stall += fetch_line((first + i) & kLineMask);
    return stall;
  }
  // The line of an address, and how many lines [addr, addr+size) spans.
  static uint32_t line_of(uint32_t addr) { return (addr / kLineBytes) & kLineMask; }
  static uint32_t lines_of(uint32_t addr, uint32_t size) {
    return ((addr & (kLineBytes - 1)) + size + kLineBytes - 1) / kLineBytes;
  }

  // Stall cycles of a data read of flash at addr.
  uint32_t data_read(uint32_t addr) {
    if (cfg_.latency == 0) return 0;
    if (!cfg_.dcache) return cfg_.latency;
    return dcache_.access(line_of(addr)) ? 0 : cfg_.latency;
  }

  const Config& config() const { return cfg_; }

 private:
  static constexpr uint32_t kLineBytes = 16;
  static constexpr uint32_t kLines = 512 * 1024 / kLineBytes;
  static constexpr uint32_t kLineMask = kLines - 1;
  static constexpr uint32_t kNoLine = 0xFFFFFFFFu;

  // Fully associative lines, the least recently used one replaced: a table
  // from line to slot makes a hit one load and a stamp of the access's
  // order; a miss takes an empty slot or the one with the oldest stamp. The
  // oldest comes from a list of the slots sorted by stamp once: the first
  // whose stamp has not changed since is the oldest of all (a slot used
  // since has a newer stamp than every unchanged one); when none is left the
  // list is sorted again.
  class LineCache {
   public:
    explicit LineCache(uint32_t ways);
    // True on a hit (the line becomes the most recent); a miss fills the line.
    bool access(uint32_t line) {
      const uint8_t s = slot_[line];
      if (s != kEmpty) {
        stamp_[s] = ++clock_;
        return true;
      }
      fill(line);
      return false;
    }
    void clear();

   private:
    static constexpr uint8_t kEmpty = 0xFF;
    static constexpr uint32_t kMaxWays = 64;
    void fill(uint32_t line);
    std::array<uint8_t, kLines> slot_;
    std::array<uint32_t, kMaxWays> line_{};
    std::array<uint64_t, kMaxWays> stamp_{};  // clock_ at each slot's last access
    uint64_t clock_ = 0;
    uint8_t oldest_slot();
    std::array<uint8_t, kMaxWays> by_age_{};         // slots by stamp, as last sorted
    std::array<uint64_t, kMaxWays> sorted_stamp_{};  // and their stamps then
    uint32_t next_by_age_ = 0, sorted_ = 0;
    uint32_t used_ = 0;
    uint32_t ways_;
  };

  uint32_t fetch_line(uint32_t line) {
    uint32_t cost = 0;
    if (line != current_ && line != prefetched_ && !(cfg_.icache && icache_.access(line)))
      cost = cfg_.latency;
    current_ = line;
    prefetched_ = cfg_.prefetch ? (line + 1) & kLineMask : kNoLine;
    return cost;
  }

  Config cfg_;
  uint32_t current_ = kNoLine;     // line the core executes from
  uint32_t prefetched_ = kNoLine;  // line in the prefetch buffer
  LineCache icache_{64};
  LineCache dcache_{8};
};

}  // namespace f411
