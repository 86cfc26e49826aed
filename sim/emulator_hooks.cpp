// The glue between Unicorn and the board: the memory map, the device and
// bit-band windows, the C callbacks Unicorn calls into the board, core
// register access, the cache of translated-block facts and the code-hook
// mode.

#include <algorithm>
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
  uc_mem_map_ptr(uc_, kSystemMemoryBase, kSystemMemorySize, UC_PROT_READ | UC_PROT_EXEC,
                 system_memory_.data());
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
  const uint64_t now = now_ps();
  service(now);
  idle_.device_read();
  if (!clocked(w)) return 0;  // a gated peripheral reads as zero
  Device* d = device_of(w, off);
  if (d->read_is_volatile(off)) idle_.volatile_access();
  return d->read(off, size);
}

void Simulator::Impl::device_write(Window& w, uint32_t off, uint32_t value, unsigned size) {
  service(now_ps());
  idle_.volatile_access();  // a write changes device state: the loop is not idle
  if (!clocked(w)) return;  // a gated peripheral loses writes
  device_of(w, off)->write(off, value, size);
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
  if (!p) return false;
  std::memcpy(&v, p, 4);
  return true;
}

bool Simulator::Impl::write_mem32(uint32_t addr, uint32_t v) {
  if (addr < kSramBase || addr - kSramBase + 4 > kSramSize) return false;
  std::memcpy(&sram_[addr - kSramBase], &v, 4);
  return true;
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
  privileged([&] { v = reg(r); });
  return v;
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
  if (e->info.size == size &&
      (!in_sram || (p && std::memcmp(e->code.data(), p, size) == 0)))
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
  const bool flash = in_flash(addr) && info.size > 0;
  hot.first_line = flash ? FlashAccelerator::line_of(addr & (kFlashSize - 1)) : 0;
  hot.lines = flash ? static_cast<uint16_t>(FlashAccelerator::lines_of(addr, info.size)) : 0;
  literal_flash.clear();
  for (uint32_t lit : timing.literal_loads)
    if (in_flash(lit)) literal_flash.push_back(lit & (kFlashSize - 1));
  hot.literal_count = static_cast<uint32_t>(literal_flash.size());
  hot.literal_addrs = literal_flash.data();
}

// ---------------------------------------------------------------------------
// Probes

namespace {

void hook_probe(uc_engine*, uint64_t addr, uint32_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_probe(static_cast<uint32_t>(addr));
}

}  // namespace

bool Simulator::Impl::add_probes(uint32_t addr, const BlockEntry& e) {
  bool added = false;
  auto probe_at = [&](uint32_t a) -> Probe& {
    auto [it, fresh] = probes_.try_emplace(a);
    if (fresh) {
      uc_hook_add(uc_, &it->second.hook, UC_HOOK_CODE, reinterpret_cast<void*>(hook_probe), this,
                  a, a);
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
  }
  if (e.info.fp && e.info.first_fp > 0 && !scb_.fpu_accessible())
    probe_at(addr + static_cast<uint32_t>(e.info.first_fp)).fp = true;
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
    if (wide && pc + 4 <= e.info.size) {
      const uint16_t hw2 = static_cast<uint16_t>(code[pc + 2] | (code[pc + 3] << 8));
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
  if (p.control_reg >= 0) {
    const int r = kCoreRegIds[p.control_reg];
    set_reg(r, (reg(r) & ~kControlFpca) | (fp_.fpca ? kControlFpca : 0));
  }
  if (p.divide) {
    const uint32_t extra =
        timing::divide_cycles(reg(kCoreRegIds[p.rn]), reg(kCoreRegIds[p.rm]), p.is_signed) -
        2;
    time_.cycles += extra;
    counters_.cpi += extra;
  }
  if (p.fp && !scb_.fpu_accessible()) {
    // The FPU is disabled: the instruction raises a UsageFault (NOCP).
    count_partial_block(addr);
    raise_sync(kExcUsageFault, addr, Scb::kNoCp);
    trap_to(addr);
  }
}

void Simulator::Impl::on_code(uint32_t addr) {
  if (debugging()) debug_check(addr);
}

}  // namespace f411
