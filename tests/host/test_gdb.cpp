// The GDB server of f411sim driven by Debian's gdb-multiarch in batch mode,
// as one would debug the board through a probe; and the server's own rules
// (loopback only, a port in use refused).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support.h"

namespace {

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware.elf"; }

bool have_gdb() { return std::system("command -v gdb-multiarch >/dev/null 2>&1") == 0; }

// f411sim --gdb 0 in the background (support.h).
using SimWithGdbServer = f411test::GdbServerProcess;

std::string run_gdb(int port, const std::vector<std::string>& commands) {
  const std::string dir = f411test::temp_dir();
  const std::string script = dir + "/commands.gdb";
  std::ofstream out(script);
  out << "set confirm off\nset pagination off\ntarget remote :" << port << "\n";
  for (const std::string& c : commands) out << c << "\n";
  out.close();
  // gdb's own messages (errors, warnings) follow its output.
  const f411test::CommandResult r = f411test::run_command(
      "timeout 120 gdb-multiarch -q -nx -batch -x " + script + " " + firmware());
  return r.out + r.err;
}

// "$N = VALUE" lines of gdb's output, in order.
std::vector<std::string> printed_values(const std::string& output) {
  std::vector<std::string> values;
  std::regex value_re("^\\$[0-9]+ = (.*)$");
  for (const std::string& line : f411test::lines_of(output)) {
    std::smatch m;
    if (std::regex_match(line, m, value_re)) values.push_back(m[1]);
  }
  return values;
}

TEST(GdbServer, GdbMultiarchBreaksReadsWatchesAndResets) {
  ASSERT_TRUE(have_gdb()) << "gdb-multiarch not installed (make setup installs it)";
  SimWithGdbServer sim("--gdb 0 --quiet --time 20s " + firmware());
  ASSERT_GT(sim.port(), 0) << sim.first_line();
  EXPECT_NE(sim.first_line().find("core halted at reset"), std::string::npos);

  const std::string out = run_gdb(
      sim.port(), {
                      "print/x $pc",                    // 1: the reset vector's target
                      "break main", "continue",
                      "print SystemCoreClock",           // 2: 16 MHz from reset
                      "monitor time", "shell sleep 0.3", "monitor time",
                      "break SystemClock_Config", "continue", "finish",
                      "print SystemCoreClock",           // 3: 84 MHz after the switch
                      "delete",
                      "watch uwTick", "continue",
                      "print uwTick",                    // 4
                      "delete",
                      "break tflite::MicroInterpreter::Invoke", "continue",
                      "print '(anonymous namespace)::model_input'->data.f[0]",  // 5: x of step 1
                      "finish",
                      "print '(anonymous namespace)::model_output'->data.f[0]",  // 6: y
                      "set var $s1 = 1.5", "print $s1",  // 7: through d0's upper half
                      "print *(unsigned int *)0x40023808",  // 8: RCC_CFGR through memory
                      "set var uwTick = 12345", "print uwTick",  // 9
                      "delete", "monitor reset", "maintenance flush register-cache",
                      "print/x $pc", "print/x $sp",      // 10, 11: back at reset
                      "stepi", "print/x $pc",            // 12: one instruction further
                  });
  const std::vector<std::string> v = printed_values(out);
  ASSERT_EQ(v.size(), 12u) << out;
  const f411::Simulator image(firmware());
  const uint32_t reset_handler = f411test::address_of(image, "Reset_Handler") & ~1u;
  char reset_hex[16];
  std::snprintf(reset_hex, sizeof reset_hex, "0x%x", reset_handler);
  EXPECT_EQ(v[0], reset_hex);
  EXPECT_NE(out.find("Breakpoint 1, main ()"), std::string::npos) << out;
  EXPECT_EQ(v[1], "16000000");
  // Simulated time stands still while gdb holds the core.
  std::smatch m;
  std::regex time_re("simulated time ([0-9]+) ns");
  std::vector<std::string> times;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), time_re); it != std::sregex_iterator(); ++it)
    times.push_back((*it)[1]);
  ASSERT_EQ(times.size(), 2u) << out;
  EXPECT_EQ(times[0], times[1]);
  EXPECT_NE(times[0], "0");
  EXPECT_EQ(v[2], "84000000");
  // The watchpoint stops after the tick handler's store, old and new value.
  ASSERT_TRUE(std::regex_search(out, m, std::regex("Old value = ([0-9]+)\nNew value = ([0-9]+)")))
      << out;
  EXPECT_EQ(std::stoul(m[2]), std::stoul(m[1]) + 1);
  EXPECT_EQ(v[3], m[2].str());
  EXPECT_EQ(v[4], "0.314159274");
  const float y = std::stof(v[5]);
  EXPECT_NEAR(y, 0.309, 0.01);  // sin(0.314) with the model's error
  EXPECT_EQ(v[6], "1.5");
  // RCC_CFGR: SW = PLL and SWS = PLL after bring-up.
  EXPECT_EQ(std::stoul(v[7]) & 0xF, 0xAu) << v[7];
  EXPECT_EQ(v[8], "12345");
  EXPECT_EQ(v[9], reset_hex);
  EXPECT_EQ(v[10], "0x20020000");
  EXPECT_NE(v[11], v[9]);
  EXPECT_NE(out.find("board reset"), std::string::npos);

  std::string rest;
  EXPECT_EQ(sim.wait(rest), 0) << rest;
  EXPECT_NE(rest.find("gdb detached"), std::string::npos) << rest;
}

TEST(GdbServer, HardwareComparatorsAreCountedAsOnTheChip) {
  ASSERT_TRUE(have_gdb()) << "gdb-multiarch not installed (make setup installs it)";
  // Six instruction comparators: a seventh hardware breakpoint is refused.
  {
    SimWithGdbServer sim("--gdb 0 --quiet --time 5s " + firmware());
    ASSERT_GT(sim.port(), 0) << sim.first_line();
    std::vector<std::string> commands;
    for (const char* fn : {"main", "HAL_Init", "HAL_IncTick", "SystemClock_Config",
                           "Error_Handler", "HAL_Delay", "HAL_GetTick"})
      commands.push_back(std::string("hbreak ") + fn);
    commands.push_back("continue");
    const std::string out = run_gdb(sim.port(), commands);
    EXPECT_TRUE(std::regex_search(out, std::regex("Cannot insert hardware breakpoint [0-9]+")))
        << out;
  }
  {
    SimWithGdbServer sim("--gdb 0 --quiet --time 5s " + firmware());
    ASSERT_GT(sim.port(), 0) << sim.first_line();
    std::vector<std::string> commands = {"hbreak main", "continue", "delete"};
    for (const char* v : {"uwTick", "uwTickPrio", "uwTickFreq", "SystemCoreClock"})
      commands.push_back(std::string("watch ") + v);
    commands.push_back("continue");  // four data comparators: fine
    commands.push_back("print 4");
    commands.push_back("watch huart2.gState");
    commands.push_back("continue");  // a fifth: refused
    const std::string out = run_gdb(sim.port(), commands);
    // The four stop the core (HAL_Init writes uwTickPrio first); the fifth
    // cannot be inserted.
    EXPECT_TRUE(std::regex_search(out, std::regex("Hardware watchpoint [2-5]: [a-zA-Z]+\n\nOld value")))
        << out;
    EXPECT_NE(out.find("$1 = 4"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("Could not insert hardware watchpoint [0-9]+")))
        << out;
  }
}

TEST(GdbServer, ListensOnLoopbackOnlyAndRefusesAPortInUse) {
  // A port taken on the loopback address is refused with one line, exit 2.
  const int taken = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(taken, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  socklen_t len = sizeof a;
  getsockname(taken, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  const auto r = f411test::run_f411sim("--gdb " + std::to_string(port) + " " + firmware());
  close(taken);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "f411sim: --gdb: port " + std::to_string(port) + " is already in use\n");

  // The listening socket is bound to 127.0.0.1 (0100007F in /proc/net/tcp).
  SimWithGdbServer sim("--gdb 0 --quiet --time 1s " + firmware());
  ASSERT_GT(sim.port(), 0) << sim.first_line();
  char local[32];
  std::snprintf(local, sizeof local, ":%04X ", sim.port());
  std::ifstream tcp("/proc/net/tcp");
  std::string line, listening;
  while (std::getline(tcp, line))
    if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos)
      listening = line;
  ASSERT_FALSE(listening.empty()) << "no listening socket on port " << sim.port();
  std::istringstream fields(listening);
  std::string slot, local_address;
  fields >> slot >> local_address;
  EXPECT_EQ(local_address.substr(0, 8), "0100007F") << listening;
}

}  // namespace
