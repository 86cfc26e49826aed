// A peripheral window of the chip that is not modelled: reads give 0, writes
// are ignored, and the first access is reported once with its name (also
// one that its clock gate or RCC reset bit stops before it reaches here:
// the board calls touched() for those).
#pragma once

#include "device.h"

namespace f411 {

class Unimplemented : public Device {
 public:
  Unimplemented(Soc& soc, const char* name) : Device(soc, name) {}
  void reset() override {}
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  void dump(RegisterDump&) const override {}
  // An access at offset: the first one is reported.
  void touched(uint32_t offset, bool is_write);

 private:
  bool reported_ = false;
};

}  // namespace f411
