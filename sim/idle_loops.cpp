// Waiting-loop detection and skip-ahead. Loops that only wait for an event
// (no stores, no volatile reads, the same registers at each pass) are skipped
// ahead to the event: the result is the same as executing them. A loop that
// no event can ever end halts the board with the reason.

#include <algorithm>

#include "board.h"

namespace f411 {

// ---------------------------------------------------------------------------
// Detection

void IdleDetector::take_snapshot(uc_engine* uc, Snapshot& s, bool with_fp) {
  static int ids[17] = {UC_ARM_REG_R0,     UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                        UC_ARM_REG_R4,     UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                        UC_ARM_REG_R8,     UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                        UC_ARM_REG_R12,    UC_ARM_REG_SP, UC_ARM_REG_LR,  UC_ARM_REG_APSR,
                        UC_ARM_REG_PRIMASK};
  void* ptrs[17];
  for (int i = 0; i < 17; ++i) ptrs[i] = &s.core[i];
  uc_reg_read_batch(uc, ids, ptrs, 17);
  s.has_fp = with_fp;
  if (with_fp) {
    for (int i = 0; i < 32; ++i) uc_reg_read(uc, UC_ARM_REG_S0 + i, &s.fp[i]);
    uint32_t fpscr = 0;
    uc_reg_read(uc, UC_ARM_REG_FPSCR, &fpscr);
    s.fp[32] = fpscr;
  }
}

void IdleDetector::start_pass(uc_engine* uc, const thumb::BlockInfo& b, uint32_t misses,
                              const Totals& now) {
  cycle_stores_ = b.stores;
  cycle_fp_ = b.fp;
  head_volatile_ = volatile_reads_;
  head_mmio_ = mmio_reads_;
  head_counts_ = now;
  head_snapshot_valid_ = false;
  if (b.stores) return;
  // A loop seen changing pass after pass is compared ever more rarely.
  const uint32_t m = std::min<uint32_t>(misses, 14);
  if (m > 2 && (head_visits_ & ((1u << (m - 2)) - 1)) != 0) return;
  take_snapshot(uc, head_snapshot_, cycle_fp_);
  head_snapshot_valid_ = true;
}

IdleDetector::Pass IdleDetector::step(uc_engine* uc, uint32_t addr, const thumb::BlockInfo& b,
                                      uint32_t& misses, const Totals& now) {
  ring_[ring_pos_++ & 15] = addr;
  if (addr == head_) {
    blocks_since_head_ = 0;
    ++head_visits_;
    const bool clean = !cycle_stores_ && volatile_reads_ == head_volatile_;
    if (clean && head_snapshot_valid_) {
      Snapshot state;
      take_snapshot(uc, state, cycle_fp_ || b.fp);
      if (state == head_snapshot_) {
        // The same state as one pass ago: nothing but an event can change it.
        misses = 0;
        return {true, now - head_counts_, mmio_reads_ != head_mmio_};
      }
      ++misses;
    }
    start_pass(uc, b, misses, now);
    return {};
  }
  cycle_stores_ |= b.stores;
  cycle_fp_ |= b.fp;
  if (head_ && ++blocks_since_head_ <= 8) return {};
  // Look for a short cycle ending here: this block seen within the last 8.
  for (uint32_t k = 2; k <= 9; ++k) {
    if (ring_[(ring_pos_ - k) & 15] == addr) {
      head_ = addr;
      blocks_since_head_ = 0;
      head_visits_ = 0;
      start_pass(uc, b, misses, now);
      return {};
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// Skip-ahead

void Simulator::Impl::idle_step(uint32_t addr, BlockEntry& e) {
  const IdleDetector::Pass pass = idle_.step(uc_, addr, e.info, e.idle_misses, totals());
  if (!pass.idle) return;
  // A terminal on a pseudo-terminal (or an input stream) may send at any time.
  const bool input_possible =
      pass.reads_devices && (pty_.is_open() || serial_[0].polled() || serial_[1].polled());
  // A running watchdog ends any loop with a reset.
  const bool watchdog = iwdg_.running() || wwdg_.armed();
  if (!can_be_preempted() && !input_possible && !watchdog &&
      (!pass.reads_devices || next_device_event() == kNever)) {
    halt(addr, pass.reads_devices
                   ? "no progress possible: polling a peripheral that nothing will change"
                   : "no progress possible: a loop that nothing can pre-empt or change");
    return;
  }
  if (time_.deadline == kNever) {
    halt(addr, "no progress possible: waiting for an event that can never come");
    return;
  }
  const IdleDetector::Totals& p = pass.period;
  if (p.cycles > 0 && time_.deadline > time_.cycles) {
    const uint64_t passes = (time_.deadline - time_.cycles) / p.cycles;
    time_.cycles += passes * p.cycles;
    time_.instructions += passes * p.instructions;
    counters_.cpi += passes * p.cpi;
    counters_.lsu += passes * p.lsu;
    counters_.fold += passes * p.fold;
  }
  idle_.skipped_to(totals());
}

}  // namespace f411
