// The exception model of the ARMv7-M architecture, which Unicorn leaves to
// the board: execution priority, entry (stacking, EXC_RETURN), return
// (unstacking, tail-chaining), synchronous faults and their escalation to
// HardFault, pending exceptions, lockup and halt; and the CPU events that
// Unicorn reports through its interrupt and invalid-instruction hooks.

#include <algorithm>
#include <cstring>

#include "board.h"

namespace f411 {

namespace {

// Exception numbers QEMU reports through the interrupt hook.
constexpr uint32_t kQemuUdef = 1, kQemuSwi = 2, kQemuPrefetchAbort = 3, kQemuDataAbort = 4,
                   kQemuBkpt = 7, kQemuExceptionExit = 8, kQemuNocp = 17, kQemuInvState = 18,
                   kQemuUnaligned = 22, kQemuDivByZero = 23;

// EXC_RETURN: the six valid values are kExcReturnBase with the mode bits
// 0 (Handler), Thread, Thread | Psp, each with or without BasicFrame.
constexpr uint32_t kExcReturnBase = 0xFFFFFFE1u, kExcReturnPsp = 1u << 2,
                   kExcReturnThread = 1u << 3, kExcReturnBasicFrame = 1u << 4;
constexpr uint32_t kBasicFrameBytes = 0x20, kFpFrameBytes = 0x68;
// The condition flags as UC_ARM_REG_APSR_NZCV holds them.
constexpr uint32_t kApsrNzcv = 0xF0000000u;

// Exception timing (docs/cycle-model.md), in cycles.
constexpr uint64_t kEntryCycles = 12, kReturnCycles = 10, kTailChainCycles = 6;
// Storing or loading S0-S15 and FPSCR.
constexpr uint64_t kFpStateCycles = 17;
// The FPSCR bits a new floating-point context takes from FPDSCR.
constexpr uint32_t kFpscrModeBits = 0x07C00000;

}  // namespace

int Simulator::Impl::execution_priority(bool with_primask) {
  static constexpr int kMasks[] = {UC_ARM_REG_FAULTMASK, UC_ARM_REG_PRIMASK, UC_ARM_REG_BASEPRI};
  uint32_t masks[3];
  specials(kMasks, masks, 3);
  int p = nvic_.active_priority();
  if (masks[0] & 1) p = std::min(p, -1);
  if (with_primask && (masks[1] & 1)) p = std::min(p, 0);
  const uint32_t basepri = masks[2] & 0xF0;
  if (basepri) p = std::min(p, nvic_.group_priority(static_cast<int>(basepri)));
  return p;
}

void Simulator::Impl::lockup(const std::string& why) {
  halt(reg(UC_ARM_REG_PC), "lockup: " + why, true);
}

void Simulator::Impl::halt(uint32_t pc, const std::string& why, bool is_lockup) {
  observed_.halted = true;
  observed_.halt_pc = pc & ~1u;
  diagnose_fault(observed_.halt_pc, why, is_lockup);
  const std::string fn = elf_.function_at(observed_.halt_pc);
  const std::string fault = observed_.fault ? " [" + observed_.fault->summary() + "]" : "";
  observed_.halt_reason =
      why + fault + " in " + (fn.empty() ? "?" : fn) + " (" + hex32(observed_.halt_pc) + ")";
  force_stop();
}

void Simulator::Impl::enter_exception(int n, uint32_t return_pc) {
  uint32_t vector = 0;
  if (!read_mem32(scb_.vtor() + 4u * static_cast<uint32_t>(n), vector)) {
    scb_.add_hfsr(Scb::kVectTbl);
    lockup("vector table read failed for exception " + std::to_string(n));
    return;
  }
  static constexpr int kStacks[] = {UC_ARM_REG_CONTROL, UC_ARM_REG_MSP, UC_ARM_REG_PSP};
  uint32_t stacks[3];
  specials(kStacks, stacks, 3);
  const uint32_t control = stacks[0];
  const bool thread = exc_.ipsr == 0;
  const bool on_psp = thread && (control & kControlSpsel);
  const bool fp_frame = fp_.fpca;
  // With lazy stacking the frame only reserves room for S0-S15 and FPSCR.
  const bool lazy = fp_frame && (scb_.fpccr() & Scb::kFpccrLspen);
  const uint32_t sp = on_psp ? stacks[2] : stacks[1];
  const uint32_t size = fp_frame ? kFpFrameBytes : kBasicFrameBytes;
  // The stack pointer moves to the frame whether or not it can be written;
  // below address 0 it wraps, into addresses nothing answers.
  const uint32_t frame = (sp - size) & ~7u;
  const bool pad = (sp - size) & 4;
  const bool stackable = sp >= size && writable_ram(frame, size);

  uint32_t words[26] = {};
  static constexpr int kStacked[] = {UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                                     UC_ARM_REG_R12, UC_ARM_REG_LR, UC_ARM_REG_XPSR};
  uint32_t xpsr = 0;
  {
    uint32_t v[7];
    regs(kStacked, v, 7);
    std::copy(v, v + 6, words);
    xpsr = v[6];
  }
  words[6] = return_pc & ~1u;
  // EPSR.T is stacked as it is: clear when the exception is a fault on an
  // instruction the core could not execute in Thumb state.
  words[7] = (xpsr & ~(kXpsrAlign | kXpsrT | 0x1FFu)) | (exc_.t_clear ? 0 : kXpsrT) |
             (pad ? kXpsrAlign : 0) | (exc_.ipsr & 0x1FF);
  words[7] |= thumb::it_to_xpsr(resume_it_);
  resume_it_ = 0;
  exc_.t_clear = false;
  if (fp_frame && !lazy) {
    for (int i = 0; i < 16; ++i) {
      float f;
      uc_reg_read(uc_, UC_ARM_REG_S0 + i, &f);
      std::memcpy(&words[8 + i], &f, 4);
    }
    words[24] = reg(UC_ARM_REG_FPSCR);
  }
  if (stackable) {
    for (uint32_t i = 0; i < (lazy ? 8u : size / 4); ++i) write_mem32(frame + 4 * i, words[i]);
    if (lazy) {
      // LSPACT, with who owned the context, and where its state goes.
      uint32_t f = scb_.fpccr() | Scb::kFpccrLspact | Scb::kFpccrHfrdy | Scb::kFpccrBfrdy |
                   Scb::kFpccrMmrdy | Scb::kFpccrMonrdy;
      f &= ~(Scb::kFpccrUser | Scb::kFpccrThread);
      if (thread) f |= Scb::kFpccrThread;
      if (thread && (control & kControlNPriv)) f |= Scb::kFpccrUser;
      scb_.set_fpccr(f);
      scb_.set_fpcar(frame + kBasicFrameBytes);
      fp_.lazy_pending = true;
    }
    observed_.stack_min = std::min(observed_.stack_min, frame);
  }
  uint64_t cost = exc_.tail_chain ? kTailChainCycles : kEntryCycles;
  if (fp_frame && !lazy) cost += kFpStateCycles;
  exc_.tail_chain = false;
  charge_exception_cycles(cost);

  const int sp_reg = on_psp ? UC_ARM_REG_PSP : UC_ARM_REG_MSP;
  if (thread && (control & kControlNPriv))
    set_special(sp_reg, frame);
  else
    set_reg(sp_reg, frame);
  // SPSEL only changes in Thread mode: clear it and FPCA before the switch.
  // CONTROL is written only when that changes it (Unicorn's FPCA stays set).
  if (thread) {
    const uint32_t next = control & ~(kControlSpsel | kControlFpca);
    if ((next | kControlFpca) != control) write_thread_control(next, control & kControlNPriv);
  } else if (!(control & kControlFpca)) {
    write_control(control & ~kControlFpca);
  }
  fp_.fpca = false;
  uint32_t exc_return = kExcReturnBase;
  if (!fp_frame) exc_return |= kExcReturnBasicFrame;
  if (thread) exc_return |= kExcReturnThread;
  if (on_psp) exc_return |= kExcReturnPsp;
  if (!stackable) {
    stacking_fault(n, exc_return, sp);
    return;
  }
  activate(n, vector, exc_return);
}

bool Simulator::Impl::writable_ram(uint32_t addr, uint32_t len) const {
  return addr >= kSramBase && addr - kSramBase <= kSramSize &&
         len <= kSramSize - (addr - kSramBase);
}

void Simulator::Impl::activate(int n, uint32_t vector, uint32_t exc_return) {
  exc_.t_clear = false;
  core_.restart();
  core_.event_register = true;
  // In one batch: xPSR (flags cleared), IPSR, the flags rewritten as the
  // xPSR write left them (0) to rebuild Unicorn's mode, LR.
  {
    static constexpr int kIds[] = {UC_ARM_REG_XPSR, UC_ARM_REG_IPSR, UC_ARM_REG_APSR_NZCV,
                                   UC_ARM_REG_LR};
    const uint32_t values[] = {kXpsrT | static_cast<uint32_t>(n), static_cast<uint32_t>(n), 0,
                               exc_return};
    set_regs(kIds, values, 4);
  }
  exc_.ipsr = static_cast<uint32_t>(n);
  nvic_.set_pending(n, false);
  nvic_.set_active(n, true);
  // A new context: whatever loop was being watched is gone.
  idle_.forget();
  note_fault_entry(n);
  start_handler(n, vector);
}

void Simulator::Impl::start_handler(int n, uint32_t vector) {
  set_reg(UC_ARM_REG_PC, vector | 1);
  if (vector & 1) return;
  // A vector without the Thumb bit leaves EPSR.T clear: the handler's first
  // instruction cannot execute and raises INVSTATE.
  exc_.t_clear = true;
  take_fault(kExcUsageFault, vector, Scb::kInvState, 0,
             "vector of exception " + std::to_string(n) + " without the Thumb bit");
}

int Simulator::Impl::fault_target(int exc, int priority_to_beat) {
  if (exc == kExcHardFault) return exc;
  if (nvic_.enabled(exc) && nvic_.group_priority(nvic_.priority(exc)) < priority_to_beat)
    return exc;
  // A fault whose handler is off, or that cannot pre-empt, escalates.
  scb_.add_hfsr(Scb::kForced);
  return kExcHardFault;
}

void Simulator::Impl::stacking_fault(int n, uint32_t exc_return, uint32_t sp) {
  scb_.add_cfsr(Scb::kStkErr);
  const std::string what =
      "stacking onto " + hex32(sp) + " at entry of exception " + std::to_string(n) + " failed";
  if (nvic_.priority(n) < 0) {
    lockup(what);
    return;
  }
  // The BusFault is derived from the entry: it takes the entry over on the
  // frame already allocated, as a late-arriving exception would, and must
  // pre-empt the exception being entered. That one stays pending, unless it
  // is a fault of the instruction, which returning there raises again.
  const int target = fault_target(kExcBusFault, nvic_.group_priority(nvic_.priority(n)));
  if (n != kExcMemManage && n != kExcBusFault && n != kExcUsageFault) nvic_.set_pending(n, true);
  uint32_t vector = 0;
  if (!read_mem32(scb_.vtor() + 4u * static_cast<uint32_t>(target), vector)) {
    scb_.add_hfsr(Scb::kVectTbl);
    lockup("vector table read failed for exception " + std::to_string(target));
    return;
  }
  activate(target, vector, exc_return);
}

void Simulator::Impl::exception_return(uint32_t exc_return) {
  const int returning = static_cast<int>(exc_.ipsr);
  if (returning == 0) {
    scb_.add_cfsr(Scb::kInvPc);
    raise_sync(kExcUsageFault, exc_return, 0);
    return;
  }
  // One of the six values, to a mode the active exceptions allow:
  // Handler mode only from a nested handler, Thread mode only from the last
  // one (unless CCR.NONBASETHRDENA), and only from an active handler.
  const int nested = nvic_.active_count();
  bool valid = nvic_.active(returning);
  switch (exc_return & ~kExcReturnBasicFrame) {
    case kExcReturnBase:
      valid = valid && nested > 1;
      break;
    case kExcReturnBase | kExcReturnThread:
    case kExcReturnBase | kExcReturnThread | kExcReturnPsp:
      valid = valid && (nested == 1 || (scb_.ccr() & Scb::kCcrNonBaseThrdEna));
      break;
    default:
      valid = false;
      break;
  }
  if (!valid) {
    fail_return(exc_return, kExcUsageFault, Scb::kInvPc);
    return;
  }
  const bool to_thread = exc_return & kExcReturnThread, use_psp = exc_return & kExcReturnPsp;
  const bool fp_frame = !(exc_return & kExcReturnBasicFrame);
  // (In Handler mode: no CONTROL added to the read.)
  static constexpr int kStacks[] = {UC_ARM_REG_CONTROL, UC_ARM_REG_MSP, UC_ARM_REG_PSP};
  uint32_t stacks[3];
  specials(kStacks, stacks, 3);
  const uint32_t frame = use_psp ? stacks[2] : stacks[1];
  const uint32_t size = fp_frame ? kFpFrameBytes : kBasicFrameBytes;
  uint32_t words[26] = {};
  if (const uint8_t* p = host_pointer(frame, size)) {
    std::memcpy(words, p, size);
  } else {
    for (uint32_t i = 0; i < size / 4; ++i) {
      if (!read_mem32(frame + 4 * i, words[i])) {
        fail_return(exc_return, kExcBusFault, Scb::kUnstkErr);
        return;
      }
    }
  }
  // The frame must come from the mode the return goes to.
  const uint32_t xpsr = words[7];
  if (to_thread != ((xpsr & 0x1FF) == 0)) {
    fail_return(exc_return, kExcUsageFault, Scb::kInvPc);
    return;
  }
  nvic_.set_active(returning, false);
  // Returning from anything but NMI clears FAULTMASK; r0-r3, r12 and lr
  // come from the frame.
  {
    static constexpr int kIds[] = {UC_ARM_REG_FAULTMASK, UC_ARM_REG_R0, UC_ARM_REG_R1,
                                   UC_ARM_REG_R2,        UC_ARM_REG_R3, UC_ARM_REG_R12,
                                   UC_ARM_REG_LR};
    const uint32_t values[] = {0, words[0], words[1], words[2], words[3], words[4], words[5]};
    const int skip = returning != kExcNmi ? 0 : 1;
    set_regs(kIds + skip, values + skip, 7 - skip);
  }
  uint64_t cost = kReturnCycles;
  if (fp_frame) {
    if (scb_.fpccr() & Scb::kFpccrLspact) {
      // The handler never used the FPU: S0-S15 still hold the context's.
      scb_.set_fpccr(scb_.fpccr() & ~Scb::kFpccrLspact);
      fp_.lazy_pending = false;
    } else {
      for (int i = 0; i < 16; ++i) {
        float f;
        std::memcpy(&f, &words[8 + i], 4);
        uc_reg_write(uc_, UC_ARM_REG_S0 + i, &f);
      }
      set_reg(UC_ARM_REG_FPSCR, words[24]);
      cost += kFpStateCycles;
    }
  }
  const uint32_t new_sp = frame + size + ((xpsr & kXpsrAlign) ? 4 : 0);
  if (use_psp)
    set_special(UC_ARM_REG_PSP, new_sp);
  else
    set_special(UC_ARM_REG_MSP, new_sp);

  const uint32_t control = stacks[0];
  uint32_t next = control & ~(kControlSpsel | kControlFpca);
  // CONTROL is written only when it changes (Unicorn's FPCA stays set); the
  // mode flags are rebuilt below in any case.
  bool ipsr_written = false;
  if (to_thread) {
    if (use_psp) next |= kControlSpsel;
    exc_.ipsr = 0;
    if ((next | kControlFpca) != control) {
      set_reg(UC_ARM_REG_IPSR, 0);
      ipsr_written = true;
      refresh_mode();
      write_thread_control(next, control & kControlNPriv);
    }
  } else {
    if ((next | kControlFpca) != control) write_control(next);
    exc_.ipsr = xpsr & 0x1FF;
  }
  fp_.fpca = fp_frame;
  // In one batch: IPSR, unless written above; the flags, and the IT state of
  // an instruction interrupted inside an IT block; NZCV rewritten as that
  // left them, to rebuild Unicorn's mode; the PC.
  {
    static constexpr int kIds[] = {UC_ARM_REG_IPSR, UC_ARM_REG_XPSR_NZCVQG, UC_ARM_REG_APSR_NZCV,
                                   UC_ARM_REG_PC};
    const uint32_t values[] = {exc_.ipsr, xpsr, xpsr & kApsrNzcv, words[6] | 1};
    const int skip = ipsr_written ? 1 : 0;
    set_regs(kIds + skip, values + skip, 4 - skip);
  }
  resume_it_ = thumb::it_from_xpsr(xpsr);
  idle_.forget();
  core_.restart();
  core_.prev_ends_in_it = resume_it_ != 0;
  core_.event_register = true;
  if (!(xpsr & kXpsrT)) {
    // The frame's EPSR.T is clear: the instruction returned to raises
    // INVSTATE.
    charge_exception_cycles(cost);
    exc_.t_clear = true;
    raise_sync(kExcUsageFault, words[6] & ~1u, Scb::kInvState);
    trap_to(words[6] & ~1u);
    return;
  }
  // Tail-chaining: something pending may now be takeable; the return's time
  // becomes that of the chain.
  const int n = nvic_.highest_pending();
  if (n && nvic_.group_priority(nvic_.priority(n)) < execution_priority()) {
    exc_.tail_chain = true;
    force_stop();
  } else {
    charge_exception_cycles(cost);
  }
}

void Simulator::Impl::fail_return(uint32_t exc_return, int exc, uint32_t cfsr) {
  // Taken after the run, in the returning handler's place (take_fault).
  exc_.failed_return = exc_return;
  raise_sync(exc, exc_return & ~1u, cfsr);
  trap_to(exc_return & ~1u);
}

void Simulator::Impl::write_thread_control(uint32_t next, bool unprivileged) {
  // An unprivileged thread's own CONTROL writes are ignored by the emulator:
  // drop nPRIV from handler mode first, then write the value itself.
  if (unprivileged) {
    set_reg(UC_ARM_REG_IPSR, 1);
    refresh_mode();
    write_control(next & ~kControlNPriv);
    set_reg(UC_ARM_REG_IPSR, 0);
    refresh_mode();
  }
  write_control(next);
}

void Simulator::Impl::charge_exception_cycles(uint64_t n) {
  time_.cycles += n;
  counters_.exc += n;
  profiler_.count_handler(0, n);  // exception overhead is the handler's time
}

void Simulator::Impl::lazy_fp_save() {
  // The first floating-point instruction while LSPACT is set stores the
  // interrupted context's S0-S15 and FPSCR into the frame reserved for them.
  fp_.lazy_pending = false;
  const uint32_t at = scb_.fpcar();
  for (int i = 0; i < 16; ++i) {
    uint32_t v = 0;
    uc_reg_read(uc_, UC_ARM_REG_S0 + i, &v);
    write_mem32(at + 4u * static_cast<uint32_t>(i), v);
  }
  write_mem32(at + 64, reg(UC_ARM_REG_FPSCR));
  scb_.set_fpccr(scb_.fpccr() & ~Scb::kFpccrLspact);
  time_.cycles += kFpStateCycles;
  counters_.lsu += kFpStateCycles;
  profiler_.count_handler(0, kFpStateCycles);
}

void Simulator::Impl::fp_context_start() {
  // With ASPEN the first floating-point instruction of a context sets FPCA
  // and takes FPSCR's mode bits from FPDSCR; without it nothing changes.
  if (!(scb_.fpccr() & Scb::kFpccrAspen)) return;
  fp_.fpca = true;
  const uint32_t fpscr = reg(UC_ARM_REG_FPSCR);
  set_reg(UC_ARM_REG_FPSCR, (fpscr & ~kFpscrModeBits) | (scb_.fpdscr() & kFpscrModeBits));
}

void Simulator::Impl::raise_sync(int n, uint32_t return_pc, uint32_t cfsr, uint32_t hfsr) {
  trap_.kind = Trap::kSyncException;
  trap_.exception = n;
  trap_.pc = return_pc;
  trap_.cfsr = cfsr;
  trap_.hfsr = hfsr;
  force_stop();
}

void Simulator::Impl::take_fault(int exc, uint32_t pc, uint32_t cfsr, uint32_t hfsr,
                                 const std::string& what) {
  scb_.add_cfsr(cfsr);
  scb_.add_hfsr(hfsr);
  // A failed exception return: the returning handler is done, the fault
  // takes its place on the frame it leaves, with the EXC_RETURN in LR.
  const uint32_t failed_return = exc_.failed_return;
  exc_.failed_return = 0;
  if (failed_return) nvic_.set_active(static_cast<int>(exc_.ipsr), false);
  const int exec = execution_priority();
  const int target = fault_target(exc, exec);
  if (target == kExcHardFault && exec <= -1) {
    lockup(what + " inside a handler of priority " + std::to_string(exec));
    return;
  }
  if (!failed_return) {
    enter_exception(target, pc);
    return;
  }
  uint32_t vector = 0;
  if (!read_mem32(scb_.vtor() + 4u * static_cast<uint32_t>(target), vector)) {
    scb_.add_hfsr(Scb::kVectTbl);
    lockup("vector table read failed for exception " + std::to_string(target));
    return;
  }
  charge_exception_cycles(kTailChainCycles);
  activate(target, vector, failed_return);
}

void Simulator::Impl::take_pending(int known_priority) {
  for (int guard = 0; guard < kExcCount; ++guard) {
    const int n = nvic_.highest_pending();
    if (!n) break;
    const int exec =
        guard == 0 && known_priority != kUnknownPriority ? known_priority : execution_priority();
    if (nvic_.group_priority(nvic_.priority(n)) >= exec) break;
    const bool chained = exc_.tail_chain;
    enter_exception(n, reg(UC_ARM_REG_PC));
    if (observed_.halted) return;
    if (chained) continue;
    // Late arrival: an exception of higher priority that became pending
    // during the entry takes it over; n waits, pending, to chain after it.
    service();
    const int m = nvic_.highest_pending();
    if (!m || nvic_.group_priority(nvic_.priority(m)) >= nvic_.group_priority(nvic_.priority(n)))
      continue;
    uint32_t vector = 0;
    if (!read_mem32(scb_.vtor() + 4u * static_cast<uint32_t>(m), vector)) continue;
    nvic_.set_active(n, false);
    nvic_.set_pending(n, true);
    nvic_.set_pending(m, false);
    nvic_.set_active(m, true);
    exc_.ipsr = static_cast<uint32_t>(m);
    set_reg(UC_ARM_REG_XPSR, kXpsrT | exc_.ipsr);
    set_reg(UC_ARM_REG_IPSR, exc_.ipsr);
    refresh_mode();
    start_handler(m, vector);
    if (observed_.halted) return;
  }
  if (exc_.tail_chain) {
    // Nothing to chain to after all: the return completes.
    exc_.tail_chain = false;
    charge_exception_cycles(kReturnCycles);
  }
}

bool Simulator::Impl::can_be_preempted() {
  const int exec = execution_priority();
  for (int n = 2; n < 16; ++n) {
    if (n == kExcSysTick) {
      const uint32_t on = SysTick::kCtrlEnable | SysTick::kCtrlTickInt;
      if ((systick_.ctrl() & on) != on && !nvic_.pending(n)) continue;
    } else if (!nvic_.pending(n)) {
      continue;  // only software could pend it
    }
    if (nvic_.group_priority(nvic_.priority(n)) < exec) return true;
  }
  for (int n = nvic_.next_enabled_irq(16); n < kExcCount; n = nvic_.next_enabled_irq(n + 1))
    if (nvic_.group_priority(nvic_.priority(n)) < exec) return true;
  return false;
}

// ---------------------------------------------------------------------------
// CPU events from the emulator

void Simulator::Impl::on_interrupt(uint32_t intno) {
  // The board may change registers here (returns, semihosting).
  core_.prev_block = nullptr;
  const uint32_t pc = reg(UC_ARM_REG_PC);
  switch (intno) {
    case kQemuExceptionExit:
      // The emulator keeps the value's bit 0 as EPSR.T.
      exception_return(pc | (thumb_state() ? 1 : 0));
      return;
    case kQemuSwi:
      raise_sync(kExcSvc, pc, 0);
      trap_to(pc);
      return;
    case kQemuBkpt: {
      uint16_t insn = 0;
      uc_mem_read(uc_, pc, &insn, 2);
      if (insn == 0xBEAB) {
        semihost(pc);
        return;
      }
      // Without a debugger, a breakpoint escalates to HardFault.
      raise_sync(kExcHardFault, pc, 0, Scb::kDebugEvt);
      trap_to(pc);
      return;
    }
    default:
      break;
  }
  // Faults the emulator raises itself, with the fault status they record.
  static const struct {
    uint32_t intno;
    int exception;
    uint32_t cfsr;
  } kCpuFaults[] = {
      {kQemuUdef, kExcUsageFault, Scb::kUndefInstr},
      {kQemuNocp, kExcUsageFault, Scb::kNoCp},
      {kQemuInvState, kExcUsageFault, Scb::kInvState},
      {kQemuUnaligned, kExcUsageFault, Scb::kUnaligned},
      {kQemuDivByZero, kExcUsageFault, Scb::kDivByZero},
      {kQemuPrefetchAbort, kExcBusFault, Scb::kIbusErr},
      {kQemuDataAbort, kExcBusFault, Scb::kPreciseErr},
  };
  bool known = false;
  for (const auto& f : kCpuFaults) {
    if (f.intno != intno) continue;
    raise_sync(f.exception, pc, f.cfsr);
    known = true;
  }
  if ((intno == kQemuUdef || intno == kQemuInvState) && !thumb_state()) raise_invstate(pc);
  // The emulator refuses fetches from execute-never regions as aborts.
  if (intno == kQemuPrefetchAbort && execute_never(pc))
    raise_sync(kExcMemManage, pc, Scb::kIaccViol);
  if (!known) {
    report("unexpected CPU exception " + std::to_string(intno) + " at " + hex32(pc));
    raise_sync(kExcHardFault, pc, 0, 0);
  }
  trap_to(pc);
}

bool Simulator::Impl::thumb_state() { return reg(UC_ARM_REG_XPSR) & kXpsrT; }

void Simulator::Impl::raise_invstate(uint32_t pc) {
  // An interworking branch (BX, BLX, POP or LDR of the PC) to an address
  // with bit 0 clear: the instruction there raises INVSTATE, its frame
  // stacking EPSR.T as 0.
  exc_.t_clear = true;
  raise_sync(kExcUsageFault, pc, Scb::kInvState);
}

bool Simulator::Impl::on_invalid_instruction() {
  const uint32_t pc = reg(UC_ARM_REG_PC);
  if (!thumb_state()) {
    raise_invstate(pc);
    trap_to(pc);
    return true;
  }
  uint16_t hw[2] = {0, 0};
  uc_mem_read(uc_, pc, hw, 4);
  // Hints the emulator does not know: YIELD, WFE, SEV (16- and 32-bit).
  bool narrow = hw[0] == 0xBF10 || hw[0] == 0xBF20 || hw[0] == 0xBF40;
  bool wide = hw[0] == 0xF3AF && (hw[1] == 0x8001 || hw[1] == 0x8002 || hw[1] == 0x8004);
  uint32_t next = pc + (narrow ? 2 : 4);
  if (!narrow && !wide) {
    // The emulator reports WFE and YIELD with the PC already past them.
    uint16_t before[2] = {0, 0};
    uc_mem_read(uc_, pc - 4, before, 4);
    if (before[1] == 0xBF20 || before[1] == 0xBF10) {
      narrow = true;
      hw[0] = before[1];
    } else if (before[0] == 0xF3AF && (before[1] == 0x8001 || before[1] == 0x8002)) {
      wide = true;
      hw[0] = before[0];
      hw[1] = before[1];
    }
    next = pc;
  }
  if (narrow || wide) {
    const bool wfe = hw[0] == 0xBF20 || (wide && hw[1] == 0x8002);
    const bool sev = hw[0] == 0xBF40 || (wide && hw[1] == 0x8004);
    if (sev) core_.event_register = true;
    if (wfe) {
      if (core_.event_register) {
        core_.event_register = false;
      } else {
        // Asleep until an event: end the run after the WFE.
        note_deep_sleep();
        count_partial_block(next);
        core_.sleeping = true;
        core_.sleeping_wfe = true;
        stop_before(next);
        return true;
      }
    }
    set_reg(UC_ARM_REG_PC, next | 1);
    return true;
  }
  raise_sync(kExcUsageFault, pc, Scb::kUndefInstr);
  trap_to(pc);
  return true;
}

}  // namespace f411
