// The GDB server of f411sim against clients that misbehave: a raw
// remote-protocol client over a socket, every wait bounded so that a
// regression fails instead of hanging.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "gdb_server.h"
#include "support.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware.elf"; }

// f411sim in the background with its stderr on a pipe; the port comes from
// its first line.
class Sim {
 public:
  explicit Sim(const std::string& args) {
    int err_pipe[2];
    if (pipe(err_pipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(err_pipe[1], 2);
      close(err_pipe[0]);
      close(err_pipe[1]);
      execl("/bin/sh", "sh", "-c", (std::string("exec ") + F411SIM_PATH + " " + args).c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(err_pipe[1]);
    err_fd_ = err_pipe[0];
    const std::string first = read_err_line(10);
    std::smatch m;
    if (std::regex_search(first, m, std::regex("127\\.0\\.0\\.1:([0-9]+)")))
      port_ = std::stoi(m[1]);
  }
  ~Sim() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (err_fd_ >= 0) close(err_fd_);
  }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }

  // Waits up to `seconds` for the simulator to end: "exit N", "signal N"
  // or "running"; `err` receives the rest of its stderr.
  std::string wait(int seconds, std::string& err) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (Clock::now() > until) return "running";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reaped_ = true;
    char buf[4096];
    ssize_t n;
    while ((n = read(err_fd_, buf, sizeof buf)) > 0) err.append(buf, static_cast<std::size_t>(n));
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : -1);
  }

  // Resident memory in KiB.
  long rss_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
  }

 private:
  std::string read_err_line(int seconds) {
    std::string line;
    pollfd pfd{err_fd_, POLLIN, 0};
    char c;
    while (poll(&pfd, 1, seconds * 1000) > 0 && read(err_fd_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  pid_t pid_ = -1;
  int err_fd_ = -1;
  int port_ = 0;
  bool reaped_ = false;
};

std::string framed(const std::string& payload) {
  unsigned sum = 0;
  for (char c : payload) sum = (sum + static_cast<unsigned char>(c)) & 0xFF;
  char tail[4];
  std::snprintf(tail, sizeof tail, "#%02x", sum);
  return "$" + payload + tail;
}

// A remote-protocol client with a receive timeout.
class Client {
 public:
  explicit Client(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    // Each acknowledgement and request leaves at once, as gdb sends them.
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Client() { close_now(); }
  bool connected() const { return fd_ >= 0; }
  void close_now() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  bool send_raw(const std::string& bytes) {
    std::size_t off = 0;
    while (off < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += static_cast<std::size_t>(n);
    }
    return true;
  }
  // The next packet's payload (acks and console output skipped), or
  // "<timeout>" / "<closed>".
  std::string reply(int seconds = 10) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const auto start = in_.find('$');
      if (start != std::string::npos) {
        const auto hash = in_.find('#', start);
        if (hash != std::string::npos && hash + 2 < in_.size()) {
          const std::string payload = in_.substr(start + 1, hash - start - 1);
          in_.erase(0, hash + 3);
          if (payload.size() > 1 && payload[0] == 'O' && payload != "OK") continue;
          return payload;
        }
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return "<timeout>";
      pollfd pfd{fd_, POLLIN, 0};
      if (poll(&pfd, 1, static_cast<int>(left)) <= 0) return "<timeout>";
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return "<closed>";
      in_.append(buf, static_cast<std::size_t>(n));
    }
  }
  std::string ask(const std::string& payload, int seconds = 10) {
    if (!send_raw(framed(payload))) return "<closed>";
    return reply(seconds);
  }

 private:
  int fd_ = -1;
  std::string in_;
};

std::string le32(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "%02x%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF,
                v >> 24);
  return s;
}

std::string hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "%x", v);
  return s;
}

TEST(HostileGdb, ADebuggerGoneDuringLongRepliesIsALostConnection) {
  Sim sim("--gdb 0 --quiet --time 200ms " + firmware());
  ASSERT_GT(sim.port(), 0);
  {
    Client c(sim.port());
    ASSERT_TRUE(c.connected());
    // 32 replies of 64 KiB each, and the client leaves without reading one.
    std::string burst;
    for (int i = 0; i < 32; ++i) burst += framed("m20000000,8000");
    ASSERT_TRUE(c.send_raw(burst));
  }
  std::string err;
  EXPECT_EQ(sim.wait(30, err), "exit 0") << err;
  EXPECT_NE(err.find("gdb connection closed, the board runs on"), std::string::npos) << err;
}

TEST(HostileGdb, PacketsLongerThanTheMaximumAreAnsweredWithAnError) {
  Sim sim("--gdb 0 --quiet --time 1s " + firmware());
  ASSERT_GT(sim.port(), 0);
  Client c(sim.port());
  ASSERT_TRUE(c.connected());
  const std::size_t max = f411::GdbServer::kMaxPacket;
  // An unknown query of the largest size is read whole (empty reply); one
  // byte more is dropped with an error; the next packet is served.
  const struct {
    std::size_t size;
    const char* reply;
  } cases[] = {{max, ""}, {max + 1, "E01"}, {4 * max, "E01"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.size);
    EXPECT_EQ(c.ask("q" + std::string(k.size - 1, 'z')), k.reply);
    EXPECT_EQ(c.ask("?"), "S05");
  }
  std::string err;
  c.ask("D");
  EXPECT_EQ(sim.wait(30, err), "exit 0") << err;
  EXPECT_NE(err.find("f411sim: gdb packet longer than " + std::to_string(max) + " bytes dropped"),
            std::string::npos)
      << err;
}

TEST(HostileGdb, AnEndlessPacketKeepsMemoryBounded) {
  Sim sim("--gdb 0 --quiet --time 1s " + firmware());
  ASSERT_GT(sim.port(), 0);
  Client c(sim.port());
  ASSERT_TRUE(c.connected());
  ASSERT_EQ(c.ask("?"), "S05");
  const long before = sim.rss_kib();
  ASSERT_GT(before, 0);
  // 16 MiB without a '#', then its end and a packet that must be served.
  ASSERT_TRUE(c.send_raw("$"));
  const std::string chunk(1 << 20, 'x');
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(c.send_raw(chunk));
  ASSERT_TRUE(c.send_raw("#00"));
  EXPECT_EQ(c.reply(60), "E01");
  EXPECT_EQ(c.ask("?"), "S05");
  const long after = sim.rss_kib();
  EXPECT_LT(after - before, 4 * 1024) << before << " KiB before, " << after << " KiB after";
}

TEST(HostileGdb, CtrlCInTheSameWriteAsTheResumeStopsTheCore) {
  for (const char* resume : {"c", "vCont;c"}) {
    SCOPED_TRACE(resume);
    Sim sim("--gdb 0 --quiet --time 60s " + firmware());
    ASSERT_GT(sim.port(), 0);
    Client c(sim.port());
    ASSERT_TRUE(c.connected());
    ASSERT_TRUE(c.send_raw(framed(resume) + "\x03"));
    EXPECT_EQ(c.reply(30), "T02");
    EXPECT_EQ(c.ask("?"), "T02");  // still served, and it repeats why the core stopped
  }
}

TEST(HostileGdb, DetachingOrLeavingRemovesTheDebuggersStops) {
  const f411::Simulator image(firmware());
  const uint32_t main_addr = f411test::address_of(image, "main") & ~1u;
  const uint32_t tick = f411test::address_of(image, "uwTick");
  const struct {
    std::string insert;
    bool detach;  // D, or the connection just closes
  } cases[] = {
      {"Z0," + hex(main_addr) + ",2", true},  {"Z1," + hex(main_addr) + ",2", true},
      {"Z2," + hex(tick) + ",4", true},       {"Z4," + hex(tick) + ",4", true},
      {"Z0," + hex(main_addr) + ",2", false}, {"Z3," + hex(tick) + ",4", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.insert + (k.detach ? " then D" : " then close"));
    const std::string console = f411test::temp_dir() + "/console.txt";
    Sim sim("--gdb 0 --time 300ms " + firmware() + " > " + console);
    ASSERT_GT(sim.port(), 0);
    {
      Client c(sim.port());
      ASSERT_TRUE(c.connected());
      ASSERT_EQ(c.ask(k.insert), "OK");
      if (k.detach) {
        EXPECT_EQ(c.ask("D"), "OK");
      }
    }
    std::string err;
    // The board runs on to the time limit without stopping: the firmware's
    // first lines reach the console.
    EXPECT_EQ(sim.wait(60, err), "exit 0") << err;
    std::ifstream in(console);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("x_value : 0.314 | y_value : 0.307"), std::string::npos) << out << err;
  }
}

TEST(HostileGdb, ASystemResetRequestWrittenByTheDebuggerResetsTheBoard) {
  const f411::Simulator image(firmware());
  const uint32_t main_addr = f411test::address_of(image, "main") & ~1u;
  const uint32_t reset_handler = f411test::address_of(image, "Reset_Handler") & ~1u;
  Sim sim("--gdb 0 --quiet --time 5s " + firmware());
  ASSERT_GT(sim.port(), 0);
  Client c(sim.port());
  ASSERT_TRUE(c.connected());
  ASSERT_EQ(c.ask("Z0," + hex(main_addr) + ",2"), "OK");
  EXPECT_EQ(c.ask("?"), "S05");  // held at reset
  ASSERT_EQ(c.ask("c", 30), "T05");
  EXPECT_EQ(c.ask("?"), "T05");  // the breakpoint's stop
  ASSERT_EQ(c.ask("pf"), le32(main_addr));
  ASSERT_EQ(c.ask("z0," + hex(main_addr) + ",2"), "OK");
  // RCC_CSR's reset flags cleared (RMVF) first, to see which one the reset sets.
  constexpr uint32_t kRmvf = 1u << 24, kPinRstF = 1u << 26, kSftRstF = 1u << 28;
  ASSERT_EQ(c.ask("M40023874,4:" + le32(kRmvf)), "OK");
  ASSERT_EQ(c.ask("m40023874,4"), le32(0));
  // A write without VECTKEY 0x05FA is ignored: the core stays in main.
  EXPECT_EQ(c.ask("Me000ed0c,4:0400fa04"), "OK");
  EXPECT_EQ(c.ask("pf"), le32(main_addr));
  // AIRCR (0xE000ED0C) = VECTKEY 0x05FA | SYSRESETREQ, little-endian.
  EXPECT_EQ(c.ask("Me000ed0c,4:0400fa05"), "OK");
  EXPECT_EQ(c.ask("pf"), le32(reset_handler));
  EXPECT_EQ(c.ask("pd"), le32(0x20020000));  // the initial stack pointer again
  // A software reset: SFTRSTF set (with PINRSTF, as the chip drives NRST).
  EXPECT_EQ(c.ask("m40023874,4"), le32(kSftRstF | kPinRstF));
  // The board runs from there: main is reached a second time.
  ASSERT_EQ(c.ask("Z0," + hex(main_addr) + ",2"), "OK");
  EXPECT_EQ(c.ask("c", 30), "T05");
  EXPECT_EQ(c.ask("pf"), le32(main_addr));
}

TEST(HostileGdb, ZeroLengthMemoryAccessesAreNoOps) {
  Sim sim("--gdb 0 --quiet --time 1s " + firmware());
  ASSERT_GT(sim.port(), 0);
  Client c(sim.port());
  ASSERT_TRUE(c.connected());
  const struct {
    const char* packet;
    const char* reply;
  } cases[] = {
      {"M20000000,0:", "OK"}, {"m20000000,0", ""},  // SRAM
      {"M08000000,0:", "OK"}, {"m08000000,0", ""},  // flash
      {"M40004400,0:", "OK"}, {"m40004400,0", ""},  // USART2's registers
  };
  for (const auto& k : cases) EXPECT_EQ(c.ask(k.packet), k.reply) << k.packet;
  EXPECT_EQ(c.ask("m20000000,4").size(), 8u);  // still served
}

}  // namespace
