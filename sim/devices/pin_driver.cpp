/*
 * Queues timed pin levels in a time-ordered map and, as simulated time reaches each step, hands
 * the level to its GPIO port; adding a step reschedules, because it may become the earliest event.
 */
#include "devices/pin_driver.h"

#include <utility>

namespace f411 {

PinDriver::PinDriver(Soc& soc, std::vector<Gpio*> ports)
    : Device(soc, "PINS"), ports_(std::move(ports)) {}

bool PinDriver::bonded(char port, int pin) {
  if (pin < 0 || pin >= Gpio::kPins) return false;
  switch (port) {
    case 'A':
    case 'B':
    case 'C':
      return true;
    case 'D':
      return pin == 2;
    case 'H':
      return pin <= 1;
    default:
      return false;
  }
}

bool PinDriver::drive(char port, int pin, uint64_t at_ps, bool level) {
  if (!bonded(port, pin)) return false;
  for (Gpio* g : ports_) {
    if (g->port() != port) continue;
    steps_.emplace(at_ps, Step{g, pin, level});
    soc_.reschedule();
    return true;
  }
  return false;
}

uint64_t PinDriver::next_event_ps() const {
  return steps_.empty() ? kNever : steps_.begin()->first;
}

void PinDriver::run_until(uint64_t now_ps) {
  while (!steps_.empty() && steps_.begin()->first <= now_ps) {
    // Copied before the erase, which would leave a reference into the map dangling. Steps due at
    // the same time run in the order drive() queued them, so the last one decides the level.
    const Step s = steps_.begin()->second;
    steps_.erase(steps_.begin());
    s.port->set_external(s.pin, s.level);
  }
}

}  // namespace f411
