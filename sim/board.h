// The board inside the simulator: Unicorn as the instruction-set emulator,
// and around it the memory map, the exception model of the ARMv7-M
// architecture, virtual time and the device models.
//
// Simulator::Impl is declared here and implemented per concern:
//   simulator.cpp       construction and wiring of the chip, reset, the public interface
//   emulator_hooks.cpp  Unicorn callbacks, memory map, device and bit-band windows,
//                       core register access, translated blocks, code-hook mode
//   exceptions.cpp      entry, return, faults, escalation, pending, lockup and halt
//   scheduler.cpp       time, cycle counting, device service, the run loop, realtime pacing
//   idle_loops.cpp      waiting-loop detection and skip-ahead
//   debug_support.cpp   breakpoints, watchpoints, steps, debugger register and memory access
//   semihosting.cpp     semihosting operations
//   profiler.cpp        per-function call profiles
//   terminal.cpp        the console and its pseudo-terminal
//   state_report.cpp    the JSON state report and register dumps
// Internal to the simulator library: only its units include this header.
#pragma once

#include <unicorn/unicorn.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "debug_info.h"
#include "devices/adc.h"
#include "devices/crc.h"
#include "devices/dbgmcu.h"
#include "devices/dma.h"
#include "devices/dwt.h"
#include "devices/eeprom_24c.h"
#include "devices/exti.h"
#include "devices/flash_if.h"
#include "devices/gpio.h"
#include "devices/i2c.h"
#include "devices/itm.h"
#include "devices/iwdg.h"
#include "devices/nucleo_board.h"
#include "devices/nvic.h"
#include "devices/pin_driver.h"
#include "devices/pressure_sensor.h"
#include "devices/pwr.h"
#include "devices/rcc.h"
#include "devices/rtc.h"
#include "devices/scb.h"
#include "devices/spi.h"
#include "devices/spi_flash.h"
#include "devices/syscfg.h"
#include "devices/systick.h"
#include "devices/timer.h"
#include "devices/unimplemented.h"
#include "devices/usart.h"
#include "devices/wwdg.h"
#include "elf_image.h"
#include "fault_report.h"
#include "flash_accel.h"
#include "idle_loops.h"
#include "memory_map.h"
#include "profiler.h"
#include "semihosting.h"
#include "simulator.h"
#include "terminal.h"
#include "thumb.h"
#include "timing.h"

namespace f411 {

// The run stops cleanly when the PC reaches this address (nothing of the
// chip lives there); hooks send the PC here to end a run at once. A program
// that branches there itself gets the instruction bus fault of any empty
// address (run_slice tells the two apart).
constexpr uint32_t kTrapAddress = 0x30000000;

// Regions of the default memory map that instructions cannot be fetched
// from (XN): Peripheral, External device, and the System region (PPB and
// vendor): a fetch there is a MemManage fault (IACCVIOL), not a bus error.
inline bool execute_never(uint32_t addr) {
  return (addr >= 0x40000000u && addr < 0x60000000u) || addr >= 0xA0000000u;
}

// Unicorn's ids of r0-r12, sp, lr and pc, by register number.
constexpr int kCoreRegIds[16] = {UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                                 UC_ARM_REG_R4,  UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                                 UC_ARM_REG_R8,  UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                                 UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR,  UC_ARM_REG_PC};

constexpr uint32_t kControlNPriv = 1u << 0, kControlSpsel = 1u << 1, kControlFpca = 1u << 2;
constexpr uint32_t kXpsrT = 1u << 24, kXpsrAlign = 1u << 9;

inline std::string hex32(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

// Wall-clock pacing (--realtime).
class RealtimePacer {
 public:
  // Called before each emulation run at simulated time `now_ps`; sleeps
  // while simulated time is ahead.
  void pace(uint64_t now_ps);

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point wall_;
  uint64_t sim_ = 0;
};

// The "fault" object of the state report.
nlohmann::json fault_json(const FaultDiagnosis& d);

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
    if (time_.event_time_ps != kNever) return time_.event_time_ps;
    return time_of_cycle(cycles());
  }
  // During a device access: the cycle at which the accessing instruction
  // starts; otherwise the count so far.
  uint64_t cycles() const override {
    return time_.access_cycles != kNever ? time_.access_cycles : time_.cycles;
  }
  const ClockTree& clocks() const override { return clocks_; }
  void pend_exception(int number) override {
    nvic_.set_pending(number, true);
    force_stop();
  }
  void set_clocks(const ClockTree& c) override;
  void reschedule() override {
    devices_changed();
    force_stop();
  }
  void console_byte(uint8_t byte) override;
  void report(const std::string& message) override {
    std::cerr << "f411sim: " << message << std::endl;
  }
  void firmware_fault(const std::string& message) override {
    observed_.faults_seen.push_back(message);
    report("firmware fault: " + message);
  }
  bool dma_read(uint32_t addr, unsigned size, uint32_t& v) override;
  // SRAM shared by the core and the DMA controllers: each DMA access holds
  // it for Dma::kAccessCycles from the end of the one before; a core load or
  // store in a block that starts while it is held waits one cycle, one wait
  // per DMA access at most.
  struct SramShare {
    uint64_t conflicts = 0;     // DMA accesses no core access has met yet
    uint64_t until_cycles = 0;  // the last one holds SRAM until then
  };
  SramShare sram_share_;
  void note_dma_sram_access();
  bool dma_write(uint32_t addr, unsigned size, uint32_t v) override;

  // ---- time (scheduler.cpp) ----
  uint64_t time_of_cycle(uint64_t c) const {
    if (c < time_.seg_cycles) return time_.seg_time_ps;  // before the clock changed
    const unsigned __int128 d = static_cast<unsigned __int128>(c - time_.seg_cycles) * kPsPerS;
    return time_.seg_time_ps + static_cast<uint64_t>(d / clocks_.hclk_hz);
  }
  // First cycle at which the time is at least t.
  uint64_t cycle_of_time(uint64_t t) const {
    if (t == kNever) return kNever;
    if (t <= time_.seg_time_ps) return time_.seg_cycles;
    const unsigned __int128 d =
        static_cast<unsigned __int128>(t - time_.seg_time_ps) * clocks_.hclk_hz;
    const unsigned __int128 c = (d + kPsPerS - 1) / kPsPerS;
    return c > (UINT64_MAX - time_.seg_cycles) ? kNever
                                               : time_.seg_cycles + static_cast<uint64_t>(c);
  }
  // Starts a new clock segment at the present cycle count (HCLK changes).
  void start_segment() {
    time_.seg_time_ps = time_of_cycle(cycles());
    time_.seg_cycles = cycles();
  }
  // Ends the current run at the next block boundary. Stopping the emulator
  // from inside a device access would leave the PC imprecise, and the
  // access would be repeated when the run resumes.
  void force_stop() { time_.deadline = 0; }
  uint64_t next_device_event() const;
  // The earliest device event, and the first device (in timed_devices_
  // order) with it; null when none has one.
  uint64_t earliest_event(Device*& first) const;
  // The earliest event of the timed devices but SysTick, kept between
  // scans: their next events are times they hold, which move only when a
  // device is accessed, acts, or is changed from the host, and each of
  // those calls devices_changed(). (SysTick's follows the cycle count it is
  // asked at, to the picosecond: asked every time.)
  struct EventCache {
    bool valid = false;
    uint64_t earliest = kNever;
    Device* first = nullptr;
  };
  mutable EventCache events_;
  void devices_changed() { events_.valid = false; }
  // Lets every device act on its events up to the present, in time order.
  void service();
  void on_block(uint32_t addr, uint32_t size);
  // The emulator's block hook: on_block, in the same unit so that it inlines.
  static void block_hook(uc_engine* uc, uint64_t addr, uint32_t size, void* user);
  // Whether a run may stop before the block at the present point.
  bool may_stop_before_block() const { return !core_.prev_ends_in_it; }
  // Counts only what ran of the current block, up to addr.
  void count_partial_block(uint32_t addr);
  bool block_ends_in_it(uint32_t addr, uint32_t size, uint8_t start_it);
  // Marks the start of a device access by the current block's instructions:
  // the first access still to come whose address registers point at
  // peripherals (others reach memory), at its cycle in the block.
  void begin_access();
  void end_access() { time_.access_cycles = kNever; }
  // WFI or WFE with SCR.SLEEPDEEP: with PWR_CR.PDDS the chip enters
  // Standby, else Stop (reported once: the peripherals are not stopped).
  void note_deep_sleep();
  bool deep_sleep_reported_ = false;
  // Standby: the core sleeps through every interrupt until a wake-up event
  // (WKUP on PA0 with EWUP, an RTC alarm, wake-up, tamper or time stamp
  // with its interrupt enabled), NRST or the IWDG resets the chip; SRAM is
  // lost, PWR_CSR.SBF tells the next boot.
  void enter_standby();
  void wake_from_standby();
  bool standby_ = false;
  // Stop (SLEEPDEEP without PDDS): only an EXTI line's interrupt or event
  // wakes the core, which then runs on the HSI (RCC::exit_stop()). The
  // peripherals are not stopped meanwhile (reported once).
  bool stop_ = false;
  bool exti_wakes_from_stop();
  void leave_stop();
  // Time passes with the core asleep (WFI, WFE) until the next event.
  void sleep(const RunLimits& limits);
  bool wakes_from_sleep();
  uint32_t step_ipsr_ = 0;  // the exception a step started in
  RunResult run(const RunLimits& limits);
  void run_slice(const RunLimits& limits);
  // The cycle count at which the run stops: the next device event or the
  // time limit.
  void set_deadline(const RunLimits& limits, uint64_t now);
  // At the deadline, before the block at addr: does in the run what ending
  // it and starting the next would (devices act, a pending exception is
  // taken, a new deadline), when nothing else needs the run loop. False:
  // the run must stop.
  bool continue_at_deadline(uint32_t addr, uint32_t size);

  // ---- registers (emulator_hooks.cpp) ----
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
  // n special registers in one read (Thread mode adds CONTROL to it, and
  // reads again privileged only when the thread is unprivileged).
  void specials(const int* ids, uint32_t* out, int n);
  // n registers in one read or write.
  void regs(const int* ids, uint32_t* out, int n) const;
  void set_regs(const int* ids, const uint32_t* values, int n);

  // ---- memory (emulator_hooks.cpp) ----
  // Opens the emulator and maps flash, its alias, system memory, option
  // bytes, SRAM and the bit-band aliases.
  void open_emulator();
  // Maps a device window onto its device.
  void map_window(Window& w);
  // The block, interrupt, invalid-instruction and bus-error hooks.
  void add_hooks();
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
      case ClockBus::kNone:
        return true;
      case ClockBus::kAhb1:
        return rcc_.clock_enabled(Rcc::Bus::kAhb1, w.enable_bit);
      case ClockBus::kAhb2:
        return rcc_.clock_enabled(Rcc::Bus::kAhb2, w.enable_bit);
      case ClockBus::kApb1:
        return rcc_.clock_enabled(Rcc::Bus::kApb1, w.enable_bit);
      case ClockBus::kApb2:
        return rcc_.clock_enabled(Rcc::Bus::kApb2, w.enable_bit);
    }
    return true;
  }
  // The device behind a window at a byte offset.
  Device* device_of(Window& w, uint32_t off);
  // An access that a gated or held peripheral does not take: reported once
  // when the window has no model (Unimplemented), or once per window while
  // its clock is off.
  void note_dropped(Window& w, uint32_t off, bool is_write);
  std::unordered_set<const Window*> gated_reported_;
  // An access to a device window at a byte offset, as the core makes it.
  uint32_t device_read(Window& w, uint32_t off, unsigned size);
  void device_write(Window& w, uint32_t off, uint32_t value, unsigned size);

  // ---- exceptions (exceptions.cpp) ----
  // PRIMASK counted or not (WFI wakes for what would pre-empt without it).
  int execution_priority(bool with_primask = true);
  // Enters exception n with `return_pc` as the stacked return address.
  void enter_exception(int n, uint32_t return_pc);
  void exception_return(uint32_t exc_return);
  // An EXC_RETURN the architecture refuses, or a frame it cannot unstack:
  // fault `exc` in the returning handler's place, after the run.
  void fail_return(uint32_t exc_return, int exc, uint32_t cfsr);
  // Exception n becomes active with this EXC_RETURN in LR, its handler
  // started at its vector (the frame already in place).
  void activate(int n, uint32_t vector, uint32_t exc_return);
  // The PC at a handler's vector; INVSTATE when it lacks the Thumb bit.
  void start_handler(int n, uint32_t vector);
  // The stacking of exception n's entry failed: the derived BusFault (or
  // HardFault, or lockup) takes it over.
  void stacking_fault(int n, uint32_t exc_return, uint32_t sp);
  // `exc`, or HardFault (HFSR.FORCED) when exc is disabled or cannot beat
  // this priority.
  int fault_target(int exc, int priority_to_beat);
  // [addr, addr + len) is SRAM: where a frame can be stacked.
  bool writable_ram(uint32_t addr, uint32_t len) const;
  // EPSR.T as the emulator holds it.
  bool thumb_state();
  void raise_invstate(uint32_t pc);
  // A synchronous exception (fault, SVC) raised by the instruction at pc.
  void raise_sync(int n, uint32_t return_pc, uint32_t cfsr, uint32_t hfsr = 0);
  // Enters the handler of a synchronous exception, or escalates it.
  void take_fault(int exc, uint32_t pc, uint32_t cfsr, uint32_t hfsr, const std::string& what);
  // (known_priority: the execution priority, when the caller has just read it.)
  static constexpr int kUnknownPriority = -1000;
  void take_pending(int known_priority = kUnknownPriority);
  // Exception entry and return cycles, tail-chaining and late arrival.
  void charge_exception_cycles(uint64_t n);
  // The core's own view of CONTROL.FPCA (Unicorn's is kept set, see FpContext).
  uint32_t control_as_seen() {
    return (special(UC_ARM_REG_CONTROL) & ~kControlFpca) | (fp_.fpca ? kControlFpca : 0);
  }
  void write_control(uint32_t v) { set_reg(UC_ARM_REG_CONTROL, v | kControlFpca); }
  // CONTROL of Thread mode, written while the core is in Thread mode.
  void write_thread_control(uint32_t next, bool unprivileged);
  // The handler's first floating-point instruction: the lazily reserved
  // frame receives S0-S15 and FPSCR.
  void lazy_fp_save();
  // The first floating-point instruction of a new context.
  void fp_context_start();
  void lockup(const std::string& why);
  void halt(uint32_t pc, const std::string& why, bool is_lockup = false);
  bool can_be_preempted();
  void on_interrupt(uint32_t intno);
  bool on_invalid_instruction();

  // ---- emulation (simulator.cpp, emulator_hooks.cpp) ----
  // Resets the chip: core, peripherals and RCC; RCC_CSR's flags and the
  // backup domain (RCC_BDCR, the RTC) survive all but power-on, which also
  // clears SRAM. Recorded in resets_.
  void reset(ResetCause cause);
  // A reset requested while the core runs (AIRCR.SYSRESETREQ, a watchdog):
  // the run ends at the next block boundary and the chip resets then.
  void request_reset(ResetCause cause);
  // Connects RCC, PWR, the RTC, EXTI, the watchdogs and DBGMCU.
  void wire_system();
  // ADC1's pins, triggers and DMA; the timers' DMA requests.
  void wire_analog();
  // The unique ID, the flash size and the option bytes.
  void write_identity();
  static constexpr uint32_t kOptionRdpLevel0 = 0xAA, kOptionUserShipped = 0xEC,
                            kOptionNwrpNone = 0x0FFF;
  static constexpr uint32_t kBootloaderStack = 0x20003000, kBootloaderEntry = 0x1FFF0400;
  // The peripherals of an RCC reset bit.
  void reset_peripheral(Rcc::Bus bus, unsigned bit);
  // The peripheral of a window is held in reset by its RCC bit.
  bool held_in_reset(const Window& w) const;
  struct ResetRecord {
    ResetCause cause;
    uint64_t time_ps;
  };
  // The first kMaxResetRecords resets (a reset loop would grow the list
  // without bound), and how many there were.
  static constexpr std::size_t kMaxResetRecords = 1000;
  std::vector<ResetRecord> resets_;
  uint64_t resets_total_ = 0;
  // Level changes of the package's pins as IDR reads them (outputs read
  // back included): the first kMaxPinEvents, and how many there were.
  struct PinEvent {
    uint64_t time_ps;
    char port;
    uint8_t pin;
    bool level;
  };
  static constexpr std::size_t kMaxPinEvents = 10000;
  std::vector<PinEvent> pin_events_;
  uint64_t pin_events_total_ = 0;
  bool reset_pending_ = false;
  ResetCause pending_cause_ = ResetCause::kPin;
  void set_code_mode(bool on);
  // Code hook needed: a debugger watching. (Breakpoints and probes have
  // hooks of their own, on their address only.)
  bool wants_code_mode() const { return debug_.stepping || !debug_.watches.empty(); }
  void on_code(uint32_t addr);
  void drop_translations(uint32_t begin, uint32_t end);
  void drop_all_translations();
  // Static facts about a translated block, its cycle model, and what idle
  // detection learnt.
  struct alignas(64) BlockEntry {
    // What each run of the block needs, in one cache line: its cost from
    // the cycle model and the flash lines it reads (summarise()).
    struct Hot {
      uint32_t size = 0;  // bytes (0: not analysed)
      uint32_t cycles = 0, instructions = 0, cpi_extra = 0, lsu_extra = 0, folded = 0;
      uint32_t first_line = 0;     // the flash line of its first byte
      uint16_t lines = 0;          // flash lines it spans (0: not in flash)
      uint8_t landing_refill = 1;  // timing::BlockTiming::landing_refill
      timing::Exit exit = timing::Exit::kNone;
      bool fp = false, fp_first = false;  // uses the FPU; its first instruction does
      bool stores = false, ends_in_it = false, lowers_sp = false;
      // Accesses checked for alignment as the block starts: always, or with
      // CCR.UNALIGN_TRP set (timing::BlockTiming::*_checked_at_start).
      bool check_always = false, check_single = false;
      bool checks_hold_on_repeat = false;       // timing::BlockTiming::start_checks_hold_on_repeat
      uint32_t writes = thumb::kAllRegisters;   // thumb::BlockInfo::writes
      uint32_t literal_count = 0;               // literal loads from flash
      uint32_t data_accesses = 0;               // timing::BlockTiming::data_accesses
      const uint32_t* literal_addrs = nullptr;  // their addresses (in literal_flash)
      // fp, check_always or check_single: its start may need the prologue.
      bool may_need_prologue = false;
    };
    Hot hot;
    IdleDetector::BlockState idle;  // what waiting-loop detection learnt of it
    bool probed = false;            // its probes are in place
    thumb::BlockInfo info;
    timing::BlockTiming timing;
    std::vector<uint32_t> literal_flash;  // timing.literal_loads that read flash
    std::vector<uint8_t> code;            // code in SRAM: the bytes the facts are of
    // Fills `hot` from info and timing, for the block at addr.
    void summarise(uint32_t addr);
  };
  // Block facts by halfword offset in flash, a page of entries allocated
  // when a block in it is first seen (most of the flash holds no code).
  class FlashBlocks {
   public:
    static constexpr uint32_t kPageEntries = 512;
    static constexpr uint32_t kPages = (kFlashSize / 2 + kPageEntries - 1) / kPageEntries;
    // The entry, or null when its page holds none seen yet.
    BlockEntry* find(uint32_t index) const {
      const std::unique_ptr<BlockEntry[]>& p = pages_[index / kPageEntries];
      return p ? &p[index % kPageEntries] : nullptr;
    }
    BlockEntry& operator[](uint32_t index) {
      std::unique_ptr<BlockEntry[]>& p = pages_[index / kPageEntries];
      if (!p) p = std::make_unique<BlockEntry[]>(kPageEntries);
      return p[index % kPageEntries];
    }
    // f(entry) for every allocated entry.
    template <class F>
    void for_each(F&& f) {
      for (auto& p : pages_)
        if (p)
          for (uint32_t i = 0; i < kPageEntries; ++i) f(p[i]);
    }

   private:
    // (In the board itself: a lookup is one load before the entry's.)
    std::array<std::unique_ptr<BlockEntry[]>, kPages> pages_;
  };
  BlockEntry& block_entry(uint32_t addr, uint32_t size);
  // What a block needs only now and then before it runs (scheduler.cpp):
  // breakpoints, its probes, the FPU's state. False when the run stops
  // before it.
  bool block_prologue(uint32_t addr, uint32_t size, BlockEntry& e, bool start_checks);
  // The cached facts of a block in flash seen before with this size, else null.
  BlockEntry* cached_flash_block(uint32_t addr, uint32_t size) {
    if (addr >= kFlashSize && addr - kFlashBase >= kFlashSize) return nullptr;
    BlockEntry* e = flash_blocks_.find((addr & (kFlashSize - 1)) / 2);
    return e && e->hot.size == size ? e : nullptr;
  }
  // Probes: code hooks on single instructions whose execution needs the
  // board (a divide's operands, an FP instruction while CPACR denies the
  // FPU, the register an MRS of CONTROL wrote). Adds the block's probes;
  // true when one is new, so the block must be translated again.
  bool add_probes(uint32_t addr, const BlockEntry& e);
  void on_probe(uint32_t addr);
  struct Probe {
    uc_hook hook = 0;
    bool fp = false;      // an FP instruction (NOCP while the FPU is off)
    bool divide = false;  // SDIV/UDIV: its time depends on the operands
    bool is_signed = false;
    uint8_t rn = 0, rm = 0;   // dividend and divisor
    int8_t control_reg = -1;  // the previous instruction read CONTROL into this register
    bool sev = false;         // SEV (the emulator runs it as a NOP): sets the event flag
    // A load or store that must be aligned (UNALIGNED UsageFault otherwise).
    bool aligned = false;
    timing::AlignedAccess access{};
    bool in_it = false;  // the divide is in an IT block: checked from its IT instruction
    // An IT instruction: the checks of its block, made before it.
    std::vector<timing::AlignedAccess> it_accesses;
    std::vector<timing::DivideSite> it_divides;
  };
  // The alignment probes of a block's accesses: those that always fault, and
  // with CCR.UNALIGN_TRP set the single ones too.
  void add_alignment_probes(const BlockEntry& e, const std::function<Probe&(uint32_t)>& probe_at);
  uint32_t access_address(const timing::AlignedAccess& a);
  bool misaligned(const timing::AlignedAccess& a);
  // The same judged from the registers as the block starts (known_at_start).
  bool misaligned_at_start(const timing::AlignedAccess& a);
  bool divides_by_zero(const timing::DivideSite& d);
  // Raises UsageFault with this status for the instruction at addr.
  void raise_usage_fault_at(uint32_t addr, uint32_t cfsr);
  // The checks of an IT block: an instruction that may fault there is
  // reached by a run that stops before it (time_.run_to) and checked at the
  // stop, its condition and IT state then known.
  struct ItChecks {
    std::vector<timing::AlignedAccess> accesses;
    std::vector<timing::DivideSite> divides;
    uint32_t stop = 0;  // the run_to stop they wait for (0: none)
  };
  ItChecks it_checks_;
  bool check_it_block(uint32_t it_address, const Probe& p);
  // The accesses whose address the registers give as the block starts:
  // checked there, without probes (true when the run stops for them).
  bool check_block_start(uint32_t addr, const BlockEntry& e);
  // The first instruction after `after` that the checks cannot clear now.
  uint32_t next_it_check(const ItChecks& c, uint32_t after);
  // The run stopped at `at` for the IT block's checks (false: not theirs).
  bool it_check_stop(uint32_t at);
  // CCR.UNALIGN_TRP changed: probes on single accesses placed or removed.
  void follow_unalign_trap();
  bool unalign_trp_ = false;  // CCR.UNALIGN_TRP as the probes were placed
  std::unordered_map<uint32_t, Probe> probes_;
  bool fpu_accessible_ = false;  // CPACR as the probes were placed
  std::vector<std::pair<uint32_t, uint32_t>> stale_translations_;  // dropped after the run
  void trap_to(uint32_t resume_pc) {
    trap_.pc = resume_pc;
    set_reg(UC_ARM_REG_PC, kTrapAddress);
  }
  // Ends the run before the instruction at addr; the next run resumes there.
  void stop_before(uint32_t addr) {
    if (trap_.kind == Trap::kNone) trap_.kind = Trap::kStop;
    keep_execution_state();
    trap_to(addr);
  }
  // A stop keeps EPSR.T for the next run (the trap address clears it in the
  // emulator); an exception taken first stacks it.
  void keep_execution_state() {
    if (!thumb_state()) exc_.t_clear = true;
  }
  // Bit 0 of the address a run starts at: EPSR.T.
  uint32_t start_thumb_bit() {
    keep_execution_state();
    return exc_.t_clear ? 0 : 1;
  }

  // ---- waiting loops (idle_loops.cpp) ----
  // The loop at addr came round unchanged: skip it ahead to the deadline.
  void skip_idle(uint32_t addr, const IdleDetector::Pass& pass);
  IdleDetector::Totals totals() const {
    return {time_.cycles, time_.instructions, counters_.cpi, counters_.lsu, counters_.fold};
  }

  // ---- debugging (debug_support.cpp) ----
  // A range a DWT comparator watches, and its emulator hook.
  struct WatchRange {
    uint32_t addr, len;
    Simulator::Watch kind;
    int comparator;
    bool claimed;  // the debugger's: its exact range, and a hit stops the run
    uc_hook hook;
  };
  struct Debugger {
    std::unordered_map<uint32_t, uc_hook> breakpoints;
    bool skip_start_breakpoint = false;  // the run starts on a breakpoint: execute it first
    // The debugger's watchpoints, each on a comparator it claimed (no hooks).
    std::vector<WatchRange> requests;
    // One hooked range per active comparator, the DWT's and the debugger's.
    std::vector<WatchRange> watches;
    // A comparator the program set matched with DEMCR.MON_EN: the run ends
    // before the next instruction, where DebugMonitor is taken.
    bool monitor_event = false;
    bool following = false;          // follow_comparators is under way
    unsigned pc_match_reported = 0;  // comparators reported as PC matches, one bit each
    int host_calls = 0;              // inside a debugger call: between emulation runs
    // Hooks what the DWT's comparators watch (debug_support.cpp); claims a
    // DWT reset dropped are made again.
    void follow_comparators(Impl& s);
    bool stepping = false;
    uint64_t run_instructions_seen = 0;  // code hooks since the run began
    uint32_t run_start_pc = 0;
    bool watch_pending = false;
    bool step_done = false;  // the step reached the next instruction
    Simulator::WatchHit watch_hit{0, Simulator::Watch::kWrite};
    StopReason stop_reason = StopReason::kTimeLimit;
    bool stopped = false;
    bool flash_changed = false;  // the debugger wrote flash: block facts are stale
  };
  bool debugging() const {
    return debug_.stepping || !debug_.breakpoints.empty() || !debug_.watches.empty();
  }
  bool debug_check(uint32_t addr);
  void debug_stop(uint32_t addr, StopReason why);
  void on_watch(uint32_t addr, uint32_t size, bool write);
  void on_breakpoint(uint32_t addr);

  // ---- semihosting (semihosting.cpp) ----
  void semihost(uint32_t pc);

  // ---- console (terminal.cpp) ----
  void poll_pty();

  // ---- fault diagnosis (fault_report.cpp) ----
  // "function (file:line)" of a code address (a return address: of its call).
  std::string where(uint32_t address, bool return_address) const;
  // The core entered a fault handler: keep its exception frame.
  void note_fault_entry(int exception);
  // A halt in a fault handler or a lockup: decode why, report it on stderr
  // and keep it for the state report.
  void diagnose_fault(uint32_t pc, const std::string& why, bool is_lockup);

  // ---- state report (state_report.cpp) ----
  RegisterDump all_registers() const;
  nlohmann::json state(const std::vector<std::string>& symbols) const;
  std::optional<TypedValue> read_variable(const std::string& expression, std::string& error) const;

  // ---- members ----
  ElfImage elf_;
  DebugInfo dwarf_;
  uc_engine* uc_ = nullptr;
  std::vector<uint8_t> flash_, sram_, system_memory_, option_bytes_;
  FlashBlocks flash_blocks_;  // by halfword offset in flash
  // Block facts, cached per start address.
  std::unordered_map<uint32_t, BlockEntry> other_blocks_;

  Nvic nvic_;
  Scb scb_;
  SysTick systick_;
  Rcc rcc_;
  FlashInterface flash_if_;
  Pwr pwr_;
  Usart usart2_;
  Usart usart1_, usart6_;
  Crc crc_;
  Dma dma1_, dma2_;
  Gpio gpioa_, gpiob_, gpioc_, gpiod_, gpioe_, gpioh_;
  Syscfg syscfg_;
  Exti exti_;
  I2c i2c1_, i2c2_, i2c3_;
  // The parts on I2C1's bus (PB6/PB7 or PB8/PB9).
  Eeprom24c eeprom_;
  PressureSensor sensor_;
  Timer tim1_, tim2_, tim3_, tim4_, tim5_, tim9_, tim10_, tim11_;
  NucleoBoard board_;
  PinDriver pins_;
  Dwt dwt_;
  Itm itm_;
  Dbgmcu dbgmcu_;
  Iwdg iwdg_;
  Wwdg wwdg_;
  Rtc rtc_;  // backup domain
  Spi spi1_, spi2_, spi3_, spi4_, spi5_;
  SpiFlash spi_flash_;                      // on SPI1 (PA5/PA6/PA7)
  static constexpr int kSpiFlashCsPin = 4;  // PA4
  static constexpr int kWakeupPin = 0;      // PA0: WKUP
  void wire_spi();
  Adc adc1_;
  static constexpr unsigned kWwdgEnableBit = 11;  // RCC_APB1ENR.WWDGEN
  static constexpr char kRtcAf1Port = 'C';
  static constexpr int kRtcAf1Pin = 13;
  std::vector<std::unique_ptr<Unimplemented>> unimplemented_;
  std::vector<Device*> devices_;                  // every device, for resets and dumps
  std::vector<Device*> timed_devices_;            // those with events of their own, SysTick first
  std::vector<std::unique_ptr<Window>> windows_;  // sorted by base
  Window scs_window_{};
  bool resetting_ = false;  // devices are being reset

  // Virtual time.
  struct Timeline {
    uint64_t cycles = 0;
    uint64_t seg_cycles = 0;          // cycle count when HCLK last changed
    uint64_t seg_time_ps = 0;         // and the time then
    uint64_t event_time_ps = kNever;  // while devices act on an event: its time
    uint64_t deadline = kNever;       // stop once the cycle count reaches this
    // The run's limits while the deadline may be met inside it (null: the
    // run stops there).
    const RunLimits* in_run_limits = nullptr;
    uint32_t block_addr = 0;          // the block being executed
    uint64_t block_start_cycles = 0;  // and the count before it
    uint64_t block_cost = 0;          // cycles charged for it at its start
    uint8_t block_start_it = 0;       // the IT state it started with
    uint8_t run_start_it = 0;         // that of the run's first block
    bool first_block = false;
    uint32_t run_to = 0;        // the next run ends before this address (0: no)
    uint32_t run_to_from = 0;   // when it starts at this one
    uint64_t instructions = 0;  // executed since power-on
    // Device accesses of the current block, timed by the cycle model.
    const std::vector<uint16_t>* block_accesses = &kNoAccesses;
    const std::vector<uint16_t>* block_access_registers = &kNoAccesses;
    std::size_t access_index = 0;
    uint64_t access_cycles = kNever;
    static inline const std::vector<uint16_t> kNoAccesses{};
  };
  ClockTree clocks_;
  Timeline time_;

  // The core's pipeline between blocks, for the cycle model.
  struct CoreTiming {
    uint32_t prev_end = 0;                         // address after the last block run
    timing::Exit prev_exit = timing::Exit::kNone;  // its exit, refill not yet charged
    bool prev_ends_in_it = false;                  // it ended inside an IT block
    bool sleeping = false;                         // WFI or WFE: asleep until an event
    bool sleeping_wfe = false;    // the sleep is a WFE's (its event flag wakes it too)
    bool event_register = false;  // WFE's event flag
    // The flash block that ran last, whole, in this run with nothing between
    // (null: none known): a block that follows itself has the registers it
    // left.
    const void* prev_block = nullptr;
    // A new block sequence (exception entry, return, reset): no refill due,
    // nothing prefetched.
    void restart() {
      prev_end = 0;
      prev_exit = timing::Exit::kNone;
      prev_ends_in_it = false;
      prev_block = nullptr;
    }
  };
  CoreTiming core_;
  CoreCounters counters_;  // the DWT's profiling counters, as totals
  FlashAccelerator art_;
  uint8_t resume_it_ = 0;  // IT state to resume with after a stop inside an IT block

  // The floating-point context. Unicorn's CONTROL.FPCA is kept set, so that
  // the emulator never starts a context on its own; the board does it as
  // FPCCR says (ASPEN, LSPEN, LSPACT) and keeps the core's FPCA here.
  struct FpContext {
    bool fpca = false;          // CONTROL.FPCA as the program sees it
    bool lazy_pending = false;  // FPCCR.LSPACT: a reserved frame awaits S0-S15
  };
  FpContext fp_;
  RealtimePacer realtime_;

  // The latest entry into a fault handler and its exception frame.
  struct FaultEntry {
    bool valid = false;
    int exception = 0;
    uint32_t frame = 0;
    uint32_t pc = 0, lr = 0;  // stacked
  };
  // Exception state the core keeps outside Unicorn.
  struct ExceptionState {
    FaultEntry fault_entry;
    uint32_t ipsr = 0;
    bool masked_pending = false;  // a pending exception waits only for PRIMASK/BASEPRI
    bool tail_chain = false;      // a return waits to chain into a pending exception
    bool t_clear = false;         // EPSR.T is 0: the next frame stacks it so
    uint32_t failed_return = 0;   // EXC_RETURN of a return that faulted, taken after the run
  };
  ExceptionState exc_;

  // Synchronous events found inside hooks, acted on after the run.
  struct TrapState {
    Trap kind = Trap::kNone;
    uint32_t pc = 0;
    int exception = 0;
    uint32_t cfsr = 0, hfsr = 0;
    bool unmapped_valid = false;
    uint32_t unmapped_addr = 0;
    uc_mem_type unmapped_type = UC_MEM_READ;
  };
  TrapState trap_;

  // Code-hook mode: the FPU is not accessible, so FP instructions must fault.
  struct CodeMode {
    bool on = false;
    uc_hook hook = 0;
  };
  CodeMode code_mode_;
  bool translated_ = false;  // some code has been translated since start

  IdleDetector idle_;
  Debugger debug_;
  Profiler profiler_;
  Semihosting semihosting_;

  // The console: what left USART2, and the pseudo-terminal it also goes to.
  struct Console {
    std::string text;
    uint64_t lines = 0;
    uint64_t line_limit = 0;
    std::function<void(uint64_t, uint8_t)> sink;
    bool cut_reported = false;
  };
  Console console_;
  PseudoTerminal pty_;
  // Bytes read from it go to USART2's RX line as the terminal sends them.
  int console_input_fd_ = -1;
  // Bytes for USART2's RX line that wait for its receiver to go on.
  std::vector<uint8_t> console_held_;
  // Sends them now when the receiver is on, else when it goes on.
  void hold_console_input(const std::vector<uint8_t>& bytes);
  // Whether some terminal or input stream may send at any time.
  bool input_polled() const {
    return pty_.is_open() || console_input_fd_ >= 0 || serial_[0].polled() || serial_[1].polled();
  }

  // USART1 and USART6 lines: their peer's sink, pseudo-terminal and input.
  struct SerialLine {
    Usart* usart = nullptr;
    std::function<void(uint64_t, int)> sink;
    PseudoTerminal pty;
    int input_fd = -1;
    bool polled() const { return pty.is_open() || input_fd >= 0; }
  };
  SerialLine serial_[2];
  SerialLine& serial_line(const std::string& usart);
  void poll_serial_lines();

  // ITM stimulus port 0: the SWO trace text.
  struct Trace {
    std::string text;
    std::function<void(uint8_t)> sink;
  };
  Trace itm_trace_;

  // Results and observation.
  struct Observed {
    bool halted = false;
    std::string halt_reason;
    uint32_t halt_pc = 0;
    int exit_code = 0;
    bool exited = false;
    uint32_t stack_min = 0xFFFFFFFF;
    bool sp_check = false;  // the last block may have lowered SP
    std::vector<std::string> faults_seen;
    std::optional<FaultDiagnosis> fault;  // why the core halted in a fault handler
  };
  Observed observed_;
};

}  // namespace f411
