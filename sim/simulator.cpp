// The board: Unicorn as the instruction-set emulator, and around it the
// memory map, the exception model of the ARMv7-M architecture, virtual time
// and the device models.
//
// Time: every executed instruction is one HCLK cycle. Cycles are counted per
// translated block in a block hook; the run stops at block boundaries when a
// device event is due, and the board then lets the devices act and takes
// pending exceptions between runs. Loops that only wait for such an event
// (no stores, no volatile reads, the same registers at each pass) are skipped
// ahead to the event: the result is the same as executing them.

#include "simulator.h"

#include <fcntl.h>
#include <termios.h>
#include <unicorn/unicorn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "devices/exti.h"
#include "devices/flash_if.h"
#include "devices/gpio.h"
#include "devices/i2c.h"
#include "devices/nucleo_board.h"
#include "devices/nvic.h"
#include "devices/pwr.h"
#include "devices/rcc.h"
#include "devices/scb.h"
#include "devices/syscfg.h"
#include "devices/systick.h"
#include "devices/timer.h"
#include "devices/unimplemented.h"
#include "devices/usart.h"
#include "elf_image.h"
#include "memory_map.h"
#include "thumb.h"

namespace f411 {

namespace {

// The run stops cleanly when the PC reaches this address (nothing of the
// chip lives there); hooks send the PC here to end a run at once.
constexpr uint32_t kTrapAddress = 0x30000000;

constexpr uint32_t kControlNPriv = 1u << 0, kControlSpsel = 1u << 1, kControlFpca = 1u << 2;
constexpr uint32_t kXpsrT = 1u << 24, kXpsrAlign = 1u << 9;

// Semihosting operations.
constexpr uint32_t kSysWriteC = 0x03, kSysWrite0 = 0x04, kSysWrite = 0x05, kSysClock = 0x10,
                   kSysExit = 0x18, kSysExitExtended = 0x20;
constexpr uint32_t kAdpStoppedApplicationExit = 0x20026;

// Exception numbers QEMU reports through the interrupt hook.
constexpr uint32_t kQemuUdef = 1, kQemuSwi = 2, kQemuPrefetchAbort = 3, kQemuDataAbort = 4,
                   kQemuBkpt = 7, kQemuExceptionExit = 8, kQemuNocp = 17, kQemuInvState = 18,
                   kQemuUnaligned = 22, kQemuDivByZero = 23;

std::string hex32(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

}  // namespace

struct Simulator::Impl final : Soc {
  // A memory-mapped device window.
  struct Window {
    Impl* impl;
    Device* device;
    uint32_t base;
    uint32_t size;
    const char* name;
    ClockBus bus;  // RCC clock enable, kNone when always clocked
    uint8_t enable_bit;
  };

  // What ended the last emulation run besides a plain stop.
  enum class Trap { kNone, kStop, kSyncException, kSemihostExit, kHalt };

  explicit Impl(const std::string& path);
  ~Impl() override;

  // ---- Soc ----
  uint64_t now_ps() const override {
    if (event_time_ps_ != kNever) return event_time_ps_;
    return time_of_cycle(cycles_);
  }
  uint64_t cycles() const override { return cycles_; }
  const ClockTree& clocks() const override { return clocks_; }
  void pend_exception(int number) override {
    nvic_.set_pending(number, true);
    force_stop();
  }
  void set_clocks(const ClockTree& c) override;
  void reschedule() override { force_stop(); }
  void console_byte(uint8_t byte) override;
  void report(const std::string& message) override {
    std::cerr << "f411sim: " << message << std::endl;
  }
  void firmware_fault(const std::string& message) override {
    faults_seen_.push_back(message);
    report("firmware fault: " + message);
  }

  // ---- time ----
  uint64_t time_of_cycle(uint64_t c) const {
    const unsigned __int128 d = static_cast<unsigned __int128>(c - seg_cycles_) * kPsPerS;
    return seg_time_ps_ + static_cast<uint64_t>(d / clocks_.hclk_hz);
  }
  // First cycle at which the time is at least t.
  uint64_t cycle_of_time(uint64_t t) const {
    if (t == kNever) return kNever;
    if (t <= seg_time_ps_) return seg_cycles_;
    const unsigned __int128 d = static_cast<unsigned __int128>(t - seg_time_ps_) * clocks_.hclk_hz;
    const unsigned __int128 c = (d + kPsPerS - 1) / kPsPerS;
    return c > (UINT64_MAX - seg_cycles_) ? kNever : seg_cycles_ + static_cast<uint64_t>(c);
  }
  // Ends the current run at the next block boundary. Stopping the emulator
  // from inside a device access would leave the PC imprecise, and the
  // access would be repeated when the run resumes.
  void force_stop() { deadline_ = 0; }
  uint64_t next_device_event() const;
  // Lets every device act on its events up to `now`, in time order.
  void service(uint64_t now);

  // ---- registers ----
  uint32_t reg(int r) const {
    uint32_t v = 0;
    uc_reg_read(uc_, r, &v);
    return v;
  }
  void set_reg(int r, uint32_t v) { uc_reg_write(uc_, r, &v); }
  // Unicorn keeps cached mode flags; rewriting the flags rebuilds them.
  void refresh_mode() { set_reg(UC_ARM_REG_APSR_NZCV, reg(UC_ARM_REG_APSR_NZCV)); }
  // Unicorn answers special-register accesses as the guest would; an
  // unprivileged thread would see zeros, so step into handler mode briefly.
  template <class F>
  void privileged(F&& f);
  uint32_t special(int r);
  void set_special(int r, uint32_t v);

  // ---- memory ----
  uint8_t* host_pointer(uint32_t addr, uint32_t len);
  bool read_mem32(uint32_t addr, uint32_t& v) const;
  bool write_mem32(uint32_t addr, uint32_t v);
  Window* window_at(uint32_t addr);
  // A peripheral window or the System Control Space.
  Window* device_window(uint32_t addr) {
    return addr - kScsBase < kScsSize ? &scs_window_ : window_at(addr);
  }
  bool clocked(const Window& w) const {
    switch (w.bus) {
      case ClockBus::kNone: return true;
      case ClockBus::kAhb1: return rcc_.clock_enabled(Rcc::Bus::kAhb1, w.enable_bit);
      case ClockBus::kAhb2: return rcc_.clock_enabled(Rcc::Bus::kAhb2, w.enable_bit);
      case ClockBus::kApb1: return rcc_.clock_enabled(Rcc::Bus::kApb1, w.enable_bit);
      case ClockBus::kApb2: return rcc_.clock_enabled(Rcc::Bus::kApb2, w.enable_bit);
    }
    return true;
  }

  // ---- exceptions ----
  int execution_priority();
  // Enters exception n with `return_pc` as the stacked return address.
  void enter_exception(int n, uint32_t return_pc);
  void exception_return(uint32_t exc_return);
  // A synchronous exception (fault, SVC) raised by the instruction at pc.
  void raise_sync(int n, uint32_t return_pc, uint32_t cfsr, uint32_t hfsr = 0);
  // Enters the handler of a synchronous exception, or escalates it.
  void take_fault(int exc, uint32_t pc, uint32_t cfsr, uint32_t hfsr, const std::string& what);
  void take_pending();
  void lockup(const std::string& why);
  void halt(uint32_t pc, const std::string& why);
  bool can_be_preempted();

  // ---- emulation ----
  // Power-on clears SRAM; a system reset keeps it, as the chip does.
  void reset(bool power_on = true);
  void set_code_mode(bool on);
  // Code hook needed: FPU disabled (NOCP) or a debugger watching.
  // (Breakpoints have hooks of their own, on their address only.)
  bool wants_code_mode() const {
    return !scb_.fpu_accessible() || stepping_ || !watches_.empty();
  }
  void drop_translations(uint32_t begin, uint32_t end);
  void drop_all_translations();
  // Static facts about a translated block, and what idle detection learnt.
  struct BlockEntry {
    thumb::BlockInfo info;
    uint32_t idle_misses = 0;  // passes seen changing (backs off the watch)
  };
  BlockEntry& block_entry(uint32_t addr, uint32_t size);
  void on_block(uint32_t addr, uint32_t size);
  void on_code(uint32_t addr);
  bool deadline_passed(uint32_t addr, const thumb::BlockInfo& b);
  void idle_step(uint32_t addr, BlockEntry& e);
  void start_pass(const thumb::BlockInfo& b, uint32_t misses);
  void on_interrupt(uint32_t intno);
  bool on_invalid_instruction();
  void semihost(uint32_t pc);
  void trap_to(uint32_t resume_pc) {
    trap_pc_ = resume_pc;
    set_reg(UC_ARM_REG_PC, kTrapAddress);
  }
  RunResult run(const RunLimits& limits);
  void run_slice(const RunLimits& limits);

  // Debugging: breakpoints, watchpoints, single steps.
  struct WatchRange {
    uint32_t addr, len;
    Simulator::Watch kind;
    uc_hook hook;
  };
  bool debugging() const { return stepping_ || !breakpoints_.empty() || !watches_.empty(); }
  bool debug_check(uint32_t addr);
  void debug_stop(uint32_t addr, StopReason why);
  void on_watch(uint32_t addr, uint32_t size, bool write);
  void on_breakpoint(uint32_t addr);
  std::unordered_map<uint32_t, uc_hook> breakpoints_;
  bool skip_start_breakpoint_ = false;  // the run starts on a breakpoint: execute it first
  std::vector<WatchRange> watches_;
  bool stepping_ = false;
  uint64_t run_instructions_seen_ = 0;  // code hooks since the run began
  uint32_t run_start_pc_ = 0;
  bool watch_pending_ = false;
  Simulator::WatchHit watch_hit_{0, Simulator::Watch::kWrite};
  StopReason debug_stop_reason_ = StopReason::kTimeLimit;
  bool debug_stopped_ = false;
  bool flash_changed_ = false;
  bool resetting_ = false;  // devices are being reset  // the debugger wrote flash: block facts are stale
  uint32_t block_addr_ = 0;          // the block being executed
  uint64_t block_start_cycles_ = 0;  // and the count before it

  // Profiling.
  struct ProfiledFunction {
    std::string name;
    uint32_t start = 0;
    std::vector<uint64_t> calls;  // instructions per completed call
  };
  struct ProfileFrame {
    std::size_t function;
    uint32_t return_addr, sp;
    uint64_t start_cycles, start_handler_cycles;
    bool in_handler;
  };
  void profile_step(uint32_t addr, uint32_t instructions);
  std::vector<ProfiledFunction> profiled_;
  std::vector<ProfileFrame> profile_stack_;
  uint64_t handler_cycles_ = 0;  // cycles spent with an exception active

  // Pseudo-terminal for USART2.
  int pty_master_ = -1, pty_slave_ = -1;
  void poll_pty();

  RegisterDump all_registers() const;
  nlohmann::json state(const std::vector<std::string>& symbols) const;

  // ---- members ----
  ElfImage elf_;
  uc_engine* uc_ = nullptr;
  std::vector<uint8_t> flash_, sram_, system_memory_, option_bytes_;
  std::vector<BlockEntry> flash_blocks_;  // by halfword offset in flash

  Nvic nvic_;
  Scb scb_;
  SysTick systick_;
  Rcc rcc_;
  FlashInterface flash_if_;
  Pwr pwr_;
  Usart usart2_;
  Gpio gpioa_, gpiob_, gpioc_, gpioh_;
  Syscfg syscfg_;
  Exti exti_;
  I2c i2c1_;
  Timer tim5_;
  NucleoBoard board_;
  bool console_cut_reported_ = false;
  std::vector<std::unique_ptr<Unimplemented>> unimplemented_;
  std::vector<Device*> devices_;             // every device, for events and dumps
  std::vector<std::unique_ptr<Window>> windows_;  // sorted by base
  Window scs_window_{};

  ClockTree clocks_;
  uint64_t cycles_ = 0;
  uint64_t seg_cycles_ = 0;   // cycle count when HCLK last changed
  uint64_t seg_time_ps_ = 0;  // and the time then
  uint64_t event_time_ps_ = kNever;  // while devices act on an event: its time
  uint64_t deadline_ = kNever;       // stop once the cycle count reaches this

  // Exception state the core keeps outside Unicorn.
  uint32_t ipsr_ = 0;
  bool masked_pending_ = false;  // a pending exception waits only for PRIMASK/BASEPRI

  // Synchronous events found inside hooks, acted on after the run.
  Trap trap_ = Trap::kNone;
  uint32_t trap_pc_ = 0;
  int sync_exception_ = 0;
  uint32_t sync_cfsr_ = 0, sync_hfsr_ = 0;
  bool unmapped_valid_ = false;
  uint32_t unmapped_addr_ = 0;
  uc_mem_type unmapped_type_ = UC_MEM_READ;

  // Code-hook mode: the FPU is not accessible, so FP instructions must fault.
  bool code_mode_ = false;
  bool translated_ = false;  // some code has been translated since start
  uc_hook code_hook_ = 0;

  // Block facts, cached per start address.
  std::unordered_map<uint32_t, BlockEntry> other_blocks_;

  // Idle-loop detection.
  struct Snapshot {
    std::array<uint32_t, 17> core{};
    std::array<uint32_t, 33> fp{};
    bool has_fp = false;
    bool operator==(const Snapshot& o) const {
      return core == o.core && has_fp == o.has_fp && (!has_fp || fp == o.fp);
    }
  };
  void take_snapshot(Snapshot& s, bool with_fp);
  uint32_t head_ = 0;  // loop head candidate (0: none)
  std::array<uint32_t, 16> ring_{};
  uint32_t ring_pos_ = 0;
  uint32_t blocks_since_head_ = 0;
  bool head_snapshot_valid_ = false;
  Snapshot head_snapshot_;
  uint64_t head_cycles_ = 0;
  bool cycle_stores_ = false, cycle_fp_ = false;
  uint64_t head_volatile_ = 0, head_mmio_ = 0;
  uint32_t head_visits_ = 0;
  uint64_t volatile_reads_ = 0, mmio_reads_ = 0;
  bool sp_check_ = false;

  // Wall-clock pacing (--realtime).
  bool realtime_started_ = false;
  std::chrono::steady_clock::time_point realtime_wall_;
  uint64_t realtime_sim_ = 0;

  // Results and observation.
  bool halted_ = false;
  std::string halt_reason_;
  uint32_t halt_pc_ = 0;
  int exit_code_ = 0;
  bool exited_ = false;
  uint32_t stack_min_ = 0xFFFFFFFF;
  std::vector<std::string> faults_seen_;
  std::string console_;
  std::string semihost_out_;
  uint64_t lines_ = 0;
  uint64_t line_limit_ = 0;
  std::function<void(uint64_t, uint8_t)> console_sink_;
  std::function<void(const std::string&)> semihost_sink_;
};

std::vector<Simulator::ProfileEntry> profile_summary(
    const std::vector<Simulator::Impl::ProfiledFunction>& functions);

// ---------------------------------------------------------------------------
// Hooks (C callbacks into the board)

namespace {

uint64_t mmio_read(uc_engine*, uint64_t offset, unsigned size, void* user) {
  auto* w = static_cast<Simulator::Impl::Window*>(user);
  Simulator::Impl& s = *w->impl;
  const uint64_t now = s.now_ps();
  s.service(now);
  ++s.mmio_reads_;
  if (!s.clocked(*w)) return 0;  // a gated peripheral reads as zero
  const uint32_t off = static_cast<uint32_t>(offset);
  Device* d = w->device;
  if (!d) {  // System Control Space: SysTick, NVIC or SCB by offset
    if (off >= 0x10 && off < 0x20) d = &s.systick_;
    else if (off >= 0x100 && off < 0x4F0) d = &s.nvic_;
    else d = &s.scb_;
  }
  if (d->read_is_volatile(off)) ++s.volatile_reads_;
  return d->read(off, size);
}

void mmio_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user) {
  auto* w = static_cast<Simulator::Impl::Window*>(user);
  Simulator::Impl& s = *w->impl;
  s.service(s.now_ps());
  ++s.volatile_reads_;  // a write changes device state: the loop is not idle
  if (!s.clocked(*w)) return;  // a gated peripheral loses writes
  const uint32_t off = static_cast<uint32_t>(offset);
  Device* d = w->device;
  if (!d) {
    if (off >= 0x10 && off < 0x20) d = &s.systick_;
    else if (off >= 0x100 && off < 0x4F0) d = &s.nvic_;
    else d = &s.scb_;
  }
  d->write(off, static_cast<uint32_t>(value), size);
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
  if (value & 1) s.sram_[byte] |= static_cast<uint8_t>(1u << bit);
  else s.sram_[byte] &= static_cast<uint8_t>(~(1u << bit));
}
uint64_t bitband_periph_read(uc_engine* uc, uint64_t offset, unsigned, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  const uint32_t addr = kPeriphBase + static_cast<uint32_t>((offset >> 5) & ~3ull);
  const uint32_t bit = (offset >> 2) & 31;
  Simulator::Impl::Window* w = s.window_at(addr);
  if (!w) return 0;
  return (mmio_read(uc, addr - w->base, 4, w) >> bit) & 1;
}
void bitband_periph_write(uc_engine* uc, uint64_t offset, unsigned, uint64_t value, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  const uint32_t addr = kPeriphBase + static_cast<uint32_t>((offset >> 5) & ~3ull);
  const uint32_t bit = (offset >> 2) & 31;
  Simulator::Impl::Window* w = s.window_at(addr);
  if (!w) return;
  uint32_t word = static_cast<uint32_t>(mmio_read(uc, addr - w->base, 4, w));
  word = (value & 1) ? (word | (1u << bit)) : (word & ~(1u << bit));
  mmio_write(uc, addr - w->base, 4, word, w);
}

void hook_block(uc_engine*, uint64_t addr, uint32_t size, void* user) {
  static_cast<Simulator::Impl*>(user)->on_block(static_cast<uint32_t>(addr), size);
}
void hook_code(uc_engine*, uint64_t addr, uint32_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_code(static_cast<uint32_t>(addr));
}
void hook_breakpoint(uc_engine*, uint64_t addr, uint32_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_breakpoint(static_cast<uint32_t>(addr));
}
void hook_intr(uc_engine*, uint32_t intno, void* user) {
  static_cast<Simulator::Impl*>(user)->on_interrupt(intno);
}
bool hook_invalid(uc_engine*, void* user) {
  return static_cast<Simulator::Impl*>(user)->on_invalid_instruction();
}
void hook_watch(uc_engine*, uc_mem_type type, uint64_t addr, int size, int64_t, void* user) {
  static_cast<Simulator::Impl*>(user)->on_watch(static_cast<uint32_t>(addr),
                                                static_cast<uint32_t>(size), type == UC_MEM_WRITE);
}
bool hook_unmapped(uc_engine*, uc_mem_type type, uint64_t addr, int, int64_t, void* user) {
  auto& s = *static_cast<Simulator::Impl*>(user);
  if (type == UC_MEM_FETCH_UNMAPPED && static_cast<uint32_t>(addr) == kTrapAddress) return false;
  s.unmapped_valid_ = true;
  s.unmapped_addr_ = static_cast<uint32_t>(addr);
  s.unmapped_type_ = type;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and reset

Simulator::Impl::Impl(const std::string& path)
    : elf_(load_elf(path)),
      flash_(kFlashSize, 0xFF),
      sram_(kSramSize, 0),
      system_memory_(kSystemMemorySize, 0xFF),
      option_bytes_(kOptionBytesSize, 0xFF),
      flash_blocks_(kFlashSize / 2),
      nvic_(*this),
      scb_(*this, nvic_),
      systick_(*this),
      rcc_(*this),
      flash_if_(*this),
      pwr_(*this),
      usart2_(*this, "USART2", true),
      gpioa_(*this, "GPIOA", 'A'),
      gpiob_(*this, "GPIOB", 'B'),
      gpioc_(*this, "GPIOC", 'C'),
      gpioh_(*this, "GPIOH", 'H'),
      syscfg_(*this),
      exti_(*this, syscfg_),
      i2c1_(*this, "I2C1", 31, 32),
      tim5_(*this, "TIM5", true, 50),
      board_(*this, gpioa_, gpioc_, usart2_) {
  for (const ElfSegment& seg : elf_.segments) {
    if (seg.paddr >= kFlashBase && seg.paddr + seg.bytes.size() <= kFlashBase + kFlashSize) {
      std::memcpy(&flash_[seg.paddr - kFlashBase], seg.bytes.data(), seg.bytes.size());
    } else {
      report("segment at " + hex32(seg.paddr) + " (" + std::to_string(seg.bytes.size()) +
             " bytes) is not in flash and is not loaded: a board keeps only what is flashed");
    }
  }

  if (uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc_) != UC_ERR_OK)
    throw std::runtime_error("cannot open the CPU emulator");
  uc_ctl_set_cpu_model(uc_, UC_CPU_ARM_CORTEX_M4);

  uc_mem_map_ptr(uc_, kFlashAlias, kFlashSize, UC_PROT_READ | UC_PROT_EXEC, flash_.data());
  uc_mem_map_ptr(uc_, kFlashBase, kFlashSize, UC_PROT_READ | UC_PROT_EXEC, flash_.data());
  uc_mem_map_ptr(uc_, kSystemMemoryBase, kSystemMemorySize, UC_PROT_READ | UC_PROT_EXEC,
                 system_memory_.data());
  uc_mem_map_ptr(uc_, kOptionBytesBase, kOptionBytesSize, UC_PROT_READ, option_bytes_.data());
  uc_mem_map_ptr(uc_, kSramBase, kSramSize, UC_PROT_ALL, sram_.data());
  uc_mmio_map(uc_, kSramBitBand, kSramSize * 32, bitband_sram_read, this, bitband_sram_write,
              this);
  uc_mmio_map(uc_, kPeriphBitBand, kPeriphBitBandSpan * 32, bitband_periph_read, this,
              bitband_periph_write, this);

  devices_ = {&nvic_,  &scb_,   &systick_, &rcc_,   &flash_if_, &pwr_,  &usart2_, &gpioa_,
              &gpiob_, &gpioc_, &gpioh_,   &syscfg_, &exti_,     &i2c1_, &tim5_,   &board_};
  // Pin levels reach EXTI through the line routing in SYSCFG.
  for (Gpio* g : {&gpioa_, &gpiob_, &gpioc_, &gpioh_})
    g->on_input_change = [this, g](int pin, bool level) { exti_.input(g->port(), pin, level); };
  for (const PeripheralWindow& pw : kPeripheralWindows) {
    Device* d = nullptr;
    for (Device* m : devices_)
      if (std::string(m->name()) == pw.name) d = m;
    if (!d) {
      unimplemented_.push_back(std::make_unique<Unimplemented>(*this, pw.name));
      d = unimplemented_.back().get();
    }
    windows_.push_back(
        std::make_unique<Window>(Window{this, d, pw.base, pw.size, pw.name, pw.bus, pw.enable_bit}));
    Window* w = windows_.back().get();
    uc_mmio_map(uc_, pw.base, pw.size, mmio_read, w, mmio_write, w);
  }
  std::sort(windows_.begin(), windows_.end(),
            [](const auto& a, const auto& b) { return a->base < b->base; });
  scs_window_ = Window{this, nullptr, kScsBase, kScsSize, "SCS", ClockBus::kNone, 0};
  uc_mmio_map(uc_, kScsBase, kScsSize, mmio_read, &scs_window_, mmio_write, &scs_window_);

  scb_.current_exception = [this] { return ipsr_; };
  scb_.system_reset = [this] {
    report("system reset requested through AIRCR.SYSRESETREQ");
    trap_ = Trap::kHalt;  // handled as a reset after the run
    sync_exception_ = -1;
    force_stop();
  };

  uc_hook h;
  uc_hook_add(uc_, &h, UC_HOOK_BLOCK, reinterpret_cast<void*>(hook_block), this, 1, 0);
  uc_hook_add(uc_, &h, UC_HOOK_INTR, reinterpret_cast<void*>(hook_intr), this, 1, 0);
  uc_hook_add(uc_, &h, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(hook_invalid), this, 1, 0);
  uc_hook_add(uc_, &h, UC_HOOK_MEM_UNMAPPED | UC_HOOK_MEM_WRITE_PROT | UC_HOOK_MEM_FETCH_PROT,
              reinterpret_cast<void*>(hook_unmapped), this, 1, 0);
  reset();
}

Simulator::Impl::~Impl() {
  if (uc_) uc_close(uc_);
  if (pty_master_ >= 0) close(pty_master_);
  if (pty_slave_ >= 0) close(pty_slave_);
}

void Simulator::Impl::reset(bool power_on) {
  // Devices hear of the reset clock tree once all of them are reset.
  resetting_ = true;
  for (Device* d : devices_) d->reset();
  resetting_ = false;
  for (auto& u : unimplemented_) u->reset();
  if (power_on) std::fill(sram_.begin(), sram_.end(), 0);
  // Time goes on across a reset at the clock rate it had.
  seg_time_ps_ = time_of_cycle(cycles_);
  seg_cycles_ = cycles_;
  clocks_ = rcc_.tree();
  for (Device* d : devices_) d->clocks_changed();
  ipsr_ = 0;
  // The core takes SP and PC from the vector table at address 0 (VTOR = 0).
  uint32_t sp = 0, pc = 0;
  read_mem32(0, sp);
  read_mem32(4, pc);
  set_reg(UC_ARM_REG_CONTROL, 0);
  set_reg(UC_ARM_REG_PRIMASK, 0);
  set_reg(UC_ARM_REG_BASEPRI, 0);
  set_reg(UC_ARM_REG_MSP, sp & ~3u);
  set_reg(UC_ARM_REG_SP, sp & ~3u);
  set_reg(UC_ARM_REG_LR, 0xFFFFFFFF);
  set_reg(UC_ARM_REG_XPSR, kXpsrT);
  refresh_mode();
  set_reg(UC_ARM_REG_PC, pc | 1);
  stack_min_ = std::min(stack_min_, sp);
  set_code_mode(wants_code_mode());
}

void Simulator::Impl::set_code_mode(bool on) {
  if (on == code_mode_) return;
  code_mode_ = on;
  if (on) {
    uc_hook_add(uc_, &code_hook_, UC_HOOK_CODE, reinterpret_cast<void*>(hook_code), this, 1, 0);
  } else {
    uc_hook_del(uc_, code_hook_);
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

// ---------------------------------------------------------------------------
// Time and devices

void Simulator::Impl::set_clocks(const ClockTree& c) {
  if (c.hclk_hz != clocks_.hclk_hz) {
    seg_time_ps_ = time_of_cycle(cycles_);
    seg_cycles_ = cycles_;
  }
  clocks_ = c;
  if (!resetting_)
    for (Device* d : devices_) d->clocks_changed();
  force_stop();
}

uint64_t Simulator::Impl::next_device_event() const {
  uint64_t t = kNever;
  for (const Device* d : devices_) t = std::min(t, d->next_event_ps());
  return t;
}

void Simulator::Impl::service(uint64_t now) {
  if (event_time_ps_ != kNever) return;  // already inside an event
  for (;;) {
    Device* first = nullptr;
    uint64_t t = kNever;
    for (Device* d : devices_) {
      const uint64_t e = d->next_event_ps();
      if (e < t) {
        t = e;
        first = d;
      }
    }
    if (!first || t > now) break;
    event_time_ps_ = t;
    first->run_until(t);
    event_time_ps_ = kNever;
    if (first->next_event_ps() <= t) {
      // A device that does not move its deadline would spin here.
      report(std::string(first->name()) + " did not advance past its event");
      break;
    }
  }
}

void Simulator::Impl::console_byte(uint8_t byte) {
  if (!board_.console_connected()) {
    // The probe's serial bridge only sees TX through PA2's alternate function.
    if (!console_cut_reported_) {
      console_cut_reported_ = true;
      report("console output lost: PA2 is not in alternate function 7 (USART2_TX)");
    }
    return;
  }
  const uint64_t t_ns = now_ps() / kPsPerNs;
  console_.push_back(static_cast<char>(byte));
  if (console_sink_) console_sink_(t_ns, byte);
  if (pty_master_ >= 0) {
    const ssize_t ignored = ::write(pty_master_, &byte, 1);  // a full terminal drops bytes
    (void)ignored;
  }
  if (byte == '\n') {
    ++lines_;
    if (line_limit_ && lines_ >= line_limit_) force_stop();
  }
}

// ---------------------------------------------------------------------------
// Registers and memory

template <class F>
void Simulator::Impl::privileged(F&& f) {
  const bool unpriv = ipsr_ == 0 && (reg(UC_ARM_REG_CONTROL) & kControlNPriv);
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
// Exceptions

int Simulator::Impl::execution_priority() {
  int p = nvic_.active_priority();
  if (special(UC_ARM_REG_FAULTMASK) & 1) p = std::min(p, -1);
  if (special(UC_ARM_REG_PRIMASK) & 1) p = std::min(p, 0);
  const uint32_t basepri = special(UC_ARM_REG_BASEPRI) & 0xF0;
  if (basepri) p = std::min(p, nvic_.group_priority(static_cast<int>(basepri)));
  return p;
}

void Simulator::Impl::lockup(const std::string& why) {
  halt(reg(UC_ARM_REG_PC), "lockup: " + why);
}

void Simulator::Impl::halt(uint32_t pc, const std::string& why) {
  halted_ = true;
  halt_pc_ = pc & ~1u;
  const std::string fn = elf_.function_at(halt_pc_);
  halt_reason_ = why + " in " + (fn.empty() ? "?" : fn) + " (" + hex32(halt_pc_) + ")";
  force_stop();
}

void Simulator::Impl::enter_exception(int n, uint32_t return_pc) {
  uint32_t vector = 0;
  if (!read_mem32(scb_.vtor() + 4u * static_cast<uint32_t>(n), vector)) {
    scb_.add_hfsr(Scb::kVectTbl);
    lockup("vector table read failed for exception " + std::to_string(n));
    return;
  }
  const uint32_t control = special(UC_ARM_REG_CONTROL);
  const bool thread = ipsr_ == 0;
  const bool on_psp = thread && (control & kControlSpsel);
  const bool fp_frame = control & kControlFpca;
  const uint32_t sp = on_psp ? special(UC_ARM_REG_PSP) : special(UC_ARM_REG_MSP);
  const uint32_t size = fp_frame ? 0x68 : 0x20;
  const uint32_t frame = (sp - size) & ~7u;
  const bool pad = (sp - size) & 4;

  static const int kFrameRegs[] = {UC_ARM_REG_R0, UC_ARM_REG_R1,  UC_ARM_REG_R2,
                                   UC_ARM_REG_R3, UC_ARM_REG_R12, UC_ARM_REG_LR};
  uint32_t words[26] = {};
  for (int i = 0; i < 6; ++i) words[i] = reg(kFrameRegs[i]);
  words[6] = return_pc & ~1u;
  words[7] = (reg(UC_ARM_REG_XPSR) & ~(kXpsrAlign | 0x1FFu)) | kXpsrT | (pad ? kXpsrAlign : 0) |
             (ipsr_ & 0x1FF);
  if (fp_frame) {
    for (int i = 0; i < 16; ++i) {
      float f;
      uc_reg_read(uc_, UC_ARM_REG_S0 + i, &f);
      std::memcpy(&words[8 + i], &f, 4);
    }
    words[24] = reg(UC_ARM_REG_FPSCR);
  }
  if (frame < kSramBase || frame + size > kSramBase + kSramSize) {
    scb_.add_cfsr(Scb::kStkErr);
    lockup("stack pointer " + hex32(sp) + " outside RAM at entry of exception " +
           std::to_string(n));
    return;
  }
  for (uint32_t i = 0; i < size / 4; ++i) write_mem32(frame + 4 * i, words[i]);
  stack_min_ = std::min(stack_min_, frame);

  if (on_psp) set_special(UC_ARM_REG_PSP, frame);
  else set_special(UC_ARM_REG_MSP, frame);
  if (thread) {
    // SPSEL only changes in Thread mode: clear it and FPCA before the switch.
    const uint32_t next = control & ~(kControlSpsel | kControlFpca);
    if (control & kControlNPriv) {
      set_reg(UC_ARM_REG_IPSR, 1);
      refresh_mode();
      set_reg(UC_ARM_REG_CONTROL, next & ~kControlNPriv);
      set_reg(UC_ARM_REG_IPSR, 0);
      refresh_mode();
    }
    set_reg(UC_ARM_REG_CONTROL, next);
  } else {
    set_reg(UC_ARM_REG_CONTROL, control & ~kControlFpca);
  }
  set_reg(UC_ARM_REG_XPSR, kXpsrT | static_cast<uint32_t>(n));
  set_reg(UC_ARM_REG_IPSR, static_cast<uint32_t>(n));
  refresh_mode();
  ipsr_ = static_cast<uint32_t>(n);
  uint32_t exc_return = 0xFFFFFFE1u;
  if (!fp_frame) exc_return |= 0x10;
  if (thread) exc_return |= 0x08;
  if (on_psp) exc_return |= 0x04;
  set_reg(UC_ARM_REG_LR, exc_return);
  nvic_.set_pending(n, false);
  nvic_.set_active(n, true);
  set_reg(UC_ARM_REG_PC, vector | 1);
  // A new context: whatever loop was being watched is gone.
  head_ = 0;
}

void Simulator::Impl::exception_return(uint32_t exc_return) {
  const uint32_t low = exc_return & 0x1F;
  if ((exc_return & 0xFFFFFFE0u) != 0xFFFFFFE0u ||
      (low != 0x01 && low != 0x09 && low != 0x0D && low != 0x11 && low != 0x19 && low != 0x1D) ||
      ipsr_ == 0) {
    scb_.add_cfsr(Scb::kInvPc);
    raise_sync(kExcUsageFault, exc_return, 0);
    return;
  }
  const bool to_thread = exc_return & 0x8, use_psp = exc_return & 0x4;
  const bool fp_frame = !(exc_return & 0x10);
  nvic_.set_active(static_cast<int>(ipsr_), false);
  const uint32_t frame = use_psp ? special(UC_ARM_REG_PSP) : special(UC_ARM_REG_MSP);
  const uint32_t size = fp_frame ? 0x68 : 0x20;
  uint32_t words[26] = {};
  for (uint32_t i = 0; i < size / 4; ++i) {
    if (!read_mem32(frame + 4 * i, words[i])) {
      lockup("unstacking from " + hex32(frame) + " failed");
      return;
    }
  }
  static const int kFrameRegs[] = {UC_ARM_REG_R0, UC_ARM_REG_R1,  UC_ARM_REG_R2,
                                   UC_ARM_REG_R3, UC_ARM_REG_R12, UC_ARM_REG_LR};
  for (int i = 0; i < 6; ++i) set_reg(kFrameRegs[i], words[i]);
  if (fp_frame) {
    for (int i = 0; i < 16; ++i) {
      float f;
      std::memcpy(&f, &words[8 + i], 4);
      uc_reg_write(uc_, UC_ARM_REG_S0 + i, &f);
    }
    set_reg(UC_ARM_REG_FPSCR, words[24]);
  }
  const uint32_t xpsr = words[7];
  const uint32_t new_sp = frame + size + ((xpsr & kXpsrAlign) ? 4 : 0);
  if (use_psp) set_special(UC_ARM_REG_PSP, new_sp);
  else set_special(UC_ARM_REG_MSP, new_sp);

  const uint32_t control = special(UC_ARM_REG_CONTROL);
  uint32_t next = control & ~(kControlSpsel | kControlFpca);
  if (fp_frame) next |= kControlFpca;
  if (to_thread) {
    if (use_psp) next |= kControlSpsel;
    set_reg(UC_ARM_REG_IPSR, 0);
    refresh_mode();
    ipsr_ = 0;
    if (control & kControlNPriv) {
      set_reg(UC_ARM_REG_IPSR, 1);
      refresh_mode();
      set_reg(UC_ARM_REG_CONTROL, next & ~kControlNPriv);
      set_reg(UC_ARM_REG_IPSR, 0);
      refresh_mode();
    }
    set_reg(UC_ARM_REG_CONTROL, next);
  } else {
    set_reg(UC_ARM_REG_CONTROL, next);
    ipsr_ = xpsr & 0x1FF;
    set_reg(UC_ARM_REG_IPSR, ipsr_);
  }
  set_reg(UC_ARM_REG_XPSR_NZCVQG, xpsr);
  refresh_mode();
  set_reg(UC_ARM_REG_PC, words[6] | 1);
  head_ = 0;
  // Tail-chaining: something pending may now be takeable.
  const int n = nvic_.highest_pending();
  if (n && nvic_.group_priority(nvic_.priority(n)) < execution_priority()) force_stop();
}

void Simulator::Impl::raise_sync(int n, uint32_t return_pc, uint32_t cfsr, uint32_t hfsr) {
  trap_ = Trap::kSyncException;
  sync_exception_ = n;
  trap_pc_ = return_pc;
  sync_cfsr_ = cfsr;
  sync_hfsr_ = hfsr;
  force_stop();
}

void Simulator::Impl::take_pending() {
  for (int guard = 0; guard < kExcCount; ++guard) {
    const int n = nvic_.highest_pending();
    if (!n) return;
    if (nvic_.group_priority(nvic_.priority(n)) >= execution_priority()) return;
    enter_exception(n, reg(UC_ARM_REG_PC));
    if (halted_) return;
  }
}

bool Simulator::Impl::can_be_preempted() {
  const int exec = execution_priority();
  for (int n = 2; n < kExcCount; ++n) {
    if (n == kExcSysTick) {
      const uint32_t on = SysTick::kCtrlEnable | SysTick::kCtrlTickInt;
      if ((systick_.ctrl() & on) != on && !nvic_.pending(n)) continue;
    } else if (n < 16) {
      if (!nvic_.pending(n)) continue;  // only software could pend it
    } else if (!nvic_.enabled(n)) {
      continue;
    }
    if (nvic_.group_priority(nvic_.priority(n)) < exec) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Hooks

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
  if (p) std::memcpy(code.data(), p, size);
  else uc_mem_read(uc_, addr, code.data(), size);
  e->info = thumb::analyse(code.data(), size);
  e->idle_misses = 0;
  return *e;
}

void Simulator::Impl::on_block(uint32_t addr, uint32_t size) {
  if (sp_check_) {
    sp_check_ = false;
    const uint32_t sp = reg(UC_ARM_REG_SP);
    if (sp < stack_min_) stack_min_ = sp;
  }
  BlockEntry& e = block_entry(addr, size);
  const thumb::BlockInfo& b = e.info;
  block_addr_ = addr;
  block_start_cycles_ = cycles_;
  cycles_ += b.instructions;
  if (b.lowers_sp) sp_check_ = true;
  if (masked_pending_) {
    // An exception waits for PRIMASK or BASEPRI to drop; stop once it has.
    const int n = nvic_.highest_pending();
    if (!n) masked_pending_ = false;
    else if (nvic_.group_priority(nvic_.priority(n)) < execution_priority()) deadline_ = 0;
  }
  if (cycles_ >= deadline_ && deadline_passed(addr, b)) return;
  if (ipsr_) handler_cycles_ += b.instructions;
  if (!profiled_.empty()) profile_step(addr, b.instructions);
  // Skipping a waiting loop ahead would move a breakpoint inside it later.
  if (!code_mode_ && breakpoints_.empty() && cycles_ < deadline_) idle_step(addr, e);
}

bool Simulator::Impl::deadline_passed(uint32_t addr, const thumb::BlockInfo& b) {
  // Stop before the first block that starts at or after the deadline, so a
  // block that straddles it still runs and every run makes progress. The
  // stop sends the PC to the trap address: the block does not run, and is
  // counted again when the run resumes at its start.
  if (cycles_ - b.instructions < deadline_) return false;
  // Never stop inside an IT block: a resumed run would lose its conditions.
  if (reg(UC_ARM_REG_ITSTATE) & 0xF) return false;
  cycles_ -= b.instructions;
  if (trap_ == Trap::kNone) trap_ = Trap::kStop;
  trap_to(addr);
  return true;
}

void Simulator::Impl::take_snapshot(Snapshot& s, bool with_fp) {
  static int ids[17] = {UC_ARM_REG_R0,  UC_ARM_REG_R1,  UC_ARM_REG_R2,  UC_ARM_REG_R3,
                        UC_ARM_REG_R4,  UC_ARM_REG_R5,  UC_ARM_REG_R6,  UC_ARM_REG_R7,
                        UC_ARM_REG_R8,  UC_ARM_REG_R9,  UC_ARM_REG_R10, UC_ARM_REG_R11,
                        UC_ARM_REG_R12, UC_ARM_REG_SP,  UC_ARM_REG_LR,  UC_ARM_REG_APSR,
                        UC_ARM_REG_PRIMASK};
  void* ptrs[17];
  for (int i = 0; i < 17; ++i) ptrs[i] = &s.core[i];
  uc_reg_read_batch(uc_, ids, ptrs, 17);
  s.has_fp = with_fp;
  if (with_fp) {
    for (int i = 0; i < 32; ++i) uc_reg_read(uc_, UC_ARM_REG_S0 + i, &s.fp[i]);
    s.fp[32] = reg(UC_ARM_REG_FPSCR);
  }
}

void Simulator::Impl::start_pass(const thumb::BlockInfo& b, uint32_t misses) {
  cycle_stores_ = b.stores;
  cycle_fp_ = b.fp;
  head_volatile_ = volatile_reads_;
  head_mmio_ = mmio_reads_;
  head_cycles_ = cycles_;
  head_snapshot_valid_ = false;
  if (b.stores) return;
  // A loop seen changing pass after pass is compared ever more rarely.
  const uint32_t m = std::min<uint32_t>(misses, 14);
  if (m > 2 && (head_visits_ & ((1u << (m - 2)) - 1)) != 0) return;
  take_snapshot(head_snapshot_, cycle_fp_);
  head_snapshot_valid_ = true;
}

void Simulator::Impl::idle_step(uint32_t addr, BlockEntry& e) {
  const thumb::BlockInfo& b = e.info;
  ring_[ring_pos_++ & 15] = addr;
  if (addr == head_) {
    blocks_since_head_ = 0;
    ++head_visits_;
    const bool clean = !cycle_stores_ && volatile_reads_ == head_volatile_;
    if (clean && head_snapshot_valid_) {
      Snapshot now;
      take_snapshot(now, cycle_fp_ || b.fp);
      if (now == head_snapshot_) {
        // The same state as one pass ago: nothing but an event can change it.
        e.idle_misses = 0;
        const uint64_t period = cycles_ - head_cycles_;
        const bool reads_devices = mmio_reads_ != head_mmio_;
        // A terminal on the pseudo-terminal may send at any time.
        const bool input_possible = reads_devices && pty_master_ >= 0;
        if (!can_be_preempted() && !input_possible &&
            (!reads_devices || next_device_event() == kNever)) {
          halt(addr, reads_devices
                         ? "no progress possible: polling a peripheral that nothing will change"
                         : "no progress possible: a loop that nothing can pre-empt or change");
          return;
        }
        if (deadline_ == kNever) {
          halt(addr, "no progress possible: waiting for an event that can never come");
          return;
        }
        if (period > 0 && deadline_ > cycles_) {
          const uint64_t passes = (deadline_ - cycles_) / period;
          cycles_ += passes * period;
        }
        head_cycles_ = cycles_;
        head_mmio_ = mmio_reads_;
        return;
      }
      ++e.idle_misses;
    }
    start_pass(b, e.idle_misses);
    return;
  }
  cycle_stores_ |= b.stores;
  cycle_fp_ |= b.fp;
  if (head_ && ++blocks_since_head_ <= 8) return;
  // Look for a short cycle ending here: this block seen within the last 8.
  for (uint32_t k = 2; k <= 9; ++k) {
    if (ring_[(ring_pos_ - k) & 15] == addr) {
      head_ = addr;
      blocks_since_head_ = 0;
      head_visits_ = 0;
      start_pass(b, e.idle_misses);
      return;
    }
  }
}

void Simulator::Impl::on_code(uint32_t addr) {
  if (debugging() && debug_check(addr)) return;
  if (scb_.fpu_accessible()) return;
  const uint8_t* p = host_pointer(addr, 4);
  uint16_t hw[2] = {0, 0};
  if (p) std::memcpy(hw, p, 4);
  else uc_mem_read(uc_, addr, hw, 4);
  if (!thumb::is_32bit(hw[0]) || !thumb::is_fp(hw[0], hw[1])) return;
  // The FPU is disabled: the instruction raises a UsageFault (NOCP) instead.
  raise_sync(kExcUsageFault, addr, Scb::kNoCp);
  trap_to(addr);
}

// Called before each instruction while debugging; true when the run stops
// here.
bool Simulator::Impl::debug_check(uint32_t addr) {
  const bool first = run_instructions_seen_ == 0;
  if (!first) {
    if (stepping_) {
      debug_stop(addr, StopReason::kStep);
      return true;
    }
    if (watch_pending_) {
      debug_stop(addr, StopReason::kWatchpoint);
      return true;
    }
  }
  if (breakpoints_.count(addr) && !(first && addr == run_start_pc_)) {
    debug_stop(addr, StopReason::kBreakpoint);
    return true;
  }
  ++run_instructions_seen_;
  skip_start_breakpoint_ = false;
  return false;
}

// A breakpoint's own hook, while no code hook checks every instruction.
void Simulator::Impl::on_breakpoint(uint32_t addr) {
  if (code_mode_ && debugging()) return;  // debug_check sees it
  if (skip_start_breakpoint_ && addr == run_start_pc_) {
    skip_start_breakpoint_ = false;
    return;
  }
  skip_start_breakpoint_ = false;
  debug_stop(addr, StopReason::kBreakpoint);
}

// Ends the run before the instruction at addr, inside the current block: the
// block was counted whole at its start, so count only what ran of it.
void Simulator::Impl::debug_stop(uint32_t addr, StopReason why) {
  const uint32_t len = addr - block_addr_;
  std::vector<uint8_t> code(len);
  if (const uint8_t* p = host_pointer(block_addr_, len)) std::memcpy(code.data(), p, len);
  else uc_mem_read(uc_, block_addr_, code.data(), len);
  cycles_ = block_start_cycles_ + thumb::analyse(code.data(), len).instructions;
  debug_stopped_ = true;
  debug_stop_reason_ = why;
  if (trap_ == Trap::kNone) trap_ = Trap::kStop;
  trap_to(addr);
}

void Simulator::Impl::on_watch(uint32_t addr, uint32_t size, bool write) {
  for (const WatchRange& w : watches_) {
    if (addr >= w.addr + w.len || addr + size <= w.addr) continue;
    const bool match = w.kind == Simulator::Watch::kAccess ||
                       (write ? w.kind == Simulator::Watch::kWrite : w.kind == Simulator::Watch::kRead);
    if (!match) continue;
    watch_pending_ = true;
    watch_hit_ = {addr, w.kind};
    return;
  }
}

void Simulator::Impl::on_interrupt(uint32_t intno) {
  const uint32_t pc = reg(UC_ARM_REG_PC);
  switch (intno) {
    case kQemuExceptionExit:
      exception_return(pc | 1);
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
  if (!known) {
    report("unexpected CPU exception " + std::to_string(intno) + " at " + hex32(pc));
    raise_sync(kExcHardFault, pc, 0, 0);
  }
  trap_to(pc);
}

bool Simulator::Impl::on_invalid_instruction() {
  const uint32_t pc = reg(UC_ARM_REG_PC);
  uint16_t hw[2] = {0, 0};
  uc_mem_read(uc_, pc, hw, 4);
  // Hints the emulator does not know: WFE, YIELD, SEV (16- and 32-bit).
  if (hw[0] == 0xBF10 || hw[0] == 0xBF20 || hw[0] == 0xBF40) {
    set_reg(UC_ARM_REG_PC, (pc + 2) | 1);
    return true;
  }
  if (hw[0] == 0xF3AF && (hw[1] == 0x8001 || hw[1] == 0x8002 || hw[1] == 0x8004)) {
    set_reg(UC_ARM_REG_PC, (pc + 4) | 1);
    return true;
  }
  raise_sync(kExcUsageFault, pc, Scb::kUndefInstr);
  trap_to(pc);
  return true;
}

void Simulator::Impl::semihost(uint32_t pc) {
  const uint32_t op = reg(UC_ARM_REG_R0), arg = reg(UC_ARM_REG_R1);
  uint32_t result = 0;
  auto emit = [&](const std::string& text) {
    semihost_out_ += text;
    if (semihost_sink_) semihost_sink_(text);
  };
  auto read_string = [&](uint32_t a, uint32_t max) {
    std::string s;
    for (uint32_t i = 0; i < max; ++i) {
      uint8_t c = 0;
      if (uc_mem_read(uc_, a + i, &c, 1) != UC_ERR_OK || c == 0) break;
      s.push_back(static_cast<char>(c));
    }
    return s;
  };
  switch (op) {
    case kSysWriteC: {
      uint8_t c = 0;
      uc_mem_read(uc_, arg, &c, 1);
      emit(std::string(1, static_cast<char>(c)));
      break;
    }
    case kSysWrite0:
      emit(read_string(arg, 1u << 16));
      break;
    case kSysWrite: {
      uint32_t block[3] = {};
      uc_mem_read(uc_, arg, block, sizeof block);
      std::string s(block[2], '\0');
      if (block[2] && uc_mem_read(uc_, block[1], s.data(), block[2]) == UC_ERR_OK) emit(s);
      result = 0;
      break;
    }
    case kSysClock:
      result = static_cast<uint32_t>(now_ps() / (10 * kPsPerMs));
      break;
    case kSysExit:
    case kSysExitExtended: {
      uint32_t code = 1;
      uint32_t block[2] = {};
      if (op == kSysExit && arg == kAdpStoppedApplicationExit) {
        code = 0;
      } else if (uc_mem_read(uc_, arg, block, sizeof block) == UC_ERR_OK &&
                 block[0] == kAdpStoppedApplicationExit) {
        code = block[1];
      }
      exit_code_ = static_cast<int>(code);
      exited_ = true;
      trap_ = Trap::kSemihostExit;
      set_reg(UC_ARM_REG_PC, (pc + 2) | 1);
      trap_to(pc + 2);
      force_stop();
      return;
    }
    default:
      result = 0xFFFFFFFF;
      break;
  }
  set_reg(UC_ARM_REG_R0, result);
  set_reg(UC_ARM_REG_PC, (pc + 2) | 1);
}

// ---------------------------------------------------------------------------
// Profiling and the pseudo-terminal

void Simulator::Impl::profile_step(uint32_t addr, uint32_t instructions) {
  const uint64_t before = cycles_ - instructions;  // this block is not part of a call ending here
  while (!profile_stack_.empty() && addr == profile_stack_.back().return_addr) {
    const ProfileFrame& f = profile_stack_.back();
    if (reg(UC_ARM_REG_SP) < f.sp) break;  // a deeper, recursive call returning
    uint64_t n = before - f.start_cycles;
    if (!f.in_handler) n -= handler_cycles_ - f.start_handler_cycles;
    profiled_[f.function].calls.push_back(n);
    profile_stack_.pop_back();
  }
  for (std::size_t i = 0; i < profiled_.size(); ++i) {
    if (profiled_[i].start != addr) continue;
    profile_stack_.push_back({i, reg(UC_ARM_REG_LR) & ~1u, reg(UC_ARM_REG_SP), before,
                              handler_cycles_, ipsr_ != 0});
  }
}

void Simulator::Impl::poll_pty() {
  if (pty_master_ < 0) return;
  uint8_t buf[256];
  const ssize_t n = ::read(pty_master_, buf, sizeof buf);
  if (n > 0) board_.send(now_ps(), std::vector<uint8_t>(buf, buf + n));
}

// ---------------------------------------------------------------------------
// The run loop

void Simulator::Impl::run_slice(const RunLimits& limits) {
  // Terminal input first: its bytes are events this slice must stop for.
  poll_pty();
  const uint64_t now = now_ps();
  uint64_t until = std::min(next_device_event(), limits.time_ps);
  if (limits.realtime || pty_master_ >= 0) until = std::min(until, now + 10 * kPsPerMs);
  deadline_ = cycle_of_time(until);
  if (deadline_ != kNever && deadline_ <= cycles_) deadline_ = cycles_ + 1;
  if (limits.slice_cycles) deadline_ = std::min(deadline_, cycles_ + limits.slice_cycles);

  if (limits.realtime) {
    // Keep simulated time no more than a little ahead of the wall clock.
    if (!realtime_started_) {
      realtime_started_ = true;
      realtime_wall_ = std::chrono::steady_clock::now();
      realtime_sim_ = now;
    }
    const uint64_t start_sim = realtime_sim_;
    const auto wall = std::chrono::steady_clock::now() - realtime_wall_;
    const uint64_t wall_ps = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()) * kPsPerNs;
    if (now - start_sim > wall_ps + 5 * kPsPerMs) {
      std::this_thread::sleep_for(std::chrono::nanoseconds((now - start_sim - wall_ps) / kPsPerNs));
    } else if (wall_ps > now - start_sim + 100 * kPsPerMs) {
      // Far behind the wall clock (a debugger held the core, or the host
      // is slow): pace from here instead of racing to catch up.
      realtime_wall_ = std::chrono::steady_clock::now();
      realtime_sim_ = now;
    }
  }

  const int n = nvic_.highest_pending();
  masked_pending_ = n != 0;

  trap_ = Trap::kNone;
  unmapped_valid_ = false;
  // Devices acted since the last run: a loop seen idle before may not be now.
  head_ = 0;
  const uint32_t pc = reg(UC_ARM_REG_PC);
  translated_ = true;
  const uc_err err = uc_emu_start(uc_, pc | 1, kTrapAddress, 0, 0);

  if (err == UC_ERR_OK || trap_ != Trap::kNone) {
    if (trap_ != Trap::kNone && trap_ != Trap::kHalt) set_reg(UC_ARM_REG_PC, trap_pc_ | 1);
    if (trap_ == Trap::kSyncException)
      take_fault(sync_exception_, trap_pc_, sync_cfsr_, sync_hfsr_, "fault");
    return;
  }
  const uint32_t fault_pc = reg(UC_ARM_REG_PC);
  if (unmapped_valid_ || err == UC_ERR_READ_UNMAPPED || err == UC_ERR_WRITE_UNMAPPED ||
      err == UC_ERR_FETCH_UNMAPPED || err == UC_ERR_WRITE_PROT || err == UC_ERR_FETCH_PROT) {
    // Nothing behind the address, or flash written: a bus error.
    const bool fetch = unmapped_type_ == UC_MEM_FETCH_UNMAPPED ||
                       unmapped_type_ == UC_MEM_FETCH_PROT || err == UC_ERR_FETCH_UNMAPPED;
    if (!fetch) scb_.set_bfar(unmapped_addr_);
    take_fault(kExcBusFault, fault_pc, fetch ? Scb::kIbusErr : Scb::kPreciseErr | Scb::kBfarValid,
               0, "bus fault at " + hex32(unmapped_addr_));
    return;
  }
  if (err == UC_ERR_INSN_INVALID) {
    take_fault(kExcUsageFault, fault_pc, Scb::kUndefInstr, 0, "undefined instruction");
    return;
  }
  report(std::string("CPU emulator stopped: ") + uc_strerror(err) + " at " + hex32(fault_pc));
  halt(fault_pc, std::string("emulator error: ") + uc_strerror(err));
}

void Simulator::Impl::take_fault(int exc, uint32_t pc, uint32_t cfsr, uint32_t hfsr,
                                 const std::string& what) {
  scb_.add_cfsr(cfsr);
  scb_.add_hfsr(hfsr);
  const int exec = execution_priority();
  int target = exc;
  // A fault whose handler is off, or that cannot pre-empt, escalates.
  if (exc != kExcHardFault &&
      (!nvic_.enabled(exc) || nvic_.group_priority(nvic_.priority(exc)) >= exec)) {
    target = kExcHardFault;
    scb_.add_hfsr(Scb::kForced);
  }
  if (target == kExcHardFault && exec <= -1) {
    lockup(what + " inside a handler of priority " + std::to_string(exec));
    return;
  }
  enter_exception(target, pc);
}

RunResult Simulator::Impl::run(const RunLimits& limits) {
  line_limit_ = limits.lines ? lines_ + limits.lines : 0;
  RunResult r;
  stepping_ = limits.step;
  run_instructions_seen_ = 0;
  run_start_pc_ = reg(UC_ARM_REG_PC) & ~1u;
  watch_pending_ = false;
  debug_stopped_ = false;
  skip_start_breakpoint_ = breakpoints_.count(run_start_pc_) > 0;
  if (flash_changed_) {
    flash_changed_ = false;
    for (BlockEntry& e : flash_blocks_) e.info.size = 0;
    drop_all_translations();
  }
  struct StepEnd {
    Impl& s;
    ~StepEnd() { s.stepping_ = false; }
  } step_end{*this};
  for (;;) {
    service(now_ps());
    if (exited_) {
      r.reason = StopReason::kSemihostExit;
      r.exit_code = exit_code_;
      return r;
    }
    if (halted_) {
      r.reason = StopReason::kHalted;
      return r;
    }
    if (line_limit_ && lines_ >= line_limit_) {
      r.reason = StopReason::kLineLimit;
      return r;
    }
    if (now_ps() >= limits.time_ps) {
      r.reason = StopReason::kTimeLimit;
      return r;
    }
    if (code_mode_ != wants_code_mode()) set_code_mode(wants_code_mode());
    take_pending();
    if (halted_) continue;
    // An exception taken first: the breakpoint at the start is met later.
    if (skip_start_breakpoint_ && (reg(UC_ARM_REG_PC) & ~1u) != run_start_pc_)
      skip_start_breakpoint_ = false;
    run_slice(limits);
    if (debug_stopped_) {
      r.reason = debug_stop_reason_;
      return r;
    }
    // The watched access, or the step, was the last instruction of the run.
    if (watch_pending_) {
      r.reason = StopReason::kWatchpoint;
      return r;
    }
    if (limits.step && (run_instructions_seen_ > 0 || trap_ == Trap::kSyncException)) {
      r.reason = StopReason::kStep;
      return r;
    }
    if (trap_ == Trap::kHalt && sync_exception_ == -1) {
      // System reset request.
      trap_ = Trap::kNone;
      reset(false);
    }
  }
}

// ---------------------------------------------------------------------------
// Observation

RegisterDump Simulator::Impl::all_registers() const {
  RegisterDump out;
  for (const Device* d : devices_) d->dump(out);
  return out;
}

nlohmann::json Simulator::Impl::state(const std::vector<std::string>& symbols) const {
  auto& self = const_cast<Impl&>(*this);
  nlohmann::json j;
  const uint32_t pc = halted_ ? halt_pc_ : (self.reg(UC_ARM_REG_PC) & ~1u);
  j["time_ns"] = now_ps() / kPsPerNs;
  j["instructions"] = cycles_;
  j["hclk_hz"] = clocks_.hclk_hz;
  j["pc"] = hex32(pc);
  j["function"] = elf_.function_at(pc);
  j["halted"] = halted_;
  j["halt_reason"] = halt_reason_;
  j["primask"] = self.special(UC_ARM_REG_PRIMASK) & 1;
  j["ipsr"] = ipsr_;
  j["stack_min"] = hex32(stack_min_);
  nlohmann::json syms = nlohmann::json::object();
  for (const std::string& name : symbols) {
    auto it = elf_.symbols.find(name);
    uint32_t v = 0;
    if (it != elf_.symbols.end() && read_mem32(it->second.value, v)) syms[name] = v;
    else syms[name] = nullptr;
  }
  j["symbols"] = syms;
  nlohmann::json regs = nlohmann::json::object();
  for (const auto& [name, value] : all_registers()) regs[name] = hex32(value);
  j["registers"] = regs;
  j["faults_seen"] = faults_seen_;
  j["led"] = board_.led();
  nlohmann::json leds = nlohmann::json::array();
  for (const auto& e : board_.led_events())
    leds.push_back({{"time_ns", e.time_ps / kPsPerNs}, {"on", e.on}});
  j["led_events"] = leds;
  if (!profiled_.empty()) {
    nlohmann::json prof = nlohmann::json::array();
    for (const ProfileEntry& p : profile_summary(profiled_))
      prof.push_back({{"function", p.function}, {"calls", p.calls}, {"min", p.min},
                      {"median", p.median}, {"max", p.max}});
    j["profile"] = prof;
  }
  return j;
}

// ---------------------------------------------------------------------------
// Public interface

Simulator::Simulator(const std::string& elf_path) : impl_(std::make_unique<Impl>(elf_path)) {}
Simulator::~Simulator() = default;

RunResult Simulator::run(const RunLimits& limits) { return impl_->run(limits); }
void Simulator::on_console(std::function<void(uint64_t, uint8_t)> sink) {
  impl_->console_sink_ = std::move(sink);
}
const std::string& Simulator::console() const { return impl_->console_; }
const std::string& Simulator::semihost_output() const { return impl_->semihost_out_; }
void Simulator::on_semihost(std::function<void(const std::string&)> sink) {
  impl_->semihost_sink_ = std::move(sink);
}
uint64_t Simulator::time_ns() const { return impl_->now_ps() / kPsPerNs; }
uint64_t Simulator::instructions() const { return impl_->cycles_; }
uint32_t Simulator::hclk_hz() const { return impl_->clocks_.hclk_hz; }
uint32_t Simulator::pc() const {
  return impl_->halted_ ? impl_->halt_pc_ : (impl_->reg(UC_ARM_REG_PC) & ~1u);
}
bool Simulator::halted() const { return impl_->halted_; }
const std::string& Simulator::halt_reason() const { return impl_->halt_reason_; }
bool Simulator::primask() const { return impl_->special(UC_ARM_REG_PRIMASK) & 1; }
uint32_t Simulator::ipsr() const { return impl_->ipsr_; }
uint32_t Simulator::stack_min() const { return impl_->stack_min_; }
const std::vector<std::string>& Simulator::faults_seen() const { return impl_->faults_seen_; }
std::string Simulator::function_at(uint32_t address) const {
  return impl_->elf_.function_at(address);
}
std::optional<uint32_t> Simulator::symbol(const std::string& name) const {
  auto it = impl_->elf_.symbols.find(name);
  if (it == impl_->elf_.symbols.end()) return std::nullopt;
  return it->second.value;
}
std::optional<uint32_t> Simulator::read_word(uint32_t address) const {
  uint32_t v = 0;
  if (!impl_->read_mem32(address, v)) return std::nullopt;
  return v;
}
void Simulator::add_breakpoint(uint32_t address) {
  Impl& s = *impl_;
  const uint32_t a = address & ~1u;
  if (s.breakpoints_.count(a)) return;
  uc_hook h = 0;
  uc_hook_add(s.uc_, &h, UC_HOOK_CODE, reinterpret_cast<void*>(hook_breakpoint), &s, a, a);
  s.breakpoints_[a] = h;
  // Code translated before the hook existed would not call it; the alias at
  // 0 runs the same flash.
  s.drop_translations(a, a + 4);
  if (a - kFlashBase < kFlashSize) s.drop_translations(a - kFlashBase, a - kFlashBase + 4);
  if (a < kFlashSize) s.drop_translations(a + kFlashBase, a + kFlashBase + 4);
}
bool Simulator::remove_breakpoint(uint32_t address) {
  Impl& s = *impl_;
  auto it = s.breakpoints_.find(address & ~1u);
  if (it == s.breakpoints_.end()) return false;
  uc_hook_del(s.uc_, it->second);
  s.breakpoints_.erase(it);
  return true;
}
void Simulator::add_watchpoint(uint32_t address, uint32_t length, Watch kind) {
  Impl& s = *impl_;
  Impl::WatchRange w{address, std::max<uint32_t>(length, 1), kind, 0};
  const int type = kind == Watch::kWrite  ? UC_HOOK_MEM_WRITE
                   : kind == Watch::kRead ? UC_HOOK_MEM_READ
                                          : UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE;
  // Accesses of up to 8 bytes that start before the range still overlap it.
  const uint64_t begin = address >= 7 ? address - 7 : 0;
  uc_hook_add(s.uc_, &w.hook, type, reinterpret_cast<void*>(hook_watch), &s, begin,
              static_cast<uint64_t>(address) + w.len - 1);
  s.watches_.push_back(w);
  // Code translated before the hook existed would not call it.
  s.drop_all_translations();
}
bool Simulator::remove_watchpoint(uint32_t address, uint32_t length, Watch kind) {
  Impl& s = *impl_;
  for (auto it = s.watches_.begin(); it != s.watches_.end(); ++it) {
    if (it->addr == address && it->len == std::max<uint32_t>(length, 1) && it->kind == kind) {
      uc_hook_del(s.uc_, it->hook);
      s.watches_.erase(it);
      s.drop_all_translations();
      return true;
    }
  }
  return false;
}
Simulator::WatchHit Simulator::last_watch_hit() const { return impl_->watch_hit_; }

namespace {
constexpr int kCoreRegIds[16] = {UC_ARM_REG_R0, UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                                 UC_ARM_REG_R4, UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                                 UC_ARM_REG_R8, UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                                 UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR, UC_ARM_REG_PC};
constexpr int kSpecialRegIds[6] = {UC_ARM_REG_MSP,     UC_ARM_REG_PSP,      UC_ARM_REG_PRIMASK,
                                   UC_ARM_REG_BASEPRI, UC_ARM_REG_FAULTMASK, UC_ARM_REG_CONTROL};
constexpr uint32_t kApsrFlags = 0xF80F0000u;  // N Z C V Q and GE[3:0]
}  // namespace

std::optional<uint32_t> Simulator::core_register(int n) const {
  Impl& s = *impl_;
  if (n >= 0 && n < 15) return s.reg(kCoreRegIds[n]);
  if (n == 15) return s.reg(UC_ARM_REG_PC) & ~1u;
  if (n == 16) {
    // Flags, the IT state in EPSR, T, and the exception number.
    const uint32_t it = s.reg(UC_ARM_REG_ITSTATE) & 0xFF;
    return (s.reg(UC_ARM_REG_XPSR_NZCVQG) & kApsrFlags) | kXpsrT | ((it & 3u) << 25) |
           ((it >> 2) << 10) | s.ipsr_;
  }
  if (n >= 17 && n <= 22) return s.special(kSpecialRegIds[n - 17]);
  if (n == 23) return s.reg(UC_ARM_REG_FPSCR);
  if (n >= 32 && n < 64) return s.reg(UC_ARM_REG_S0 + (n - 32));
  return std::nullopt;
}

bool Simulator::set_core_register(int n, uint32_t v) {
  Impl& s = *impl_;
  if (n >= 0 && n < 15) s.set_reg(kCoreRegIds[n], v);
  else if (n == 15) s.set_reg(UC_ARM_REG_PC, v & ~1u);
  else if (n == 16) s.set_reg(UC_ARM_REG_XPSR_NZCVQG, v & kApsrFlags);
  else if (n >= 17 && n <= 22) s.set_special(kSpecialRegIds[n - 17], v);
  else if (n == 23) s.set_reg(UC_ARM_REG_FPSCR, v);
  else if (n >= 32 && n < 64) s.set_reg(UC_ARM_REG_S0 + (n - 32), v);
  else return false;
  if (n == 16 || n == 22) s.refresh_mode();
  return true;
}

bool Simulator::read_memory(uint32_t address, uint8_t* out, uint32_t length) {
  Impl& s = *impl_;
  if (const uint8_t* p = s.host_pointer(address, length)) {
    std::memcpy(out, p, length);
    return true;
  }
  for (uint32_t i = 0; i < length;) {
    const uint32_t a = address + i;
    Impl::Window* w = s.device_window(a);
    if (w) {
      // Device registers answer whole words.
      const uint32_t word = static_cast<uint32_t>(mmio_read(s.uc_, (a & ~3u) - w->base, 4, w));
      for (uint32_t b = a & 3u; b < 4 && i < length; ++b, ++i) out[i] = (word >> (8 * b)) & 0xFF;
      continue;
    }
    if (const uint8_t* p = s.host_pointer(a, 1)) out[i] = *p;
    else if (uc_mem_read(s.uc_, a, &out[i], 1) != UC_ERR_OK) return false;
    ++i;
  }
  return true;
}

bool Simulator::write_memory(uint32_t address, const uint8_t* data, uint32_t length) {
  Impl& s = *impl_;
  if (uint8_t* p = s.host_pointer(address, length)) {
    std::memcpy(p, data, length);
    const bool flash = !(address >= kSramBase && address - kSramBase < kSramSize);
    if (flash) s.flash_changed_ = true;
    else s.drop_translations(address, address + length);
    return true;
  }
  Impl::Window* w = s.device_window(address);
  if (w && (length == 1 || length == 2 || length == 4) && address % length == 0) {
    uint32_t v = 0;
    std::memcpy(&v, data, length);
    mmio_write(s.uc_, address - w->base, length, v, w);
    return true;
  }
  return false;
}

void Simulator::reset() { impl_->reset(false); }

RegisterDump Simulator::registers() const { return impl_->all_registers(); }
std::optional<uint32_t> Simulator::register_value(const std::string& name) const {
  for (const auto& [n, v] : impl_->all_registers())
    if (n == name) return v;
  return std::nullopt;
}
std::string Simulator::state_json(const std::vector<std::string>& symbols) const {
  return impl_->state(symbols).dump(2);
}

void Simulator::press_button(uint64_t at_ps, uint64_t duration_ps) {
  impl_->board_.press_button(at_ps, duration_ps);
}
void Simulator::send_console(uint64_t at_ps, const std::string& bytes) {
  impl_->board_.send(at_ps, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
bool Simulator::led() const { return impl_->board_.led(); }
std::vector<Simulator::LedEvent> Simulator::led_events() const {
  std::vector<LedEvent> out;
  for (const auto& e : impl_->board_.led_events()) out.push_back({e.time_ps / kPsPerNs, e.on});
  return out;
}

std::string Simulator::open_pty() {
  Impl& s = *impl_;
  if (s.pty_master_ >= 0) return ptsname(s.pty_master_);
  const int m = posix_openpt(O_RDWR | O_NOCTTY);
  if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
    if (m >= 0) close(m);
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  const std::string path = ptsname(m);
  // Keep the terminal side open and raw, so bytes pass unchanged and the
  // board side works before and between clients.
  const int sl = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  if (sl >= 0) {
    termios t{};
    if (tcgetattr(sl, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(sl, TCSANOW, &t);
    }
  }
  fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
  s.pty_master_ = m;
  s.pty_slave_ = sl;
  return path;
}

const std::vector<std::string>& Simulator::fault_names() {
  static const std::vector<std::string> names = {"hsi-not-ready", "pll-no-lock",
                                                 "clock-switch-stuck", "vos-not-ready"};
  return names;
}

bool Simulator::inject_fault(const std::string& name) {
  Impl& s = *impl_;
  if (name == "hsi-not-ready") s.rcc_.inject_fault(RccFault::kHsiNotReady);
  else if (name == "pll-no-lock") s.rcc_.inject_fault(RccFault::kPllNoLock);
  else if (name == "clock-switch-stuck") s.rcc_.inject_fault(RccFault::kClockSwitchStuck);
  else if (name == "vos-not-ready") s.pwr_.inject_fault_vos_not_ready();
  else return false;
  s.force_stop();
  return true;
}

bool Simulator::profile(const std::string& function) {
  uint32_t start = 0, size = 0;
  if (!impl_->elf_.find_function(function, start, size)) return false;
  impl_->profiled_.push_back({function, start, {}});
  return true;
}

std::vector<Simulator::ProfileEntry> profile_summary(
    const std::vector<Simulator::Impl::ProfiledFunction>& functions) {
  using ProfileEntry = Simulator::ProfileEntry;
  std::vector<ProfileEntry> out;
  for (const auto& f : functions) {
    ProfileEntry e;
    e.function = f.name;
    e.calls = f.calls.size();
    if (!f.calls.empty()) {
      std::vector<uint64_t> v = f.calls;
      std::sort(v.begin(), v.end());
      e.min = v.front();
      e.max = v.back();
      e.median = v[v.size() / 2];
    }
    out.push_back(e);
  }
  return out;
}

std::vector<Simulator::ProfileEntry> Simulator::profile_results() const {
  return profile_summary(impl_->profiled_);
}

}  // namespace f411
