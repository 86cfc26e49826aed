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

uint64_t mmio_read(uc_engine*, uint64_t offset, unsigned size, void* user) {
  auto* w = static_cast<Simulator::Impl::Window*>(user);
  return w->impl->device_read(*w, static_cast<uint32_t>(offset), size);
}

void mmio_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user) {
  auto* w = static_cast<Simulator::Impl::Window*>(user);
  w->impl->device_write(*w, static_cast<uint32_t>(offset), static_cast<uint32_t>(value), size);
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
  return (s.device_read(*w, addr - w->base, 4) >> bit) & 1;
}
void bitband_periph_write(uc_engine*, uint64_t offset, unsigned, uint64_t value, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  const uint32_t addr = kPeriphBase + static_cast<uint32_t>((offset >> 5) & ~3ull);
  const uint32_t bit = (offset >> 2) & 31;
  Simulator::Impl::Window* w = s.window_at(addr);
  if (!w) return;
  uint32_t word = s.device_read(*w, addr - w->base, 4);
  word = (value & 1) ? (word | (1u << bit)) : (word & ~(1u << bit));
  s.device_write(*w, addr - w->base, word, 4);
}

void hook_block(uc_engine*, uint64_t addr, uint32_t size, void* user) {
  static_cast<Simulator::Impl*>(user)->on_block(static_cast<uint32_t>(addr), size);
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
  uc_hook_add(uc_, &h, UC_HOOK_BLOCK, reinterpret_cast<void*>(hook_block), this, 1, 0);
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
    // Code in RAM may change between passes: analyse it afresh every time.
    if (addr - kSramBase < kSramSize) e->info.size = 0;
  }
  if (e->info.size == size) return *e;
  std::vector<uint8_t> code(size);
  const uint8_t* p = host_pointer(addr, size);
  if (p)
    std::memcpy(code.data(), p, size);
  else
    uc_mem_read(uc_, addr, code.data(), size);
  e->info = thumb::analyse(code.data(), size);
  e->idle_misses = 0;
  return *e;
}

void Simulator::Impl::on_code(uint32_t addr) {
  if (debugging() && debug_check(addr)) return;
  if (scb_.fpu_accessible()) return;
  const uint8_t* p = host_pointer(addr, 4);
  uint16_t hw[2] = {0, 0};
  if (p)
    std::memcpy(hw, p, 4);
  else
    uc_mem_read(uc_, addr, hw, 4);
  if (!thumb::is_32bit(hw[0]) || !thumb::is_fp(hw[0], hw[1])) return;
  // The FPU is disabled: the instruction raises a UsageFault (NOCP) instead.
  raise_sync(kExcUsageFault, addr, Scb::kNoCp);
  trap_to(addr);
}

}  // namespace f411
