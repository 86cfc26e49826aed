// Waiting-loop detection and skip-ahead. Loops that only wait for an event
// (no stores, no volatile reads, the same registers at each pass) are skipped
// ahead to the event: the result is the same as executing them. A loop that
// no event can ever end halts the board with the reason.

#include <algorithm>

#include "board.h"

namespace f411 {

// ---------------------------------------------------------------------------
// Detection

namespace {

// r0-r12, sp, lr, APSR, PRIMASK; then FPSCR and s0-s31.
struct SnapshotIds {
  int ids[17 + 33];
  SnapshotIds()
      : ids{UC_ARM_REG_R0,   UC_ARM_REG_R1,      UC_ARM_REG_R2,   UC_ARM_REG_R3, UC_ARM_REG_R4,
            UC_ARM_REG_R5,   UC_ARM_REG_R6,      UC_ARM_REG_R7,   UC_ARM_REG_R8, UC_ARM_REG_R9,
            UC_ARM_REG_R10,  UC_ARM_REG_R11,     UC_ARM_REG_R12,  UC_ARM_REG_SP, UC_ARM_REG_LR,
            UC_ARM_REG_APSR, UC_ARM_REG_PRIMASK, UC_ARM_REG_FPSCR} {
    for (int i = 0; i < 32; ++i) ids[18 + i] = UC_ARM_REG_S0 + i;
  }
};
const SnapshotIds kSnapshotIds;

}  // namespace

void IdleDetector::take_snapshot(uc_engine* uc, Snapshot& s, bool with_fp, uint32_t mask) {
  static_assert(sizeof kSnapshotIds.ids / sizeof(int) == kCoreRegs + kFpRegs);
  static_assert(thumb::kAllRegisters == (1u << kCoreRegs) - 1);
  int ids[kCoreRegs + kFpRegs];
  void* out[kCoreRegs + kFpRegs];
  int n = 0;
  for (int i = 0; i < kCoreRegs; ++i) {
    if (!((mask >> i) & 1)) continue;
    ids[n] = kSnapshotIds.ids[i];
    out[n++] = &s.regs[i];
  }
  if (with_fp) {
    for (int i = kCoreRegs; i < kCoreRegs + kFpRegs; ++i) {
      ids[n] = kSnapshotIds.ids[i];
      out[n++] = &s.regs[i];
    }
  }
  s.has_fp = with_fp;
  s.mask = mask & thumb::kAllRegisters;
  uc_reg_read_batch(uc, ids, out, n);
}

bool IdleDetector::same_state(uc_engine* uc, Kind b) {
  // (Only the registers a snapshot holds are compared: what the scratch
  // holds beyond them does not matter.)
  take_snapshot(uc, scratch_, cycle_fp_ || b.fp, head_snapshot_.mask);
  return scratch_ == head_snapshot_;
}

// ---------------------------------------------------------------------------
// Skip-ahead

void Simulator::Impl::skip_idle(uint32_t addr, const IdleDetector::Pass& pass) {
  // A terminal on a pseudo-terminal (or an input stream) may send at any time.
  const bool input_possible = pass.reads_devices && input_polled();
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
