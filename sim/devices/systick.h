// SysTick: the core's 24-bit down-counter, clocked by HCLK (CLKSOURCE=1)
// or HCLK/8. It is computed from the cycle count rather than stepped.
#pragma once

#include <array>
#include <cstdint>

#include "regbank.h"

namespace f411 {

class SysTick : public Device {
 public:
  explicit SysTick(Soc& soc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override {
    bank_.write(offset, value, size);
  }
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  uint64_t next_event_ps() const override;
  // The HCLK cycle of that event (kNever: none).
  uint64_t next_event_cycle() const;
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override;
  // CTRL without COUNTFLAG, and without the read's side effect.
  uint32_t ctrl() const { return bank_.at(0x10); }

  static constexpr uint32_t kCtrlEnable = 1u << 0;
  static constexpr uint32_t kCtrlTickInt = 1u << 1;
  static constexpr uint32_t kCtrlClkSource = 1u << 2;
  static constexpr uint32_t kCtrlCountFlag = 1u << 16;

 private:
  uint32_t read_ctrl(uint32_t stored);
  uint32_t read_val(uint32_t stored);
  void write_ctrl(uint32_t before, uint32_t written);
  void write_val(uint32_t before, uint32_t written);

  // Counter ticks elapsed at the present cycle count.
  uint64_t now_ticks() const;
  uint32_t divider() const;
  uint32_t current_value() const;
  // Re-bases the running counter so that it shows `value` at tick `at`.
  void start_from(uint32_t value, uint64_t at);

  static constexpr std::size_t kRegs = 4;
  using Table = std::array<RegSpec<SysTick>, kRegs>;
  static const Table& table();

  RegBank<SysTick, kRegs> bank_;
  bool countflag_ = false;
  // While enabled: the tick at which the counter next reaches 0, with
  // reload from LOAD afterwards. `zero_tick_` is kNever when it never will.
  uint64_t zero_tick_ = kNever;
  uint32_t stopped_value_ = 0;  // VAL while disabled
};

}  // namespace f411
