/*
 * Simulates an analog-to-digital converter: its registers, the voltages on its inputs and the time
 * each conversion takes. A start comes from a software bit in CR2 or from a timer or EXTI edge; it
 * marks the regular or the injected group as on, and one conversion at a time is then scheduled in
 * current_ with its end time. run_until finishes what is due, stores the result and chains the
 * next conversion from the previous end. Register accesses and matching edges first catch up to
 * their own time, so they act on the state as of that moment. Interrupt and DMA requests are
 * derived afterwards from the status flags and from whether DR holds an unread result.
 */
#include "devices/adc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "devices/dma.h"

namespace f411 {

namespace {
// The six status flags of SR: those software may clear and those CSR mirrors.
constexpr uint32_t kSrFlags = 0x3F;
// Sampling time in ADCCLK cycles per SMPx code.
constexpr uint32_t kSampleCycles[8] = {3, 15, 28, 56, 84, 112, 144, 480};
// Trigger sources: timer * 8 + signal (OCxREF 0-3, TRGO 4); EXTI lines.
constexpr int T(int timer, int signal) { return timer * 8 + signal; }
// Far above the timer codes, the largest of which in the tables is timer 5's TRGO, so an EXTI line
// is never mistaken for a timer signal.
constexpr int kExti = 0x100;
constexpr int kTrgo = Adc::kTrgo;
// RM0383 external trigger tables; TIM8 does not exist on the F411 (-1).
constexpr int kRegularSources[16] = {T(1, 0),     T(1, 1), T(1, 2),     T(2, 1),   T(2, 2), T(2, 3),
                                     T(2, kTrgo), T(3, 0), T(3, kTrgo), T(4, 3),   T(5, 0), T(5, 1),
                                     T(5, 2),     -1,      -1,          kExti + 11};
// Indexed by JEXTSEL. No timer or EXTI code is negative, so an entry of -1 never matches an edge.
constexpr int kInjectedSources[16] = {
    T(1, 3), T(1, kTrgo), T(2, 0), T(2, kTrgo), T(3, 1), T(3, 3), T(4, 0), T(4, 1),
    T(4, 2), T(4, kTrgo), T(5, 3), T(5, kTrgo), -1,      -1,      -1,      kExti + 15};
struct PinOf {
  char port;
  int pin;
};
// The index is the channel number: PB1 is IN9 and PC0 is IN10.
constexpr PinOf kChannelPins[16] = {{'A', 0}, {'A', 1}, {'A', 2}, {'A', 3}, {'A', 4}, {'A', 5},
                                    {'A', 6}, {'A', 7}, {'B', 0}, {'B', 1}, {'C', 0}, {'C', 1},
                                    {'C', 2}, {'C', 3}, {'C', 4}, {'C', 5}};
// The mask applies after the shift, so it is given right-aligned: 3 for a two-bit field, 31 for a
// five-bit one.
constexpr unsigned field(uint32_t v, unsigned shift, uint32_t mask) { return (v >> shift) & mask; }
}  // namespace

// Built on the first call and alive from then on, so the returned reference stays valid. HTR
// resets to full scale and LTR to 0, so the watchdog finds no code out of range until the firmware
// narrows the window.
const Adc::Table& Adc::table() {
  // SR flags are rc_w0 (write_sr); JDRx, DR and the common CSR/CDR are read-only.
  static const Table t = {{
      {"SR", kSr, 0, 0, 0, nullptr, &Adc::write_sr, false},
      {"CR1", kCr1, 0, 0x07C0FFFF, 0, nullptr, nullptr, false},
      {"CR2", kCr2, 0, 0x7F7F0F03, 0, nullptr, &Adc::write_cr2, false},
      {"SMPR1", kSmpr1, 0, 0x07FFFFFF, 0, nullptr, nullptr, false},
      {"SMPR2", kSmpr2, 0, 0x3FFFFFFF, 0, nullptr, nullptr, false},
      {"JOFR1", kJofr1, 0, 0xFFF, 0, nullptr, nullptr, false},
      {"JOFR2", kJofr1 + 4, 0, 0xFFF, 0, nullptr, nullptr, false},
      {"JOFR3", kJofr1 + 8, 0, 0xFFF, 0, nullptr, nullptr, false},
      {"JOFR4", kJofr1 + 12, 0, 0xFFF, 0, nullptr, nullptr, false},
      {"HTR", kHtr, 0xFFF, 0xFFF, 0, nullptr, nullptr, false},
      {"LTR", kLtr, 0, 0xFFF, 0, nullptr, nullptr, false},
      {"SQR1", kSqr1, 0, 0x00FFFFFF, 0, nullptr, nullptr, false},
      {"SQR2", kSqr2, 0, 0x3FFFFFFF, 0, nullptr, nullptr, false},
      {"SQR3", kSqr3, 0, 0x3FFFFFFF, 0, nullptr, nullptr, false},
      {"JSQR", kJsqr, 0, 0x003FFFFF, 0, nullptr, nullptr, false},
      {"JDR1", kJdr1, 0, 0, 0, nullptr, nullptr, false},
      {"JDR2", kJdr1 + 4, 0, 0, 0, nullptr, nullptr, false},
      {"JDR3", kJdr1 + 8, 0, 0, 0, nullptr, nullptr, false},
      {"JDR4", kJdr1 + 12, 0, 0, 0, nullptr, nullptr, false},
      {"DR", kDr, 0, 0, 0, &Adc::read_dr, nullptr, true},
      {"CSR", kCsr, 0, 0, 0, &Adc::read_csr, nullptr, false},
      {"CCR", kCcr, 0, 0x00C30000, 0, nullptr, nullptr, false},
      {"CDR", kCdr, 0, 0, 0, nullptr, nullptr, false},
  }};
  return t;
}

Adc::Adc(Soc& soc) : Device(soc, "ADC1"), bank_(*this, table()) {}

// The input sources and the DMA connection survive a reset, as they are the board's wiring.
// Clearing reported_ lets each diagnostic appear once more, and update_dma comes last so that it
// sees the cleared state and withdraws the request.
void Adc::reset() {
  bank_.reset();
  current_.reset();
  regular_on_ = injected_on_ = false;
  regular_next_ = injected_next_ = regular_burst_ = 0;
  ready_ps_ = 0;
  dr_unread_ = dma_done_ = false;
  reported_.clear();
  update_dma();
}

// The pointer is kept, so the controller must outlive its use here. With a null one, update_dma
// does nothing.
void Adc::connect_dma(Dma* dma, DmaRequest request) {
  dma_ = dma;
  dma_request_ = request;
}

// ---------------------------------------------------------------------------
// Analog inputs

double Adc::Source::at(uint64_t t) const {
  // A zero period marks a constant voltage; testing it first also keeps the modulo and the
  // division below from dividing by zero.
  if (period_ps == 0 || t < start_ps) return from;
  uint64_t e = t - start_ps;
  // A ramp 0..3.3 over 10 ms that starts at 0 gives, at 25 ms, 25 % 10 = 5 ms and so 1.65 V;
  // without repeat it stays at 3.3 V.
  if (e >= period_ps) {
    if (!repeat) return to;
    e %= period_ps;
  }
  return from + (to - from) * static_cast<double>(e) / static_cast<double>(period_ps);
}

namespace {
// The whole string must be a number: "1.65V" fails because strtod stops before the V, and "inf"
// and "nan" fail the finite test. v may be changed even when the result is false.
bool parse_volts(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(v);
}
bool parse_duration_ps(const std::string& s, uint64_t& ps) {
  static const struct {
    const char* unit;
    uint64_t ps;
  } kUnits[] = {{"ns", kPsPerNs}, {"us", kPsPerUs}, {"ms", kPsPerMs}, {"s", kPsPerS}};
  // The order matters: "10ms" also ends in "s", so the plain second must be tried last, or the
  // number left over would be "10m" and be refused.
  for (const auto& u : kUnits) {
    const std::string unit = u.unit;
    if (s.size() <= unit.size() || s.compare(s.size() - unit.size(), unit.size(), unit) != 0)
      continue;
    const std::string num = s.substr(0, s.size() - unit.size());
    char* end = nullptr;
    const double v = std::strtod(num.c_str(), &end);
    // The limit of 1e18 ps, about 11.5 days, keeps llround within 64 bits.
    if (num.empty() || end != num.c_str() + num.size() || !std::isfinite(v) || v <= 0 ||
        v * static_cast<double>(u.ps) > 1e18)
      return false;
    ps = static_cast<uint64_t>(std::llround(v * static_cast<double>(u.ps)));
    // A tiny duration such as 0.0001ns rounds to 0 ps, which at() would take for a constant, so it
    // is refused.
    return ps > 0;
  }
  return false;
}
}  // namespace

// Accepts a plain voltage or a ramp with an optional ",once". On failure the result is nullopt and
// error holds the reason; on success error is left as it was.
std::optional<Adc::Source> Adc::parse_source(const std::string& text, std::string& error) {
  Source s;
  auto in_range = [&](double v, const char* what) {
    if (v >= 0 && v <= kVdda) return true;
    error = std::string(what) + " must be between 0 and 3.3 V (VDDA)";
    return false;
  };
  const std::string kRamp = "ramp:";
  if (text.compare(0, kRamp.size(), kRamp) != 0) {
    if (!parse_volts(text, s.from)) {
      error = "'" + text + "' is not a voltage in volts (1.65) or a ramp (ramp:0..3.3@10ms)";
      return std::nullopt;
    }
    if (!in_range(s.from, "the voltage")) return std::nullopt;
    s.to = s.from;
    return s;
  }
  std::string rest = text.substr(kRamp.size());
  const std::string kOnce = ",once";
  // The suffix comes off first, so that what follows the @ is the bare duration.
  if (rest.size() > kOnce.size() &&
      rest.compare(rest.size() - kOnce.size(), kOnce.size(), kOnce) == 0) {
    s.repeat = false;
    rest.resize(rest.size() - kOnce.size());
  }
  const auto dots = rest.find("..");
  const auto at = rest.find('@');
  if (dots == std::string::npos || at == std::string::npos || at < dots) {
    error = "ramp '" + text + "' is not ramp:FROM..TO@PERIOD (ramp:0..3.3@10ms)";
    return std::nullopt;
  }
  // In "0..3.3@10ms" dots is 1 and at is 6, so TO is the 3 characters from index 3. The @ can't
  // lie on either dot, so once it is known to follow them the length can't wrap below zero.
  if (!parse_volts(rest.substr(0, dots), s.from) ||
      !parse_volts(rest.substr(dots + 2, at - dots - 2), s.to)) {
    error = "ramp '" + text + "': FROM and TO must be voltages in volts";
    return std::nullopt;
  }
  if (!in_range(s.from, "the ramp's start") || !in_range(s.to, "the ramp's end"))
    return std::nullopt;
  if (!parse_duration_ps(rest.substr(at + 1), s.period_ps)) {
    error = "ramp '" + text + "': the period must be a positive duration in ns, us, ms or s";
    return std::nullopt;
  }
  return s;
}

// Returns -1 for a pin without an analog channel, such as PB2.
int Adc::channel_of_pin(char port, int pin) {
  for (int ch = 0; ch < 16; ++ch)
    if (kChannelPins[ch].port == port && kChannelPins[ch].pin == pin) return ch;
  return -1;
}

int Adc::channel_of_pin(const std::string& pin) {
  if (pin.size() < 3 || pin.size() > 4 || pin[0] != 'P') return -1;
  int n = 0;
  for (std::size_t i = 2; i < pin.size(); ++i) {
    if (pin[i] < '0' || pin[i] > '9') return -1;
    n = 10 * n + (pin[i] - '0');
  }
  // Refuses a leading zero, as in "PA05", so that each pin has one spelling.
  if (pin.size() == 4 && pin[2] == '0') return -1;
  return channel_of_pin(pin[1], n);
}

// Channels outside 0 to 15 are ignored, since the internal ones have no source to set. Voltages
// are looked up when a conversion finishes, so a new source also applies to one already under way.
void Adc::set_input(int channel, const Source& source) {
  if (channel < 0 || channel >= 16) return;
  inputs_[channel] = source;
}

double Adc::input_volts(int channel, uint64_t t) {
  const uint32_t ccr = bank_.at(kCcr);
  if (channel >= 0 && channel < 16) {
    const PinOf& p = kChannelPins[channel];
    // Mode 3 is analog. Without a pin_mode callback the pin is taken to be analog; without a
    // pin_level callback a pin in another mode reads 0 V.
    if (pin_mode && pin_mode(p.port, p.pin) != 3) {
      const std::string pin = std::string("P") + p.port + std::to_string(p.pin);
      report_once("ADC1 converts IN" + std::to_string(channel) + " while " + pin +
                  " is not in analog mode (MODER); it converts the pin's digital level");
      return pin_level && pin_level(p.port, p.pin) ? kVdda : 0.0;
    }
    return inputs_[channel].at(t);
  }
  if (channel == 17) {
    if (ccr & kTsvrefe) return kVrefint;
    report_once("ADC1 converts IN17 (VREFINT) while CCR.TSVREFE is clear; it converts 0 V");
    return 0.0;
  }
  if (channel == 18) {
    // VBATE is tested first, so the battery voltage wins over the temperature sensor when both
    // bits are set.
    if (ccr & kVbate) return kVbat / 4;
    if (ccr & kTsvrefe) return kV25 + kAvgSlope * (die_celsius_ - 25.0);
    report_once(
        "ADC1 converts IN18 (temperature sensor, VBAT) while CCR.TSVREFE and VBATE are clear; "
        "it converts 0 V");
    return 0.0;
  }
  report_once("ADC1 converts IN" + std::to_string(channel) +
              (channel == 16 ? ", which is not connected on the STM32F411 (the temperature "
                               "sensor is IN18); it converts 0 V"
                             : ", which does not exist; it converts 0 V"));
  return 0.0;
}

// ---------------------------------------------------------------------------
// Data and timing

unsigned Adc::resolution_bits() const { return 12 - 2 * field(bank_.at(kCr1), kResShift, 3); }

// ADCPRE codes 0 to 3 divide PCLK2 by 2, 4, 6 or 8: 16 MHz with code 0 gives 8 MHz.
uint32_t Adc::adcclk_hz() const {
  return soc_.clocks().pclk2_hz / (2 * (field(bank_.at(kCcr), kAdcpreShift, 3) + 1));
}

// Sampling time plus one cycle per result bit: code 0 at 12 bits takes 3 + 12 = 15 cycles. SMPR2
// holds channels 0 to 9 and SMPR1 those from 10, three bits each. Channel numbers above 18 have no
// field and get the shortest time.
uint32_t Adc::conversion_cycles(int channel) const {
  if (channel > 18) return kSampleCycles[0] + resolution_bits();
  const uint32_t smpr = channel >= 10 ? bank_.at(kSmpr1) : bank_.at(kSmpr2);
  const unsigned code = field(smpr, 3 * static_cast<unsigned>(channel % 10), 7);
  return kSampleCycles[code] + resolution_bits();
}

// Rounded to the nearest picosecond: 15 cycles at 8 MHz are 1,875,000 ps. The lower bound of 1 Hz
// avoids a division by zero.
uint64_t Adc::conversion_ps(int channel) const {
  const uint64_t hz = std::max<uint32_t>(adcclk_hz(), 1);
  return (uint64_t{conversion_cycles(channel)} * kPsPerS + hz / 2) / hz;
}

uint32_t Adc::code_of(double volts) const {
  const uint32_t full = 1u << resolution_bits();
  // A hair above the exact ratio, so that a voltage on a code boundary
  // (VBAT/4 is VDDA/4) converts to that code despite rounding.
  const double c = std::floor(volts / kVdda * full + 1e-9);
  // Clamps to the code range: at 12 bits 1.65 V gives 2048, while 3.3 V would give 4096 and
  // becomes 4095.
  if (c <= 0) return 0;
  return c >= full - 1 ? full - 1 : static_cast<uint32_t>(c);
}

uint32_t Adc::regular_data(uint32_t code) const {
  if (!(bank_.at(kCr2) & kAlign)) return code;
  const unsigned bits = resolution_bits();
  // Left alignment fills a halfword, so 12 bits shift by 4 (0xFFF becomes 0xFFF0), but a 6-bit
  // result is aligned within the low byte and shifts by only 2.
  return bits == 6 ? code << 2 : code << (16 - bits);
}

// The offset may exceed the code, so the result is signed and extended to 16 bits: code 100 with
// offset 300 is -200, stored as 0xFF38.
uint32_t Adc::injected_data(uint32_t code, uint32_t offset) const {
  const int32_t v = static_cast<int32_t>(code) - static_cast<int32_t>(offset);
  const unsigned bits = resolution_bits();
  int32_t out = v;
  // One bit less than in regular data leaves room for the sign. At 12 bits the factor is 8, so
  // -200 becomes -1600, or 0xF9C0. It multiplies because the value may be negative.
  if (bank_.at(kCr2) & kAlign) out = bits == 6 ? v * 2 : v * (1 << (15 - bits));
  return static_cast<uint32_t>(out) & 0xFFFF;
}

// Without SCAN only the first channel of the sequence converts, whatever length SQR1 holds.
int Adc::regular_length() const {
  return (bank_.at(kCr1) & kScan) ? static_cast<int>(field(bank_.at(kSqr1), 20, 15)) + 1 : 1;
}

// The sequence runs from SQR3 up to SQR1, six five-bit fields to a register: index 7 is bits 5 to
// 9 of SQR2.
int Adc::regular_channel(int index) const {
  const uint32_t sqr = index < 6 ? bank_.at(kSqr3) : index < 12 ? bank_.at(kSqr2) : bank_.at(kSqr1);
  return static_cast<int>(field(sqr, 5 * static_cast<unsigned>(index % 6), 31));
}

int Adc::injected_length() const {
  return (bank_.at(kCr1) & kScan) ? static_cast<int>(field(bank_.at(kJsqr), 20, 3)) + 1 : 1;
}

int Adc::injected_channel(int index) const {
  // JL+1 conversions take JSQ(4-JL) .. JSQ4.
  const uint32_t jsqr = bank_.at(kJsqr);
  // With JL = 1 first is 2, so index 0 reads JSQ3 and index 1 reads JSQ4. JL sets the starting
  // place even when SCAN is off and only one conversion runs.
  const int first = 3 - static_cast<int>(field(jsqr, 20, 3));
  return static_cast<int>(field(jsqr, 5 * static_cast<unsigned>(first + index), 31));
}

// ---------------------------------------------------------------------------
// Registers

uint32_t Adc::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  // A conversion may have ended since the board last called run_until; finishing it here lets the
  // firmware see its flag and data at once.
  if (now >= next_event_ps()) {
    run_until(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Adc::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  // Taken before the catch-up, so that the board is told of a new deadline whether run_until or
  // the write itself moved it.
  const uint64_t next_before = next_event_ps();
  run_until(now);
  const uint32_t triggers_before = bank_.at(kCr2) & kTriggerFields;
  const uint32_t jauto_before = bank_.at(kCr1) & kJauto;
  // A write that may change the trigger selection: the timers catch up
  // while the old one is in force, and look again after.
  bool control = false;
  // A narrow write carries only part of the register and can't be compared with the whole, so it
  // counts as a possible change.
  if (offset / 4 == kCr2 / 4)
    control = size < 4 || ((value ^ bank_.at(kCr2)) & kTriggerFields);
  else if (offset / 4 == kCr1 / 4)
    control = size < 4 || ((value ^ bank_.at(kCr1)) & kJauto);
  if (control && on_triggers_changed) on_triggers_changed();
  bank_.write(offset, value, size);
  if (control && on_triggers_changed &&
      ((bank_.at(kCr2) & kTriggerFields) != triggers_before ||
       (bank_.at(kCr1) & kJauto) != jauto_before))
    on_triggers_changed();
  // Enabling an interrupt whose flag is already set makes it pending at once.
  update_irq();
  update_dma();
  if (next_event_ps() != next_before) soc_.reschedule();
}

// Reading DR frees it: the next result is then no overrun, EOC clears and the DMA request drops.
// The value itself stays for later reads.
uint32_t Adc::read_dr(uint32_t stored) {
  if (dr_unread_ || (bank_.at(kSr) & kEoc)) {
    dr_unread_ = false;
    bank_.at(kSr) &= ~kEoc;
    update_dma();
  }
  return stored;
}

uint32_t Adc::read_csr(uint32_t) { return bank_.at(kSr) & kSrFlags; }

void Adc::write_sr(uint32_t before, uint32_t written) {
  // Writing 0 clears a flag and writing 1 keeps it, so no write can set one: 0x12 written with
  // 0x10 leaves 0x10.
  bank_.at(kSr) = before & (written | ~kSrFlags);
}

void Adc::write_cr2(uint32_t before, uint32_t written) {
  const uint64_t now = soc_.now_ps();
  uint32_t& cr2 = bank_.at(kCr2);
  if (!(written & kAdon)) {
    // Off: the conversion under way and both groups stop.
    current_.reset();
    regular_on_ = injected_on_ = false;
    regular_next_ = injected_next_ = 0;
    // Start bits written together with a clear ADON must not stay set, as no conversion will begin
    // to clear them.
    cr2 &= ~(kSwstart | kJswstart);
    return;
  }
  // Only the change from off to on begins the stabilisation time. A start in the same write is
  // accepted, but next_conversion delays it until ready_ps_.
  if (!(before & kAdon)) ready_ps_ = now + kStabilisationPs;
  // Setting the DMA bit anew allows requests again after a completed transfer had ended them.
  if ((written & kDmaBit) && !(before & kDmaBit)) dma_done_ = false;
  // The injected group goes first: when one write starts both, it takes the converter and the
  // regular group waits its turn.
  if (written & kJswstart) {
    if (bank_.at(kCr1) & kJauto)
      cr2 &= ~kJswstart;  // the injected group follows the regular one
    else
      start_injected(now);
  }
  if (written & kSwstart) start_regular(now);
}

// ---------------------------------------------------------------------------
// Conversions

void Adc::start_regular(uint64_t at) {
  // A trigger that arrives while the group is running is ignored.
  if (regular_on_) return;
  regular_on_ = true;
  const uint32_t cr1 = bank_.at(kCr1);
  if (cr1 & kDiscen) {
    // Each trigger converts DISCNUM + 1 channels and the next one goes on from there. With five
    // channels and DISCNUM = 2, the triggers convert indexes 0 to 2, then 3 and 4, then 0 to 2
    // again.
    regular_burst_ = static_cast<int>(field(cr1, kDiscnumShift, 7)) + 1;
    if (regular_next_ >= regular_length()) regular_next_ = 0;
  } else {
    regular_next_ = 0;
  }
  next_conversion(at);
}

void Adc::start_injected(uint64_t at) {
  if (injected_on_) return;
  injected_on_ = true;
  if (!(bank_.at(kCr1) & kJdiscen) || injected_next_ >= injected_length()) injected_next_ = 0;
  // regular_next_ advances only when a conversion finishes, so the interrupted channel is
  // converted again from its beginning.
  if (current_ && !current_->injected) current_.reset();  // restarts after the injected group
  next_conversion(at);
}

// The one place that fills current_, so at most one conversion is ever under way. Callers may call
// it freely: it does nothing while one runs, with ADON clear or with both groups off.
void Adc::next_conversion(uint64_t at) {
  uint32_t& cr2 = bank_.at(kCr2);
  if (current_ || !(cr2 & kAdon)) return;
  const uint64_t start = std::max(at, ready_ps_);
  // Testing the injected group first gives it priority whenever both are on.
  if (injected_on_) {
    const int ch = injected_channel(injected_next_);
    current_ = Conversion{true, injected_next_, ch, start + conversion_ps(ch)};
    bank_.at(kSr) |= kJstrt;
    cr2 &= ~kJswstart;
  } else if (regular_on_) {
    const int ch = regular_channel(regular_next_);
    current_ = Conversion{false, regular_next_, ch, start + conversion_ps(ch)};
    bank_.at(kSr) |= kStrt;
    cr2 &= ~kSwstart;
  }
}

void Adc::run_until(uint64_t now_ps) {
  bool any = false;
  while (current_ && current_->end_ps <= now_ps) {
    const Conversion c = *current_;
    // Must be cleared before next_conversion, which won't start anything while a conversion is
    // set.
    current_.reset();
    finish(c);
    // The next one starts at the previous end, not at now_ps, so a late call doesn't stretch the
    // sequence: several overdue conversions finish here, each at its own time.
    next_conversion(c.end_ps);
    any = true;
  }
  if (any) {
    update_irq();
    update_dma();
  }
}

void Adc::finish(const Conversion& c) {
  // The input is held at the end of the sampling phase.
  const uint64_t hz = std::max<uint32_t>(adcclk_hz(), 1);
  // The converting phase takes one cycle per result bit. At 8 MHz and 12 bits the input is
  // therefore taken 1.5 us before the end.
  const uint64_t hold = (uint64_t{resolution_bits()} * kPsPerS + hz / 2) / hz;
  const uint64_t sampled = c.end_ps > hold ? c.end_ps - hold : 0;
  const uint32_t code = code_of(input_volts(c.channel, sampled));
  // The watchdog compares the raw code, before alignment or offset, and also sees a result that is
  // then lost to an overrun.
  watchdog(c, code);
  if (c.injected)
    finish_injected(c, code);
  else
    finish_regular(code);
}

void Adc::finish_regular(uint32_t code) {
  const uint32_t cr1 = bank_.at(kCr1), cr2 = bank_.at(kCr2);
  uint32_t& sr = bank_.at(kSr);
  // Overruns count only while DMA takes the data or EOCS flags each conversion; otherwise a new
  // result simply replaces the unread one.
  if (dr_unread_ && (dma_serviced() || (cr2 & kEocs))) {
    // Overrun: this result is lost and the regular group stops.
    sr |= kOvr;
    regular_on_ = false;
    regular_next_ = 0;
    return;
  }
  bank_.at(kDr) = regular_data(code);
  dr_unread_ = true;
  // With EOCS every conversion sets EOC; without it only the end of the sequence does, below.
  if (cr2 & kEocs) sr |= kEoc;
  ++regular_next_;
  if (cr1 & kDiscen) --regular_burst_;
  if (regular_next_ >= regular_length()) {
    regular_next_ = 0;
    if (!(cr2 & kEocs)) sr |= kEoc;
    // With JAUTO the injected group follows the last regular conversion without a trigger.
    // run_until's next_conversion call picks it up, ahead of a regular group that continues.
    if (cr1 & kJauto) {
      injected_on_ = true;
      injected_next_ = 0;
    }
    // In continuous mode the group stays on and begins again at index 0, but DISCEN overrides
    // CONT.
    if (!(cr2 & kCont) || (cr1 & kDiscen)) regular_on_ = false;
  } else if ((cr1 & kDiscen) && regular_burst_ <= 0) {
    regular_on_ = false;  // the rest waits for the next trigger
  }
}

void Adc::finish_injected(const Conversion& c, uint32_t code) {
  // JOFRx and JDRx go by the place in the group, not by the channel number.
  const uint32_t offset = bank_.at(kJofr1 + 4 * static_cast<uint32_t>(c.index));
  bank_.at(kJdr1 + 4 * static_cast<uint32_t>(c.index)) = injected_data(code, offset);
  ++injected_next_;
  if (injected_next_ >= injected_length()) {
    injected_next_ = 0;
    injected_on_ = false;
    bank_.at(kSr) |= kJeoc;
  } else if (bank_.at(kCr1) & kJdiscen) {
    // injected_next_ is kept, so the next trigger converts the next channel; JEOC is set only
    // after the last.
    injected_on_ = false;  // one conversion per trigger
  }
}

void Adc::watchdog(const Conversion& c, uint32_t code) {
  const uint32_t cr1 = bank_.at(kCr1);
  if (!(cr1 & (c.injected ? kJawden : kAwden))) return;
  if ((cr1 & kAwdsgl) && c.channel != static_cast<int>(cr1 & 0x1F)) return;
  // Both limits are inside the window: a code equal to HTR or LTR sets no flag. The interrupt, if
  // enabled, follows from update_irq.
  if (code > bank_.at(kHtr) || code < bank_.at(kLtr)) bank_.at(kSr) |= kAwd;
}

// ---------------------------------------------------------------------------
// Triggers

int Adc::regular_source(unsigned extsel) { return kRegularSources[extsel & 15]; }
int Adc::injected_source(unsigned jextsel) { return kInjectedSources[jextsel & 15]; }

// Looks only at the trigger selection, not at ADON; external_edge drops edges while the converter
// is off. JAUTO disables the injected group's external trigger.
bool Adc::listens(int timer, int signal) const {
  const uint32_t cr2 = bank_.at(kCr2);
  const int src = T(timer, signal);
  if (field(cr2, kExtenShift, 3) && regular_source(field(cr2, kExtselShift, 15)) == src)
    return true;
  return field(cr2, kJextenShift, 3) && !(bank_.at(kCr1) & kJauto) &&
         injected_source(field(cr2, kJextselShift, 15)) == src;
}

void Adc::timer_output(int timer, int signal, bool level, uint64_t at_ps) {
  external_edge(T(timer, signal), level, at_ps);
}

void Adc::exti_input(int line, bool level, uint64_t at_ps) {
  external_edge(kExti + line, level, at_ps);
}

void Adc::external_edge(int source, bool level, uint64_t at) {
  const uint32_t cr2 = bank_.at(kCr2);
  if (!(cr2 & kAdon)) return;
  // Codes 1, 2 and 3 select the rising edge, the falling edge or both; 0 disables the trigger and
  // is tested by the callers.
  auto edge = [level](unsigned exten) {
    return exten == 3 || (exten == 1 && level) || (exten == 2 && !level);
  };
  const unsigned exten = field(cr2, kExtenShift, 3), jexten = field(cr2, kJextenShift, 3);
  const bool regular =
      exten && regular_source(field(cr2, kExtselShift, 15)) == source && edge(exten);
  const bool injected = jexten && !(bank_.at(kCr1) & kJauto) &&
                        injected_source(field(cr2, kJextselShift, 15)) == source && edge(jexten);
  if (!regular && !injected) return;
  const uint64_t next_before = next_event_ps();
  // Finishes everything due by the time of the edge first: a group that has ended by then is off
  // and can start again, while one still marked on would ignore the trigger.
  run_until(at);
  if (injected) start_injected(at);
  if (regular) start_regular(at);
  update_irq();
  if (next_event_ps() != next_before) soc_.reschedule();
}

// ---------------------------------------------------------------------------
// Interrupt and DMA

bool Adc::dma_serviced() const {
  const uint32_t cr2 = bank_.at(kCr2);
  // Without DDS the requests stop once the controller has completed its transfer, until the DMA
  // bit is cleared and set again or the converter is reset.
  return (cr2 & kDmaBit) && !(dma_done_ && !(cr2 & kDds));
}

void Adc::transfer_complete() {
  if (!(bank_.at(kCr2) & kDds)) dma_done_ = true;
  update_dma();
}

// Pends the interrupt at each call for as long as a flag and its enable bit are both set, so the
// firmware must clear the flag to end it.
void Adc::update_irq() {
  const uint32_t sr = bank_.at(kSr), cr1 = bank_.at(kCr1);
  if (((sr & kEoc) && (cr1 & kEocie)) || ((sr & kJeoc) && (cr1 & kJeocie)) ||
      ((sr & kAwd) && (cr1 & kAwdie)) || ((sr & kOvr) && (cr1 & kOvrie)))
    soc_.pend_exception(16 + kIrq);
}

void Adc::update_dma() {
  if (!dma_) return;
  // The request is a level: it holds while an unread result waits, and OVR blocks it until
  // software clears the flag.
  dma_->set_request(dma_request_, dma_serviced() && dr_unread_ && !(bank_.at(kSr) & kOvr));
}

// Repeats are recognised by their full text, so messages that name another channel or pin still
// appear.
void Adc::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
