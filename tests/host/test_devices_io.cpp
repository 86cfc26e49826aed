// Unit tests of the I/O peripheral models (GPIO, SYSCFG, EXTI, I2C and the
// general-purpose timer) on a fake board whose time the tests move.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "devices/exti.h"
#include "devices/gpio.h"
#include "devices/i2c.h"
#include "devices/syscfg.h"
#include "devices/timer.h"
#include "fake_soc.h"

using f411::ClockTree;
using f411::Exti;
using f411::Gpio;
using f411::I2c;
using f411::kNever;
using f411::kPsPerMs;
using f411::kPsPerS;
using f411::kPsPerUs;
using f411::Syscfg;
using f411::Timer;
using f411test::FakeSoc;

namespace {

constexpr uint32_t kMHz = 1000000;

// The cast to int lets callers compare the result with plain int literals without a
// signed/unsigned mismatch in EXPECT_EQ.
int count(const std::vector<int>& v, int value) {
  return static_cast<int>(std::count(v.begin(), v.end(), value));
}

bool contains(const std::string& s, const std::string& piece) {
  return s.find(piece) != std::string::npos;
}

// ---------------------------------------------------------------------------
// GPIO

constexpr uint32_t LCKK = 1u << 16;

// One expected register value after reset. The test filters the table by port letter, so a single
// table serves all four ports.
struct GpioResetCase {
  char port;
  uint32_t offset;
  uint32_t value;
};

TEST(Gpio, EachPortComesOutOfResetWithItsOwnConfiguration) {
  // MODER and PUPDR hold two bits per pin. For port A, 0xA8000000 puts code 2 (alternate function)
  // in the fields of pins 15, 14 and 13, and 0x64000000 reads 01, 10, 01 for the same pins: up,
  // down, up. That is why IDR shows bits 15 and 13 but not 14, giving 0xA000.
  const GpioResetCase cases[] = {
      // PA13 SWDIO, PA14 SWCLK, PA15 JTDI in AF0 with their pulls.
      {'A', Gpio::kModer, 0xA8000000},
      {'A', Gpio::kOspeedr, 0x0C000000},
      {'A', Gpio::kPupdr, 0x64000000},
      {'A', Gpio::kIdr, 0xA000},  // PA13, PA15 pulled up; PA14 pulled down
      // PB3 JTDO/SWO, PB4 NJTRST.
      {'B', Gpio::kModer, 0x00000280},
      {'B', Gpio::kOspeedr, 0x000000C0},
      {'B', Gpio::kPupdr, 0x00000100},
      {'B', Gpio::kIdr, 0x0010},
      {'C', Gpio::kModer, 0},
      {'C', Gpio::kOspeedr, 0},
      {'C', Gpio::kPupdr, 0},
      {'C', Gpio::kIdr, 0},
      {'H', Gpio::kModer, 0},
      {'H', Gpio::kOspeedr, 0},
      {'H', Gpio::kPupdr, 0},
      {'H', Gpio::kIdr, 0},
  };
  // This array and ports are parallel and share the index i, so a port added to one must be added
  // to the other at the same place.
  const char* const names[] = {"GPIOA", "GPIOB", "GPIOC", "GPIOH"};
  const char ports[] = {'A', 'B', 'C', 'H'};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    FakeSoc soc;
    Gpio gpio(soc, names[i], ports[i]);
    gpio.reset();
    for (uint32_t offset :
         {Gpio::kOtyper, Gpio::kOdr, Gpio::kBsrr, Gpio::kLckr, Gpio::kAfrl, Gpio::kAfrh})
      EXPECT_EQ(gpio.read(offset, 4), 0u) << "+" << offset;
    // Disturb the configuration, then reset again.
    for (int pass = 0; pass < 2; ++pass) {
      // Pass 0 checks the state after the first reset, and pass 1 checks it again after the writes
      // below and a second reset. The second pass is what shows that reset restores the values and
      // not merely that they start out right.
      for (const GpioResetCase& c : cases) {
        if (c.port == ports[i]) {
          EXPECT_EQ(gpio.read(c.offset, 4), c.value) << "+" << c.offset << " pass " << pass;
        }
      }
      for (uint32_t offset : {Gpio::kModer, Gpio::kOspeedr, Gpio::kPupdr, Gpio::kOdr})
        gpio.write(offset, 0x5A5A5A5A, 4);
      gpio.reset();
    }
  }
  FakeSoc soc;
  // A port letter the model does not know must fail in the constructor, before any register can be
  // used.
  EXPECT_THROW(Gpio(soc, "GPIOF", 'F'), std::invalid_argument);
}

// Fixture around port C, whose configuration registers and IDR all reset to 0, so expected values
// in the tests carry no debug-pin bits. The board is declared before the port because members are
// constructed in that order and the port takes the board.
struct GpioTest : ::testing::Test {
  FakeSoc soc;
  Gpio gpio{soc, "GPIOC", 'C'};
  GpioTest() { gpio.reset(); }
  uint32_t reg(uint32_t offset) { return gpio.read(offset, 4); }
  // Read-modify-write of one pin's field, leaving the other pins alone. Pin 3 with 2 bits gives
  // shift 6 and mask 0xC0. The modulo serves registers split into two halves: pin 9 with 4 bits
  // gives 36 % 32 = 4, and the caller must then pass the offset of the upper half. The value is
  // not masked, so it must fit the field.
  void set_field(uint32_t offset, int pin, unsigned bits, uint32_t value) {
    const unsigned shift = (pin * bits) % 32;
    const uint32_t mask = ((1u << bits) - 1) << shift;
    gpio.write(offset, (reg(offset) & ~mask) | (value << shift), 4);
  }
  // Runs the full lock sequence: LCKK 1, 0, 1 with the same pin bits in each write and no read in
  // between. BrokenLockSequenceLocksNothing shows that departing from this leaves the port
  // unlocked. The value returned has LCKK set once the lock holds, with the pins that are really
  // locked in the low half.
  uint32_t lock(uint32_t pins) {
    gpio.write(Gpio::kLckr, LCKK | pins, 4);
    gpio.write(Gpio::kLckr, pins, 4);
    gpio.write(Gpio::kLckr, LCKK | pins, 4);
    return reg(Gpio::kLckr);
  }
};

TEST_F(GpioTest, BsrrSetsAndResetsOdrBits) {
  gpio.write(Gpio::kOdr, 0x00F0, 4);
  // The upper half of BSRR clears and the lower half sets: 0x00F0 without 0x0030 is 0x00C0, and
  // adding 0x0101 gives 0x01C1.
  gpio.write(Gpio::kBsrr, (0x0030u << 16) | 0x0101, 4);  // reset 4, 5; set 0, 8
  EXPECT_EQ(reg(Gpio::kOdr), 0x01C1u);
  gpio.write(Gpio::kBsrr, (1u << (16 + 3)) | (1u << 3), 4);  // both for pin 3: set wins
  EXPECT_EQ(reg(Gpio::kOdr), 0x01C9u);
  // A halfword at offset 2 reaches only the reset bits, so pins 0 and 8 go low and 0x01C9 becomes
  // 0x00C8.
  gpio.write(Gpio::kBsrr + 2, 0x0101, 2);  // the reset half alone
  EXPECT_EQ(reg(Gpio::kOdr), 0x00C8u);
  // A byte write must act on the lowest set bits alone. Pin 1 goes high and nothing is reset, so
  // 0x00C8 becomes 0x00CA.
  gpio.write(Gpio::kBsrr, 0x0002, 1);
  EXPECT_EQ(reg(Gpio::kOdr), 0x00CAu);
  EXPECT_EQ(reg(Gpio::kBsrr), 0u);  // write-only
  // ODR drives IDR on output pins only.
  set_field(Gpio::kModer, 1, 2, Gpio::kOutput);
  set_field(Gpio::kModer, 3, 2, Gpio::kOutput);
  // ODR is 0x00CA here, with bits 1, 3, 6 and 7 set. Pins 6 and 7 are still floating inputs that
  // read 0, so only bits 1 and 3 come through.
  EXPECT_EQ(reg(Gpio::kIdr), 0x000Au);
  gpio.write(Gpio::kIdr, 0xFFFF, 4);  // read-only
  EXPECT_EQ(reg(Gpio::kIdr), 0x000Au);
}

// One pin set-up and the level it must read. An empty external means nobody outside drives the
// pin, which is different from false, an outside driver holding it low.
struct LevelCase {
  const char* name;
  unsigned mode;
  bool open_drain;
  uint32_t pull;  // PUPDR code
  bool odr;
  std::optional<bool> external;
  bool idr;
};

// The table fixes who wins on a pin: a push-pull output beats any outside level, an open drain
// output wins only with 0, an outside driver beats a pull, and a pull beats a floating pin.
TEST_F(GpioTest, InputDataFollowsTheDriverOfThePin) {
  constexpr uint32_t kNone = 0, kUp = 1, kDown = 2;
  const LevelCase cases[] = {
      {"floating input", Gpio::kInput, false, kNone, false, std::nullopt, false},
      {"input pulled up", Gpio::kInput, false, kUp, false, std::nullopt, true},
      {"input pulled down, driven high", Gpio::kInput, false, kDown, false, true, true},
      {"input pulled up, driven low", Gpio::kInput, false, kUp, false, false, false},
      {"push-pull high against a low driver", Gpio::kOutput, false, kNone, true, false, true},
      {"push-pull low against a pull-up", Gpio::kOutput, false, kUp, false, std::nullopt, false},
      {"open drain low against a high driver", Gpio::kOutput, true, kNone, false, true, false},
      {"open drain released, pulled up", Gpio::kOutput, true, kUp, true, std::nullopt, true},
      {"open drain released, driven low", Gpio::kOutput, true, kUp, true, false, false},
      {"open drain released, floating", Gpio::kOutput, true, kNone, true, std::nullopt, false},
      {"analog reads 0", Gpio::kAnalog, false, kUp, true, true, false},
      {"alternate function reads the pin", Gpio::kAlternate, false, kNone, false, true, true},
  };
  constexpr int kPin = 7;
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new port, because the outside state of a pin survives reset() and would
    // leak from one case into the next.
    FakeSoc board;
    Gpio g(board, "GPIOC", 'C');
    g.reset();
    // Writing the whole register is fine because port C resets to 0. The field of pin 7 starts at
    // bit 14, while OTYPER and ODR use one bit per pin, here bit 7.
    g.write(Gpio::kModer, c.mode << (2 * kPin), 4);
    g.write(Gpio::kOtyper, c.open_drain ? 1u << kPin : 0, 4);
    g.write(Gpio::kPupdr, c.pull << (2 * kPin), 4);
    g.write(Gpio::kOdr, c.odr ? 1u << kPin : 0, 4);
    g.set_external(kPin, c.external);
    EXPECT_EQ(g.read(Gpio::kIdr, 4), c.idr ? 1u << kPin : 0u);
    // In analog mode IDR reads 0 whatever the pin carries, so the expected IDR bit says nothing
    // about level() and the comparison is skipped.
    if (c.mode != Gpio::kAnalog) {
      EXPECT_EQ(g.level(kPin), c.idr);
    }
  }
}

TEST(Gpio, EveryOutputTypeAndSpeedDrivesThePinAtTheWrite) {
  // OSPEEDR is storage: each speed gives the same levels at the same time.
  // Push-pull drives both levels; open-drain drives 0 and releases the pin
  // for 1: the pull-up or an outside driver decides, else it keeps its level.
  struct Case {
    const char* name;
    bool open_drain;
    uint32_t pull;
    std::optional<bool> external;
    bool high_reads;  // the pin with ODR 1
  };
  const Case cases[] = {
      {"push-pull", false, 0, std::nullopt, true},
      {"push-pull, pulled down", false, 2, std::nullopt, true},
      {"open-drain, pulled up", true, 1, std::nullopt, true},
      {"open-drain, no pull, nobody driving", true, 0, std::nullopt, false},
      {"open-drain, no pull, driven high outside", true, 0, true, true},
      {"open-drain, pulled up, held low outside", true, 1, false, false},
  };
  constexpr int kPin = 9;
  for (const Case& c : cases) {
    for (uint32_t speed = 0; speed < 4; ++speed) {
      SCOPED_TRACE(std::string(c.name) + ", speed " + std::to_string(speed));
      FakeSoc soc;
      Gpio g(soc, "GPIOB", 'B');
      g.reset();
      std::vector<std::pair<uint64_t, bool>> outputs;
      // Installed after reset(), so only the test's own writes are recorded. The time is taken
      // inside the callback, which shows that the change is announced during the write itself and
      // not at some later event.
      g.on_output_change = [&](int pin, bool level) {
        if (pin == kPin) outputs.emplace_back(soc.now_ps(), level);
      };
      g.write(Gpio::kOspeedr, speed << (2 * kPin), 4);
      // The shift binds tighter than the mask, so this is the field of pin 9, bits 19:18, moved
      // down to bits 1:0.
      EXPECT_EQ(g.read(Gpio::kOspeedr, 4) >> (2 * kPin) & 3, speed);
      g.write(Gpio::kOtyper, c.open_drain ? 1u << kPin : 0, 4);
      g.write(Gpio::kPupdr, c.pull << (2 * kPin), 4);
      g.set_external(kPin, c.external);
      // The mode is written last, when type, pull and outside level are already in place. ODR is 0
      // at this point, so the pin starts by driving 0 and no output change is recorded before the
      // BSRR write.
      g.write(Gpio::kModer, Gpio::kOutput << (2 * kPin), 4);
      soc.advance(kPsPerUs);
      g.write(Gpio::kBsrr, 1u << kPin, 4);
      EXPECT_EQ(g.level(kPin), c.high_reads);
      EXPECT_EQ((g.read(Gpio::kIdr, 4) >> kPin) & 1, c.high_reads ? 1u : 0u) << "IDR reads the pin";
      soc.advance(kPsPerUs);
      g.write(Gpio::kBsrr, 1u << (16 + kPin), 4);
      EXPECT_FALSE(g.level(kPin)) << "every type drives 0";
      EXPECT_EQ(g.read(Gpio::kIdr, 4) & (1u << kPin), 0u);
      // The second condition asks whether an outside driver exists, not which level it gives. The
      // first three cases pass: the pin goes high through its own driver or its pull-up, so
      // exactly one rise and one fall are due.
      if (c.high_reads && !c.external) {
        // The edges the board sees, at the writes whatever the speed.
        ASSERT_EQ(outputs.size(), 2u);
        // The expected times are absolute. They rely on a fresh FakeSoc starting at 0 and on the
        // two advances of 1 us before the two BSRR writes.
        EXPECT_EQ(outputs[0], std::make_pair(uint64_t{kPsPerUs}, true));
        EXPECT_EQ(outputs[1], std::make_pair(uint64_t{2 * kPsPerUs}, false));
      }
    }
  }
}

// A floating pin has a memory of the last driven level, and a pull overrides that memory without
// erasing it. Reset removes the pull-down, so the 1 from the earlier outside driver shows again.
TEST_F(GpioTest, ReleasedPinKeepsTheLevelItWasLastDrivenTo) {
  gpio.set_external(2, true);
  gpio.set_external(2, std::nullopt);
  EXPECT_EQ(reg(Gpio::kIdr), 1u << 2);
  set_field(Gpio::kPupdr, 2, 2, 2);  // pull-down
  EXPECT_EQ(reg(Gpio::kIdr), 0u);
  gpio.reset();  // the pin's outside stays as it was
  EXPECT_EQ(reg(Gpio::kIdr), 1u << 2);
}

TEST_F(GpioTest, LockedPinsKeepTheirConfigurationUntilReset) {
  // The fields of pins 0 and 5 stay at their reset value 0 in each configuration register below.
  // The masks differ only by field width: bits 1:0 and 11:10 where a pin has two bits, bits 0 and
  // 5 where it has one, and bits 3:0 and 23:20 in AFRL.
  EXPECT_EQ(lock(0x0021), LCKK | 0x0021);  // pins 0 and 5
  EXPECT_EQ(reg(Gpio::kLckr), LCKK | 0x0021);
  gpio.write(Gpio::kModer, 0x55555555, 4);
  // With the two locked fields held at 0, the register reads 0x55555154.
  EXPECT_EQ(reg(Gpio::kModer), 0x55555555u & ~(3u | 3u << 10));
  gpio.write(Gpio::kOtyper, 0xFFFF, 4);
  EXPECT_EQ(reg(Gpio::kOtyper), 0xFFDEu);
  gpio.write(Gpio::kPupdr, 0xAAAAAAAA, 4);
  EXPECT_EQ(reg(Gpio::kPupdr), 0xAAAAAAAAu & ~(3u | 3u << 10));
  gpio.write(Gpio::kAfrl, 0xFFFFFFFF, 4);
  EXPECT_EQ(reg(Gpio::kAfrl), 0xFFFFFFFFu & ~(0xFu | 0xFu << 20));
  // AFRH belongs to pins 8 to 15, none of which is locked, so the write goes through whole.
  gpio.write(Gpio::kAfrh, 0xFFFFFFFF, 4);
  EXPECT_EQ(reg(Gpio::kAfrh), 0xFFFFFFFFu);
  gpio.write(Gpio::kOdr, 0xFFFF, 4);  // data is never locked
  EXPECT_EQ(reg(Gpio::kOdr), 0xFFFFu);
  EXPECT_EQ(lock(0xFFFF), LCKK | 0x0021);  // the lock itself is frozen
  // One report in total for the test up to here, although several writes touched locked pins and a
  // second lock was tried.
  EXPECT_EQ(soc.reports.size(), 1u);

  // Reset is what lifts the lock: LCKR reads 0 and the same MODER write that was partly refused
  // above now takes effect in full.
  gpio.reset();
  EXPECT_EQ(reg(Gpio::kLckr), 0u);
  gpio.write(Gpio::kModer, 0x55555555, 4);
  EXPECT_EQ(reg(Gpio::kModer), 0x55555555u);
}

// Three ways to spoil the sequence, each checked through LCKK reading 0. The order matters, since
// every attempt runs on the same port and the last step proves that failed attempts do not block a
// correct one.
TEST_F(GpioTest, BrokenLockSequenceLocksNothing) {
  // The read after the second write.
  gpio.write(Gpio::kLckr, LCKK | 0x0001, 4);
  gpio.write(Gpio::kLckr, 0x0001, 4);
  // This read is both the check and the fault in the sequence: it falls between the second write
  // and the third, which is then never made.
  EXPECT_EQ(reg(Gpio::kLckr) & LCKK, 0u);
  gpio.write(Gpio::kLckr, 0, 4);
  // LCK[15:0] changes between the writes.
  gpio.write(Gpio::kLckr, LCKK | 0x0001, 4);
  gpio.write(Gpio::kLckr, 0x0003, 4);
  gpio.write(Gpio::kLckr, LCKK | 0x0001, 4);
  EXPECT_EQ(reg(Gpio::kLckr) & LCKK, 0u);
  // LCKK 1, 1, 1.
  gpio.write(Gpio::kLckr, LCKK | 0x0001, 4);
  gpio.write(Gpio::kLckr, LCKK | 0x0001, 4);
  gpio.write(Gpio::kLckr, LCKK | 0x0001, 4);
  EXPECT_EQ(reg(Gpio::kLckr) & LCKK, 0u);
  // Pin 0 was named in all three attempts, so its mode field being writable shows that none of
  // them locked it.
  gpio.write(Gpio::kModer, 0x1, 4);
  EXPECT_EQ(reg(Gpio::kModer), 0x1u);
  // A complete sequence still works afterwards.
  EXPECT_EQ(lock(0x0001), LCKK | 0x0001);
}

// Output and input observers are called on changes of level, not on writes. An output pin also
// feeds IDR, so a change on PA5 reaches both lists, while a change made from outside reaches the
// input list alone.
TEST(Gpio, ObserversHearOutputAndInputChanges) {
  FakeSoc soc;
  Gpio gpio(soc, "GPIOA", 'A');
  std::vector<std::pair<int, bool>> outputs, inputs;
  gpio.on_output_change = [&](int pin, bool level) { outputs.emplace_back(pin, level); };
  gpio.on_input_change = [&](int pin, bool level) { inputs.emplace_back(pin, level); };
  using Events = std::vector<std::pair<int, bool>>;

  // The first reset brings the observers in step: the pulled-up debug pins.
  gpio.reset();
  // The debug pins are in alternate function mode and not general outputs, so the output observer
  // hears nothing. PA14 is pulled down and stays at 0, which is why it is absent from the inputs
  // as well.
  EXPECT_EQ(outputs, Events{});
  EXPECT_EQ(inputs, (Events{{13, true}, {15, true}}));
  inputs.clear();

  // PA5 has its mode field at bits 11:10, and code 1 is output. The write below keeps 0xA8000000
  // so that the debug pins do not change mode and add events of their own.
  const uint32_t pa5_output = 1u << 10;
  gpio.write(Gpio::kModer, 0xA8000000 | pa5_output, 4);
  EXPECT_EQ(outputs, Events{});  // an output at 0 is no change
  gpio.write(Gpio::kBsrr, 1u << 5, 4);
  EXPECT_EQ(outputs, (Events{{5, true}}));
  EXPECT_EQ(inputs, (Events{{5, true}}));
  // Setting a pin that is already high changes no level, so the list keeps its single entry.
  gpio.write(Gpio::kBsrr, 1u << 5, 4);
  EXPECT_EQ(outputs.size(), 1u);
  gpio.write(Gpio::kBsrr, 1u << (16 + 5), 4);
  EXPECT_EQ(outputs, (Events{{5, true}, {5, false}}));
  // Leaves PA5 high and empties both lists, so that the reset further down has a level to drop and
  // its events stand alone.
  gpio.write(Gpio::kBsrr, 1u << 5, 4);
  outputs.clear();
  inputs.clear();

  // The second call repeats the level and must stay silent.
  gpio.set_external(0, true);
  gpio.set_external(0, true);
  EXPECT_EQ(inputs, (Events{{0, true}}));
  EXPECT_EQ(outputs, Events{});
  inputs.clear();

  // Reset: PA5 is an input again and floats at 0; PA0 is still driven.
  gpio.reset();
  EXPECT_EQ(outputs, (Events{{5, false}}));
  // PA13 and PA15 cause no event because their pull-ups hold them high across the reset. PA0
  // causes none because its outside driver is still there.
  EXPECT_EQ(inputs, (Events{{5, false}}));
}

TEST(Gpio, AlternateFunctionAndModeQueries) {
  FakeSoc soc;
  Gpio gpio(soc, "GPIOA", 'A');
  gpio.reset();
  EXPECT_EQ(gpio.alternate_function(13), 0);  // SWDIO
  // The query gives -1 for a pin that is not in alternate function mode, so 0 remains a valid
  // answer, as for pin 13 above.
  EXPECT_EQ(gpio.alternate_function(2), -1);
  // PA2 USART2_TX (AF7), PA10 AF1 from AFRH, PA5 output.
  gpio.write(Gpio::kModer, 0xA8000000 | (2u << 4) | (1u << 10) | (2u << 20), 4);
  // Four bits per pin: pin 2 starts at bit 8 of AFRL. Pin 10 is the third pin of AFRH, so its
  // field starts at bit 8 there too.
  gpio.write(Gpio::kAfrl, 7u << 8, 4);
  gpio.write(Gpio::kAfrh, 1u << 8, 4);
  EXPECT_EQ(gpio.alternate_function(2), 7);
  EXPECT_EQ(gpio.alternate_function(10), 1);
  EXPECT_EQ(gpio.alternate_function(5), -1);
  EXPECT_EQ(gpio.mode(2), Gpio::kAlternate);
  EXPECT_EQ(gpio.mode(5), Gpio::kOutput);
  EXPECT_EQ(gpio.mode(0), Gpio::kInput);
  gpio.write(Gpio::kBsrr, 1u << 5, 4);
  EXPECT_TRUE(gpio.level(5));
  EXPECT_TRUE(gpio.level(15));  // pulled up
  EXPECT_FALSE(gpio.level(14));
}

// ---------------------------------------------------------------------------
// SYSCFG

struct RouteCase {
  int line;
  uint32_t code;
  char port;  // 0: reserved code
};

// Each line is routed alone, on a fresh SYSCFG, by writing its port code. Code 5 is reserved and
// must give 0 and not some port letter.
TEST(Syscfg, ExticrRoutesOnePortToEachLine) {
  const RouteCase cases[] = {
      {0, 0, 'A'},  {1, 1, 'B'},  {6, 2, 'C'},  {11, 3, 'D'},
      {12, 4, 'E'}, {13, 2, 'C'}, {15, 7, 'H'}, {3, 5, 0},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    FakeSoc soc;
    Syscfg syscfg(soc);
    syscfg.reset();
    const uint32_t reg = Syscfg::kExticr1 + 4 * (c.line / 4);
    syscfg.write(reg, c.code << (4 * (c.line % 4)), 4);
    EXPECT_EQ(syscfg.exti_port(c.line), c.port);
    const int neighbour = (c.line / 4) * 4 + (c.line + 1) % 4;
    EXPECT_EQ(syscfg.exti_port(neighbour), 'A');
  }
  FakeSoc soc;
  Syscfg syscfg(soc);
  EXPECT_EQ(syscfg.exti_port(16), 0);
}

TEST(Syscfg, CompensationCellGetsReadyAfterPowerUp) {
  constexpr uint32_t CMP_PD = 1u << 0, READY = 1u << 8;
  FakeSoc soc;
  Syscfg syscfg(soc);
  soc.attach(syscfg);
  syscfg.reset();
  // Moves away from time 0, so a ready time computed from 0 instead of from the write would be
  // caught.
  soc.advance(kPsPerUs);
  const uint64_t t0 = soc.now_ps();
  // READY is written as 1 together with CMP_PD and must not stick: the model raises it itself
  // after the delay.
  syscfg.write(Syscfg::kCmpcr, CMP_PD | READY, 4);
  EXPECT_EQ(syscfg.read(Syscfg::kCmpcr, 4), CMP_PD);
  EXPECT_EQ(syscfg.next_event_ps(), t0 + f411::kCompCellReadyPs);
  // One picosecond before the deadline the flag must still be clear, and at the deadline it must
  // be set.
  soc.run_to(t0 + f411::kCompCellReadyPs - 1);
  EXPECT_EQ(syscfg.read(Syscfg::kCmpcr, 4), CMP_PD);
  soc.run_to(t0 + f411::kCompCellReadyPs);
  EXPECT_EQ(syscfg.read(Syscfg::kCmpcr, 4), CMP_PD | READY);
  // Powering the cell down drops READY at once and leaves no event scheduled.
  syscfg.write(Syscfg::kCmpcr, 0, 4);
  EXPECT_EQ(syscfg.read(Syscfg::kCmpcr, 4), 0u);
  EXPECT_EQ(syscfg.next_event_ps(), kNever);
}

TEST(Syscfg, RemappingAddressZeroIsReportedOnceAndStored) {
  FakeSoc soc;
  Syscfg syscfg(soc);
  syscfg.reset();
  syscfg.write(Syscfg::kMemrmp, 0, 4);
  EXPECT_TRUE(soc.reports.empty()) << "main flash: as modelled";
  syscfg.write(Syscfg::kMemrmp, 3, 4);
  // The second non-zero value is stored, as mem_mode() shows, but adds no report. The one report
  // therefore names mode 3, the first value written.
  syscfg.write(Syscfg::kMemrmp, 1, 4);
  EXPECT_EQ(syscfg.mem_mode(), 1u);
  ASSERT_EQ(soc.reports.size(), 1u);
  EXPECT_EQ(soc.reports[0],
            "SYSCFG: MEMRMP.MEM_MODE 3 (SRAM at address 0) is not modelled; address 0 stays main "
            "flash");
}

// ---------------------------------------------------------------------------
// EXTI

constexpr int kExti15_10 = 16 + 40;

// Wires two ports to one EXTI. Each port passes on every input change, and EXTI itself asks SYSCFG
// which port owns the line. Construction order matters because EXTI takes the SYSCFG object.
struct ExtiTest : ::testing::Test {
  FakeSoc soc;
  Syscfg syscfg{soc};
  Exti exti{soc, syscfg};
  Gpio gpioa{soc, "GPIOA", 'A'};
  Gpio gpioc{soc, "GPIOC", 'C'};
  ExtiTest() {
    // The handlers hold the fixture and the port by pointer, which works because both live as long
    // as the test. They are set before the resets below, so EXTI also hears the edges of the
    // pulled-up debug pins. It is reset ahead of the ports and has no trigger selected by then.
    for (Gpio* g : {&gpioa, &gpioc})
      g->on_input_change = [this, g](int pin, bool level) { exti.input(g->port(), pin, level); };
    for (f411::Device* d : std::vector<f411::Device*>{&syscfg, &exti, &gpioa, &gpioc}) d->reset();
  }
  uint32_t pr() { return exti.read(Exti::kPr, 4); }
};

TEST_F(ExtiTest, FallingEdgeOnTheRoutedPinPendsItsLine) {
  const uint32_t line13 = 1u << 13;
  syscfg.write(Syscfg::kExticr4, 2u << 4, 4);  // line 13 from port C
  exti.write(Exti::kFtsr, line13, 4);
  gpioc.set_external(13, true);  // rising: not selected
  EXPECT_EQ(pr(), 0u);
  gpioa.set_external(13, true);  // PA13 is not routed to the line
  gpioa.set_external(13, false);
  EXPECT_EQ(pr(), 0u);

  gpioc.set_external(13, false);
  EXPECT_EQ(pr(), line13);  // pending even while masked
  EXPECT_EQ(count(soc.pended, kExti15_10), 0);
  // Unmasking a line that is already pending must raise the interrupt at once, without a new edge.
  exti.write(Exti::kImr, line13, 4);
  EXPECT_EQ(count(soc.pended, kExti15_10), 1);

  // PR bits clear when written 1. After that the pin has to go up again before a second falling
  // edge can happen.
  exti.write(Exti::kPr, line13, 4);
  EXPECT_EQ(pr(), 0u);
  gpioc.set_external(13, true);
  gpioc.set_external(13, false);
  EXPECT_EQ(pr(), line13);
  EXPECT_EQ(count(soc.pended, kExti15_10), 2);
  // The total equals the count for this vector, so no other exception was pended along the way.
  EXPECT_EQ(soc.pended.size(), 2u);
}

struct TriggerCase {
  bool rising, falling;
  uint32_t after_rise, after_fall;  // PR
};

TEST_F(ExtiTest, TriggerSelectionPicksTheEdges) {
  const TriggerCase cases[] = {
      {true, false, 1, 0},
      {false, true, 0, 1},
      {true, true, 1, 1},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(std::string("rising ") + (c.rising ? "on" : "off") + ", falling " +
                 (c.falling ? "on" : "off"));
    exti.write(Exti::kRtsr, c.rising ? 1 : 0, 4);
    exti.write(Exti::kFtsr, c.falling ? 1 : 0, 4);
    gpioa.set_external(0, true);
    EXPECT_EQ(pr(), c.after_rise);
    exti.write(Exti::kPr, 1, 4);
    gpioa.set_external(0, false);
    EXPECT_EQ(pr(), c.after_fall);
    exti.write(Exti::kPr, 1, 4);
  }
}

struct LineIrqCase {
  int line;
  int irq;
};

TEST_F(ExtiTest, SoftwareInterruptPendsTheLineOfAnUnmaskedLine) {
  const LineIrqCase cases[] = {
      {0, 6},  {4, 10},  {5, 23},  {9, 23}, {10, 40}, {15, 40},
      {16, 1}, {17, 41}, {18, 42}, {21, 2}, {22, 3},
  };
  for (const LineIrqCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    const uint32_t bit = 1u << c.line;
    soc.pended.clear();
    exti.write(Exti::kSwier, bit, 4);  // masked: nothing
    EXPECT_EQ(pr(), 0u);
    exti.write(Exti::kPr, bit, 4);  // clears SWIER too
    EXPECT_EQ(exti.read(Exti::kSwier, 4), 0u);
    exti.write(Exti::kImr, bit, 4);
    exti.write(Exti::kSwier, bit, 4);
    EXPECT_EQ(pr(), bit);
    EXPECT_EQ(soc.pended, std::vector<int>{16 + c.irq});
    // The SWIER bit is still set from the write before, so there is no rising change and no second
    // interrupt. Clearing the PR bit afterwards clears SWIER and arms it again.
    exti.write(Exti::kSwier, bit, 4);  // no 0 to 1 change
    EXPECT_EQ(soc.pended.size(), 1u);
    exti.write(Exti::kPr, bit, 4);
    EXPECT_EQ(exti.read(Exti::kSwier, 4) | pr(), 0u);
    // Masks the line again, since each case begins by testing a masked line.
    exti.write(Exti::kImr, 0, 4);
  }
  exti.write(Exti::kImr, 0xFFFFFFFF, 4);
  EXPECT_EQ(exti.read(Exti::kImr, 4), 0x0067FFFFu);  // lines 19, 20 and 23+ do not exist
}

// ---------------------------------------------------------------------------
// I2C

struct FreqCase {
  uint32_t freq;
  uint32_t pclk1_hz;
  bool fault, report;
};

// The table sets two levels of trouble. FREQ outside 2 to 50 is a fault, and a valid FREQ that
// disagrees with PCLK1, such as 16 at 42 MHz, is only a report. FREQ 12 at 12.5 MHz passes, so a
// fraction of a megahertz does not count as a mismatch.
TEST(I2c, EnablingChecksThePeripheralClockFrequency) {
  constexpr uint32_t PE = 1u << 0;
  const FreqCase cases[] = {
      {0, 16 * kMHz, true, false},   {1, 16 * kMHz, true, false},  {51, 50 * kMHz, true, false},
      {63, 42 * kMHz, true, false},  {2, 2 * kMHz, false, false},  {16, 16 * kMHz, false, false},
      {50, 50 * kMHz, false, false}, {16, 42 * kMHz, false, true}, {42, 42 * kMHz, false, false},
      {12, 12500000, false, false},
  };
  for (const FreqCase& c : cases) {
    SCOPED_TRACE("FREQ " + std::to_string(c.freq) + ", PCLK1 " + std::to_string(c.pclk1_hz));
    FakeSoc soc;
    ClockTree t;
    t.pclk1_hz = c.pclk1_hz;
    soc.set_clocks(t);
    I2c i2c(soc, "I2C1", 31, 32);
    i2c.reset();
    i2c.write(I2c::kCr2, c.freq, 4);
    // Writing FREQ alone is not judged, even when it is out of range. The check comes when PE is
    // set.
    EXPECT_TRUE(soc.faults.empty());
    // Enabling twice with the same bad setting must still leave a single fault or report, as the
    // size checks below require.
    for (int i = 0; i < 2; ++i) {
      i2c.write(I2c::kCr1, PE, 4);
      i2c.write(I2c::kCr1, 0, 4);
    }
    ASSERT_EQ(soc.faults.size(), c.fault ? 1u : 0u);
    ASSERT_EQ(soc.reports.size(), c.report ? 1u : 0u);
    if (c.fault) {
      EXPECT_TRUE(contains(soc.faults[0], "FREQ=" + std::to_string(c.freq))) << soc.faults[0];
    }
    if (c.report) {
      // The 42 MHz can be fixed in the text because only one case in the table expects a report.
      EXPECT_TRUE(contains(soc.reports[0], "PCLK1 is 42 MHz")) << soc.reports[0];
    }
  }
}

TEST(I2c, PclkChangeUnderAnEnabledInterfaceIsReported) {
  constexpr uint32_t PE = 1u << 0;
  FakeSoc soc;
  I2c i2c(soc, "I2C1", 31, 32);
  soc.attach(i2c);
  i2c.reset();
  // FREQ 16 matches the clock of the fake board, so enabling is silent and the report counted
  // later can only come from the clock change.
  i2c.write(I2c::kCr2, 16, 4);
  i2c.write(I2c::kCr1, PE, 4);
  EXPECT_TRUE(soc.reports.empty());
  ClockTree t;
  t.pclk1_hz = 8 * kMHz;
  soc.set_clocks(t);
  ASSERT_EQ(soc.reports.size(), 1u);
  EXPECT_TRUE(contains(soc.reports[0], "PCLK1 is 8 MHz")) << soc.reports[0];
}

TEST(I2c, SoftwareResetHoldsTheRegistersAtTheirResetValues) {
  constexpr uint32_t PE = 1u << 0, START = 1u << 8, ACK = 1u << 10, SWRST = 1u << 15;
  FakeSoc soc;
  I2c i2c(soc, "I2C1", 31, 32);
  i2c.reset();
  const uint32_t offsets[] = {I2c::kCr2, I2c::kOar1,  I2c::kOar2,
                              I2c::kCcr, I2c::kTrise, I2c::kFltr};
  // The values are read from the model before anything is written, so the later comparison shows a
  // return to the same state without repeating each constant.
  std::vector<uint32_t> reset_values;
  for (uint32_t o : offsets) reset_values.push_back(i2c.read(o, 4));
  EXPECT_EQ(i2c.read(I2c::kTrise, 4), 0x0002u);
  EXPECT_EQ(i2c.read(I2c::kSr2, 4), 0u);  // not BUSY

  i2c.write(I2c::kCr2, 16, 4);  // PCLK1 of the fake board
  i2c.write(I2c::kOar1, (1u << 14) | 0x42, 4);
  i2c.write(I2c::kCcr, 0x8023, 4);
  i2c.write(I2c::kTrise, 13, 4);
  i2c.write(I2c::kCr1, PE | ACK | START, 4);
  EXPECT_EQ(i2c.read(I2c::kCr1, 4), PE | ACK | START);
  // START stays set in CR1 and is answered with a report, since the model does not carry out
  // transfers.
  EXPECT_EQ(soc.reports.size(), 1u);  // START does not run a transfer
  i2c.write(I2c::kCr1, ACK, 4);       // PE clear: START and ACK clear too
  EXPECT_EQ(i2c.read(I2c::kCr1, 4), 0u);

  i2c.write(I2c::kCr1, SWRST, 4);
  EXPECT_EQ(i2c.read(I2c::kCr1, 4), SWRST);
  // While SWRST is set, register writes must be dropped. The loop below then finds CCR at its
  // reset value, and the same write succeeds once SWRST is cleared.
  i2c.write(I2c::kCcr, 0x8023, 4);  // held in reset
  for (std::size_t i = 0; i < std::size(offsets); ++i)
    EXPECT_EQ(i2c.read(offsets[i], 4), reset_values[i]) << "+" << offsets[i];
  i2c.write(I2c::kCr1, 0, 4);
  i2c.write(I2c::kCcr, 0x8023, 4);
  EXPECT_EQ(i2c.read(I2c::kCcr, 4), 0x8023u);
}

// ---------------------------------------------------------------------------
// Timer

constexpr uint32_t CEN = 1u << 0, UDIS = 1u << 1, URS = 1u << 2, OPM = 1u << 3, DIR = 1u << 4,
                   CMS_CENTRE1 = 1u << 5, ARPE = 1u << 7;
// The flag in SR and its enable in DIER share a bit position: bit 0 for the update and bit 1 for
// compare channel 1.
constexpr uint32_t UIF = 1u << 0, CC1IF = 1u << 1, UIE = 1u << 0, CC1IE = 1u << 1;
constexpr uint32_t UG = 1u << 0, CC1G = 1u << 1;
constexpr int kTim5Irq = 50;
constexpr int kTim5Exception = 16 + kTim5Irq;
// 84 MHz / (83 + 1): one tick per microsecond.
constexpr uint32_t kPscMicroseconds = 83;

// The APB1 timers run at 84 MHz although PCLK1 is 42 MHz, so a model that took PCLK1 for the timer
// clock would count at half the expected rate.
ClockTree tree_84mhz() {
  ClockTree t;
  t.sysclk_hz = t.hclk_hz = t.pclk2_hz = t.apb2_timer_hz = 84 * kMHz;
  t.pclk1_hz = 42 * kMHz;
  t.apb1_timer_hz = 84 * kMHz;
  return t;
}

// Fixture with a 32-bit timer on an 84 MHz timer clock. The constructor ends 3 us after time 0, so
// tests have to work relative to their own start, and a deadline computed from 0 would be wrong.
struct TimerTest : ::testing::Test {
  FakeSoc soc;
  Timer tim{soc, "TIM5", true, kTim5Irq};
  TimerTest() {
    soc.set_clocks(tree_84mhz());
    soc.attach(tim);
    tim.reset();
    soc.advance(3 * kPsPerUs);
  }
  uint32_t reg(uint32_t offset) { return tim.read(offset, 4); }
  uint32_t cnt() { return reg(Timer::kCnt); }
  // PSC and ARR loaded through UG, flags cleared, then optionally started.
  void setup(uint32_t psc, uint32_t arr, uint32_t cr1 = 0) {
    tim.write(Timer::kPsc, psc, 4);
    tim.write(Timer::kArr, arr, 4);
    // The mode bits go in before UG but without CEN, so that the update already follows the wanted
    // mode while the counter stands still.
    tim.write(Timer::kCr1, cr1 & ~CEN, 4);
    tim.write(Timer::kEgr, UG, 4);
    // UG sets UIF, which would hide the first real overflow. Clearing the flag does not take back
    // an interrupt: with UIE set, the UG update has already pended one.
    tim.write(Timer::kSr, 0, 4);
    // Starting is the last step, so the time after setup() is the exact start of the count.
    if (cr1 & CEN) tim.write(Timer::kCr1, cr1, 4);
  }
};

TEST_F(TimerTest, CounterRunsOnlyWhileEnabled) {
  soc.advance(kPsPerMs);
  EXPECT_EQ(cnt(), 0u);
  EXPECT_EQ(tim.next_event_ps(), kNever);
  tim.write(Timer::kCr1, CEN, 4);
  soc.advance(kPsPerUs);
  EXPECT_EQ(cnt(), 84u);
  tim.write(Timer::kCr1, 0, 4);
  soc.advance(kPsPerMs);
  // Stopping freezes the count, and starting again goes on from there: 84 + 84 = 168.
  EXPECT_EQ(cnt(), 84u);
  tim.write(Timer::kCr1, CEN, 4);
  soc.advance(kPsPerUs);
  EXPECT_EQ(cnt(), 168u);
}

struct RateCase {
  uint32_t psc;
  uint64_t elapsed_ps;
  uint32_t count;
};

TEST_F(TimerTest, CounterTicksAtTheTimerClockOverPscPlusOne) {
  // The clock is 84 cycles per microsecond. PSC 1 halves that to 42, PSC 83 makes 1000 ticks in 1
  // ms, and PSC 8399 gives 84,000,000 / 8400 = 10000 in a second. The last row ends one picosecond
  // before the first tick.
  const RateCase cases[] = {
      {0, kPsPerUs, 84},
      {1, kPsPerUs, 42},
      {kPscMicroseconds, kPsPerMs, 1000},
      {8399, kPsPerS, 10000},
      {kPscMicroseconds, kPsPerUs - 1, 0},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE("PSC " + std::to_string(c.psc));
    setup(c.psc, 0xFFFFFFFF, CEN);
    soc.advance(c.elapsed_ps);
    EXPECT_EQ(cnt(), c.count);
    tim.write(Timer::kCr1, 0, 4);
    tim.write(Timer::kCnt, 0, 4);
  }
}

// A PSC write is stored at once but used only after an update. The first 10 us still count 84 per
// microsecond, and after UG the same time gives 10 ticks.
TEST_F(TimerTest, PrescalerTakesEffectAtTheNextUpdate) {
  tim.write(Timer::kPsc, kPscMicroseconds, 4);
  tim.write(Timer::kCr1, CEN, 4);
  soc.advance(10 * kPsPerUs);
  EXPECT_EQ(cnt(), 840u);  // still PSC 0
  tim.write(Timer::kEgr, UG, 4);
  EXPECT_EQ(cnt(), 0u);
  EXPECT_TRUE(reg(Timer::kSr) & UIF);
  soc.advance(10 * kPsPerUs);
  EXPECT_EQ(cnt(), 10u);
  EXPECT_EQ(reg(Timer::kPsc), kPscMicroseconds);
}

// What UG must do under one CR1 setting: uif says whether the flag and its interrupt appear, loads
// whether the new prescaler is taken over.
struct UgCase {
  const char* name;
  uint32_t cr1;
  bool uif;
  bool loads;
};

TEST_F(TimerTest, UpdateGenerationFollowsUdisAndUrs) {
  const UgCase cases[] = {
      {"plain", 0, true, true},
      {"URS: only overflows flag", URS, false, true},
      {"UDIS: no update event", UDIS, false, false},
  };
  for (const UgCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own board and timer, because the check depends on the old prescaler still
    // being 0 when UG is written.
    FakeSoc board;
    board.set_clocks(tree_84mhz());
    Timer t(board, "TIM5", true, kTim5Irq);
    board.attach(t);
    t.reset();
    t.write(Timer::kDier, UIE, 4);
    t.write(Timer::kPsc, kPscMicroseconds, 4);
    t.write(Timer::kCr1, c.cr1 | CEN, 4);
    board.advance(5 * kPsPerUs);
    t.write(Timer::kEgr, UG, 4);
    EXPECT_EQ(t.read(Timer::kCnt, 4), 0u);  // restarts in every case
    EXPECT_EQ((t.read(Timer::kSr, 4) & UIF) != 0, c.uif);
    EXPECT_EQ(count(board.pended, kTim5Exception), c.uif ? 1 : 0);
    board.advance(10 * kPsPerUs);
    // Ten microseconds tell the two prescalers apart: 10 ticks if PSC 83 was loaded, 840 if the
    // old PSC 0 is still in use.
    EXPECT_EQ(t.read(Timer::kCnt, 4), c.loads ? 10u : 840u);
  }
}

TEST_F(TimerTest, OverflowWrapsSetsUifAndInterrupts) {
  tim.write(Timer::kDier, UIE, 4);
  setup(kPscMicroseconds, 999);
  EXPECT_EQ(soc.pended.size(), 1u);  // UG's update
  soc.pended.clear();
  // ARR 999 gives 1000 ticks of 1 us, so overflows fall on whole milliseconds after this point.
  const uint64_t t0 = soc.now_ps();
  tim.write(Timer::kCr1, CEN, 4);
  EXPECT_EQ(tim.next_event_ps(), t0 + kPsPerMs);
  soc.run_to(t0 + kPsPerMs - 1);
  EXPECT_EQ(cnt(), 999u);
  EXPECT_EQ(reg(Timer::kSr) & UIF, 0u);
  EXPECT_TRUE(soc.pended.empty());
  soc.run_to(t0 + kPsPerMs);
  EXPECT_EQ(cnt(), 0u);
  EXPECT_EQ(reg(Timer::kSr) & UIF, UIF);
  EXPECT_EQ(soc.pended, std::vector<int>{kTim5Exception});
  EXPECT_EQ(tim.next_event_ps(), t0 + 2 * kPsPerMs);
  // SR flags clear when written 0 only.
  tim.write(Timer::kSr, ~UIF, 4);
  EXPECT_EQ(reg(Timer::kSr) & UIF, 0u);
}

// The timer asks for an event only if an overflow would change something visible. With UIF already
// set, no interrupt enabled and nothing waiting to load, it asks for none, and the count is worked
// out from the elapsed time: 10500 ticks modulo 1000 is 500.
TEST_F(TimerTest, UnobservedOverflowsSetNoDeadlineYetTheCountStaysRight) {
  setup(kPscMicroseconds, 999, CEN);
  const uint64_t t0 = soc.now_ps();
  EXPECT_EQ(tim.next_event_ps(), t0 + kPsPerMs);  // UIF still to set
  soc.run_to(t0 + kPsPerMs);
  EXPECT_EQ(tim.next_event_ps(), kNever);  // UIF set, no interrupt, nothing to load
  soc.run_to(t0 + 10 * kPsPerMs + 500 * kPsPerUs);
  EXPECT_EQ(cnt(), 500u);
  f411::RegisterDump dump;
  tim.dump(dump);
  // Time reaches 11.2 ms after the start. The dump has to derive CNT from the time alone, 11200
  // modulo 1000 = 200.
  soc.jump_to(soc.now_ps() + 700 * kPsPerUs);
  f411::RegisterDump later;
  tim.dump(later);
  // Gives -1 for a name that is not in the dump, so a missing register cannot be taken for one
  // that reads 0.
  auto value = [](const f411::RegisterDump& d, const std::string& name) -> int64_t {
    for (const auto& [n, v] : d)
      if (n == name) return v;
    return -1;
  };
  EXPECT_EQ(value(dump, "TIM5.CNT"), 500);
  EXPECT_EQ(value(later, "TIM5.CNT"), 200);  // across an overflow nobody ran
  // Clearing UIF makes the next overflow matter again.
  tim.write(Timer::kSr, 0, 4);
  // Time is now 11.2 ms after the start, so the next overflow is the one at 12 ms.
  EXPECT_EQ(tim.next_event_ps(), t0 + 12 * kPsPerMs);
}

struct ArpeCase {
  const char* name;
  uint32_t cr1;
  uint64_t first_us, second_us;  // overflow times
};

// ARR drops from 999 to 199 when the count is 100. Without ARPE the new limit applies to the
// running period, which ends at 200 us. With ARPE the old period runs on to 1000 us, and only the
// next one is 200 us long. UIE is set so that each overflow is a deadline the test can read.
TEST_F(TimerTest, AutoReloadPreloadDefersArrWrites) {
  const ArpeCase cases[] = {
      {"ARPE 0: at once", 0, 200, 400},
      {"ARPE 1: at the next update", ARPE, 1000, 1200},
  };
  for (const ArpeCase& c : cases) {
    SCOPED_TRACE(c.name);
    tim.write(Timer::kDier, UIE, 4);
    setup(kPscMicroseconds, 999, c.cr1 | CEN);
    const uint64_t t0 = soc.now_ps();
    soc.advance(100 * kPsPerUs);
    tim.write(Timer::kArr, 199, 4);
    EXPECT_EQ(tim.next_event_ps(), t0 + c.first_us * kPsPerUs);
    soc.run_to(tim.next_event_ps());
    EXPECT_EQ(tim.next_event_ps(), t0 + c.second_us * kPsPerUs);
    tim.write(Timer::kCr1, 0, 4);
  }
}

struct ModeCase {
  const char* name;
  uint32_t cr1;
  std::vector<std::pair<uint64_t, uint32_t>> counts;  // microseconds, CNT
  std::vector<uint64_t> updates;                      // microseconds
};

// With ARR 4, counting up or down takes 5 ticks per period, while centre-aligned goes 0 to 4 and
// back in 8 and updates at both ends. Counting down starts from 4 because UG reloads the counter
// from ARR in that mode.
TEST_F(TimerTest, CountingModes) {
  const ModeCase cases[] = {
      {"up", 0, {{3, 3}, {4, 4}, {5, 0}, {7, 2}}, {5, 10, 15}},
      {"down", DIR, {{0, 4}, {3, 1}, {4, 0}, {5, 4}, {7, 2}}, {5, 10, 15}},
      {"centre-aligned", CMS_CENTRE1, {{3, 3}, {4, 4}, {6, 2}, {8, 0}, {9, 1}}, {4, 8, 12}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSoc board;
    board.set_clocks(tree_84mhz());
    Timer t(board, "TIM5", true, kTim5Irq);
    board.attach(t);
    t.reset();
    t.write(Timer::kDier, UIE, 4);
    t.write(Timer::kPsc, kPscMicroseconds, 4);
    t.write(Timer::kArr, 4, 4);
    t.write(Timer::kCr1, c.cr1, 4);
    t.write(Timer::kEgr, UG, 4);
    const uint64_t t0 = board.now_ps();
    t.write(Timer::kCr1, c.cr1 | CEN, 4);
    for (const auto& [us, value] : c.counts) {
      board.run_to(t0 + us * kPsPerUs);
      EXPECT_EQ(t.read(Timer::kCnt, 4), value) << "at " << us << " us";
    }
    FakeSoc timing;  // a second run for the update times
    timing.set_clocks(tree_84mhz());
    Timer u(timing, "TIM5", true, kTim5Irq);
    timing.attach(u);
    u.reset();
    u.write(Timer::kDier, UIE, 4);
    u.write(Timer::kPsc, kPscMicroseconds, 4);
    u.write(Timer::kArr, 4, 4);
    u.write(Timer::kCr1, c.cr1, 4);
    u.write(Timer::kEgr, UG, 4);
    u.write(Timer::kCr1, c.cr1 | CEN, 4);
    std::vector<uint64_t> updates;
    while (updates.size() < c.updates.size()) {
      // UIF is never cleared in this loop. UIE is what keeps each update a deadline; without it
      // the timer would return kNever after the first one.
      const uint64_t at = u.next_event_ps();
      ASSERT_NE(at, kNever);
      // No time passes on this board before the timer starts, so absolute microseconds equal the
      // time since the start.
      updates.push_back(at / kPsPerUs);
      timing.run_to(at);
    }
    EXPECT_EQ(updates, c.updates);
    // The extra one comes from UG, which ran with UIE already set.
    EXPECT_EQ(count(timing.pended, kTim5Exception), 1 + static_cast<int>(c.updates.size()));
  }
}

// The count reaches 4 at 4 us and turns, so at 5 us it is going down and DIR reads 1. It is back
// at 0 after 8 us and rising again at 9 us.
TEST_F(TimerTest, CentreAlignedDirectionShowsInCr1) {
  setup(kPscMicroseconds, 4, CMS_CENTRE1 | CEN);
  const uint64_t t0 = soc.now_ps();
  EXPECT_EQ(reg(Timer::kCr1) & DIR, 0u);
  soc.run_to(t0 + 5 * kPsPerUs);
  EXPECT_EQ(reg(Timer::kCr1) & DIR, DIR);
  tim.write(Timer::kCr1, CMS_CENTRE1 | CEN, 4);  // DIR is read-only here
  EXPECT_EQ(reg(Timer::kCr1) & DIR, DIR);
  soc.run_to(t0 + 9 * kPsPerUs);
  EXPECT_EQ(reg(Timer::kCr1) & DIR, 0u);
}

// The period is 100 us, so 1 ms would hold ten of them. The timer stops itself at the first
// update, with CEN clear, CNT at 0 and nothing more scheduled.
TEST_F(TimerTest, OnePulseModeStopsAtTheUpdate) {
  setup(kPscMicroseconds, 99, OPM | CEN);
  soc.advance(kPsPerMs);
  EXPECT_EQ(cnt(), 0u);
  EXPECT_EQ(reg(Timer::kCr1) & CEN, 0u);
  EXPECT_EQ(reg(Timer::kSr) & UIF, UIF);
  EXPECT_EQ(tim.next_event_ps(), kNever);
}

TEST_F(TimerTest, ClockChangeKeepsCountAndPrescalerPhase) {
  setup(kPscMicroseconds, 0xFFFFFFFF, CEN);
  const uint64_t t0 = soc.now_ps();
  soc.run_to(t0 + 1000 * kPsPerUs + kPsPerUs / 2);  // 42 of 84 prescaler cycles done
  ClockTree slow = tree_84mhz();
  // Only the APB1 timer clock changes here, so the new rate must come from that field.
  slow.apb1_timer_hz = 42 * kMHz;
  soc.set_clocks(slow);
  EXPECT_EQ(cnt(), 1000u);
  // The remaining 42 prescaler cycles now take 1 us, each tick after that 2 us.
  soc.run_to(t0 + 1001 * kPsPerUs + kPsPerUs / 2 - 1);
  EXPECT_EQ(cnt(), 1000u);
  soc.run_to(t0 + 1001 * kPsPerUs + kPsPerUs / 2);
  EXPECT_EQ(cnt(), 1001u);
  soc.run_to(t0 + 1101 * kPsPerUs + kPsPerUs / 2);
  // The last 100 us hold 50 ticks of 2 us each, so 1001 becomes 1051.
  EXPECT_EQ(cnt(), 1051u);
}

TEST_F(TimerTest, EventGenerationAndInterruptEnables) {
  tim.write(Timer::kEgr, CC1G, 4);
  // The whole register is compared, so CC1G must set its own flag and leave UIF alone.
  EXPECT_EQ(reg(Timer::kSr), CC1IF);
  EXPECT_EQ(reg(Timer::kEgr), 0u);  // write-only
  EXPECT_TRUE(soc.pended.empty());
  // Enabling an interrupt whose flag is set pends it.
  tim.write(Timer::kDier, CC1IE, 4);
  EXPECT_EQ(soc.pended, std::vector<int>{kTim5Exception});
  // SR bits clear when written 0 and ignore a 1, so the inverted mask clears this flag only.
  tim.write(Timer::kSr, ~CC1IF, 4);
  EXPECT_EQ(reg(Timer::kSr), 0u);
}

struct WidthCase {
  const char* name;
  bool wide;
  uint32_t arr_reset;
  uint32_t cnt_after_write;
};

// A 16-bit timer keeps the low half of a written count, 0x5678, and wraps at 0xFFFF, where a
// 32-bit one wraps at 0xFFFFFFFF.
TEST(Timer, CounterWidthFollowsTheTimer) {
  const WidthCase cases[] = {
      {"TIM5", true, 0xFFFFFFFF, 0x12345678},
      {"TIM3", false, 0xFFFF, 0x5678},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSoc soc;
    Timer t(soc, c.name, c.wide, 29);
    soc.attach(t);
    t.reset();
    EXPECT_EQ(t.read(Timer::kArr, 4), c.arr_reset);
    t.write(Timer::kCnt, 0x12345678, 4);
    EXPECT_EQ(t.read(Timer::kCnt, 4), c.cnt_after_write);
    // Counting up from the top wraps to 0 and goes on.
    t.write(Timer::kCnt, c.arr_reset, 4);
    t.write(Timer::kCr1, CEN, 4);
    soc.advance(kPsPerUs);  // 16 ticks at 16 MHz
    // The first of the 16 ticks takes the counter from its top to 0, and the other 15 count up
    // from there.
    EXPECT_EQ(t.read(Timer::kCnt, 4), 15u);
    EXPECT_EQ(t.read(Timer::kSr, 4) & UIF, UIF);
  }
  FakeSoc soc;
  // A timer name the model does not support is refused by the constructor, as with the GPIO port
  // above.
  EXPECT_THROW(Timer(soc, "TIM1", false, 25), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// Dumps

TEST(IoDevices, DumpListsEveryRegister) {
  FakeSoc soc;
  Syscfg syscfg(soc);
  Exti exti(soc, syscfg);
  Gpio gpioa(soc, "GPIOA", 'A');
  I2c i2c(soc, "I2C1", 31, 32);
  Timer tim5(soc, "TIM5", true, kTim5Irq);
  std::vector<f411::Device*> all = {&syscfg, &exti, &gpioa, &i2c, &tim5};
  for (f411::Device* d : all) {
    soc.attach(*d);
    d->reset();
  }
  gpioa.write(Gpio::kOdr, 0x20, 4);
  syscfg.write(Syscfg::kExticr4, 0x20, 4);
  exti.write(Exti::kImr, 0x2000, 4);
  i2c.write(I2c::kCcr, 0xD2, 4);
  tim5.write(Timer::kCr1, CEN, 4);
  soc.advance(kPsPerUs);
  f411::RegisterDump dump;
  for (f411::Device* d : all) d->dump(dump);
  // The -1 for an absent name is what makes the EXPECT_GE check below fail when a register is
  // missing from the dump.
  auto value = [&](const std::string& name) -> int64_t {
    for (const auto& [n, v] : dump)
      if (n == name) return v;
    return -1;
  };
  const std::pair<const char*, std::vector<const char*>> devices[] = {
      {"GPIOA",
       {"MODER", "OTYPER", "OSPEEDR", "PUPDR", "IDR", "ODR", "BSRR", "LCKR", "AFRL", "AFRH"}},
      {"SYSCFG", {"MEMRMP", "PMC", "EXTICR1", "EXTICR2", "EXTICR3", "EXTICR4", "CMPCR"}},
      {"EXTI", {"IMR", "EMR", "RTSR", "FTSR", "SWIER", "PR"}},
      {"I2C1", {"CR1", "CR2", "OAR1", "OAR2", "DR", "SR1", "SR2", "CCR", "TRISE", "FLTR"}},
      {"TIM5",
       {"CR1", "CR2", "SMCR", "DIER", "SR", "EGR", "CCMR1", "CCMR2", "CCER", "CNT", "PSC", "ARR",
        "CCR1", "CCR2", "CCR3", "CCR4", "DCR", "DMAR", "OR"}},
  };
  std::size_t expected = 0;
  for (const auto& [device, regs] : devices) {
    for (const char* r : regs) EXPECT_GE(value(std::string(device) + "." + r), 0) << r;
    expected += regs.size();
  }
  // Every listed name was found above, so an equal total, 52 registers, also rules out extra or
  // repeated entries. A register added to a model has to be added to this table.
  EXPECT_EQ(dump.size(), expected);
  EXPECT_EQ(value("GPIOA.ODR"), 0x20);
  EXPECT_EQ(value("SYSCFG.EXTICR4"), 0x20);
  EXPECT_EQ(value("EXTI.IMR"), 0x2000);
  EXPECT_EQ(value("I2C1.CCR"), 0xD2);
  EXPECT_EQ(value("TIM5.CNT"), 16);  // live: 1 us at 16 MHz
}

}  // namespace
