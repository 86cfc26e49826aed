// USART1, USART2 and USART6: the usart_* images (tests/target/usart) echo what they
// receive, or move it with DMA, through a file and a pseudo-terminal at
// several baud rates and frame formats (USART2 through the ST-LINK bridge);
// frame timing from BRR and the kernel clock;
// parity, framing, noise, IDLE and break flags as the line drives them; a
// break sent with SBK and the pins checked through their alternate
// functions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "devices/usart.h"
#include "fake_soc.h"
#include "simulator.h"
#include "support.h"

namespace {

using f411test::image;
using f411test::read_file;
using f411test::temp_dir;

struct LineCase {
  const char* image;  // under usart/
  const char* usart;
  const char* input;    // what the peer sends
  uint32_t brr;         // at PCLK2 84 MHz (USART2: PCLK1 42 MHz)
  unsigned frame_bits;  // start + data (parity included) + stop
};
const LineCase kLines[] = {
    {"usart_1_pa_8n1", "USART1", "hello.", 0x2D9, 10},    // 115200 8N1, PA9/PA10
    {"usart_1_pb_9e1", "USART1", "parity.", 0x5B2, 11},   // 57600, 8 data + even, PB6/PB7
    {"usart_6_pa_8o2", "USART6", "odd 7.", 0x16D, 11},    // 230400, 7 data + odd, 2 stop, PA11/PA12
    {"usart_6_pc_dma", "USART6", "DMA6-rx!", 0x2D9, 10},  // DMA both ways, PC6/PC7
    {"usart_1_pa_dma", "USART1", "dma1 in.", 0x2D9, 10},  // DMA both ways, PA9/PA10
    {"usart_6_pa_dma_9e1", "USART6", "dma 9e1!", 0x5B2, 11},  // DMA, 57600 8 data + even
    {"usart_1_pb_dma_7o2", "USART1", "7o2 dma.", 0x16D, 11},  // DMA, 230400 7 data + odd, 2 stop
    // USART2 through the ST-LINK bridge, its line at USART2's format.
    {"usart_2_pa_9600", "USART2", "slow 96.", 0x1117, 10},    // 9600 8N1
    {"usart_2_pa_dma_9e1", "USART2", "dma 9e1!", 0x2D9, 11},  // DMA, 57600 8 data + even
    {"usart_2_pa_dma_7o2", "USART2", "7o2 dma.", 0xB6, 11},   // DMA, 230400 7 data + odd, 2 stop
};

bool IsConsole(const LineCase& c) { return std::string(c.usart) == "USART2"; }

std::string Expected(const LineCase& c) { return std::string("ok\r\n") + c.input; }

class UsartLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(UsartLine, EchoesThroughAFile) {
  const LineCase& c = GetParam();
  const std::string dir = temp_dir();
  { std::ofstream(dir + "/in", std::ios::binary) << c.input; }
  const f411test::CommandResult r =
      f411test::run_f411sim(image(std::string("usart/") + c.image) + " --quiet --time 2s --uart " +
                            c.usart + "=file:" + dir + "/out," + dir + "/in");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_file(dir + "/out"), Expected(c));
}

// f411sim in the background with its stderr on a pipe.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args) {
    int p[2];
    if (pipe(p) != 0) return;
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    std::string program = F411SIM_PATH;
    argv.push_back(program.data());
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(p[1], STDERR_FILENO);
      close(p[0]);
      close(p[1]);
      execv(F411SIM_PATH, argv.data());
      _exit(127);
    }
    close(p[1]);
    err_ = p[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
  }
  int err_fd() const { return err_; }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
};

// Reads from fd until `text` holds `want` or 20 s pass.
bool ReadUntil(int fd, std::string& text, const std::string& want) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (text.find(want) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      return false;
    }
  }
  return true;
}

TEST_P(UsartLine, EchoesThroughAPseudoTerminal) {
  const LineCase& c = GetParam();
  Child sim({image(std::string("usart/") + c.image), "--quiet", "--realtime", "--time", "20s",
             "--uart", std::string(c.usart) + "=pty"});
  std::string err;
  ASSERT_TRUE(ReadUntil(sim.err_fd(), err, "\n")) << err;
  std::smatch m;
  const std::string first = err.substr(0, err.find('\n'));
  ASSERT_TRUE(std::regex_match(
      first, m, std::regex(std::string("f411sim: ") + c.usart + " on (/dev/pts/[0-9]+)")))
      << err;
  const int fd = open(m[1].str().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0) << m[1];
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  cfmakeraw(&t);
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
  std::string got;
  EXPECT_TRUE(ReadUntil(fd, got, "ok\r\n")) << got;
  const std::string input = c.input;
  ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  EXPECT_TRUE(ReadUntil(fd, got, Expected(c))) << got;
  EXPECT_EQ(got, Expected(c));
  EXPECT_EQ(sim.wait(), 0) << err;  // the image ends after the last byte
  close(fd);
}

// --uart NAME=stdio: a pipe's bytes wait for the receiver, the USART's bytes
// go to stdout (USART2's as the console; the others' with the console kept
// off stdout by --quiet).
TEST_P(UsartLine, EchoesThroughStandardInputAndOutput) {
  const LineCase& c = GetParam();
  const f411test::CommandResult r = f411test::run_command(
      std::string("printf '") + c.input + "' | " + F411SIM_PATH + " " +
      image(std::string("usart/") + c.image) + (IsConsole(c) ? "" : " --quiet") +
      " --time 2s --uart " + c.usart + "=stdio");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, Expected(c));
}

INSTANTIATE_TEST_SUITE_P(Images, UsartLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.image); });

// Back to back, each greeting byte ends one frame after the last: frame
// bits x BRR cycles of PCLK2 (84 MHz), of PCLK1 (42 MHz) for USART2.
TEST(UsartTiming, GreetingFramesFollowBrrAndFormat) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.image);
    auto sim = f411test::load(std::string("usart/") + c.image);
    std::vector<uint64_t> t_ns;
    if (IsConsole(c))
      sim->on_console([&](uint64_t t, uint8_t) { t_ns.push_back(t); });
    else
      sim->on_uart(c.usart, [&](uint64_t t, int) { t_ns.push_back(t); });
    sim->run(f411test::until(20 * f411::kPsPerMs));
    ASSERT_EQ(t_ns.size(), 4u);
    const double frame_ns = 1e9 * c.frame_bits * c.brr / (IsConsole(c) ? 42e6 : 84e6);
    for (std::size_t i = 2; i < t_ns.size(); ++i)
      EXPECT_NEAR(static_cast<double>(t_ns[i] - t_ns[i - 1]), frame_ns, 1.0) << i;
  }
}

// The line driven with errors: each flag as SR shows it to the image, which
// still echoes the data; a pause gives IDLE; a break gives FE and, with
// LINEN, LBD, and reads as a zero word.
TEST(UsartLineErrors, FlagsFollowTheLine) {
  constexpr uint32_t kPe = 1u << 0, kFe = 1u << 1, kNf = 1u << 2, kIdle = 1u << 4, kLbd = 1u << 8;
  using Frame = f411::Simulator::UartFrame;
  const struct {
    const char* what;
    const char* image;
    std::vector<Frame> frames;
    uint32_t flags;
    std::string echo;
  } cases[] = {
      {"parity", "usart_1_pb_9e1", {{'p', true}, {'.'}}, kPe, "p."},
      {"framing", "usart_1_pa_8n1", {{'f', false, true}, {'.'}}, kFe, "f."},
      {"noise", "usart_6_pa_8o2", {{'n', false, false, true}, {'.'}}, kNf, "n."},
      {"clean", "usart_1_pb_9e1", {{'o'}, {'k'}, {'.'}}, 0, "ok."},
      {"break without LIN",
       "usart_1_pa_8n1",
       {{0, false, false, false, true}, {'.'}},
       kFe,
       std::string(1, '\0') + "."},
      {"break with LIN",
       "usart_1_pb_lin",
       {{0, false, false, false, true}, {'.'}},
       kFe | kLbd,
       std::string(1, '\0') + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sim = f411test::load(std::string("usart/") + c.image);
    const std::string usart = c.image[6] == '1' ? "USART1" : "USART6";
    std::string out;
    sim->on_uart(usart, [&](uint64_t, int b) { out.push_back(static_cast<char>(b)); });
    sim->uart_send_frames(usart, 0, c.frames);
    ASSERT_EQ(sim->run(f411test::until(f411::kPsPerS)).reason, f411::StopReason::kSemihostExit);
    EXPECT_EQ(f411test::variable(*sim, "sr_seen") & ~kIdle, c.flags);
    EXPECT_EQ(out, "ok\r\n" + c.echo);
  }
  // IDLE: a frame's time of quiet line after a frame, before the next.
  auto sim = f411test::load("usart/usart_1_pa_8n1");
  sim->uart_send("USART1", 0, {'a'});
  sim->uart_send("USART1", 5 * f411::kPsPerMs, {'.'});
  ASSERT_EQ(sim->run(f411test::until(f411::kPsPerS)).reason, f411::StopReason::kSemihostExit);
  EXPECT_EQ(f411test::variable(*sim, "sr_seen"), kIdle);
}

TEST(UsartLine, UnknownLineNamesAreRefused) {
  auto sim = f411test::load("usart/usart_1_pa_8n1");
  EXPECT_THROW(sim->uart_send("USART2", 0, {'x'}), std::invalid_argument);
  const f411test::CommandResult r =
      f411test::run_f411sim(image("usart/usart_1_pa_8n1") + " --uart USART3=pty");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(f411test::lines_of(r.err).size(), 1u) << r.err;
  EXPECT_NE(r.err.find("USART3"), std::string::npos) << r.err;
  for (const char* bad : {"USART1=tcp", "USART1=file:", "USART1=file:/tmp/o,/nonexistent/in"}) {
    const f411test::CommandResult e =
        f411test::run_f411sim(image("usart/usart_1_pa_8n1") + " --uart " + bad);
    EXPECT_EQ(e.exit_code, 2) << bad;
    EXPECT_EQ(f411test::lines_of(e.err).size(), 1u) << bad << ": " << e.err;
  }
}

// ---- the device alone ----------------------------------------------------

struct UsartRig {
  f411test::FakeSoc soc;
  f411::Usart usart{soc, "USART6", false};
  std::vector<std::pair<uint64_t, int>> sent;
  UsartRig() {
    soc.attach(usart);
    usart.reset();
    usart.on_transmit = [this](int b) { sent.emplace_back(soc.now_ps(), b); };
    usart.write(f411::Usart::kBrr, 0x8B, 4);  // 16 MHz PCLK2: 115108 baud
  }
};

// SBK: a break after the frame under way, then SBK clears by itself.
TEST(UsartBreak, SbkSendsABreakAfterTheFrame) {
  constexpr uint32_t kUeTe = 1u << 13 | 1u << 3, kSbk = 1u << 0;
  UsartRig rig;
  rig.usart.write(f411::Usart::kCr1, kUeTe, 4);
  rig.usart.write(f411::Usart::kDr, 'x', 4);
  rig.usart.write(f411::Usart::kCr1, kUeTe | kSbk, 4);
  rig.soc.advance(f411::kPsPerMs);
  const uint64_t frame = rig.usart.frame_time_ps();
  ASSERT_EQ(rig.sent.size(), 2u);
  EXPECT_EQ(rig.sent[0], std::make_pair(frame, int{'x'}));
  EXPECT_EQ(rig.sent[1], std::make_pair(2 * frame, -1));
  EXPECT_EQ(rig.usart.read(f411::Usart::kCr1, 4) & kSbk, 0u);
}

// With LINEN the break is 13 low bits and the high bit after them: 14 bit
// times of 139 PCLK2 cycles at 16 MHz.
TEST(UsartBreak, LinBreakLastsThirteenBitsAndItsStopBit) {
  constexpr uint32_t kUeTe = 1u << 13 | 1u << 3, kSbk = 1u << 0, kLinen = 1u << 14;
  UsartRig rig;
  rig.usart.write(f411::Usart::kCr2, kLinen, 4);
  rig.usart.write(f411::Usart::kCr1, kUeTe | kSbk, 4);
  rig.usart.write(f411::Usart::kDr, 'y', 4);
  rig.soc.advance(f411::kPsPerMs);
  const uint64_t lin_break = (14ull * 139 * f411::kPsPerS + 8000000) / 16000000;
  ASSERT_EQ(rig.sent.size(), 2u);
  EXPECT_EQ(rig.sent[0], std::make_pair(lin_break, -1));
  EXPECT_EQ(rig.sent[1], std::make_pair(lin_break + rig.usart.frame_time_ps(), int{'y'}))
      << "the byte waiting in DR follows";
}

// USART6 reaches its peer only through PA11/PC6 in AF8 (TX) and PA12/PC7
// (RX); elsewhere its bytes are lost, reported once.
TEST(UsartPins, AlternateFunctionsDecideWhatReachesThePeer) {
  constexpr uint32_t kUeTeRe = 1u << 13 | 1u << 3 | 1u << 2, kRxne = 1u << 5;
  const struct {
    char port;
    int pin, af;
    bool tx, rx;
  } cases[] = {
      {'A', 11, 8, true, false}, {'C', 6, 8, true, false},   {'A', 12, 8, false, true},
      {'C', 7, 8, false, true},  {'A', 11, 7, false, false}, {'B', 6, 8, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.port) + std::to_string(c.pin) + " AF" + std::to_string(c.af));
    UsartRig rig;
    rig.usart.pin_function = [&](char port, int pin) {
      return port == c.port && pin == c.pin ? c.af : -1;
    };
    rig.usart.write(f411::Usart::kCr1, kUeTeRe, 4);
    rig.usart.write(f411::Usart::kDr, 'y', 4);
    rig.usart.line_send(0, {{'z'}});
    rig.soc.advance(f411::kPsPerMs);
    EXPECT_EQ(rig.sent.size(), c.tx ? 1u : 0u);
    EXPECT_EQ((rig.usart.read(f411::Usart::kSr, 4) & kRxne) != 0, c.rx);
    EXPECT_EQ(rig.soc.reports.size(), (c.tx ? 0u : 1u) + (c.rx ? 0u : 1u));
  }
}

// Each flag with its enable bit pends the USART's own interrupt (USART1
// IRQ 37, USART2 IRQ 38, USART6 IRQ 71); with the enable bit clear, nothing.
TEST(UsartInterrupts, EachFlagPendsTheUsartsLine) {
  constexpr uint32_t kUe = 1u << 13, kTe = 1u << 3, kRe = 1u << 2;
  constexpr uint32_t kIdleie = 1u << 4, kRxneie = 1u << 5, kTcie = 1u << 6, kTxeie = 1u << 7,
                     kPeie = 1u << 8, kPce = 1u << 10;
  constexpr uint32_t kLbdie = 1u << 6, kLinen = 1u << 14, kEie = 1u << 0, kDmar = 1u << 6;
  using Frame = f411::Usart::LineFrame;
  const struct {
    const char* what;
    uint32_t cr1, cr2, cr3;  // the enable bits (UE, TE, RE always on)
    bool send;               // a byte written to DR
    std::vector<Frame> line;
  } cases[] = {
      {"TXE", kTxeie, 0, 0, false, {}},
      {"TC", kTcie, 0, 0, true, {}},
      {"RXNE", kRxneie, 0, 0, false, {{'a'}}},
      {"ORE", kRxneie, 0, 0, false, {{'a'}, {'b'}}},
      {"IDLE", kIdleie, 0, 0, false, {{'a'}}},
      {"PE", kPeie | kPce, 0, 0, false, {{'a', true}}},
      {"LBD", 0, kLbdie | kLinen, 0, false, {{0, false, false, false, true}}},
      {"FE with EIE and DMAR", 0, 0, kEie | kDmar, false, {{'a', false, true}}},
      {"NF with EIE and DMAR", 0, 0, kEie | kDmar, false, {{'a', false, false, true}}},
  };
  for (const char* name : {"USART1", "USART2", "USART6"}) {
    const std::string n = name;
    const int exception = 16 + (n == "USART1" ? 37 : n == "USART2" ? 38 : 71);
    for (const auto& c : cases) {
      for (const bool enabled : {true, false}) {
        SCOPED_TRACE(std::string(name) + " " + c.what + (enabled ? " enabled" : " disabled"));
        f411test::FakeSoc soc;
        f411::Usart usart(soc, name, false);
        soc.attach(usart);
        usart.reset();
        usart.write(f411::Usart::kBrr, 0x8B, 4);
        usart.write(f411::Usart::kCr2, enabled ? c.cr2 : c.cr2 & kLinen, 4);
        usart.write(f411::Usart::kCr3, enabled ? c.cr3 : c.cr3 & kDmar, 4);
        usart.write(f411::Usart::kCr1, kUe | kTe | kRe | (enabled ? c.cr1 : c.cr1 & kPce), 4);
        if (c.send) usart.write(f411::Usart::kDr, 'x', 4);
        usart.line_send(0, c.line);
        soc.advance(f411::kPsPerMs);
        const auto pends = std::count(soc.pended.begin(), soc.pended.end(), exception);
        if (enabled) {
          EXPECT_GT(pends, 0);
        } else {
          EXPECT_EQ(pends, 0);
        }
        for (int other : soc.pended) EXPECT_EQ(other, exception);
      }
    }
  }
}

// Half-duplex (HDSEL): one wire on the TX pin. The receiver hears the
// USART's own frame as it leaves, and a peer's frame through the TX pin
// alone (the RX pin is not in its alternate function here). Without HDSEL
// the same set-up hears neither: the peer's frame is lost, reported once.
TEST(UsartHalfDuplex, OneWireCarriesBothWays) {
  constexpr uint32_t kUeTeRe = 1u << 13 | 1u << 3 | 1u << 2, kRxne = 1u << 5, kHdsel = 1u << 3;
  constexpr uint32_t kM = 1u << 12, kPce = 1u << 10, kPs = 1u << 9;
  const struct {
    const char* usart;
    char port;
    int pin, af;
    uint32_t format;  // CR1 M, PCE, PS
    uint32_t data_mask;
  } cases[] = {
      {"USART1", 'A', 9, 7, 0, 0xFF},
      {"USART1", 'B', 6, 7, kM | kPce, 0xFF},
      {"USART6", 'C', 6, 8, 0, 0xFF},
      {"USART6", 'A', 11, 8, kPce | kPs, 0x7F},
  };
  for (const auto& c : cases) {
    for (const bool hdsel : {true, false}) {
      SCOPED_TRACE(std::string(c.usart) + " " + c.port + std::to_string(c.pin) +
                   (hdsel ? " half-duplex" : " full-duplex"));
      f411test::FakeSoc soc;
      f411::Usart usart(soc, c.usart, false);
      soc.attach(usart);
      usart.reset();
      std::vector<int> sent;
      usart.on_transmit = [&](int b) { sent.push_back(b); };
      usart.pin_function = [&](char port, int pin) {
        return port == c.port && pin == c.pin ? c.af : -1;
      };
      usart.write(f411::Usart::kBrr, 0x8B, 4);
      usart.write(f411::Usart::kCr3, hdsel ? kHdsel : 0, 4);
      usart.write(f411::Usart::kCr1, kUeTeRe | c.format, 4);
      usart.write(f411::Usart::kDr, 'h', 4);
      const uint64_t frame = usart.frame_time_ps();
      soc.advance(frame);
      EXPECT_EQ(sent, std::vector<int>{'h'});
      const uint32_t sr = usart.read(f411::Usart::kSr, 4);
      if (hdsel) {
        ASSERT_TRUE(sr & kRxne);
        EXPECT_EQ(usart.read(f411::Usart::kDr, 4) & c.data_mask, uint32_t{'h'} & c.data_mask);
      } else {
        EXPECT_FALSE(sr & kRxne);
      }
      usart.line_send(soc.now_ps(), {{'p'}});
      soc.advance(2 * frame);
      EXPECT_EQ((usart.read(f411::Usart::kSr, 4) & kRxne) != 0, hdsel);
      if (hdsel) {
        EXPECT_EQ(usart.read(f411::Usart::kDr, 4) & c.data_mask, uint32_t{'p'} & c.data_mask);
        EXPECT_TRUE(soc.reports.empty()) << soc.reports.front();
      } else {
        ASSERT_EQ(soc.reports.size(), 1u);
        EXPECT_NE(soc.reports[0].find("input lost"), std::string::npos) << soc.reports[0];
      }
    }
  }
}

}  // namespace
