/*
 * Simulates the flash controller's registers: the key sequences that unlock CR and OPTCR, and a
 * check that ACR has enough wait states for the current HCLK. The bank stores a write first, then
 * the hooks here undo it, add lock bits or report it. Erasing and programming are only reported,
 * not carried out.
 */
#include "devices/flash_if.h"

#include "devices/rcc.h"

namespace f411 {

namespace {
// ACR: LATENCY 3:0, PRFTEN, ICEN, DCEN. ICRST and DCRST act once and read 0.
constexpr uint32_t kAcrWritable = 0x0000070F;
constexpr uint32_t kLatencyMask = 0xF;
// SR: EOP, OPERR, WRPERR, PGAERR, PGPERR, PGSERR, RDERR are rc_w1; BSY is read-only.
constexpr uint32_t kSrW1c = 0x000001F3;
// CR: PG, SER, MER, SNB, PSIZE, EOPIE, ERRIE. STRT starts an operation and
// reads 0 again at once; LOCK can only be set.
constexpr uint32_t kCrWritable = 0x0300037F;
constexpr uint32_t kCrStrt = 1u << 16, kCrLock = 1u << 31;
// OPTCR: BOR_LEV, USER, RDP, nWRP, SPRMOD. OPTSTRT as CR.STRT, OPTLOCK as CR.LOCK.
constexpr uint32_t kOptcrWritable = 0x80FFFFEC;
constexpr uint32_t kOptLock = 1u << 0, kOptStrt = 1u << 1;
}  // namespace

// Returns true only for the second key of a correct pair, and goes back to step 0 so the register
// can be unlocked again after a later relock. A wrong value at either step, even key1 sent twice,
// sets blocked, which lasts until reset() replaces the object.
bool FlashInterface::KeyLock::accept(uint32_t value, uint32_t key1, uint32_t key2) {
  if (blocked) return false;
  if (step == 0 && value == key1) {
    step = 1;
    return false;
  }
  if (step == 1 && value == key2) {
    step = 0;
    return true;
  }
  step = 0;
  blocked = true;
  return false;
}

const FlashInterface::Table& FlashInterface::table() {
  using F = FlashInterface;
  static const Table t = {{
      {"ACR", kAcr, 0, kAcrWritable, 0, nullptr, &F::write_acr, false},
      {"KEYR", kKeyr, 0, 0, 0, nullptr, &F::write_keyr, false},
      {"OPTKEYR", kOptkeyr, 0, 0, 0, nullptr, &F::write_optkeyr, false},
      {"SR", kSr, 0, 0, kSrW1c, nullptr, nullptr, false},
      {"CR", kCr, kCrLock, kCrWritable, 0, nullptr, &F::write_cr, false},
      {"OPTCR", kOptcr, 0x0FFFAAED, kOptcrWritable, 0, nullptr, &F::write_optcr, false},
  }};
  return t;
}

FlashInterface::FlashInterface(Soc& soc) : Device(soc, "FLASH"), bank_(*this, table()) {}

void FlashInterface::reset() {
  bank_.reset();
  key_ = KeyLock{};
  optkey_ = KeyLock{};
  // Cleared before check_latency(), so a fault already raised before the reset can be raised
  // again.
  faults_seen_.clear();
  reported_.clear();
  check_latency();
}

void FlashInterface::write_acr(uint32_t, uint32_t written) {
  check_latency();
  // The raw value is passed along with the stored one because ICRST and DCRST are not kept in the
  // register.
  if (on_acr) on_acr(bank_.at(kAcr), written);
}

void FlashInterface::write_keyr(uint32_t, uint32_t written) {
  uint32_t& cr = bank_.at(kCr);
  // Keys written while CR is unlocked are ignored and so cannot block the sequence.
  if (!(cr & kCrLock)) return;
  if (key_.accept(written, kKey1, kKey2)) cr &= ~kCrLock;
  if (key_.blocked) report_once("flash: wrong KEYR sequence; FLASH_CR stays locked until reset");
}

void FlashInterface::write_optkeyr(uint32_t, uint32_t written) {
  uint32_t& optcr = bank_.at(kOptcr);
  if (!(optcr & kOptLock)) return;
  if (optkey_.accept(written, kOptKey1, kOptKey2)) optcr &= ~kOptLock;
  if (optkey_.blocked)
    report_once("flash: wrong OPTKEYR sequence; FLASH_OPTCR stays locked until reset");
}

void FlashInterface::write_cr(uint32_t before, uint32_t written) {
  uint32_t& cr = bank_.at(kCr);
  if (before & kCrLock) {
    // The bank has already stored the new bits, so a write to a locked CR is undone by putting the
    // old value back.
    cr = before;
    return;
  }
  if (written & kCrStrt) report_once("flash: erase and program operations are not simulated");
  if (written & kCrLock) cr |= kCrLock;
}

void FlashInterface::write_optcr(uint32_t before, uint32_t written) {
  uint32_t& optcr = bank_.at(kOptcr);
  if (before & kOptLock) {
    optcr = before;
    return;
  }
  if (written & kOptStrt) report_once("flash: option byte programming is not simulated");
  if (written & kOptLock) optcr |= kOptLock;
}

void FlashInterface::check_latency() {
  const uint32_t hclk = soc_.clocks().hclk_hz;
  const uint32_t latency = bank_.at(kAcr) & kLatencyMask;
  // Subtracting 1 lets a clock exactly at a step's limit stay on the lower count:
  // kFlashHzPerWaitState itself needs 0 wait states, 1 Hz more needs 1. HCLK 0 is handled apart
  // because the unsigned subtraction would wrap.
  const uint32_t needed = hclk == 0 ? 0 : (hclk - 1) / kFlashHzPerWaitState;
  if (latency >= needed) return;
  const std::string message = "flash: HCLK " + mhz_text(hclk) + " with " + std::to_string(latency) +
                              (latency == 1 ? " wait state" : " wait states") + " (needs " +
                              std::to_string(needed) + ")";
  // Keyed by the message text, so each mix of clock and wait states faults once until reset.
  if (faults_seen_.insert(message).second) soc_.firmware_fault(message);
}

void FlashInterface::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
