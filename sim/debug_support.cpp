// What a debugger needs of the board: breakpoints, data watchpoints, single
// steps, and the core registers and guest memory as a probe sees them.
//
// Breakpoints hook their own address only, so code runs at block speed
// between them; watchpoints and steps need the code hook on every
// instruction (wants_code_mode).
//
// Data watchpoints are the DWT's four comparators, shared by the debugger
// and the program as on the chip: a debugger watchpoint claims one, and
// memory hooks follow whatever comparators are active. A hit on a claimed
// comparator stops the run after the accessing instruction; one on a
// comparator the program set sets its MATCHED bit and, with DEMCR.MON_EN,
// makes DebugMonitor pending, taken after that instruction.

#include <algorithm>
#include <cstring>

#include "board.h"

namespace f411 {

namespace {

void hook_breakpoint(uc_engine*, uint64_t addr, uint32_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_breakpoint(static_cast<uint32_t>(addr));
}
void hook_watch(uc_engine*, uc_mem_type type, uint64_t addr, int size, int64_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_watch(static_cast<uint32_t>(addr),
                                                static_cast<uint32_t>(size), type == UC_MEM_WRITE);
}

constexpr int kSpecialRegIds[6] = {UC_ARM_REG_MSP,     UC_ARM_REG_PSP,       UC_ARM_REG_PRIMASK,
                                   UC_ARM_REG_BASEPRI, UC_ARM_REG_FAULTMASK, UC_ARM_REG_CONTROL};
constexpr uint32_t kApsrFlags = 0xF80F0000u;  // N Z C V Q and GE[3:0]

Dwt::Watch::Kind dwt_kind(Simulator::Watch k) {
  return k == Simulator::Watch::kWrite  ? Dwt::Watch::kWrite
         : k == Simulator::Watch::kRead ? Dwt::Watch::kRead
                                        : Dwt::Watch::kAccess;
}
Simulator::Watch watch_kind(Dwt::Watch::Kind k) {
  return k == Dwt::Watch::kWrite  ? Simulator::Watch::kWrite
         : k == Dwt::Watch::kRead ? Simulator::Watch::kRead
                                  : Simulator::Watch::kAccess;
}

bool comparator_active(const std::vector<Dwt::Watch>& active, int n) {
  return std::any_of(active.begin(), active.end(),
                     [n](const Dwt::Watch& w) { return w.comparator == n; });
}

// Marks a debugger call into the board: it runs between emulation runs.
struct HostCall {
  explicit HostCall(Simulator::Impl& s) : d(s.debug_) { ++d.host_calls; }
  ~HostCall() { --d.host_calls; }
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;
  Simulator::Impl::Debugger& d;
};

}  // namespace

// ---------------------------------------------------------------------------
// Stops

// Called before each instruction while debugging; true when the run stops
// here.
bool Simulator::Impl::debug_check(uint32_t addr) {
  const bool first = debug_.run_instructions_seen == 0;
  if (first) {
    // A monitor event of an earlier run: that run ended after the access.
    debug_.monitor_event = false;
  } else {
    if (debug_.stepping) {
      debug_stop(addr, StopReason::kStep);
      return true;
    }
    if (debug_.watch_pending) {
      debug_stop(addr, StopReason::kWatchpoint);
      return true;
    }
    if (debug_.monitor_event) {
      // The run ends here, so that the pending DebugMonitor is taken before
      // this instruction.
      debug_.monitor_event = false;
      count_partial_block(addr);
      stop_before(addr);
      return true;
    }
  }
  if (debug_.breakpoints.count(addr) && !(first && addr == debug_.run_start_pc)) {
    debug_stop(addr, StopReason::kBreakpoint);
    return true;
  }
  ++debug_.run_instructions_seen;
  debug_.skip_start_breakpoint = false;
  return false;
}

// A breakpoint's own hook, while no code hook checks every instruction.
void Simulator::Impl::on_breakpoint(uint32_t addr) {
  if (code_mode_.on && debugging()) return;  // debug_check sees it
  if (debug_.skip_start_breakpoint && addr == debug_.run_start_pc) {
    debug_.skip_start_breakpoint = false;
    return;
  }
  debug_.skip_start_breakpoint = false;
  debug_stop(addr, StopReason::kBreakpoint);
}

// Ends the run before the instruction at addr, inside the current block.
void Simulator::Impl::debug_stop(uint32_t addr, StopReason why) {
  count_partial_block(addr);
  debug_.stopped = true;
  debug_.stop_reason = why;
  stop_before(addr);
}

void Simulator::Impl::on_watch(uint32_t addr, uint32_t size, bool write) {
  bool hit = false;  // the debugger's first matching watchpoint is the one reported
  for (const WatchRange& w : debug_.watches) {
    if (uint64_t(addr) >= uint64_t(w.addr) + w.len || uint64_t(addr) + size <= w.addr) continue;
    const bool match =
        w.kind == Simulator::Watch::kAccess ||
        (write ? w.kind == Simulator::Watch::kWrite : w.kind == Simulator::Watch::kRead);
    if (!match) continue;
    dwt_.matched(w.comparator);
    if (w.claimed) {
      if (!hit) debug_.watch_hit = {addr, w.kind};
      hit = true;
      debug_.watch_pending = true;
    } else if (scb_.demcr() & Scb::kDemcrMonEn) {
      // A debug event in monitor mode (no halting debug here).
      pend_exception(kExcDebugMon);
      debug_.monitor_event = true;
    }
  }
}

void Simulator::Impl::Debugger::follow_comparators(Impl& s) {
  if (following) return;  // a claim or release under way: its caller follows up
  following = true;
  std::vector<Dwt::Watch> active = s.dwt_.active_watches();
  // A reset of the DWT frees every comparator; the debugger keeps its
  // watchpoints across it, as a probe programs them again.
  bool claimed_again = false;
  for (auto it = requests.begin(); it != requests.end();) {
    if (comparator_active(active, it->comparator)) {
      ++it;
      continue;
    }
    claimed_again = true;
    it->comparator = s.dwt_.claim(it->addr, it->len, dwt_kind(it->kind));
    if (it->comparator >= 0) {
      ++it;
      continue;
    }
    s.report("watchpoint at " + hex32(it->addr) + " dropped: no DWT comparator is free");
    it = requests.erase(it);
  }
  if (claimed_again) active = s.dwt_.active_watches();

  for (const WatchRange& w : watches) uc_hook_del(s.uc_, w.hook);
  watches.clear();
  for (const Dwt::Watch& c : active) {
    if (c.kind == Dwt::Watch::kPc) {
      if (!((pc_match_reported >> c.comparator) & 1))
        s.report("DWT comparator " + std::to_string(c.comparator) + ": PC match is not modelled");
      pc_match_reported |= 1u << c.comparator;
      continue;
    }
    // A claimed comparator watches the debugger's exact range, not the
    // power-of-two range it is programmed with: no false stops.
    WatchRange w{c.address, c.size, watch_kind(c.kind), c.comparator, false, 0};
    for (const WatchRange& r : requests)
      if (r.comparator == c.comparator) w = r;
    const int type = w.kind == Simulator::Watch::kWrite  ? UC_HOOK_MEM_WRITE
                     : w.kind == Simulator::Watch::kRead ? UC_HOOK_MEM_READ
                                                         : UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE;
    // Accesses of up to 8 bytes that start before the range still overlap it.
    const uint64_t begin = w.addr >= 7 ? w.addr - 7 : 0;
    uc_hook_add(s.uc_, &w.hook, type, reinterpret_cast<void*>(hook_watch), &s, begin,
                static_cast<uint64_t>(w.addr) + w.len - 1);
    watches.push_back(w);
  }

  // Code translated before a hook existed would not call it.
  if (s.resetting_ || host_calls > 0) {
    s.drop_all_translations();
  } else {
    // The program wrote the DWT or DEMCR inside the running block: drop
    // the translations once the run ends, at the next block.
    for (const auto& [base, size] :
         {std::pair{kFlashAlias, kFlashSize}, std::pair{kFlashBase, kFlashSize},
          std::pair{kSramBase, kSramSize}, std::pair{kSystemMemoryBase, kSystemMemorySize}})
      s.stale_translations_.emplace_back(base, base + size);
    s.force_stop();
  }
  following = false;
}

// ---------------------------------------------------------------------------
// Breakpoints and watchpoints

void Simulator::add_breakpoint(uint32_t address) {
  Impl& s = *impl_;
  const uint32_t a = address & ~1u;
  if (s.debug_.breakpoints.count(a)) return;
  uc_hook h = 0;
  uc_hook_add(s.uc_, &h, UC_HOOK_CODE, reinterpret_cast<void*>(hook_breakpoint), &s, a, a);
  s.debug_.breakpoints[a] = h;
  // Code translated before the hook existed would not call it; the alias at
  // 0 runs the same flash.
  s.drop_translations(a, a + 4);
  if (a - kFlashBase < kFlashSize) s.drop_translations(a - kFlashBase, a - kFlashBase + 4);
  if (a < kFlashSize) s.drop_translations(a + kFlashBase, a + kFlashBase + 4);
}

bool Simulator::remove_breakpoint(uint32_t address) {
  Impl& s = *impl_;
  auto it = s.debug_.breakpoints.find(address & ~1u);
  if (it == s.debug_.breakpoints.end()) return false;
  uc_hook_del(s.uc_, it->second);
  s.debug_.breakpoints.erase(it);
  return true;
}

bool Simulator::add_watchpoint(uint32_t address, uint32_t length, Watch kind) {
  Impl& s = *impl_;
  Impl::Debugger& d = s.debug_;
  const HostCall call(s);
  const uint32_t len = std::max<uint32_t>(length, 1);
  d.following = true;
  const int n = s.dwt_.claim(address, len, dwt_kind(kind));
  d.following = false;
  if (n < 0) return false;  // all four comparators in use
  d.requests.push_back({address, len, kind, n, true, 0});
  d.follow_comparators(s);
  return true;
}

bool Simulator::remove_watchpoint(uint32_t address, uint32_t length, Watch kind) {
  Impl& s = *impl_;
  Impl::Debugger& d = s.debug_;
  const HostCall call(s);
  const uint32_t len = std::max<uint32_t>(length, 1);
  auto it = std::find_if(d.requests.begin(), d.requests.end(), [&](const Impl::WatchRange& r) {
    return r.addr == address && r.len == len && r.kind == kind;
  });
  if (it == d.requests.end()) return false;
  const int own = it->comparator;
  d.requests.erase(it);
  d.following = true;
  const bool released = s.dwt_.release(address, len, dwt_kind(kind));
  d.following = false;
  if (released) {
    // The DWT frees one of the comparators programmed alike: a watchpoint
    // that had the freed one takes over the one left.
    const std::vector<Dwt::Watch> active = s.dwt_.active_watches();
    for (Impl::WatchRange& r : d.requests)
      if (!comparator_active(active, r.comparator)) r.comparator = own;
  }
  d.follow_comparators(s);
  return true;
}

Simulator::WatchHit Simulator::last_watch_hit() const { return impl_->debug_.watch_hit; }

// ---------------------------------------------------------------------------
// Core registers

std::optional<uint32_t> Simulator::core_register(int n) const {
  Impl& s = *impl_;
  if (n >= 0 && n < 15) return s.reg(kCoreRegIds[n]);
  if (n == 15) return s.reg(UC_ARM_REG_PC) & ~1u;
  if (n == 16) {
    // Flags, the IT state in EPSR (kept by the board across stops), T, and
    // the exception number.
    return (s.reg(UC_ARM_REG_XPSR) & kApsrFlags) | kXpsrT |
           thumb::it_to_xpsr(s.resume_it_) | s.exc_.ipsr;
  }
  if (n == 22) return s.control_as_seen();
  if (n >= 17 && n <= 21) return s.special(kSpecialRegIds[n - 17]);
  if (n == 23) return s.reg(UC_ARM_REG_FPSCR);
  if (n >= 32 && n < 64) return s.reg(UC_ARM_REG_S0 + (n - 32));
  return std::nullopt;
}

bool Simulator::set_core_register(int n, uint32_t v) {
  Impl& s = *impl_;
  if (n >= 0 && n < 15)
    s.set_reg(kCoreRegIds[n], v);
  else if (n == 15)
    s.set_reg(UC_ARM_REG_PC, v & ~1u);
  else if (n == 16) {
    s.set_reg(UC_ARM_REG_XPSR_NZCVQG, v & kApsrFlags);
    s.resume_it_ = thumb::it_from_xpsr(v);
  } else if (n == 22) {
    s.fp_.fpca = v & kControlFpca;
    s.set_special(UC_ARM_REG_CONTROL, v | kControlFpca);
  } else if (n >= 17 && n <= 21)
    s.set_special(kSpecialRegIds[n - 17], v);
  else if (n == 23)
    s.set_reg(UC_ARM_REG_FPSCR, v);
  else if (n >= 32 && n < 64)
    s.set_reg(UC_ARM_REG_S0 + (n - 32), v);
  else
    return false;
  if (n == 16 || n == 22) s.refresh_mode();
  return true;
}

// ---------------------------------------------------------------------------
// Guest memory

bool Simulator::read_memory(uint32_t address, uint8_t* out, uint32_t length) {
  if (length == 0) return true;  // nothing to read (out may be null)
  Impl& s = *impl_;
  const HostCall call(s);  // not the program's access: no watchpoint sees it
  if (const uint8_t* p = s.host_pointer(address, length)) {
    std::memcpy(out, p, length);
    return true;
  }
  for (uint32_t i = 0; i < length;) {
    const uint32_t a = address + i;
    Impl::Window* w = s.device_window(a);
    if (w) {
      // Device registers answer whole words.
      const uint32_t word = s.device_read(*w, (a & ~3u) - w->base, 4);
      for (uint32_t b = a & 3u; b < 4 && i < length; ++b, ++i) out[i] = (word >> (8 * b)) & 0xFF;
      continue;
    }
    if (const uint8_t* p = s.host_pointer(a, 1))
      out[i] = *p;
    else if (uc_mem_read(s.uc_, a, &out[i], 1) != UC_ERR_OK)
      return false;
    ++i;
  }
  return true;
}

bool Simulator::write_memory(uint32_t address, const uint8_t* data, uint32_t length) {
  if (length == 0) return true;  // nothing to write (data may be null)
  Impl& s = *impl_;
  {
    const HostCall call(s);
    if (uint8_t* p = s.host_pointer(address, length)) {
      std::memcpy(p, data, length);
      const bool flash = !(address >= kSramBase && address - kSramBase < kSramSize);
      if (flash)
        s.debug_.flash_changed = true;
      else
        s.drop_translations(address, address + length);
      return true;
    }
    Impl::Window* w = s.device_window(address);
    if (!w || !(length == 1 || length == 2 || length == 4) || address % length != 0) return false;
    uint32_t v = 0;
    std::memcpy(&v, data, length);
    s.device_write(*w, address - w->base, v, length);
  }
  // AIRCR.SYSRESETREQ written by the debugger: between runs nothing else
  // would act on the request, so the board resets now.
  if (s.reset_pending_) s.reset(s.pending_cause_);
  return true;
}

}  // namespace f411
