// The simulator under hostile input: names that are not UTF-8, semihosting
// lengths past the end of memory, a terminal peer that never stops writing,
// and tens of thousands of button presses.

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#include "memory_map.h"
#include "support.h"

namespace {

using f411::kPsPerMs;
using f411::kPsPerUs;
using f411::StopReason;
using f411test::image;
using f411test::load;
using f411test::read_file;
using f411test::run_f411sim;
using f411test::temp_dir;
using f411test::until;
using f411test::variable;

const char kSysWriteImage[] = "core/core_sys_write";
const char kButtonImage[] = "exti_button_nvic_on";
const char kRxSumImage[] = "core/core_rx_sum";

// ---- names that are not valid UTF-8 -----------------------------------------

// Copies `elf` to `out` with the first byte of symbol `name` in .strtab
// replaced by `byte`.
void patch_symbol_name(const std::string& elf, const std::string& out, const std::string& name,
                       uint8_t byte) {
  std::string data = read_file(elf);
  ASSERT_GE(data.size(), sizeof(Elf32_Ehdr));
  Elf32_Ehdr eh;
  std::memcpy(&eh, data.data(), sizeof eh);
  ASSERT_EQ(std::memcmp(eh.e_ident, ELFMAG, SELFMAG), 0);
  auto section = [&](unsigned i) {
    Elf32_Shdr sh;
    std::memcpy(&sh, data.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
    return sh;
  };
  const Elf32_Shdr names = section(eh.e_shstrndx);
  bool patched = false;
  for (unsigned i = 0; i < eh.e_shnum && !patched; ++i) {
    const Elf32_Shdr sh = section(i);
    if (std::strcmp(data.data() + names.sh_offset + sh.sh_name, ".strtab") != 0) continue;
    const std::string needle = std::string(1, '\0') + name + std::string(1, '\0');
    const std::size_t at = data.substr(sh.sh_offset, sh.sh_size).find(needle);
    ASSERT_NE(at, std::string::npos) << name;
    data[sh.sh_offset + at + 1] = static_cast<char>(byte);
    patched = true;
  }
  ASSERT_TRUE(patched) << "no .strtab in " << elf;
  std::ofstream(out, std::ios::binary) << data;
}

TEST(InvalidUtf8, StateReportReplacesBadBytesInNames) {
  // The replacement character U+FFFD in UTF-8.
  const std::string kReplacement = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    const char* patched;  // symbol renamed in the ELF, or nullptr
    uint8_t byte;
    std::string read;      // the --read argument
    std::string key;       // its key in "symbols"
    std::string function;  // "function" at the end: the main loop
  };
  const Case cases[] = {
      {"ELF symbol read by its new name", "exti_ready", 0xFF, "\xFFxti_ready",
       kReplacement + "xti_ready", "main"},
      {"ELF symbol with a stray continuation byte", "exti_ready", 0x80, "\x80xti_ready",
       kReplacement + "xti_ready", "main"},
      {"function name", "main", 0xFF, "exti_ready", "exti_ready", kReplacement + "ain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = temp_dir();
    std::string elf = image(kButtonImage);
    if (c.patched) {
      elf = dir + "/patched.elf";
      patch_symbol_name(image(kButtonImage), elf, c.patched, c.byte);
    }
    const std::string state = dir + "/state.json";
    const auto r =
        run_f411sim(elf + " --quiet --time 10ms --read '" + c.read + "' --state " + state);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const nlohmann::json j = f411test::read_state(state);
    ASSERT_TRUE(j.at("symbols").contains(c.key)) << j.at("symbols").dump();
    EXPECT_EQ(j.at("symbols").at(c.key), 1u) << "exti_ready: set once main is ready";
    EXPECT_EQ(j.at("function"), c.function);
  }
}

// ---- SYS_WRITE past the end of memory ---------------------------------------

TEST(SysWrite, CopiesOnlyReadableBytesAndReturnsTheRest) {
  auto sim = load(kSysWriteImage);
  const f411::RunResult r = sim->run(until(10 * kPsPerMs));
  ASSERT_EQ(r.reason, StopReason::kSemihostExit);
  EXPECT_EQ(r.exit_code, 0);

  const uint32_t flash_end = f411::kFlashBase + f411::kFlashSize;
  const std::optional<uint32_t> last = sim->read_word(flash_end - 4);
  ASSERT_TRUE(last.has_value());
  const std::string last_word(reinterpret_cast<const char*>(&*last), 4);
  // The table of sys_write.c, with what each call leaves unwritten and
  // adds to the output.
  struct Case {
    const char* what;
    uint32_t not_written;
    std::string text;
  };
  const Case cases[] = {
      {"hello", 0, "hello\n"},
      {"last word of flash", 0, last_word},
      {"last word of flash, length 0xFFFFFFFF", 0xFFFFFFFFu - 4, last_word},
      {"unmapped buffer", 0xFFFFFFFFu, ""},
      {"buffer wrapping past 0xFFFFFFFF", 16, ""},
      {"empty", 0, ""},
  };
  ASSERT_EQ(variable(*sim, "sys_write_done"), std::size(cases));
  std::string expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(variable(*sim, "sys_write_result", static_cast<uint32_t>(i)), cases[i].not_written);
    expected += cases[i].text;
  }
  EXPECT_EQ(sim->semihost_output(), expected);
}

// ---- a terminal peer that writes as fast as it can --------------------------

// The bytes a terminal peer writes: not periodic, so a lost or repeated
// stretch changes the hash.
std::string flood_pattern(std::size_t n) {
  std::mt19937 gen(115200);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

struct PtyRun {
  long max_rss_kb = -1;      // the simulator's largest resident set
  std::size_t accepted = 0;  // bytes the pseudo-terminal took from the peer
  nlohmann::json state;
};

// Runs the rx_sum image for 2 s, paced to the wall clock so the peer has the
// whole run to write, while `feed` bytes of flood_pattern are offered on its
// pseudo-terminal as fast as it takes them.
PtyRun pty_run(std::size_t feed) {
  PtyRun run;
  const std::string state = temp_dir() + "/state.json";
  // Two runs go side by side: no descriptor leaks into the other's child,
  // and the child allocates nothing between fork and exec.
  const std::string elf = image(kRxSumImage);
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err_pipe[1], 2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(F411SIM_PATH, F411SIM_PATH, elf.c_str(), "--pty", "--quiet", "--realtime", "--time", "2s",
          "--read", "rx_count", "--read", "rx_hash", "--read", "rx_overrun", "--state",
          state.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err_pipe[1]);
  // "f411sim: USART2 on /dev/pts/N"
  std::string err;
  char c;
  while (err.find('\n') == std::string::npos && read(err_pipe[0], &c, 1) == 1) err += c;
  const std::string marker = "USART2 on ";
  const std::size_t at = err.find(marker);
  int fd = -1;
  if (at != std::string::npos) {
    const std::string path = err.substr(at + marker.size(), err.find('\n') - at - marker.size());
    fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  EXPECT_GE(fd, 0) << err;
  const std::string pattern = flood_pattern(feed);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) != pid) {
    if (fd < 0 || run.accepted == feed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLOUT)) continue;
    const ssize_t n =
        write(fd, pattern.data() + run.accepted, std::min<std::size_t>(65536, feed - run.accepted));
    if (n > 0) run.accepted += static_cast<std::size_t>(n);
  }
  if (fd >= 0) close(fd);
  close(err_pipe[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
  run.max_rss_kb = usage.ru_maxrss;
  run.state = f411test::read_state(state);
  return run;
}

TEST(PtyFlood, QueueStaysBoundedAndNothingIsLost) {
  // The idle and the flooded run side by side: each is paced to the wall clock.
  std::future<PtyRun> idle_run = std::async(std::launch::async, [] { return pty_run(0); });
  const PtyRun flood = pty_run(8u << 20);
  const PtyRun idle = idle_run.get();
  // A queue entry per byte would take over 100 MB for what the peer can
  // write in 2 s; bounded, the simulator grows by a few KB.
  EXPECT_LT(flood.max_rss_kb - idle.max_rss_kb, 16 * 1024)
      << "resident KB: " << idle.max_rss_kb << " idle, " << flood.max_rss_kb
      << " flooded; the peer wrote " << flood.accepted << " bytes";

  // 2 s at 115200 8N1 carry about 23,000 bytes: the first of them, each
  // once and in order.
  const nlohmann::json& syms = flood.state.at("symbols");
  const uint32_t count = syms.at("rx_count");
  EXPECT_GT(count, 20000u);
  ASSERT_LE(count, flood.accepted);
  EXPECT_EQ(syms.at("rx_overrun"), 0u);
  uint32_t hash = 2166136261u;
  const std::string pattern = flood_pattern(count);
  for (char b : pattern) hash = (hash ^ static_cast<uint8_t>(b)) * 16777619u;
  EXPECT_EQ(syms.at("rx_hash"), hash);
  EXPECT_EQ(idle.state.at("symbols").at("rx_count"), 0u);
}

// ---- tens of thousands of button presses ------------------------------------

TEST(ManyPresses, FortyThousandTakeEffectInOrder) {
  constexpr uint32_t kPresses = 40000;
  constexpr uint64_t kStart = 10 * kPsPerMs, kPeriod = 40 * kPsPerUs, kHold = 20 * kPsPerUs;
  auto sim = load(kButtonImage);
  // Given in a shuffled order: the board sorts them by time.
  std::vector<uint32_t> order(kPresses);
  for (uint32_t i = 0; i < kPresses; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(411));
  for (uint32_t i : order) sim->press_button(kStart + i * kPeriod, kHold);

  // Each falling edge runs the handler once; 10 us after press k there
  // have been k + 1.
  const uint32_t checkpoints[] = {0, 1, 2, 999, 20000, kPresses - 1};
  for (uint32_t k : checkpoints) {
    SCOPED_TRACE(k);
    ASSERT_EQ(sim->run(until(kStart + k * kPeriod + 10 * kPsPerUs)).reason, StopReason::kTimeLimit);
    EXPECT_EQ(variable(*sim, "exti_irq_count"), k + 1);
  }
  ASSERT_EQ(sim->run(until(kStart + kPresses * kPeriod + kPsPerMs)).reason, StopReason::kTimeLimit);
  EXPECT_EQ(variable(*sim, "exti_irq_count"), kPresses);
}

}  // namespace
