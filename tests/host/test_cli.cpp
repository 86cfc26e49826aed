// The f411sim command line: exit statuses, messages, the console log, the
// state report and the run limits, all from running the target test images.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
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

// CFSR packs three fault status registers into one word. The BusFault part is bits 8 to 15, so its
// bit 1 (PRECISERR) is bit 9 here and its bit 7 (BFARVALID) is bit 15.
constexpr uint32_t kCfsrPreciserr = 1u << 9;
constexpr uint32_t kCfsrBfarvalid = 1u << 15;
// FORCED is set when a configurable fault could not run its own handler and was escalated to
// HardFault.
constexpr uint32_t kHfsrForced = 1u << 30;
// The end addresses are exclusive: flash spans 0x80000 bytes (512 KiB) and SRAM 0x20000 bytes (128
// KiB).
constexpr uint32_t kFlashBase = 0x08000000, kFlashEnd = 0x08080000;
constexpr uint32_t kSramBase = 0x20000000, kSramEnd = 0x20020000;
constexpr uint64_t kNsPerMs = 1000000;

// A diagnostic is exactly one line on stderr, from f411sim.
void expect_one_line_message(const CommandResult& r) {
  EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
  // empty() has to come first, because back() on an empty string is undefined behaviour.
  EXPECT_FALSE(r.err.empty() || r.err.back() != '\n') << r.err;
  // With start position 0, rfind can match only at index 0, so this is a prefix test.
  EXPECT_EQ(r.err.rfind("f411sim: ", 0), 0u) << r.err;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the simulator opens it.
void copy_file(const std::string& from, const std::string& to) {
  std::ofstream(to, std::ios::binary) << read_file(from);
}

// A copy of a good image with a little-endian header field overwritten.
std::string patched_image(const std::string& dir, const std::string& name, std::size_t offset,
                          uint32_t value, std::size_t bytes) {
  // The patch is made on a copy in memory, so the good image on disk stays as it is for the other
  // tests.
  std::string elf = read_file(image("exit_0"));
  // The low byte goes first: value 3 over 2 bytes writes 03 00, and 0x20000001 over 4 bytes writes
  // 01 00 00 20. `bytes` must not exceed 4, since shifting a uint32_t by 32 or more is undefined.
  // at() throws if the offset lies past the end of the image.
  for (std::size_t i = 0; i < bytes; ++i) elf.at(offset + i) = static_cast<char>(value >> (8 * i));
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << elf;
  return path;
}

// ---- exit statuses -------------------------------------------------------

class SemihostExitCode : public testing::TestWithParam<int> {};

// Each code has its own image, exit_<code>. 255 is the largest status a POSIX process can hand to
// its parent, so the list covers both ends of the range.
TEST_P(SemihostExitCode, IsTheExitStatus) {
  const int code = GetParam();
  const CommandResult r = run_f411sim(image("exit_" + std::to_string(code)) + " --time 1s");
  EXPECT_EQ(r.exit_code, code) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Codes, SemihostExitCode, testing::Values(0, 3, 7, 42, 255));

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything. It runs
// inside the test, not when the table is built, which is why the directory is passed in as an
// argument.
struct BadElf {
  const char* name;
  std::string (*make)(const std::string& dir);  // path of the file to load
  const char* problem;                          // what the message must say
};

// The two x86 rows expect the same message for different reasons. X86_64 loads a program of the
// host, while X86_32 changes only the machine field of a good image, so its class and byte order
// still fit and the machine alone must cause the rejection.
const BadElf kBadElves[] = {
    {"Missing", [](const std::string& dir) { return dir + "/missing.elf"; }, "cannot open"},
    {"TextFile",
     [](const std::string& dir) {
       std::ofstream(dir + "/notes.elf") << "not a firmware image\n";
       return dir + "/notes.elf";
     },
     "not an ELF"},
    {"X86_64",
     [](const std::string& dir) {
       copy_file("/bin/true", dir + "/true");
       return dir + "/true";
     },
     "32-bit little-endian ARM"},
    // e_machine (offset 18) = EM_386
    {"X86_32", [](const std::string& dir) { return patched_image(dir, "i386.elf", 18, 3, 2); },
     "32-bit little-endian ARM"},
    {"NothingInFlash", [](const std::string&) { return image("ram_only"); },
     "no loadable segment in flash"},
    // e_entry (offset 24) in SRAM
    {"EntryInSram",
     [](const std::string& dir) { return patched_image(dir, "sram_entry.elf", 24, 0x20000001, 4); },
     "outside flash"},
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure would print the struct
// as raw bytes.
void PrintTo(const BadElf& b, std::ostream* os) { *os << b.name; }

class UnusableElf : public testing::TestWithParam<BadElf> {};

// The row builds its file first, and the path it returns is used twice: as the firmware argument
// and as text that the message must contain.
TEST_P(UnusableElf, ExitsTwoWithOneLineNamingTheProblem) {
  const std::string path = GetParam().make(temp_dir());
  const CommandResult r = run_f411sim(path);
  EXPECT_EQ(r.exit_code, 2);
  expect_one_line_message(r);
  EXPECT_NE(r.err.find(GetParam().problem), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableElf, testing::ValuesIn(kBadElves),
                         [](const testing::TestParamInfo<BadElf>& info) {
                           // The row's name replaces the default index in the test name, so names
                           // must be unique and use only characters GoogleTest accepts there.
                           return std::string(info.param.name);
                         });

// A named command line: the name labels the test case.
struct Invocation {
  const char* name;
  std::string args;
};

void PrintTo(const Invocation& c, std::ostream* os) { *os << c.args; }

std::string invocation_name(const testing::TestParamInfo<Invocation>& info) {
  return info.param.name;
}

class BadArguments : public testing::TestWithParam<Invocation> {};

// Bad arguments share status 2 with unusable firmware, so the single message line is what tells
// the user which one happened.
TEST_P(BadArguments, ExitTwoWithOneLineMessage) {
  const CommandResult r = run_f411sim(GetParam().args);
  EXPECT_EQ(r.exit_code, 2);
  expect_one_line_message(r);
}

// Apart from NoFirmware, each row names a good image, so the status can only come from the
// argument under test.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadArguments,
    testing::Values(Invocation{"NoFirmware", ""},
                    Invocation{"UnknownOption", image("exit_0") + " --bogus"},
                    Invocation{"MalformedTime", image("exit_0") + " --time 12parsecs"},
                    Invocation{"TimeWithoutValue", image("exit_0") + " --time"},
                    Invocation{"MalformedLines", image("exit_0") + " --lines many"},
                    Invocation{"TwoFirmwares", image("exit_0") + " " + image("exit_3")}),
    invocation_name);

// ---- halts ---------------------------------------------------------------

TEST(Halt, UnmappedLoadReportsHardFaultHandlerAndFaultRegisters) {
  const std::string dir = temp_dir();
  // --read puts fault_address into the report's "symbols", where the last check compares it with
  // BFAR.
  const CommandResult r = run_f411sim(image("unmapped_load") + " --time 1s --state " + dir +
                                      "/state.json --read fault_address");
  EXPECT_EQ(r.exit_code, 1) << r.err;

  const json state = read_state(dir + "/state.json");
  // The halt message is looked for on the last line, and err.back() needs at least one line, hence
  // the ASSERT.
  const std::vector<std::string> err = lines_of(r.err);
  ASSERT_FALSE(err.empty());
  // Group 1 is the halt address in hex and group 2 the time in milliseconds.
  static const std::regex halt_re(
      R"(f411sim: core halted in HardFault_Handler \(0x([0-9a-f]{8})\) at ([0-9]+\.[0-9]{3}) ms)");
  std::smatch m;
  // This must stop the test on a mismatch: the groups would be empty and stoul would throw.
  ASSERT_TRUE(std::regex_match(err.back(), m, halt_re)) << r.err;
  EXPECT_EQ(std::stoul(m[1], nullptr, 16), word(state.at("pc")));
  // Three decimals of ms: within one microsecond of the state's time.
  EXPECT_NEAR(std::stod(m[2]), state.at("time_ns").get<double>() / kNsPerMs, 0.001);

  EXPECT_TRUE(state.at("halted").get<bool>());
  EXPECT_NE(state.at("halt_reason").get<std::string>().find("HardFault_Handler"),
            std::string::npos);
  EXPECT_EQ(state.at("function"), "HardFault_Handler");
  // IPSR holds the active exception number, and 3 is HardFault.
  EXPECT_EQ(state.at("ipsr"), 3);
  EXPECT_TRUE(reg(state, "SCB.HFSR") & kHfsrForced);
  // Both bits are required at once (mask 0x8200). BFAR holds the faulting address only while
  // BFARVALID is set, so this check gives the next one its meaning.
  EXPECT_EQ(reg(state, "SCB.CFSR") & (kCfsrBfarvalid | kCfsrPreciserr),
            kCfsrBfarvalid | kCfsrPreciserr);
  EXPECT_EQ(reg(state, "SCB.BFAR"), word(state.at("symbols").at("fault_address")));
}

// ---- console -------------------------------------------------------------

TEST(Console, Usart2BytesAreSpacedByOneFrameAt115200From42MHz) {
  const std::string dir = temp_dir();
  const CommandResult r = run_f411sim(image("usart_spacing") + " --time 1s --console-log " + dir +
                                      "/console.log --state " + dir + "/state.json");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::vector<ConsoleByte> log = read_console_log(dir + "/console.log");
  ASSERT_GE(log.size(), 10u);

  std::string logged;
  for (const ConsoleByte& b : log) logged += static_cast<char>(b.byte);
  // stdout and the log must carry the same bytes in the same order.
  EXPECT_EQ(r.out, logged);

  // 8N1: 10 bits of BRR / PCLK1 each (16x oversampling).
  const uint32_t brr = reg(read_state(dir + "/state.json"), "USART2.BRR");
  // The divider is read back from the run, not assumed. With BRR 365 a frame lasts 3650 / 42 MHz =
  // 86904.8 ns, against 86805.6 ns at exactly 115200 baud, so the 2 ns tolerance below tells the
  // real divider from the nominal rate and still absorbs rounding to whole nanoseconds.
  const double frame_ns = 10.0 * brr * 1e9 / 42e6;
  for (std::size_t i = 1; i < log.size(); ++i)
    EXPECT_NEAR(static_cast<double>(log[i].time_ns - log[i - 1].time_ns), frame_ns, 2.0)
        << "bytes " << i - 1 << " and " << i;
}

// ---- limits --------------------------------------------------------------

TEST(Limits, LinesStopsAfterThatManyLineFeeds) {
  const std::string dir = temp_dir();
  // The 2 s limit is a backstop: if --lines had no effect, the run would still end, but with far
  // more than three lines.
  const CommandResult r =
      run_f411sim(image("demo") + " --lines 3 --time 2s --state " + dir + "/state.json");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  // Output stops right at the third line feed, with no part of a fourth line after it.
  EXPECT_EQ(r.out.back(), '\n');
  // The image counts in tenths, so the last two decimals are 00, as in "0.300 s". The carriage
  // return is still part of the line.
  static const std::regex demo_re(R"(f411sim demo: [0-9]+\.[0-9]00 s\r)");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, demo_re)) << line;
  // The demo prints every 100 ms: the third line cannot end before 300 ms.
  const uint64_t t = read_state(dir + "/state.json").at("time_ns").get<uint64_t>();
  EXPECT_GE(t, 300 * kNsPerMs);
  // By 400 ms a fourth line would be due.
  EXPECT_LT(t, 400 * kNsPerMs);
}

TEST(Limits, TimeStopsAtThatSimulatedTime) {
  const std::string dir = temp_dir();
  const CommandResult r =
      run_f411sim(image("demo") + " --time 250ms --state " + dir + "/state.json");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const uint64_t t = read_state(dir + "/state.json").at("time_ns").get<uint64_t>();
  EXPECT_GE(t, 250 * kNsPerMs);
  // A run can end slightly after its limit; 1000 ns is 84 cycles at 84 MHz.
  EXPECT_LT(t, 250 * kNsPerMs + 1000);
  EXPECT_EQ(lines_of(r.out).size(), 2u) << r.out;  // the 100 ms and 200 ms lines
}

// 150 ms is enough for the 100 ms line, so there is output for --quiet to hold back and for the
// log to contain.
TEST(Limits, QuietKeepsStdoutEmptyButLogsTheConsole) {
  const std::string dir = temp_dir();
  const CommandResult r =
      run_f411sim(image("demo") + " --time 150ms --quiet --console-log " + dir + "/console.log");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_FALSE(read_console_log(dir + "/console.log").empty());
}

// ---- state report --------------------------------------------------------

TEST(State, ReportHasEveryFieldAndTheReadSymbols) {
  const std::string dir = temp_dir();
  const CommandResult r = run_f411sim(image("demo") + " --time 250ms --quiet --state " + dir +
                                      "/state.json --read ms_ticks --read tenths");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const json state = read_state(dir + "/state.json");

  // at() throws on a missing key, so an absent field fails the test as well as one of the wrong
  // type.
  for (const char* key : {"time_ns", "instructions", "hclk_hz", "primask", "ipsr"})
    EXPECT_TRUE(state.at(key).is_number_unsigned()) << key;
  EXPECT_TRUE(state.at("function").is_string());
  EXPECT_TRUE(state.at("halted").is_boolean());
  EXPECT_TRUE(state.at("halt_reason").is_string());
  // Reaching the time limit does not count as a halt.
  EXPECT_FALSE(state.at("halted").get<bool>());

  EXPECT_EQ(state.at("hclk_hz"), 84000000);
  const uint32_t pc = word(state.at("pc"));
  EXPECT_TRUE(pc >= kFlashBase && pc < kFlashEnd) << std::hex << pc;
  EXPECT_FALSE(state.at("function").get<std::string>().empty());
  const uint32_t stack_min = word(state.at("stack_min"));
  // Both edges are excluded: a value equal to kSramBase or kSramEnd fails.
  EXPECT_TRUE(stack_min > kSramBase && stack_min < kSramEnd) << std::hex << stack_min;
  EXPECT_GT(state.at("instructions").get<uint64_t>(), 0u);

  const json& regs = state.at("registers");
  for (const char* name : {"SysTick.CTRL", "SCB.VTOR", "RCC.CFGR", "USART2.BRR"})
    EXPECT_TRUE(regs.contains(name)) << name;
  for (const auto& [name, value] : regs.items()) reg(state, name);  // all "0x%08x"
  // SWS is bits 3:2 of CFGR: 0 is HSI, 1 HSE and 2 the PLL. A low nibble of 0xA gives (0xA >> 2) &
  // 3 = 2.
  EXPECT_EQ((reg(state, "RCC.CFGR") >> 2) & 3u, 2u) << "SWS: running from the PLL";

  // --read gives what the library sees at the same point of the same run.
  f411::Simulator sim(image("demo"));
  f411::RunLimits limits;
  // The same 250 ms as on the command line, in the library's picoseconds. The two must be changed
  // together.
  limits.time_ps = 250 * f411::kPsPerMs;
  sim.run(limits);
  for (const char* name : {"ms_ticks", "tenths"}) {
    const uint32_t expected = *sim.read_word(*sim.symbol(name));
    EXPECT_EQ(word(state.at("symbols").at(name)), expected) << name;
  }
  // Equal times show that both runs stopped at the same point, which the symbol comparison above
  // depends on.
  EXPECT_EQ(state.at("time_ns").get<uint64_t>(), sim.time_ns());
}

// ---- determinism ---------------------------------------------------------

class Determinism : public testing::TestWithParam<Invocation> {};

// Status, stdout, console log and state report are joined into one string per run, so a difference
// in any of them fails the comparison. stderr is left out.
TEST_P(Determinism, SameImageAndOptionsGiveIdenticalOutputs) {
  std::vector<std::string> runs;
  for (int i = 0; i < 2; ++i) {
    const std::string dir = temp_dir();
    const CommandResult r = run_f411sim(GetParam().args + " --console-log " + dir +
                                        "/console.log --state " + dir + "/state.json");
    // Status 2 means nothing was simulated, and two identical failures would otherwise compare
    // equal.
    ASSERT_NE(r.exit_code, 2) << r.err;
    runs.push_back(std::to_string(r.exit_code) + "\n" + r.out + "\n" +
                   read_file(dir + "/console.log") + "\n" + read_file(dir + "/state.json"));
  }
  EXPECT_EQ(runs[0], runs[1]);
}

// Demo is cut off by its time limit and float_irq ends by itself, so both kinds of ending are
// compared.
INSTANTIATE_TEST_SUITE_P(
    Images, Determinism,
    testing::Values(Invocation{"Demo", image("demo") + " --time 350ms --read ms_ticks"},
                    Invocation{"FloatIrq", image("float_irq") + " --time 2s --read irq_ticks"}),
    invocation_name);

}  // namespace
