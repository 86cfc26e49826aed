/*
 * Holds the system configuration registers in a register bank and adds behaviour through two write
 * hooks and one timed event. Setting CMP_PD starts a delay kept in ready_at_; when it has passed,
 * run_until() sets READY. Reads and writes catch up with that deadline first, and the SoC is told
 * to reschedule when it moves.
 */
#include "devices/syscfg.h"

#include <string>

namespace f411 {

namespace {
constexpr uint32_t kCmpPd = 1u << 0, kReady = 1u << 8;
constexpr uint32_t kAdc1Dc2 = 1u << 16;
}  // namespace

const Syscfg::Table& Syscfg::table() {
  static const Table t = {{
      // MEM_MODE resets to the BOOT pin selection; the board boots from main flash.
      {"MEMRMP", kMemrmp, 0, 0x3, 0, nullptr, &Syscfg::write_memrmp, false},
      {"PMC", kPmc, 0, kAdc1Dc2, 0, nullptr, nullptr, false},
      {"EXTICR1", kExticr1, 0, 0xFFFF, 0, nullptr, nullptr, false},
      {"EXTICR2", kExticr2, 0, 0xFFFF, 0, nullptr, nullptr, false},
      {"EXTICR3", kExticr3, 0, 0xFFFF, 0, nullptr, nullptr, false},
      {"EXTICR4", kExticr4, 0, 0xFFFF, 0, nullptr, nullptr, false},
      {"CMPCR", kCmpcr, 0, kCmpPd, 0, nullptr, &Syscfg::write_cmpcr, false},
  }};
  return t;
}

Syscfg::Syscfg(Soc& soc) : Device(soc, "SYSCFG"), bank_(*this, table()) {}

void Syscfg::reset() {
  bank_.reset();
  ready_at_ = kNever;
  remap_reported_ = false;
}

uint32_t Syscfg::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  if (now >= ready_at_) {
    run_until(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Syscfg::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  const uint64_t next_before = ready_at_;
  // A READY that is already due must be set before the hook sees the new CMPCR value.
  run_until(now);
  bank_.write(offset, value, size);
  if (ready_at_ != next_before) soc_.reschedule();
}

void Syscfg::run_until(uint64_t now_ps) {
  if (now_ps < ready_at_) return;
  bank_.at(kCmpcr) |= kReady;
  ready_at_ = kNever;
}

void Syscfg::write_cmpcr(uint32_t before, uint32_t) {
  uint32_t& cmpcr = bank_.at(kCmpcr);
  if (!(cmpcr & kCmpPd)) {
    cmpcr &= ~kReady;  // powered down: not ready at once
    ready_at_ = kNever;
  } else if (!(before & kCmpPd)) {
    // Started on the 0 to 1 change of CMP_PD alone, so writing it again while set does not restart
    // the delay.
    ready_at_ = soc_.now_ps() + kCompCellReadyPs;
  }
}

void Syscfg::write_memrmp(uint32_t, uint32_t) {
  const unsigned mode = mem_mode();
  if (mode == 0 || remap_reported_) return;
  remap_reported_ = true;
  soc_.report(std::string("SYSCFG: MEMRMP.MEM_MODE ") + std::to_string(mode) + " (" +
              (mode == 1   ? "system flash"
               : mode == 3 ? "SRAM"
                           : "reserved") +
              " at address 0) is not modelled; address 0 stays main flash");
}

char Syscfg::exti_port(int line) const {
  if (line < 0 || line > 15) return 0;
  const uint32_t code = (bank_.at(kExticr1 + 4 * (line / 4)) >> (4 * (line % 4))) & 0xF;
  static constexpr char kPorts[16] = {'A', 'B', 'C', 'D', 'E', 0, 0, 'H'};
  return kPorts[code];
}

}  // namespace f411
