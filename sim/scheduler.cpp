// Virtual time and the run loop.
//
// Time: HCLK cycles as the Cortex-M4 spends them (docs/cycle-model.md).
// Each translated block's fixed cost comes from the cycle model once, when
// the block is first seen (timing.h); the block hook (on_block) adds it as
// the block starts, with what only the run shows: the refill of a taken
// branch, the flash accelerator's stalls, and (through probes) the divides.
// The run stops at block boundaries when a device event is due, and the
// board then lets the devices act and takes pending exceptions between runs.
// HCLK changes start a new segment, so that the time of a cycle count is
// exact at every clock rate.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "board.h"

namespace f411 {

namespace {
// Set by Simulator::request_stop, possibly from a signal handler.
std::atomic<bool> stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "request_stop must be async-signal-safe");
}  // namespace

// ---------------------------------------------------------------------------
// Time and devices

void Simulator::Impl::set_clocks(const ClockTree& c) {
  if (c.hclk_hz != clocks_.hclk_hz) start_segment();
  clocks_ = c;
  devices_changed();
  if (!resetting_)
    for (Device* d : devices_) d->clocks_changed();
  force_stop();
}

uint64_t Simulator::Impl::earliest_event(Device*& first) const {
  if (!events_.valid) {
    events_.earliest = kNever;
    events_.first = nullptr;
    for (std::size_t i = 1; i < timed_devices_.size(); ++i) {
      Device* d = timed_devices_[i];
      const uint64_t e = d->next_event_ps();
      if (e < events_.earliest) {
        events_.earliest = e;
        events_.first = d;
      }
    }
    events_.valid = true;
  }
  // SysTick, first in timed_devices_, wins a tie.
  Device* systick = timed_devices_.front();
  const uint64_t s = systick->next_event_ps();
  if (s <= events_.earliest) {
    first = s == kNever ? nullptr : systick;
    return s;
  }
  first = events_.first;
  return events_.earliest;
}

uint64_t Simulator::Impl::next_device_event() const {
  Device* first = nullptr;
  return earliest_event(first);
}

void Simulator::Impl::service() {
  if (time_.event_time_ps != kNever) return;  // already inside an event
  const uint64_t now = now_ps();
  for (;;) {
    // Nothing (more) due, the usual case, seen without SysTick's event time:
    // its event is due once its cycle is reached.
    if (events_.valid && events_.earliest > now && systick_.next_event_cycle() > cycles()) break;
    Device* first = nullptr;
    const uint64_t t = earliest_event(first);
    if (!first || t > now) break;
    time_.event_time_ps = t;
    first->run_until(t);
    time_.event_time_ps = kNever;
    // SysTick's events change only SysTick (and pend its exception).
    if (first != timed_devices_.front()) devices_changed();
    if (first->next_event_ps() <= t) {
      // A device that does not move its deadline would spin here.
      report(std::string(first->name()) + " did not advance past its event");
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Cycle counting, block by block

void Simulator::Impl::on_block(uint32_t addr, uint32_t size) {
  if (observed_.sp_check) {
    observed_.sp_check = false;
    const uint32_t sp = reg(UC_ARM_REG_SP);
    if (sp < observed_.stack_min) observed_.stack_min = sp;
  }
  BlockEntry* cached = cached_flash_block(addr, size);
  BlockEntry& e = cached ? *cached : block_entry(addr, size);
  const BlockEntry::Hot& h = e.hot;
  // The last block's exit was a taken branch: its refill belongs to it.
  const bool fallthrough = addr == core_.prev_end;
  uint32_t refill = 0;
  if (core_.prev_exit != timing::Exit::kNone && !fallthrough) {
    refill = timing::refill(core_.prev_exit, h.landing_refill);
    time_.cycles += refill;
    counters_.cpi += refill;
  }
  core_.prev_exit = timing::Exit::kNone;
  if (exc_.masked_pending) {
    // An exception waits for PRIMASK or BASEPRI to drop; stop once it has.
    const int n = nvic_.highest_pending();
    if (!n)
      exc_.masked_pending = false;
    else if (nvic_.group_priority(nvic_.priority(n)) < execution_priority())
      time_.deadline = 0;
  }
  // The IT state the block starts with: that of the run's start, or, after
  // a block that may have ended inside an IT block, the emulator's (a branch
  // out of the middle of an IT block may end it or not, as the emulator
  // translates it).
  uint8_t start_it = 0;
  if (time_.first_block)
    start_it = time_.run_start_it;
  else if (core_.prev_ends_in_it)
    start_it = thumb::it_from_xpsr(reg(UC_ARM_REG_XPSR));
  // Stop before the first block that starts at or after the deadline, so a
  // block that straddles it still runs and every run makes progress. The
  // stop sends the PC to the trap address: the block does not run, and is
  // counted when the run resumes at its start, inside its IT block if it
  // starts in one (an exception taken at the stop stacks that state).
  if (time_.cycles >= time_.deadline) {
    if (!start_it && time_.in_run_limits && continue_at_deadline(addr, size)) return;
    resume_it_ = start_it;
    stop_before(addr);
    return;
  }
  // Breakpoints, probes not placed yet, accesses that must be aligned checked
  // as the block starts (not when the block follows itself and its own
  // checks keep them aligned), a floating-point context to start.
  // (Most blocks have neither checks nor FP: one flag tells.)
  const bool start_checks = h.may_need_prologue &&
                            (h.check_always || (h.check_single && unalign_trp_)) &&
                            !(h.checks_hold_on_repeat && cached && core_.prev_block == cached);
  if (!debug_.breakpoints.empty() || !e.probed ||
      (h.may_need_prologue &&
       (start_checks || (h.fp && (!fpu_accessible_ || fp_.lazy_pending || !fp_.fpca))))) {
    if (!block_prologue(addr, size, e, start_checks)) return;
  }
  core_.prev_block = cached;
  // The cycles of the block, counted whole as it starts.
  uint64_t cost = h.cycles;
  if (h.lines && art_.config().latency) {
    uint32_t stall = art_.fetch_lines(h.first_line, h.lines, fallthrough);
    for (uint32_t k = 0; k < h.literal_count; ++k) stall += art_.data_read(h.literal_addrs[k]);
    cost += stall;
    counters_.cpi += stall;
  }
  if (sram_share_.conflicts) {
    // A DMA stream holds SRAM: the block's loads and stores wait for it,
    // before any of them (its device accesses come that much later).
    if (time_.cycles >= sram_share_.until_cycles) {
      sram_share_.conflicts = 0;
    } else if (h.data_accesses) {
      const uint64_t wait = std::min<uint64_t>(sram_share_.conflicts, h.data_accesses);
      sram_share_.conflicts -= wait;
      time_.cycles += wait;
      counters_.lsu += wait;
    }
  }
  time_.block_addr = addr;
  time_.block_start_it = start_it;
  time_.first_block = false;
  time_.block_start_cycles = time_.cycles;
  time_.block_cost = cost;
  time_.block_accesses = &e.timing.access_offsets;
  time_.block_access_registers = &e.timing.access_registers;
  time_.access_index = 0;
  const uint64_t instructions_before = time_.instructions;
  time_.cycles += cost;
  time_.instructions += h.instructions;
  counters_.cpi += h.cpi_extra;
  counters_.lsu += h.lsu_extra;
  counters_.fold += h.folded;
  core_.prev_end = addr + size;
  core_.prev_exit = h.exit;
  core_.prev_ends_in_it = start_it ? block_ends_in_it(addr, size, start_it) : h.ends_in_it;
  if (h.lowers_sp) observed_.sp_check = true;
  if (exc_.ipsr) profiler_.count_handler(h.instructions, cost + refill);
  if (profiler_.active())
    profiler_.step(uc_, addr, instructions_before, time_.block_start_cycles, exc_.ipsr != 0);
  // A block that stores ends the hope of the pass it is in, and nothing more.
  // Breakpoints need not stop the skip: one that a pass reaches stops the
  // run before the pass is complete, and one it does not reach no pass
  // reaches before the event the loop waits for.
  if (!code_mode_.on && time_.cycles < time_.deadline) {
    if (h.stores)
      idle_.note_store();
    else if (idle_.step(uc_, addr, false, h.fp, h.writes, e.idle, [this] { return totals(); }))
      skip_idle(addr, idle_.idle_pass());
  }
}

bool Simulator::Impl::continue_at_deadline(uint32_t addr, uint32_t size) {
  const RunLimits& limits = *time_.in_run_limits;
  // Nothing found in the run that the run loop must act on (an exception
  // made pending, a device rescheduled or a return to chain are taken here).
  if (trap_.kind != Trap::kNone || !stale_translations_.empty() || debug_.stopped ||
      debug_.watch_pending)
    return false;
  keep_execution_state();
  if (exc_.t_clear) return false;
  // What the run loop does between two runs. (A stop after this repeats
  // none of it: the devices have nothing left due.)
  service();
  if (reset_pending_ || observed_.exited || observed_.halted ||
      (console_.line_limit && console_.lines >= console_.line_limit) ||
      now_ps() >= limits.time_ps || stop_requested.load(std::memory_order_relaxed) ||
      code_mode_.on != wants_code_mode() || scb_.fpu_accessible() != fpu_accessible_ ||
      static_cast<bool>(scb_.ccr() & Scb::kCcrUnalignTrp) != unalign_trp_ || input_polled())
    return false;
  const int n = nvic_.highest_pending();
  const int exec = n ? execution_priority() : 0;
  const bool takes = n && nvic_.group_priority(nvic_.priority(n)) < exec;
  if (takes) {
    // The exception is entered as after a stop here: the block does not run,
    // and the emulator goes on at the handler (or wherever entry left the PC).
    set_reg(UC_ARM_REG_PC, addr | 1);
    take_pending(exec);
    if (observed_.halted) {
      trap_.kind = Trap::kStop;
      trap_to(reg(UC_ARM_REG_PC) & ~1u);
      return true;
    }
  }
  // An exception taken first: the breakpoint the run started on is met later.
  if (debug_.skip_start_breakpoint &&
      (takes ? reg(UC_ARM_REG_PC) & ~1u : addr) != debug_.run_start_pc)
    debug_.skip_start_breakpoint = false;
  // What the next run's start would set up.
  set_deadline(limits, now_ps());
  exc_.masked_pending = nvic_.highest_pending() != 0;
  core_.prev_block = nullptr;
  idle_.forget();
  time_.run_start_it = 0;
  time_.first_block = true;
  // Nothing taken: the block starts the new run.
  if (!takes) on_block(addr, size);
  return true;
}

void Simulator::Impl::block_hook(uc_engine*, uint64_t addr, uint32_t size, void* user) {
  static_cast<Impl*>(user)->on_block(static_cast<uint32_t>(addr), size);
}

bool Simulator::Impl::block_prologue(uint32_t addr, uint32_t size, BlockEntry& e,
                                     bool start_checks) {
  const thumb::BlockInfo& b = e.info;
  if (!debug_.breakpoints.empty() && debug_.breakpoints.count(addr)) {
    // A breakpoint on the block's first instruction stops the run before the
    // block costs anything, unless the run starts there.
    const bool starts_here =
        addr == debug_.run_start_pc &&
        (code_mode_.on ? debug_.run_instructions_seen == 0 : debug_.skip_start_breakpoint);
    if (!starts_here) {
      debug_.stopped = true;
      debug_.stop_reason = StopReason::kBreakpoint;
      stop_before(addr);
      return false;
    }
  }
  if (!debug_.breakpoints.empty() && time_.run_to == 0) {
    // A breakpoint inside an IT block of this block: a hook there could not
    // stop the emulator, which ends IT blocks whole. Run the block anew up to
    // the breakpoint instead, where the emulator stops with the IT state.
    uint32_t first = 0;  // the first such breakpoint
    for (const auto& [bp, hook] : debug_.breakpoints) {
      if (bp <= addr || bp >= addr + size || (first && bp > first)) continue;
      std::vector<uint8_t> code(bp - addr);
      if (uc_mem_read(uc_, addr, code.data(), code.size()) != UC_ERR_OK) continue;
      if (thumb::it_after(code.data(), code.size(), time_.first_block ? time_.run_start_it : 0))
        first = bp;
    }
    if (first) {
      time_.run_to = first;
      time_.run_to_from = addr;
      // The translation that runs past the breakpoint must go.
      stale_translations_.emplace_back(addr, addr + size);
      stop_before(addr);
      return false;
    }
  }
  if (!e.probed && add_probes(addr, e)) {
    // A probe the block's translation does not call yet: run it anew.
    stale_translations_.emplace_back(addr, addr + size);
    stop_before(addr);
    return false;
  }
  if (start_checks && check_block_start(addr, e)) return false;
  if (b.fp) {
    if (!fpu_accessible_) {
      if (b.first_fp == 0) {
        // The FPU is disabled: the instruction raises a UsageFault (NOCP);
        // a later one in the block has a probe.
        raise_sync(kExcUsageFault, addr, Scb::kNoCp);
        trap_to(addr);
        return false;
      }
    } else {
      if (fp_.lazy_pending) lazy_fp_save();
      if (!fp_.fpca) fp_context_start();
    }
  }
  return true;
}

// A stop inside the current block: the block was counted whole at its
// start, so take back what did not run of it.
void Simulator::Impl::count_partial_block(uint32_t addr) {
  const uint32_t len = addr - time_.block_addr;
  std::vector<uint8_t> code(len);
  if (len == 0) {
    // The stop falls on the block's first instruction: nothing of it ran.
  } else if (const uint8_t* p = host_pointer(time_.block_addr, len)) {
    std::memcpy(code.data(), p, len);
  } else {
    uc_mem_read(uc_, time_.block_addr, code.data(), len);
  }
  const timing::BlockTiming ran = timing::analyse(code.data(), len, time_.block_addr);
  const BlockEntry& whole = block_entry(time_.block_addr, core_.prev_end - time_.block_addr);
  const uint64_t unrun = time_.block_cost > ran.cycles ? time_.block_cost - ran.cycles : 0;
  time_.cycles -= std::min<uint64_t>(unrun, time_.cycles - time_.block_start_cycles);
  time_.instructions -= whole.timing.instructions - ran.instructions;
  time_.block_cost = ran.cycles;
  // What ran ends here: the next instruction follows on, inside its IT block
  // if the stop fell in one.
  core_.prev_end = addr;
  core_.prev_exit = timing::Exit::kNone;
  resume_it_ = thumb::it_after(code.data(), len, time_.block_start_it);
  core_.prev_ends_in_it = resume_it_ != 0;
}

// Whether the IT block the block at addr starts in, or one of its own,
// reaches past its end (rare, so worked out from the code each time).
bool Simulator::Impl::block_ends_in_it(uint32_t addr, uint32_t size, uint8_t start_it) {
  if (const uint8_t* p = host_pointer(addr, size)) return thumb::it_after(p, size, start_it) != 0;
  std::vector<uint8_t> code(size);
  uc_mem_read(uc_, addr, code.data(), size);
  return thumb::it_after(code.data(), size, start_it) != 0;
}

void Simulator::Impl::begin_access() {
  const std::vector<uint16_t>& offsets = *time_.block_accesses;
  const std::vector<uint16_t>& regs = *time_.block_access_registers;
  if (offsets.empty()) return;
  std::size_t k = time_.access_index;
  // With one access left it is the one: no registers to read.
  for (std::size_t i = k; k + 1 < regs.size() && i < regs.size(); ++i) {
    bool device = false;
    for (int r = 0; r < 15 && !device; ++r)
      if ((regs[i] >> r) & 1) device = reg(kCoreRegIds[r]) >= kPeriphBase;
    if (device) {
      k = i;
      break;
    }
  }
  k = std::min(k, offsets.size() - 1);
  time_.access_index = k + 1;
  time_.access_cycles = time_.block_start_cycles + offsets[k];
}

// ---------------------------------------------------------------------------
// Sleep

void Simulator::Impl::note_deep_sleep() {
  if (!scb_.sleep_deep()) return;
  if (pwr_.power_down_deep_sleep()) {
    enter_standby();
    return;
  }
  stop_ = true;
  if (deep_sleep_reported_) return;
  deep_sleep_reported_ = true;
  report(
      "deep sleep (SCR.SLEEPDEEP) with PWR_CR.PDDS=0: Stop; only EXTI lines wake the core, on "
      "the HSI, but the other peripherals and their clocks are not stopped meanwhile");
}

bool Simulator::Impl::wakes_from_sleep() {
  if (standby_) return false;  // only a reset ends Standby
  // WFI wakes for an exception that would pre-empt were PRIMASK clear; WFE
  // also for its event flag.
  if (core_.sleeping_wfe && core_.event_register) return true;
  if (stop_) return exti_wakes_from_stop();
  const int n = nvic_.highest_pending();
  return n && nvic_.group_priority(nvic_.priority(n)) < execution_priority(false);
}

void Simulator::Impl::sleep(const RunLimits& limits) {
  uint64_t until = std::min(next_device_event(), limits.time_ps);
  const bool polled = input_polled();
  if (limits.realtime || polled) until = std::min(until, now_ps() + 10 * kPsPerMs);
  if (until == kNever) {
    halt(reg(UC_ARM_REG_PC), "no progress possible: asleep with nothing to wake the core");
    return;
  }
  if (limits.realtime) realtime_.pace(now_ps());
  const uint64_t target = cycle_of_time(until);
  if (target > time_.cycles) {
    counters_.sleep += target - time_.cycles;
    time_.cycles = target;
  }
}

// ---------------------------------------------------------------------------
// Realtime pacing

void RealtimePacer::pace(uint64_t now) {
  if (!started_) {
    started_ = true;
    wall_ = std::chrono::steady_clock::now();
    sim_ = now;
  }
  const uint64_t start_sim = sim_;
  const auto wall = std::chrono::steady_clock::now() - wall_;
  const uint64_t wall_ps =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()) *
      kPsPerNs;
  if (now - start_sim > wall_ps + 5 * kPsPerMs) {
    std::this_thread::sleep_for(std::chrono::nanoseconds((now - start_sim - wall_ps) / kPsPerNs));
  } else if (wall_ps > now - start_sim + 100 * kPsPerMs) {
    // Far behind the wall clock (a debugger held the core, or the host
    // is slow): pace from here instead of racing to catch up.
    wall_ = std::chrono::steady_clock::now();
    sim_ = now;
  }
}

// ---------------------------------------------------------------------------
// The run loop

void Simulator::Impl::set_deadline(const RunLimits& limits, uint64_t now) {
  uint64_t until = std::min(next_device_event(), limits.time_ps);
  if (limits.realtime || input_polled()) until = std::min(until, now + 10 * kPsPerMs);
  time_.deadline = cycle_of_time(until);
  if (time_.deadline != kNever && time_.deadline <= time_.cycles) time_.deadline = time_.cycles + 1;
  if (limits.slice_cycles)
    time_.deadline = std::min(time_.deadline, time_.cycles + limits.slice_cycles);
}

void Simulator::Impl::run_slice(const RunLimits& limits) {
  // Terminal input first: its bytes are events this slice must stop for.
  poll_pty();
  if (input_polled()) devices_changed();
  const uint64_t now = now_ps();
  set_deadline(limits, now);

  // Keep simulated time no more than a little ahead of the wall clock.
  if (limits.realtime) realtime_.pace(now);

  const int n = nvic_.highest_pending();
  exc_.masked_pending = n != 0;

  trap_.kind = Trap::kNone;
  trap_.unmapped_valid = false;
  core_.prev_block = nullptr;
  // Devices acted since the last run: a loop seen idle before may not be now.
  idle_.forget();
  const uint32_t pc = reg(UC_ARM_REG_PC);
  time_.run_start_it = resume_it_;
  time_.first_block = true;
  if (resume_it_) {
    // Resuming inside an IT block: the emulator takes its state from EPSR.
    // (Unicorn's xPSR write drops the GE flags, and its NZCVQG write the IT
    // state; GE rarely lives across an IT block.)
    const uint32_t flags = reg(UC_ARM_REG_XPSR) & 0xF80F0000u;
    set_reg(UC_ARM_REG_XPSR, flags | kXpsrT | thumb::it_to_xpsr(resume_it_) | exc_.ipsr);
    resume_it_ = 0;
  }
  // A step ends where the emulator reaches the next instruction (also inside
  // an IT block, and whether its condition held or not), or at the target
  // of a branch, where the code hook stops it.
  // (An exception taken meanwhile leaves the breakpoint for later.)
  if (time_.run_to && (pc & ~1u) != time_.run_to_from) time_.run_to = 0;
  uint32_t stop_at = time_.run_to ? time_.run_to : kTrapAddress;
  if (limits.step) {
    uint16_t hw = 0;
    uc_mem_read(uc_, pc & ~1u, &hw, 2);
    stop_at = (pc & ~1u) + (thumb::is_32bit(hw) ? 4 : 2);
  }
  // The emulator ends a translation where a run must stop only when it
  // translates it with that stop: one made before would run on.
  if (stop_at != kTrapAddress && stop_at > (pc & ~1u)) drop_translations(pc & ~1u, stop_at);
  translated_ = true;
  const uint32_t run_to = time_.run_to;
  // The deadline is met inside the run (devices act, a pending exception is
  // taken) when only the devices' events bound it and nothing watches the
  // run's course: no steps, stop before an address, code hooks, profiler or
  // input.
  const bool in_run = !limits.step && !limits.realtime && !limits.slice_cycles &&
                      stop_at == kTrapAddress && !input_polled() && !code_mode_.on &&
                      !profiler_.active();
  time_.in_run_limits = in_run ? &limits : nullptr;
  const uc_err err = uc_emu_start(uc_, pc | start_thumb_bit(), stop_at, 0, 0);
  time_.in_run_limits = nullptr;
  if (run_to) time_.run_to = 0;  // (a run may have asked for the next one's)
  for (const auto& [begin, end] : stale_translations_) drop_translations(begin, end);
  stale_translations_.clear();

  if (err == UC_ERR_OK && trap_.kind == Trap::kNone) {
    const uint32_t at = reg(UC_ARM_REG_PC) & ~1u;
    if (run_to && at == run_to && !limits.step && it_check_stop(at)) return;
    if (run_to && at == run_to && !limits.step) {
      // A breakpoint inside an IT block, reached with its state.
      resume_it_ = thumb::it_from_xpsr(reg(UC_ARM_REG_XPSR));
      core_.prev_ends_in_it = resume_it_ != 0;
      debug_.stopped = true;
      debug_.stop_reason = StopReason::kBreakpoint;
      return;
    }
    if (limits.step && at == stop_at) {
      // The emulator keeps the IT state exact at this stop.
      resume_it_ = thumb::it_from_xpsr(reg(UC_ARM_REG_XPSR));
      core_.prev_ends_in_it = resume_it_ != 0;
      debug_.step_done = true;
      return;
    }
    if (at == kTrapAddress) {
      // The program itself branched to where nothing is (the trap address
      // is no different): an instruction bus error there.
      core_.restart();
      take_fault(kExcBusFault, kTrapAddress, Scb::kIbusErr, 0,
                 "instruction fetch at " + hex32(kTrapAddress));
      return;
    }
    // The emulator ends a run after WFI, with the PC past it.
    uint16_t before[2] = {0, 0};
    uc_mem_read(uc_, at - 4, before, 4);
    if (before[1] == 0xBF30 || (before[0] == 0xF3AF && before[1] == 0x8003)) {
      note_deep_sleep();
      core_.sleeping_wfe = false;
      core_.sleeping = !wakes_from_sleep();
      if (!core_.sleeping) stop_ = false;  // an interrupt already pending: no Stop
    }
    return;
  }
  if (err == UC_ERR_OK || trap_.kind != Trap::kNone) {
    if (trap_.kind != Trap::kNone && trap_.kind != Trap::kHalt)
      set_reg(UC_ARM_REG_PC, trap_.pc | 1);
    if (trap_.kind == Trap::kSyncException)
      take_fault(trap_.exception, trap_.pc, trap_.cfsr, trap_.hfsr, "fault");
    return;
  }
  const uint32_t fault_pc = reg(UC_ARM_REG_PC);
  if (trap_.unmapped_valid || err == UC_ERR_READ_UNMAPPED || err == UC_ERR_WRITE_UNMAPPED ||
      err == UC_ERR_FETCH_UNMAPPED || err == UC_ERR_WRITE_PROT || err == UC_ERR_FETCH_PROT) {
    // Nothing behind the address, or flash written: a bus error.
    const bool fetch = trap_.unmapped_type == UC_MEM_FETCH_UNMAPPED ||
                       trap_.unmapped_type == UC_MEM_FETCH_PROT || err == UC_ERR_FETCH_UNMAPPED;
    if (fetch && trap_.unmapped_valid &&
        trap_.unmapped_addr - kSystemMemoryBase < kSystemMemorySize) {
      report("jump into the system memory bootloader at " + hex32(trap_.unmapped_addr) +
             ": the bootloader is not modelled");
      halt(trap_.unmapped_addr, "jump into the system memory bootloader (not modelled)");
      return;
    }
    if (!fetch) scb_.set_bfar(trap_.unmapped_addr);
    take_fault(kExcBusFault, fault_pc, fetch ? Scb::kIbusErr : Scb::kPreciseErr | Scb::kBfarValid,
               0, "bus fault at " + hex32(trap_.unmapped_addr));
    return;
  }
  if (err == UC_ERR_INSN_INVALID) {
    take_fault(kExcUsageFault, fault_pc, Scb::kUndefInstr, 0, "undefined instruction");
    return;
  }
  report(std::string("CPU emulator stopped: ") + uc_strerror(err) + " at " + hex32(fault_pc));
  halt(fault_pc, std::string("emulator error: ") + uc_strerror(err));
}

void Simulator::request_stop() { stop_requested.store(true, std::memory_order_relaxed); }

RunResult Simulator::Impl::run(const RunLimits& limits) {
  console_.line_limit = limits.lines ? console_.lines + limits.lines : 0;
  // The host may have changed devices since the last run.
  devices_changed();
  RunResult r;
  debug_.stepping = limits.step;
  debug_.run_instructions_seen = 0;
  debug_.run_start_pc = reg(UC_ARM_REG_PC) & ~1u;
  step_ipsr_ = exc_.ipsr;
  debug_.watch_pending = false;
  debug_.stopped = false;
  debug_.step_done = false;
  debug_.skip_start_breakpoint = debug_.breakpoints.count(debug_.run_start_pc) > 0;
  if (debug_.flash_changed) {
    debug_.flash_changed = false;
    flash_blocks_.for_each([](BlockEntry& e) { e.info.size = e.hot.size = 0; });
    drop_all_translations();
  }
  struct StepEnd {
    Impl& s;
    ~StepEnd() { s.debug_.stepping = false; }
  } step_end{*this};
  for (;;) {
    service();
    // A watchdog that expired meanwhile (also while the core slept).
    if (reset_pending_) reset(pending_cause_);
    if (observed_.exited) {
      r.reason = StopReason::kSemihostExit;
      r.exit_code = observed_.exit_code;
      return r;
    }
    if (observed_.halted) {
      r.reason = StopReason::kHalted;
      return r;
    }
    if (console_.line_limit && console_.lines >= console_.line_limit) {
      r.reason = StopReason::kLineLimit;
      return r;
    }
    if (now_ps() >= limits.time_ps || stop_requested.load(std::memory_order_relaxed)) {
      r.reason = StopReason::kTimeLimit;
      return r;
    }
    if (code_mode_.on != wants_code_mode()) set_code_mode(wants_code_mode());
    if (scb_.fpu_accessible() != fpu_accessible_) {
      // CPACR changed: blocks seen while the FPU was on need NOCP probes now.
      fpu_accessible_ = !fpu_accessible_;
      if (!fpu_accessible_) {
        flash_blocks_.for_each([](BlockEntry& e) { e.probed = false; });
        for (auto& [a, e] : other_blocks_) e.probed = false;
      }
    }
    follow_unalign_trap();
    if (core_.sleeping) {
      if (!wakes_from_sleep()) {
        sleep(limits);
        continue;
      }
      core_.sleeping = false;
      leave_stop();
      if (core_.sleeping_wfe) core_.event_register = false;
    }
    take_pending();
    if (observed_.halted) continue;
    // An exception taken first: the breakpoint at the start is met later.
    if (debug_.skip_start_breakpoint && (reg(UC_ARM_REG_PC) & ~1u) != debug_.run_start_pc)
      debug_.skip_start_breakpoint = false;
    run_slice(limits);
    if (debug_.stopped) {
      r.reason = debug_.stop_reason;
      return r;
    }
    // The watched access, or the step, was the last instruction of the run.
    if (debug_.watch_pending) {
      r.reason = StopReason::kWatchpoint;
      return r;
    }
    if (limits.step && (debug_.run_instructions_seen > 0 || debug_.step_done ||
                        trap_.kind == Trap::kSyncException)) {
      r.reason = StopReason::kStep;
      return r;
    }
    if (reset_pending_) reset(pending_cause_);
  }
}

}  // namespace f411
