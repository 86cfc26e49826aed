// The console (USART2) moved to DMA1: the usart/usart2_dma image receives six
// bytes from the ST-LINK bridge with stream 5 channel 4 and sends them back
// with stream 6 channel 4 through the FIFO. Its bytes reach f411sim's stdout
// and console log, back to back at one frame each, starting one frame after
// the last received byte (plus the few cycles the DMA and the core take);
// and a file or a pseudo-terminal given with --uart USART2=.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "devices/gpio.h"
#include "devices/nucleo_board.h"
#include "devices/usart.h"
#include "fake_soc.h"
#include "simulator.h"
#include "support.h"

namespace {

using f411test::image;
using f411test::temp_dir;

constexpr const char* kInput = "ABCDEF";
constexpr const char* kOutput = "pio\r\ndma ABCDEF\r\n";
constexpr uint64_t kInputAtMs = 2;
// USART2 at 115200 8N1 from PCLK1 42 MHz (BRR 0x16D), the bridge's 115200.
constexpr double kFrameNs = 10.0 * 0x16D * 1e9 / 42e6;
constexpr double kBridgeFrameNs = 10.0 * 1e9 / 115200;

TEST(ConsoleDma, Dma1Stream6CarriesTheConsoleToStdoutAtFrameTimes) {
  const std::string dir = temp_dir();
  const f411test::CommandResult r = f411test::run_f411sim(
      image("usart/usart2_dma") + " --time 1s --uart-input " + std::to_string(kInputAtMs) +
      "ms:" + kInput + " --console-log " + dir + "/console.log");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kOutput);
  const std::vector<f411test::ConsoleByte> log = f411test::read_console_log(dir + "/console.log");
  ASSERT_EQ(log.size(), std::string(kOutput).size());
  std::string logged;
  for (const auto& b : log) logged += static_cast<char>(b.byte);
  EXPECT_EQ(logged, kOutput);

  // "pio\r\n" by polling, then the DMA's twelve bytes, each one frame after
  // the one before: the stream refills the data register while a frame is
  // on the line.
  constexpr std::size_t kFirstDma = 5;
  for (std::size_t i = 1; i < log.size(); ++i) {
    if (i == kFirstDma) continue;
    EXPECT_NEAR(static_cast<double>(log[i].time_ns - log[i - 1].time_ns), kFrameNs, 2.0) << i;
  }
  // The last input byte is complete six bridge frames after it starts; the
  // first DMA byte leaves one frame after that and a few microseconds of
  // stream 5's completion seen by the core and stream 6 set up.
  const double rx_done_ns = kInputAtMs * 1e6 + 6 * kBridgeFrameNs;
  const double first = static_cast<double>(log[kFirstDma].time_ns);
  EXPECT_GT(first, rx_done_ns + kFrameNs);
  EXPECT_LT(first, rx_done_ns + kFrameNs + 10'000.0);
}

TEST(ConsoleDma, StreamsCompleteWithTheirFlagsAndInterrupt) {
  auto sim = f411test::load("usart/usart2_dma");
  std::string out;
  sim->on_console([&](uint64_t, uint8_t b) { out.push_back(static_cast<char>(b)); });
  sim->send_console(kInputAtMs * f411::kPsPerMs, kInput);
  const f411::RunResult res = sim->run(f411test::until(f411::kPsPerS));
  f411test::expect_exit(*sim, res, 0);
  EXPECT_EQ(out, kOutput);
  EXPECT_EQ(f411test::variable(*sim, "tx_irqs"), 1u);
  EXPECT_EQ(f411test::variable(*sim, "tx_ndtr_in_irq"), 0u);
  constexpr uint32_t kEn = 1u << 0, kTcif5 = 1u << 11, kTcif6 = 1u << 21;
  EXPECT_EQ(f411test::reg(*sim, "DMA1.S5CR") & kEn, 0u);
  EXPECT_EQ(f411test::reg(*sim, "DMA1.S6CR") & kEn, 0u);
  EXPECT_EQ(f411test::reg(*sim, "DMA1.S5NDTR"), 0u);
  // Stream 5's flag stays, stream 6's was cleared by its handler.
  EXPECT_EQ(f411test::reg(*sim, "DMA1.HISR") & (kTcif5 | kTcif6), kTcif5);
}

// The bridge's bytes reach USART2 through receive(): one frame of quiet line
// after the last gives IDLE and its interrupt (USART2 IRQ 38); the SR-then-DR
// read clears it.
TEST(ConsoleReceiver, IdleFollowsTheLastBridgeByteByOneFrame) {
  constexpr uint32_t kUe = 1u << 13, kRe = 1u << 2, kIdleie = 1u << 4;
  constexpr uint32_t kIdle = 1u << 4, kRxne = 1u << 5;
  f411test::FakeSoc soc;
  f411::Usart usart(soc, "USART2", true);
  soc.attach(usart);
  usart.reset();
  usart.write(f411::Usart::kBrr, 0x8B, 4);
  usart.write(f411::Usart::kCr1, kUe | kRe | kIdleie, 4);
  const uint64_t frame = usart.frame_time_ps();
  usart.receive('a');
  soc.advance(frame / 2);
  usart.receive('b');  // back to back: no IDLE between the two
  soc.advance(frame - 1);
  EXPECT_EQ(usart.read(f411::Usart::kSr, 4) & (kIdle | kRxne), kRxne);
  EXPECT_TRUE(soc.pended.empty());
  soc.advance(1);
  EXPECT_EQ(usart.read(f411::Usart::kSr, 4) & kIdle, kIdle);
  ASSERT_FALSE(soc.pended.empty());
  EXPECT_EQ(soc.pended.back(), 16 + 38);
  EXPECT_EQ(usart.read(f411::Usart::kDr, 4), uint32_t{'a'});  // 'b' overran
  EXPECT_EQ(usart.read(f411::Usart::kSr, 4) & kIdle, 0u);
}

// The bridge's terminal sends at USART2's format and the standard baud rate
// nearest USART2's (115200 8N1 while USART2 is off), at PCLK1 42 MHz; a rate
// far from every standard one is reported.
TEST(ConsoleBridge, TerminalFollowsUsart2sFormatAtTheNearestStandardRate) {
  constexpr uint32_t kUe = 1u << 13, kRe = 1u << 2, kM = 1u << 12, kPce = 1u << 10;
  constexpr uint32_t kTwoStop = 2u << 12, kRxne = 1u << 5;
  const struct {
    const char* what;
    uint32_t brr, cr1, cr2;
    uint64_t frame_ps;
    bool reported;
  } cases[] = {
      {"off", 0x16D, 0, 0, 10 * f411::kPsPerS / 115200, false},
      {"115097 baud 8N1", 0x16D, kUe | kRe, 0, 10 * f411::kPsPerS / 115200, false},
      {"9600 8N1", 0x1117, kUe | kRe, 0, 10 * f411::kPsPerS / 9600, false},
      {"57600 9 bits, 2 stop", 0x2D9, kUe | kRe | kM | kPce, kTwoStop, 12 * f411::kPsPerS / 57600,
       false},
      {"302158 baud", 0x8B, kUe | kRe, 0, 10 * f411::kPsPerS / 230400, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f411test::FakeSoc soc;
    f411::ClockTree clocks;
    clocks.pclk1_hz = 42000000;
    soc.set_clocks(clocks);
    f411::Gpio gpioa(soc, "GPIOA", 'A'), gpioc(soc, "GPIOC", 'C');
    f411::Usart usart2(soc, "USART2", true);
    f411::NucleoBoard board(soc, gpioa, gpioc, usart2);
    for (f411::Device* d : std::initializer_list<f411::Device*>{&gpioa, &gpioc, &usart2, &board}) {
      soc.attach(*d);
      d->reset();
    }
    gpioa.write(f411::Gpio::kModer, f411::Gpio::kAlternate << (2 * 3), 4);  // PA3: USART2_RX
    gpioa.write(f411::Gpio::kAfrl, 7u << (4 * 3), 4);
    usart2.write(f411::Usart::kBrr, c.brr, 4);
    usart2.write(f411::Usart::kCr2, c.cr2, 4);
    usart2.write(f411::Usart::kCr1, c.cr1, 4);
    board.send(0, {'x'});
    EXPECT_EQ(board.next_event_ps(), c.frame_ps);
    soc.advance(c.frame_ps);
    EXPECT_EQ(board.rx_pending(), 0u);
    EXPECT_EQ((usart2.read(f411::Usart::kSr, 4) & kRxne) != 0, (c.cr1 & kUe) != 0);
    const bool reported = std::any_of(soc.reports.begin(), soc.reports.end(), [](const auto& r) {
      return r.find("from the terminal's nearest rate 230400") != std::string::npos;
    });
    EXPECT_EQ(reported, c.reported);
  }
}

// --uart USART2=file:OUT,IN: the console's bytes in OUT (and on stdout), IN
// sent once the receiver is on, so none is lost while the image starts.
TEST(ConsoleLine, FileCarriesTheConsoleBothWays) {
  const std::string dir = temp_dir();
  { std::ofstream(dir + "/in", std::ios::binary) << kInput; }
  const f411test::CommandResult r = f411test::run_f411sim(
      image("usart/usart2_dma") + " --time 1s --uart USART2=file:" + dir + "/out," + dir + "/in");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(f411test::read_file(dir + "/out"), kOutput);
  EXPECT_EQ(r.out, kOutput);
  for (const char* bad : {"USART2=file:", "USART2=file:/tmp/o,/nonexistent/in", "USART2=tcp"}) {
    const f411test::CommandResult e =
        f411test::run_f411sim(image("usart/usart2_dma") + " --uart " + bad);
    EXPECT_EQ(e.exit_code, 2) << bad;
    EXPECT_EQ(f411test::lines_of(e.err).size(), 1u) << bad << ": " << e.err;
  }
  const f411test::CommandResult twice =
      f411test::run_f411sim(image("usart/usart2_dma") + " --pty --uart USART2=pty");
  EXPECT_EQ(twice.exit_code, 2);
  EXPECT_EQ(f411test::lines_of(twice.err).size(), 1u) << twice.err;
}

// --uart USART2=stdio: a pipe's bytes wait for the receiver, then reach the
// image; its bytes are on stdout as always.
TEST(ConsoleLine, StdinFeedsTheConsoleOnceTheReceiverIsOn) {
  const f411test::CommandResult r =
      f411test::run_command(std::string("printf ") + kInput + " | " + F411SIM_PATH + " " +
                            image("usart/usart2_dma") + " --time 1s --uart USART2=stdio");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kOutput);
}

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

// --uart USART2=pty: the path on stderr; the image's DMA streams carry what
// the terminal sends back to it.
TEST(ConsoleLine, PseudoTerminalCarriesTheConsoleBothWays) {
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  const std::string elf = image("usart/usart2_dma");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(err_pipe[1], STDERR_FILENO);
    close(err_pipe[0]);
    close(err_pipe[1]);
    execl(F411SIM_PATH, F411SIM_PATH, elf.c_str(), "--quiet", "--realtime", "--time", "20s",
          "--uart", "USART2=pty", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err_pipe[1]);
  std::string err;
  bool ok = ReadUntil(err_pipe[0], err, "\n");
  std::smatch m;
  const std::string first = err.substr(0, err.find('\n'));
  ok = ok && std::regex_match(first, m, std::regex("f411sim: USART2 on (/dev/pts/[0-9]+)"));
  EXPECT_TRUE(ok) << err;
  const int fd = ok ? open(m[1].str().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) : -1;
  if (fd >= 0) {
    termios t{};
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    cfmakeraw(&t);
    EXPECT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    std::string got;
    EXPECT_TRUE(ReadUntil(fd, got, "pio\r\n")) << got;
    EXPECT_EQ(write(fd, kInput, 6), 6);
    EXPECT_TRUE(ReadUntil(fd, got, kOutput)) << got;
    EXPECT_EQ(got, kOutput);
  }
  int status = 0;
  if (fd < 0) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (fd >= 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;  // ends after its last byte
    close(fd);
  }
  close(err_pipe[0]);
}

}  // namespace
