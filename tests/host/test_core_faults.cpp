// The faults the Cortex-M4 raises, on the cases of tests/target/faults: each
// case runs alone in the fault_cases image; the handler that ran recorded the
// exception, CFSR, HFSR, EXC_RETURN and stack pointers, and the frame it was
// given is read back here. A case that should not fault records its result.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "simulator.h"
#include "support.h"

namespace {

using f411::RunResult;
using f411::Simulator;
using f411::StopReason;
using f411test::address_of;
using f411test::variable;

const char kImage[] = "faults/fault_cases";

constexpr int kNone = 0, kHardFault = 3, kMemManage = 4, kBusFault = 5, kUsageFault = 6,
              kLockup = -1;
// CFSR
constexpr uint32_t kIaccViol = 1u << 0, kUnstkErr = 1u << 11, kStkErr = 1u << 12,
                   kUndefInstr = 1u << 16, kInvState = 1u << 17, kInvPc = 1u << 18,
                   kUnaligned = 1u << 24, kDivByZero = 1u << 25;
// HFSR
constexpr uint32_t kForced = 1u << 30;
constexpr uint32_t kXpsrT = 1u << 24;
constexpr uint32_t kExcReturnThreadPsp = 0xFFFFFFFD, kExcReturnBasicFrame = 1u << 4;

struct FaultCase {
  const char* name;  // case_<name> in the image
  int exception;     // the handler that runs (kNone: the case returns; kLockup)
  uint32_t cfsr;     // exactly these fault status bits
  uint32_t hfsr;
  const char* site;  // symbol of the stacked return address ("" when the frame is not read)
  uint32_t site_offset = 0;
  uint32_t lr = 0;   // EXC_RETURN the handler got (0: not checked)
  uint32_t msp = 0;  // stack pointer of the frame at the handler (0: not checked)
  uint32_t psp = 0;
  uint32_t result = 0;  // case_result of a case that returns
};

const FaultCase kCases[] = {
    // Multi-word and exclusive accesses fault whatever CCR.UNALIGN_TRP says.
    {"load_multiple", kUsageFault, kUnaligned, 0, "load_multiple_site"},
    {"store_multiple_db", kUsageFault, kUnaligned, 0, "store_multiple_db_site"},
    {"load_double", kUsageFault, kUnaligned, 0, "load_double_site"},
    {"store_double", kUsageFault, kUnaligned, 0, "store_double_site"},
    {"load_exclusive", kUsageFault, kUnaligned, 0, "load_exclusive_site"},
    {"store_exclusive", kUsageFault, kUnaligned, 0, "store_exclusive_site"},
    {"load_exclusive_half", kUsageFault, kUnaligned, 0, "load_exclusive_half_site"},
    {"load_multiple_if_taken", kUsageFault, kUnaligned, 0, "load_multiple_if_site"},
    {"load_multiple_offset", kUsageFault, kUnaligned, 0, "load_multiple_offset_site"},
    {"load_multiple_offset_if_taken", kUsageFault, kUnaligned, 0, "load_multiple_offset_if_site"},
    {"load_multiple_offset_if_skipped", kNone, 0, 0, "", 0, 0, 0, 0, 1},
    {"load_multiple_escalated", kHardFault, kUnaligned, kForced, "load_multiple_site"},
    {"load_multiple_if_skipped", kNone, 0, 0, "", 0, 0, 0, 0, 1},
    // The address copied, stepped by a word or loaded from a literal first.
    {"load_multiple_copied", kUsageFault, kUnaligned, 0, "load_multiple_copied_site"},
    {"load_multiple_copied_aligned", kNone, 0, 0, "", 0, 0, 0, 0, 2 + 3},
    {"load_multiple_literal", kUsageFault, kUnaligned, 0, "load_multiple_literal_site"},
    {"load_multiple_literal_aligned", kNone, 0, 0, "", 0, 0, 0, 0, 20 + 30},
    {"multiword_aligned", kNone, 0, 0, "", 0, 0, 0, 0, 16},
    // Single accesses only with the trap.
    {"load_word_allowed", kNone, 0, 0, "", 0, 0, 0, 0, 0x02000000},
    {"load_word_trapped", kUsageFault, kUnaligned, 0, "load_word_site"},
    {"load_half_trapped", kUsageFault, kUnaligned, 0, "load_half_site"},
    {"store_word_trapped", kUsageFault, kUnaligned, 0, "store_word_site"},
    {"store_half_trapped", kUsageFault, kUnaligned, 0, "store_half_site"},
    {"load_literal_trapped", kUsageFault, kUnaligned, 0, "load_literal_site"},
    {"trap_set_later", kUsageFault, kUnaligned, 0, "load_word_site"},
    {"trap_cleared", kNone, 0, 0, "", 0, 0, 0, 0, 0x02000002},
    // Divides by zero only with the trap.
    {"signed_divide_by_zero", kUsageFault, kDivByZero, 0, "signed_divide_site"},
    {"unsigned_divide_by_zero", kUsageFault, kDivByZero, 0, "unsigned_divide_site"},
    {"divide_by_zero_escalated", kHardFault, kDivByZero, kForced, "unsigned_divide_site"},
    {"divide_by_zero_if_taken", kUsageFault, kDivByZero, 0, "divide_if_site"},
    {"divide_by_zero_if_skipped", kNone, 0, 0, "", 0, 0, 0, 0, 7},
    {"divide_by_zero_untrapped", kNone, 0, 0, "", 0, 0, 0, 0, 0xFFFFFFFD},
    {"divide_trapped_nonzero", kNone, 0, 0, "", 0, 0, 0, 0, 9},
    // Exception returns: the fault takes the returning handler's place, its
    // frame left as it was (the SVC's return address), LR the bad value.
    {"return_reserved_value", kUsageFault, kInvPc, 0, "call_svc_site", 2, 0xFFFFFFF5},
    {"return_without_thumb_bit", kUsageFault, kInvPc, 0, "call_svc_site", 2, 0xFFFFFFF8},
    {"return_to_handler_from_base", kUsageFault, kInvPc, 0, "call_svc_site", 2, 0xFFFFFFF1},
    {"return_escalated", kHardFault, kInvPc, kForced, "call_svc_site", 2, 0xFFFFFFF5},
    {"return_to_thread_nested", kUsageFault, kInvPc, 0, "", 0, 0xFFFFFFF9},
    {"return_handler_frame_thread", kUsageFault, kInvPc, 0, "", 0, 0xFFFFFFF1},
    {"return_thread_frame_handler", kUsageFault, kInvPc, 0, "call_svc_site", 2, 0xFFFFFFF9},
    {"return_nested_valid", kNone, 0, 0, "", 0, 0, 0, 0, 1},
    // EPSR.T cleared by an interworking branch or a vector: the next instruction.
    {"branch_even", kUsageFault, kInvState, 0, "branch_even_site"},
    {"call_even", kUsageFault, kInvState, 0, "call_even_site"},
    {"pop_even", kUsageFault, kInvState, 0, "pop_even_site"},
    {"load_pc_even", kUsageFault, kInvState, 0, "load_pc_even_site"},
    {"branch_even_escalated", kHardFault, kInvState, kForced, "branch_even_site"},
    {"vector_even", kUsageFault, kInvState, 0, "plain_handler_site"},
    {"vector_even_same_priority", kHardFault, kInvState, kForced, "plain_handler_site"},
    {"usage_fault_vector_even", kHardFault, kUndefInstr | kInvState, kForced, "fault_entry"},
    {"hard_fault_vector_even", kLockup, kUndefInstr | kInvState, kForced, ""},
    // Fetches from execute-never regions: MemManage.
    {"execute_never", kMemManage, kIaccViol, 0, "system_region"},
    {"execute_never_escalated", kHardFault, kIaccViol, kForced, "system_region"},
    {"execute_never_peripheral", kMemManage, kIaccViol, 0, "peripheral_region"},
    {"return_value_in_thread", kMemManage, kIaccViol, 0, "exc_return_address"},
    // Stacking and unstacking: BusFault, on the frame already allocated.
    {"stack_wraps", kBusFault, kStkErr, 0, "", 0, 0xFFFFFFF9, 0xFFFFFFF0},
    {"stack_in_flash", kBusFault, kStkErr, 0, "", 0, 0xFFFFFFF9, 0x080000E0},
    {"stack_unmapped_psp", kBusFault, kStkErr, 0, "", 0, 0xFFFFFFFD, 0, 0x600000E0},
    {"stack_escalated", kHardFault, kStkErr, kForced, "", 0, 0xFFFFFFF9, 0xFFFFFFF0},
    {"stack_same_priority", kHardFault, kStkErr, kForced, "", 0, 0xFFFFFFF9, 0xFFFFFFF0},
    {"stack_hard_fault_entry", kLockup, kUndefInstr | kStkErr, kForced, ""},
    {"unstack_fails", kBusFault, kUnstkErr, 0, "", 0, 0xFFFFFFFD, 0, 0x60000000},
    {"unstack_escalated", kHardFault, kUnstkErr, kForced, "", 0, 0xFFFFFFFD, 0, 0x60000000},
    {"process_stack_valid", kNone, 0, 0, "", 0, 0, 0, 0, 1},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

// How the runs are cut: as events need, after every cycle's block, or one
// instruction at a time. The outcome must not depend on it.
enum class Runs { kWhole, kSliced, kStepped };

void run_case(const FaultCase& c, Runs runs) {
  auto sim = f411test::load(kImage);
  const uint32_t selected = address_of(*sim, std::string("case_") + c.name);
  uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(selected >> (8 * i));
  ASSERT_TRUE(sim->write_memory(address_of(*sim, "selected_case"), bytes, 4));

  f411::RunLimits limits = f411test::until(1 * f411::kPsPerS);
  if (runs == Runs::kSliced) limits.slice_cycles = 1;
  limits.step = runs == Runs::kStepped;
  RunResult r;
  for (int i = 0; i < 100000; ++i) {
    r = sim->run(limits);
    if (r.reason != StopReason::kStep) break;
  }
  if (c.exception == kLockup) {
    ASSERT_EQ(r.reason, StopReason::kHalted) << "time " << sim->time_ns() << " ns";
    EXPECT_NE(sim->halt_reason().find("lockup"), std::string::npos) << sim->halt_reason();
    EXPECT_EQ(f411test::reg(*sim, "SCB.CFSR"), c.cfsr) << hex(f411test::reg(*sim, "SCB.CFSR"));
    EXPECT_EQ(f411test::reg(*sim, "SCB.HFSR"), c.hfsr) << hex(f411test::reg(*sim, "SCB.HFSR"));
    return;
  }
  ASSERT_EQ(r.reason, StopReason::kSemihostExit)
      << "pc " << hex(sim->pc()) << " in " << sim->function_at(sim->pc()) << ", halt "
      << sim->halt_reason();
  ASSERT_EQ(r.exit_code, 0);
  EXPECT_EQ(variable(*sim, "fault_exception"), static_cast<uint32_t>(c.exception));
  EXPECT_EQ(variable(*sim, "case_returned"), c.exception == kNone ? 1u : 0u);
  if (c.exception == kNone) {
    EXPECT_EQ(variable(*sim, "case_result"), c.result) << hex(variable(*sim, "case_result"));
    EXPECT_EQ(f411test::reg(*sim, "SCB.CFSR"), 0u);
    EXPECT_EQ(f411test::reg(*sim, "SCB.HFSR"), 0u);
    return;
  }
  EXPECT_EQ(variable(*sim, "fault_cfsr"), c.cfsr) << hex(variable(*sim, "fault_cfsr"));
  EXPECT_EQ(variable(*sim, "fault_hfsr"), c.hfsr) << hex(variable(*sim, "fault_hfsr"));
  // The status registers clear by writing their bits back.
  EXPECT_EQ(variable(*sim, "fault_cfsr_after"), 0u) << hex(variable(*sim, "fault_cfsr_after"));
  EXPECT_EQ(variable(*sim, "fault_hfsr_after"), 0u) << hex(variable(*sim, "fault_hfsr_after"));
  const uint32_t lr = variable(*sim, "fault_lr");
  if (c.lr) {
    EXPECT_EQ(lr, c.lr) << hex(lr);
  }
  if (c.msp) {
    EXPECT_EQ(variable(*sim, "fault_msp"), c.msp) << hex(variable(*sim, "fault_msp"));
  }
  if (c.psp) {
    EXPECT_EQ(variable(*sim, "fault_psp"), c.psp) << hex(variable(*sim, "fault_psp"));
  }
  if (*c.site) {
    // On the process stack only after a valid return value that says so.
    const bool psp = (lr | kExcReturnBasicFrame) == kExcReturnThreadPsp;
    const uint32_t frame = variable(*sim, psp ? "fault_psp" : "fault_msp");
    const std::optional<uint32_t> pc = sim->read_word(frame + 24);
    const std::optional<uint32_t> xpsr = sim->read_word(frame + 28);
    ASSERT_TRUE(pc && xpsr) << "frame at " << hex(frame);
    EXPECT_EQ(*pc, (address_of(*sim, c.site) & ~1u) + c.site_offset)
        << hex(*pc) << " in " << sim->function_at(*pc);
    // The execution state stacked: T clear exactly when that was the fault.
    EXPECT_EQ((*xpsr & kXpsrT) != 0, (c.cfsr & kInvState) == 0) << "xPSR " << hex(*xpsr);
  }
}

class CoreFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CoreFault, RaisesWhatTheArchitectureRaises) { run_case(GetParam(), Runs::kWhole); }

TEST_P(CoreFault, RaisesTheSameInRunsOfOneBlock) { run_case(GetParam(), Runs::kSliced); }

TEST_P(CoreFault, RaisesTheSameOneInstructionAtATime) { run_case(GetParam(), Runs::kStepped); }

INSTANTIATE_TEST_SUITE_P(Cases, CoreFault, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
