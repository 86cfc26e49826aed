// The firmware image on the simulated board, in detail: the console byte for
// byte against a reference built here (x from the loop's double-precision
// step and wrap, y from the committed model run through the kit on the host),
// the timing of the console bytes, the failure paths of the clock bring-up,
// the button, and the board state the bring-up leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "simulator.h"
#include "sine_model.h"
#include "support.h"
#include "tensorflow/lite/micro/debug_log.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

// The kit's reporter writes here on the host; the reference never reports.
extern "C" void DebugLog(const char* s) { std::fputs(s, stderr); }

namespace {

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware.elf"; }

constexpr double kXStep = 0.3141592653589793;
constexpr double kXMax = 6.283185307179586;
constexpr uint64_t kApbHz = 42000000;  // PCLK1, USART2's clock after bring-up

std::string fixed3(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  return buf;
}

struct Step {
  float x;
  float y;
};

// The loop's x sequence and the model's y for each x, computed on the host.
std::vector<Step> reference_steps(int count) {
  static tflite::MicroErrorReporter reporter;
  static tflite::ops::micro::AllOpsResolver resolver;
  alignas(16) static uint8_t arena[2048];
  static tflite::MicroInterpreter interpreter(tflite::GetModel(sine_model), resolver, arena,
                                              sizeof arena, &reporter);
  static bool allocated = interpreter.AllocateTensors() == kTfLiteOk;
  EXPECT_TRUE(allocated);
  std::vector<Step> steps;
  if (!allocated) return steps;
  float x = 0.0f;
  for (int i = 0; i < count; ++i) {
    x = static_cast<float>(static_cast<double>(x) + kXStep);
    if (static_cast<double>(x) > kXMax) x = static_cast<float>(static_cast<double>(x) - kXMax);
    interpreter.input(0)->data.f[0] = x;
    EXPECT_EQ(interpreter.Invoke(), kTfLiteOk);
    steps.push_back({x, interpreter.output(0)->data.f[0]});
  }
  return steps;
}

std::string step_line(const Step& s) {
  return "\rx_value : " + fixed3(s.x) + " | y_value : " + fixed3(s.y) + "\n";
}

const std::string kTestMessage = "test uart \n\r\r\n";
const std::string kGreeting = "La valeur de e est 5\n";

struct TimedByte {
  uint64_t t_ns;
  uint8_t b;
};

// Runs the image until `lines` line feeds have left USART2, logging each byte.
std::vector<TimedByte> run_logged(f411::Simulator& sim, uint64_t lines) {
  std::vector<TimedByte> log;
  sim.on_console([&log](uint64_t t, uint8_t b) { log.push_back({t, b}); });
  f411::RunLimits limits;
  limits.lines = lines;
  limits.time_ps = 20 * f411::kPsPerS;
  const f411::RunResult r = sim.run(limits);
  EXPECT_EQ(r.reason, f411::StopReason::kLineLimit);
  return log;
}

std::string bytes_of(const std::vector<TimedByte>& log) {
  std::string s;
  for (const TimedByte& tb : log) s.push_back(static_cast<char>(tb.b));
  return s;
}

// One 8N1 frame (10 bits) at the baud rate USART2.BRR sets from 42 MHz, in ns.
double frame_ns(const f411::Simulator& sim) {
  const uint32_t brr = f411test::reg(sim, "USART2.BRR");
  return 10.0 * brr * 1e9 / static_cast<double>(kApbHz);
}

TEST(FirmwareConsole, BytesFromResetMatchTheReferenceForSeventySteps) {
  const int kSteps = 70;
  const std::vector<Step> steps = reference_steps(kSteps);
  ASSERT_EQ(steps.size(), static_cast<size_t>(kSteps));

  std::string expected = kTestMessage + kGreeting;
  for (const Step& s : steps) expected += step_line(s);

  f411::Simulator sim(firmware());
  const std::vector<TimedByte> log = run_logged(sim, 3 + kSteps);
  const std::string out = bytes_of(log);
  EXPECT_EQ(out, sim.console());
  ASSERT_EQ(out.size(), expected.size()) << out;
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(out[i], expected[i]) << "byte " << i << " of\n" << out.substr(0, i + 1);

  // The reference itself: the wrap at the 20th step, the 21st back at pi/10.
  EXPECT_EQ(fixed3(steps[0].x), "0.314");
  EXPECT_EQ(fixed3(steps[19].x), "0.000");
  EXPECT_GT(steps[19].x, 0.0f);  // the single nearest 2 pi lies above the double bound
  EXPECT_EQ(fixed3(steps[20].x), "0.314");
  EXPECT_EQ(steps[20].x, static_cast<float>(static_cast<double>(steps[19].x) + kXStep));
  EXPECT_NE(out.find(" | y_value : " + fixed3(steps[19].y) + "\n"), std::string::npos);

  bool negative_seen = false;
  for (const Step& s : steps) {
    const std::string ys = fixed3(s.y);
    if (s.y < 0.0f) {
      negative_seen = true;
      EXPECT_EQ(ys[0], '-') << ys;
      EXPECT_NE(out.find(" | y_value : " + ys + "\n"), std::string::npos) << ys;
    }
    if (s.y < 0.0f && ys == "-0.000") {
      EXPECT_NE(out.find(" | y_value : -0.000\n"), std::string::npos);
    }
    EXPECT_NEAR(s.y, std::sin(static_cast<double>(s.x)), 0.02);
  }
  EXPECT_TRUE(negative_seen);
}

TEST(FirmwareConsole, MinusZeroFormattingOfTheReferenceMatchesTheStream) {
  // The reference formats like the stream: fixed, three decimals, sign kept.
  const struct {
    float v;
    const char* text;
  } cases[] = {{-0.0004f, "-0.000"}, {-0.0f, "-0.000"}, {0.0004f, "0.000"},
               {-0.2714f, "-0.271"}, {0.9996f, "1.000"}, {1.7484555e-07f, "0.000"}};
  for (const auto& c : cases) EXPECT_EQ(fixed3(c.v), c.text) << c.v;
}

TEST(FirmwareConsole, ReporterBytesTrickleAndStepLinesLeaveInBursts) {
  const int kSteps = 12;
  f411::Simulator sim(firmware());
  const std::vector<TimedByte> log = run_logged(sim, 3 + kSteps);
  const double frame = frame_ns(sim);
  ASSERT_GT(frame, 86000.0);
  ASSERT_LT(frame, 88000.0);  // 115200 baud within 1 %
  const std::string out = bytes_of(log);
  ASSERT_EQ(out.substr(0, kTestMessage.size()), kTestMessage);

  // Every byte goes through its own blocking transmit that waits for the
  // frame to end, so consecutive bytes are at least one frame apart; the
  // software between two bytes is a few hundred cycles at most.
  const double kReporterSlack = 10000.0;  // ns: well under one frame
  const double kBurstSlack = 2000.0;      // ns: a line's bytes follow each other directly

  // The test message: each byte sent at once, one after the other.
  for (size_t i = 1; i < kTestMessage.size(); ++i) {
    const double gap = static_cast<double>(log[i].t_ns - log[i - 1].t_ns);
    EXPECT_GE(gap, frame - 2.0) << "byte " << i;
    EXPECT_LT(gap, frame + kReporterSlack) << "byte " << i;
  }

  // The step lines: "\r" held from the line before, then the line, one
  // burst with the bytes back to back.
  std::vector<size_t> starts;
  for (size_t i = kTestMessage.size(); i < out.size(); ++i)
    if (out[i] == '\r') starts.push_back(i);
  ASSERT_EQ(starts.size(), static_cast<size_t>(kSteps));
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t begin = starts[k];
    const size_t end = out.find('\n', begin);
    ASSERT_NE(end, std::string::npos);
    for (size_t i = begin + 1; i <= end; ++i) {
      const double gap = static_cast<double>(log[i].t_ns - log[i - 1].t_ns);
      EXPECT_GE(gap, frame - 2.0) << "line " << k + 1 << " byte " << i - begin;
      EXPECT_LT(gap, frame + kBurstSlack) << "line " << k + 1 << " byte " << i - begin;
    }
    if (k == 0) continue;
    // From one line's first byte to the next: the previous line's transmit
    // time, then the 100 ms wait (100 to 101 ms with the tick's granularity)
    // and the step's own work.
    const size_t prev = starts[k - 1];
    const size_t prev_len = begin - prev;
    const double transmit =
        static_cast<double>(log[begin - 1].t_ns - log[prev].t_ns) + frame;
    // That transmit time is the line's bytes, one frame each, and little else.
    EXPECT_GE(transmit, static_cast<double>(prev_len) * frame - 2.0);
    EXPECT_LT(transmit, static_cast<double>(prev_len) * (frame + kBurstSlack));
    const double period = static_cast<double>(log[begin].t_ns - log[prev].t_ns) - transmit;
    EXPECT_GE(period, 100e6) << "line " << k + 1;
    EXPECT_LE(period, 101e6) << "line " << k + 1;
  }
  // The greeting line is one burst too, and its "\r" is the first step's.
  const size_t g0 = kTestMessage.size();
  for (size_t i = g0 + 1; i < g0 + kGreeting.size(); ++i) {
    const double gap = static_cast<double>(log[i].t_ns - log[i - 1].t_ns);
    EXPECT_GE(gap, frame - 2.0) << "greeting byte " << i - g0;
    EXPECT_LT(gap, frame + kBurstSlack) << "greeting byte " << i - g0;
  }
}

TEST(FirmwareConsole, ClockFaultsHaltInErrorHandlerSilently) {
  for (const std::string fault : {"pll-no-lock", "hsi-not-ready", "clock-switch-stuck"}) {
    SCOPED_TRACE(fault);
    f411::Simulator sim(firmware());
    ASSERT_TRUE(sim.inject_fault(fault));
    int bytes = 0;
    sim.on_console([&bytes](uint64_t, uint8_t) { ++bytes; });
    // The stuck clock switch gives up only after the HAL's 5 s time-out.
    sim.run(f411test::until(6 * f411::kPsPerS));
    EXPECT_EQ(sim.function_at(sim.pc()), "Error_Handler");
    EXPECT_TRUE(sim.primask());
    const uint32_t tick = f411test::variable(sim, "uwTick");
    sim.run(f411test::until(8 * f411::kPsPerS));
    EXPECT_TRUE(sim.halted()) << sim.halt_reason();
    EXPECT_EQ(sim.function_at(sim.pc()), "Error_Handler");
    EXPECT_EQ(f411test::variable(sim, "uwTick"), tick);
    EXPECT_LE(tick, 5100u);  // it stopped in the bring-up, not later
    EXPECT_EQ(bytes, 0);
    EXPECT_TRUE(sim.console().empty());
  }
}

TEST(FirmwareConsole, ButtonPressSetsPendingBitAndChangesNoConsoleByte) {
  const int kLines = 3 + 8;
  f411::Simulator quiet(firmware());
  const std::vector<TimedByte> base = run_logged(quiet, kLines);
  EXPECT_EQ(f411test::reg(quiet, "EXTI.PR") & (1u << 13), 0u);

  f411::Simulator pressed(firmware());
  pressed.press_button(350 * f411::kPsPerMs, 50 * f411::kPsPerMs);
  const std::vector<TimedByte> with_press = run_logged(pressed, kLines);
  EXPECT_NE(f411test::reg(pressed, "EXTI.PR") & (1u << 13), 0u);
  EXPECT_EQ(f411test::reg(pressed, "EXTI.PR") & ~(1u << 13), 0u);
  ASSERT_GT(pressed.time_ns(), 400u * 1000 * 1000);  // the press lay inside the run
  ASSERT_EQ(with_press.size(), base.size());
  for (size_t i = 0; i < base.size(); ++i) {
    EXPECT_EQ(with_press[i].b, base[i].b) << "byte " << i;
    EXPECT_EQ(with_press[i].t_ns, base[i].t_ns) << "byte " << i;
  }
}

uint32_t field(uint32_t v, int lsb, int width) { return (v >> lsb) & ((1u << width) - 1); }

TEST(FirmwareConsole, BringUpLeavesClocksCoreAndPinsConfigured) {
  f411::Simulator fresh(firmware());
  f411::Simulator sim(firmware());
  sim.run(f411test::until(300 * f411::kPsPerMs));
  ASSERT_FALSE(sim.halted()) << sim.halt_reason();
  auto r = [&sim](const char* name) { return f411test::reg(sim, name); };

  const uint32_t cfgr = r("RCC.CFGR");
  EXPECT_EQ(field(cfgr, 2, 2), 2u);       // SWS: PLL
  EXPECT_EQ(field(cfgr, 0, 2), 2u);       // SW: PLL
  EXPECT_LT(field(cfgr, 4, 4), 8u);       // HPRE: /1
  EXPECT_EQ(field(cfgr, 10, 3), 4u);      // PPRE1: /2
  EXPECT_LT(field(cfgr, 13, 3), 4u);      // PPRE2: /1
  const uint32_t acr = r("FLASH.ACR");
  EXPECT_EQ(field(acr, 0, 4), 2u);        // two wait states
  EXPECT_EQ(field(acr, 8, 3), 7u);        // PRFTEN, ICEN, DCEN
  EXPECT_EQ(field(r("PWR.CR"), 14, 2), 3u);
  EXPECT_EQ(r("SysTick.LOAD"), 83999u);
  EXPECT_EQ(field(r("SCB.SHPR3"), 24, 8), 0u);
  EXPECT_EQ(field(r("SCB.AIRCR"), 8, 3), 7u);
  EXPECT_EQ(field(r("SCB.CPACR"), 20, 4), 0xfu);
  EXPECT_EQ(r("SCB.VTOR"), 0u);
  EXPECT_EQ(f411test::variable(sim, "SystemCoreClock"), 84000000u);

  // Pins: mode (2 bits), output type (1), pull (2), alternate function (4).
  struct Pin {
    const char* port;
    int pin;
    uint32_t mode, otype, pull, af;
  };
  const Pin pins[] = {
      {"GPIOA", 5, 1, 0, 0, 0},   // LED: push-pull output
      {"GPIOC", 13, 0, 0, 0, 0},  // button: input, no pull
      {"GPIOA", 2, 2, 0, 0, 7},   {"GPIOA", 3, 2, 0, 0, 7},  // USART2
      {"GPIOB", 6, 2, 1, 0, 4},   {"GPIOB", 7, 2, 1, 0, 4},  // I2C1 open-drain
  };
  for (const Pin& p : pins) {
    SCOPED_TRACE(std::string(p.port) + " pin " + std::to_string(p.pin));
    const std::string port = p.port;
    EXPECT_EQ(field(f411test::reg(sim, port + ".MODER"), 2 * p.pin, 2), p.mode);
    EXPECT_EQ(field(f411test::reg(sim, port + ".OTYPER"), p.pin, 1), p.otype);
    EXPECT_EQ(field(f411test::reg(sim, port + ".PUPDR"), 2 * p.pin, 2), p.pull);
    const std::string afr = port + (p.pin < 8 ? ".AFRL" : ".AFRH");
    if (p.mode == 2) {
      EXPECT_EQ(field(f411test::reg(sim, afr), 4 * (p.pin % 8), 4), p.af);
    }
  }
  EXPECT_EQ(field(r("GPIOA.ODR"), 5, 1), 0u);
  EXPECT_FALSE(sim.led());

  // Debug pins exactly as after reset.
  const struct {
    const char* port;
    int pin;
  } debug_pins[] = {{"GPIOA", 13}, {"GPIOA", 14}, {"GPIOB", 3}};
  for (const auto& d : debug_pins) {
    SCOPED_TRACE(std::string(d.port) + " pin " + std::to_string(d.pin));
    const std::string port = d.port;
    const struct {
      const char* reg;
      int lsb, width;
    } fields[] = {{".MODER", 2 * d.pin, 2},  {".OTYPER", d.pin, 1},
                  {".OSPEEDR", 2 * d.pin, 2}, {".PUPDR", 2 * d.pin, 2},
                  {".ODR", d.pin, 1},
                  {d.pin < 8 ? ".AFRL" : ".AFRH", 4 * (d.pin % 8), 4}};
    for (const auto& f : fields)
      EXPECT_EQ(field(f411test::reg(sim, port + f.reg), f.lsb, f.width),
                field(f411test::reg(fresh, port + f.reg), f.lsb, f.width))
          << f.reg;
  }

  // EXTI line 13 from port C on the falling edge, interrupt unmasked in EXTI
  // but no NVIC line enabled.
  EXPECT_EQ(field(r("SYSCFG.EXTICR4"), 4, 4), 2u);
  EXPECT_NE(r("EXTI.FTSR") & (1u << 13), 0u);
  EXPECT_NE(r("EXTI.IMR") & (1u << 13), 0u);
  EXPECT_EQ(r("EXTI.RTSR") & (1u << 13), 0u);
  EXPECT_EQ(r("EXTI.EMR") & (1u << 13), 0u);
  for (const char* iser : {"NVIC.ISER0", "NVIC.ISER1", "NVIC.ISER2"})
    EXPECT_EQ(f411test::reg(sim, iser), 0u) << iser;
  EXPECT_EQ(r("TIM5.CNT"), 0u);
  EXPECT_EQ(r("TIM5.CR1") & 1u, 0u);
}

TEST(FirmwareConsole, VectorTableHoldsStackTopResetAndDefaultHandlers) {
  f411::Simulator sim(firmware());
  const uint32_t base = 0x08000000;
  ASSERT_EQ(sim.symbol("g_pfnVectors").value_or(0), base);
  const auto def = sim.symbol("Default_Handler");
  const auto reset = sim.symbol("Reset_Handler");
  ASSERT_TRUE(def && reset);
  auto word = [&sim, base](uint32_t i) {
    const auto w = sim.read_word(base + 4 * i);
    EXPECT_TRUE(w) << "word " << i;
    return w.value_or(0xdeadbeef);
  };
  EXPECT_EQ(word(0), 0x20020000u);
  EXPECT_EQ(word(1), (*reset & ~1u) | 1u);

  const int kWords = 102;
  std::vector<bool> reserved(kWords, false);
  for (int irq : {19, 20, 21, 22, 39, 43, 44, 45, 46, 48, 52, 53, 54, 55, 61, 62, 63, 64, 65,
                  66, 74, 75, 76, 77, 78, 79, 80, 82, 83})
    reserved[16 + irq] = true;
  int zero = 0, default_words = 0;
  for (int i = 16; i < kWords; ++i) {
    if (reserved[i]) {
      EXPECT_EQ(word(i), 0u) << "word " << i;
      zero += word(i) == 0;
    } else {
      EXPECT_EQ(word(i), (*def & ~1u) | 1u) << "word " << i;
      default_words += word(i) == ((*def & ~1u) | 1u);
    }
  }
  EXPECT_EQ(zero, 29);
  EXPECT_EQ(default_words, 57);
}

// The start-up and termination tables in flash behind the unwinding index,
// with the data image directly after them.
TEST(FirmwareConsole, InitAndFiniTablesSitBetweenUnwindIndexAndDataImage) {
  f411::Simulator sim(firmware());
  auto sym = [&sim](const char* name) {
    const auto v = sim.symbol(name);
    EXPECT_TRUE(v) << name;
    return v.value_or(0);
  };
  const uint32_t pre0 = sym("__preinit_array_start"), pre1 = sym("__preinit_array_end");
  const uint32_t init0 = sym("__init_array_start"), init1 = sym("__init_array_end");
  const uint32_t fini0 = sym("__fini_array_start"), fini1 = sym("__fini_array_end");
  EXPECT_EQ(pre0, pre1);  // empty
  EXPECT_LE(sym("__exidx_end"), pre0);
  EXPECT_GE(pre0, sym("_etext"));
  EXPECT_EQ(pre1, init0);
  EXPECT_EQ(init1, fini0);
  EXPECT_EQ(sym("_sidata"), fini1);

  std::vector<std::string> init;
  for (uint32_t a = init0; a < init1; a += 4) init.push_back(sim.function_at(*sim.read_word(a)));
  ASSERT_GE(init.size(), 3u);
  EXPECT_EQ(init[0], "frame_dummy");
  // The application unit's initialiser (it sets up the standard streams),
  // then the stream library's own.
  // GCC names a unit's initialiser after its first global: hi2c1 of main.
  EXPECT_EQ(init[1], "_GLOBAL__sub_I_hi2c1");
  EXPECT_EQ(*sim.read_word(init0 + 4) & ~1u, sym(init[1].c_str()) & ~1u);
  for (size_t i = 2; i < init.size(); ++i)
    EXPECT_EQ(init[i].rfind("_GLOBAL__sub_I_", 0), 0u) << i << " " << init[i];

  ASSERT_EQ(fini1 - fini0, 8u);
  EXPECT_EQ(sim.function_at(*sim.read_word(fini0)), "__do_global_dtors_aux");
  EXPECT_EQ(sim.function_at(*sim.read_word(fini0 + 4)).rfind("_GLOBAL__sub_D_", 0), 0u);
}

}  // namespace

// Ten minutes of simulated time: every byte still the reference's, every
// step period still 100 to 101 ms past its line's transmit time, the heap
// break fixed from the end of the first cycle of 20 steps, the stack clear of
// the heap. Prints a progress line per simulated minute.
TEST(FirmwareConsole, TenMinuteSoakKeepsBytesPeriodAndHeap) {
  constexpr int kMinutes = 10;
  f411::Simulator sim(firmware());
  std::vector<TimedByte> log;
  sim.on_console([&log](uint64_t t, uint8_t b) { log.push_back({t, b}); });
  const uint32_t brk_addr = f411test::address_of(sim, "__sbrk_heap_end");

  // Up to the 20th step line: the formatter's scratch blocks are all taken
  // by then (one cycle of x covers every magnitude the loop prints).
  f411::RunLimits cycle;
  cycle.lines = 3 + 20;
  ASSERT_EQ(sim.run(cycle).reason, f411::StopReason::kLineLimit);
  const uint32_t brk_cycle = sim.read_word(brk_addr).value();

  for (int minute = 1; minute <= kMinutes; ++minute) {
    f411::RunLimits limits;
    limits.time_ps = static_cast<uint64_t>(minute) * 60 * f411::kPsPerS;
    ASSERT_EQ(sim.run(limits).reason, f411::StopReason::kTimeLimit) << sim.halt_reason();
    const uint32_t brk = sim.read_word(brk_addr).value();
    std::printf("soak: %d of %d minutes simulated, %zu console bytes, heap break 0x%08x, "
                "lowest stack pointer 0x%08x\n",
                minute, kMinutes, log.size(), brk, sim.stack_min());
    std::fflush(stdout);
    EXPECT_EQ(brk, brk_cycle) << "minute " << minute;
    EXPECT_GT(sim.stack_min(), brk) << "minute " << minute;
  }

  const std::string out = bytes_of(log);
  std::vector<size_t> starts;
  for (size_t i = kTestMessage.size(); i < out.size(); ++i)
    if (out[i] == '\r') starts.push_back(i);
  // Ten minutes of 100 to 101 ms waits plus about 3 ms of transmit per line.
  ASSERT_GT(starts.size(), 5700u);
  ASSERT_LT(starts.size(), 5850u);

  const std::vector<Step> steps = reference_steps(static_cast<int>(starts.size()));
  ASSERT_EQ(steps.size(), starts.size());
  std::string expected = kTestMessage + kGreeting;
  for (const Step& s : steps) expected += step_line(s);
  // The last step line may still be leaving at the time limit.
  ASSERT_GE(expected.size(), out.size());
  EXPECT_EQ(out, expected.substr(0, out.size()));

  const double frame = frame_ns(sim);
  double first_minute = 0.0, last_minute = 0.0;
  int first_n = 0, last_n = 0;
  for (size_t k = 1; k + 1 < starts.size(); ++k) {
    const size_t prev = starts[k - 1], begin = starts[k];
    const double transmit = static_cast<double>(log[begin - 1].t_ns - log[prev].t_ns) + frame;
    const double period = static_cast<double>(log[begin].t_ns - log[prev].t_ns) - transmit;
    ASSERT_GE(period, 100e6) << "step line " << k + 1;
    ASSERT_LE(period, 101e6) << "step line " << k + 1;
    const double t = static_cast<double>(log[begin].t_ns);
    if (t < 60e9) first_minute += period, first_n++;
    if (t >= (kMinutes - 1) * 60e9) last_minute += period, last_n++;
  }
  ASSERT_GT(first_n, 500);
  ASSERT_GT(last_n, 500);
  // The mean period of the last minute is the first minute's.
  EXPECT_NEAR(last_minute / last_n, first_minute / first_n, 20e3);
}

// Whole-firmware builds with one kit entry replaced at link time: a 256-byte
// arena, and an Invoke that fails. The application reports through the kit's
// reporter and returns from main; nothing else ever leaves the console.
TEST(FirmwareConsole, FailedAllocationOrInvokeEndsTheOutput) {
  const struct {
    const char* image;
    std::regex expected;
  } cases[] = {
      {"fw/fw_small_arena",
       std::regex("test uart \n\r\r\nArena too small: needs [0-9]+ bytes, has 256\r\n"
                  "AllocateTensors\\(\\) failed\r\n")},
      // The carriage return written after the greeting waits in the stream's
      // buffer for a line that never comes.
      {"fw/fw_invoke_fails",
       std::regex("test uart \n\r\r\nLa valeur de e est 5\nInvoke failed on x_val: 0\\.314159\n"
                  "\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    f411::Simulator sim(f411test::image(c.image));
    sim.run(f411test::until(1 * f411::kPsPerS));
    const std::string at_1s = sim.console();
    EXPECT_TRUE(std::regex_match(at_1s, c.expected)) << at_1s;
    sim.run(f411test::until(3 * f411::kPsPerS));
    EXPECT_EQ(sim.console(), at_1s);
    EXPECT_FALSE(sim.halted()) << sim.halt_reason();  // the tick goes on
    EXPECT_EQ(sim.function_at(sim.pc()), "Reset_Handler");  // main returned
  }
  f411::Simulator small(f411test::image("fw/fw_small_arena"));
  small.run(f411test::until(1 * f411::kPsPerS));
  EXPECT_EQ(f411test::variable(small, "seam_arena_size_asked"), 2048u);
  f411::Simulator failing(f411test::image("fw/fw_invoke_fails"));
  failing.run(f411test::until(1 * f411::kPsPerS));
  EXPECT_EQ(f411test::variable(failing, "seam_invoke_calls"), 1u);
}
