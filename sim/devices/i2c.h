// Inter-integrated circuit interface, register level only: the bus stays
// idle and no transfer takes place, so START never produces SB. What is
// checked is the configuration: CR2.FREQ must be 2-50 MHz when PE is set,
// and should equal PCLK1 for CCR and TRISE to give the intended timing.
// SWRST holds every register at its reset value while set; clearing PE
// clears START, STOP, ACK and PEC, as on the chip.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {

class I2c : public Device {
 public:
  static constexpr uint32_t kCr1 = 0x00, kCr2 = 0x04, kOar1 = 0x08, kOar2 = 0x0C, kDr = 0x10,
                            kSr1 = 0x14, kSr2 = 0x18, kCcr = 0x1C, kTrise = 0x20, kFltr = 0x24;
  // CR2.FREQ range of the F411 (APB1 runs at 50 MHz at most).
  static constexpr uint32_t kFreqMinMhz = 2, kFreqMaxMhz = 50;

  // name is "I2C1".."I2C3"; I2C1 has event IRQ 31 and error IRQ 32.
  I2c(Soc& soc, const char* name, int event_irq, int error_irq);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  void clocks_changed() override { check_freq_matches_pclk1(); }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  int event_irq() const { return event_irq_; }
  int error_irq() const { return error_irq_; }

 private:
  void write_cr1(uint32_t before, uint32_t written);
  void write_sr1(uint32_t before, uint32_t written);
  // CCR, TRISE and FLTR are to be written with PE clear.
  void write_timing(uint32_t before, uint32_t written);

  void check_freq_matches_pclk1();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 10;
  using Table = std::array<RegSpec<I2c>, kRegs>;
  static const Table& table();

  RegBank<I2c, kRegs> bank_;
  const int event_irq_, error_irq_;
  std::set<std::string> reported_;
};

}  // namespace f411
