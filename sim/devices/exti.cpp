/*
 * Turns level changes on pins and internal lines, and software triggers, into pending bits, NVIC
 * interrupts and core events. input() and line_level() detect an edge against the last known level
 * and hand it to edge(), while SWIER writes go straight to set_pending(). From there pend_irqs()
 * maps lines to interrupts.
 */
#include "devices/exti.h"

#include "devices/syscfg.h"

namespace f411 {

const Exti::Table& Exti::table() {
  static const Table t = {{
      {"IMR", kImr, 0, kLines, 0, nullptr, &Exti::write_imr, false},
      {"EMR", kEmr, 0, kLines, 0, nullptr, nullptr, false},
      {"RTSR", kRtsr, 0, kLines, 0, nullptr, nullptr, false},
      {"FTSR", kFtsr, 0, kLines, 0, nullptr, nullptr, false},
      {"SWIER", kSwier, 0, kLines, 0, nullptr, &Exti::write_swier, false},
      {"PR", kPr, 0, 0, kLines, nullptr, &Exti::write_pr, false},
  }};
  return t;
}

Exti::Exti(Soc& soc, Syscfg& syscfg)
    : Device(soc, "EXTI"), bank_(*this, table()), syscfg_(syscfg) {}

void Exti::reset() { bank_.reset(); }

void Exti::line_level(int line, bool level) {
  if (line < 16 || line > 22 || !((kLines >> line) & 1)) return;
  const uint32_t bit = 1u << line;
  const bool was = internal_levels_ & bit;
  internal_levels_ = level ? internal_levels_ | bit : internal_levels_ & ~bit;
  if (was == level) return;
  if (bank_.at(level ? kRtsr : kFtsr) & bit) edge(bit);
}

void Exti::edge(uint32_t lines) {
  set_pending(lines);
  if ((lines & bank_.at(kEmr)) && on_event) on_event();
}

int Exti::irq_of(int line) {
  if (line >= 0 && line <= 4) return 6 + line;  // EXTI0..EXTI4
  if (line >= 5 && line <= 9) return 23;        // EXTI9_5
  if (line >= 10 && line <= 15) return 40;      // EXTI15_10
  switch (line) {
    case 16:
      return 1;  // PVD
    case 17:
      return 41;  // RTC_Alarm
    case 18:
      return 42;  // OTG_FS_WKUP
    case 21:
      return 2;  // TAMP_STAMP
    case 22:
      return 3;  // RTC_WKUP
    default:
      return -1;
  }
}

void Exti::input(char port, int line, bool level) {
  if (port < 'A' || port > 'H' || line < 0 || line > 15) return;
  uint16_t& levels = levels_[port - 'A'];
  const uint16_t bit = static_cast<uint16_t>(1u << line);
  const bool was = levels & bit;
  levels = level ? levels | bit : levels & ~bit;
  // The level is recorded before the routing check, so a pin that SYSCFG does not select now is
  // still compared with its true last level once it is selected.
  if (was == level || syscfg_.exti_port(line) != port) return;
  const uint32_t trigger = bank_.at(level ? kRtsr : kFtsr);
  if (trigger & bit) edge(bit);
}

void Exti::write_imr(uint32_t before, uint32_t) {
  const uint32_t unmasked = bank_.at(kImr) & ~before;
  pend_irqs(unmasked & bank_.at(kPr));
}

void Exti::write_swier(uint32_t before, uint32_t) {
  // A 0 to 1 change pends the line if its interrupt is unmasked, and sends
  // an event if its event is.
  const uint32_t raised = bank_.at(kSwier) & ~before;
  set_pending(raised & bank_.at(kImr));
  if ((raised & bank_.at(kEmr)) && on_event) on_event();
}

// With SWIER cleared, writing 1 to the bit again counts as a new 0 to 1 change in write_swier().
void Exti::write_pr(uint32_t, uint32_t written) {
  // Clearing PR also clears the line's SWIER bit.
  bank_.at(kSwier) &= ~(written & kLines);
}

void Exti::set_pending(uint32_t lines) {
  uint32_t& pr = bank_.at(kPr);
  // A line that is already pending does not pend its interrupt again; its PR bit must be cleared
  // first.
  const uint32_t fresh = lines & ~pr;
  pr |= lines;
  pend_irqs(fresh & bank_.at(kImr));
}

void Exti::pend_irqs(uint32_t lines) {
  uint64_t irqs = 0;  // lines 10-15 share one interrupt, as do 5-9
  for (int line = 0; line < 32; ++line)
    if ((lines >> line) & 1) irqs |= uint64_t{1} << irq_of(line);
  for (int irq = 0; irq < 64; ++irq)
    if ((irqs >> irq) & 1) soc_.pend_exception(16 + irq);
}

}  // namespace f411
