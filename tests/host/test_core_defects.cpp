// The core as the ARMv7-M architecture defines it, on the images of
// tests/target/core: a fetch from nowhere, integer images with the FPU off,
// single steps over IT blocks and soft-double code, WFI sleep, and the
// floating-point context of exceptions (ASPEN, FPDSCR, lazy stacking).
// Every test body runs in a child process bounded in wall time, so that a
// simulator that hangs fails its test instead of hanging the run.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "simulator.h"
#include "support.h"

namespace {

using f411::RunLimits;
using f411::RunResult;
using f411::Simulator;
using f411::StopReason;
using f411test::address_of;
using f411test::expect_exit;
using f411test::GdbServerProcess;
using f411test::image;
using f411test::reg;
using f411test::until;
using f411test::variable;

constexpr int kBoundSeconds = 60;
constexpr uint32_t kHardFaultException = 3;
constexpr uint32_t kCfsrIbuserr = 1u << 8, kCfsrPreciserr = 1u << 9, kCfsrBfarvalid = 1u << 15;
constexpr uint32_t kHfsrForced = 1u << 30;
constexpr uint32_t kXpsrZ = 1u << 30;
constexpr uint32_t kIcsrPendstset = 1u << 26;
constexpr uint32_t kSystCsrCountflag = 1u << 16;
constexpr uint32_t kControlFpca = 1u << 2;
constexpr uint32_t kFpccrLspact = 1u << 0;
constexpr uint32_t kFpscrModeMask = 0x1Fu << 22;
constexpr uint32_t kFpdscrWritten = (3u << 22) | (1u << 24);  // RMode RZ, FZ: fp_context.S
constexpr uint32_t kFill = 0xA5A5A5A5u;                       // below SP: fp_context.S
// Core register numbers of Simulator::core_register.
constexpr int kLr = 14, kPc = 15, kXpsr = 16, kMsp = 17;

// Runs `body` in a child process and waits at most `seconds` for it. The
// child's failures are printed as they happen and fail this test too.
void bounded(const std::function<void()>& body, int seconds = kBoundSeconds) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << "fork failed";
  if (pid == 0) {
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "did not finish within " << seconds << " s: the simulator hangs";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "the test process died of signal " << WTERMSIG(status);
  const int child_failed = WEXITSTATUS(status);
  EXPECT_EQ(child_failed, 0) << "failures above";
}

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

uint32_t core(const Simulator& sim, int number) {
  const std::optional<uint32_t> v = sim.core_register(number);
  EXPECT_TRUE(v.has_value()) << "core register " << number;
  return v.value_or(0);
}

// A word as the core reads it (device registers included).
uint32_t load_word(Simulator& sim, uint32_t address) {
  uint8_t b[4] = {};
  EXPECT_TRUE(sim.read_memory(address, b, 4)) << hex(address);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// The halt reason without the address at its end: images built apart
// differ there.
std::string without_address(const std::string& reason) {
  return std::regex_replace(reason, std::regex(" \\(0x[0-9a-f]{8}\\)$"), "");
}

// ---- a fetch from nowhere --------------------------------------------------

const char kBranchImage[] = "core/core_branch_unmapped";
constexpr uint32_t kNothingThere = 0x30000000;

TEST(BranchToNothing, RunHaltsInHardFaultWithAnInstructionBusError) {
  bounded([] {
    auto sim = f411test::load(kBranchImage);
    const RunResult r = sim->run(until(1 * f411::kPsPerS));
    ASSERT_EQ(r.reason, StopReason::kHalted) << "time " << sim->time_ns() << " ns, pc "
                                             << hex(sim->pc()) << ", halt: " << sim->halt_reason();
    EXPECT_NE(sim->halt_reason().find("no progress possible"), std::string::npos)
        << sim->halt_reason();
    EXPECT_NE(sim->halt_reason().find("in HardFault_Handler"), std::string::npos)
        << sim->halt_reason();
    EXPECT_EQ(sim->function_at(sim->pc()), "HardFault_Handler");
    EXPECT_EQ(sim->ipsr(), kHardFaultException);

    const uint32_t cfsr = reg(*sim, "SCB.CFSR");
    EXPECT_TRUE(cfsr & kCfsrIbuserr) << "CFSR " << hex(cfsr);
    EXPECT_FALSE(cfsr & (kCfsrPreciserr | kCfsrBfarvalid)) << "CFSR " << hex(cfsr);
    EXPECT_TRUE(reg(*sim, "SCB.HFSR") & kHfsrForced) << "HFSR " << hex(reg(*sim, "SCB.HFSR"));
    // The frame's return address is the instruction whose fetch failed.
    const std::optional<uint32_t> stacked_pc = sim->read_word(core(*sim, kMsp) + 24);
    ASSERT_TRUE(stacked_pc.has_value());
    EXPECT_EQ(*stacked_pc, kNothingThere);
  });
}

TEST(BranchToNothing, CliReturnsWithTheHaltReport) {
  const std::string dir = f411test::temp_dir();
  const f411test::CommandResult r =
      f411test::run_command(std::string("timeout -k 5 60 ") + F411SIM_PATH + " " +
                            image(kBranchImage) + " --time 1s --state " + dir + "/state.json");
  ASSERT_NE(r.exit_code, 124) << "f411sim --time 1s did not return within 60 s";
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::vector<std::string> err = f411test::lines_of(r.err);
  ASSERT_FALSE(err.empty());
  EXPECT_TRUE(std::regex_match(
      err.back(),
      std::regex(
          R"(f411sim: core halted in HardFault_Handler \(0x[0-9a-f]{8}\) at [0-9]+\.[0-9]{3} ms)")))
      << r.err;
  const nlohmann::json state = f411test::read_state(dir + "/state.json");
  EXPECT_NE(state.at("halt_reason").get<std::string>().find("no progress possible"),
            std::string::npos)
      << state.at("halt_reason");
  EXPECT_TRUE(f411test::reg(state, "SCB.CFSR") & kCfsrIbuserr);
  EXPECT_TRUE(f411test::reg(state, "SCB.HFSR") & kHfsrForced);
}

// The remote serial protocol over a socket, as gdb speaks it.
class RspClient {
 public:
  explicit RspClient(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    // Each acknowledgement and request leaves at once, as gdb sends them.
    const int one = 1;
    if (connected_) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~RspClient() {
    if (fd_ >= 0) close(fd_);
  }
  bool connected() const { return connected_; }

  void send(const std::string& payload) {
    unsigned sum = 0;
    for (char c : payload) sum = (sum + static_cast<unsigned char>(c)) & 0xFF;
    char tail[4];
    std::snprintf(tail, sizeof tail, "#%02x", sum);
    send_raw("$" + payload + tail);
  }
  void send_raw(const std::string& bytes) { (void)!::write(fd_, bytes.data(), bytes.size()); }

  // The next packet's payload (acknowledged), or nullopt after `timeout`.
  std::optional<std::string> receive(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto start = in_.find('$');
      if (start != std::string::npos) {
        const auto hash = in_.find('#', start);
        if (hash != std::string::npos && hash + 2 < in_.size()) {
          std::string payload = in_.substr(start + 1, hash - start - 1);
          in_.erase(0, hash + 3);
          send_raw("+");
          return payload;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buf[4096];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      in_.append(buf, static_cast<std::size_t>(n));
    }
  }
  std::optional<std::string> request(const std::string& payload,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    send(payload);
    return receive(timeout);
  }
  // A register by its remote number, or nullopt.
  std::optional<uint32_t> reg(int number) {
    char p[8];
    std::snprintf(p, sizeof p, "p%x", number);
    const std::optional<std::string> r = request(p);
    if (!r || r->size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | std::stoul(r->substr(2 * i, 2), nullptr, 16);
    return v;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string in_;
};

bool is_stop_reply(const std::string& p) { return !p.empty() && (p[0] == 'T' || p[0] == 'S'); }

TEST(BranchToNothing, GdbContinueThenCtrlCGetsAStopInHardFault) {
  bounded([] {
    GdbServerProcess server("--gdb 0 --quiet --time 20s " + image(kBranchImage));
    ASSERT_GT(server.port(), 0) << server.first_line();
    RspClient gdb(server.port());
    ASSERT_TRUE(gdb.connected());
    const std::optional<std::string> first = gdb.request("?");
    ASSERT_TRUE(first && is_stop_reply(*first)) << first.value_or("(no reply)");

    gdb.send("c");
    // The halt may be reported by itself; else Ctrl-C must stop the core.
    std::optional<std::string> stop = gdb.receive(std::chrono::seconds(2));
    if (!stop) {
      gdb.send_raw("\x03");
      stop = gdb.receive(std::chrono::seconds(5));
    }
    ASSERT_TRUE(stop.has_value()) << "no stop reply within 7 s of 'c' and Ctrl-C";
    EXPECT_TRUE(is_stop_reply(*stop)) << *stop;

    const Simulator elf(image(kBranchImage));
    const std::optional<uint32_t> pc = gdb.reg(kPc);
    ASSERT_TRUE(pc.has_value());
    EXPECT_EQ(elf.function_at(*pc), "HardFault_Handler") << hex(*pc);
    // CFSR through the debugger's memory access.
    const std::optional<std::string> cfsr = gdb.request("me000ed28,4");
    ASSERT_TRUE(cfsr && cfsr->size() == 8) << cfsr.value_or("(no reply)");
    EXPECT_TRUE(std::stoul(cfsr->substr(2, 2), nullptr, 16) & (kCfsrIbuserr >> 8)) << *cfsr;
    gdb.send("k");
  });
}

// ---- integer images with the FPU off ----------------------------------------

struct FpuVariant {
  const char* name;
  bool fpu_on;
};
const FpuVariant kFpuVariants[] = {{"on", true}, {"off", false}};

TEST(FpuOff, FaultHaltsExactlyAsWithTheFpuOn) {
  bounded([] {
    std::vector<std::string> reasons;
    for (const FpuVariant& v : kFpuVariants) {
      SCOPED_TRACE(std::string("FPU ") + v.name);
      auto sim = f411test::load(std::string("core/core_fpu_") + v.name + "_fault");
      const RunResult r = sim->run(until(5 * f411::kPsPerS));
      EXPECT_EQ(reg(*sim, "SCB.CPACR") & (0xFu << 20), v.fpu_on ? 0xFu << 20 : 0u);
      EXPECT_EQ(r.reason, StopReason::kHalted)
          << "time " << sim->time_ns() << " ns, in " << sim->function_at(sim->pc())
          << ", halt: " << sim->halt_reason();
      EXPECT_NE(sim->halt_reason().find("no progress possible"), std::string::npos)
          << sim->halt_reason();
      EXPECT_EQ(sim->function_at(sim->pc()), "HardFault_Handler");
      EXPECT_EQ(sim->ipsr(), kHardFaultException);
      const uint32_t cfsr = reg(*sim, "SCB.CFSR");
      EXPECT_EQ(cfsr & (kCfsrPreciserr | kCfsrBfarvalid), kCfsrPreciserr | kCfsrBfarvalid)
          << hex(cfsr);
      EXPECT_EQ(reg(*sim, "SCB.BFAR"), 0x60000000u);
      EXPECT_TRUE(reg(*sim, "SCB.HFSR") & kHfsrForced);
      reasons.push_back(without_address(sim->halt_reason()));
    }
    EXPECT_EQ(reasons[1], reasons[0]) << "FPU off and FPU on";
  });
}

TEST(FpuOff, SysTickWaitEndsAfterTwoSecondsAsWithTheFpuOn) {
  bounded([] {
    for (const FpuVariant& v : kFpuVariants) {
      SCOPED_TRACE(std::string("FPU ") + v.name);
      auto sim = f411test::load(std::string("core/core_fpu_") + v.name + "_ticks");
      const auto wall = std::chrono::steady_clock::now();
      const RunResult r = sim->run(until(5 * f411::kPsPerS));
      const double wall_s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
      std::printf("FPU %s: 2 s of SysTick waiting took %.3f s\n", v.name, wall_s);
      expect_exit(*sim, r, 0);
      EXPECT_EQ(variable(*sim, "ticks"), 2000u);
      // 2000 periods of 16000 cycles at 16 MHz, and the few instructions
      // around them.
      EXPECT_GE(sim->time_ns(), 2000000000u);
      EXPECT_LT(sim->time_ns(), 2000000000u + 100000u);
      EXPECT_TRUE(sim->faults_seen().empty()) << sim->faults_seen().front();
    }
  });
}

// ---- single steps -----------------------------------------------------------

const char kStepImage[] = "core/core_it_steps";

// After one more step: the PC is at `pc` and core register `reg` (masked)
// holds `value`.
struct Step {
  const char* pc;
  int reg;
  uint32_t mask;
  uint32_t value;
};

constexpr uint32_t kAll = 0xFFFFFFFFu;
// From it_ite_cmp with r0 = 1: every instruction, IT itself and skipped
// ones included, is one step (it_blocks.S).
const Step kItSteps[] = {
    {"it_ite", kXpsr, kXpsrZ, kXpsrZ},       // cmp r0, #1
    {"it_ite_then", 1, kAll, 0},             // ite eq
    {"it_ite_else", 1, kAll, 10},            // moveq r1, #10
    {"it_ite_after", 1, kAll, 10},           // movne r1, #20: skipped
    {"it_itete_cmp", 2, kAll, 11},           // adds r2, r1, #1
    {"it_itete", kXpsr, kXpsrZ, kXpsrZ},     // cmp
    {"it_itete_1", 3, kAll, 0},              // itete eq
    {"it_itete_2", 3, kAll, 1},              // moveq r3, #1
    {"it_itete_3", 3, kAll, 1},              // movne: skipped
    {"it_itete_4", 4, kAll, 0x101},          // addeq.w r4, r3, #0x100
    {"it_itttt_cmp", 4, kAll, 0x101},        // movne: skipped
    {"it_itttt", kXpsr, kXpsrZ, kXpsrZ},     // cmp
    {"it_itttt_1", 5, kAll, 0},              // itttt eq
    {"it_itttt_2", 5, kAll, 1},              // addeq r5, #1
    {"it_itttt_3", kXpsr, kXpsrZ, 0},        // cmpeq r0, #2: Z clear
    {"it_itttt_4", 5, kAll, 1},              // addeq r5, #2: skipped
    {"it_branch_cmp", 1, kAll, 10},          // moveq r1, #99: skipped
    {"it_branch", kXpsr, kXpsrZ, kXpsrZ},    // cmp
    {"it_branch_add", 2, kAll, 11},          // itt eq
    {"it_branch_b", 2, kAll, 12},            // addeq r2, #1
    {"it_branch_target", 2, kAll, 12},       // beq: taken
    {"it_nobranch", kXpsr, kXpsrZ, kXpsrZ},  // cmp
    {"it_nobranch_add", 3, kAll, 1},         // ite eq
    {"it_nobranch_b", 3, kAll, 5},           // addeq r3, #4
    {"it_nobranch_next", 3, kAll, 5},        // bne: skipped
    {"it_nobranch_target", 0, kAll, 22},     // adds r0, r1, r2
};

std::unique_ptr<Simulator> at_breakpoint(const std::string& symbol) {
  auto sim = f411test::load(kStepImage);
  const uint32_t at = address_of(*sim, symbol) & ~1u;
  sim->add_breakpoint(at);
  const RunResult r = sim->run(until(1 * f411::kPsPerS));
  EXPECT_EQ(r.reason, StopReason::kBreakpoint) << symbol << ": " << sim->halt_reason();
  EXPECT_EQ(sim->pc(), at);
  sim->remove_breakpoint(at);
  return sim;
}

RunLimits one_step() {
  RunLimits l = until(1 * f411::kPsPerS);
  l.step = true;
  return l;
}

TEST(SingleStep, ItBlocksStepOneInstructionAtATimeWithTheirConditions) {
  bounded([] {
    auto sim = at_breakpoint("it_ite_cmp");
    for (std::size_t i = 0; i < std::size(kItSteps); ++i) {
      const Step& s = kItSteps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1) + " to " + s.pc);
      const RunResult r = sim->run(one_step());
      ASSERT_EQ(r.reason, StopReason::kStep);
      ASSERT_EQ(sim->pc(), address_of(*sim, s.pc) & ~1u)
          << "at " << hex(sim->pc()) << " in " << sim->function_at(sim->pc());
      EXPECT_EQ(core(*sim, s.reg) & s.mask, s.value) << "register " << s.reg;
    }
    // The rest runs on as without steps.
    const RunResult r = sim->run(until(1 * f411::kPsPerS));
    expect_exit(*sim, r, 0);
    auto plain = f411test::load(kStepImage);
    expect_exit(*plain, plain->run(until(1 * f411::kPsPerS)), 0);
    EXPECT_EQ(variable(*sim, "it_result"), variable(*plain, "it_result"));
    EXPECT_EQ(variable(*plain, "it_result"), 10u + 12u + 5u + 0x101u + 1u);
  });
}

TEST(SingleStep, BreakpointsInsideItBlocksStopWithTheBlockState) {
  bounded([] {
    // Breakpoints on executed and skipped instructions inside IT blocks: the
    // run stops before each, with what ran before it, and then runs on with
    // the block's conditions (the result is that of an undisturbed run).
    auto sim = f411test::load(kStepImage);
    const struct {
      const char* symbol;
      int reg;
      uint32_t value;  // before the instruction
    } stops[] = {
        {"it_ite_else", 1, 10},   // movne r1, #20: skipped; moveq ran
        {"it_itete_3", 3, 1},     // addeq.w r4, r3, #0x100
        {"it_itete_4", 4, 0x101}, // movne r4, #3: skipped
    };
    for (const auto& st : stops) sim->add_breakpoint(address_of(*sim, st.symbol) & ~1u);
    for (const auto& st : stops) {
      SCOPED_TRACE(st.symbol);
      const RunResult r = sim->run(until(1 * f411::kPsPerS));
      ASSERT_EQ(r.reason, StopReason::kBreakpoint);
      EXPECT_EQ(sim->pc(), address_of(*sim, st.symbol) & ~1u);
      EXPECT_EQ(core(*sim, st.reg), st.value);
      EXPECT_NE(core(*sim, kXpsr) & 0x0600FC00u, 0u) << "inside an IT block";
    }
    const RunResult r = sim->run(until(1 * f411::kPsPerS));
    expect_exit(*sim, r, 0);
    EXPECT_EQ(variable(*sim, "it_result"), 10u + 12u + 5u + 0x101u + 1u);
    EXPECT_TRUE(sim->faults_seen().empty());
  });
}

TEST(SingleStep, GdbStepiFollowsTheSameItBlock) {
  bounded([] {
    GdbServerProcess server("--gdb 0 --quiet --time 20s " + image(kStepImage));
    ASSERT_GT(server.port(), 0) << server.first_line();
    RspClient gdb(server.port());
    ASSERT_TRUE(gdb.connected());
    const Simulator elf(image(kStepImage));
    char z[48];
    std::snprintf(z, sizeof z, "0,%x,2", address_of(elf, "it_ite_cmp") & ~1u);
    ASSERT_EQ(gdb.request(std::string("Z") + z).value_or("(no reply)"), "OK");
    const std::optional<std::string> stop = gdb.request("c");
    ASSERT_TRUE(stop && is_stop_reply(*stop)) << stop.value_or("(no reply)");
    // As gdb does, the breakpoint is out while stepping.
    ASSERT_EQ(gdb.request(std::string("z") + z).value_or("(no reply)"), "OK");
    // The first blocks of the table: ITE, ITETE and ITTTT.
    for (std::size_t i = 0; i < 17; ++i) {
      const Step& s = kItSteps[i];
      SCOPED_TRACE("stepi " + std::to_string(i + 1) + " to " + s.pc);
      const std::optional<std::string> r = gdb.request("s");
      ASSERT_TRUE(r && is_stop_reply(*r)) << r.value_or("(no reply)");
      const std::optional<uint32_t> pc = gdb.reg(kPc);
      ASSERT_TRUE(pc.has_value());
      ASSERT_EQ(*pc, address_of(elf, s.pc) & ~1u) << "at " << hex(*pc);
      const std::optional<uint32_t> v = gdb.reg(s.reg);
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(*v & s.mask, s.value) << "register " << s.reg;
    }
    gdb.send("k");
  });
}

TEST(SingleStep, StepsThroughDoubleDivisionAsTheUndisturbedRun) {
  bounded([] {
    // The undisturbed run: to the call, then to its return address.
    auto plain = at_breakpoint("__aeabi_ddiv");
    const uint32_t return_address = core(*plain, kLr) & ~1u;
    const uint64_t instructions_at_call = plain->instructions();
    plain->add_breakpoint(return_address);
    ASSERT_EQ(plain->run(until(1 * f411::kPsPerS)).reason, StopReason::kBreakpoint);
    ASSERT_EQ(plain->pc(), return_address);
    const uint64_t executed = plain->instructions() - instructions_at_call;

    // The same call one step at a time.
    auto stepped = at_breakpoint("__aeabi_ddiv");
    ASSERT_EQ(core(*stepped, kLr) & ~1u, return_address);
    uint64_t steps = 0;
    bool entered_hardfault = false;
    while (stepped->pc() != return_address && steps < 100000) {
      const RunResult r = stepped->run(one_step());
      ++steps;
      ASSERT_EQ(r.reason, StopReason::kStep) << "step " << steps;
      if (stepped->ipsr() == kHardFaultException ||
          stepped->function_at(stepped->pc()) == "HardFault_Handler")
        entered_hardfault = true;
      if (entered_hardfault) break;
    }
    EXPECT_FALSE(entered_hardfault) << "HardFault after step " << steps;
    EXPECT_TRUE(stepped->faults_seen().empty()) << stepped->faults_seen().front();
    EXPECT_EQ(reg(*stepped, "SCB.CFSR"), 0u);
    ASSERT_EQ(stepped->pc(), return_address) << "after " << steps << " steps";
    EXPECT_EQ(steps, executed) << "steps against instructions of the undisturbed run";

    for (int n = 0; n <= kXpsr; ++n)
      EXPECT_EQ(hex(core(*stepped, n)), hex(core(*plain, n))) << "core register " << n;
    // r1:r0 is the quotient, as the host divides.
    const double expected = 1.0 / 3.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &expected, sizeof bits);
    EXPECT_EQ(hex(core(*stepped, 0)), hex(static_cast<uint32_t>(bits)));
    EXPECT_EQ(hex(core(*stepped, 1)), hex(static_cast<uint32_t>(bits >> 32)));
  });
}

// ---- WFI ----------------------------------------------------------------------

const char kWfiImage[] = "core/core_wfi_sleep";
constexpr uint64_t kTickCycles = 160000;  // SysTick period of wfi_sleep.S
constexpr uint64_t ns_of_cycles(uint64_t cycles) { return cycles * 1000 / 16; }  // HSI 16 MHz
// Entry, the handler and the return, with room: SysTick's own time.
constexpr uint64_t kSlackCycles = 320;

TEST(WfiSleep, SleepsUntilTheTickAndWithPrimaskWakesWithItPending) {
  bounded([] {
    auto sim = f411test::load(kWfiImage);
    for (const char* label : {"wfi_systick_on", "wfi_woke", "wfi_masked_woke", "wfi_unmasked"})
      sim->add_breakpoint(address_of(*sim, label) & ~1u);
    auto run_to = [&](const char* label) {
      const RunResult r = sim->run(until(1 * f411::kPsPerS));
      EXPECT_EQ(r.reason, StopReason::kBreakpoint) << label;
      EXPECT_EQ(sim->pc(), address_of(*sim, label) & ~1u)
          << label << ": at " << hex(sim->pc()) << " in " << sim->function_at(sim->pc());
      return sim->time_ns();
    };
    const uint64_t start = run_to("wfi_systick_on");
    EXPECT_EQ(variable(*sim, "wfi_ticks"), 0u);

    // PRIMASK clear: the core sleeps until the tick and takes it.
    const uint64_t woke = run_to("wfi_woke");
    EXPECT_EQ(variable(*sim, "wfi_ticks"), 1u) << "the handler did not run before the wake";
    EXPECT_GE(woke - start, ns_of_cycles(kTickCycles));
    EXPECT_LE(woke - start, ns_of_cycles(kTickCycles + kSlackCycles));

    // PRIMASK set: the core wakes when the next tick pends, the handler waits.
    const uint64_t masked_woke = run_to("wfi_masked_woke");
    EXPECT_TRUE(sim->primask());
    EXPECT_EQ(variable(*sim, "wfi_ticks"), 1u) << "the handler ran with PRIMASK set";
    EXPECT_TRUE(load_word(*sim, 0xE000ED04) & kIcsrPendstset) << "SysTick not pending";
    EXPECT_GE(masked_woke - start, ns_of_cycles(2 * kTickCycles));
    EXPECT_LE(masked_woke - start, ns_of_cycles(2 * kTickCycles + kSlackCycles));

    // cpsie i takes it at once.
    run_to("wfi_unmasked");
    EXPECT_EQ(variable(*sim, "wfi_ticks"), 2u);

    expect_exit(*sim, sim->run(until(1 * f411::kPsPerS)), 0);
    // What the image saw itself.
    EXPECT_EQ(variable(*sim, "wfi_seen", 2), 1u) << "ticks after WFI";
    EXPECT_TRUE(variable(*sim, "wfi_seen", 3) & kSystCsrCountflag) << "COUNTFLAG after WFI";
    EXPECT_EQ(variable(*sim, "wfi_seen", 5), 1u) << "ticks after the masked WFI";
    EXPECT_TRUE(variable(*sim, "wfi_seen", 6) & kIcsrPendstset) << "ICSR after the masked WFI";
    EXPECT_EQ(variable(*sim, "wfi_seen", 7), 2u) << "ticks after cpsie i";
  });
}

TEST(WfiSleep, CycleCounterCountsTheSleptCycles) {
  bounded([] {
    auto sim = f411test::load(kWfiImage);
    expect_exit(*sim, sim->run(until(1 * f411::kPsPerS)), 0);
    const uint32_t at_start = variable(*sim, "wfi_seen", 0);
    const uint32_t after_wfi = variable(*sim, "wfi_seen", 1) - at_start;
    const uint32_t after_masked_wfi = variable(*sim, "wfi_seen", 4) - at_start;
    const uint32_t first_tick = variable(*sim, "wfi_tick_cyccnt", 0) - at_start;
    const uint32_t second_tick = variable(*sim, "wfi_tick_cyccnt", 1) - at_start;
    EXPECT_GE(first_tick, kTickCycles);
    EXPECT_LE(first_tick, kTickCycles + kSlackCycles);
    EXPECT_GT(after_wfi, first_tick);
    EXPECT_LE(after_wfi, kTickCycles + kSlackCycles);
    EXPECT_GE(after_masked_wfi, 2 * kTickCycles);
    EXPECT_LE(after_masked_wfi, 2 * kTickCycles + kSlackCycles);
    EXPECT_GT(second_tick, after_masked_wfi) << "the second tick is taken after cpsie i";
  });
}

// ---- floating-point context ----------------------------------------------------

struct FpContextCase {
  const char* image;
  uint32_t fpccr;  // written before any FP instruction
  bool aspen;
  bool lspen;
};
const FpContextCase kFpContextCases[] = {
    {"core/core_fp_lazy", 0xC0000000u, true, true},
    {"core/core_fp_eager", 0x80000000u, true, false},
    {"core/core_fp_no_aspen", 0u, false, false},
};

// 1.0f / 3.0f on the host in a rounding mode, as bits.
uint32_t third(int rounding) {
  const int saved = std::fegetround();
  std::fesetround(rounding);
  volatile float one = 1.0f, three = 3.0f;
  volatile float q = one / three;
  std::fesetround(saved);
  const float result = q;
  uint32_t bits;
  std::memcpy(&bits, &result, sizeof bits);
  return bits;
}

TEST(FpContext, AspenFpdscrAndLazyStackingAcrossPendSv) {
  bounded([] {
    for (const FpContextCase& c : kFpContextCases) {
      SCOPED_TRACE(c.image);
      auto sim = f411test::load(c.image);
      expect_exit(*sim, sim->run(until(1 * f411::kPsPerS)), 0);
      EXPECT_TRUE(sim->faults_seen().empty()) << sim->faults_seen().front();
      ASSERT_EQ(variable(*sim, "fp_fpccr_written"), c.fpccr);
      auto pattern = [&](uint32_t i) { return variable(*sim, "fp_thread_pattern", i); };
      const uint32_t thread_fpscr = variable(*sim, "fp_thread_fpscr_before");
      const bool lazy = c.aspen && c.lspen;

      // FP instructions set CONTROL.FPCA only with ASPEN, and the frame
      // holds the FP registers only then.
      EXPECT_EQ(variable(*sim, "fp_control_after_fp") & kControlFpca, c.aspen ? kControlFpca : 0u);
      EXPECT_EQ(hex(variable(*sim, "fp_exc_return")), hex(c.aspen ? 0xFFFFFFE9u : 0xFFFFFFF9u));

      // At entry, before the handler's first FP instruction.
      const uint32_t frame = variable(*sim, "fp_frame");
      const uint32_t fpccr = variable(*sim, "fp_fpccr_at_entry");
      EXPECT_EQ(fpccr & kFpccrLspact, lazy ? kFpccrLspact : 0u) << "FPCCR " << hex(fpccr);
      if (lazy) {
        EXPECT_EQ(hex(variable(*sim, "fp_fpcar_at_entry")), hex(frame + 0x20));
      }
      if (c.aspen) {
        for (uint32_t i = 0; i < 16; ++i)
          EXPECT_EQ(hex(variable(*sim, "fp_slots_at_entry", i)), hex(lazy ? kFill : pattern(i)))
              << "S" << i << " slot at entry";
        EXPECT_EQ(hex(variable(*sim, "fp_slots_at_entry", 16)), hex(lazy ? kFill : thread_fpscr))
            << "FPSCR slot at entry";
        // After it: the thread's registers are in the frame.
        EXPECT_EQ(variable(*sim, "fp_fpccr_after_fp") & kFpccrLspact, 0u);
        for (uint32_t i = 0; i < 16; ++i)
          EXPECT_EQ(hex(variable(*sim, "fp_slots_after_fp", i)), hex(pattern(i)))
              << "S" << i << " slot after the handler's first FP instruction";
        EXPECT_EQ(hex(variable(*sim, "fp_slots_after_fp", 16)), hex(thread_fpscr));
      }

      // The handler's FP context is new: FPSCR's modes from FPDSCR (with
      // ASPEN), so it divides rounding towards zero.
      const uint32_t handler_modes = c.aspen ? kFpdscrWritten : thread_fpscr & kFpscrModeMask;
      EXPECT_EQ(hex(variable(*sim, "fp_handler_fpscr") & kFpscrModeMask), hex(handler_modes));
      EXPECT_EQ(hex(variable(*sim, "fp_handler_third")),
                hex(third(c.aspen ? FE_TOWARDZERO : FE_TONEAREST)));

      // Back in the thread: its registers and FPSCR as they were (the
      // handler clobbered S0-S15; without ASPEN nothing saves them).
      if (c.aspen) {
        for (uint32_t i = 0; i < 16; ++i)
          EXPECT_EQ(hex(variable(*sim, "fp_thread_after", i)), hex(pattern(i))) << "S" << i;
        EXPECT_EQ(hex(variable(*sim, "fp_thread_fpscr_after")), hex(thread_fpscr));
      }
      EXPECT_EQ(thread_fpscr & kFpscrModeMask, 0u);
      EXPECT_EQ(hex(variable(*sim, "fp_thread_third")), hex(third(FE_TONEAREST)));
    }
  });
}

}  // namespace
