// Unit tests of the timers (TIM1-TIM5, TIM9-TIM11) on a fake board with the
// GPIO ports A-C wired as the simulator wires them: counting at each timer's
// clock, compare channels and output modes seen on the pins, input capture
// from driven pins, TIM1's repetition counter, dead-time and break, triggers
// between timers and DMA requests. Then images that program the timers by
// register pokes, seen through the LED events and the state of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/gpio.h"
#include "devices/timer.h"
#include "fake_soc.h"
#include "support.h"

using f411::ClockTree;
using f411::Gpio;
using f411::kNever;
using f411::kPsPerMs;
using f411::kPsPerUs;
using f411::Timer;
using f411test::FakeSoc;

namespace {

constexpr uint32_t kMHz = 1000000;
// Distinct bus clocks, so that a timer on the wrong bus counts wrong.
constexpr uint32_t kApb1TimerHz = 50 * kMHz, kApb2TimerHz = 100 * kMHz;

// CR1
constexpr uint32_t CEN = 1u << 0, UDIS = 1u << 1, OPM = 1u << 3, DIR = 1u << 4,
                   CMS_CENTRE1 = 1u << 5;
// CR2
constexpr uint32_t MMS_ENABLE = 1u << 4, MMS_UPDATE = 2u << 4, MMS_COMPARE = 3u << 4,
                   MMS_OC1REF = 4u << 4, OIS1 = 1u << 8, OIS1N = 1u << 9;
// SMCR: SMS and TS.
constexpr uint32_t SMS_RESET = 4, SMS_GATED = 5, SMS_TRIGGER = 6, SMS_EXTERNAL = 7;
constexpr uint32_t ECE = 1u << 14, ETP = 1u << 15;
constexpr uint32_t ts(uint32_t itr) { return itr << 4; }
// SR, DIER
constexpr uint32_t UIF = 1u << 0, TIF = 1u << 6, BIF = 1u << 7;
constexpr uint32_t ccif(int ch) { return 1u << (1 + ch); }
constexpr uint32_t ccof(int ch) { return 1u << (9 + ch); }
constexpr uint32_t UIE = 1u << 0, BIE = 1u << 7, UDE = 1u << 8, TDE = 1u << 14;
constexpr uint32_t ccde(int ch) { return 1u << (9 + ch); }
// EGR
constexpr uint32_t UG = 1u << 0, BG = 1u << 7;
// CCMR fields (channel 1 position; channel 2 is << 8).
constexpr uint32_t oc_mode(uint32_t m) { return m << 4; }
constexpr uint32_t OCPE = 1u << 3;
constexpr uint32_t CC_IN_DIRECT = 1, CC_IN_PAIRED = 2;
constexpr uint32_t ic_psc(uint32_t p) { return p << 2; }
constexpr uint32_t kFrozen = 0, kActive = 1, kInactive = 2, kToggle = 3, kForceLow = 4,
                   kForceHigh = 5, kPwm1 = 6, kPwm2 = 7;
// CCER
constexpr uint32_t cce(int ch) { return 1u << (4 * ch); }
constexpr uint32_t ccp(int ch) { return 1u << (4 * ch + 1); }
constexpr uint32_t ccne(int ch) { return 1u << (4 * ch + 2); }
constexpr uint32_t ccnp(int ch) { return 1u << (4 * ch + 3); }
// BDTR
constexpr uint32_t OSSI = 1u << 10, BKE = 1u << 12, AOE = 1u << 14, MOE = 1u << 15;

constexpr uint32_t kCcr[4] = {Timer::kCcr1, Timer::kCcr2, Timer::kCcr3, Timer::kCcr4};
constexpr uint32_t ccmr_of(int ch) { return ch < 2 ? Timer::kCcmr1 : Timer::kCcmr2; }
constexpr unsigned ccmr_shift(int ch) { return 8 * (ch & 1); }

struct Edge {
  uint64_t time_ps;
  std::string pin;  // "PA5"
  bool level;
  bool operator==(const Edge& o) const {
    return time_ps == o.time_ps && pin == o.pin && level == o.level;
  }
};

std::ostream& operator<<(std::ostream& os, const Edge& e) {
  return os << e.pin << (e.level ? " up" : " down") << " at " << e.time_ps << " ps";
}

// The timers and ports A-C on a fake board, wired as in the simulator.
struct Chip {
  FakeSoc soc;
  Gpio a{soc, "GPIOA", 'A'}, b{soc, "GPIOB", 'B'}, c{soc, "GPIOC", 'C'}, d{soc, "GPIOD", 'D'};
  std::vector<std::unique_ptr<Timer>> timers;
  std::vector<Edge> edges;  // pins the chip drives, as they change
  std::vector<std::string> dma;
  uint64_t t0 = 0;

  Chip() {
    ClockTree tree;
    tree.apb1_timer_hz = kApb1TimerHz;
    tree.apb2_timer_hz = kApb2TimerHz;
    soc.set_clocks(tree);
    std::vector<Timer*> all;
    for (const char* n : {"TIM1", "TIM2", "TIM3", "TIM4", "TIM5", "TIM9", "TIM10", "TIM11"}) {
      timers.push_back(std::make_unique<Timer>(soc, n));
      all.push_back(timers.back().get());
      soc.attach(*all.back());
      all.back()->on_dma_request = [this](const char* r) { dma.emplace_back(r); };
    }
    Timer::connect_triggers(all);
    for (Gpio* g : {&a, &b, &c, &d}) {
      for (Timer* t : all) t->attach_port(*g);
      g->on_alternate_input = [all, g](int pin, int af, bool level) {
        for (Timer* t : all) t->pin_input(g->port(), pin, af, level);
      };
      g->on_config_change = [all] {
        for (Timer* t : all) t->pins_reconfigured();
      };
      g->on_output_change = [this, g](int pin, bool level) {
        edges.push_back({soc.now_ps(), std::string("P") + g->port() + std::to_string(pin), level});
      };
    }
    for (Gpio* g : {&a, &b, &c, &d}) g->reset();
    for (Timer* t : all) t->reset();
    soc.advance(3 * kPsPerUs);
    edges.clear();
  }

  Timer& tim(const std::string& name) {
    for (auto& t : timers)
      if (name == t->name()) return *t;
    throw std::invalid_argument(name);
  }
  Gpio& port(char p) { return p == 'A' ? a : p == 'B' ? b : p == 'C' ? c : d; }
  // The pin in alternate function mode with this AF number.
  void route(char p, int pin, int af) {
    Gpio& g = port(p);
    const uint32_t afr = pin < 8 ? Gpio::kAfrl : Gpio::kAfrh;
    const unsigned sh = 4 * (pin % 8);
    g.write(afr, (g.read(afr, 4) & ~(0xFu << sh)) | (uint32_t(af) << sh), 4);
    g.write(Gpio::kModer, (g.read(Gpio::kModer, 4) & ~(3u << 2 * pin)) | (2u << 2 * pin), 4);
  }
  // One tick per microsecond from its bus clock.
  static uint32_t psc_us(const Timer& t) {
    const std::string n = t.name();
    const bool apb2 = n == "TIM1" || n == "TIM9" || n == "TIM10" || n == "TIM11";
    return (apb2 ? kApb2TimerHz : kApb1TimerHz) / kMHz - 1;
  }
  // PSC and ARR loaded through UG, flags cleared; then CR1 with CEN: t0.
  void start(Timer& t, uint32_t psc, uint32_t arr, uint32_t cr1 = 0) {
    t.write(Timer::kPsc, psc, 4);
    t.write(Timer::kArr, arr, 4);
    t.write(Timer::kCr1, cr1, 4);
    t.write(Timer::kEgr, UG, 4);
    t.write(Timer::kSr, 0, 4);
    soc.pended.clear();
    dma.clear();
    t0 = soc.now_ps();
    t.write(Timer::kCr1, cr1 | CEN, 4);
  }
  uint64_t at_us(uint64_t us) const { return t0 + us * kPsPerUs; }
  void run_us(uint64_t us) { soc.run_to(at_us(us)); }
  std::vector<Edge> edges_of(const std::string& pin) const {
    std::vector<Edge> out;
    for (const Edge& e : edges)
      if (e.pin == pin) out.push_back(e);
    return out;
  }
};

uint32_t rd(Timer& t, uint32_t offset) { return t.read(offset, 4); }
// A register as the state report shows it: a read without side effects.
uint32_t shown(const Timer& t, const std::string& reg) {
  f411::RegisterDump dump;
  t.dump(dump);
  for (const auto& [n, v] : dump)
    if (n == std::string(t.name()) + "." + reg) return v;
  throw std::invalid_argument(reg);
}
void wr(Timer& t, uint32_t offset, uint32_t v) { t.write(offset, v, 4); }
void set_ccmr(Timer& t, int ch, uint32_t field) {
  const uint32_t r = ccmr_of(ch);
  wr(t, r, (rd(t, r) & ~(0xFFu << ccmr_shift(ch))) | (field << ccmr_shift(ch)));
}

// ---------------------------------------------------------------------------
// Counting

struct CountCase {
  const char* timer;
  uint32_t cr1;
  int update_irq;
};

uint32_t expected_count(uint32_t cr1, uint64_t ticks, uint32_t arr) {
  if (cr1 & CMS_CENTRE1) {
    const uint64_t p = ticks % (2 * arr);
    return static_cast<uint32_t>(p <= arr ? p : 2 * arr - p);
  }
  const uint64_t p = ticks % (arr + 1);
  return static_cast<uint32_t>(cr1 & DIR ? arr - p : p);  // down: from ARR (UG loads it)
}

TEST(Timers, EachCountsAtItsBusClockInEachModeAndInterruptsOnItsLine) {
  const CountCase cases[] = {
      {"TIM1", 0, 25}, {"TIM1", DIR, 25}, {"TIM1", CMS_CENTRE1, 25},
      {"TIM2", 0, 28}, {"TIM2", DIR, 28}, {"TIM2", CMS_CENTRE1, 28},
      {"TIM3", 0, 29}, {"TIM3", DIR, 29}, {"TIM3", CMS_CENTRE1, 29},
      {"TIM4", 0, 30}, {"TIM4", DIR, 30}, {"TIM4", CMS_CENTRE1, 30},
      {"TIM5", 0, 50}, {"TIM5", DIR, 50}, {"TIM5", CMS_CENTRE1, 50},
      {"TIM9", 0, 24}, {"TIM10", 0, 25},  {"TIM11", 0, 26},
  };
  constexpr uint32_t kArr = 999;
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::string(c.timer) + " CR1 " + std::to_string(c.cr1));
    Chip chip;
    Timer& t = chip.tim(c.timer);
    wr(t, Timer::kDier, UIE);
    chip.start(t, Chip::psc_us(t), kArr, c.cr1);
    // The first update: after ARR + 1 ticks (centre-aligned: at the top).
    const uint64_t first = c.cr1 & CMS_CENTRE1 ? kArr : kArr + 1;
    EXPECT_EQ(t.next_event_ps(), chip.at_us(first));
    for (uint64_t us : {1ull, 250ull, 999ull, 1000ull, 1500ull, 2718ull}) {
      chip.run_us(us);
      EXPECT_EQ(rd(t, Timer::kCnt), expected_count(c.cr1, us, kArr)) << "at " << us << " us";
    }
    EXPECT_EQ(rd(t, Timer::kSr) & UIF, UIF);
    ASSERT_FALSE(chip.soc.pended.empty());
    for (int e : chip.soc.pended) EXPECT_EQ(e, 16 + c.update_irq);
  }
}

TEST(Timers, ConstructionRefusesTimersTheChipLacks) {
  FakeSoc soc;
  EXPECT_THROW(Timer(soc, "TIM6"), std::invalid_argument);
  EXPECT_THROW(Timer(soc, "TIM9", false, 24), std::invalid_argument);  // not general purpose
  Timer tim10(soc, "TIM10");
  tim10.reset();
  f411::RegisterDump dump;
  tim10.dump(dump);
  std::vector<std::string> names;
  for (const auto& [n, v] : dump) names.push_back(n);
  const std::vector<std::string> expected = {"TIM10.CR1",   "TIM10.DIER", "TIM10.SR",  "TIM10.EGR",
                                             "TIM10.CCMR1", "TIM10.CCER", "TIM10.CNT", "TIM10.PSC",
                                             "TIM10.ARR",   "TIM10.CCR1", "TIM10.OR"};
  EXPECT_EQ(names, expected);
}

TEST(Timers, RepetitionCounterSpacesTim1UpdateEvents) {
  struct Case {
    uint32_t cr1, rcr;
    std::vector<uint64_t> updates_us;
  };
  const Case cases[] = {
      {0, 0, {100, 200, 300}},
      {0, 2, {300, 600, 900}},
      {CMS_CENTRE1, 1, {200, 400, 600}},  // over- and underflows both count
      {CMS_CENTRE1, 0, {100, 200, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("RCR " + std::to_string(c.rcr) + " CR1 " + std::to_string(c.cr1));
    Chip chip;
    Timer& t = chip.tim("TIM1");
    wr(t, Timer::kRcr, c.rcr);
    wr(t, Timer::kDier, UIE);
    chip.start(t, Chip::psc_us(t), c.cr1 & CMS_CENTRE1 ? 100 : 99, c.cr1);
    std::vector<uint64_t> updates;
    for (uint64_t us = 1; us <= 900; ++us) {
      chip.run_us(us);
      if (rd(t, Timer::kSr) & UIF) {
        updates.push_back(us);
        wr(t, Timer::kSr, 0);
      }
    }
    updates.resize(std::min(updates.size(), c.updates_us.size()));
    EXPECT_EQ(updates, c.updates_us);
  }
}

TEST(Timers, OnePulseModeAndUdisStillHoldOnTheAdvancedTimer) {
  Chip chip;
  Timer& t = chip.tim("TIM1");
  chip.start(t, Chip::psc_us(t), 49, OPM);
  chip.run_us(200);
  EXPECT_EQ(rd(t, Timer::kCr1) & CEN, 0u);
  EXPECT_EQ(rd(t, Timer::kCnt), 0u);
  EXPECT_EQ(rd(t, Timer::kSr) & UIF, UIF);
  chip.start(t, Chip::psc_us(t), 49, UDIS);
  chip.run_us(120);
  EXPECT_EQ(rd(t, Timer::kCnt), 20u);
  EXPECT_EQ(rd(t, Timer::kSr) & UIF, 0u);
}

// ---------------------------------------------------------------------------
// Compare channels

struct ChannelCase {
  const char* timer;
  int channels;
  int cc_irq;
};

TEST(Timers, EveryCompareChannelFlagsAndInterruptsAtItsCcr) {
  const ChannelCase cases[] = {
      {"TIM1", 4, 27}, {"TIM2", 4, 28}, {"TIM3", 4, 29},  {"TIM4", 4, 30},
      {"TIM5", 4, 50}, {"TIM9", 2, 24}, {"TIM10", 1, 25}, {"TIM11", 1, 26},
  };
  for (const ChannelCase& c : cases) {
    for (int ch = 0; ch < c.channels; ++ch) {
      SCOPED_TRACE(std::string(c.timer) + " CH" + std::to_string(ch + 1));
      Chip chip;
      Timer& t = chip.tim(c.timer);
      const uint32_t ccr = 100 + 50 * ch;
      wr(t, kCcr[ch], ccr);
      wr(t, Timer::kDier, ccif(ch));
      chip.start(t, Chip::psc_us(t), 999);
      EXPECT_EQ(t.next_event_ps(), chip.at_us(ccr));
      chip.run_us(ccr - 1);
      EXPECT_EQ(rd(t, Timer::kSr), 0u);
      EXPECT_TRUE(chip.soc.pended.empty());
      chip.run_us(ccr);
      EXPECT_EQ(rd(t, Timer::kSr), ccif(ch));
      EXPECT_EQ(chip.soc.pended, std::vector<int>{16 + c.cc_irq});
      EXPECT_EQ(t.next_event_ps(), chip.at_us(1000)) << "then the update";
    }
  }
}

TEST(Timers, CompareFlagWithoutInterruptNeedsNoDeadline) {
  Chip chip;
  Timer& t = chip.tim("TIM3");
  wr(t, Timer::kCcr2, 400);
  chip.start(t, Chip::psc_us(t), 999);
  chip.run_us(1000);  // UIF set and kept: nothing else to see at updates
  wr(t, Timer::kSr, ~ccif(1));
  EXPECT_EQ(t.next_event_ps(), kNever);
  chip.soc.jump_to(chip.at_us(1399));
  EXPECT_TRUE(t.read_is_volatile(Timer::kSr)) << "a flag comes up without an event";
  EXPECT_EQ(rd(t, Timer::kSr) & ccif(1), 0u);
  chip.soc.jump_to(chip.at_us(1400));
  EXPECT_EQ(rd(t, Timer::kSr) & ccif(1), ccif(1));
  EXPECT_FALSE(t.read_is_volatile(Timer::kSr));
  // Past updates nobody ran the flag is set as well.
  wr(t, Timer::kSr, ~ccif(1));
  chip.soc.jump_to(chip.at_us(5100));
  EXPECT_EQ(rd(t, Timer::kSr) & ccif(1), ccif(1));
}

TEST(Timers, CentreAlignedModesFlagMatchesCountingDownUpOrBoth) {
  // ARR 100, CCR1 30, a tick a microsecond: the counter reaches 30 counting
  // up at 30 and 230 us, counting down at 170 and 370 us. Polled and
  // cleared every microsecond, with the interrupt (a deadline per match) and
  // without (the flag computed when read).
  struct Case {
    uint32_t cms;
    std::vector<uint64_t> flags_us;
  };
  const Case cases[] = {{1, {170, 370}}, {2, {30, 230}}, {3, {30, 170, 230, 370}}};
  for (const Case& c : cases) {
    for (bool irq : {false, true}) {
      SCOPED_TRACE("CMS " + std::to_string(c.cms) + (irq ? " interrupt" : " polled"));
      Chip chip;
      Timer& t = chip.tim("TIM3");
      wr(t, Timer::kCcr1, 30);
      if (irq) wr(t, Timer::kDier, ccif(0));
      chip.start(t, Chip::psc_us(t), 100, c.cms << 5);
      std::vector<uint64_t> flags;
      for (uint64_t us = 1; us <= 400; ++us) {
        chip.run_us(us);
        if (rd(t, Timer::kSr) & ccif(0)) {
          flags.push_back(us);
          wr(t, Timer::kSr, 0);
        }
      }
      EXPECT_EQ(flags, c.flags_us);
      EXPECT_EQ(chip.soc.pended, std::vector<int>(irq ? c.flags_us.size() : 0, 16 + 29));
    }
  }
}

TEST(Timers, CentreAlignedCounterTurnsAtTheTopAlsoWithUdis) {
  // ARR 100, a tick a microsecond; UDIS stops the update events, not the
  // turns. Each access at a new time takes the counter from where it is.
  Chip chip;
  Timer& t = chip.tim("TIM3");
  chip.start(t, Chip::psc_us(t), 100, CMS_CENTRE1);
  wr(t, Timer::kCr1, CMS_CENTRE1 | UDIS | CEN);
  const struct {
    uint64_t us;
    uint32_t cnt;
    bool down;
  } reads[] = {{150, 50, true}, {160, 40, true}, {199, 1, true}, {230, 30, false}, {330, 70, true}};
  for (const auto& r : reads) {
    chip.run_us(r.us);
    EXPECT_EQ(rd(t, Timer::kCnt), r.cnt) << "at " << r.us << " us";
    EXPECT_EQ(rd(t, Timer::kCr1) & DIR, r.down ? DIR : 0u) << "at " << r.us << " us";
  }
  EXPECT_EQ(rd(t, Timer::kSr) & UIF, 0u);
}

struct OutputCase {
  const char* name;
  uint32_t mode;
  uint32_t ccer;                                 // besides CC1E
  bool start_high;                               // REF forced high before the mode is selected
  std::vector<std::pair<uint64_t, bool>> edges;  // PA5 in us from t0
  uint32_t cr1 = 0;
  uint32_t arr = 999;
};

TEST(Timers, OutputModesDriveTim2Ch1OnPa5AtTheMatchesExactly) {
  // ARR 999 and CCR1 250, one tick per microsecond.
  const OutputCase cases[] = {
      {"frozen", kFrozen, 0, false, {}},
      {"active on match", kActive, 0, false, {{250, true}}},
      {"inactive on match", kInactive, 0, true, {{250, false}}},
      {"toggle", kToggle, 0, false, {{250, true}, {1250, false}, {2250, true}}},
      {"forced low", kForceLow, 0, true, {{0, false}}},
      {"forced high", kForceHigh, 0, false, {{0, true}}},
      {"PWM 1",
       kPwm1,
       0,
       false,
       {{0, true}, {250, false}, {1000, true}, {1250, false}, {2000, true}, {2250, false}}},
      {"PWM 2",
       kPwm2,
       0,
       false,
       {{250, true}, {1000, false}, {1250, true}, {2000, false}, {2250, true}}},
      // Down from ARR: active while CNT <= CCR1.
      {"PWM 1 counting down",
       kPwm1,
       0,
       false,
       {{749, true}, {1000, false}, {1749, true}, {2000, false}},
       DIR},
      // Up to ARR 1000 and back: active below CCR1 on the way up, at or
      // below it on the way down.
      {"PWM 1 centre-aligned",
       kPwm1,
       0,
       false,
       {{0, true}, {250, false}, {1750, true}, {2250, false}},
       CMS_CENTRE1,
       1000},
      {"PWM 1 active low",
       kPwm1,
       ccp(0),
       false,
       {{0, false}, {250, true}, {1000, false}, {1250, true}, {2000, false}, {2250, true}}},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    Timer& t = chip.tim("TIM2");
    chip.route('A', 5, 1);
    wr(t, Timer::kCcr1, 250);
    if (c.start_high) set_ccmr(t, 0, oc_mode(kForceHigh));
    wr(t, Timer::kPsc, Chip::psc_us(t));
    wr(t, Timer::kArr, c.arr);
    wr(t, Timer::kCr1, c.cr1);
    wr(t, Timer::kEgr, UG);
    wr(t, Timer::kCcer, cce(0) | c.ccer);  // the pin follows from here
    chip.edges.clear();
    chip.t0 = chip.soc.now_ps();
    set_ccmr(t, 0, oc_mode(c.mode));
    wr(t, Timer::kCr1, c.cr1 | CEN);
    chip.run_us(2500);
    std::vector<Edge> expected;
    const bool initial = c.start_high != static_cast<bool>(c.ccer & ccp(0));
    bool level = initial;
    for (const auto& [us, lv] : c.edges) {
      if (us == 0 && lv == level) continue;
      expected.push_back({chip.at_us(us), "PA5", lv});
      level = lv;
    }
    std::vector<Edge> got = chip.edges_of("PA5");
    EXPECT_EQ(got, expected);
    EXPECT_EQ(chip.a.level(5), level);
  }
}

struct PinCase {
  const char* timer;
  int ch;
  bool complementary;
  char port;
  int pin;
  int af;
};

TEST(Timers, ChannelsReachTheirPinsInTheirAlternateFunction) {
  const PinCase cases[] = {
      {"TIM1", 0, false, 'A', 8, 1},  {"TIM1", 0, true, 'B', 13, 1},  {"TIM1", 2, true, 'B', 1, 1},
      {"TIM1", 3, false, 'A', 11, 1}, {"TIM2", 0, false, 'A', 15, 1}, {"TIM2", 1, false, 'B', 3, 1},
      {"TIM2", 2, false, 'B', 10, 1}, {"TIM3", 0, false, 'C', 6, 2},  {"TIM3", 3, false, 'B', 1, 2},
      {"TIM4", 3, false, 'B', 9, 2},  {"TIM5", 2, false, 'A', 2, 2},  {"TIM9", 1, false, 'A', 3, 3},
      {"TIM10", 0, false, 'B', 8, 3}, {"TIM11", 0, false, 'B', 9, 3},
  };
  for (const PinCase& c : cases) {
    const std::string pin = std::string("P") + c.port + std::to_string(c.pin);
    SCOPED_TRACE(std::string(c.timer) + " CH" + std::to_string(c.ch + 1) +
                 (c.complementary ? "N on " : " on ") + pin);
    Chip chip;
    Timer& t = chip.tim(c.timer);
    chip.route(c.port, c.pin, c.af);
    set_ccmr(t, c.ch, oc_mode(kForceHigh));
    wr(t, Timer::kCcer, c.complementary ? ccne(c.ch) : cce(c.ch));
    if (std::string(c.timer) == "TIM1") {
      EXPECT_TRUE(chip.edges.empty()) << "MOE 0";
      wr(t, Timer::kBdtr, MOE);
    }
    EXPECT_EQ(chip.edges, (std::vector<Edge>{{chip.soc.now_ps(), pin, true}}));
    // In another alternate function the pin no longer follows the channel.
    chip.route(c.port, c.pin, c.af == 1 ? 2 : 1);
    const bool level = chip.port(c.port).level(c.pin);
    set_ccmr(t, c.ch, oc_mode(kForceLow));
    EXPECT_EQ(chip.port(c.port).level(c.pin), level);
    chip.route(c.port, c.pin, c.af);
    EXPECT_FALSE(chip.port(c.port).level(c.pin)) << "back: the channel's low level";
  }
}

TEST(Timers, DisabledOutputOrOtherAlternateFunctionLeavesThePinAlone) {
  Chip chip;
  Timer& t = chip.tim("TIM2");
  wr(t, Timer::kCcr1, 250);
  set_ccmr(t, 0, oc_mode(kPwm1));
  chip.route('A', 5, 1);
  chip.start(t, Chip::psc_us(t), 999);
  chip.run_us(1300);  // the first update sets UIF; nobody clears it
  EXPECT_TRUE(chip.edges.empty()) << "CC1E is 0";
  EXPECT_EQ(t.next_event_ps(), kNever) << "no deadline while nothing sees the level";
  wr(t, Timer::kCcer, cce(0));
  EXPECT_TRUE(chip.edges.empty()) << "low at 1300 us, like the floating pin";
  EXPECT_EQ(t.next_event_ps(), chip.at_us(2000));
  chip.route('A', 5, 2);  // TIM3-TIM5's AF
  EXPECT_EQ(t.next_event_ps(), kNever);
  chip.run_us(2100);
  EXPECT_TRUE(chip.edges.empty());
  chip.route('A', 5, 1);  // back: the pin takes the present level
  EXPECT_EQ(chip.edges, (std::vector<Edge>{{chip.at_us(2100), "PA5", true}}));
  chip.run_us(2250);
  EXPECT_EQ(chip.edges.back(), (Edge{chip.at_us(2250), "PA5", false}));
}

TEST(Timers, CompareValuePreloadWaitsForTheUpdate) {
  struct Case {
    uint32_t ccmr;
    uint64_t fall_us;  // the second period's falling edge
  };
  for (const Case& c : {Case{oc_mode(kPwm1), 1600}, Case{oc_mode(kPwm1) | OCPE, 2600}}) {
    SCOPED_TRACE(c.ccmr);
    Chip chip;
    Timer& t = chip.tim("TIM2");
    chip.route('A', 5, 1);
    wr(t, Timer::kCcr1, 250);
    set_ccmr(t, 0, c.ccmr);
    wr(t, Timer::kCcer, cce(0));
    chip.start(t, Chip::psc_us(t), 999);
    chip.run_us(1100);
    wr(t, Timer::kCcr1, 600);
    chip.run_us(1700);
    chip.run_us(2700);
    const std::vector<Edge> e = chip.edges_of("PA5");
    bool found = false;
    for (const Edge& x : e)
      if (!x.level && x.time_ps == chip.at_us(c.fall_us)) found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(rd(t, Timer::kCcr1), 600u);
  }
}

// ---------------------------------------------------------------------------
// Input capture

struct CaptureCase {
  const char* name;
  uint32_t ccmr1;  // CC1 and CC2 fields
  uint32_t ccer;
  std::vector<std::pair<uint64_t, bool>> pin;  // PA0 levels at us from t0
  std::vector<uint32_t> ccr1, ccr2;            // after each change
  uint32_t sr;                                 // at the end
};

TEST(Timers, InputCaptureRecordsTheCountAtPinEdges) {
  const uint32_t in1 = CC_IN_DIRECT, in2_from_ti1 = CC_IN_PAIRED << 8;
  const CaptureCase cases[] = {
      {"rising",
       in1,
       cce(0),
       {{100, true}, {220, false}, {350, true}},
       {100, 100, 350},
       {0, 0, 0},
       ccif(0) | ccof(0)},
      {"falling",
       in1,
       cce(0) | ccp(0),
       {{100, true}, {220, false}, {350, true}},
       {0, 220, 220},
       {0, 0, 0},
       ccif(0)},
      {"both edges",
       in1,
       cce(0) | ccp(0) | ccnp(0),
       {{100, true}, {220, false}},
       {100, 220},
       {0, 0},
       ccif(0) | ccof(0)},
      {"every second edge",
       in1 | ic_psc(1),
       cce(0),
       {{100, true}, {200, false}, {300, true}, {400, false}, {500, true}},
       {0, 0, 300, 300, 300},
       {0, 0, 0, 0, 0},
       ccif(0)},
      {"capture off", in1, 0, {{100, true}}, {0}, {0}, 0},
      {"TI1 on both channels, opposite edges",
       in1 | in2_from_ti1,
       cce(0) | cce(1) | ccp(1),
       {{100, true}, {220, false}},
       {100, 100},
       {0, 220},
       ccif(0) | ccif(1)},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    Timer& t = chip.tim("TIM2");
    chip.route('A', 0, 1);  // TIM2_CH1
    chip.a.set_external(0, false);
    wr(t, Timer::kCcmr1, c.ccmr1);
    wr(t, Timer::kCcer, c.ccer);
    chip.start(t, Chip::psc_us(t), 999);
    EXPECT_EQ(t.next_event_ps(), chip.at_us(1000));
    for (std::size_t i = 0; i < c.pin.size(); ++i) {
      // Half a tick later: the count is that of the edge's microsecond.
      chip.run_us(c.pin[i].first);
      chip.soc.run_to(chip.soc.now_ps() + kPsPerUs / 2);
      chip.a.set_external(0, c.pin[i].second);
      EXPECT_EQ(shown(t, "CCR1"), c.ccr1[i]) << "edge " << i;
      EXPECT_EQ(shown(t, "CCR2"), c.ccr2[i]) << "edge " << i;
    }
    EXPECT_EQ(rd(t, Timer::kSr), c.sr);
    // Reading a capture clears its flag; over-capture stays until written 0.
    rd(t, Timer::kCcr1);
    rd(t, Timer::kCcr2);
    EXPECT_EQ(rd(t, Timer::kSr), c.sr & ~(ccif(0) | ccif(1)));
  }
}

TEST(Timers, Ti1sMakesTi1TheXorOfTheFirstThreeChannelPins) {
  // A Hall sensor on TIM2's CH1-CH3 (PA0-PA2): with TI1S every edge on any
  // of the three pins is an edge of TI1, captured on both edges into CCR1
  // and resetting the counter through TI1F_ED; without it, only PA0 counts.
  constexpr uint32_t TI1S = 1u << 7;
  constexpr uint32_t kTsTi1fEd = 4;
  const std::pair<int, uint64_t> edges[] = {{0, 100}, {1, 250}, {2, 450}, {1, 700}};
  for (const bool xored : {true, false}) {
    SCOPED_TRACE(xored ? "TI1S" : "CH1 only");
    Chip chip;
    Timer& t = chip.tim("TIM2");
    for (int pin = 0; pin < 3; ++pin) {
      chip.route('A', pin, 1);
      chip.a.set_external(pin, false);
    }
    wr(t, Timer::kCr2, xored ? TI1S : 0);
    wr(t, Timer::kCcmr1, CC_IN_DIRECT);
    wr(t, Timer::kCcer, cce(0) | ccp(0) | ccnp(0));
    chip.start(t, Chip::psc_us(t), 0xFFFFFFFF);
    bool level[3] = {false, false, false};
    uint64_t last_captured = 0;
    for (const auto& [pin, at_us] : edges) {
      SCOPED_TRACE("PA" + std::to_string(pin) + " at " + std::to_string(at_us) + " us");
      chip.run_us(at_us);
      chip.soc.run_to(chip.soc.now_ps() + kPsPerUs / 2);
      level[pin] = !level[pin];
      chip.a.set_external(pin, level[pin]);
      if (xored || pin == 0) last_captured = at_us;
      EXPECT_EQ(shown(t, "CCR1"), last_captured);
    }
    // The same pins as a reset trigger: the count restarts at each TI1 edge.
    wr(t, Timer::kSmcr, SMS_RESET | ts(kTsTi1fEd));
    chip.run_us(800);
    chip.a.set_external(2, !level[2]);
    chip.run_us(830);
    EXPECT_EQ(rd(t, Timer::kCnt), xored ? 30u : 830u);
  }
}

TEST(Timers, CaptureInterruptAndDmaRequestComeWithTheEdge) {
  Chip chip;
  Timer& t = chip.tim("TIM5");
  chip.route('A', 1, 2);  // TIM5_CH2
  chip.a.set_external(1, false);
  wr(t, Timer::kCcmr1, CC_IN_DIRECT << 8);
  wr(t, Timer::kCcer, cce(1));
  wr(t, Timer::kDier, ccif(1) | ccde(1));
  chip.start(t, Chip::psc_us(t), 0xFFFFFFFF);
  chip.run_us(777);
  chip.a.set_external(1, true);
  EXPECT_EQ(rd(t, Timer::kCcr2), 777u);
  EXPECT_EQ(chip.soc.pended, std::vector<int>{16 + 50});
  EXPECT_EQ(chip.dma, std::vector<std::string>{"TIM5_CH2"});
  wr(t, Timer::kCcr2, 5);  // read-only in input mode
  EXPECT_EQ(rd(t, Timer::kCcr2), 777u);
}

TEST(Timers, OptionRegisterCapturesTheLsiLseOrHseRtcInPlaceOfThePin) {
  // TIM5 TI4 from the LSI (32 kHz) or the LSE (32.768 kHz), TIM11 TI1 from
  // HSE_RTC (1 MHz here); the k-th edge of a clock of f Hz comes at
  // k / (2f) s, rising for even k. Counting at 50 or 100 MHz, PSC 0;
  // polled every 100 ns.
  struct Case {
    const char* what;
    const char* timer;
    uint32_t or_value;
    int ch;                      // the capturing channel
    uint32_t ccmr, ccer;         // its fields
    double spacing_ns;           // between captures
    uint32_t ticks_per_capture;  // CCR difference between captures (+1 at most)
  };
  const Case cases[] = {
      {"TIM5 CH4 LSI rising /8", "TIM5", 1u << 6, 3, CC_IN_DIRECT | ic_psc(3), cce(3), 250000,
       12500},
      {"TIM5 CH3 paired on the LSE, falling", "TIM5", 2u << 6, 2, CC_IN_PAIRED, cce(2) | ccp(2),
       1e9 / 32768, 1525},
      {"TIM11 CH1 HSE_RTC both edges /4", "TIM11", 2, 0, CC_IN_DIRECT | ic_psc(2),
       cce(0) | ccp(0) | ccnp(0), 2000, 200},
  };
  constexpr uint64_t kStepPs = 100000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Chip chip;
    Timer& t = chip.tim(c.timer);
    const bool lsi_case = c.or_value == 1u << 6;
    uint32_t lsi = lsi_case ? 0 : 32000;  // the LSI case starts it later
    t.internal_clock_hz = [&lsi](Timer::InternalClock k) -> uint32_t {
      return k == Timer::InternalClock::kLsi   ? lsi
             : k == Timer::InternalClock::kLse ? 32768
                                               : 1000000;
    };
    wr(t, Timer::kOr, c.or_value);
    wr(t, ccmr_of(c.ch), c.ccmr << ccmr_shift(c.ch));
    wr(t, Timer::kCcer, c.ccer);
    const bool narrow = t.kind() == Timer::Kind::kOneChannel;
    chip.start(t, 0, narrow ? 0xFFFF : 0xFFFFFFFF);
    // The channel's pin toggles meanwhile: the option register took it off
    // the input.
    chip.route('A', 3, 2);  // TIM5_CH4
    std::vector<uint64_t> at;
    std::vector<uint32_t> ccr;
    for (int step = 1; step <= 20000; ++step) {
      if (step == 5000 && lsi_case) {
        EXPECT_TRUE(at.empty()) << "the LSI does not run";
        lsi = 32000;
        t.internal_clocks_changed();
      }
      if (step % 370 == 0) chip.a.set_external(3, step % 740 == 0);
      chip.soc.advance(kStepPs);
      if (rd(t, Timer::kSr) & ccif(c.ch)) {
        at.push_back(chip.soc.now_ps());
        ccr.push_back(rd(t, kCcr[c.ch]));  // clears CCxIF
      }
    }
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 1; i < at.size(); ++i) {
      EXPECT_NEAR((at[i] - at[i - 1]) / 1000.0, c.spacing_ns, 100.0);
      const uint32_t d = (ccr[i] - ccr[i - 1]) & (narrow ? 0xFFFF : 0xFFFFFFFF);
      EXPECT_TRUE(d == c.ticks_per_capture || d == c.ticks_per_capture + 1) << d << " ticks";
    }
    EXPECT_EQ(rd(t, Timer::kSr) & ccof(c.ch), 0u) << "no capture missed";
    wr(t, Timer::kOr, 0);  // back to the pin, which stays still: no captures
    chip.soc.advance(1000 * kPsPerUs);
    EXPECT_EQ(rd(t, Timer::kSr) & ccif(c.ch), 0u);
  }
  Chip chip;
  wr(chip.tim("TIM5"), Timer::kOr, 3u << 6);
  wr(chip.tim("TIM2"), Timer::kOr, 2u << 10);
  ASSERT_EQ(chip.soc.reports.size(), 2u);
  EXPECT_NE(chip.soc.reports[0].find("TIM5: TI4 from the RTC wake-up interrupt"),
            std::string::npos);
  EXPECT_NE(chip.soc.reports[1].find("TIM2: ITR1 from the USB OTG FS start of frame"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// TIM1: complementary outputs, dead-time, MOE and break

TEST(Timers, Tim1DeadTimeDelaysEachRisingEdgeOfTheComplementaryPair) {
  Chip chip;
  Timer& t = chip.tim("TIM1");
  chip.route('A', 8, 1);  // TIM1_CH1
  chip.route('A', 7, 1);  // TIM1_CH1N
  wr(t, Timer::kCcr1, 250);
  set_ccmr(t, 0, oc_mode(kPwm1));
  wr(t, Timer::kCcer, cce(0) | ccne(0));
  wr(t, Timer::kBdtr, 100);  // DTG 100: 100 cycles of 100 MHz, 1 us
  chip.start(t, Chip::psc_us(t), 999);
  EXPECT_TRUE(chip.edges.empty()) << "MOE is 0: the outputs are off";
  chip.run_us(5);
  wr(t, Timer::kBdtr, 100 | MOE);  // OC1 has been high since its dead time ended
  chip.run_us(2100);
  const std::vector<Edge> expected = {
      {chip.at_us(5), "PA8", true},    {chip.at_us(250), "PA8", false},
      {chip.at_us(251), "PA7", true},  {chip.at_us(1000), "PA7", false},
      {chip.at_us(1001), "PA8", true}, {chip.at_us(1250), "PA8", false},
      {chip.at_us(1251), "PA7", true}, {chip.at_us(2000), "PA7", false},
      {chip.at_us(2001), "PA8", true},
  };
  EXPECT_EQ(chip.edges, expected);
}

TEST(Timers, Tim1DeadTimeFollowsTheDtgEncodingAndCkd) {
  struct Case {
    uint32_t dtg, ckd;
    uint64_t dead_ns;  // at 100 MHz
  };
  const Case cases[] = {
      {0x01, 0, 10},                       // 1 tDTS
      {0x7F, 0, 1270},                     // 127 tDTS
      {0x80 | 10, 0, (64 + 10) * 2 * 10},  // 10xxxxxx
      {0xC0 | 5, 0, (32 + 5) * 8 * 10},    // 110xxxxx
      {0xE0 | 1, 0, (32 + 1) * 16 * 10},   // 111xxxxx
      {0x7F, 1, 2540},                     // CKD 01: tDTS is 2 clock cycles
      {0x7F, 2, 5080},                     // CKD 10: 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DTG " + std::to_string(c.dtg) + " CKD " + std::to_string(c.ckd));
    Chip chip;
    Timer& t = chip.tim("TIM1");
    chip.route('A', 8, 1);
    chip.route('A', 7, 1);
    wr(t, Timer::kCcr1, 250);
    set_ccmr(t, 0, oc_mode(kPwm1));
    wr(t, Timer::kCcer, cce(0) | ccne(0));
    wr(t, Timer::kBdtr, c.dtg | MOE);
    chip.start(t, Chip::psc_us(t), 999, c.ckd << 8);
    chip.run_us(300);
    const std::vector<Edge> n = chip.edges_of("PA7");
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back(), (Edge{chip.at_us(250) + c.dead_ns * 1000, "PA7", true}));
  }
}

TEST(Timers, Tim1PreloadedEnablesAndModesWaitForTheCommutation) {
  Chip chip;
  Timer& t = chip.tim("TIM1");
  chip.route('A', 8, 1);   // CH1
  chip.route('B', 13, 1);  // CH1N
  wr(t, Timer::kBdtr, MOE);
  wr(t, Timer::kCr2, 1u << 0);   // CCPC
  wr(t, Timer::kDier, 1u << 5);  // COMIE
  set_ccmr(t, 0, oc_mode(kForceHigh));
  wr(t, Timer::kCcer, cce(0));
  EXPECT_TRUE(chip.edges.empty()) << "preloaded";
  chip.soc.pended.clear();
  wr(t, Timer::kEgr, 1u << 5);  // COMG
  EXPECT_EQ(chip.edges, (std::vector<Edge>{{chip.soc.now_ps(), "PA8", true}}));
  EXPECT_EQ(rd(t, Timer::kSr) & (1u << 5), 1u << 5);
  EXPECT_EQ(chip.soc.pended, std::vector<int>{16 + 26});
  // The next step of a six-step sequence: CH1N instead of CH1, forced low.
  set_ccmr(t, 0, oc_mode(kForceLow));
  wr(t, Timer::kCcer, ccne(0));
  EXPECT_EQ(chip.edges.size(), 1u);
  EXPECT_TRUE(chip.a.level(8));
  wr(t, Timer::kEgr, 1u << 5);
  EXPECT_FALSE(chip.a.level(8));
  EXPECT_FALSE(chip.b.level(13)) << "OCxN alone follows OCxREF";
  // A rising TRGI commutes as well with CCUS: TIM2's update on ITR1.
  Timer& master = chip.tim("TIM2");
  wr(master, Timer::kCr2, MMS_UPDATE);
  wr(t, Timer::kSmcr, SMS_TRIGGER | ts(1));
  wr(t, Timer::kCr2, (1u << 0) | (1u << 2));  // CCPC, CCUS
  set_ccmr(t, 0, oc_mode(kForceHigh));
  EXPECT_FALSE(chip.b.level(13));
  wr(master, Timer::kEgr, UG);
  EXPECT_TRUE(chip.b.level(13));
}

TEST(Timers, Tim1BreakClearsMoeAndIdleStatesApply) {
  struct Case {
    const char* name;
    uint32_t cr2, bdtr;
    std::optional<bool> pa8_after;  // nullopt: not driven
  };
  const Case cases[] = {
      {"off state disabled", 0, 0, std::nullopt},
      {"idle low", 0, OSSI, false},
      {"idle high", OIS1 | OIS1N, OSSI, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    Timer& t = chip.tim("TIM1");
    chip.route('A', 8, 1);
    chip.a.write(Gpio::kPupdr, 2u << 16, 4);  // PA8 pulled down when nothing drives it
    wr(t, Timer::kCr2, c.cr2);
    set_ccmr(t, 0, oc_mode(kForceHigh));
    wr(t, Timer::kCcer, cce(0));
    wr(t, Timer::kDier, BIE);
    wr(t, Timer::kBdtr, c.bdtr | MOE);
    EXPECT_TRUE(chip.a.level(8));
    chip.soc.pended.clear();
    wr(t, Timer::kEgr, BG);
    EXPECT_EQ(rd(t, Timer::kBdtr) & MOE, 0u);
    EXPECT_EQ(rd(t, Timer::kSr) & BIF, BIF);
    EXPECT_EQ(chip.soc.pended, std::vector<int>{16 + 24});
    const bool driven = (chip.a.read(Gpio::kIdr, 4) >> 8) & 1;
    EXPECT_EQ(driven, c.pa8_after.value_or(false));
  }
}

TEST(Timers, Tim1BreakInputHoldsMoeOffUntilReleasedThenAoeRestoresIt) {
  Chip chip;
  Timer& t = chip.tim("TIM1");
  chip.route('A', 6, 1);  // TIM1_BKIN, active low (BKP 0)
  chip.a.set_external(6, true);
  wr(t, Timer::kBdtr, BKE | AOE | MOE);
  chip.start(t, Chip::psc_us(t), 99);
  chip.run_us(30);
  chip.a.set_external(6, false);
  EXPECT_EQ(rd(t, Timer::kBdtr) & MOE, 0u);
  EXPECT_EQ(rd(t, Timer::kSr) & BIF, BIF);
  wr(t, Timer::kBdtr, BKE | AOE | MOE);
  EXPECT_EQ(rd(t, Timer::kBdtr) & MOE, 0u) << "the break is still active";
  chip.run_us(150);
  EXPECT_EQ(rd(t, Timer::kBdtr) & MOE, 0u) << "no automatic enable during the break";
  chip.a.set_external(6, true);
  chip.run_us(199);
  EXPECT_EQ(rd(t, Timer::kBdtr) & MOE, 0u);
  chip.run_us(200);
  EXPECT_EQ(rd(t, Timer::kBdtr) & MOE, MOE) << "AOE at the update after the release";
}

// ---------------------------------------------------------------------------
// Master and slave: TIM3's TRGO is TIM2's ITR2

struct SlaveCase {
  const char* name;
  uint32_t master_cr2;
  uint32_t slave_smcr;
  uint32_t slave_psc;
  bool slave_cen;
  uint64_t at_us;
  uint32_t count;  // TIM2's CNT then
  bool tif;
};

TEST(Timers, Tim2FollowsTim3sTriggerOutput) {
  // TIM3: one tick per us, ARR 999, CH1 PWM 1 at 250: OC1REF high for the
  // first 250 us of each millisecond. TIM2 at 50 MHz.
  const SlaveCase cases[] = {
      // Gates 0-250, 1000-1250, 2000-2250, 3000-3100.
      {"gated by OC1REF", MMS_OC1REF, SMS_GATED | ts(2), 0, true, 3100, 850 * 50, true},
      {"gated, read inside a gate", MMS_OC1REF, SMS_GATED | ts(2), 0, true, 2200, 700 * 50, true},
      // UG at t0 is an update event too.
      {"triggered by the update", MMS_UPDATE, SMS_TRIGGER | ts(2), 0, false, 1500, 1500 * 50, true},
      {"reset by each update", MMS_UPDATE, SMS_RESET | ts(2), 0, true, 2300, 300 * 50, true},
      {"clocked by updates", MMS_UPDATE, SMS_EXTERNAL | ts(2), 0, true, 5500, 1 + 5, true},
      {"clocked by compare pulses", MMS_COMPARE, SMS_EXTERNAL | ts(2), 0, true, 2500, 3, true},
      {"clocked by updates, PSC 1", MMS_UPDATE, SMS_EXTERNAL | ts(2), 1, true, 5500, 3, true},
      {"triggered by the enable", MMS_ENABLE, SMS_TRIGGER | ts(2), 0, false, 1500, 1500 * 50, true},
      {"another ITR: no trigger", MMS_UPDATE, SMS_TRIGGER | ts(3), 0, false, 1500, 0, false},
  };
  for (const SlaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    Timer& master = chip.tim("TIM3");
    Timer& slave = chip.tim("TIM2");
    wr(master, Timer::kCr2, c.master_cr2);
    wr(master, Timer::kCcr1, 250);
    set_ccmr(master, 0, oc_mode(kPwm1));
    wr(slave, Timer::kSmcr, c.slave_smcr);
    wr(slave, Timer::kPsc, c.slave_psc);
    wr(slave, Timer::kEgr, UG);
    wr(slave, Timer::kSr, 0);
    if (c.slave_cen) wr(slave, Timer::kCr1, CEN);
    chip.start(master, Chip::psc_us(master), 999);
    chip.run_us(c.at_us);
    EXPECT_EQ(rd(slave, Timer::kCnt), c.count);
    EXPECT_EQ((rd(slave, Timer::kSr) & TIF) != 0, c.tif);
  }
}

TEST(Timers, TriggerFromTheTi1PinStartsTheCounter) {
  Chip chip;
  Timer& t = chip.tim("TIM2");
  chip.route('A', 0, 1);  // TIM2_CH1: TI1
  chip.a.set_external(0, false);
  wr(t, Timer::kCcmr1, CC_IN_DIRECT);
  wr(t, Timer::kCcer, ccp(0));                   // TI1FP1 active on falling edges
  wr(t, Timer::kSmcr, SMS_TRIGGER | (5u << 4));  // TS: TI1FP1
  wr(t, Timer::kPsc, Chip::psc_us(t));
  wr(t, Timer::kEgr, UG);
  chip.t0 = chip.soc.now_ps();
  chip.run_us(100);
  chip.a.set_external(0, true);
  chip.run_us(200);
  EXPECT_EQ(rd(t, Timer::kCr1) & CEN, 0u) << "a rising edge does not trigger";
  chip.a.set_external(0, false);
  chip.run_us(450);
  EXPECT_EQ(rd(t, Timer::kCr1) & CEN, CEN);
  EXPECT_EQ(rd(t, Timer::kCnt), 250u);
}

TEST(Timers, WhatIsNotSimulatedIsReportedOnce) {
  Chip chip;
  Timer& t = chip.tim("TIM4");  // its ETR is PE0, which the LQFP64 does not bond out
  wr(t, Timer::kSmcr, ECE);
  wr(t, Timer::kSmcr, 0);
  wr(t, Timer::kSmcr, ECE);
  ASSERT_EQ(chip.soc.reports.size(), 1u);
  EXPECT_NE(chip.soc.reports[0].find("TIM4: its ETR pin is not on this board"), std::string::npos);
}

TEST(Timers, FiltersAndOcrefClearAreReportedOnceEach) {
  struct Case {
    const char* what;
    uint32_t offset, value;  // written twice
    const char* report;      // "" for none
  };
  const Case cases[] = {
      {"IC1F on an input", Timer::kCcmr1, CC_IN_DIRECT | (3u << 4),
       "TIM3: the input filters (CCMRx.ICxF) are not modelled; edges count at once"},
      {"IC4F on an input", Timer::kCcmr2, (CC_IN_DIRECT | (1u << 4)) << 8,
       "TIM3: the input filters (CCMRx.ICxF) are not modelled; edges count at once"},
      {"OC2CE on an output", Timer::kCcmr1, (oc_mode(kPwm1) | 0x80) << 8,
       "TIM3: OCxREF clear (CCMRx.OCxCE) is not modelled; ETRF does not clear OCxREF"},
      {"ETF", Timer::kSmcr, 2u << 8,
       "TIM3: the ETR filter (SMCR.ETF) is not modelled; edges count at once"},
      {"PWM output without OCxCE", Timer::kCcmr1, oc_mode(kPwm2) | OCPE, ""},
      {"input without a filter", Timer::kCcmr1, CC_IN_PAIRED | ic_psc(2), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Chip chip;
    Timer& t = chip.tim("TIM3");
    wr(t, c.offset, c.value);
    wr(t, c.offset, c.value);
    if (*c.report) {
      EXPECT_EQ(chip.soc.reports, std::vector<std::string>{c.report});
    } else {
      EXPECT_TRUE(chip.soc.reports.empty());
    }
  }
}

TEST(Timers, EtrClocksTheCounterOrTriggersIt) {
  struct Case {
    const char* name;
    const char* timer;
    char port;  // its ETR pin, in AF af
    int pin, af;
    uint32_t smcr;
    int pulses;  // each high for 10 us
    uint32_t count;
  };
  const Case cases[] = {
      {"external clock mode 2", "TIM2", 'A', 0, 1, ECE, 7, 7},  // TIM2_CH1_ETR
      {"ETR prescaler /4", "TIM2", 'A', 0, 1, ECE | (2u << 12), 9, 2},
      {"falling edges (ETP)", "TIM2", 'A', 0, 1, ECE | ETP, 3, 3},
      {"external clock mode 1 on ETRF", "TIM2", 'A', 0, 1, SMS_EXTERNAL | ts(7), 5, 5},
      {"TIM3_ETR on PD2", "TIM3", 'D', 2, 2, ECE, 6, 6},
      {"TIM3_ETR on PD2, mode 1", "TIM3", 'D', 2, 2, SMS_EXTERNAL | ts(7), 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    Timer& t = chip.tim(c.timer);
    Gpio& g = chip.port(c.port);
    chip.route(c.port, c.pin, c.af);
    g.set_external(c.pin, false);
    wr(t, Timer::kSmcr, c.smcr);
    wr(t, Timer::kCr1, CEN);
    for (int i = 0; i < c.pulses; ++i) {
      chip.soc.advance(10 * kPsPerUs);
      g.set_external(c.pin, true);
      chip.soc.advance(10 * kPsPerUs);
      g.set_external(c.pin, false);
    }
    EXPECT_EQ(rd(t, Timer::kCnt), c.count);
    EXPECT_TRUE(chip.soc.reports.empty()) << chip.soc.reports[0];
  }
  // ETRF as the trigger: the counter starts at its first rising edge.
  Chip chip;
  Timer& t = chip.tim("TIM1");
  chip.route('A', 12, 1);  // TIM1_ETR
  chip.a.set_external(12, false);
  wr(t, Timer::kSmcr, SMS_TRIGGER | ts(7));
  wr(t, Timer::kPsc, Chip::psc_us(t));
  wr(t, Timer::kEgr, UG);
  chip.t0 = chip.soc.now_ps();
  chip.run_us(100);
  EXPECT_EQ(rd(t, Timer::kCr1) & CEN, 0u);
  chip.a.set_external(12, true);
  chip.run_us(180);
  EXPECT_EQ(rd(t, Timer::kCnt), 80u);
  EXPECT_EQ(rd(t, Timer::kSr) & TIF, TIF);
}

TEST(Timers, EncoderModesCountQuadratureEdgesBothWays) {
  struct Case {
    const char* name;
    uint32_t sms;
    uint32_t ccer;
    int forward_steps, back_steps;  // counts per full cycle of the two inputs
  };
  const Case cases[] = {
      {"mode 1: TI2 edges", 1, 0, 2, 2},
      {"mode 2: TI1 edges", 2, 0, 2, 2},
      {"mode 3: both", 3, 0, 4, 4},
      {"mode 3, TI1 inverted: the other way", 3, ccp(0), -4, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    Timer& t = chip.tim("TIM3");
    chip.route('A', 6, 2);  // TIM3_CH1: TI1
    chip.route('A', 7, 2);  // TIM3_CH2: TI2
    chip.a.set_external(6, false);
    chip.a.set_external(7, false);
    wr(t, Timer::kCcmr1, CC_IN_DIRECT | (CC_IN_DIRECT << 8));
    wr(t, Timer::kCcer, c.ccer);
    wr(t, Timer::kSmcr, c.sms);
    wr(t, Timer::kArr, 99);
    wr(t, Timer::kCnt, 50);
    wr(t, Timer::kCr1, CEN);
    chip.soc.advance(kPsPerMs);
    EXPECT_EQ(rd(t, Timer::kCnt), 50u) << "no clock but the inputs";
    // TI1 leads TI2: forward. Three cycles forward, then one back.
    const std::pair<int, bool> forward[] = {{6, true}, {7, true}, {6, false}, {7, false}};
    const std::pair<int, bool> back[] = {{7, true}, {6, true}, {7, false}, {6, false}};
    for (int n = 0; n < 3; ++n)
      for (const auto& [pin, level] : forward) chip.a.set_external(pin, level);
    EXPECT_EQ(static_cast<int>(rd(t, Timer::kCnt)), 50 + 3 * c.forward_steps);
    EXPECT_EQ((rd(t, Timer::kCr1) & DIR) != 0, c.forward_steps < 0);
    for (const auto& [pin, level] : back) chip.a.set_external(pin, level);
    EXPECT_EQ(static_cast<int>(rd(t, Timer::kCnt)), 50 + 3 * c.forward_steps - c.back_steps);
    EXPECT_EQ((rd(t, Timer::kCr1) & DIR) != 0, c.back_steps > 0);
  }
  // Down through 0: the counter wraps to ARR with an update.
  Chip chip;
  Timer& t = chip.tim("TIM3");
  chip.route('A', 6, 2);
  chip.route('A', 7, 2);
  chip.a.set_external(6, false);
  chip.a.set_external(7, false);
  wr(t, Timer::kCcmr1, CC_IN_DIRECT | (CC_IN_DIRECT << 8));
  wr(t, Timer::kSmcr, 3);
  wr(t, Timer::kArr, 99);
  wr(t, Timer::kCr1, CEN);
  chip.a.set_external(7, true);  // TI2 rises while TI1 is low: down
  EXPECT_EQ(rd(t, Timer::kCnt), 99u);
  EXPECT_EQ(rd(t, Timer::kSr) & UIF, UIF);
}

TEST(Timers, CaptureFromTrcTakesTheMastersUpdates) {
  // TIM3's ITR1 is TIM2; no slave mode, only the capture listens.
  Chip chip;
  Timer& master = chip.tim("TIM2");
  Timer& t = chip.tim("TIM3");
  wr(master, Timer::kCr2, MMS_UPDATE);
  wr(master, Timer::kPsc, Chip::psc_us(master));
  wr(master, Timer::kArr, 299);
  wr(master, Timer::kEgr, UG);
  wr(t, Timer::kSmcr, ts(1));
  wr(t, Timer::kCcmr1, 3);  // CC1S: TRC
  wr(t, Timer::kCcer, cce(0));
  chip.start(t, Chip::psc_us(t), 0xFFFF);
  wr(master, Timer::kCr1, CEN);
  EXPECT_EQ(master.next_event_ps(), chip.at_us(300)) << "the update is seen";
  chip.run_us(310);
  EXPECT_EQ(shown(t, "CCR1"), 300u);
  chip.run_us(650);
  EXPECT_EQ(rd(t, Timer::kCcr1), 600u);
  EXPECT_EQ(rd(t, Timer::kSr) & ccof(0), ccof(0)) << "the first was not read";
}

TEST(Timers, Tim9CountsTim10sCompareOutput) {
  // TIM9's ITR2 is TIM10's OC1: TIM9 in external clock mode counts its
  // rising edges, one per TIM10 period.
  Chip chip;
  Timer& t10 = chip.tim("TIM10");
  Timer& t9 = chip.tim("TIM9");
  wr(t9, Timer::kSmcr, SMS_EXTERNAL | ts(2));
  wr(t9, Timer::kCr1, CEN);
  wr(t10, Timer::kCcr1, 40);
  set_ccmr(t10, 0, oc_mode(kToggle));
  chip.start(t10, Chip::psc_us(t10), 99);
  chip.run_us(1000);
  EXPECT_EQ(rd(t9, Timer::kCnt), 5u);  // toggles at 40, 140, ...: rising at 40, 240, ... 840
}

// ---------------------------------------------------------------------------
// DMA requests

struct DmaCase {
  const char* timer;
  uint32_t dier;
  uint32_t cr2;
  std::vector<std::string> requests;  // in the first 1100 us
};

TEST(Timers, DmaRequestsCarryTheirTableNames) {
  // ARR 999, CCR1..CCR4 = 100..400.
  const DmaCase cases[] = {
      {"TIM2", UDE, 0, {"TIM2_UP"}},
      {"TIM2", ccde(0) | ccde(3), 0, {"TIM2_CH1", "TIM2_CH4", "TIM2_CH1"}},
      {"TIM2", ccde(1), 1u << 3, {"TIM2_CH2"}},  // CCDS: at the update instead
      {"TIM1", UDE | ccde(2), 0, {"TIM1_CH3", "TIM1_UP"}},
      {"TIM4", ccde(2) | ccde(3), 0, {"TIM4_CH3"}},  // no TIM4_CH4 request exists
      {"TIM9", UDE, 0, {}},                          // nor any of TIM9's
  };
  for (const DmaCase& c : cases) {
    SCOPED_TRACE(std::string(c.timer) + " DIER " + std::to_string(c.dier));
    Chip chip;
    Timer& t = chip.tim(c.timer);
    for (int ch = 0; ch < 4; ++ch) wr(t, kCcr[ch], 100 * (ch + 1));
    wr(t, Timer::kCr2, c.cr2);
    wr(t, Timer::kDier, c.dier);
    chip.start(t, Chip::psc_us(t), 999);
    chip.run_us(1100);
    EXPECT_EQ(chip.dma, c.requests);
  }
  Chip chip;
  Timer& slave = chip.tim("TIM3");  // TIM3_TRIG on its trigger event
  wr(slave, Timer::kDier, TDE);
  wr(slave, Timer::kEgr, 1u << 6);  // TG
  EXPECT_EQ(chip.dma, std::vector<std::string>{"TIM3_TRIG"});
}

TEST(Timers, DmarBurstsWalkTheRegistersFromDba) {
  Chip chip;
  Timer& t = chip.tim("TIM2");
  // DBA: CCR1 (word 13), DBL: three transfers.
  wr(t, Timer::kDcr, (2u << 8) | (Timer::kCcr1 / 4));
  for (uint32_t v : {11u, 22u, 33u, 44u}) wr(t, Timer::kDmar, v);
  EXPECT_EQ(rd(t, Timer::kCcr1), 44u) << "the fourth transfer starts the next burst";
  EXPECT_EQ(rd(t, Timer::kCcr2), 22u);
  EXPECT_EQ(rd(t, Timer::kCcr3), 33u);
  EXPECT_EQ(rd(t, Timer::kCcr4), 0u);
  wr(t, Timer::kDcr, (1u << 8) | (Timer::kCcr2 / 4));
  EXPECT_EQ(rd(t, Timer::kDmar), 22u);
  EXPECT_EQ(rd(t, Timer::kDmar), 33u);
  EXPECT_EQ(rd(t, Timer::kDmar), 22u);
}

// ---------------------------------------------------------------------------
// Images

TEST(TimerImages, EachTimerCountsAtItsClockInEachModeAndFlagsItsChannelsAtCcr) {
  // tests/target/timers/count_compare.c: APB1 timers at 8 MHz, APB2 at 16 MHz
  // from HCLK 16 MHz; PSC 99: a tick every 200 or 100 core cycles. ARR 1000,
  // CCRx = 100 x x.
  enum Mode { kUp, kDown, kCentreDown, kCentreUp };
  struct Case {
    const char* timer;
    Mode mode;
    int channels;
    uint32_t irq;
  };
  const Case cases[] = {
      {"TIM1", kUp, 4, 27}, {"TIM1", kDown, 4, 27}, {"TIM1", kCentreDown, 4, 27},
      {"TIM2", kUp, 4, 28}, {"TIM2", kDown, 4, 28}, {"TIM2", kCentreDown, 4, 28},
      {"TIM3", kUp, 4, 29}, {"TIM3", kDown, 4, 29}, {"TIM3", kCentreUp, 4, 29},
      {"TIM4", kUp, 4, 30}, {"TIM4", kDown, 4, 30}, {"TIM4", kCentreDown, 4, 30},
      {"TIM5", kUp, 4, 50}, {"TIM5", kDown, 4, 50}, {"TIM5", kCentreDown, 4, 50},
      {"TIM9", kUp, 2, 24}, {"TIM10", kUp, 1, 25},  {"TIM11", kUp, 1, 26},
  };
  constexpr uint32_t kArr = 1000, kDir = 1u << 4;
  constexpr uint32_t kLatencyCycles = 60;  // exception entry and the handler's first reads
  auto sim = f411test::load("timers/timers_count_compare");
  f411test::expect_exit(*sim, sim->run(f411test::until(2000 * kPsPerMs)), 0);
  ASSERT_EQ(f411test::variable(*sim, "done"), 1u);
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string t = c.timer;
    const bool apb2 = t == "TIM1" || t == "TIM9" || t == "TIM10" || t == "TIM11";
    const uint64_t tick_cycles = apb2 ? 100 : 200;
    EXPECT_EQ(f411test::variable(*sim, "irqs", i), static_cast<uint32_t>(c.channels))
        << t << " case " << i << ": one interrupt per channel";
    for (int ch = 0; ch < c.channels; ++ch) {
      SCOPED_TRACE(t + " case " + std::to_string(i) + " CH" + std::to_string(ch + 1));
      const uint32_t ccr = 100 * (ch + 1), k = 4 * i + ch;
      const uint64_t ticks = c.mode == kDown         ? kArr - ccr
                             : c.mode == kCentreDown ? 2 * kArr - ccr
                                                     : ccr;
      const uint64_t at = f411test::variable(*sim, "cycles", k);
      EXPECT_GE(at, ticks * tick_cycles);
      EXPECT_LE(at, ticks * tick_cycles + kLatencyCycles);
      EXPECT_EQ(f411test::variable(*sim, "irq_numbers", k), c.irq);
      EXPECT_EQ(f411test::variable(*sim, "counts", k), ccr);
      const bool down = c.mode == kDown || c.mode == kCentreDown;
      EXPECT_EQ(f411test::variable(*sim, "directions", k), down ? kDir : 0u);
    }
  }
}

TEST(TimerImages, Tim5MeasuresTheLsiAndTim11HseRtcByCapture) {
  // tests/target/timers/clock_measure.c: 16 MHz timer clocks, every eighth
  // rising edge: 8 x 16 MHz / 32 kHz and 8 x 16 MHz / (8 MHz / 8).
  auto sim = f411test::load("timers/timers_clock_measure");
  f411test::expect_exit(*sim, sim->run(f411test::until(100 * kPsPerMs)), 0);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(f411test::variable(*sim, "lsi_ticks", i), 4000u);
    EXPECT_EQ(f411test::variable(*sim, "hse_rtc_ticks", i), 128u);
  }
}

TEST(TimerImages, PwmOnPa5DimsLd2WithExactEdges) {
  auto sim = f411test::load("timers/timers_pwm_led");
  ASSERT_EQ(sim->run(f411test::until(20 * kPsPerMs)).reason, f411::StopReason::kTimeLimit);
  const uint32_t period_us = f411test::variable(*sim, "pwm_period_us");
  const uint32_t duty_us = f411test::variable(*sim, "pwm_duty_us");
  ASSERT_GT(period_us, duty_us);
  const std::vector<f411::Simulator::LedEvent> events = sim->led_events();
  ASSERT_GE(events.size(), 20u);
  // The pin goes high when CC1E is set, a few instructions before CEN; from
  // the first update on: on for the duty, off for the rest of the period.
  ASSERT_TRUE(events[0].on);
  ASSERT_FALSE(events[1].on);
  std::size_t i = 2;
  ASSERT_LT(i + 10, events.size());
  for (std::size_t k = i; k + 2 < events.size(); k += 2) {
    ASSERT_TRUE(events[k].on);
    ASSERT_FALSE(events[k + 1].on);
    EXPECT_EQ(events[k + 1].time_ns - events[k].time_ns, duty_us * 1000u) << "event " << k;
    EXPECT_EQ(events[k + 2].time_ns - events[k].time_ns, period_us * 1000u) << "event " << k;
  }
}

TEST(TimerImages, Tim2GatedByTim3CountsOnlyInsideTheGate) {
  auto sim = f411test::load("timers/timers_gated");
  ASSERT_EQ(sim->run(f411test::until(30 * kPsPerMs)).reason, f411::StopReason::kTimeLimit);
  // The image stops TIM3 after gate_periods periods, each gate_us high.
  const uint32_t periods = f411test::variable(*sim, "gate_periods");
  const uint32_t gate_us = f411test::variable(*sim, "gate_us");
  ASSERT_EQ(f411test::variable(*sim, "done"), 1u);
  // TIM2 runs at the APB1 timer clock, 84 MHz: 84 ticks per us of gate.
  EXPECT_EQ(f411test::variable(*sim, "tim2_count"), periods * gate_us * 84u);
  EXPECT_EQ(f411test::reg(*sim, "TIM2.CNT"), periods * gate_us * 84u);
}

TEST(TimerImages, Tim2TriggeredByTim3sUpdateStartsAtItsFirstOverflow) {
  auto sim = f411test::load("timers/timers_triggered");
  ASSERT_EQ(sim->run(f411test::until(30 * kPsPerMs)).reason, f411::StopReason::kTimeLimit);
  ASSERT_EQ(f411test::variable(*sim, "done"), 1u);
  EXPECT_EQ(f411test::variable(*sim, "before_cnt"), 0u);
  EXPECT_EQ(f411test::variable(*sim, "before_cr1") & 1u, 0u) << "waiting for the trigger";
  EXPECT_EQ(f411test::variable(*sim, "after_cr1") & 1u, 1u) << "CEN set by the trigger";
  EXPECT_TRUE(f411test::variable(*sim, "after_sr") & (1u << 6)) << "TIF";
  // From TIM3's first overflow to its third: 2 ms at 84 MHz, and the
  // polling loop's few cycles.
  EXPECT_NEAR(f411test::variable(*sim, "after_cnt"), 2000.0 * 84, 100.0);
}

TEST(TimerImages, InputCaptureRecordsTheTimesOfEdgesDrivenOnPa0) {
  // Rising edges at these times (pulses of 100 us); TIM2 ticks once per us.
  const uint64_t rises_us[] = {2000, 3250, 5125, 5200};
  auto sim = f411test::load("timers/timers_capture");
  for (uint64_t us : rises_us) {
    ASSERT_TRUE(sim->drive_pin("PA0", us * kPsPerUs, true));
    ASSERT_TRUE(sim->drive_pin("PA0", us * kPsPerUs + 50 * kPsPerUs, false));
  }
  EXPECT_FALSE(sim->drive_pin("PA16", 0, true));
  EXPECT_FALSE(sim->drive_pin("PD0", 0, true));  // of port D the LQFP64 bonds out PD2 only
  ASSERT_EQ(sim->run(f411test::until(10 * kPsPerMs)).reason, f411::StopReason::kTimeLimit);
  ASSERT_EQ(f411test::variable(*sim, "captured"), 4u);
  EXPECT_EQ(f411test::variable(*sim, "overcaptures"), 0u);
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(f411test::variable(*sim, "captures", i) - f411test::variable(*sim, "captures", 0),
              rises_us[i] - rises_us[0])
        << "capture " << i;
  // The counter started during the clock setup, well before the first edge.
  EXPECT_LE(f411test::variable(*sim, "captures", 0), rises_us[0]);
  EXPECT_GE(f411test::variable(*sim, "captures", 0), rises_us[0] - 1000);
}

TEST(TimerImages, DriveOptionSchedulesPinLevelsFromTheCommandLine) {
  const std::string dir = f411test::temp_dir();
  const std::string state = dir + "/state.json";
  const std::string img = f411test::image("timers/timers_capture");
  const f411test::CommandResult ok = f411test::run_f411sim(
      img + " --quiet --time 10ms --state " + state + " --read captured --read captures" +
      " --drive PA0=2ms:1,2.05ms:0,3.25ms:1,3.3ms:0 --drive PA0=5.125ms:1,5.2ms:0,5.3ms:1");
  ASSERT_EQ(ok.exit_code, 0) << ok.err;
  const nlohmann::json j = f411test::read_state(state);
  EXPECT_EQ(f411test::word(j.at("symbols").at("captured")), 4u);
  // The last capture, 5.3 ms, against the first, 2 ms.
  EXPECT_EQ(f411test::reg(j, "TIM2.CCR1") - f411test::word(j.at("symbols").at("captures").at(0)),
            3300u);
  EXPECT_EQ(f411test::reg(j, "TIM2.SR") & ccif(0), 0u) << "the last capture was read";
  struct Bad {
    const char* arg;
    const char* message;
  };
  const Bad bad[] = {
      {"PA0", "--drive: malformed 'PA0'"},
      {"PA0=1ms", "--drive: malformed 'PA0=1ms'"},
      {"PA0=1ms:2", "--drive: malformed 'PA0=1ms:2'"},
      {"PA0=soon:1", "--drive: malformed 'PA0=soon:1'"},
      {"PA0=1ms:1,", "--drive: malformed 'PA0=1ms:1,'"},
      {"PZ3=1ms:1", "--drive: no pin 'PZ3'"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.arg);
    const f411test::CommandResult r =
        f411test::run_f411sim(img + " --quiet --time 1ms --drive '" + b.arg + "'");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
  }
}

}  // namespace
