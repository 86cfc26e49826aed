// An LPS22HB-class barometric pressure and temperature sensor on an I2C bus
// (address 0x5D: SA0 high, as on ST's sensor shields).
//
// Registers as the part's map has them: WHO_AM_I (0x0F) reads 0xB1;
// CTRL_REG1 (0x10) ODR sets continuous conversions at 1, 10, 25, 50 or
// 75 Hz (0: power-down); CTRL_REG2 (0x11) ONE_SHOT starts one conversion in
// power-down and clears when it is done, SWRESET restores the registers,
// IF_ADD_INC (set at reset) moves the register address on after each byte;
// STATUS (0x27) P_DA/T_DA (new data) and P_OR/T_OR (a sample overwrote an
// unread one); PRESS_OUT_XL/L/H (0x28-0x2A) the pressure in hPa x 4096 as
// 24-bit two's complement; TEMP_OUT_L/H (0x2B-0x2C) the temperature in
// degrees C x 100. Reading PRESS_OUT_H clears P_DA and P_OR, TEMP_OUT_H
// clears T_DA and T_OR.
//
// The readings follow what the board is told (set_reading), as a schedule
// of values from given times; each conversion samples the values at its
// end. A one-shot conversion takes kConversionPs.
//
// Not modelled: the interrupt generator and its thresholds, the FIFO, the
// low-pass filter, reference pressure, BDU (outputs are always coherent:
// they change only at the end of a conversion) and the SPI interface.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devices/i2c.h"

namespace f411 {

class PressureSensor : public I2cTarget {
 public:
  static constexpr uint8_t kAddress = 0x5D;
  static constexpr uint8_t kWhoAmI = 0x0F, kCtrlReg1 = 0x10, kCtrlReg2 = 0x11, kStatus = 0x27,
                           kPressOutXl = 0x28, kPressOutL = 0x29, kPressOutH = 0x2A,
                           kTempOutL = 0x2B, kTempOutH = 0x2C;
  static constexpr uint8_t kWhoAmIValue = 0xB1;
  // STATUS
  static constexpr uint8_t kPDa = 1u << 0, kTDa = 1u << 1, kPOr = 1u << 4, kTOr = 1u << 5;
  // CTRL_REG2
  static constexpr uint8_t kOneShot = 1u << 0, kSwreset = 1u << 2, kIfAddInc = 1u << 4,
                           kBoot = 1u << 7;
  static constexpr uint64_t kConversionPs = 10 * kPsPerMs;
  // The part's operating ranges.
  static constexpr double kPressureMinHpa = 260, kPressureMaxHpa = 1260;
  static constexpr double kTemperatureMinC = -40, kTemperatureMaxC = 85;
  static constexpr double kDefaultPressureHpa = 1013.25, kDefaultTemperatureC = 25.0;

  enum class Quantity { kPressure, kTemperature };
  // From at_ps on, the quantity reads `value` (hPa or degrees C). False
  // when the value is outside the part's range.
  bool set_reading(Quantity q, double value, uint64_t at_ps);
  // The value the schedule gives at a time.
  double reading(Quantity q, uint64_t at_ps) const;

  PressureSensor() { reset(); }

  uint8_t address() const override { return kAddress; }
  bool select(bool read, uint64_t now_ps) override;
  bool write(uint8_t byte, uint64_t now_ps) override;
  uint8_t read(uint64_t now_ps) override;
  void stop(uint64_t now_ps) override;
  // Power-on: registers to their reset values, no conversion under way;
  // the schedule of readings is kept.
  void reset() override;

  // A register as software would read it at that time (no side effects
  // other than conversions ending).
  uint8_t peek(uint8_t reg, uint64_t now_ps);

 private:
  void restore_registers();
  // Conversions that ended by now_ps.
  void catch_up(uint64_t now_ps);
  void sample(uint64_t at_ps);
  void write_register(uint8_t reg, uint8_t value, uint64_t now_ps);
  uint64_t odr_period_ps() const;

  std::array<uint8_t, 0x40> regs_{};
  std::vector<std::pair<uint64_t, double>> schedule_[2];
  uint8_t pointer_ = 0;          // register address
  bool expect_pointer_ = false;  // the next written byte is the register address
  uint64_t next_sample_ps_ = UINT64_MAX;
};

}  // namespace f411
