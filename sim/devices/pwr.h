// Power controller: regulator voltage scaling (VOS) with its ready flag, and
// the low-power mode, wake-up and backup-domain control bits as storage.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {

// Regulator settling after reset or a VOS change, until CSR.VOSRDY.
constexpr uint64_t kVosSettlePs = 3 * kPsPerUs;

// Highest HCLK the regulator supports for a CR.VOS value (00 selects scale 3).
uint32_t vos_max_hclk_hz(uint32_t vos);

class Pwr : public Device {
 public:
  static constexpr uint32_t kCr = 0x00, kCsr = 0x04;

  explicit Pwr(Soc& soc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  uint64_t next_event_ps() const override { return vos_ready_at_; }
  void run_until(uint64_t now_ps) override;
  void clocks_changed() override { check_vos(); }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // CR.DBP: the backup domain (RCC_BDCR, the RTC and its backup registers)
  // takes writes.
  bool backup_writable() const { return bank_.at(kCr) & kCrDbp; }
  // CR.PDDS: deep sleep is Standby (else Stop).
  bool power_down_deep_sleep() const { return bank_.at(kCr) & (1u << 1); }
  // CSR.EWUP: a rising edge on PA0 (WKUP) ends Standby.
  bool wakeup_pin_enabled() const { return bank_.at(kCsr) & (1u << 8); }
  // After the reset that ends Standby: SBF, and WUF when a wake-up event
  // ended it (not NRST or the IWDG).
  void standby_exit(bool wakeup_event);
  static constexpr uint32_t kCrDbp = 1u << 8;

  // Test hook for firmware failure paths: from now on the regulator never
  // settles, so VOSRDY does not set again (resets keep the fault). Reported
  // once, when VOSRDY would have set.
  void inject_fault_vos_not_ready() { vos_fault_ = true; }

 private:
  void write_cr(uint32_t before, uint32_t written);
  void write_csr(uint32_t before, uint32_t written);
  void check_vos();

  static constexpr std::size_t kRegs = 2;
  using Table = std::array<RegSpec<Pwr>, kRegs>;
  static const Table& table();

  RegBank<Pwr, kRegs> bank_;
  uint64_t vos_ready_at_ = kVosSettlePs;  // kNever once VOSRDY is set
  std::set<std::string> faults_seen_;
  bool vos_fault_ = false;
  bool vos_fault_reported_ = false;
};

}  // namespace f411
