// Nested vectored interrupt controller. It also holds the pending, active
// and priority state of the system exceptions, whose registers live in the
// SCB; both views share this one state.
#pragma once

#include <array>
#include <cstdint>

#include "regbank.h"

namespace f411 {

constexpr int kExcReset = 1;
constexpr int kExcNmi = 2;
constexpr int kExcHardFault = 3;
constexpr int kExcMemManage = 4;
constexpr int kExcBusFault = 5;
constexpr int kExcUsageFault = 6;
constexpr int kExcSvc = 11;
constexpr int kExcDebugMon = 12;
constexpr int kExcPendSv = 14;
constexpr int kExcSysTick = 15;
constexpr int kIrqCount = 86;  // WWDG_IRQn 0 .. SPI5_IRQn 85
constexpr int kExcCount = 16 + kIrqCount;
// Execution priority with nothing active and nothing masked.
constexpr int kBasePriority = 256;

class Nvic : public Device {
 public:
  explicit Nvic(Soc& soc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  void dump(RegisterDump& out) const override;

  void set_pending(int n, bool on) { pending_[n] = on; }
  bool pending(int n) const { return pending_[n]; }
  void set_active(int n, bool on) { active_[n] = on; }
  bool active(int n) const { return active_[n]; }

  // Priority value of exception n: -3, -2, -1 for reset, NMI and HardFault,
  // else the 8-bit value with its 4 implemented bits.
  int priority(int n) const;
  void set_system_priority(int n, uint8_t value) { system_priority_[n] = value & 0xF0; }
  uint8_t system_priority(int n) const { return system_priority_[n]; }

  // AIRCR.PRIGROUP: priority bits below (PRIGROUP + 1) are subpriority.
  void set_prigroup(unsigned g) { prigroup_ = g & 7; }
  unsigned prigroup() const { return prigroup_; }
  int group_priority(int prio) const;

  // Whether exception n can be taken at all: device interrupts need their
  // ISER bit, configurable faults their SHCSR enable.
  bool enabled(int n) const;
  // The first device interrupt from exception number `from` (at least 16)
  // on whose ISER bit is set; kExcCount when none.
  int next_enabled_irq(int from) const;
  void set_fault_enabled(int n, bool on) { fault_enabled_[n] = on; }
  bool fault_enabled(int n) const { return fault_enabled_[n]; }

  // Execution priority given by the active exceptions alone.
  int active_priority() const;
  // Pending and enabled exception that would be taken first; 0 when none.
  int highest_pending() const;
  // Active exception count (for RETTOBASE).
  int active_count() const;
  // Lowest-numbered... highest-priority active exception other than `except`.
  bool any_active() const { return active_count() > 0; }

 private:
  template <int W>
  uint32_t read_enabled(uint32_t stored);
  template <int W>
  uint32_t read_pending(uint32_t stored);
  template <int W>
  uint32_t read_active(uint32_t stored);
  template <int W>
  void write_set_enable(uint32_t before, uint32_t written);
  template <int W>
  void write_clear_enable(uint32_t before, uint32_t written);
  template <int W>
  void write_set_pending(uint32_t before, uint32_t written);
  template <int W>
  void write_clear_pending(uint32_t before, uint32_t written);

  static constexpr std::size_t kWords = 3;  // 86 interrupt lines, 32 per word
  static constexpr std::size_t kIprWords = 22;
  static constexpr std::size_t kRegs = 5 * kWords + kIprWords;
  using Table = std::array<RegSpec<Nvic>, kRegs>;
  static const Table& table();

  RegBank<Nvic, kRegs> bank_;
  std::array<bool, kExcCount> pending_{};
  std::array<bool, kExcCount> active_{};
  std::array<uint8_t, 16> system_priority_{};
  std::array<bool, 16> fault_enabled_{};
  std::array<uint32_t, kWords> enable_{};
  unsigned prigroup_ = 0;
};

}  // namespace f411
