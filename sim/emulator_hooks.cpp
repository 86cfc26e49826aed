// The glue between Unicorn and the board: the memory map, the device and
// bit-band windows, the C callbacks Unicorn calls into the board, core
// register access, the cache of translated-block facts and the code-hook
// mode.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board.h"

namespace f411 {

// ---------------------------------------------------------------------------
// Hooks (C callbacks into the board)

namespace {

// The instructions' own accesses happen at the cycle the cycle model gives
// them inside their block.
uint64_t mmio_read(uc_engine*, uint64_t offset, unsigned size, void* user) {
  auto* w = static_cast<Simulator::Impl::Window*>(user);
  w->impl->begin_access();
  const uint32_t v = w->impl->device_read(*w, static_cast<uint32_t>(offset), size);
  w->impl->end_access();
  return v;
}

void mmio_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user) {
  auto* w = static_cast<Simulator::Impl::Window*>(user);
  w->impl->begin_access();
  w->impl->device_write(*w, static_cast<uint32_t>(offset), static_cast<uint32_t>(value), size);
  w->impl->end_access();
}

// Bit-band aliases: one word per bit of the region below.
uint64_t bitband_sram_read(uc_engine*, uint64_t offset, unsigned, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  const uint32_t byte = static_cast<uint32_t>(offset >> 5), bit = (offset >> 2) & 7;
  return (s.sram_[byte] >> bit) & 1;
}
void bitband_sram_write(uc_engine*, uint64_t offset, unsigned, uint64_t value, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  const uint32_t byte = static_cast<uint32_t>(offset >> 5), bit = (offset >> 2) & 7;
  if (value & 1)
    s.sram_[byte] |= static_cast<uint8_t>(1u << bit);
  else
    s.sram_[byte] &= static_cast<uint8_t>(~(1u << bit));
}
uint64_t bitband_periph_read(uc_engine*, uint64_t offset, unsigned, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  const uint32_t addr = kPeriphBase + static_cast<uint32_t>((offset >> 5) & ~3ull);
  const uint32_t bit = (offset >> 2) & 31;
  Simulator::Impl::Window* w = s.window_at(addr);
  if (!w) return 0;
  s.begin_access();
  const uint32_t v = (s.device_read(*w, addr - w->base, 4) >> bit) & 1;
  s.end_access();
  return v;
}
void bitband_periph_write(uc_engine*, uint64_t offset, unsigned, uint64_t value, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  const uint32_t addr = kPeriphBase + static_cast<uint32_t>((offset >> 5) & ~3ull);
  const uint32_t bit = (offset >> 2) & 31;
  Simulator::Impl::Window* w = s.window_at(addr);
  if (!w) return;
  s.begin_access();
  uint32_t word = s.device_read(*w, addr - w->base, 4);
  word = (value & 1) ? (word | (1u << bit)) : (word & ~(1u << bit));
  s.device_write(*w, addr - w->base, word, 4);
  s.end_access();
}

void hook_code(uc_engine*, uint64_t addr, uint32_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_code(static_cast<uint32_t>(addr));
}
void hook_intr(uc_engine*, uint32_t intno, void* user) {
  static_cast<Simulator::Impl*>(user)->on_interrupt(intno);
}
bool hook_invalid(uc_engine*, void* user) {
  return static_cast<Simulator::Impl*>(user)->on_invalid_instruction();
}
bool hook_unmapped(uc_engine*, uc_mem_type type, uint64_t addr, int, int64_t, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  if (type == UC_MEM_FETCH_UNMAPPED && static_cast<uint32_t>(addr) == kTrapAddress) return false;
  s.trap_.unmapped_valid = true;
  s.trap_.unmapped_addr = static_cast<uint32_t>(addr);
  s.trap_.unmapped_type = type;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The memory map

void Simulator::Impl::open_emulator() {
  if (uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc_) != UC_ERR_OK)
    throw std::runtime_error("cannot open the CPU emulator");
  uc_ctl_set_cpu_model(uc_, UC_CPU_ARM_CORTEX_M4);

  uc_mem_map_ptr(uc_, kFlashAlias, kFlashSize, UC_PROT_READ | UC_PROT_EXEC, flash_.data());
  uc_mem_map_ptr(uc_, kFlashBase, kFlashSize, UC_PROT_READ | UC_PROT_EXEC, flash_.data());
  // The bootloader's code is not modelled: system memory is data only, and
  // a jump there stops the board (run_slice).
  uc_mem_map_ptr(uc_, kSystemMemoryBase, kSystemMemorySize, UC_PROT_READ, system_memory_.data());
  uc_mem_map_ptr(uc_, kOptionBytesBase, kOptionBytesSize, UC_PROT_READ, option_bytes_.data());
  uc_mem_map_ptr(uc_, kSramBase, kSramSize, UC_PROT_ALL, sram_.data());
  uc_mmio_map(uc_, kSramBitBand, kSramSize * 32, bitband_sram_read, this, bitband_sram_write, this);
  uc_mmio_map(uc_, kPeriphBitBand, kPeriphBitBandSpan * 32, bitband_periph_read, this,
              bitband_periph_write, this);
}

void Simulator::Impl::map_window(Window& w) {
  uc_mmio_map(uc_, w.base, w.size, mmio_read, &w, mmio_write, &w);
}

void Simulator::Impl::add_hooks() {
  uc_hook h;
  uc_hook_add(uc_, &h, UC_HOOK_BLOCK, reinterpret_cast<void*>(Impl::block_hook), this, 1, 0);
  uc_hook_add(uc_, &h, UC_HOOK_INTR, reinterpret_cast<void*>(hook_intr), this, 1, 0);
  uc_hook_add(uc_, &h, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(hook_invalid), this, 1, 0);
  uc_hook_add(uc_, &h, UC_HOOK_MEM_UNMAPPED | UC_HOOK_MEM_WRITE_PROT | UC_HOOK_MEM_FETCH_PROT,
              reinterpret_cast<void*>(hook_unmapped), this, 1, 0);
}

Device* Simulator::Impl::device_of(Window& w, uint32_t off) {
  if (w.device) return w.device;
  // System Control Space: SysTick, NVIC or SCB by offset
  if (off >= 0x10 && off < 0x20) return &systick_;
  if (off >= 0x100 && off < 0x4F0) return &nvic_;
  return &scb_;
}

uint32_t Simulator::Impl::device_read(Window& w, uint32_t off, unsigned size) {
  // Memory hooks never see device windows: watched registers are matched here.
  if (!debug_.watches.empty() && debug_.host_calls == 0) on_watch(w.base + off, size, false);
  service();
  idle_.device_read();
  if (!clocked(w)) {  // a gated peripheral reads as zero
    note_dropped(w, off, false);
    return 0;
  }
  Device* d = device_of(w, off);
  if (!d->read_is_volatile(off)) {
    // Such a read may still end a sequence (SR then DR) that starts
    // something, moving the device's own next event.
    const uint64_t before = d->next_event_ps();
    const uint32_t v = d->read(off, size);
    if (d->next_event_ps() != before) devices_changed();
    return v;
  }
  idle_.volatile_access();
  const uint32_t v = d->read(off, size);
  devices_changed();  // a read with side effects may move any device's events
  return v;
}

void Simulator::Impl::device_write(Window& w, uint32_t off, uint32_t value, unsigned size) {
  if (!debug_.watches.empty() && debug_.host_calls == 0) on_watch(w.base + off, size, true);
  service();
  idle_.volatile_access();  // a write changes device state: the loop is not idle
  // A gated peripheral loses writes, and so does one its RCC reset bit holds.
  if (!clocked(w) || held_in_reset(w)) {
    note_dropped(w, off, true);
    return;
  }
  device_of(w, off)->write(off, value, size);
  devices_changed();
}

uint8_t* Simulator::Impl::host_pointer(uint32_t addr, uint32_t len) {
  // [addr, addr + len) inside one region, without overflow.
  auto inside = [addr, len](uint32_t base, uint32_t size) {
    return addr >= base && addr - base <= size && len <= size - (addr - base);
  };
  if (inside(kSramBase, kSramSize)) return &sram_[addr - kSramBase];
  if (inside(kFlashBase, kFlashSize)) return &flash_[addr - kFlashBase];
  if (inside(kFlashAlias, kFlashSize)) return &flash_[addr];
  return nullptr;
}

bool Simulator::Impl::read_mem32(uint32_t addr, uint32_t& v) const {
  const uint8_t* p = const_cast<Impl*>(this)->host_pointer(addr, 4);
  // System memory and the option bytes are read-only: no host pointer.
  if (!p && addr - kSystemMemoryBase <= kSystemMemorySize - 4)
    p = &system_memory_[addr - kSystemMemoryBase];
  if (!p && addr - kOptionBytesBase <= kOptionBytesSize - 4)
    p = &option_bytes_[addr - kOptionBytesBase];
  if (!p) return false;
  std::memcpy(&v, p, 4);
  return true;
}

bool Simulator::Impl::write_mem32(uint32_t addr, uint32_t v) {
  if (addr < kSramBase || addr - kSramBase + 4 > kSramSize) return false;
  std::memcpy(&sram_[addr - kSramBase], &v, 4);
  return true;
}

// The DMA controllers reach the memories and the APB/AHB peripherals, not
// the core's private peripheral bus.
constexpr uint32_t kPeriphEnd = 0x60000000;

bool Simulator::Impl::dma_read(uint32_t addr, unsigned size, uint32_t& v) {
  if (addr % size != 0) return false;
  if (const uint8_t* p = host_pointer(addr, size)) {
    v = 0;
    std::memcpy(&v, p, size);
    if (addr - kSramBase < kSramSize) note_dma_sram_access();
    return true;
  }
  Window* w = addr >= kPeriphBase && addr < kPeriphEnd ? window_at(addr) : nullptr;
  if (!w) return false;
  if (!clocked(*w)) {
    note_dropped(*w, addr - w->base, false);
    v = 0;
    return true;
  }
  v = device_of(*w, addr - w->base)->read(addr - w->base, size);
  devices_changed();
  return true;
}

bool Simulator::Impl::dma_write(uint32_t addr, unsigned size, uint32_t v) {
  if (addr % size != 0) return false;
  if (addr >= kSramBase && addr - kSramBase + size <= kSramSize) {
    std::memcpy(&sram_[addr - kSramBase], &v, size);
    note_dma_sram_access();
    return true;
  }
  Window* w = addr >= kPeriphBase && addr < kPeriphEnd ? window_at(addr) : nullptr;
  if (!w) return false;
  if (clocked(*w) && !held_in_reset(*w)) {
    device_of(*w, addr - w->base)->write(addr - w->base, v, size);
    devices_changed();
  } else {
    note_dropped(*w, addr - w->base, true);
  }
  return true;
}

void Simulator::Impl::note_dropped(Window& w, uint32_t off, bool is_write) {
  // An unmodelled peripheral is reported at its first access, whether or
  // not its clock is on.
  if (auto* u = dynamic_cast<Unimplemented*>(w.device)) {
    u->touched(off, is_write);
    return;
  }
  // A modelled one once, at the program's first access with the clock off
  // (usually a forgotten enable bit); a debugger's access is not the
  // program's. Held in reset it drops writes as the program asked.
  if (clocked(w) || debug_.host_calls > 0 || !gated_reported_.insert(&w).second) return;
  static const char* const kEnr[] = {"", "AHB1ENR", "AHB2ENR", "APB1ENR", "APB2ENR"};
  char line[200];
  std::snprintf(line, sizeof line,
                "%s %s at offset 0x%03x while its clock is off (RCC_%s bit %u is 0): reads give 0, "
                "writes are lost",
                w.name, is_write ? "written" : "read", off, kEnr[static_cast<int>(w.bus)],
                w.enable_bit);
  report(line);
}

void Simulator::Impl::note_dma_sram_access() {
  SramShare& s = sram_share_;
  if (s.until_cycles <= time_.cycles) s.conflicts = 0;
  s.until_cycles = std::max(s.until_cycles, time_.cycles) + Dma::kAccessCycles;
  ++s.conflicts;
}

Simulator::Impl::Window* Simulator::Impl::window_at(uint32_t addr) {
  auto it = std::upper_bound(windows_.begin(), windows_.end(), addr,
                             [](uint32_t a, const auto& w) { return a < w->base; });
  if (it == windows_.begin()) return nullptr;
  Window* w = (--it)->get();
  return addr - w->base < w->size ? w : nullptr;
}

// ---------------------------------------------------------------------------
// Core registers

template <class F>
void Simulator::Impl::privileged(F&& f) {
  const bool unpriv = exc_.ipsr == 0 && (reg(UC_ARM_REG_CONTROL) & kControlNPriv);
  if (unpriv) {
    set_reg(UC_ARM_REG_IPSR, 1);
    refresh_mode();
  }
  f();
  if (unpriv) {
    set_reg(UC_ARM_REG_IPSR, 0);
    refresh_mode();
  }
}

uint32_t Simulator::Impl::special(int r) {
  uint32_t v = 0;
  specials(&r, &v, 1);
  return v;
}

void Simulator::Impl::specials(const int* ids, uint32_t* out, int n) {
  constexpr int kMax = 8;
  int all[kMax + 1];
  uint32_t values[kMax + 1];
  const int extra = exc_.ipsr == 0 ? 1 : 0;
  if (n > kMax) n = kMax;
  all[0] = UC_ARM_REG_CONTROL;
  std::copy(ids, ids + n, all + extra);
  regs(all, values, n + extra);
  if (extra && (values[0] & kControlNPriv)) {
    privileged([&] { regs(ids, out, n); });
    return;
  }
  std::copy(values + extra, values + extra + n, out);
}

void Simulator::Impl::regs(const int* ids, uint32_t* out, int n) const {
  void* ptrs[16];
  for (int i = 0; i < n && i < 16; ++i) ptrs[i] = &out[i];
  // (Unicorn's batch calls take the id list as writable.)
  uc_reg_read_batch(uc_, const_cast<int*>(ids), ptrs, std::min(n, 16));
}

void Simulator::Impl::set_regs(const int* ids, const uint32_t* values, int n) {
  void* ptrs[16];
  for (int i = 0; i < n && i < 16; ++i) ptrs[i] = const_cast<uint32_t*>(&values[i]);
  uc_reg_write_batch(uc_, const_cast<int*>(ids), ptrs, std::min(n, 16));
}

void Simulator::Impl::set_special(int r, uint32_t v) {
  privileged([&] { set_reg(r, v); });
}

// ---------------------------------------------------------------------------
// Translated blocks and the code hook

void Simulator::Impl::set_code_mode(bool on) {
  if (on == code_mode_.on) return;
  code_mode_.on = on;
  if (on) {
    uc_hook_add(uc_, &code_mode_.hook, UC_HOOK_CODE, reinterpret_cast<void*>(hook_code), this, 1,
                0);
  } else {
    uc_hook_del(uc_, code_mode_.hook);
  }
  // Hooks reach only code translated after the change.
  drop_all_translations();
}

void Simulator::Impl::drop_translations(uint32_t begin, uint32_t end) {
  if (translated_) uc_ctl_remove_cache(uc_, begin, end);
}

void Simulator::Impl::drop_all_translations() {
  // (A full flush of the translation cache would touch all of Unicorn's
  // code buffer, about 1 GB.)
  drop_translations(kFlashAlias, kFlashAlias + kFlashSize);
  drop_translations(kFlashBase, kFlashBase + kFlashSize);
  drop_translations(kSramBase, kSramBase + kSramSize);
  drop_translations(kSystemMemoryBase, kSystemMemoryBase + kSystemMemorySize);
}

Simulator::Impl::BlockEntry& Simulator::Impl::block_entry(uint32_t addr, uint32_t size) {
  const bool in_flash = addr < kFlashSize || addr - kFlashBase < kFlashSize;
  BlockEntry* e;
  if (in_flash) {
    e = &flash_blocks_[(addr & (kFlashSize - 1)) / 2];
  } else {
    e = &other_blocks_[addr];
  }
  const uint8_t* p = host_pointer(addr, size);
  const bool in_sram = addr - kSramBase < kSramSize;
  // Code in RAM may change between passes: its facts hold while its bytes do.
  if (e->info.size == size && (!in_sram || (p && std::memcmp(e->code.data(), p, size) == 0)))
    return *e;
  std::vector<uint8_t> code(size);
  if (p)
    std::memcpy(code.data(), p, size);
  else
    uc_mem_read(uc_, addr, code.data(), size);
  if (in_sram) e->code = code;
  e->info = thumb::analyse(code.data(), size);
  e->timing = timing::analyse(code.data(), size, addr);
  e->idle.misses = 0;
  e->probed = false;
  e->summarise(addr);
  return *e;
}

void Simulator::Impl::BlockEntry::summarise(uint32_t addr) {
  auto in_flash = [](uint32_t a) { return a - kFlashBase < kFlashSize || a < kFlashSize; };
  hot.size = info.size;
  hot.cycles = timing.cycles;
  hot.instructions = timing.instructions;
  hot.cpi_extra = timing.cpi_extra;
  hot.lsu_extra = timing.lsu_extra;
  hot.folded = timing.folded;
  hot.landing_refill = timing.landing_refill;
  hot.exit = timing.exit;
  hot.fp = info.fp;
  hot.fp_first = info.first_fp == 0;
  hot.stores = info.stores;
  hot.ends_in_it = info.ends_in_it;
  hot.lowers_sp = info.lowers_sp;
  hot.check_always = timing.always_checked_at_start;
  hot.check_single = timing.single_checked_at_start;
  hot.checks_hold_on_repeat = timing.start_checks_hold_on_repeat;
  hot.may_need_prologue = hot.fp || hot.check_always || hot.check_single;
  hot.writes = info.writes;
  const bool flash = in_flash(addr) && info.size > 0;
  hot.first_line = flash ? FlashAccelerator::line_of(addr & (kFlashSize - 1)) : 0;
  hot.lines = flash ? static_cast<uint16_t>(FlashAccelerator::lines_of(addr, info.size)) : 0;
  literal_flash.clear();
  for (uint32_t lit : timing.literal_loads)
    if (in_flash(lit)) literal_flash.push_back(lit & (kFlashSize - 1));
  hot.literal_count = static_cast<uint32_t>(literal_flash.size());
  hot.data_accesses = timing.data_accesses;
  hot.literal_addrs = literal_flash.data();
}

// ---------------------------------------------------------------------------
// Probes

namespace {

void hook_probe(uc_engine*, uint64_t addr, uint32_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_probe(static_cast<uint32_t>(addr));
}

}  // namespace

// SEV: 0xBF40, or 0xF3AF 0x8004.
constexpr uint16_t kSevNarrow = 0xBF40, kSevWide1 = 0xF3AF, kSevWide2 = 0x8004;

bool Simulator::Impl::add_probes(uint32_t addr, const BlockEntry& e) {
  bool added = false;
  auto probe_at = [&](uint32_t a) -> Probe& {
    auto [it, fresh] = probes_.try_emplace(a);
    if (fresh) {
      uc_hook_add(uc_, &it->second.hook, UC_HOOK_CODE, reinterpret_cast<void*>(hook_probe), this, a,
                  a);
      added = true;
    }
    return it->second;
  };
  for (const timing::DivideSite& d : e.timing.divides) {
    Probe& p = probe_at(d.address);
    p.divide = true;
    p.is_signed = d.is_signed;
    p.rn = d.rn;
    p.rm = d.rm;
    p.in_it = d.in_it.it_address != 0;
    if (p.in_it) {
      auto& v = probe_at(d.in_it.it_address).it_divides;
      if (std::none_of(v.begin(), v.end(), [&](const auto& x) { return x.address == d.address; }))
        v.push_back(d);
    }
  }
  if (e.info.fp && e.info.first_fp > 0 && !scb_.fpu_accessible())
    probe_at(addr + static_cast<uint32_t>(e.info.first_fp)).fp = true;
  add_alignment_probes(e, probe_at);
  // MRS Rd, CONTROL: the register it wrote is corrected before the next
  // instruction (FPCA is the board's, see FpContext).
  std::vector<uint8_t> code(e.info.size);
  if (const uint8_t* p = host_pointer(addr, e.info.size))
    std::memcpy(code.data(), p, e.info.size);
  else
    uc_mem_read(uc_, addr, code.data(), e.info.size);
  for (uint32_t pc = 0; pc + 2 <= e.info.size;) {
    const uint16_t hw1 = static_cast<uint16_t>(code[pc] | (code[pc + 1] << 8));
    const bool wide = thumb::is_32bit(hw1);
    if (hw1 == kSevNarrow) probe_at(addr + pc).sev = true;
    if (wide && pc + 4 <= e.info.size) {
      const uint16_t hw2 = static_cast<uint16_t>(code[pc + 2] | (code[pc + 3] << 8));
      if (hw1 == kSevWide1 && hw2 == kSevWide2) probe_at(addr + pc).sev = true;
      if (hw1 == 0xF3EF && (hw2 & 0xF0FF) == 0x8014 && ((hw2 >> 8) & 0xF) < 13) {
        probe_at(addr + pc + 4).control_reg = static_cast<int8_t>((hw2 >> 8) & 0xF);
        if (pc + 4 >= e.info.size) stale_translations_.emplace_back(addr + pc + 4, addr + pc + 8);
      }
    }
    pc += wide ? 4 : 2;
  }
  const_cast<BlockEntry&>(e).probed = true;
  return added;
}

void Simulator::Impl::on_probe(uint32_t addr) {
  auto it = probes_.find(addr);
  if (it == probes_.end()) return;
  const Probe& p = it->second;
  if (p.sev) core_.event_register = true;
  if (p.control_reg >= 0) {
    const int r = kCoreRegIds[p.control_reg];
    set_reg(r, (reg(r) & ~kControlFpca) | (fp_.fpca ? kControlFpca : 0));
  }
  if (p.fp && !scb_.fpu_accessible()) {
    // The FPU is disabled: the instruction raises a UsageFault (NOCP).
    count_partial_block(addr);
    raise_sync(kExcUsageFault, addr, Scb::kNoCp);
    trap_to(addr);
    return;
  }
  if ((!p.it_accesses.empty() || !p.it_divides.empty()) && check_it_block(addr, p)) return;
  if (p.aligned && misaligned(p.access)) {
    raise_usage_fault_at(addr, Scb::kUnaligned);
    return;
  }
  if (p.divide && !p.in_it &&
      divides_by_zero(timing::DivideSite{addr, p.rn, p.rm, p.is_signed, {}})) {
    raise_usage_fault_at(addr, Scb::kDivByZero);
    return;
  }
  if (p.divide) {
    const uint32_t extra =
        timing::divide_cycles(reg(kCoreRegIds[p.rn]), reg(kCoreRegIds[p.rm]), p.is_signed) - 2;
    time_.cycles += extra;
    counters_.cpi += extra;
  }
}

// ---------------------------------------------------------------------------
// Fault probes: alignment and divide by zero

void Simulator::Impl::add_alignment_probes(const BlockEntry& e,
                                           const std::function<Probe&(uint32_t)>& probe_at) {
  for (const timing::AlignedAccess& a : e.timing.aligned_accesses) {
    if (!a.always && !unalign_trp_) continue;
    if (a.known_at_start) continue;  // checked as the block starts
    if (a.in_it.it_address) {
      auto& v = probe_at(a.in_it.it_address).it_accesses;
      if (std::none_of(v.begin(), v.end(), [&](const auto& x) { return x.address == a.address; }))
        v.push_back(a);
      continue;
    }
    Probe& p = probe_at(a.address);
    p.aligned = true;
    p.access = a;
  }
}

uint32_t Simulator::Impl::access_address(const timing::AlignedAccess& a) {
  uint32_t at = a.base == 15 ? (a.address + 4) & ~3u : reg(kCoreRegIds[a.base]);
  if (a.index != timing::AlignedAccess::kNoIndex) at += reg(kCoreRegIds[a.index]) << a.shift;
  return at + static_cast<uint32_t>(a.offset);
}

bool Simulator::Impl::misaligned(const timing::AlignedAccess& a) {
  if (!a.always && !(scb_.ccr() & Scb::kCcrUnalignTrp)) return false;
  return access_address(a) & (a.size - 1u);
}

bool Simulator::Impl::misaligned_at_start(const timing::AlignedAccess& a) {
  if (!a.always && !(scb_.ccr() & Scb::kCcrUnalignTrp)) return false;
  // The address modulo 4 from where its registers' values come from.
  auto value = [&](uint8_t r, uint32_t literal) {
    if (r != timing::AlignedAccess::kNoIndex) return reg(kCoreRegIds[r]);
    uint32_t v = 0;
    if (const uint8_t* p = host_pointer(literal, 4)) std::memcpy(&v, p, 4);
    return v;
  };
  uint32_t at = a.base == 15 ? (a.address + 4) & ~3u : value(a.start_base, a.base_literal);
  if (a.index != timing::AlignedAccess::kNoIndex)
    at += value(a.start_index, a.index_literal) << a.shift;
  return (at + static_cast<uint32_t>(a.offset)) & (a.size - 1u);
}

bool Simulator::Impl::divides_by_zero(const timing::DivideSite& d) {
  return (scb_.ccr() & Scb::kCcrDiv0Trp) && reg(kCoreRegIds[d.rm]) == 0;
}

void Simulator::Impl::raise_usage_fault_at(uint32_t addr, uint32_t cfsr) {
  count_partial_block(addr);
  raise_sync(kExcUsageFault, addr, cfsr);
  trap_to(addr);
}

namespace {

// Whether an instruction with this condition executes under these flags.
bool condition_holds(unsigned cond, uint32_t xpsr) {
  const bool n = (xpsr >> 31) & 1, z = (xpsr >> 30) & 1, c = (xpsr >> 29) & 1, v = (xpsr >> 28) & 1;
  // EQ, CS, MI, VS, HI, GE, GT, AL; an odd condition is the inverse (but for AL).
  const bool holds[8] = {z, c, n, v, c && !z, n == v, !z && n == v, true};
  const unsigned base = (cond >> 1) & 7;
  return ((cond & 1) && base != 7) ? !holds[base] : holds[base];
}

}  // namespace

uint32_t Simulator::Impl::next_it_check(const ItChecks& c, uint32_t after) {
  uint32_t next = 0;
  auto consider = [&](uint32_t at, bool may) {
    if (at > after && may && (!next || at < next)) next = at;
  };
  const bool div_trap = scb_.ccr() & Scb::kCcrDiv0Trp;
  for (const timing::AlignedAccess& a : c.accesses)
    consider(a.address, (a.always || unalign_trp_) && (a.in_it.operands_written || misaligned(a)));
  for (const timing::DivideSite& d : c.divides)
    consider(d.address, div_trap && (d.in_it.operands_written || divides_by_zero(d)));
  return next;
}

bool Simulator::Impl::check_it_block(uint32_t it_address, const Probe& p) {
  // This run is the one that goes to the stop.
  if (it_checks_.stop && time_.run_to == it_checks_.stop) return false;
  ItChecks c{p.it_accesses, p.it_divides, 0};
  const uint32_t first = next_it_check(c, it_address);
  if (!first) return false;
  // Run again from the IT instruction up to the first one that may fault.
  count_partial_block(it_address);
  c.stop = first;
  it_checks_ = std::move(c);
  time_.run_to = first;
  time_.run_to_from = it_address;
  stop_before(it_address);
  return true;
}

bool Simulator::Impl::check_block_start(uint32_t addr, const BlockEntry& e) {
  // This run is the one that goes to the stop.
  if (it_checks_.stop && time_.run_to == it_checks_.stop) return false;
  // A block that starts inside an IT block cannot be stopped before; its IT
  // state is known when the run starts with it.
  const bool can_stop = may_stop_before_block();
  const uint8_t it = time_.first_block ? time_.run_start_it : 0;
  for (const timing::AlignedAccess& a : e.timing.aligned_accesses) {
    if (a.address == addr) {
      // The first instruction: nothing of the block has run, its operands
      // are the registers now.
      if (!misaligned(a) || (!can_stop && !it)) continue;
      if (it && !condition_holds(it >> 4, reg(UC_ARM_REG_XPSR))) continue;
      resume_it_ = it;
      raise_sync(kExcUsageFault, addr, Scb::kUnaligned);
      trap_to(addr);
      return true;
    }
    if (!can_stop || !a.known_at_start || !misaligned_at_start(a)) continue;
    // Run again from the block's start up to the access, checked there.
    // (Those whose registers the block writes before them are checked
    // where they are: from an earlier stop their address is not known.)
    ItChecks c;
    for (const timing::AlignedAccess& k : e.timing.aligned_accesses) {
      if (!k.known_at_start) continue;
      c.accesses.push_back(k);
      if (!k.start_exact) c.accesses.back().in_it.operands_written = true;
    }
    c.stop = a.address;
    it_checks_ = std::move(c);
    time_.run_to = a.address;
    time_.run_to_from = addr;
    stop_before(addr);
    return true;
  }
  return false;
}

bool Simulator::Impl::it_check_stop(uint32_t at) {
  if (!it_checks_.stop || at != it_checks_.stop) return false;
  it_checks_.stop = 0;
  const uint32_t xpsr = reg(UC_ARM_REG_XPSR);
  resume_it_ = thumb::it_from_xpsr(xpsr);
  core_.prev_ends_in_it = resume_it_ != 0;
  // Outside an IT block the instruction executes; inside, as its condition says.
  if (!resume_it_ || condition_holds(resume_it_ >> 4, xpsr)) {
    for (const timing::AlignedAccess& a : it_checks_.accesses) {
      if (a.address == at && misaligned(a)) {
        take_fault(kExcUsageFault, at, Scb::kUnaligned, 0, "unaligned access");
        return true;
      }
    }
    for (const timing::DivideSite& d : it_checks_.divides) {
      if (d.address == at && divides_by_zero(d)) {
        take_fault(kExcUsageFault, at, Scb::kDivByZero, 0, "divide by zero");
        return true;
      }
    }
  }
  // On to the next instruction of the block that may fault.
  const uint32_t next = next_it_check(it_checks_, at);
  if (next) {
    it_checks_.stop = next;
    time_.run_to = next;
    time_.run_to_from = at;
  }
  return true;
}

void Simulator::Impl::follow_unalign_trap() {
  const bool on = scb_.ccr() & Scb::kCcrUnalignTrp;
  if (on == unalign_trp_) return;
  unalign_trp_ = on;
  if (on) {
    // Blocks get probes on their single accesses as they next run.
    flash_blocks_.for_each([](BlockEntry& e) { e.probed = false; });
    for (auto& [a, e] : other_blocks_) e.probed = false;
    return;
  }
  // Off again: the probes of single accesses go, with the code that calls them.
  for (auto it = probes_.begin(); it != probes_.end();) {
    Probe& p = it->second;
    if (p.aligned && !p.access.always) p.aligned = false;
    auto& v = p.it_accesses;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& a) { return !a.always; }), v.end());
    if (!p.aligned && !p.divide && !p.fp && p.control_reg < 0 && v.empty() &&
        p.it_divides.empty()) {
      uc_hook_del(uc_, p.hook);
      it = probes_.erase(it);
    } else {
      ++it;
    }
  }
  drop_all_translations();
}

void Simulator::Impl::on_code(uint32_t addr) {
  if (debugging()) debug_check(addr);
}

}  // namespace f411
