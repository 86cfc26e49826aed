// Data watchpoint and trace unit (DWT) of the Cortex-M4: the cycle counter,
// the five 8-bit profiling counters, the PC sampler and four comparators.
// Offsets are relative to the DWT window at 0xE0001000.
//
// The counters are computed from totals the board keeps (the HCLK cycle
// count and CoreCounters) against a base taken whenever a counter starts,
// stops or is written; nothing is done per cycle. Counter overflow events
// (the trace packets of the EVTENA bits) are not modelled.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "regbank.h"

namespace f411 {

// Running totals of the events behind the profiling counters, updated by the
// board: cycles beyond the first of multi-cycle instructions, of exception
// entry and return, slept cycles, load/store cycles beyond the first, and
// folded instructions.
struct CoreCounters {
  uint64_t cpi = 0, exc = 0, sleep = 0, lsu = 0, fold = 0;
};

class Dwt : public Device {
 public:
  explicit Dwt(Soc& soc);

  // An address comparator set up as a watchpoint.
  struct Watch {
    uint32_t address, size;  // the matched range: COMP with MASK low bits cleared
    enum Kind { kRead, kWrite, kAccess, kPc } kind;
    int comparator;
    friend bool operator==(const Watch& a, const Watch& b) {
      return a.address == b.address && a.size == b.size && a.kind == b.kind &&
             a.comparator == b.comparator;
    }
  };

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  void dump(RegisterDump& out) const override;

  // Wiring to the board.
  std::function<bool()> trace_enabled;     // DEMCR.TRCENA (off when unwired)
  const CoreCounters* counters = nullptr;  // null: the profiling counters stay put
  std::function<uint32_t()> sampled_pc;    // PCSR (0xFFFFFFFF when unwired)
  std::function<void()> on_watches_changed;

  // DEMCR.TRCENA changed: counters start or stop, watches appear or go.
  void trace_changed();

  // Comparators programmed as watchpoints: FUNCTION 4 (PC), 5 (read),
  // 6 (write) or 7 (read or write), matching addresses (DATAVMATCH and
  // CYCMATCH clear). Those programmed by software act only while TRCENA is
  // set; those a debugger claimed act always (a debugger sets TRCENA itself
  // on the chip, ours does not own DEMCR).
  std::vector<Watch> active_watches() const;
  // Comparator n hit: sets FUNCTIONn.MATCHED (cleared by reading FUNCTIONn).
  void matched(int comparator);
  // For a debugger: programs a free comparator (FUNCTION 0, not claimed) to
  // watch the smallest aligned power-of-two range holding
  // [address, address + size). Returns it, or -1 when all are busy.
  int claim(uint32_t address, uint32_t size, Watch::Kind kind);
  // Frees the comparator an equal claim() programmed; false when none did.
  bool release(uint32_t address, uint32_t size, Watch::Kind kind);

  uint32_t ctrl() const { return bank_.at(kCtrl); }
  uint32_t cyccnt() const { return current(kCyc); }

  static constexpr int kComparators = 4;

  // CTRL bits.
  static constexpr uint32_t kCycCntEna = 1u << 0, kPcSampleEna = 1u << 12, kExcTrcEna = 1u << 16,
                            kCpiEvtEna = 1u << 17, kExcEvtEna = 1u << 18, kSleepEvtEna = 1u << 19,
                            kLsuEvtEna = 1u << 20, kFoldEvtEna = 1u << 21, kCycEvtEna = 1u << 22;
  // FUNCTIONn bits.
  static constexpr uint32_t kFunctionMask = 0xF, kEmitRange = 1u << 5, kCycMatch = 1u << 7,
                            kDataVMatch = 1u << 8, kMatched = 1u << 24;

  static constexpr uint32_t kCtrl = 0x000, kCyccnt = 0x004, kCpicnt = 0x008, kExccnt = 0x00C,
                            kSleepcnt = 0x010, kLsucnt = 0x014, kFoldcnt = 0x018, kPcsr = 0x01C,
                            kComp0 = 0x020, kMask0 = 0x024, kFunction0 = 0x028, kLar = 0xFB0,
                            kLsr = 0xFB4;
  static constexpr uint32_t comp(int n) { return kComp0 + 16u * static_cast<uint32_t>(n); }
  static constexpr uint32_t mask(int n) { return kMask0 + 16u * static_cast<uint32_t>(n); }
  static constexpr uint32_t function(int n) { return kFunction0 + 16u * static_cast<uint32_t>(n); }

 private:
  // The six counters, in register order from CYCCNT.
  enum CounterId { kCyc, kCpi, kExc, kSleep, kLsu, kFold, kCounterCount };
  struct Counter {
    uint32_t held = 0;  // value at `base` (the value itself while stopped)
    uint64_t base = 0;  // source total when `held` was taken
    bool running = false;
  };

  uint64_t source(int id) const;
  uint32_t current(int id) const;
  // Restarts counter `id` at `v` from the present source total.
  void set_value(int id, uint32_t v);
  // Starts and stops the counters as TRCENA and the CTRL enables say.
  void update_gates();
  bool trace_on() const { return trace_enabled && trace_enabled(); }
  // Calls on_watches_changed when the set of active watches moved.
  void update_watches();

  template <int Id>
  uint32_t read_counter(uint32_t stored);
  template <int Id>
  void write_counter(uint32_t before, uint32_t written);
  template <int N>
  uint32_t read_function(uint32_t stored);
  uint32_t read_pcsr(uint32_t stored);
  void write_ctrl(uint32_t before, uint32_t written);
  void write_comparator(uint32_t before, uint32_t written);

  static constexpr std::size_t kRegs = 8 + 3 * kComparators + 2 + 12;
  using Table = std::array<RegSpec<Dwt>, kRegs>;
  static const Table& table();

  RegBank<Dwt, kRegs> bank_;
  std::array<Counter, kCounterCount> counters_{};
  unsigned claimed_ = 0;  // comparators a debugger owns, one bit each
  std::vector<Watch> watches_;
};

}  // namespace f411
