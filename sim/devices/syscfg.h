// System configuration controller: memory remap, the ADC1 supply control,
// the routing of GPIO ports to EXTI lines 0-15 and the I/O compensation
// cell, whose READY flag follows CMP_PD once the cell has settled.
#pragma once

#include <array>
#include <cstdint>

#include "regbank.h"

namespace f411 {

// From CMPCR.CMP_PD set to CMPCR.READY.
constexpr uint64_t kCompCellReadyPs = 1 * kPsPerUs;

class Syscfg : public Device {
 public:
  static constexpr uint32_t kMemrmp = 0x00, kPmc = 0x04, kExticr1 = 0x08, kExticr2 = 0x0C,
                            kExticr3 = 0x10, kExticr4 = 0x14, kCmpcr = 0x20;

  explicit Syscfg(Soc& soc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  uint64_t next_event_ps() const override { return ready_at_; }
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // Port routed to EXTI line 0-15 ('A', 'B', 'C', 'D', 'E' or 'H'); 0 for a
  // reserved EXTICR code or a line without GPIO routing.
  char exti_port(int line) const;
  // MEMRMP.MEM_MODE: what is aliased at address 0 (0 main flash, 1 system
  // flash, 3 SRAM). Stored only: address 0 stays main flash, and the first
  // other value written is reported.
  unsigned mem_mode() const { return bank_.at(kMemrmp) & 3; }

 private:
  void write_cmpcr(uint32_t before, uint32_t written);
  void write_memrmp(uint32_t before, uint32_t written);

  static constexpr std::size_t kRegs = 7;
  using Table = std::array<RegSpec<Syscfg>, kRegs>;
  static const Table& table();

  RegBank<Syscfg, kRegs> bank_;
  uint64_t ready_at_ = kNever;  // compensation cell settling
  bool remap_reported_ = false;
};

}  // namespace f411
