/*
 * Models one GPIO port as a register bank plus the levels that peripherals and the board put on
 * its pins. Register writes, reset(), set_external() and drive_alternate() lead to refresh(),
 * which works out IDR and the driven levels afresh, compares them with what the observers were
 * last told and calls them for the pins that differ. Register handlers run within bank_.write(),
 * before that refresh, so they can still correct the stored value; this is how locked pins keep
 * their configuration. The lock itself is prepared by writes to LCKR and takes effect on the read
 * that follows them.
 */
#include "devices/gpio.h"

#include <stdexcept>

namespace f411 {

namespace {
constexpr uint32_t kLckk = 1u << 16;
constexpr uint32_t kPupdUp = 1, kPupdDown = 2;

// Reset configuration of a port. PA13/PA14 (SWDIO, SWCLK), PA15 (JTDI),
// PB3 (JTDO/SWO) and PB4 (NJTRST) start in their debug alternate function.
struct PortReset {
  uint32_t moder, ospeedr, pupdr;
};
// PUPDR holds 1 (up) for pin 13, 2 (down) for pin 14 and 1 for pin 15. With nothing driving the
// port, IDR therefore reads 0xA000 after reset.
constexpr PortReset kResetA = {0xA8000000, 0x0C000000, 0x64000000};
constexpr PortReset kResetB = {0x00000280, 0x000000C0, 0x00000100};
constexpr PortReset kResetOther = {0, 0, 0};

// Mask of the fields of the pins in `pins`, for fields of `bits` bits
// starting at `first_pin`.
uint32_t field_mask(uint32_t pins, unsigned bits, int first_pin) {
  // Pin 9 in AFRH: pins 0x0200, bits 4 and first_pin 8 match at i = 1 and give 0xF0.
  uint32_t mask = 0;
  const uint32_t field = (1u << bits) - 1;
  for (unsigned i = 0; i < 32 / bits; ++i)
    if ((pins >> (first_pin + i)) & 1) mask |= field << (i * bits);
  return mask;
}

// Called before table() picks a reset configuration, which would otherwise treat an unknown letter
// as one of the plain ports.
char checked_port(char port) {
  if ((port >= 'A' && port <= 'E') || port == 'H') return port;
  throw std::invalid_argument(std::string("no GPIO port ") + port + " on the F411");
}
}  // namespace

const Gpio::Table& Gpio::table(char port) {
  using G = Gpio;
  auto make = [](const PortReset& r) -> Table {
    return {{
        {"MODER", kModer, r.moder, 0xFFFFFFFF, 0, nullptr, &G::write_lockable<kModer, 2, 0>, false},
        {"OTYPER", kOtyper, 0, 0xFFFF, 0, nullptr, &G::write_lockable<kOtyper, 1, 0>, false},
        {"OSPEEDR", kOspeedr, r.ospeedr, 0xFFFFFFFF, 0, nullptr, &G::write_lockable<kOspeedr, 2, 0>,
         false},
        {"PUPDR", kPupdr, r.pupdr, 0xFFFFFFFF, 0, nullptr, &G::write_lockable<kPupdr, 2, 0>, false},
        {"IDR", kIdr, 0, 0, 0, nullptr, nullptr, false},  // kept current by refresh()
        {"ODR", kOdr, 0, 0xFFFF, 0, nullptr, nullptr, false},
        {"BSRR", kBsrr, 0, 0, 0, nullptr, &G::write_bsrr, false},  // write-only, reads 0
        {"LCKR", kLckr, 0, 0xFFFF, 0, &G::read_lckr, &G::write_lckr, true},
        {"AFRL", kAfrl, 0, 0xFFFFFFFF, 0, nullptr, &G::write_lockable<kAfrl, 4, 0>, false},
        {"AFRH", kAfrh, 0, 0xFFFFFFFF, 0, nullptr, &G::write_lockable<kAfrh, 4, 8>, false},
    }};
  };
  static const Table a = make(kResetA), b = make(kResetB), other = make(kResetOther);
  return port == 'A' ? a : port == 'B' ? b : other;
}

Gpio::Gpio(Soc& soc, const char* name, char port)
    : Device(soc, name), bank_(*this, table(checked_port(port))), port_(port) {
  bank_.at(kIdr) = compute_idr();
  // seen_* stay 0: the first reset() tells the observers every pin that is
  // not at 0, so that they start in step with the port.
}

void Gpio::reset() {
  bank_.reset();
  lock_step_ = 0;
  lock_key_ = 0;
  locked_ = 0;
  lock_active_ = false;
  reported_.clear();
  // Outside levels and peripheral outputs survive a reset, and so do the seen_* masks: the
  // observers hear just about the pins that the reset moved.
  refresh();
  if (on_config_change) on_config_change();
}

void Gpio::write(uint32_t offset, uint32_t value, unsigned size) {
  // Compared after the write rather than judged by offset, because a handler may undo it: a change
  // that the lock reverts in full calls no on_config_change.
  const uint32_t moder = bank_.at(kModer), otyper = bank_.at(kOtyper), afrl = bank_.at(kAfrl),
                 afrh = bank_.at(kAfrh);
  bank_.write(offset, value, size);
  refresh();
  const bool routing = moder != bank_.at(kModer) || otyper != bank_.at(kOtyper) ||
                       afrl != bank_.at(kAfrl) || afrh != bank_.at(kAfrh);
  if (routing && on_config_change) on_config_change();
}

void Gpio::drive_alternate(int pin, int af, std::optional<bool> level) {
  if (pin < 0 || pin >= kPins || af < 0 || af > 15)
    throw std::out_of_range(std::string(name()) + ": no such pin or alternate function");
  const uint16_t bit = static_cast<uint16_t>(1u << pin);
  // nullopt clears the pin in both masks, so a released output leaves no old level behind.
  const uint16_t driven = level ? af_driven_[af] | bit : af_driven_[af] & ~bit;
  const uint16_t lv = level && *level ? af_level_[af] | bit : af_level_[af] & ~bit;
  if (driven == af_driven_[af] && lv == af_level_[af]) return;
  af_driven_[af] = driven;
  af_level_[af] = lv;
  // The level is kept even while the pin selects another function; a later MODER or AFR write
  // picks it up through its own refresh().
  if (alternate_function(pin) == af) refresh();
}

void Gpio::set_external(int pin, std::optional<bool> level) {
  if (pin < 0 || pin >= kPins) throw std::out_of_range(std::string(name()) + ": no such pin");
  const uint32_t bit = 1u << pin;
  if (level) {
    ext_driven_ |= bit;
    ext_level_ = *level ? ext_level_ | bit : ext_level_ & ~bit;
    floating_level_ = *level ? floating_level_ | bit : floating_level_ & ~bit;
  } else {
    // The two level masks stay as they are: without a pull, the released pin goes on reading the
    // last level driven from outside.
    ext_driven_ &= ~bit;
  }
  refresh();
}

int Gpio::alternate_function(int pin) const {
  if (mode(pin) != kAlternate) return -1;
  const uint32_t afr = bank_.at(pin < 8 ? kAfrl : kAfrh);
  return static_cast<int>((afr >> (4 * (pin % 8))) & 0xF);
}

bool Gpio::level(int pin) const {
  const uint32_t bit = 1u << pin;
  const unsigned m = mode(pin);
  const bool odr = bank_.at(kOdr) & bit;
  const bool open_drain = bank_.at(kOtyper) & bit;
  // An open-drain 1 drives nothing and falls through: with ODR at 1 and the board holding the pin
  // at 0, the result is 0.
  if (m == kOutput && (!open_drain || !odr)) return odr;
  if (m == kAlternate) {
    const int af = alternate_function(pin);
    const bool out = af_level_[af] & bit;
    if ((af_driven_[af] & bit) && (!open_drain || !out)) return out;
  }
  if (ext_driven_ & bit) return ext_level_ & bit;
  if (m != kAnalog) {
    const uint32_t pull = (bank_.at(kPupdr) >> (2 * pin)) & 3;
    if (pull == kPupdUp) return true;
    if (pull == kPupdDown) return false;
  }
  return floating_level_ & bit;
}

uint32_t Gpio::compute_idr() const {
  uint32_t idr = 0;
  for (int p = 0; p < kPins; ++p)
    if (mode(p) != kAnalog && level(p)) idr |= 1u << p;
  return idr;
}

uint32_t Gpio::compute_outputs() const {
  uint32_t out = 0;
  for (int p = 0; p < kPins; ++p) {
    const unsigned m = mode(p);
    // An open-drain pin counts as driven even at 1; what is reported then is the level found on
    // the pin, which the board may hold at 0.
    const bool driven =
        m == kOutput || (m == kAlternate && (af_driven_[alternate_function(p)] >> p) & 1);
    if (driven && level(p)) out |= 1u << p;
  }
  return out;
}

void Gpio::refresh() {
  const uint32_t idr = compute_idr(), outputs = compute_outputs();
  bank_.at(kIdr) = idr;
  const uint32_t in_changed = idr ^ seen_idr_, out_changed = outputs ^ seen_outputs_;
  // Record first: an observer may call back into the port.
  seen_idr_ = idr;
  seen_outputs_ = outputs;
  for (int p = 0; p < kPins; ++p) {
    const uint32_t bit = 1u << p;
    if ((out_changed & bit) && on_output_change) on_output_change(p, outputs & bit);
    if ((in_changed & bit) && on_input_change) on_input_change(p, idr & bit);
    if ((in_changed & bit) && on_alternate_input && mode(p) == kAlternate)
      on_alternate_input(p, alternate_function(p), idr & bit);
  }
}

void Gpio::write_bsrr(uint32_t, uint32_t written) {
  // BS and BR both set: BS wins.
  uint32_t& odr = bank_.at(kOdr);
  // ODR 0x000F with 0x00030001 written: bits 0 and 1 clear, then bit 0 is set, giving 0x000D.
  odr = (odr & ~(written >> 16)) | (written & 0xFFFF);
}

template <uint32_t kOffset, unsigned kBitsPerPin, int kFirstPin>
void Gpio::write_lockable(uint32_t before, uint32_t) {
  // The bank already holds the new value here. With pin 1 locked in MODER, frozen is 0xC; 0x4
  // before and 0x9 written end as 0x5. Rewriting a locked field with its old value is silent.
  const uint32_t frozen = field_mask(locked_, kBitsPerPin, kFirstPin);
  uint32_t& reg = bank_.at(kOffset);
  if (!((reg ^ before) & frozen)) return;
  reg = (reg & ~frozen) | (before & frozen);
  report_once(std::string(name()) +
              ": configuration of a locked pin written; LCKR keeps it until reset");
}

void Gpio::write_lckr(uint32_t before, uint32_t written) {
  uint32_t& lckr = bank_.at(kLckr);
  if (lock_active_) {
    lckr = before;  // frozen until reset
    return;
  }
  const uint32_t key = written & 0xFFFF;
  const bool lckk = written & kLckk;
  // LCKK 1, 0, 1 with the same LCK[15:0], then a read.
  if (lock_step_ == 1 && !lckk && key == lock_key_) {
    lock_step_ = 2;
  } else if (lock_step_ == 2 && lckk && key == lock_key_) {
    lock_step_ = 3;
  } else {
    // A write out of order restarts the sequence: with LCKK set it counts as a new first write,
    // otherwise the state goes idle. A further write at step 3, before the read, lands here too.
    lock_step_ = lckk ? 1 : 0;
    lock_key_ = key;
  }
}

uint32_t Gpio::read_lckr(uint32_t stored) {
  // Writes of 0x10001, 0x00001 and 0x10001, then this read, freeze pin 0 and return 0x10001. LCKK
  // goes into the stored value, so write_lckr() preserves it from then on.
  if (lock_step_ != 3) return stored;
  lock_step_ = 0;
  lock_active_ = true;
  locked_ = stored & 0xFFFF;
  bank_.at(kLckr) = stored | kLckk;
  return stored | kLckk;
}

void Gpio::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
