// Pins driven from outside the board on a schedule (the CLI's --drive, and
// tests): each step sets the external level of one pin of a port at its
// time, as a signal generator wired to the pin would. The schedule is
// outside the chip and survives resets.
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
