/*
 * Models the regulator's voltage scale with its ready flag, and raises a firmware fault when HCLK
 * exceeds what the chosen scale allows. A reset or a VOS change sets a deadline in vos_ready_at_,
 * and run_until() turns a passed deadline into VOSRDY, whether it is called for the event or from
 * a register access. The limit is checked on reset, on a VOS change and on a clock change, so it
 * makes no difference which of the two settings moved.
 */
#include "devices/pwr.h"

#include "devices/rcc.h"

namespace f411 {

namespace {
// CR: LPDS, PDDS, PVDE, PLS, DBP, FPDS, LPLVDS, MRLVDS, ADCDC1, VOS, FMSSR, FISSR.
// CWUF and CSBF clear CSR flags and read 0.
constexpr uint32_t kCrWritable = 0x0030EFF3;
constexpr uint32_t kCwuf = 1u << 2, kCsbf = 1u << 3;
constexpr uint32_t kVosShift = 14, kVosMask = 3u << kVosShift;
constexpr uint32_t kCrReset = 2u << kVosShift;  // scale 2
// CSR: WUF, SBF, PVDO, BRR, EWUP, BRE, VOSRDY.
constexpr uint32_t kWuf = 1u << 0, kSbf = 1u << 1, kBrr = 1u << 3, kBre = 1u << 9,
                   kVosRdy = 1u << 14;
constexpr uint32_t kCsrWritable = (1u << 8) | kBre;

// VOS 3 gives scale 1 and VOS 2 scale 2; both 1 and 0 give scale 3.
constexpr uint32_t vos_scale(uint32_t vos) { return vos == 3 ? 1 : vos == 2 ? 2 : 3; }
}  // namespace

uint32_t vos_max_hclk_hz(uint32_t vos) {
  static constexpr uint32_t kMaxHz[] = {0, 100000000, 84000000, 64000000};  // by scale
  return kMaxHz[vos_scale(vos)];
}

const Pwr::Table& Pwr::table() {
  static const Table t = {{
      {"CR", kCr, kCrReset, kCrWritable, 0, nullptr, &Pwr::write_cr, false},
      {"CSR", kCsr, 0, kCsrWritable, 0, nullptr, &Pwr::write_csr, false},
  }};
  return t;
}

Pwr::Pwr(Soc& soc) : Device(soc, "PWR"), bank_(*this, table()) {}

void Pwr::reset() {
  bank_.reset();
  vos_ready_at_ = soc_.now_ps() + kVosSettlePs;
  faults_seen_.clear();
  check_vos();
}

void Pwr::standby_exit(bool wakeup_event) { bank_.at(kCsr) |= kSbf | (wakeup_event ? kWuf : 0); }

uint32_t Pwr::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  if (now >= vos_ready_at_) {
    run_until(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Pwr::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  const uint64_t next_before = vos_ready_at_;
  // A VOSRDY already due is set before the write, so a VOS change in this write clears it and
  // starts a new settling time.
  run_until(now);
  bank_.write(offset, value, size);
  if (vos_ready_at_ != next_before) soc_.reschedule();
}

void Pwr::run_until(uint64_t now_ps) {
  if (now_ps < vos_ready_at_) return;
  vos_ready_at_ = kNever;
  if (vos_fault_) {
    if (!vos_fault_reported_) soc_.report("pwr: injected fault: VOSRDY stays 0");
    vos_fault_reported_ = true;
    return;
  }
  bank_.at(kCsr) |= kVosRdy;
}

void Pwr::write_cr(uint32_t before, uint32_t written) {
  uint32_t& csr = bank_.at(kCsr);
  // The clear bits are taken from the written value, as kCrWritable keeps them out of the stored
  // CR.
  if (written & kCwuf) csr &= ~kWuf;
  if (written & kCsbf) csr &= ~kSbf;
  // Compares stored values, so rewriting the same VOS neither drops VOSRDY nor restarts the
  // settling.
  if ((before ^ bank_.at(kCr)) & kVosMask) {
    csr &= ~kVosRdy;
    vos_ready_at_ = soc_.now_ps() + kVosSettlePs;
    check_vos();
  }
}

void Pwr::write_csr(uint32_t, uint32_t) {
  // The backup regulator is ready as soon as it is enabled.
  uint32_t& csr = bank_.at(kCsr);
  csr = (csr & kBre) ? csr | kBrr : csr & ~kBrr;
}

void Pwr::check_vos() {
  const uint32_t vos = (bank_.at(kCr) & kVosMask) >> kVosShift;
  const uint32_t hclk = soc_.clocks().hclk_hz, max = vos_max_hclk_hz(vos);
  if (hclk <= max) return;
  const std::string message = "pwr: HCLK " + mhz_text(hclk) + " exceeds the " + mhz_text(max) +
                              " of voltage scale " + std::to_string(vos_scale(vos)) +
                              " (PWR_CR.VOS=" + std::to_string(vos) + ")";
  // The text holds the frequency and the scale, so each distinct combination is raised once until
  // the next reset empties the set.
  if (faults_seen_.insert(message).second) soc_.firmware_fault(message);
}

}  // namespace f411
