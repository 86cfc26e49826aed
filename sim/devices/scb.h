// System control block (with the other System Control Space registers
// outside NVIC and SysTick: ICTR, ACTLR, STIR, the FPU's control registers
// and the debug control block: DHCSR, DCRSR, DCRDR and DEMCR). Offsets are
// relative to the System Control Space at 0xE000E000.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "devices/nvic.h"
#include "regbank.h"

namespace f411 {

class Scb : public Device {
 public:
  Scb(Soc& soc, Nvic& nvic);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  void dump(RegisterDump& out) const override;

  // Wiring to the core.
  std::function<uint32_t()> current_exception;  // IPSR, for ICSR.VECTACTIVE
  std::function<void()> system_reset;           // AIRCR.SYSRESETREQ
  // DEMCR.TRCENA changed (the DWT re-bases its counters and watches on it).
  std::function<void()> on_trace_changed;

  uint32_t vtor() const { return bank_.at(kVtor); }
  uint32_t cpacr() const { return bank_.at(kCpacr); }
  uint32_t ccr() const { return bank_.at(kCcr); }
  // Full access to CP10 and CP11 (the FPU).
  bool fpu_enabled() const { return ((cpacr() >> 20) & 0xF) == 0xF; }
  // Any access at all (privileged or full) to both.
  bool fpu_accessible() const;

  // DEMCR with MON_PEND as the NVIC holds it.
  uint32_t demcr() const;
  // DEMCR.TRCENA: the DWT and ITM work only while it is set.
  bool trace_enabled() const { return bank_.at(kDemcr) & kDemcrTrcEna; }

  // SCR.SLEEPDEEP: WFI and WFE ask for Stop or Standby rather than Sleep.
  bool sleep_deep() const { return bank_.at(kScr) & (1u << 2); }

  // The floating-point context control, as the core updates it.
  uint32_t fpccr() const { return bank_.at(kFpccr); }
  void set_fpccr(uint32_t v) { bank_.at(kFpccr) = v; }
  uint32_t fpcar() const { return bank_.at(kFpcar); }
  void set_fpcar(uint32_t v) { bank_.at(kFpcar) = v & ~7u; }
  uint32_t fpdscr() const { return bank_.at(kFpdscr); }
  static constexpr uint32_t kFpccrLspact = 1u << 0, kFpccrUser = 1u << 1,
                            kFpccrThread = 1u << 3, kFpccrHfrdy = 1u << 4,
                            kFpccrMmrdy = 1u << 5, kFpccrBfrdy = 1u << 6,
                            kFpccrMonrdy = 1u << 8, kFpccrLspen = 1u << 30,
                            kFpccrAspen = 1u << 31;

  // Fault status recording by the core.
  void add_cfsr(uint32_t bits) { bank_.at(kCfsr) |= bits; }
  void add_hfsr(uint32_t bits) { bank_.at(kHfsr) |= bits; }
  void set_bfar(uint32_t a) { bank_.at(kBfar) = a; }
  void set_mmfar(uint32_t a) { bank_.at(kMmfar) = a; }

  // CFSR bits: MMFSR [7:0], BFSR [15:8], UFSR [31:16].
  static constexpr uint32_t kIaccViol = 1u << 0, kDaccViol = 1u << 1, kMunstkErr = 1u << 3,
                            kMstkErr = 1u << 4, kMlspErr = 1u << 5, kMmarValid = 1u << 7;
  static constexpr uint32_t kIbusErr = 1u << 8, kPreciseErr = 1u << 9, kImpreciseErr = 1u << 10,
                            kUnstkErr = 1u << 11, kStkErr = 1u << 12, kLspErr = 1u << 13,
                            kBfarValid = 1u << 15;
  static constexpr uint32_t kUndefInstr = 1u << 16, kInvState = 1u << 17, kInvPc = 1u << 18,
                            kNoCp = 1u << 19, kUnaligned = 1u << 24, kDivByZero = 1u << 25;
  static constexpr uint32_t kCfsrBits = kIaccViol | kDaccViol | kMunstkErr | kMstkErr | kMlspErr |
                                        kMmarValid | kIbusErr | kPreciseErr | kImpreciseErr |
                                        kUnstkErr | kStkErr | kLspErr | kBfarValid | kUndefInstr |
                                        kInvState | kInvPc | kNoCp | kUnaligned | kDivByZero;
  // CCR bits.
  static constexpr uint32_t kCcrNonBaseThrdEna = 1u << 0, kCcrUserSetMPend = 1u << 1,
                            kCcrUnalignTrp = 1u << 3, kCcrDiv0Trp = 1u << 4,
                            kCcrBfHfNmIgn = 1u << 8, kCcrStkAlign = 1u << 9;
  // HFSR bits.
  static constexpr uint32_t kVectTbl = 1u << 1, kForced = 1u << 30, kDebugEvt = 1u << 31;
  static constexpr uint32_t kHfsrBits = kVectTbl | kForced | kDebugEvt;
  // DEMCR bits.
  static constexpr uint32_t kDemcrVcCoreReset = 1u << 0, kDemcrVcMmErr = 1u << 4,
                            kDemcrVcNoCpErr = 1u << 5, kDemcrVcChkErr = 1u << 6,
                            kDemcrVcStatErr = 1u << 7, kDemcrVcBusErr = 1u << 8,
                            kDemcrVcIntErr = 1u << 9, kDemcrVcHardErr = 1u << 10,
                            kDemcrMonEn = 1u << 16, kDemcrMonPend = 1u << 17,
                            kDemcrMonStep = 1u << 18, kDemcrMonReq = 1u << 19,
                            kDemcrTrcEna = 1u << 24;

  static constexpr uint32_t kCpuid = 0xD00, kIcsr = 0xD04, kVtor = 0xD08, kAircr = 0xD0C,
                            kScr = 0xD10, kCcr = 0xD14, kShpr1 = 0xD18, kShpr2 = 0xD1C,
                            kShpr3 = 0xD20, kShcsr = 0xD24, kCfsr = 0xD28, kHfsr = 0xD2C,
                            kMmfar = 0xD34, kBfar = 0xD38, kCpacr = 0xD88, kDhcsr = 0xDF0,
                            kDcrsr = 0xDF4, kDcrdr = 0xDF8, kDemcr = 0xDFC, kFpccr = 0xF34,
                            kFpcar = 0xF38, kFpdscr = 0xF3C;

 private:
  uint32_t read_icsr(uint32_t stored);
  uint32_t read_shcsr(uint32_t stored);
  void write_icsr(uint32_t before, uint32_t written);
  void write_aircr(uint32_t before, uint32_t written);
  void write_shpr(uint32_t before, uint32_t written);
  void write_shcsr(uint32_t before, uint32_t written);
  void write_stir(uint32_t before, uint32_t written);
  uint32_t read_demcr(uint32_t stored);
  void write_demcr(uint32_t before, uint32_t written);
  // DHCSR, DCRSR and DCRDR: the first access is reported.
  void note_debug_access(uint32_t offset, bool is_write);
  // The MPU's registers (TYPE at 0xD90 to RASR_A3 at 0xDBC) are not
  // modelled: the first access is reported.
  static constexpr uint32_t kMpuFirst = 0xD90, kMpuEnd = 0xDC0;
  void note_mpu_access(uint32_t offset, bool is_write);

  static constexpr std::size_t kRegs = 40;
  using Table = std::array<RegSpec<Scb>, kRegs>;
  static const Table& table();

  Nvic& nvic_;
  RegBank<Scb, kRegs> bank_;
  bool debug_access_reported_ = false;
  bool mpu_access_reported_ = false;
};

}  // namespace f411
