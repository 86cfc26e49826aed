// Waiting-loop detection: a short cycle of blocks that makes no stores and no
// volatile device reads, and comes back to its head with the same registers,
// can change only through an event. The board then skips it ahead to that
// event (idle_loops.cpp); the result is the same as executing it.
#pragma once

#include <unicorn/unicorn.h>

#include <array>
#include <cstdint>

#include "thumb.h"

namespace f411 {

class IdleDetector {
 public:
  // What the core has counted so far; a pass of a loop adds the same to each.
  struct Totals {
    uint64_t cycles = 0, instructions = 0, cpi = 0, lsu = 0, fold = 0;
    Totals operator-(const Totals& o) const {
      return {cycles - o.cycles, instructions - o.instructions, cpi - o.cpi, lsu - o.lsu,
              fold - o.fold};
    }
  };

  // Device accesses, as the memory-mapped windows see them.
  void device_read() { ++mmio_reads_; }
  // A volatile read, or a write: device state changed, the loop is not idle.
  void volatile_access() { ++volatile_reads_; }
  // A new context (exception entry or return, devices acted): whatever loop
  // was being watched is gone.
  void forget() { head_ = 0; }

  struct Pass {
    bool idle = false;           // the loop came round unchanged
    Totals period;               // what one pass counts
    bool reads_devices = false;  // the pass read device registers
  };
  // Watches the block `b` at `addr`, entered with the counts `now`;
  // `misses` is the block's count of passes seen changing (backs off the
  // watch). Reads the registers through the emulator.
  Pass step(uc_engine* uc, uint32_t addr, const thumb::BlockInfo& b, uint32_t& misses,
            const Totals& now);
  // The loop was skipped ahead to `now`: the next pass starts there.
  void skipped_to(const Totals& now) {
    head_counts_ = now;
    head_mmio_ = mmio_reads_;
  }

 private:
  struct Snapshot {
    std::array<uint32_t, 17> core{};
    std::array<uint32_t, 33> fp{};
    bool has_fp = false;
    bool operator==(const Snapshot& o) const {
      return core == o.core && has_fp == o.has_fp && (!has_fp || fp == o.fp);
    }
  };
  static void take_snapshot(uc_engine* uc, Snapshot& s, bool with_fp);
  void start_pass(uc_engine* uc, const thumb::BlockInfo& b, uint32_t misses, const Totals& now);

  uint32_t head_ = 0;  // loop head candidate (0: none)
  std::array<uint32_t, 16> ring_{};
  uint32_t ring_pos_ = 0;
  uint32_t blocks_since_head_ = 0;
  bool head_snapshot_valid_ = false;
  Snapshot head_snapshot_;
  Totals head_counts_;
  bool cycle_stores_ = false, cycle_fp_ = false;
  uint64_t head_volatile_ = 0, head_mmio_ = 0;
  uint32_t head_visits_ = 0;
  uint64_t volatile_reads_ = 0, mmio_reads_ = 0;
};

}  // namespace f411
