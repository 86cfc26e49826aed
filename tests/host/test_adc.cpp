// ADC1 against a fake board: the data of a voltage at each resolution and
// alignment, the conversion time per sample time and ADC prescaler, the
// analog watchdog, overrun with EOCS and with DMA, injected offsets and
// discontinuous injected groups, and
// the --analog value syntax. On the chip: every conversion mode with DMA2
// and a timer trigger (tests/target/adc/adc_modes.c), a timer's update DMA
// request writing GPIOA_ODR (tim_dma_odr.c), and --analog's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "devices/adc.h"
#include "fake_soc.h"
#include "register_fields.h"
#include "support.h"

namespace {

using f411::Adc;

// The tests' times rest on this clock: ADCPRE 0 divides it by 2, so ADCCLK is 42 MHz unless a test
// sets another prescaler.
constexpr uint32_t kPclk2 = 84000000;

// One ADC on its own fake board. The board is declared first because the ADC is constructed with
// it, and the clocks are set before the ADC is attached, so reset() finds them in place without a
// clocks_changed() call. The board keeps a pointer to adc, so a Rig must not be copied or moved.
struct Rig {
  f411test::FakeSoc soc;
  Adc adc{soc};
  Rig() {
    f411::ClockTree c;
    c.pclk2_hz = kPclk2;
    soc.set_clocks(c);
    soc.attach(adc);
    adc.reset();
  }
  uint32_t rd(uint32_t off) { return adc.read(off, 4); }
  void wr(uint32_t off, uint32_t v) { adc.write(off, v, 4); }
  // ADON, then the stabilisation time.
  void power_on(uint32_t cr2 = 0) {
    // Later writes to CR2 replace the whole register, so the tests repeat ADON and the options
    // given here whenever they add a start bit.
    wr(Adc::kCr2, cr2 | Adc::kAdon);
    soc.advance(Adc::kStabilisationPs);
  }
  void set_volts(int channel, double v) {
    Adc::Source s;
    // Equal ends make the source a constant voltage.
    s.from = s.to = v;
    adc.set_input(channel, s);
  }
  bool pended() const {
    // Exception numbers count the 16 system entries first, so interrupt n is pended as 16 + n. The
    // list is not cleared, so this tells whether the interrupt was requested at any time since the
    // Rig was built.
    return std::count(soc.pended.begin(), soc.pended.end(), 16 + Adc::kIrq) > 0;
  }
};

// ---- data: resolution and alignment ----

struct DataCase {
  unsigned res;  // CR1.RES
  bool left;
  double volts;
  uint32_t dr;
};

TEST(Adc, RegularDataPerResolutionAndAlignment) {
  // The 12-bit code is floor(V / 3.3 * 4096), at most 4095, and each step of RES drops two low
  // bits: 1.65 V gives 2048, 512, 128 and 32. Left alignment moves the top bit to bit 15, as in
  // 512 << 6 = 0x8000, but 6-bit data is aligned within the low byte: 32 << 2 = 0x80 and 63 << 2 =
  // 0xFC.
  const DataCase cases[] = {
      {0, false, 1.65, 2048},  {0, true, 1.65, 0x8000},    {1, false, 1.65, 512},
      {1, true, 1.65, 0x8000}, {2, false, 1.65, 128},      {2, true, 1.65, 0x8000},
      {3, false, 1.65, 32},    {3, true, 1.65, 0x80},      {0, false, 3.3, 4095},
      {0, true, 3.3, 0xFFF0},  {3, false, 3.3, 63},        {3, true, 3.3, 0xFC},
      {0, false, 1.0, 1241},   {0, true, 1.0, 1241u << 4}, {2, false, 1.0, 77},
      {0, false, 0.0, 0},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE("RES " + std::to_string(c.res) + (c.left ? " left " : " right ") +
                 std::to_string(c.volts) + " V");
    Rig r;
    r.set_volts(3, c.volts);
    r.wr(Adc::kCr1, c.res << Adc::kResShift);
    // SQ1 is IN3, and the sequence length in SQR1 stays 0, which means one conversion.
    r.wr(Adc::kSqr3, 3);
    r.power_on(c.left ? Adc::kAlign : 0);
    r.wr(Adc::kCr2, Adc::kAdon | (c.left ? Adc::kAlign : 0) | Adc::kSwstart);
    r.soc.advance(10 * f411::kPsPerUs);
    // EOC has to be checked before DR, since the DR read clears it.
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, Adc::kEoc);
    EXPECT_EQ(r.rd(Adc::kDr), c.dr);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, 0u) << "reading DR clears EOC";
  }
}

TEST(Adc, InternalChannels) {
  struct Case {
    int channel;
    uint32_t ccr;
    double celsius;
    uint32_t dr;
  };
  // floor(V / 3.3 * 4096): VREFINT 1.21 V, the sensor 0.76 V + 2.5 mV/°C,
  // VBAT/4 0.825 V (VBATE wins over the sensor on IN18), off: 0 V.
  const Case cases[] = {
      {17, Adc::kTsvrefe, 25, 1501},
      {18, Adc::kTsvrefe, 25, 943},
      {18, Adc::kTsvrefe, 85, 1129},
      {18, Adc::kTsvrefe | Adc::kVbate, 25, 1024},
      {17, 0, 25, 0},
      {16, Adc::kTsvrefe, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IN" + std::to_string(c.channel) + " CCR " + std::to_string(c.ccr));
    Rig r;
    r.adc.set_die_temperature(c.celsius);
    r.wr(Adc::kCcr, c.ccr);
    r.wr(Adc::kSqr3, static_cast<uint32_t>(c.channel));
    // SMPR1 holds three bits per channel from IN10 up, so IN17 starts at bit 21. The value 7
    // selects 480 cycles, about 11.7 us with the conversion at 42 MHz, well inside the 100 us
    // wait.
    r.wr(Adc::kSmpr1, 7u << (3 * (c.channel - 10)));  // the sensor wants a long sample
    r.power_on();
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kSwstart);
    r.soc.advance(100 * f411::kPsPerUs);
    EXPECT_EQ(r.rd(Adc::kDr), c.dr);
    // The table's zero codes belong to the inputs that are off or absent, so a report must appear
    // in exactly those cases.
    EXPECT_EQ(r.soc.reports.empty(), c.dr != 0) << "an input that is off or absent is reported";
  }
}

TEST(Adc, PinNotInAnalogModeConvertsItsDigitalLevel) {
  for (const bool level : {false, true}) {
    Rig r;
    unsigned mode = 3;
    // The mode is captured by reference, so assigning it later changes the pin between two
    // conversions of the same Rig. Other pins stay in analog mode, 3.
    r.adc.pin_mode = [&mode](char port, int pin) { return port == 'C' && pin == 1 ? mode : 3u; };
    r.adc.pin_level = [level](char, int) { return level; };
    r.set_volts(11, 1.65);  // IN11: PC1
    r.wr(Adc::kSqr3, 11);
    r.power_on();
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kSwstart);
    r.soc.advance(10 * f411::kPsPerUs);
    EXPECT_EQ(r.rd(Adc::kDr), 2048u);
    EXPECT_TRUE(r.soc.reports.empty());
    mode = 1;  // general-purpose output
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kSwstart);
    r.soc.advance(10 * f411::kPsPerUs);
    // The 1.65 V source is still set, yet the result is full scale or zero: outside analog mode
    // the pin's digital level counts.
    EXPECT_EQ(r.rd(Adc::kDr), level ? 4095u : 0u);
    // An ASSERT, because the next line indexes the first report.
    ASSERT_EQ(r.soc.reports.size(), 1u);
    EXPECT_NE(r.soc.reports[0].find("PC1 is not in analog mode"), std::string::npos);
  }
}

// ---- conversion time: sample time + resolution, in ADCCLK cycles ----

TEST(Adc, ConversionTimePerSampleTimeAndPrescaler) {
  struct Case {
    unsigned adcpre, smp, res;
    uint64_t cycles;
  };
  // The cycles are the sample time plus one per result bit. SMP 0 to 7 stand for 3, 15, 28, 56,
  // 84, 112, 144 and 480 cycles, and RES 0 to 3 for 12, 10, 8 and 6 bits, so SMP 3 with RES 3
  // takes 56 + 6 = 62.
  const Case cases[] = {
      {1, 0, 0, 15}, {0, 7, 0, 492}, {3, 3, 3, 62},  {2, 4, 1, 94},
      {1, 1, 2, 23}, {1, 2, 0, 40},  {0, 5, 0, 124}, {3, 6, 0, 156},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ADCPRE " + std::to_string(c.adcpre) + " SMP " + std::to_string(c.smp) + " RES " +
                 std::to_string(c.res));
    Rig r;
    r.wr(Adc::kCcr, c.adcpre << Adc::kAdcpreShift);
    r.wr(Adc::kCr1, c.res << Adc::kResShift);
    r.wr(Adc::kSmpr2, c.smp << (3 * 5));
    r.wr(Adc::kSqr3, 5);
    r.power_on();
    // ADCPRE 0 to 3 divide by 2, 4, 6 and 8. For the first case ADCCLK is 84 / 4 = 21 MHz, and 15
    // cycles round to 714286 ps.
    const uint64_t adcclk = kPclk2 / (2 * (c.adcpre + 1));
    const uint64_t ps = (c.cycles * f411::kPsPerS + adcclk / 2) / adcclk;
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kSwstart);
    EXPECT_EQ(r.rd(Adc::kSr) & (Adc::kStrt | Adc::kEoc), Adc::kStrt);
    EXPECT_EQ(r.rd(Adc::kCr2) & Adc::kSwstart, 0u) << "SWSTART clears as the conversion starts";
    // Stopping one picosecond short and then stepping onto the deadline pins the conversion time
    // exactly, including the rounding.
    r.soc.advance(ps - 1);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, 0u);
    r.soc.advance(1);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, Adc::kEoc);
  }
}

TEST(Adc, FirstConversionWaitsForStabilisation) {
  Rig r;
  r.wr(Adc::kCr2, Adc::kAdon);
  r.wr(Adc::kCr2, Adc::kAdon | Adc::kSwstart);  // at once: waits 3 µs first
  // Fifteen cycles are the shortest 12-bit conversion, 3 + 12, and last 357143 ps. They count from
  // the end of the stabilisation, not from the SWSTART write.
  const uint64_t conv = (15 * f411::kPsPerS + 42000000 / 2) / 42000000;  // ADCPRE /2: 42 MHz
  r.soc.advance(Adc::kStabilisationPs + conv - 1);
  EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, 0u);
  r.soc.advance(1);
  EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, Adc::kEoc);
}

// ---- analog watchdog ----

TEST(Adc, AnalogWatchdog) {
  struct Case {
    uint32_t htr, ltr;
    double volts;
    bool single;
    unsigned awdch;
    bool injected;  // the conversion is injected (JAWDEN) rather than regular (AWDEN)
    bool awd;
  };
  // 1.65 V converts to 2048.
  const Case cases[] = {
      {3000, 1000, 1.65, false, 0, false, false}, {2047, 0, 1.65, false, 0, false, true},
      {4095, 2049, 1.65, false, 0, false, true},  {2048, 2048, 1.65, false, 0, false, false},
      {2047, 0, 1.65, true, 2, false, true},      {2047, 0, 1.65, true, 1, false, false},
      {2047, 0, 1.65, false, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("HTR " + std::to_string(c.htr) + " LTR " + std::to_string(c.ltr) +
                 (c.single ? " AWDCH " + std::to_string(c.awdch) : "") +
                 (c.injected ? " injected" : ""));
    Rig r;
    r.set_volts(2, c.volts);
    r.wr(Adc::kHtr, c.htr);
    r.wr(Adc::kLtr, c.ltr);
    // Just one of the two group enables is set. AWDIE is the only interrupt enable, so a pended
    // interrupt can come only from the watchdog.
    r.wr(Adc::kCr1, (c.injected ? Adc::kJawden : Adc::kAwden) | Adc::kAwdie |
                        (c.single ? Adc::kAwdsgl | c.awdch : 0));
    // IN2 is placed in both groups, and the start bit written later decides which one converts.
    r.wr(Adc::kSqr3, 2);
    r.wr(Adc::kJsqr, 2u << 15);  // JL 0: JSQ4
    r.power_on();
    r.wr(Adc::kCr2, Adc::kAdon | (c.injected ? Adc::kJswstart : Adc::kSwstart));
    r.soc.advance(10 * f411::kPsPerUs);
    EXPECT_EQ((r.rd(Adc::kSr) & Adc::kAwd) != 0, c.awd);
    EXPECT_EQ(r.pended(), c.awd);
    EXPECT_EQ(r.rd(Adc::kSr) & (c.injected ? Adc::kJeoc : Adc::kEoc),
              c.injected ? Adc::kJeoc : Adc::kEoc);
  }
}

// ---- overrun ----

TEST(Adc, OverrunWhenResultsAreNotRead) {
  struct Case {
    const char* name;
    uint32_t cr2;
    bool last_transfer;  // the DMA's last transfer happened (DDS clear: requests stop)
    bool ovr;
  };
  // Overrun detection needs EOCS or active DMA requests. No DMA controller is attached to this
  // board, so with DMA on nothing reads DR. After the last transfer the requests go on only if DDS
  // is set, which is why the last two cases differ.
  const Case cases[] = {
      {"EOCS", Adc::kEocs, false, true},
      {"DMA", Adc::kDmaBit, false, true},
      {"neither: DR is overwritten", 0, false, false},
      {"DMA after its last transfer, DDS clear", Adc::kDmaBit, true, false},
      {"DMA after its last transfer, DDS set", Adc::kDmaBit | Adc::kDds, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.set_volts(0, 1.65);
    r.wr(Adc::kCr1, Adc::kOvrie);
    r.power_on(c.cr2 | Adc::kCont);
    // Stands in for the DMA controller's signal that its final item was moved, given before the
    // first conversion starts.
    if (c.last_transfer) r.adc.transfer_complete();
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kCont | c.cr2 | Adc::kSwstart);
    // Asking the ADC for the duration keeps this test independent of the timing rules, which have
    // their own test.
    const uint64_t conv = r.adc.conversion_ps(0);
    r.soc.advance(conv);
    // The first result only fills DR; an overrun takes a second one arriving before DR is read.
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kOvr, 0u);
    r.set_volts(0, 0.5);  // the next results differ from the first
    r.soc.advance(3 * conv);
    EXPECT_EQ((r.rd(Adc::kSr) & Adc::kOvr) != 0, c.ovr);
    EXPECT_EQ(r.pended(), c.ovr);
    // With an overrun the first result stays and the group stops.
    EXPECT_EQ(r.adc.read(Adc::kDr, 4), c.ovr ? 2048u : 620u);
    // A stopped group leaves no event scheduled, while continuous conversion without an overrun
    // always has a next one.
    EXPECT_EQ(r.adc.next_event_ps() == f411::kNever, c.ovr);
  }
}

// ---- injected group ----

TEST(Adc, InjectedOffsetsAndSignExtension) {
  struct Case {
    uint32_t offset;
    bool left;
    uint32_t jdr;
  };
  // 1.65 V: 2048.
  const Case cases[] = {
      {0, false, 2048},       {48, false, 2000},    {2148, false, 0xFF9C},
      {48, true, 2000u << 3}, {2148, true, 0xFCE0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("JOFR " + std::to_string(c.offset) + (c.left ? " left" : " right"));
    Rig r;
    r.set_volts(9, 1.65);
    r.set_volts(4, 3.3);
    r.wr(Adc::kCr1, Adc::kScan);
    // The injected sequence is packed towards JSQ4, so a group of two begins at JSQ3. IN9
    // therefore converts first and lands in JDR1, the register JOFR1 applies to.
    r.wr(Adc::kJsqr, 1u << 20 | 9u << 10 | 4u << 15);  // JL 1: JSQ3 = IN9, JSQ4 = IN4
    r.wr(Adc::kJofr1, c.offset);
    r.power_on(c.left ? Adc::kAlign : 0);
    r.wr(Adc::kCr2, Adc::kAdon | (c.left ? Adc::kAlign : 0) | Adc::kJswstart);
    r.soc.advance(r.adc.conversion_ps(9));
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kJeoc, 0u) << "JEOC comes after the whole group";
    r.soc.advance(r.adc.conversion_ps(4));
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kJeoc, Adc::kJeoc);
    EXPECT_EQ(r.rd(Adc::kJdr1), c.jdr);
    // IN4 has no offset. Its left-aligned value is 4095 << 3 = 0x7FF8, one place lower than
    // regular data, hence the shift of 0xFFF0.
    EXPECT_EQ(r.rd(Adc::kJdr1 + 4), c.left ? 0xFFF0u >> 1 : 4095u);
  }
}

TEST(Adc, InjectedAfterTheRegularGroupWithJautoAndDuringIt) {
  // JAUTO: IN1, IN2 regular, then IN3 injected, once.
  {
    Rig r;
    r.set_volts(1, 1.0);
    r.set_volts(2, 2.0);
    r.set_volts(3, 3.3);
    r.wr(Adc::kCr1, Adc::kScan | Adc::kJauto);
    // L = 1 makes the regular sequence two conversions long.
    r.wr(Adc::kSqr1, 1u << 20);
    r.wr(Adc::kSqr3, 1u | 2u << 5);
    r.wr(Adc::kJsqr, 3u << 15);
    // EOCS sets EOC after each regular conversion rather than at the end of the sequence. It also
    // turns on overrun detection, so DR has to be read after each step below.
    r.power_on(Adc::kEocs);
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kEocs | Adc::kSwstart);
    const uint64_t conv = r.adc.conversion_ps(1);  // the same for every channel here
    r.soc.advance(conv);
    EXPECT_EQ(r.rd(Adc::kDr), 1241u);
    r.soc.advance(conv);
    EXPECT_EQ(r.rd(Adc::kDr), 2482u);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kJeoc, 0u);
    r.soc.advance(conv);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kJeoc, Adc::kJeoc);
    EXPECT_EQ(r.rd(Adc::kJdr1), 4095u);
    EXPECT_EQ(r.adc.next_event_ps(), f411::kNever) << "without CONT the groups stop";
  }
  // JSWSTART in the middle of a regular conversion: it is aborted, the
  // injected one runs, then the regular one starts over.
  {
    Rig r;
    r.set_volts(1, 1.0);
    r.set_volts(3, 3.3);
    r.wr(Adc::kSqr3, 1);
    r.wr(Adc::kJsqr, 3u << 15);
    r.power_on();
    const uint64_t conv = r.adc.conversion_ps(1);
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kSwstart);
    // From the SWSTART, the injected start comes at 0.5 conversion times and its result at 1.5.
    // The regular conversion then runs in full again and ends at 2.5; had it resumed where it
    // stopped, EOC would come at 2.0.
    r.soc.advance(conv / 2);
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kJswstart);
    r.soc.advance(conv);
    EXPECT_EQ(r.rd(Adc::kSr) & (Adc::kJeoc | Adc::kEoc), Adc::kJeoc);
    r.soc.advance(conv - 1);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, 0u);
    r.soc.advance(1);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kEoc, Adc::kEoc);
    EXPECT_EQ(r.rd(Adc::kDr), 1241u);
  }
}

// JDISCEN: each trigger converts the next channel of the injected group;
// JEOC sets with the last one, and the trigger after it starts over.
TEST(Adc, InjectedDiscontinuousConvertsOneChannelPerTrigger) {
  Rig r;
  r.set_volts(1, 1.0);
  r.set_volts(2, 2.0);
  r.set_volts(3, 3.3);
  r.wr(Adc::kCr1, Adc::kScan | Adc::kJdiscen);
  r.wr(Adc::kJsqr, 2u << 20 | 1u << 5 | 2u << 10 | 3u << 15);  // JL 2: IN1, IN2, IN3
  r.power_on();
  const uint64_t conv = r.adc.conversion_ps(1);
  // The codes of 1.0 V, 2.0 V and 3.3 V; the last would be 4096 and is held at 4095.
  const uint32_t codes[] = {1241, 2482, 4095};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("trigger " + std::to_string(i + 1));
    r.wr(Adc::kCr2, Adc::kAdon | Adc::kJswstart);
    r.soc.advance(conv);
    EXPECT_EQ(r.rd(Adc::kJdr1 + 4 * i), codes[i]);
    EXPECT_EQ(r.rd(Adc::kSr) & Adc::kJeoc, i == 2 ? Adc::kJeoc : 0u);
    EXPECT_EQ(r.adc.next_event_ps(), f411::kNever) << "one conversion per trigger";
    // The register of the next channel still has its reset value, which shows that the trigger did
    // not run on into it.
    if (i < 2) EXPECT_EQ(r.rd(Adc::kJdr1 + 4 * (i + 1)), 0u);
  }
  // Writing zero clears the status flags, so a JEOC seen below would have to come from the new
  // round.
  r.wr(Adc::kSr, 0);
  r.set_volts(1, 0.5);
  r.wr(Adc::kCr2, Adc::kAdon | Adc::kJswstart);
  r.soc.advance(conv);
  EXPECT_EQ(r.rd(Adc::kJdr1), 620u) << "the group starts over at IN1";
  // JDR2 keeps the result of the previous round until its channel is converted again.
  EXPECT_EQ(r.rd(Adc::kJdr1 + 4), 2482u);
  EXPECT_EQ(r.rd(Adc::kSr) & Adc::kJeoc, 0u);
}

// ---- external triggers ----

TEST(Adc, ExternalTriggerSourcesAndEdges) {
  struct Case {
    const char* name;
    bool injected;
    unsigned sel, exten;
    int timer, signal;  // what sends the edges: a rising one, then a falling one
    int conversions;
  };
  // EXTEN 0 to 3 mean off, rising, falling and both edges. The signal is either TRGO or a compare
  // channel counted from 0, so CC3 is 2. Cases with another timer or channel than the selected one
  // must not convert.
  const Case cases[] = {
      {"TIM2 TRGO, rising", false, 6, 1, 2, Adc::kTrgo, 1},
      {"TIM2 TRGO, falling", false, 6, 2, 2, Adc::kTrgo, 1},
      {"TIM2 TRGO, both", false, 6, 3, 2, Adc::kTrgo, 2},
      {"TIM2 TRGO, trigger off", false, 6, 0, 2, Adc::kTrgo, 0},
      {"TIM1 CC3 selected, TIM3 TRGO sent", false, 2, 1, 3, Adc::kTrgo, 0},
      {"TIM1 CC3", false, 2, 1, 1, 2, 1},
      {"TIM5 CC2", false, 11, 3, 5, 1, 2},
      {"injected TIM2 TRGO", true, 3, 1, 2, Adc::kTrgo, 1},
      {"injected TIM4 CC3, both", true, 8, 3, 4, 2, 2},
      {"injected TIM1 CC4 selected, TIM1 CC1 sent", true, 0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.set_volts(0, 1.65);
    r.power_on();
    const uint32_t trigger = c.injected ? c.sel << Adc::kJextselShift | c.exten << Adc::kJextenShift
                                        : c.sel << Adc::kExtselShift | c.exten << Adc::kExtenShift;
    r.wr(Adc::kCr2, Adc::kAdon | trigger);
    // In this table a case converts exactly when its source is selected and an edge is enabled, so
    // the expected count also gives the answer for listens().
    EXPECT_EQ(r.adc.listens(c.timer, c.signal), c.conversions > 0);
    const uint32_t done = c.injected ? Adc::kJeoc : Adc::kEoc;
    int conversions = 0;
    // One rising edge and one falling edge; a case set to both edges therefore counts two
    // conversions.
    for (const bool level : {true, false}) {
      r.adc.timer_output(c.timer, c.signal, level, r.soc.now_ps());
      r.soc.advance(10 * f411::kPsPerUs);
      if (r.rd(Adc::kSr) & done) ++conversions;
      // The status flags are cleared by writing 0 and unaffected by writing 1, so this clears just
      // the end flag and the next edge is counted afresh.
      r.wr(Adc::kSr, ~done);
    }
    EXPECT_EQ(conversions, c.conversions);
  }
}

TEST(Adc, RegistersDecodeForTheMonitor) {
  const auto lines =
      f411::describe_register("ADC1", "CR2", Adc::kAdon | Adc::kSwstart | 6u << Adc::kExtselShift);
  ASSERT_FALSE(lines.empty());
  // CR2 is at offset 8 from the ADC1 base address, 0x40012000.
  EXPECT_NE(lines[0].find("0x40012008"), std::string::npos) << lines[0];
  const std::string all = [&] {
    std::string a;
    for (const auto& l : lines) a += l + "\n";
    return a;
  }();
  EXPECT_NE(all.find("SWSTART"), std::string::npos) << all;
  EXPECT_NE(all.find("EXTSEL"), std::string::npos) << all;
  EXPECT_NE(f411::register_layout("ADC1", "CCR"), nullptr);
  // CCR belongs to the common registers at offset 0x300 and sits 4 bytes into them, though it is
  // looked up under ADC1.
  EXPECT_EQ(f411::register_layout("ADC1", "CCR")->offset, 0x304u);
}

// ---- --analog values ----

TEST(Adc, AnalogSourceSyntax) {
  std::string error;
  auto c = Adc::parse_source("1.65", error);
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->at(123), 1.65);
  auto ramp = Adc::parse_source("ramp:0..3.3@10ms", error);
  ASSERT_TRUE(ramp);
  EXPECT_DOUBLE_EQ(ramp->at(0), 0.0);
  EXPECT_DOUBLE_EQ(ramp->at(5 * f411::kPsPerMs), 1.65);
  // 12.5 ms is 2.5 ms into the second period, a quarter of the way up: 3.3 / 4 = 0.825 V.
  EXPECT_DOUBLE_EQ(ramp->at(12500 * f411::kPsPerUs), 0.825);  // starts over
  auto once = Adc::parse_source("ramp:3..1@2us,once", error);
  ASSERT_TRUE(once);
  // Halfway through the 2 us the falling ramp is midway between 3 and 1.
  EXPECT_DOUBLE_EQ(once->at(f411::kPsPerUs), 2.0);
  EXPECT_DOUBLE_EQ(once->at(f411::kPsPerMs), 1.0);  // stays at the end

  const struct {
    const char* text;
    const char* says;
  } bad[] = {
      {"", "not a voltage"},
      {"abc", "not a voltage"},
      {"3.4", "between 0 and 3.3"},
      {"-0.1", "between 0 and 3.3"},
      {"ramp:0..3.3", "ramp:FROM..TO@PERIOD"},
      {"ramp:0-3.3@1ms", "ramp:FROM..TO@PERIOD"},
      {"ramp:x..3.3@1ms", "voltages"},
      {"ramp:0..5@1ms", "between 0 and 3.3"},
      {"ramp:0..3.3@10", "duration"},
      {"ramp:0..3.3@0ms", "duration"},
      {"ramp:0..3.3@-1ms", "duration"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    // Clearing first keeps the message of the previous case from satisfying this one.
    error.clear();
    EXPECT_FALSE(Adc::parse_source(b.text, error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
  // PA0 to PA7 are IN0 to IN7, PB0 and PB1 are IN8 and IN9, and PC0 to PC5 are IN10 to IN15. The
  // negative cases lie just past the last pin of a port, and PA00 shows that a pin number has just
  // one spelling.
  EXPECT_EQ(Adc::channel_of_pin("PA0"), 0);
  EXPECT_EQ(Adc::channel_of_pin("PB1"), 9);
  EXPECT_EQ(Adc::channel_of_pin("PC5"), 15);
  EXPECT_EQ(Adc::channel_of_pin("PA8"), -1);
  EXPECT_EQ(Adc::channel_of_pin("PC6"), -1);
  EXPECT_EQ(Adc::channel_of_pin("PA00"), -1);
}

// ---- on the chip ----

uint32_t Half(const f411::Simulator& sim, const std::string& name, uint32_t i) {
  const uint32_t addr = f411test::address_of(sim, name) + 2 * i;
  // Guest memory is read by aligned words, so this takes the word around the halfword and shifts
  // the wanted half down. An address ending in 6 reads the word at 4 and shifts by 8 * 2 = 16; one
  // ending in 4 shifts by 0.
  return (*sim.read_word(addr & ~3u) >> (8 * (addr & 2))) & 0xFFFF;
}

std::vector<uint32_t> Words(const f411::Simulator& sim, const std::string& name, uint32_t n) {
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < n; ++i) v.push_back(f411test::variable(sim, name, i));
  return v;
}

std::vector<uint32_t> Halves(const f411::Simulator& sim, const std::string& name, uint32_t n) {
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < n; ++i) v.push_back(Half(sim, name, i));
  return v;
}

// Core cycles at 84 MHz with ADCCLK 21 MHz: four per ADC cycle. A measured
// time adds the register writes and one round of the polling loop at most.
constexpr uint32_t kCoreCyclesPerAdcCycle = 4, kPollSlack = 16, kGapSlack = 12;

// The image runs its modes one after another and leaves data and cycle counts in exported
// variables, which are checked once it has exited. Lower bounds are the exact conversion times;
// upper bounds add the slack for the measuring code.
TEST(AdcOnChip, EveryModeConvertsAtItsTime) {
  auto sim = f411test::load("adc/adc_modes");
  std::string error;
  ASSERT_TRUE(sim->set_analog("PA0", "1.65", error)) << error;
  ASSERT_TRUE(sim->set_analog("PB0", "0.5", error)) << error;
  // Scheduled before the run, since the image ends only after this edge has started its last
  // conversion.
  ASSERT_TRUE(sim->drive_pin("PC11", 20 * f411::kPsPerMs, true));
  const auto r = sim->run(f411test::until(f411::kPsPerS));
  f411test::expect_exit(*sim, r, 0);
  ASSERT_EQ(f411test::variable(*sim, "done"), 1u);
  // 1.65 V: 2048, 0.5 V: 620, VREFINT 1.21 V: 1501, the sensor at 25 °C: 943.
  EXPECT_EQ(Words(*sim, "single_data", 3), (std::vector<uint32_t>{1501, 943, 2048}));
  // The first two channels, the reference and the sensor, sample for 480 cycles and PA0 for 3,
  // each followed by 12 for the conversion. In core cycles that is 1968, 1968 and 60.
  const uint32_t single_adc_cycles[] = {480 + 12, 480 + 12, 3 + 12};
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t want = single_adc_cycles[i] * kCoreCyclesPerAdcCycle;
    const uint32_t got = f411test::variable(*sim, "single_cycles", i);
    EXPECT_GE(got, want) << "single " << i;
    EXPECT_LE(got, want + kPollSlack) << "single " << i;
  }
  // VBAT (3.3 V on the board) over 4: 0.825 V.
  EXPECT_EQ(f411test::variable(*sim, "vbat_data"), 1024u);
  EXPECT_GE(f411test::variable(*sim, "vbat_cycles"), (480u + 12) * kCoreCyclesPerAdcCycle);
  EXPECT_LE(f411test::variable(*sim, "vbat_cycles"),
            (480u + 12) * kCoreCyclesPerAdcCycle + kPollSlack);
  EXPECT_NE(f411test::variable(*sim, "awd_below"), 0u) << "2048 above HTR 2047";
  EXPECT_EQ(f411test::variable(*sim, "awd_above"), 0u) << "2048 within HTR 2048";
  EXPECT_EQ(Words(*sim, "cont_data", 4), std::vector<uint32_t>(4, 2048));
  for (uint32_t i = 0; i < 3; ++i) {
    const int gap = static_cast<int>(f411test::variable(*sim, "cont_gap", i));
    // Continuous conversions follow each other without a pause, so the gap is one conversion of 15
    // + 12 = 27 ADC cycles, or 108 core cycles.
    EXPECT_NEAR(gap, (15 + 12) * 4, kGapSlack) << "continuous gap " << i;
  }
  EXPECT_EQ(Words(*sim, "scan_data", 4), (std::vector<uint32_t>{2048, 1501, 943, 620}));
  // The sum of the four conversions in scan order is 1014 ADC cycles, or 4056 core cycles.
  const uint32_t scan = (3 + 12 + 480 + 12 + 480 + 12 + 3 + 12) * kCoreCyclesPerAdcCycle;
  EXPECT_GE(f411test::variable(*sim, "scan_cycles"), scan);
  EXPECT_LE(f411test::variable(*sim, "scan_cycles"), scan + kPollSlack);
  EXPECT_EQ(Words(*sim, "disc_data", 4), (std::vector<uint32_t>{2048, 620, 1501, 2048}));
  EXPECT_EQ(f411test::variable(*sim, "disc_waiting"), 0u)
      << "a discontinuous group converts DISCNUM+1 channels per trigger";
  // The middle value shows an offset of 48 applied to the 2048 of PA0; the other two are
  // unchanged.
  EXPECT_EQ(Words(*sim, "inj_data", 3), (std::vector<uint32_t>{1501, 2048 - 48, 943}));
  const uint32_t inj = (480 + 12 + 3 + 12 + 480 + 12) * kCoreCyclesPerAdcCycle;
  EXPECT_GE(f411test::variable(*sim, "inj_cycles"), inj);
  EXPECT_LE(f411test::variable(*sim, "inj_cycles"), inj + kPollSlack);

  // DMA2: circular, double-buffered, and once without DDS (no overrun after).
  EXPECT_EQ(f411test::variable(*sim, "circ_rounds"), 2u);
  EXPECT_EQ(Halves(*sim, "circ_buf", 8),
            (std::vector<uint32_t>{2048, 620, 2048, 620, 2048, 620, 2048, 620}));
  EXPECT_EQ(Halves(*sim, "dbm_buf0", 4), (std::vector<uint32_t>{2048, 620, 1501, 943}));
  EXPECT_EQ(Halves(*sim, "dbm_buf1", 4), (std::vector<uint32_t>{2048, 620, 1501, 943}));
  // CT names the buffer in use: after the first one fills, the stream has moved on to buffer 1.
  EXPECT_EQ(f411test::variable(*sim, "dbm_ct_after_first"), 1u);
  // The two trailing zeros show that the transfers stopped after four items.
  EXPECT_EQ(Halves(*sim, "once_buf", 6), (std::vector<uint32_t>{2048, 620, 2048, 620, 0, 0}));
  EXPECT_EQ(f411test::variable(*sim, "once_ndtr"), 0u);
  EXPECT_EQ(f411test::variable(*sim, "once_sr"), 0u);

  // TIM2's update every 840 core cycles starts each conversion.
  EXPECT_EQ(Words(*sim, "trig_data", 4), std::vector<uint32_t>(4, 2048));
  for (uint32_t i = 0; i < 3; ++i) {
    const int gap = static_cast<int>(f411test::variable(*sim, "trig_gap", i));
    // The timer period, not the conversion time, sets the pace here: 840 cycles at 84 MHz are 10
    // us.
    EXPECT_NEAR(gap, 840, kGapSlack) << "trigger gap " << i;
  }
  // TIM3_CC1: the conversion (15 ADC cycles, 60 core cycles) starts on
  // OC1REF's falling edge at CNT 100, or its rising edge at CNT 0.
  const uint32_t start[2] = {100, 0};
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t cnt = f411test::variable(*sim, "cc_cnt", i);
    // The counter is read once the result is there, so it must be at least the starting count plus
    // the conversion: 160 to 180 for the falling edge and 60 to 80 for the rising one.
    EXPECT_GE(cnt, start[i] + 60) << (i ? "rising" : "falling");
    EXPECT_LE(cnt, start[i] + 60 + kGapSlack + 8) << (i ? "rising" : "falling");
  }
  // PC11's rising edge at 20 ms on EXTI line 11 started the last conversion.
  EXPECT_EQ(f411test::variable(*sim, "exti_data"), 2048u);
  // The image exits soon after its last conversion, so the end time shows that it waited for the
  // edge at 20 ms and then needed at most 0.1 ms more.
  EXPECT_GE(sim->time_ns(), 20000000u);
  EXPECT_LE(sim->time_ns(), 20100000u);
}

// A bad option must end the program with code 2 and a single line on stderr that names both the
// option and the problem.
TEST(AdcOnChip, AnalogOptionErrorsAreOneLine) {
  const struct {
    const char* arg;
    const char* says;
  } bad[] = {
      {"PA8=1", "'PA8' is not an ADC input pin"},
      {"PA0=4", "between 0 and 3.3"},
      {"PA0=ramp:0..3.3", "ramp:FROM..TO@PERIOD"},
      {"PA0", "malformed 'PA0'"},
      {"PA0=", "malformed 'PA0='"},
  };
  const std::string image = f411test::image("adc/adc_modes");
  for (const auto& b : bad) {
    SCOPED_TRACE(b.arg);
    // The quotes keep the shell from interpreting the value, which run_f411sim passes on as part
    // of a command line.
    const auto out =
        f411test::run_f411sim("--quiet --time 1ms --analog '" + std::string(b.arg) + "' " + image);
    EXPECT_EQ(out.exit_code, 2);
    const auto lines = f411test::lines_of(out.err);
    // Checked with ASSERT because the lines after it index the first entry.
    ASSERT_EQ(lines.size(), 1u) << out.err;
    EXPECT_NE(lines[0].find("--analog"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(b.says), std::string::npos) << lines[0];
  }
}

// Shared by both timer images. A failed ASSERT leaves only this function, so the caller still goes
// on to the next image.
void ExpectLedEveryUpdate(const std::string& image) {
  auto sim = f411test::load(image);
  const auto r = sim->run(f411test::until(f411::kPsPerS));
  f411test::expect_exit(*sim, r, 0);
  // A zero count means that the DMA stream moved its whole table.
  EXPECT_EQ(f411test::variable(*sim, "ndtr_left"), 0u);
  const auto events = sim->led_events();
  // An ODR write shows up as an event when it changes the LED, so eight alternating events,
  // starting with on, give seven gaps to measure.
  ASSERT_EQ(events.size(), 8u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].on, i % 2 == 0) << "event " << i;
    if (i > 0) {
      const int64_t gap = static_cast<int64_t>(events[i].time_ns - events[i - 1].time_ns);
      // The 30 ns tolerance applies to each gap on its own and not to a running total.
      EXPECT_NEAR(gap, 100000, 30) << "one update every 100 us, event " << i;
    }
  }
}

TEST(TimerDma, UpdateRequestsWriteATableIntoGpioaOdr) {
  // TIM3_UP through DMA1 stream 2 channel 5; TIM1_UP through DMA2 stream 5
  // channel 6.
  for (const char* image : {"adc/tim_dma_odr_tim3", "adc/tim_dma_odr_tim1"}) {
    // Names the image in failures raised inside the shared helper, whose own lines are the same
    // for both.
    SCOPED_TRACE(image);
    ExpectLedEveryUpdate(image);
  }
}

}  // namespace
