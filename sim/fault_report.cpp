// Fault diagnosis: the status registers decoded, the fault entry's
// exception frame and the source lines of its return address and LR.

#include "fault_report.h"

#include <nlohmann/json.hpp>

#include "board.h"

namespace f411 {

namespace {

// Row order is output order: set_bits walks the table from the top, so rows stay in ascending bit
// order. A set bit without a row here is left out of every decoded list.
const FaultStatusBit kCfsrBits[] = {
    {cfsr::kIaccViol, "IACCVIOL", "instruction fetch from a region the MPU or XN forbids"},
    {cfsr::kDaccViol, "DACCVIOL", "data access the MPU forbids"},
    {cfsr::kMUnstkErr, "MUNSTKERR", "MemManage fault while unstacking at exception return"},
    {cfsr::kMStkErr, "MSTKERR", "MemManage fault while stacking at exception entry"},
    {cfsr::kMLspErr, "MLSPERR", "MemManage fault during lazy floating-point state saving"},
    {cfsr::kMmarValid, "MMARVALID", "MMFAR holds the faulting address"},
    {cfsr::kIbusErr, "IBUSERR", "bus error on an instruction fetch"},
    {cfsr::kPreciseErr, "PRECISERR", "precise data bus error: the stacked PC is the access"},
    {cfsr::kImpreciseErr, "IMPRECISERR", "imprecise data bus error: the stacked PC is later"},
    {cfsr::kUnstkErr, "UNSTKERR", "bus fault while unstacking at exception return"},
    {cfsr::kStkErr, "STKERR", "bus fault while stacking at exception entry"},
    {cfsr::kLspErr, "LSPERR", "bus fault during lazy floating-point state saving"},
    {cfsr::kBfarValid, "BFARVALID", "BFAR holds the faulting address"},
    {cfsr::kUndefInstr, "UNDEFINSTR", "undefined instruction"},
    {cfsr::kInvState, "INVSTATE",
     "invalid state: a branch to an address with bit 0 clear (ARM state)"},
    {cfsr::kInvPc, "INVPC", "invalid EXC_RETURN at exception return"},
    {cfsr::kNoCp, "NOCP", "coprocessor instruction while it is off: the FPU disabled in CPACR"},
    {cfsr::kUnaligned, "UNALIGNED",
     "unaligned access that must be aligned, or CCR.UNALIGN_TRP set"},
    {cfsr::kDivByZero, "DIVBYZERO", "integer division by zero with CCR.DIV_0_TRP set"},
};

const FaultStatusBit kHfsrBits[] = {
    {hfsr::kVectTbl, "VECTTBL", "bus fault reading the vector table at exception entry"},
    {hfsr::kForced, "FORCED",
     "a configurable fault escalated, its handler disabled or unable to pre-empt"},
    {hfsr::kDebugEvt, "DEBUGEVT", "a debug event, a BKPT, with no debugger attached"},
};

// Copies the row of each bit set in v. The copies point at the tables' string literals, so a
// result can be kept for as long as the program runs.
std::vector<FaultStatusBit> set_bits(const FaultStatusBit* table, std::size_t n, uint32_t v) {
  std::vector<FaultStatusBit> out;
  for (std::size_t i = 0; i < n; ++i)
    if (v & table[i].mask) out.push_back(table[i]);
  return out;
}

std::string names(const std::vector<FaultStatusBit>& bits) {
  std::string s;
  // Wrapping the name in std::string is what makes the + compile, since two character pointers
  // cannot be added.
  for (const FaultStatusBit& b : bits) s += (s.empty() ? "" : " ") + std::string(b.name);
  return s;
}

std::string explained(const std::vector<FaultStatusBit>& bits) {
  std::string s;
  for (const FaultStatusBit& b : bits)
    s += (s.empty() ? "" : "; ") + std::string(b.name) + " (" + b.meaning + ")";
  return s;
}

// Other exception numbers give an empty string rather than null, because the result is assigned to
// a std::string.
const char* handler_name(uint32_t exception) {
  switch (exception) {
    case kExcHardFault:
      return "HardFault";
    case kExcMemManage:
      return "MemManage";
    case kExcBusFault:
      return "BusFault";
    case kExcUsageFault:
      return "UsageFault";
    default:
      return "";
  }
}

}  // namespace

// For example 0x00008200 has bits 9 and 15 set and gives PRECISERR, then BFARVALID.
std::vector<FaultStatusBit> decode_cfsr(uint32_t v) {
  return set_bits(kCfsrBits, std::size(kCfsrBits), v);
}
std::vector<FaultStatusBit> decode_hfsr(uint32_t v) {
  return set_bits(kHfsrBits, std::size(kHfsrBits), v);
}

// Tests the three CFSR fields from the low byte up and returns the first that is nonzero. With
// 0x00010082, DACCVIOL, MMARVALID and UNDEFINSTR are all set and the answer is MemManage, although
// decode_cfsr still lists all three.
std::string FaultDiagnosis::cause() const {
  if (cfsr & cfsr::kMmfsr) return "MemManage";
  if (cfsr & cfsr::kBfsr) return "BusFault";
  if (cfsr & cfsr::kUfsr) return "UsageFault";
  return "";
}

// Builds the phrase from the parts that are present. An escalated bus fault reads "HardFault
// FORCED: BusFault PRECISERR BFARVALID", followed by the BFAR value and the stacked PC's location.
std::string FaultDiagnosis::summary() const {
  std::string s = lockup ? "lockup" : handler;
  if (const std::string h = names(decode_hfsr(hfsr)); !h.empty()) s += " " + h;
  if (const std::string c = cause(); !c.empty()) s += ": " + c + " " + names(decode_cfsr(cfsr));
  if (mmfar) s += ", MMFAR " + hex32(*mmfar);
  if (bfar) s += ", BFAR " + hex32(*bfar);
  if (frame) s += ", at " + stacked_pc_at;
  return s;
}

// The HFSR and CFSR lines appear even when the registers are zero; the address and stacked
// register lines appear only when diagnose_fault filled them in.
std::vector<std::string> FaultDiagnosis::lines() const {
  std::vector<std::string> out;
  if (lockup)
    out.push_back("fault: lockup (" + lockup_reason + ") at " + hex32(pc) + " " + pc_at);
  else
    out.push_back("fault: stopped in the " + handler + " handler at " + hex32(pc) + " " + pc_at);
  const auto h = decode_hfsr(hfsr);
  out.push_back("fault: HFSR " + hex32(hfsr) + (h.empty() ? "" : ": " + explained(h)));
  const auto c = decode_cfsr(cfsr);
  out.push_back("fault: CFSR " + hex32(cfsr) +
                (c.empty() ? "" : ": " + cause() + " " + explained(c)));
  if (mmfar) out.push_back("fault: MMFAR " + hex32(*mmfar) + " (the address of the access)");
  if (bfar) out.push_back("fault: BFAR " + hex32(*bfar) + " (the address of the access)");
  if (frame) {
    out.push_back("fault: stacked PC " + hex32(stacked_pc) + " " + stacked_pc_at);
    out.push_back("fault: stacked LR " + hex32(stacked_lr) + " " + stacked_lr_at);
  }
  return out;
}

// ---------------------------------------------------------------------------
// The board's side

std::string Simulator::Impl::where(uint32_t address, bool return_address) const {
  // EXC_RETURN values are not code addresses.
  if (address >= 0xFFFFFFE0u) return "(EXC_RETURN)";
  // Bit 0 marks Thumb state and is not part of the address. For a return address of 0x08000105, a
  // is 0x08000104 and lookup is 0x08000102, which lies inside the call whether it is two or four
  // bytes long. The a >= 2 test keeps the subtraction from wrapping below zero.
  const uint32_t a = address & ~1u;
  // A return address points after the call: its line is the call's.
  const uint32_t lookup = return_address && a >= 2 ? a - 2 : a;
  SourceLocation loc;
  if (auto l = dwarf_.locate(lookup)) loc = *l;
  // Without a function name from the debug information, the ELF symbols supply one.
  if (loc.function.empty()) loc.function = elf_.function_at(a);
  return loc.text();
}

// Has to run at exception entry, while LR still holds EXC_RETURN and before the handler changes it
// or the stack pointers. There is one record, so a nested fault replaces the earlier one.
void Simulator::Impl::note_fault_entry(int exception) {
  if (exception < kExcHardFault || exception > kExcUsageFault) return;
  // The frame went onto the stack EXC_RETURN names.
  const uint32_t exc_return = reg(UC_ARM_REG_LR);
  FaultEntry& e = exc_.fault_entry;
  e.valid = true;
  e.exception = exception;
  // Bit 2 of EXC_RETURN selects the stack: 0xFFFFFFFD means PSP, 0xFFFFFFF9 means MSP.
  e.frame = (exc_return & 0x4) ? special(UC_ARM_REG_PSP) : special(UC_ARM_REG_MSP);
  // The frame starts with R0 to R3 and R12, five words, so LR is at offset 20 and PC at 24. A
  // floating-point frame adds its registers above these, leaving both offsets unchanged.
  read_mem32(e.frame + 20, e.lr);
  read_mem32(e.frame + 24, e.pc);
}

void Simulator::Impl::diagnose_fault(uint32_t pc, const std::string& why, bool is_lockup) {
  const uint32_t ipsr = exc_.ipsr;
  // A stop outside the four fault handlers leaves observed_.fault as it was. A lockup is diagnosed
  // whatever the active exception, so its handler name can be empty.
  if (!is_lockup && (ipsr < kExcHardFault || ipsr > kExcUsageFault)) return;
  FaultDiagnosis d;
  d.lockup = is_lockup;
  d.lockup_reason = is_lockup ? why.substr(why.find(": ") + 2) : "";
  d.handler = handler_name(ipsr);
  d.cfsr = scb_.read(Scb::kCfsr, 4);
  d.hfsr = scb_.read(Scb::kHfsr, 4);
  // The address registers mean something only while their valid bits are set; otherwise the
  // optional stays empty and every output omits it.
  if (d.cfsr & cfsr::kMmarValid) d.mmfar = scb_.read(Scb::kMmfar, 4);
  if (d.cfsr & cfsr::kBfarValid) d.bfar = scb_.read(Scb::kBfar, 4);
  const FaultEntry& e = exc_.fault_entry;
  // The record outlives its handler, so the exception must still be active; otherwise the frame of
  // a fault already returned from would be reported.
  if (e.valid && nvic_.active(e.exception)) {
    d.frame = true;
    d.frame_address = e.frame;
    d.stacked_pc = e.pc;
    d.stacked_lr = e.lr;
    d.stacked_pc_at = where(e.pc, false);
    d.stacked_lr_at = where(e.lr, true);
  }
  d.pc = pc & ~1u;
  d.pc_at = where(d.pc, false);
  for (const std::string& line : d.lines()) report(line);
  observed_.fault = d;
}

// Addresses and registers are written as hex strings. Keys for absent values are left out rather
// than set to null, so a reader has to test for them.
nlohmann::json fault_json(const FaultDiagnosis& d) {
  nlohmann::json j;
  j["handler"] = d.handler;
  j["lockup"] = d.lockup;
  if (d.lockup) j["lockup_reason"] = d.lockup_reason;
  j["pc"] = hex32(d.pc);
  j["pc_at"] = d.pc_at;
  j["cause"] = d.cause();
  j["cfsr"] = hex32(d.cfsr);
  j["hfsr"] = hex32(d.hfsr);
  for (const auto& [key, bits] :
       {std::pair{"cfsr_bits", decode_cfsr(d.cfsr)}, std::pair{"hfsr_bits", decode_hfsr(d.hfsr)}}) {
    // Starting from an explicit array makes a register with no decoded bits yield [] instead of
    // null.
    nlohmann::json a = nlohmann::json::array();
    for (const FaultStatusBit& b : bits) a.push_back({{"name", b.name}, {"meaning", b.meaning}});
    j[key] = a;
  }
  if (d.mmfar) j["mmfar"] = hex32(*d.mmfar);
  if (d.bfar) j["bfar"] = hex32(*d.bfar);
  if (d.frame) {
    j["frame"] = hex32(d.frame_address);
    j["stacked_pc"] = hex32(d.stacked_pc);
    j["stacked_pc_at"] = d.stacked_pc_at;
    j["stacked_lr"] = hex32(d.stacked_lr);
    j["stacked_lr_at"] = d.stacked_lr_at;
  }
  j["summary"] = d.summary();
  return j;
}

}  // namespace f411
