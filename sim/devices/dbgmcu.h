// MCU debug component (DBGMCU) of the STM32F411: the device identity and the
// debug options for low-power modes and for freezing timers, watchdogs and
// I2C SMBus timeouts while the core is halted. Offsets are relative to the
// DBGMCU window at 0xE0042000.
//
// Simulated time stands still while the debugger holds the core, so the
// timers and I2C time-outs are frozen then whatever APB1_FZ and APB2_FZ say.
// The IWDG, the WWDG and the RTC count on through the hold unless their
// APB1_FZ bit is set (Simulator::debugger_held), as their clocks run on
// the chip. The debug connection survives Sleep, Stop and Standby.
#pragma once

#include <array>
#include <cstdint>

#include "regbank.h"

namespace f411 {

class Dbgmcu : public Device {
 public:
  explicit Dbgmcu(Soc& soc);

  void reset() override { bank_.reset(); }
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override {
    bank_.write(offset, value, size);
  }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  uint32_t idcode() const { return bank_.at(kIdcode); }
  uint32_t cr() const { return bank_.at(kCr); }
  uint32_t apb1_fz() const { return bank_.at(kApb1Fz); }
  uint32_t apb2_fz() const { return bank_.at(kApb2Fz); }
  // The freeze bit of that position is set (see the kApb1/kApb2 constants).
  bool frozen_apb1(int bit) const { return bit >= 0 && bit < 32 && ((apb1_fz() >> bit) & 1); }
  bool frozen_apb2(int bit) const { return bit >= 0 && bit < 32 && ((apb2_fz() >> bit) & 1); }

  static constexpr uint32_t kIdcode = 0x00, kCr = 0x04, kApb1Fz = 0x08, kApb2Fz = 0x0C;
  // REV_ID 0x1000 (revision A), DEV_ID 0x431 (STM32F411xC/E).
  static constexpr uint32_t kIdcodeValue = 0x10006431;
  // CR bits.
  static constexpr uint32_t kDbgSleep = 1u << 0, kDbgStop = 1u << 1, kDbgStandby = 1u << 2,
                            kTraceIoEn = 1u << 5, kTraceModeShift = 6;
  // APB1_FZ bit positions.
  static constexpr int kApb1Tim2 = 0, kApb1Tim3 = 1, kApb1Tim4 = 2, kApb1Tim5 = 3, kApb1Rtc = 10,
                       kApb1Wwdg = 11, kApb1Iwdg = 12, kApb1I2c1Smbus = 21, kApb1I2c2Smbus = 22,
                       kApb1I2c3Smbus = 23;
  // APB2_FZ bit positions.
  static constexpr int kApb2Tim1 = 0, kApb2Tim9 = 16, kApb2Tim10 = 17, kApb2Tim11 = 18;

 private:
  static constexpr std::size_t kRegs = 4;
  using Table = std::array<RegSpec<Dbgmcu>, kRegs>;
  static const Table& table();

  RegBank<Dbgmcu, kRegs> bank_;
};

}  // namespace f411
