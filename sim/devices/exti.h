// External interrupt/event controller. Lines 0-15 follow the GPIO pins that
// SYSCFG routes to them; 17 (RTC alarm), 21 (RTC tamper and time stamp) and
// 22 (RTC wake-up) follow the RTC's interrupt outputs; 16 (PVD) and 18 (OTG
// FS wake-up) have no source here and can be raised through SWIER only.
//
// An enabled edge sets the line's PR bit whether or not the line is masked;
// IMR gates the interrupt request. The request is a level (PR and IMR) on
// the chip; as the NVIC takes pulses, the interrupt is pended when a PR bit
// sets with its IMR bit set, and when an IMR bit sets with its PR bit set.
// A handler that returns without clearing PR is therefore not re-entered.
// An enabled edge (or a SWIER write) on a line whose EMR bit is set sends an
// event to the core, which wakes it from WFE.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "regbank.h"

namespace f411 {

class Syscfg;

class Exti : public Device {
 public:
  static constexpr uint32_t kImr = 0x00, kEmr = 0x04, kRtsr = 0x08, kFtsr = 0x0C, kSwier = 0x10,
                            kPr = 0x14;
  // Lines present on the F411: 0-18, 21 and 22.
  static constexpr uint32_t kLines = 0x0067FFFF;

  Exti(Soc& soc, Syscfg& syscfg);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override {
    bank_.write(offset, value, size);
  }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // Pin `line` of GPIO `port` now reads `level`. The board calls this for
  // every input change of every port.
  void input(char port, int line, bool level);
  // An internal line (16-22) from its peripheral now has this level.
  void line_level(int line, bool level);
  // NVIC interrupt of a line, -1 for a line that does not exist.
  static int irq_of(int line);
  // An event for the core (EMR): wakes WFE.
  std::function<void()> on_event;

 private:
  void write_imr(uint32_t before, uint32_t written);
  void write_swier(uint32_t before, uint32_t written);
  void write_pr(uint32_t before, uint32_t written);
  // Sets PR bits and pends the interrupts of the unmasked lines among them.
  void set_pending(uint32_t lines);
  // An edge on these lines: pending bits (interrupts) and events.
  void edge(uint32_t lines);
  uint32_t internal_levels_ = 0;
  void pend_irqs(uint32_t lines);

  static constexpr std::size_t kRegs = 6;
  using Table = std::array<RegSpec<Exti>, kRegs>;
  static const Table& table();

  RegBank<Exti, kRegs> bank_;
  Syscfg& syscfg_;
  // Last level of every pin of ports A-H, by port letter and pin, for edge
  // detection. The pins' state, so reset() keeps it.
  std::array<uint16_t, 8> levels_{};
};

}  // namespace f411
