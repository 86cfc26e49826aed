// The board's pins from the command line and in the state report: --pin
// (LEVEL@AT steps), --pin-script (the same, one pin per line of a file), the
// older --drive spelling, and the state's pins / pin_events.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

using f411test::CommandResult;

// Runs the simulator with pin schedules or a PWM program and checks the JSON state it writes, or
// its exit code and error text when the arguments are bad. The two schedule tests feed the same
// pulses, one through options and one through a script file, and pass the state to
// expect_captured_edges, so both spellings must give the same result. changes_of narrows the event
// list shared by all pins to one pin. The state is read only after exit code 0 has been asserted.
struct PinChange {
  uint64_t time_ns;
  int level;
};

// The changes of one pin in the state's pin_events, in order.
std::vector<PinChange> changes_of(const nlohmann::json& state, const std::string& pin) {
  std::vector<PinChange> out;
  // at() throws on a missing key, so a state without pin_events fails the test instead of looking
  // like a pin that never changed.
  for (const auto& e : state.at("pin_events"))
    if (e.at("pin") == pin) out.push_back({e.at("time_ns"), e.at("level")});
  return out;
}

// timers_capture: TIM2_CH1 captures rising edges on PA0 (pulled down) once
// per microsecond tick.
const uint64_t kRisesUs[] = {2000, 3250, 5125, 5200};

void expect_captured_edges(const nlohmann::json& j) {
  EXPECT_EQ(f411test::word(j.at("symbols").at("captured")), 4u);
  // CCR1 holds the last capture and captures[0] the first. Their difference cancels the counter's
  // value at time zero, leaving 5200 - 2000 = 3200 ticks.
  EXPECT_EQ(f411test::reg(j, "TIM2.CCR1") - f411test::word(j.at("symbols").at("captures").at(0)),
            kRisesUs[3] - kRisesUs[0]);
  const std::vector<PinChange> pa0 = changes_of(j, "PA0");
  // Fatal, because the loop indexes up to pa0[7]. It returns only from this helper, not from the
  // calling test, so callers make the helper their last step.
  ASSERT_EQ(pa0.size(), 8u);
  // Each pulse leaves two events: the rise at index 2 * i and the fall 50 us later at 2 * i + 1.
  // For i = 1 that is 3250000 ns and 3300000 ns.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pa0[2 * i].time_ns, kRisesUs[i] * 1000);
    EXPECT_EQ(pa0[2 * i].level, 1);
    EXPECT_EQ(pa0[2 * i + 1].time_ns, kRisesUs[i] * 1000 + 50000);
    EXPECT_EQ(pa0[2 * i + 1].level, 0);
  }
  EXPECT_EQ(j.at("pins").at("PA0"), 0);
}

TEST(PinOption, LevelAtTimeStepsDriveTheCaptureInputAndShowInTheState) {
  const std::string dir = f411test::temp_dir();
  const std::string state = dir + "/state.json";
  const std::string img = f411test::image("timers/timers_capture");
  // The four pulses are spread over three --pin options for the same pin, so later options must
  // add steps, not replace earlier ones.
  const CommandResult r = f411test::run_f411sim(
      img + " --quiet --time 10ms --state " + state + " --read captured --read captures" +
      " --pin PA0=1@2ms,0@2.05ms,1@3.25ms,0@3.3ms --pin PA0=1@5.125ms,0@5.175ms" +
      " --pin PA0=1@5.2ms,0@5.25ms");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  expect_captured_edges(f411test::read_state(state));
}

TEST(PinOption, AScriptFileGivesTheSameSchedule) {
  const std::string dir = f411test::temp_dir();
  const std::string state = dir + "/state.json", script = dir + "/pa0.pins";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the simulator opens it.
  std::ofstream(script) << "# two pulses, then two more\n"
                           "PA0=1@2ms,0@2.05ms, 1@3.25ms, 0@3.3ms\n"
                           "\n"
                           "PA0 = 1@5.125ms,0@5.175ms  # third\n"
                           "PA0=1@5.2ms,0@5.25ms\n";
  const CommandResult r = f411test::run_f411sim(
      f411test::image("timers/timers_capture") + " --quiet --time 10ms --state " + state +
      " --read captured --read captures --pin-script " + script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  expect_captured_edges(f411test::read_state(state));
}

TEST(PinOption, StateListsEveryBondedPinWithItsLevel) {
  const std::string dir = f411test::temp_dir();
  const std::string state = dir + "/state.json";
  const CommandResult r = f411test::run_f411sim(f411test::image("timers/timers_capture") +
                                                " --quiet --time 3ms --state " + state +
                                                " --pin PC7=1@1ms --pin PD2=1@1ms,0@2ms");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = f411test::read_state(state);
  const nlohmann::json& pins = j.at("pins");
  // LQFP64: 16 pins each of ports A-C, PD2, PH0 and PH1.
  EXPECT_EQ(pins.size(), 51u);
  EXPECT_TRUE(pins.contains("PD2"));
  EXPECT_FALSE(pins.contains("PD3"));
  EXPECT_FALSE(pins.contains("PE0"));
  EXPECT_TRUE(pins.contains("PH1"));
  EXPECT_FALSE(pins.contains("PH2"));
  EXPECT_EQ(pins.at("PC7"), 1) << "driven high and left there";
  EXPECT_EQ(pins.at("PD2"), 0);
  EXPECT_EQ(pins.at("PC13"), 1) << "B1's pull-up on the board";
  EXPECT_EQ(pins.at("PA13"), 1) << "SWDIO's reset pull-up";
  const std::vector<PinChange> pd2 = changes_of(j, "PD2");
  ASSERT_EQ(pd2.size(), 2u);
  EXPECT_EQ(pd2[0].time_ns, 1000000u);
  EXPECT_EQ(pd2[1].time_ns, 2000000u);
  // Equal numbers mean that the list holds every event that was counted.
  EXPECT_EQ(j.at("pin_events_total"), j.at("pin_events").size());
}

TEST(PinOption, MalformedSchedulesAndPinsTheBoardLacksAreRefused) {
  const std::string img = f411test::image("timers/timers_capture");
  const std::string dir = f411test::temp_dir();
  const std::string script = dir + "/bad.pins";
  std::ofstream(script) << "PA0=1@1ms\nPA0=1ms:1\n";
  struct Bad {
    std::string args;
    // Matched as a substring of the error output, so an entry may stop before the end of the
    // message.
    std::string message;
  };
  const Bad bad[] = {
      {"--pin PA0", "--pin: malformed 'PA0'"},
      {"--pin PA0=1", "--pin: malformed 'PA0=1'"},
      {"--pin PA0=2@1ms", "--pin: malformed 'PA0=2@1ms'"},
      {"--pin PA0=1@soon", "--pin: malformed 'PA0=1@soon'"},
      {"--pin PA0=1@1ms,", "--pin: malformed 'PA0=1@1ms,'"},
      {"--pin PA0=1ms:1", "--pin: malformed 'PA0=1ms:1'"},
      {"--pin PZ3=1@1ms", "--pin: no pin 'PZ3'"},
      {"--pin PD3=1@1ms", "--pin: no pin 'PD3'"},  // not bonded on the LQFP64
      {"--pin PE0=1@1ms", "--pin: no pin 'PE0'"},
      {"--pin PH2=1@1ms", "--pin: no pin 'PH2'"},
      {"--pin PA16=1@1ms", "--pin: no pin 'PA16'"},
      {"--drive PD3=1ms:1", "--drive: no pin 'PD3'"},
      {"--pin-script " + dir + "/missing.pins", "--pin-script: cannot read '" + dir},
      {"--pin-script " + dir, "--pin-script: cannot read '" + dir + "' (no such regular file)"},
      {"--pin-script " + script, "--pin-script: " + script + ":2: malformed 'PA0=1ms:1'"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.args);
    const CommandResult r = f411test::run_f411sim(img + " --quiet --time 1ms " + b.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    // Exactly one newline: the message is neither split nor followed by more text.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
  }
}

TEST(PinState, PwmOnPa5ShowsItsEdgesAsLedAndPinEvents) {
  const std::string dir = f411test::temp_dir();
  const std::string state = dir + "/state.json";
  const CommandResult r = f411test::run_f411sim(f411test::image("timers/timers_pwm_led") +
                                                " --quiet --time 20ms --state " + state +
                                                " --read pwm_period_us --read pwm_duty_us");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = f411test::read_state(state);
  const uint64_t period_ns = 1000u * f411test::word(j.at("symbols").at("pwm_period_us"));
  const uint64_t duty_ns = 1000u * f411test::word(j.at("symbols").at("pwm_duty_us"));
  // With the duty below the period, each cycle has a falling edge before the next rise.
  ASSERT_GT(period_ns, duty_ns);
  const nlohmann::json& leds = j.at("led_events");
  const std::vector<PinChange> pa5 = changes_of(j, "PA5");
  ASSERT_GE(leds.size(), 30u) << "20 ms of a 1 ms period";
  // Fatal, because the loop uses the same index k for both lists.
  ASSERT_EQ(pa5.size(), leds.size()) << "LD2 follows PA5 edge for edge";
  // The first pair: CC1E drives the pin high just before CEN, and the
  // first update brings it down. From then on: duty high, period apart.
  for (std::size_t k = 2; k + 2 < leds.size(); k += 2) {
    SCOPED_TRACE(k);
    ASSERT_EQ(leds[k]["on"], true);
    ASSERT_EQ(leds[k + 1]["on"], false);
    const uint64_t on = leds[k]["time_ns"], off = leds[k + 1]["time_ns"],
                   next = leds[k + 2]["time_ns"];
    EXPECT_EQ(off - on, duty_ns);
    EXPECT_EQ(next - on, period_ns);
    EXPECT_EQ(pa5[k].time_ns, on);
    EXPECT_EQ(pa5[k + 1].time_ns, off);
  }
}

}  // namespace
