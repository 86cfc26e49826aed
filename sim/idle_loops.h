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

  // What the detector keeps per block (in the board's cache of block facts).
  struct BlockState {
    uint64_t last_seen = 0;  // the detector's block count at its last visit (0: never)
    uint32_t last_addr = 0;  // the address it was seen at (flash has two)
    uint32_t misses = 0;     // passes of its loop seen changing (backs off the watch)
  };

  // What the detector needs of a block's code.
  struct Kind {
    bool stores, fp;
    uint32_t writes;  // the core registers it may write (thumb::written_registers)
  };
  struct Pass {
    bool idle = false;           // the loop came round unchanged
    Totals period;               // what one pass counts
    bool reads_devices = false;  // the pass read device registers
  };
  // Watches the block at `addr` (whether it may store, whether it uses the
  // FPU, the core registers it may write); `now()` gives the counts it was
  // entered with, asked only at a loop head. Reads the registers through the
  // emulator only at the head of a loop that may be waiting, and of the core
  // registers only those the loop writes: the others cannot change from one
  // pass to the next.
  template <class Now>
  bool step(uc_engine* uc, uint32_t addr, bool stores, bool fp, uint32_t writes, BlockState& s,
            Now&& now) {
    const Kind b{stores, fp, writes};
    const uint64_t last = s.last_seen;
    const bool seen_here = last != 0 && s.last_addr == addr;
    s.last_seen = ++blocks_;
    s.last_addr = addr;
    if (addr == head_) {
      // A pass is complete.
      blocks_since_head_ = 0;
      ++head_visits_;
      // (A pass that wrote a register the snapshot lacks is not compared.)
      if (head_snapshot_valid_ && !cycle_stores_ && volatile_reads_ == head_volatile_ &&
          !(cycle_writes_ & ~head_snapshot_.mask)) {
        if (same_state(uc, b)) {
          // The same state as one pass ago: nothing but an event can change it.
          s.misses = 0;
          pass_ = {true, now() - head_counts_, mmio_reads_ != head_mmio_};
          return true;
        }
        ++s.misses;
      }
      start_pass(uc, b, s, cycle_stores_, now);
      return false;
    }
    cycle_stores_ |= b.stores;
    cycle_fp_ |= b.fp;
    cycle_writes_ |= b.writes;
    if (head_ && ++blocks_since_head_ <= 8) return false;
    // A short cycle ending here: this block seen within the last 8.
    if (seen_here && blocks_ - last <= 8) {
      head_ = addr;
      blocks_since_head_ = 0;
      head_visits_ = 0;
      // The blocks since the last pass began hold this loop's body: a store
      // among them makes this pass likely to store too.
      start_pass(uc, b, s, cycle_stores_, now);
    }
    return false;
  }
  // A block that may store ran: the pass under way is not idle. (Such a
  // block is never a loop's head, nor counted among a short cycle's.)
  void note_store() { cycle_stores_ = true; }
  // The pass that made step() return true.
  const Pass& idle_pass() const { return pass_; }
  // The loop was skipped ahead to `now`: the next pass starts there.
  void skipped_to(const Totals& now) {
    head_counts_ = now;
    head_mmio_ = mmio_reads_;
  }

 private:
  static constexpr int kCoreRegs = 17, kFpRegs = 33;  // r0-r12 sp lr apsr primask; s0-s31 fpscr
  struct Snapshot {
    std::array<uint32_t, kCoreRegs + kFpRegs> regs{};
    bool has_fp = false;
    uint32_t mask = 0;  // the core registers it holds, as bits
    bool operator==(const Snapshot& o) const {
      if (has_fp != o.has_fp || mask != o.mask) return false;
      for (int i = 0; i < kCoreRegs; ++i)
        if (((mask >> i) & 1) && regs[i] != o.regs[i]) return false;
      if (has_fp)
        for (int i = kCoreRegs; i < kCoreRegs + kFpRegs; ++i)
          if (regs[i] != o.regs[i]) return false;
      return true;
    }
  };
  static void take_snapshot(uc_engine* uc, Snapshot& s, bool with_fp, uint32_t mask);
  // Whether the registers equal the head snapshot's.
  bool same_state(uc_engine* uc, Kind b);
  // A pass begins at the head block `b`. Only a pass that may be compared
  // at its end saves the registers and counts: not after a pass that stored
  // (`after_store`: this one likely does too), nor when the head's loop has
  // been seen changing (its `misses` space the comparisons out).
  template <class Now>
  void start_pass(uc_engine* uc, Kind b, const BlockState& s, bool after_store, Now&& now) {
    // The registers the pass just seen wrote: the next one likely writes the same.
    const uint32_t writes = cycle_writes_ | b.writes;
    cycle_stores_ = b.stores;
    cycle_fp_ = b.fp;
    cycle_writes_ = b.writes;
    head_snapshot_valid_ = false;
    if (b.stores || after_store) return;
    const uint32_t m = s.misses < 14 ? s.misses : 14;
    if (m > 2 && (head_visits_ & ((1u << (m - 2)) - 1)) != 0) return;
    head_volatile_ = volatile_reads_;
    head_mmio_ = mmio_reads_;
    head_counts_ = now();
    take_snapshot(uc, head_snapshot_, cycle_fp_, writes);
    head_snapshot_valid_ = true;
  }

  Pass pass_;            // the last pass found idle
  uint32_t head_ = 0;    // loop head candidate (0: none)
  uint64_t blocks_ = 0;  // blocks watched
  uint32_t blocks_since_head_ = 0;
  bool head_snapshot_valid_ = false;
  Snapshot head_snapshot_;
  Snapshot scratch_;  // the registers at the end of a pass
  Totals head_counts_;
  bool cycle_stores_ = false, cycle_fp_ = false;
  uint32_t cycle_writes_ = 0;  // the core registers the pass under way may have written
  uint64_t head_volatile_ = 0, head_mmio_ = 0;
  uint32_t head_visits_ = 0;
  uint64_t volatile_reads_ = 0, mmio_reads_ = 0;
};

}  // namespace f411
