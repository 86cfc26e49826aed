// Why the core stopped in a fault handler or locked up, in words: the fault
// status registers decoded bit by bit, the fault addresses that are valid,
// and where the stacked return address and LR point in the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace f411 {

// A fault status bit: its mask, its name in the reference manual and what
// it means.
struct FaultStatusBit {
  uint32_t mask;
  const char* name;
  const char* meaning;
};

// The set bits of CFSR (MMFSR, BFSR, UFSR) and of HFSR, in bit order.
std::vector<FaultStatusBit> decode_cfsr(uint32_t cfsr);
std::vector<FaultStatusBit> decode_hfsr(uint32_t hfsr);

// CFSR bits the diagnosis names (and tests use).
namespace cfsr {
constexpr uint32_t kIaccViol = 1u << 0, kDaccViol = 1u << 1, kMUnstkErr = 1u << 3,
                   kMStkErr = 1u << 4, kMLspErr = 1u << 5, kMmarValid = 1u << 7;
constexpr uint32_t kIbusErr = 1u << 8, kPreciseErr = 1u << 9, kImpreciseErr = 1u << 10,
                   kUnstkErr = 1u << 11, kStkErr = 1u << 12, kLspErr = 1u << 13,
                   kBfarValid = 1u << 15;
constexpr uint32_t kUndefInstr = 1u << 16, kInvState = 1u << 17, kInvPc = 1u << 18,
                   kNoCp = 1u << 19, kUnaligned = 1u << 24, kDivByZero = 1u << 25;
constexpr uint32_t kMmfsr = 0x000000FF, kBfsr = 0x0000FF00, kUfsr = 0xFFFF0000;
}  // namespace cfsr
namespace hfsr {
constexpr uint32_t kVectTbl = 1u << 1, kForced = 1u << 30, kDebugEvt = 1u << 31;
}  // namespace hfsr

struct FaultDiagnosis {
  std::string handler;  // active fault handler: "HardFault", "MemManage", "BusFault", "UsageFault"
  bool lockup = false;
  std::string lockup_reason;
  uint32_t cfsr = 0, hfsr = 0;
  std::optional<uint32_t> mmfar, bfar;  // only when MMARVALID / BFARVALID
  // The exception frame of the fault's entry.
  bool frame = false;
  uint32_t frame_address = 0;
  uint32_t stacked_pc = 0, stacked_lr = 0;
  std::string stacked_pc_at, stacked_lr_at;  // "function (file:line)"
  // Where the core stopped (the lockup's PC).
  uint32_t pc = 0;
  std::string pc_at;

  // The configurable fault the CFSR bits belong to ("" when none is set).
  std::string cause() const;
  // One phrase for the halt reason.
  std::string summary() const;
  // The lines printed on stderr.
  std::vector<std::string> lines() const;
};

}  // namespace f411
