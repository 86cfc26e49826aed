// The f411sim tools around a run: injected chip faults, the user button,
// console input, the pseudo-terminal, the LED report and the profiler, from
// the command line (and the library where it says more).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "simulator.h"
#include "support.h"

namespace {

using f411test::CommandResult;
using f411test::ConsoleByte;
using f411test::lines_of;
using f411test::read_console_log;
using f411test::read_state;
using f411test::reg;
using f411test::word;
using f411test::image;
using f411test::read_file;
using f411test::run_f411sim;
using f411test::temp_dir;
using nlohmann::json;

uint32_t symbol(const json& state, const std::string& name) {
  return word(state.at("symbols").at(name));
}

// A named command line: the name labels the test case.
struct Invocation {
  const char* name;
  std::string args;
  const char* mentions;  // what the message must name
};

void PrintTo(const Invocation& c, std::ostream* os) { *os << c.args; }

// ---- malformed options ----------------------------------------------------

class BadToolArguments : public testing::TestWithParam<Invocation> {};

TEST_P(BadToolArguments, ExitTwoWithOneLineNamingTheProblem) {
  const CommandResult r = run_f411sim(GetParam().args);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("f411sim: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadToolArguments,
    testing::Values(
        Invocation{"PressNotADuration", image("exti_button_nvic_on") + " --press-button soon",
                   "soon"},
        Invocation{"PressBadLength", image("exti_button_nvic_on") + " --press-button 10ms:long",
                   "10ms:long"},
        Invocation{"UartInputWithoutTime", image("echo") + " --uart-input hello", "hello"},
        Invocation{"UartInputBadTime", image("echo") + " --uart-input soon:hi", "soon:hi"},
        Invocation{"UartInputBadEscape", image("echo") + " --uart-input '1ms:\\q'", "1ms:\\q"},
        Invocation{"UnknownFault", image("clock_steps") + " --fault brownout", "brownout"},
        Invocation{"UnknownProfileFunction", image("profile_calls") + " --profile no_such_function",
                   "no_such_function"}),
    [](const testing::TestParamInfo<Invocation>& info) { return std::string(info.param.name); });

// ---- injected faults ------------------------------------------------------

struct FaultCase {
  const char* name;
  std::string faults;  // --fault options
  int exit_code;       // clock_steps: the step it got stuck on, 0 for none
  const char* reg;     // a register that shows it
  uint32_t mask, value;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

constexpr uint32_t kCrHsiRdy = 1u << 1, kCrPllOn = 1u << 24, kCrPllRdy = 1u << 25;
constexpr uint32_t kCfgrSwPllSwsHsi = 2u << 0, kCfgrSwMask = 3u << 0, kCfgrSwsMask = 3u << 2;
constexpr uint32_t kCfgrSwsPll = 2u << 2;
constexpr uint32_t kPwrCsrVosRdy = 1u << 14;

const FaultCase kFaultCases[] = {
    {"None", "", 0, "RCC.CFGR", kCfgrSwsMask, kCfgrSwsPll},
    {"HsiNotReady", "--fault hsi-not-ready", 1, "RCC.CR", kCrHsiRdy, 0},
    {"PllNoLock", "--fault pll-no-lock", 2, "RCC.CR", kCrPllOn | kCrPllRdy, kCrPllOn},
    {"VosNotReady", "--fault vos-not-ready", 3, "PWR.CSR", kPwrCsrVosRdy, 0},
    {"ClockSwitchStuck", "--fault clock-switch-stuck", 4, "RCC.CFGR", kCfgrSwMask | kCfgrSwsMask,
     kCfgrSwPllSwsHsi},
    // Both given: the first wait that fails is the PLL's.
    {"PllAndVos", "--fault vos-not-ready --fault pll-no-lock", 2, "PWR.CSR", kPwrCsrVosRdy, 0},
};

class InjectedFault : public testing::TestWithParam<FaultCase> {};

TEST_P(InjectedFault, StopsTheClockSetupAtTheBitItNames) {
  const FaultCase& c = GetParam();
  const std::string dir = temp_dir();
  const CommandResult r = run_f411sim(image("clock_steps") + " --time 1s " + c.faults +
                                      " --state " + dir + "/state.json --read clock_stuck_on");
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  const json state = read_state(dir + "/state.json");
  EXPECT_EQ(symbol(state, "clock_stuck_on"), static_cast<uint32_t>(c.exit_code));
  EXPECT_EQ(reg(state, c.reg) & c.mask, c.value) << c.reg;
  EXPECT_EQ(state.at("hclk_hz").get<uint32_t>(), c.exit_code == 0 ? 84000000u : 16000000u);
}

INSTANTIATE_TEST_SUITE_P(Faults, InjectedFault, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(InjectedFault, EveryKnownNameIsAccepted) {
  f411::Simulator sim(image("clock_steps"));
  std::vector<std::string> names = f411::Simulator::fault_names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"clock-switch-stuck", "hsi-not-ready", "pll-no-lock",
                                             "vos-not-ready"}));
  for (const std::string& n : names) EXPECT_TRUE(sim.inject_fault(n)) << n;
  EXPECT_FALSE(sim.inject_fault("brownout"));
}

// ---- the user button ------------------------------------------------------

constexpr unsigned kButtonPin = 13;

TEST(PressButton, EachPressIsOneFallingEdgeAndTheDefaultHoldIs50ms) {
  // Pressed at 10 ms for 5 ms, and at 30 ms for the default 50 ms: held
  // at 60 ms, released by 100 ms.
  const std::string presses = " --press-button 10ms:5ms --press-button 30ms";
  for (const auto& [time, held] : {std::pair<const char*, bool>{"60ms", true}, {"100ms", false}}) {
    SCOPED_TRACE(time);
    const std::string dir = temp_dir();
    const CommandResult r =
        run_f411sim(image("exti_button_nvic_on") + presses + " --time " + time + " --state " + dir +
                    "/state.json --read exti_irq_count --read pc13_low_seen");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const json state = read_state(dir + "/state.json");
    EXPECT_EQ(symbol(state, "exti_irq_count"), 2u);
    EXPECT_EQ(symbol(state, "pc13_low_seen"), 1u);
    EXPECT_EQ((reg(state, "GPIOC.IDR") >> kButtonPin) & 1, held ? 0u : 1u);
    EXPECT_EQ((reg(state, "EXTI.PR") >> kButtonPin) & 1, 0u) << "cleared by the handler";
  }
}

// ---- the LED in the state report ------------------------------------------

TEST(LedState, ReportHasTheEventsTheLibrarySees) {
  const std::string dir = temp_dir();
  const CommandResult r =
      run_f411sim(image("led_blink") + " --time 55ms --state " + dir + "/state.json");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const json state = read_state(dir + "/state.json");

  f411::Simulator sim(image("led_blink"));
  f411::RunLimits limits;
  limits.time_ps = 55 * f411::kPsPerMs;
  sim.run(limits);
  const std::vector<f411::Simulator::LedEvent> events = sim.led_events();
  ASSERT_EQ(events.size(), 5u) << "a toggle every 10 ms";

  const json& reported = state.at("led_events");
  ASSERT_EQ(reported.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(reported[i].at("time_ns").get<uint64_t>(), events[i].time_ns) << i;
    EXPECT_EQ(reported[i].at("on").get<bool>(), events[i].on) << i;
  }
  EXPECT_EQ(state.at("led").get<bool>(), sim.led());
  EXPECT_TRUE(sim.led()) << "five toggles from off";
}

// ---- console input --------------------------------------------------------

// At 115200 8N1 a byte takes 10 bit times.
constexpr double kTerminalFrameNs = 10 * 1e9 / 115200;
// The echo image's USART2: BRR 0x16D on PCLK1 42 MHz.
constexpr double kEchoFrameNs = 10 * 0x16D * 1e9 / 42e6;

struct UartCase {
  const char* name;
  const char* image;
  std::string input;    // --uart-input argument, shell-quoted
  std::string console;  // stdout
  uint32_t received;    // rx_count
};

void PrintTo(const UartCase& c, std::ostream* os) { *os << c.name; }

const UartCase kUartCases[] = {
    {"Echo", "echo", "1ms:hello", "echo\r\nhello", 5},
    {"EscapesAreBytes", "echo", "'1ms:a\\x41\\r\\n'", "echo\r\naA\r\n", 4},
    // PA3 not in AF7: the RX pin is not connected to the USART.
    {"NoRxPin", "echo_no_rx", "1ms:hello", "echo\r\n", 0},
    // PA2 not in AF7: the image receives and sends, the console sees nothing.
    {"NoTxPin", "echo_no_tx", "1ms:hello", "", 5},
};

class UartInput : public testing::TestWithParam<UartCase> {};

TEST_P(UartInput, ReachesTheImageOnlyThroughPa3AsAf7) {
  const UartCase& c = GetParam();
  const std::string dir = temp_dir();
  const CommandResult r =
      run_f411sim(image(c.image) + " --time 20ms --uart-input " + c.input + " --state " + dir +
                  "/state.json --read rx_count --read tx_count");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, c.console);
  const json state = read_state(dir + "/state.json");
  EXPECT_EQ(symbol(state, "rx_count"), c.received);
  EXPECT_EQ(symbol(state, "tx_count"), 6 + c.received) << "greeting and echoes";
}

INSTANTIATE_TEST_SUITE_P(Images, UartInput, testing::ValuesIn(kUartCases),
                         [](const testing::TestParamInfo<UartCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(UartInput, BytesArriveAt115200Pacing) {
  const std::string dir = temp_dir();
  const CommandResult r = run_f411sim(image("echo") + " --time 20ms --uart-input 1ms:hello " +
                                      "--console-log " + dir + "/console.log");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::vector<ConsoleByte> log = read_console_log(dir + "/console.log");
  ASSERT_EQ(log.size(), 11u);  // "echo\r\n" and "hello"
  const std::vector<ConsoleByte> echo(log.begin() + 6, log.end());

  // 'h' is complete one terminal frame after 1 ms; the image sends it back
  // within a microsecond, and its frame ends one USART frame later. The
  // USART frame is the longer one, so the later echoes queue behind the
  // first: one USART frame apart.
  const double start_ns = 1e6 + kTerminalFrameNs + kEchoFrameNs;
  EXPECT_GE(static_cast<double>(echo[0].time_ns), start_ns - 1);
  EXPECT_LE(static_cast<double>(echo[0].time_ns), start_ns + 1000);
  for (std::size_t i = 1; i < echo.size(); ++i)
    EXPECT_NEAR(static_cast<double>(echo[i].time_ns - echo[i - 1].time_ns), kEchoFrameNs, 2.0) << i;
  std::string text;
  for (const ConsoleByte& b : echo) text += static_cast<char>(b.byte);
  EXPECT_EQ(text, "hello");
}

TEST(UartInput, LibraryBytesQueueBehindEachOther) {
  // Two sends for the same moment: the second follows the first on the line.
  f411::Simulator sim(image("echo"));
  sim.send_console(2 * f411::kPsPerMs, "ab");
  sim.send_console(2 * f411::kPsPerMs, "cd");
  std::vector<uint64_t> times;
  sim.on_console([&](uint64_t t, uint8_t) { times.push_back(t); });
  f411::RunLimits limits;
  limits.time_ps = 20 * f411::kPsPerMs;
  sim.run(limits);
  EXPECT_EQ(sim.console(), "echo\r\nabcd");
  ASSERT_EQ(times.size(), 10u);
  // The last input byte ends four terminal frames after 2 ms; its echo
  // cannot end earlier than one USART frame after that.
  EXPECT_GE(static_cast<double>(times.back()), 2e6 + 4 * kTerminalFrameNs + kEchoFrameNs - 1);
}

// ---- the pseudo-terminal --------------------------------------------------

// f411sim started in the background, stderr on a pipe, stdout to a file.
class Background {
 public:
  Background(const std::vector<std::string>& args, const std::string& out_path) {
    int p[2];
    if (pipe(p) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(p[1], STDERR_FILENO);
      close(p[0]);
      close(p[1]);
      const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      const int in = open("/dev/null", O_RDONLY);
      dup2(in, STDIN_FILENO);
      std::vector<char*> argv;
      std::string program = F411SIM_PATH;
      argv.push_back(program.data());
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(F411SIM_PATH, argv.data());
      _exit(127);
    }
    close(p[1]);
    err_fd_ = p[0];
  }
  ~Background() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (err_fd_ >= 0) close(err_fd_);
  }
  int err_fd() const { return err_fd_; }
  void signal(int signo) const { kill(pid_, signo); }
  // Exit status once it has ended; -1 when it did not end normally.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int err_fd_ = -1;
};

// Reads from fd into `got` until done(got) or the time-out (a guard against
// a hang, not a speed requirement). False on time-out or end of file.
bool read_until(int fd, std::string& got, const std::function<bool(const std::string&)>& done,
                std::chrono::seconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done(got)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0)
      got.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
      return false;
  }
  return true;
}

bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

TEST(Pty, CarriesTheConsoleBothWays) {
  const std::string dir = temp_dir();
  // Ended by SIGTERM once the echo is back (the time limit only bounds a run
  // whose echo never comes): the console copy is written out as at any end.
  Background sim({image("echo"), "--pty", "--realtime", "--time", "20s"}, dir + "/stdout");

  std::string err;
  ASSERT_TRUE(read_until(sim.err_fd(), err, [](const std::string& s) { return contains(s, "\n"); }))
      << err;
  static const std::regex pty_re("f411sim: USART2 on (/dev/pts/[0-9]+)");
  std::smatch m;
  const std::string first_line = err.substr(0, err.find('\n'));
  ASSERT_TRUE(std::regex_match(first_line, m, pty_re)) << err;
  const std::string path = m[1];

  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0) << path;
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  cfmakeraw(&t);
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);

  std::string got;
  EXPECT_TRUE(read_until(fd, got, [](const std::string& s) { return contains(s, "echo\r\n"); }))
      << "greeting: '" << got << "'";
  EXPECT_EQ(got, "echo\r\n");
  ASSERT_EQ(write(fd, "ping", 4), 4);
  EXPECT_TRUE(read_until(fd, got, [](const std::string& s) { return contains(s, "echo\r\nping"); }))
      << "echo: '" << got << "'";
  EXPECT_EQ(got, "echo\r\nping");
  close(fd);

  sim.signal(SIGTERM);
  EXPECT_EQ(sim.wait(), 128 + SIGTERM) << err;
  EXPECT_EQ(read_file(dir + "/stdout"), "echo\r\nping") << "the console is still copied to stdout";
}

// ---- profiling ------------------------------------------------------------

// profile_loop.S: count_loop(n) runs 3n + 4 instructions, count_loop_twice(n)
// 6n + 14 (two count_loop calls included).
uint64_t count_loop_instructions(uint64_t n) { return 3 * n + 4; }
uint64_t count_loop_twice_instructions(uint64_t n) { return 6 * n + 14; }

// Cycles per call at the reset clock (flash LATENCY 0, no wait states): one
// per instruction, plus a refill P of 1 to 3 per taken branch, plus 2 each for
// push {r4, lr} and pop {r4, pc} (1 + N, N = 2).
struct CycleRange {
  uint64_t low, high;
};
CycleRange cycle_range(uint64_t instructions, uint64_t multi_cycle_extra, uint64_t taken) {
  return {instructions + multi_cycle_extra + taken, instructions + multi_cycle_extra + 3 * taken};
}
// count_loop(n) takes n branches (n - 1 bne back, bx lr), or cbz and bx lr for n = 0.
uint64_t count_loop_taken(uint64_t n) { return n ? n : 2; }
CycleRange count_loop_cycles(uint64_t n) {
  return cycle_range(count_loop_instructions(n), 0, count_loop_taken(n));
}
// count_loop_twice(n): its two bl and pop {r4, pc}, with the branches of the two calls.
CycleRange count_loop_twice_cycles(uint64_t n) {
  return cycle_range(count_loop_twice_instructions(n), 4, 3 + 2 * count_loop_taken(n));
}

struct Expected {
  uint64_t calls, min, median, max;
};

Expected summary(std::vector<uint64_t> counts) {
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts.size() % 2, 1u) << "an odd number of calls has one middle";
  return {counts.size(), counts.front(), counts[counts.size() / 2], counts.back()};
}

// With every call's cycles between its low and high bound, the k-th smallest
// cycle count lies between the k-th smallest low and the k-th smallest high
// bound: so min, median and max lie between those of the bounds.
struct ExpectedCycles {
  Expected low, high;
};
ExpectedCycles cycle_summary(const std::vector<CycleRange>& ranges) {
  std::vector<uint64_t> low, high;
  for (const CycleRange& r : ranges) {
    low.push_back(r.low);
    high.push_back(r.high);
  }
  return {summary(low), summary(high)};
}

// The arguments main passes, as the image holds them.
std::vector<uint32_t> profile_args(f411::Simulator& sim) {
  const uint32_t args = *sim.symbol("profile_args");
  const uint32_t count = *sim.read_word(*sim.symbol("profile_arg_count"));
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < count; ++i) v.push_back(*sim.read_word(args + 4 * i));
  return v;
}

class Profile : public testing::TestWithParam<const char*> {};

TEST_P(Profile, CountsCallsInstructionsAndCyclesWithoutHandlers) {
  const std::string name = GetParam();
  // Without SysTick no exception interrupts a call, so every cycle of a call
  // is its own and the high bounds hold as well; with SysTick only the low
  // ones are certain.
  const bool interrupted = name != "profile_calls";
  f411::Simulator sim(image(name));
  ASSERT_TRUE(sim.profile("count_loop"));
  ASSERT_FALSE(sim.profile("no_such_function"));
  f411::RunLimits limits;
  limits.time_ps = f411::kPsPerS;
  EXPECT_EQ(sim.run(limits).reason, f411::StopReason::kSemihostExit) << sim.halt_reason();
  const std::vector<uint32_t> args = profile_args(sim);
  ASSERT_FALSE(args.empty());
  // main calls count_loop(n) and count_loop_twice(n) once per argument, so
  // count_loop runs three times per argument.
  std::vector<uint64_t> loop, twice;
  std::vector<CycleRange> loop_cycles, twice_cycles;
  for (const uint32_t n : args) {
    for (int i = 0; i < 3; ++i) {
      loop.push_back(count_loop_instructions(n));
      loop_cycles.push_back(count_loop_cycles(n));
    }
    twice.push_back(count_loop_twice_instructions(n));
    twice_cycles.push_back(count_loop_twice_cycles(n));
  }
  const Expected want[] = {summary(loop), summary(twice)};
  const ExpectedCycles want_cycles[] = {cycle_summary(loop_cycles), cycle_summary(twice_cycles)};
  const char* const functions[] = {"count_loop", "count_loop_twice"};

  const std::string dir = temp_dir();
  const CommandResult r =
      run_f411sim(image(name) + " --time 1s --profile count_loop --profile count_loop_twice " +
                  "--state " + dir + "/state.json --read ms_ticks");
  EXPECT_EQ(r.exit_code, 0) << r.err;

  const json state = read_state(dir + "/state.json");
  const json& profile = state.at("profile");
  ASSERT_EQ(profile.size(), 2u) << profile.dump();
  static const std::regex line_re(
      "f411sim: profile ([a-z_]+): ([0-9]+) calls, instructions per call min ([0-9]+) median "
      "([0-9]+) max ([0-9]+); cycles per call min ([0-9]+) median ([0-9]+) max ([0-9]+)");
  std::vector<std::smatch> printed;
  const std::vector<std::string> err_lines = lines_of(r.err);
  for (const std::string& line : err_lines) {
    std::smatch m;
    if (std::regex_match(line, m, line_re)) printed.push_back(m);
  }
  ASSERT_EQ(printed.size(), 2u) << r.err;

  const char* const cycle_keys[] = {"cycles_min", "cycles_median", "cycles_max"};
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(functions[f]);
    const json& p = profile.at(f);
    EXPECT_EQ(p.at("function"), functions[f]);
    EXPECT_EQ(p.at("calls").get<uint64_t>(), want[f].calls);
    EXPECT_EQ(p.at("min").get<uint64_t>(), want[f].min);
    EXPECT_EQ(p.at("median").get<uint64_t>(), want[f].median);
    EXPECT_EQ(p.at("max").get<uint64_t>(), want[f].max);

    const std::smatch& m = printed[f];
    EXPECT_EQ(m[1], functions[f]);
    EXPECT_EQ(std::stoull(m[2]), want[f].calls);
    EXPECT_EQ(std::stoull(m[3]), want[f].min);
    EXPECT_EQ(std::stoull(m[4]), want[f].median);
    EXPECT_EQ(std::stoull(m[5]), want[f].max);

    const uint64_t low[] = {want_cycles[f].low.min, want_cycles[f].low.median,
                            want_cycles[f].low.max};
    const uint64_t high[] = {want_cycles[f].high.min, want_cycles[f].high.median,
                             want_cycles[f].high.max};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(cycle_keys[k]);
      const uint64_t cycles = p.at(cycle_keys[k]).get<uint64_t>();
      EXPECT_EQ(std::stoull(m[6 + k]), cycles) << "the printed line and the state agree";
      EXPECT_GE(cycles, low[k]);
      if (!interrupted) {
        EXPECT_LE(cycles, high[k]);
      }
    }
  }

  // The library counts the same.
  const std::vector<f411::Simulator::ProfileEntry> results = sim.profile_results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].function, "count_loop");
  EXPECT_EQ(results[0].calls, want[0].calls);
  EXPECT_EQ(results[0].min, want[0].min);
  EXPECT_EQ(results[0].median, want[0].median);
  EXPECT_EQ(results[0].max, want[0].max);
  const json& loop_state = profile.at(0);
  EXPECT_EQ(results[0].cycles_min, loop_state.at("cycles_min").get<uint64_t>());
  EXPECT_EQ(results[0].cycles_median, loop_state.at("cycles_median").get<uint64_t>());
  EXPECT_EQ(results[0].cycles_max, loop_state.at("cycles_max").get<uint64_t>());

  const uint32_t ticks = symbol(state, "ms_ticks");
  if (!interrupted) {
    EXPECT_EQ(ticks, 0u);
  } else {
    // SysTick fires every 1000 cycles and an instruction takes at least one
    // cycle, so the longest count_loop call was interrupted at least
    // max / 1000 - 1 times: its exact count leaves those handlers out.
    EXPECT_GE(want[0].max / 1000, 5u) << "the arguments are large enough to be interrupted";
    EXPECT_GE(ticks, want[0].max / 1000 - 1) << "SysTick ran";
  }
}

INSTANTIATE_TEST_SUITE_P(Images, Profile, testing::Values("profile_calls", "profile_calls_systick"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
