// Pins driven from outside the board on a schedule (the CLI's --pin and
// --drive, and tests): each step sets the external level of one pin of a
// port at its time, as a signal generator wired to the pin would. The
// schedule is outside the chip and survives resets.
//
// Only pins the LQFP64 package bonds out can be driven: PA0-PA15, PB0-PB15,
// PC0-PC15, PD2 and PH0-PH1. The other pins of GPIOD, GPIOE and GPIOH
// have their registers but no pad.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "devices/gpio.h"

namespace f411 {

class PinDriver : public Device {
 public:
  PinDriver(Soc& soc, std::vector<Gpio*> ports);

  void reset() override {}
  uint32_t read(uint32_t, unsigned) override { return 0; }
  void write(uint32_t, uint32_t, unsigned) override {}
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump&) const override {}

  // Drives pin `pin` of port `port` ('A', 'B', ...) to `level` from `at` on.
  // False when the board has no such pin.
  bool drive(char port, int pin, uint64_t at_ps, bool level);
  // Whether the LQFP64 package bonds this pin out.
  static bool bonded(char port, int pin);

 private:
  struct Step {
    Gpio* port;
    int pin;
    bool level;
  };
  std::vector<Gpio*> ports_;
  // Steps still to come; equal times keep the order of the calls.
  std::multimap<uint64_t, Step> steps_;
};

}  // namespace f411
