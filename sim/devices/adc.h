// Analog-to-digital converter ADC1 (0x40012000; the common registers CSR,
// CCR and CDR at +0x300).
//
// Inputs: IN0-IN15 on their pins (PA0-PA7, PB0, PB1, PC0-PC5) with the
// voltage the board applies (set_input(): a constant or a ramp), IN17
// VREFINT (1.21 V) with CCR.TSVREFE, IN18 the temperature sensor (TSVREFE;
// 0.76 V at 25 °C, 2.5 mV/°C) or VBAT/4 (CCR.VBATE, which wins when both
// are set, as on the chip). On the STM32F411 the temperature sensor shares
// IN18 with VBAT; IN16 is not connected and converts 0 V (reported once).
// VDDA and VREF+ are 3.3 V, VBAT 3.3 V. A pin that is not in analog mode
// converts its digital level (0 V or VDDA), reported once per pin.
//
// Conversion: the ideal transfer code = floor(V / VREF+ * 2^N), clamped,
// for N = 12, 10, 8 or 6 bits (CR1.RES), aligned right or left (CR2.ALIGN;
// 6-bit left-aligned data sit in a byte, as the chip does). A conversion
// takes (sample time from SMPRx + N) ADCCLK cycles, ADCCLK = PCLK2 / 2, 4, 6
// or 8 (CCR.ADCPRE), and samples its input at the end of the sampling
// phase. After ADON rises the converter needs tSTAB (3 µs) before its first
// conversion; a start before then waits for it.
//
// Regular group (SQR1-3, SWSTART or EXTSEL/EXTEN): single or continuous
// (CONT), scan (SCAN), discontinuous (DISCEN, DISCNUM+1 conversions a
// trigger). EOC after each conversion with EOCS, else after the sequence;
// reading DR clears it. Injected group (JSQR, JSWSTART or JEXTSEL/JEXTEN,
// JAUTO after the regular group, JDISCEN one conversion a trigger): JDRx =
// data - JOFRx, sign extended; JEOC after the sequence. An injected trigger
// during a regular conversion aborts it; the regular sequence resumes with
// that conversion after the injected group. Triggers that arrive while the
// group is already running are ignored.
//
// Analog watchdog (AWDEN, JAWDEN, AWDSGL/AWDCH): AWD when the raw data (at
// the resolution, before alignment and offset) is above HTR or below LTR.
// One interrupt line (ADC, IRQ 18) for EOC, JEOC, AWD and OVR.
//
// DMA (CR2.DMA): each regular result raises the ADC1 request on DMA2
// (stream 0 or 4, channel 0) until DR is read. Without DDS the requests stop
// after the DMA's last transfer (transfer_complete()) until DMA is written
// 0 then 1. Overrun: with DMA (while it is serviced) or EOCS, a regular
// result that ends while DR is still unread is lost and OVR sets; the
// regular group then stops, and DMA requests stay off, until OVR is
// cleared and the group is started again.
//
// External triggers: timer_output() takes the edges of TIMx OCxREF
// (the CCx events) and TRGO from the timers; exti_input() the EXTI 11 and 15
// lines. EXTEN/JEXTEN pick the edges.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {
class Dma;
enum class DmaRequest : uint8_t;
}  // namespace f411

namespace f411 {

class Adc : public Device {
 public:
  static constexpr uint32_t kSr = 0x00, kCr1 = 0x04, kCr2 = 0x08, kSmpr1 = 0x0C, kSmpr2 = 0x10,
                            kJofr1 = 0x14, kHtr = 0x24, kLtr = 0x28, kSqr1 = 0x2C, kSqr2 = 0x30,
                            kSqr3 = 0x34, kJsqr = 0x38, kJdr1 = 0x3C, kDr = 0x4C, kCsr = 0x300,
                            kCcr = 0x304, kCdr = 0x308;
  // SR
  static constexpr uint32_t kAwd = 1u << 0, kEoc = 1u << 1, kJeoc = 1u << 2, kJstrt = 1u << 3,
                            kStrt = 1u << 4, kOvr = 1u << 5;
  // CR1
  static constexpr uint32_t kEocie = 1u << 5, kAwdie = 1u << 6, kJeocie = 1u << 7, kScan = 1u << 8,
                            kAwdsgl = 1u << 9, kJauto = 1u << 10, kDiscen = 1u << 11,
                            kJdiscen = 1u << 12, kJawden = 1u << 22, kAwden = 1u << 23,
                            kOvrie = 1u << 26;
  static constexpr unsigned kDiscnumShift = 13, kResShift = 24;
  // CR2
  static constexpr uint32_t kAdon = 1u << 0, kCont = 1u << 1, kDmaBit = 1u << 8, kDds = 1u << 9,
                            kEocs = 1u << 10, kAlign = 1u << 11, kJswstart = 1u << 22,
                            kSwstart = 1u << 30;
  static constexpr unsigned kJextselShift = 16, kJextenShift = 20, kExtselShift = 24,
                            kExtenShift = 28;
  static constexpr uint32_t kTriggerFields = 0x3F3F0000;  // JEXTSEL, JEXTEN, EXTSEL, EXTEN
  // CCR
  static constexpr unsigned kAdcpreShift = 16;
  static constexpr uint32_t kVbate = 1u << 22, kTsvrefe = 1u << 23;

  static constexpr int kIrq = 18;
  static constexpr int kChannels = 19;
  static constexpr double kVdda = 3.3, kVrefint = 1.21, kVbat = 3.3, kV25 = 0.76,
                          kAvgSlope = 0.0025;
  static constexpr uint64_t kStabilisationPs = 3 * kPsPerUs;
  // Timer output signals a trigger can come from: OC1REF-OC4REF, TRGO.
  static constexpr int kTrgo = 4;

  explicit Adc(Soc& soc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  uint64_t next_event_ps() const override { return current_ ? current_->end_ps : kNever; }
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // ---- analog inputs ----
  // A voltage over time: constant (period 0), or a ramp from `from` to `to`
  // over period_ps, starting at start_ps; it starts over each period when
  // `repeat`, else stays at `to`.
  struct Source {
    double from = 0, to = 0;
    uint64_t period_ps = 0;
    bool repeat = true;
    uint64_t start_ps = 0;
    double at(uint64_t t) const;
  };
  // "1.65", "ramp:0..3.3@10ms" or "ramp:0..3.3@10ms,once" (durations in
  // ns, us, ms or s); nullopt and a reason when malformed.
  static std::optional<Source> parse_source(const std::string& text, std::string& error);
  // The external channel of a pin ("PA0" -> 0, "PC5" -> 15), -1 when the
  // pin has none.
  static int channel_of_pin(const std::string& pin);
  static int channel_of_pin(char port, int pin);
  // The voltage the board applies to an external channel (0-15).
  void set_input(int channel, const Source& source);
  void set_die_temperature(double celsius) { die_celsius_ = celsius; }
  // The voltage a channel sees at time t (the internal ones when enabled).
  double input_volts(int channel, uint64_t t);

  // ---- wiring ----
  // The pin's MODER code and its digital level (Gpio::mode, Gpio::level).
  std::function<unsigned(char port, int pin)> pin_mode;
  std::function<bool(char port, int pin)> pin_level;
  void connect_dma(Dma* dma, DmaRequest request);
  // The DMA made its last transfer for the ADC (NDTR reached 0, not circular).
  void transfer_complete();
  // An edge of TIMn's OCxREF (signal 0-3) or TRGO (kTrgo) at time at_ps.
  void timer_output(int timer, int signal, bool level, uint64_t at_ps);
  // Whether a trigger selection listens to that timer signal (the timer then
  // has an event at each of its edges).
  bool listens(int timer, int signal) const;
  // The trigger selection changed (CR2 EXTSEL/EXTEN/JEXTSEL/JEXTEN, CR1
  // JAUTO): the timers look again at what listens() says.
  std::function<void()> on_triggers_changed;
  // An edge of EXTI line 11 or 15 (the pin SYSCFG routes there).
  void exti_input(int line, bool level, uint64_t at_ps);

  // ADCCLK and one conversion of a channel at the present settings.
  uint32_t adcclk_hz() const;
  uint32_t conversion_cycles(int channel) const;
  uint64_t conversion_ps(int channel) const;
  // The converted data of a voltage at the present resolution (raw) and as
  // DR holds it (aligned).
  uint32_t code_of(double volts) const;
  uint32_t regular_data(uint32_t code) const;
  uint32_t injected_data(uint32_t code, uint32_t offset) const;

 private:
  struct Conversion {
    bool injected;
    int index;  // position in its group's sequence
    int channel;
    uint64_t end_ps;
  };

  uint32_t read_dr(uint32_t stored);
  uint32_t read_csr(uint32_t stored);
  void write_sr(uint32_t before, uint32_t written);
  void write_cr2(uint32_t before, uint32_t written);

  unsigned resolution_bits() const;
  int regular_length() const;
  int regular_channel(int index) const;
  int injected_length() const;
  int injected_channel(int index) const;
  // A source id: timer * 8 + signal, EXTI lines 0x100 + line, -1 none.
  static int regular_source(unsigned extsel);
  static int injected_source(unsigned jextsel);
  void external_edge(int source, bool level, uint64_t at);
  void start_regular(uint64_t at);
  void start_injected(uint64_t at);
  // Starts the next conversion due (injected first), from time `at`.
  void next_conversion(uint64_t at);
  void finish(const Conversion& c);
  void finish_regular(uint32_t code);
  void finish_injected(const Conversion& c, uint32_t code);
  void watchdog(const Conversion& c, uint32_t code);
  bool dma_serviced() const;
  void update_irq();
  void update_dma();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 23;
  using Table = std::array<RegSpec<Adc>, kRegs>;
  static const Table& table();

  RegBank<Adc, kRegs> bank_;
  std::array<Source, 16> inputs_{};
  double die_celsius_ = 25.0;
  std::optional<Conversion> current_;
  bool regular_on_ = false;  // a regular sequence is under way
  int regular_next_ = 0;
  int regular_burst_ = 0;  // discontinuous: conversions left for this trigger
  bool injected_on_ = false;
  int injected_next_ = 0;
  uint64_t ready_ps_ = 0;   // end of tSTAB after ADON
  bool dr_unread_ = false;  // a regular result not yet read from DR
  bool dma_done_ = false;   // DDS clear: the DMA made its last transfer
  Dma* dma_ = nullptr;
  DmaRequest dma_request_{};
  std::set<std::string> reported_;
};

}  // namespace f411
