// Regressions of what the fuzz targets (tests/fuzz) found.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "../fuzz/fuzz_support.h"
#include "gdb_server.h"
#include "support.h"

namespace {

void ignore_signal(int) {}

// Sends one packet and returns what came back: the ack and the framed
// reply, or what arrived before 10 s passed (a bound against hanging).
std::string exchange(int fd, const std::string& packet, const std::string& expected) {
  if (::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size()))
    return "";
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

// The GDB server's fuzz target hung once its timer's signal (a handler
// without SA_RESTART) came while serve() waited for the debugger: accept()
// failed with EINTR and serve() gave the session up as lost, leaving the
// client connected to nobody. The same held for the wait for a packet.
TEST(FuzzRegressions, GdbServerServesThroughSignalsThatInterruptItsWaits) {
  struct sigaction sa {
  }, old{};
  sa.sa_handler = ignore_signal;  // no SA_RESTART: blocking calls fail with EINTR
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);

  auto sim = f411test::load("exit_0");
  f411::GdbServer server(*sim, 0);
  f411::GdbServer::End end = f411::GdbServer::End::kLost;
  std::thread serving([&] { end = server.serve(f411::RunLimits{}); });
  const auto interrupt = [&] {
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      pthread_kill(serving.native_handle(), SIGUSR1);
    }
  };
  interrupt();  // while it waits for the debugger

  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(server.port());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(exchange(fd, "$?#3f", "+$S05#b8"), "+$S05#b8");
  interrupt();  // while it waits for the next packet
  EXPECT_EQ(exchange(fd, "$D#44", "+$OK#9a"), "+$OK#9a");
  ::close(fd);
  serving.join();
  EXPECT_EQ(end, f411::GdbServer::End::kDetached);
  sigaction(SIGUSR1, &old, nullptr);
}

// The guest fuzz target hung on code whose loop runs through an IT block
// (IT LS, then a branch in its second slot): every block the loop ran ended
// inside the IT block, and runs stopped only between blocks outside one, so
// no run reached its end and no interrupt was taken. A stop inside an IT
// block resumes with its state, as an exception entry stacks it.
TEST(FuzzRegressions, LoopThroughAnOpenItBlockStopsOnTime) {
  // The input as the fuzz target took it: two bytes of handler offset, code.
  const std::vector<uint8_t> input = {0xf0, 0x5b, 0x93, 0xbf, 0xa7, 0xe7, 0x50, 0x00};
  const std::vector<uint8_t> code(input.begin() + 2, input.end());
  fuzz::Board board;
  f411::Simulator& fuzzed = board.prepare(fuzz::flash_with_code(code, input[0] | input[1] << 8));
  const f411::RunResult r = fuzzed.run(f411test::until(300ull * 1000 * 1000));
  // The loop changes nothing that can matter and nothing can pre-empt it.
  EXPECT_EQ(r.reason, f411::StopReason::kHalted);
  EXPECT_LT(fuzzed.time_ns(), 300u * 1000);

  // The same kind of loop (it_open.S) under a 1 ms SysTick, run in slices:
  // every slice ends on time, every tick is taken, and the skipped slots
  // stay skipped across the stops and the exceptions.
  auto sim = f411test::load("core/core_it_open");
  for (uint64_t ms = 1; ms <= 20; ++ms) {
    ASSERT_EQ(sim->run(f411test::until(ms * 1000 * 1000 * 1000 + 123)).reason,
              f411::StopReason::kTimeLimit);
    EXPECT_LT(sim->time_ns(), ms * 1000 * 1000 + 1000) << "within a block of the end, " << ms;
  }
  EXPECT_GE(f411test::variable(*sim, "it_open_ticks"), 19u);
  EXPECT_EQ(sim->core_register(1), 0u);
  EXPECT_EQ(sim->core_register(3), 0u);
  EXPECT_GT(sim->core_register(2).value_or(0), 10000u);
}

}  // namespace
