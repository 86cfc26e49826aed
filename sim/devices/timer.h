// General-purpose timer TIM2-TIM5 (TIM2 and TIM5 with a 32-bit counter),
// clocked by the APB1 timer clock.
//
// The counter is computed from time, not stepped: it is anchored at a timer
// clock cycle where it had a known value with the prescaler at 0, and the
// device's one deadline is the next update event. Supported: up, down and
// centre-aligned counting, the update event with ARR and PSC preload
// (ARPE), UDIS, URS, one-pulse mode, UG/CCxG/TG and the interrupt flags.
// A clock change re-anchors the counter at that moment, keeping the
// prescaler phase. Capture/compare channels, the slave mode controller,
// trigger output and DMA are register storage; the counter always runs on
// the internal clock. The prescaler phase restarts when CEN sets.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {

class Timer : public Device {
 public:
  static constexpr uint32_t kCr1 = 0x00, kCr2 = 0x04, kSmcr = 0x08, kDier = 0x0C, kSr = 0x10,
                            kEgr = 0x14, kCcmr1 = 0x18, kCcmr2 = 0x1C, kCcer = 0x20, kCnt = 0x24,
                            kPsc = 0x28, kArr = 0x2C, kCcr1 = 0x34, kCcr2 = 0x38, kCcr3 = 0x3C,
                            kCcr4 = 0x40, kDcr = 0x48, kDmar = 0x4C, kOr = 0x50;

  // name is "TIM2".."TIM5"; irq is its NVIC line (TIM5: 50).
  Timer(Soc& soc, const char* name, bool is_32bit, int irq);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override;
  void clocks_changed() override;
  void dump(RegisterDump& out) const override;

  // CNT now, without side effects.
  uint32_t counter() const { return count_at(soc_.now_ps()); }

 private:
  struct Instance {
    const char* name;
    uint32_t or_writable;  // remap bits of the option register
  };
  static const Instance& instance(const char* name);

  uint32_t read_cnt(uint32_t stored);
  void write_cr1(uint32_t before, uint32_t written);
  void write_smcr(uint32_t before, uint32_t written);
  void write_dier(uint32_t before, uint32_t written);
  void write_sr(uint32_t before, uint32_t written);
  void write_egr(uint32_t before, uint32_t written);
  void write_cnt(uint32_t before, uint32_t written);
  void write_arr(uint32_t before, uint32_t written);
  void write_or(uint32_t before, uint32_t written);

  uint32_t timer_hz() const { return soc_.clocks().apb1_timer_hz; }
  // Timer clock cycles since origin_ps_ at time t, and back.
  int64_t cycle_at(uint64_t t) const;
  uint64_t time_of(int64_t cycle) const;
  bool centre_aligned() const;
  // CEN set and a non-zero auto-reload value (ARR = 0 blocks the counter).
  bool counting() const;
  uint64_t divider() const { return uint64_t{psc_active_} + 1; }
  // Counter ticks from the anchor to the next overflow or underflow.
  uint64_t ticks_to_update() const;
  uint32_t count_at(uint64_t t) const;
  // Whether the next overflow changes anything a program can see; when it
  // does not, the device sets no deadline and reads catch up.
  bool update_observable() const;
  // Runs due updates, then moves the anchor to the last tick before t.
  void rebase(uint64_t t);
  // Overflow or underflow at this cycle.
  void overflow(int64_t cycle);
  void generate_update();
  void load_shadows();
  // Centre-aligned: turn at the ends; CR1.DIR shows the direction.
  void settle_direction();
  // Sets SR flags and pends the interrupt if one of them is enabled.
  void raise(uint32_t flags);
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 19;
  using Table = std::array<RegSpec<Timer>, kRegs>;
  static const Table& table(bool is_32bit);

  RegBank<Timer, kRegs> bank_;
  const Instance& instance_;
  const uint32_t mask_;  // counter width
  const int irq_;
  uint32_t clock_hz_;       // timer clock the cycles count
  uint64_t origin_ps_ = 0;  // time of cycle 0
  int64_t anchor_cycle_ = 0;
  uint32_t anchor_count_ = 0;  // CNT at anchor_cycle_; CNT itself while not counting
  bool down_ = false;          // counting down
  uint32_t psc_active_ = 0;    // shadow registers
  uint32_t arr_active_;
  std::set<std::string> reported_;
};

}  // namespace f411
