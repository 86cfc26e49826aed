// Fault diagnosis: a core halted in a fault handler, or locked up, is
// explained by its fault status bits, the fault addresses, and the source
// lines of the stacked PC and LR (diagnosis images, tests/target/diagnosis).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "fault_report.h"
#include "support.h"

namespace {

using f411::FaultDiagnosis;
using f411::FaultStatusBit;
using f411test::image;

std::vector<std::string> names(const std::vector<FaultStatusBit>& bits) {
  std::vector<std::string> out;
  for (const FaultStatusBit& b : bits) out.push_back(b.name);
  return out;
}

// "faults.c:N" of the line of faults.c that carries this marker comment.
std::string marked_line(const std::string& marker) {
  std::ifstream in(std::string(F411_SOURCE_DIR) + "/tests/target/diagnosis/faults.c");
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find("// " + marker) != std::string::npos) return "faults.c:" + std::to_string(n);
  ADD_FAILURE() << "no line marked '" << marker << "' in faults.c";
  return "";
}

TEST(FaultStatus, EveryBitDecodesToItsManualName) {
  const struct {
    uint32_t bit;
    const char* name;
  } cfsr[] = {{0, "IACCVIOL"},     {1, "DACCVIOL"},    {3, "MUNSTKERR"}, {4, "MSTKERR"},
              {5, "MLSPERR"},      {7, "MMARVALID"},   {8, "IBUSERR"},   {9, "PRECISERR"},
              {10, "IMPRECISERR"}, {11, "UNSTKERR"},   {12, "STKERR"},   {13, "LSPERR"},
              {15, "BFARVALID"},   {16, "UNDEFINSTR"}, {17, "INVSTATE"}, {18, "INVPC"},
              {19, "NOCP"},        {24, "UNALIGNED"},  {25, "DIVBYZERO"}};
  std::vector<std::string> all;
  for (const auto& c : cfsr) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names(f411::decode_cfsr(1u << c.bit)), std::vector<std::string>{c.name});
    all.push_back(c.name);
  }
  // Every bit at once, in bit order; the reserved bits name nothing.
  EXPECT_EQ(names(f411::decode_cfsr(0xFFFFFFFFu)), all);
  for (const uint32_t reserved : {2u, 6u, 14u, 20u, 23u, 26u, 31u})
    EXPECT_TRUE(f411::decode_cfsr(1u << reserved).empty()) << "bit " << reserved;

  EXPECT_EQ(names(f411::decode_hfsr(0xFFFFFFFFu)),
            (std::vector<std::string>{"VECTTBL", "FORCED", "DEBUGEVT"}));
  EXPECT_TRUE(f411::decode_hfsr(1u << 0).empty());

  // The fault the CFSR bits belong to.
  const struct {
    uint32_t cfsr;
    const char* cause;
  } causes[] = {{1u << 1, "MemManage"}, {1u << 9, "BusFault"}, {1u << 19, "UsageFault"}, {0, ""}};
  for (const auto& c : causes) {
    FaultDiagnosis d;
    d.cfsr = c.cfsr;
    EXPECT_EQ(d.cause(), c.cause) << std::hex << c.cfsr;
  }
}

// The fault addresses are named only when their valid bit says so. (Without an
// MPU the board never sets MMARVALID; the data access violation is built here.)
TEST(FaultStatus, LinesNameTheValidFaultAddresses) {
  const struct {
    const char* handler;
    uint32_t cfsr;
    std::optional<uint32_t> mmfar, bfar;
    std::vector<std::string> address_lines;
    const char* summary;
  } cases[] = {
      {"MemManage",
       f411::cfsr::kDaccViol | f411::cfsr::kMmarValid,
       0x20001ffcu,
       std::nullopt,
       {"fault: MMFAR 0x20001ffc (the address of the access)"},
       "MemManage: MemManage DACCVIOL MMARVALID, MMFAR 0x20001ffc"},
      {"BusFault",
       f411::cfsr::kPreciseErr | f411::cfsr::kBfarValid,
       std::nullopt,
       0x60000040u,
       {"fault: BFAR 0x60000040 (the address of the access)"},
       "BusFault: BusFault PRECISERR BFARVALID, BFAR 0x60000040"},
      {"BusFault",
       f411::cfsr::kImpreciseErr,
       std::nullopt,
       std::nullopt,
       {},
       "BusFault: BusFault IMPRECISERR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.summary);
    FaultDiagnosis d;
    d.handler = c.handler;
    d.cfsr = c.cfsr;
    d.mmfar = c.mmfar;
    d.bfar = c.bfar;
    std::vector<std::string> address_lines;
    for (const std::string& line : d.lines())
      if (line.rfind("fault: MMFAR", 0) == 0 || line.rfind("fault: BFAR", 0) == 0)
        address_lines.push_back(line);
    EXPECT_EQ(address_lines, c.address_lines);
    EXPECT_EQ(d.summary(), c.summary);
  }
}

struct FaultCase {
  const char* image;
  const char* handler;  // the handler the core stopped in
  bool lockup;
  std::vector<std::string> hfsr, cfsr;
  bool bfar;              // BFAR named: the address `nothing_there` holds (+4 for the lockup)
  const char* pc_marker;  // the stacked PC's line
  const char* pc_function;
};

TEST(FaultDiagnosis, HaltsInFaultHandlersSayWhyAndWhere) {
  const FaultCase cases[] = {
      {"bus",
       "HardFault",
       false,
       {"FORCED"},
       {"PRECISERR", "BFARVALID"},
       true,
       "fault: load",
       "raise_fault"},
      {"undef", "UsageFault", false, {}, {"UNDEFINSTR"}, false, "fault: udf", "raise_fault"},
      {"bkpt", "HardFault", false, {"DEBUGEVT"}, {}, false, "fault: bkpt", "raise_fault"},
      {"nocp", "HardFault", false, {"FORCED"}, {"NOCP"}, false, "fault: vmov", "raise_fault"},
      // The handler's own bus fault locks the core up; the frame is the first fault's.
      {"lockup",
       "HardFault",
       true,
       {"FORCED"},
       {"PRECISERR", "BFARVALID"},
       true,
       "fault: load",
       "raise_fault"},
  };
  const std::string call_line = marked_line("call: main");
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.image);
    auto sim = f411test::load(std::string("diagnosis/diagnosis_") + c.image);
    const f411::RunResult r = sim->run(f411test::until(f411::kPsPerS));
    ASSERT_EQ(r.reason, f411::StopReason::kHalted) << sim->halt_reason();
    const std::optional<FaultDiagnosis> d = sim->fault();
    ASSERT_TRUE(d.has_value()) << sim->halt_reason();
    EXPECT_EQ(d->lockup, c.lockup);
    EXPECT_EQ(d->handler, c.handler);
    EXPECT_EQ(d->cfsr, f411test::reg(*sim, "SCB.CFSR"));
    EXPECT_EQ(d->hfsr, f411test::reg(*sim, "SCB.HFSR"));
    EXPECT_EQ(names(f411::decode_hfsr(d->hfsr)), c.hfsr);
    EXPECT_EQ(names(f411::decode_cfsr(d->cfsr)), c.cfsr);
    ASSERT_EQ(d->bfar.has_value(), c.bfar);
    if (c.bfar) {
      const uint32_t nothing_there = f411test::variable(*sim, "nothing_there");
      EXPECT_EQ(*d->bfar, nothing_there + (c.lockup ? 4 : 0));
    }
    EXPECT_FALSE(d->mmfar.has_value());
    ASSERT_TRUE(d->frame);
    EXPECT_EQ(d->stacked_pc_at, std::string(c.pc_function) + " (" + marked_line(c.pc_marker) + ")");
    // LR: the return address into main, after the call's line.
    EXPECT_EQ(d->stacked_lr_at, "main (" + call_line + ")");
    EXPECT_EQ(sim->function_at(d->stacked_pc), c.pc_function);
    // The halt reason carries the summary before where the core stopped.
    EXPECT_NE(sim->halt_reason().find("[" + d->summary() + "] in "), std::string::npos)
        << sim->halt_reason();
    for (const std::string& bit : c.cfsr)
      EXPECT_NE(d->summary().find(bit), std::string::npos) << d->summary();
  }
}

TEST(FaultDiagnosis, CommandLineReportsTheFaultOnStderrAndInTheState) {
  const std::string dir = f411test::temp_dir();
  const f411test::CommandResult r = f411test::run_f411sim(
      image("diagnosis/diagnosis_bus") + " --time 1s --state " + dir + "/state.json");
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::vector<std::string> err = f411test::lines_of(r.err);
  ASSERT_GE(err.size(), 6u) << r.err;
  // The halt line stays last; the fault's lines come before it.
  EXPECT_NE(err.back().find("core halted in"), std::string::npos) << r.err;
  const std::string load = marked_line("fault: load");
  const std::regex expected[] = {
      std::regex("f411sim: fault: stopped in the HardFault handler at 0x[0-9a-f]{8} .*"),
      std::regex("f411sim: fault: HFSR 0x40000000: FORCED \\(.*escalated.*\\)"),
      std::regex(
          "f411sim: fault: CFSR 0x00008200: BusFault PRECISERR \\(.*\\); BFARVALID \\(.*\\)"),
      std::regex("f411sim: fault: BFAR 0x60000040 .*"),
      std::regex("f411sim: fault: stacked PC 0x[0-9a-f]{8} raise_fault \\(" + load + "\\)"),
      std::regex("f411sim: fault: stacked LR 0x[0-9a-f]{8} main \\(faults\\.c:[0-9]+\\)"),
  };
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_TRUE(std::regex_match(err[i], expected[i])) << "line " << i << ": " << err[i];

  const nlohmann::json state = f411test::read_state(dir + "/state.json");
  const nlohmann::json& fault = state.at("fault");
  ASSERT_TRUE(fault.is_object()) << state.dump(2);
  EXPECT_EQ(fault.at("handler"), "HardFault");
  EXPECT_EQ(fault.at("cause"), "BusFault");
  EXPECT_EQ(fault.at("lockup"), false);
  EXPECT_EQ(f411test::word(fault.at("cfsr")), f411test::reg(state, "SCB.CFSR"));
  EXPECT_EQ(f411test::word(fault.at("bfar")), f411test::reg(state, "SCB.BFAR"));
  ASSERT_EQ(fault.at("cfsr_bits").size(), 2u);
  EXPECT_EQ(fault.at("cfsr_bits")[0].at("name"), "PRECISERR");
  EXPECT_EQ(fault.at("hfsr_bits")[0].at("name"), "FORCED");
  EXPECT_EQ(fault.at("stacked_pc_at"), "raise_fault (" + load + ")");
  EXPECT_NE(state.at("halt_reason").get<std::string>().find(fault.at("summary").get<std::string>()),
            std::string::npos);
}

TEST(FaultDiagnosis, NoFaultWithoutAFaultHandler) {
  // A run that ends by its time limit, and a halt outside any fault handler.
  for (const char* name : {"led_blink", "diagnosis/diagnosis_stuck"}) {
    SCOPED_TRACE(name);
    const std::string dir = f411test::temp_dir();
    const f411test::CommandResult r =
        f411test::run_f411sim(image(name) + " --quiet --time 50ms --state " + dir + "/state.json");
    EXPECT_EQ(r.err.find("fault:"), std::string::npos) << r.err;
    const nlohmann::json state = f411test::read_state(dir + "/state.json");
    EXPECT_TRUE(state.at("fault").is_null()) << state.at("fault");
    EXPECT_EQ(state.at("halted"), std::string(name) != "led_blink");
  }
}

}  // namespace
