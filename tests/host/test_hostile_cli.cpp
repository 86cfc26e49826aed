// f411sim against hostile command lines: unwritable outputs, out-of-range or
// empty values, a FIFO as the firmware, and the run ended by a signal or by
// its stdout's reader leaving. Each
// must end with one line naming the problem and a non-zero status, or with
// the outputs written as on any other end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support.h"

namespace {

using f411test::CommandResult;
using f411test::image;
using f411test::lines_of;
using f411test::read_file;
using f411test::read_state;
using f411test::run_command;
using f411test::run_f411sim;
using f411test::temp_dir;

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware.elf"; }

// Exit status `code` and exactly one stderr line, from f411sim, containing `what`.
void expect_refusal(const CommandResult& r, int code, const std::string& what) {
  EXPECT_EQ(r.exit_code, code) << r.err;
  const auto lines = lines_of(r.err);
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(lines[0].rfind("f411sim: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(what), std::string::npos) << lines[0];
}

struct OutputCase {
  const char* name;
  std::string (*elf)();
  std::string args;  // after the image
  const char* what;  // the message names the option and the file
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class UnwritableOutput : public ::testing::TestWithParam<OutputCase> {};

// Whatever the run's own status (0 at a limit, 3 from the image's semihosting
// exit), an output that could not be written turns it into 2.
TEST_P(UnwritableOutput, FailsWithStatusTwo) {
  const CommandResult r = run_f411sim(GetParam().elf() + " --quiet " + GetParam().args);
  expect_refusal(r, 2, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(
    HostileCli, UnwritableOutput,
    ::testing::Values(OutputCase{"StateAtTimeLimit", [] { return image("exit_0"); },
                                 "--time 50ms --state /dev/full",
                                 "--state: writing '/dev/full' failed"},
                      OutputCase{"StateAtExit", [] { return image("exit_3"); },
                                 "--time 50ms --state /dev/full",
                                 "--state: writing '/dev/full' failed"},
                      // The firmware's console lines go to the log.
                      OutputCase{"ConsoleLog", firmware, "--lines 3 --console-log /dev/full",
                                 "--console-log: writing '/dev/full' failed"},
                      // What the image sends to ITM port 0, and USART1's transmitted bytes.
                      OutputCase{"Itm", [] { return image("timing/timing_itm"); },
                                 "--time 1s --itm /dev/full", "--itm: writing '/dev/full' failed"},
                      OutputCase{"UartFile", [] { return image("usart/usart_1_pa_8n1"); },
                                 "--time 50ms --uart USART1=file:/dev/full",
                                 "--uart: writing '/dev/full' failed"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArgCase {
  const char* name;
  std::string args;
  const char* what;
};

void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class RefusedArgument : public ::testing::TestWithParam<ArgCase> {};

TEST_P(RefusedArgument, OneLineAndStatusTwo) {
  const std::string dir = temp_dir();
  const CommandResult r =
      run_f411sim(image("exit_0") + " --quiet --state " + dir + "/state.json " + GetParam().args);
  expect_refusal(r, 2, GetParam().what);
  // Refused before any run: no state written.
  EXPECT_EQ(read_file(dir + "/state.json"), "");
}

INSTANTIATE_TEST_SUITE_P(
    HostileCli, RefusedArgument,
    ::testing::Values(
        ArgCase{"LinesNegative", "--lines -1", "--lines: '-1' is not a positive integer"},
        ArgCase{"LinesOverflow", "--lines 99999999999999999999999",
                "--lines: '99999999999999999999999' is not a positive integer"},
        ArgCase{"LinesJustOver64Bits", "--lines 18446744073709551616", "--lines: "},
        ArgCase{"LinesZero", "--lines 0", "--lines: '0' is not a positive integer"},
        ArgCase{"LinesEmpty", "--lines ''", "--lines: '' is not a positive integer"},
        ArgCase{"LinesHex", "--lines 0x10", "--lines: '0x10'"},
        ArgCase{"TimeEmpty", "--time ''", "--time: malformed duration ''"},
        ArgCase{"ProfileEmpty", "--profile ''", "--profile: empty function name"},
        ArgCase{"ConsoleLogEmpty", "--console-log ''", "--console-log: empty file name"}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest 64-bit count is still a valid limit (the image exits first).
TEST(HostileCli, LinesAtTheTopOfTheRange) {
  const CommandResult r = run_f411sim(image("exit_3") + " --quiet --lines 18446744073709551615");
  EXPECT_EQ(r.exit_code, 3) << r.err;
}

// A FIFO (nobody writing to it) or a directory as the firmware: refused at
// once, without blocking in open. `timeout` bounds the run if it does block.
TEST(HostileCli, FirmwareThatIsNoRegularFile) {
  const std::string dir = temp_dir();
  const std::string fifo = dir + "/firmware.elf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, dir}) {
    const CommandResult r =
        run_command("timeout 10 " + std::string(F411SIM_PATH) + " " + path + " --time 1ms");
    expect_refusal(r, 2, "'" + path + "' is not a regular file");
  }
}

// stdout read by `head`, which leaves after its first bytes: the next write
// raises SIGPIPE, and the run ends as on SIGTERM, long before its limit, with
// the state and console log written and status 128 + SIGPIPE.
TEST(HostileCli, StdoutReaderGoneEndsTheRunWithItsOutputs) {
  const std::string dir = temp_dir();
  const std::string state = dir + "/state.json", log = dir + "/console.log";
  const CommandResult r =
      run_command("(" + std::string(F411SIM_PATH) + " " + firmware() + " --time 1000s --state " +
                  state + " --console-log " + log + "; echo $? >" + dir + "/status) | head -c 10");
  EXPECT_EQ(r.out, "test uart ");
  EXPECT_EQ(read_file(dir + "/status"), "141\n") << r.err;
  const auto s = read_state(state);
  ASSERT_TRUE(s.is_object());
  ASSERT_TRUE(s.contains("time_ns")) << s.dump();
  EXPECT_LT(s["time_ns"].get<uint64_t>(), 1000000000000ull);
  std::string text;
  for (const auto& b : f411test::read_console_log(log)) text.push_back(static_cast<char>(b.byte));
  EXPECT_EQ(text.rfind("test uart ", 0), 0u) << text;
}

struct SignalCase {
  const char* name;
  int signal;
  int status;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class StopSignal : public ::testing::TestWithParam<SignalCase> {};

// The firmware runs for 100 simulated seconds, its console to a file; once
// its first result line is there (the run is under way) the signal comes. The
// state report and the console log must be complete, the status 128 + the
// signal. A run that does not end within 60 s is killed and fails the test.
TEST_P(StopSignal, WritesOutputsAndReportsTheSignal) {
  const std::string dir = temp_dir();
  const std::string state = dir + "/state.json", log = dir + "/console.log", out = dir + "/stdout";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
    const std::string fw = firmware();
    execl(F411SIM_PATH, F411SIM_PATH, fw.c_str(), "--time", "100s", "--state", state.c_str(),
          "--console-log", log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool signalled = false, ended = false;
  for (int i = 0; i < 6000 && !ended; ++i) {  // 60 s in 10 ms steps
    if (!signalled && read_file(out).find("x_value : ") != std::string::npos) {
      kill(pid, GetParam().signal);
      signalled = true;
    }
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "f411sim did not end";
  ASSERT_TRUE(signalled) << "the run ended before its first console line: " << read_file(out);
  ASSERT_TRUE(WIFEXITED(status)) << "f411sim died of the signal instead of handling it";
  EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
  const auto s = read_state(state);
  ASSERT_TRUE(s.is_object());
  ASSERT_TRUE(s.contains("time_ns")) << s.dump();
  const uint64_t t_ns = s["time_ns"].get<uint64_t>();
  // Ended by the signal, before the time limit.
  EXPECT_LT(t_ns, 100000000000ull);
  // The console log was flushed: it holds at least what reached stdout.
  const auto bytes = f411test::read_console_log(log);
  std::string text;
  for (const auto& b : bytes) {
    EXPECT_LE(b.time_ns, t_ns);
    text.push_back(static_cast<char>(b.byte));
  }
  EXPECT_NE(text.find("x_value : "), std::string::npos) << text;
  EXPECT_EQ(text, read_file(out));
}

INSTANTIATE_TEST_SUITE_P(HostileCli, StopSignal,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, 130},
                                           SignalCase{"Terminate", SIGTERM, 143}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
