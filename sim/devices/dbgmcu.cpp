/*
 * Describes the debug registers as plain storage: the table gives each its reset value and
 * writable bits, none has a read or write hook, and the constructor hands the table to the
 * register bank.
 */
#include "devices/dbgmcu.h"

namespace f411 {

namespace {
constexpr uint32_t bit(int n) { return uint32_t(1) << n; }
// DBG_SLEEP, DBG_STOP, DBG_STANDBY, TRACE_IOEN, TRACE_MODE.
constexpr uint32_t kCrWritable = 0x000000E7;
// A freeze bit has to be listed here to be writable; defining its position in the class is not
// enough.
constexpr uint32_t kApb1Writable = bit(Dbgmcu::kApb1Tim2) | bit(Dbgmcu::kApb1Tim3) |
                                   bit(Dbgmcu::kApb1Tim4) | bit(Dbgmcu::kApb1Tim5) |
                                   bit(Dbgmcu::kApb1Rtc) | bit(Dbgmcu::kApb1Wwdg) |
                                   bit(Dbgmcu::kApb1Iwdg) | bit(Dbgmcu::kApb1I2c1Smbus) |
                                   bit(Dbgmcu::kApb1I2c2Smbus) | bit(Dbgmcu::kApb1I2c3Smbus);
constexpr uint32_t kApb2Writable = bit(Dbgmcu::kApb2Tim1) | bit(Dbgmcu::kApb2Tim9) |
                                   bit(Dbgmcu::kApb2Tim10) | bit(Dbgmcu::kApb2Tim11);
}  // namespace

const Dbgmcu::Table& Dbgmcu::table() {
  // IDCODE has an empty write mask, so it keeps kIdcodeValue.
  static const Table t = {{
      {"IDCODE", kIdcode, kIdcodeValue, 0, 0, nullptr, nullptr, false},
      {"CR", kCr, 0, kCrWritable, 0, nullptr, nullptr, false},
      {"APB1_FZ", kApb1Fz, 0, kApb1Writable, 0, nullptr, nullptr, false},
      {"APB2_FZ", kApb2Fz, 0, kApb2Writable, 0, nullptr, nullptr, false},
  }};
  return t;
}

Dbgmcu::Dbgmcu(Soc& soc) : Device(soc, "DBGMCU"), bank_(*this, table()) {}

}  // namespace f411
