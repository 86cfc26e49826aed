/*
 * Implements the system control block's registers as a table of specs served by a register bank,
 * with hooks for those whose bits live elsewhere. Pending, active and priority state belongs to
 * the NVIC object: reads of ICSR, SHCSR and DEMCR gather it afresh, and writes turn into calls on
 * it. The bank keeps the plain configuration words, which the accessors in the header hand to the
 * core. A write goes through write(), then the bank and the register's hook, and ends with a
 * reschedule. System reset and trace changes leave through callbacks that may be unset.
 */
#include "devices/scb.h"

#include <cstdio>
#include <string>

namespace f411 {

namespace {
constexpr uint32_t kIctr = 0x004, kActlr = 0x008, kStir = 0xF00;
constexpr uint32_t kMvfr0 = 0xF40,
                   kMvfr1 = 0xF44;

// ICSR
constexpr uint32_t kIcsrRetToBase = 1u << 11, kIcsrIsrPending = 1u << 22,
                   kIcsrPendStClr = 1u << 25, kIcsrPendStSet = 1u << 26,
                   kIcsrPendSvClr = 1u << 27, kIcsrPendSvSet = 1u << 28,
                   kIcsrNmiPendSet = 1u << 31;
// AIRCR
constexpr uint32_t kAircrVectKey = 0x05FA, kAircrVectKeyStat = 0xFA05u << 16;
constexpr uint32_t kAircrSysResetReq = 1u << 2, kAircrVectClrActive = 1u << 1;
// DEMCR: the vector catch enables (stored; they act only with halting debug,
// which is not modelled), the DebugMonitor controls and TRCENA. MON_PEND is
// the NVIC's pending state of DebugMonitor, not a stored bit.
constexpr uint32_t kDemcrStored = 0x000007F1 | Scb::kDemcrMonEn | Scb::kDemcrMonStep |
                                  Scb::kDemcrMonReq | Scb::kDemcrTrcEna;
// SHCSR: active, pended and enable bits of the system handlers.
struct ShcsrBit {
  // Position in SHCSR, while exc is the exception number passed to the NVIC; kind picks which NVIC
  // state the bit mirrors, so read_shcsr() and write_shcsr() can share one table.
  uint32_t bit;
  int exc;
  enum { kActive, kPended, kEnable } kind;
};
// SHCSR positions without an entry read 0 and ignore writes. NMI and HardFault have no entry, so
// their state can't be changed through this register.
constexpr ShcsrBit kShcsrBits[] = {
    {0, kExcMemManage, ShcsrBit::kActive},   {1, kExcBusFault, ShcsrBit::kActive},
    {3, kExcUsageFault, ShcsrBit::kActive},  {7, kExcSvc, ShcsrBit::kActive},
    {8, kExcDebugMon, ShcsrBit::kActive},    {10, kExcPendSv, ShcsrBit::kActive},
    {11, kExcSysTick, ShcsrBit::kActive},    {12, kExcUsageFault, ShcsrBit::kPended},
    {13, kExcMemManage, ShcsrBit::kPended},  {14, kExcBusFault, ShcsrBit::kPended},
    {15, kExcSvc, ShcsrBit::kPended},        {16, kExcMemManage, ShcsrBit::kEnable},
    {17, kExcBusFault, ShcsrBit::kEnable},   {18, kExcUsageFault, ShcsrBit::kEnable},
};
}  // namespace

// The table is a function-local static, built on the first call and shared by all instances, so it
// is ready even for an Scb constructed during static initialisation. A register whose state lives
// in the NVIC has no writable bits here and relies on its hooks. The entry count has to agree with
// kRegs.
const Scb::Table& Scb::table() {
  using S = Scb;
  static const Table t = {{
      {"ICTR", kIctr, 0x00000002, 0, 0, nullptr, nullptr, false},  // 96 interrupt lines
      {"ACTLR", kActlr, 0x00000000, 0x00000307, 0, nullptr, nullptr, false},
      {"CPUID", kCpuid, 0x410FC241, 0, 0, nullptr, nullptr, false},  // Cortex-M4 r0p1
      {"ICSR", kIcsr, 0, 0, 0, &S::read_icsr, &S::write_icsr, false},
      {"VTOR", kVtor, 0, 0xFFFFFE00, 0, nullptr, nullptr, false},
      {"AIRCR", kAircr, kAircrVectKeyStat, 0, 0, nullptr, &S::write_aircr, false},
      {"SCR", kScr, 0, 0x00000016, 0, nullptr, nullptr, false},
      {"CCR", kCcr, kCcrStkAlign,
       kCcrNonBaseThrdEna | kCcrUserSetMPend | kCcrUnalignTrp | kCcrDiv0Trp | kCcrBfHfNmIgn |
           kCcrStkAlign,
       0, nullptr, nullptr, false},
      {"SHPR1", kShpr1, 0, 0x00F0F0F0, 0, nullptr, &S::write_shpr, false},
      {"SHPR2", kShpr2, 0, 0xF0000000, 0, nullptr, &S::write_shpr, false},
      {"SHPR3", kShpr3, 0, 0xF0F000F0, 0, nullptr, &S::write_shpr, false},
      {"SHCSR", kShcsr, 0, 0, 0, &S::read_shcsr, &S::write_shcsr, false},
      // Set by the core, cleared by writing ones.
      {"CFSR", kCfsr, 0, 0, kCfsrBits, nullptr, nullptr, false},
      {"HFSR", kHfsr, 0, 0, kHfsrBits, nullptr, nullptr, false},
      {"DFSR", 0xD30, 0, 0, 0x0000001F, nullptr, nullptr, false},
      {"MMFAR", kMmfar, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false},
      {"BFAR", kBfar, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false},
      {"AFSR", 0xD3C, 0, 0, 0, nullptr, nullptr, false},
      {"ID_PFR0", 0xD40, 0x00000030, 0, 0, nullptr, nullptr, false},
      {"ID_PFR1", 0xD44, 0x00000200, 0, 0, nullptr, nullptr, false},
      {"ID_DFR0", 0xD48, 0x00100000, 0, 0, nullptr, nullptr, false},
      {"ID_AFR0", 0xD4C, 0x00000000, 0, 0, nullptr, nullptr, false},
      {"ID_MMFR0", 0xD50, 0x00100030, 0, 0, nullptr, nullptr, false},
      {"ID_MMFR1", 0xD54, 0x00000000, 0, 0, nullptr, nullptr, false},
      {"ID_MMFR2", 0xD58, 0x01000000, 0, 0, nullptr, nullptr, false},
      {"ID_MMFR3", 0xD5C, 0x00000000, 0, 0, nullptr, nullptr, false},
      {"ID_ISAR0", 0xD60, 0x01101110, 0, 0, nullptr, nullptr, false},
      {"ID_ISAR1", 0xD64, 0x02111000, 0, 0, nullptr, nullptr, false},
      {"ID_ISAR2", 0xD68, 0x21112231, 0, 0, nullptr, nullptr, false},
      {"CPACR", kCpacr, 0, 0x00F00000, 0, nullptr, nullptr, false},
      {"STIR", kStir, 0, 0, 0, nullptr, &S::write_stir, false},
      // ASPEN, LSPEN and the lazy-stacking state (LSPACT, USER, THREAD and
      // the fault-ready bits), which software may also write.
      {"FPCCR", kFpccr, 0xC0000000, 0xC000017B, 0, nullptr, nullptr, false},
      {"FPCAR", kFpcar, 0, 0xFFFFFFF8, 0, nullptr, nullptr, false},
      {"FPDSCR", kFpdscr, 0, 0x07C00000, 0, nullptr, nullptr, false},
      {"MVFR0", kMvfr0, 0x10110021, 0, 0, nullptr, nullptr, false},
      {"MVFR1", kMvfr1, 0x11000011, 0, 0, nullptr, nullptr, false},
      // The halting-debug interface is for an external debugger: it reads 0
      // and drops writes (see read() and write()).
      {"DHCSR", kDhcsr, 0, 0, 0, nullptr, nullptr, false},
      {"DCRSR", kDcrsr, 0, 0, 0, nullptr, nullptr, false},
      {"DCRDR", kDcrdr, 0, 0, 0, nullptr, nullptr, false},
      {"DEMCR", kDemcr, 0, kDemcrStored, 0, &S::read_demcr, &S::write_demcr, false},
  }};
  return t;
}

Scb::Scb(Soc& soc, Nvic& nvic) : Device(soc, "SCB"), nvic_(nvic), bank_(*this, table()) {}

// TRCENA is sampled before the bank is cleared, because afterwards the old value is gone; the
// callback then runs with the bit already 0, and only if it really changed. The two reported flags
// are not cleared, so each notice appears once per object, not once per reset.
void Scb::reset() {
  const bool trace_was_on = trace_enabled();
  bank_.reset();
  if (trace_was_on && on_trace_changed) on_trace_changed();
}

uint32_t Scb::read(uint32_t offset, unsigned size) {
  // DEMCR is left out of the range because it is modelled.
  if (offset >= kDhcsr && offset < kDemcr) note_debug_access(offset, false);
  if (offset >= kMpuFirst && offset < kMpuEnd) note_mpu_access(offset, false);
  return bank_.read(offset, size);
}

void Scb::write(uint32_t offset, uint32_t value, unsigned size) {
  if (offset >= kDhcsr && offset < kDemcr) note_debug_access(offset, true);
  if (offset >= kMpuFirst && offset < kMpuEnd) note_mpu_access(offset, true);
  // A sub-word write of DEMCR keeps MON_PEND as it is: merge with the live bit.
  if ((offset & ~3u) == kDemcr) bank_.at(kDemcr) = demcr();
  bank_.write(offset, value, size);
  // A write may have pended an exception or changed a priority, so the schedule is worked out
  // again after the hooks have run.
  soc_.reschedule();
}

// One flag covers all three registers and both directions. Callers must pass an offset from DHCSR
// up to but not including DEMCR, since it indexes the names unchecked: 0xDF6 gives 6 / 4 = 1,
// DCRSR.
void Scb::note_debug_access(uint32_t offset, bool is_write) {
  if (debug_access_reported_) return;
  debug_access_reported_ = true;
  static const char* const kNames[] = {"DHCSR", "DCRSR", "DCRDR"};
  char line[160];
  std::snprintf(line, sizeof line,
                "SCB.%s is not modelled (no halting debug): first %s; the debug registers read 0 "
                "and ignore writes",
                kNames[(offset - kDhcsr) / 4], is_write ? "write" : "read");
  soc_.report(line);
}

void Scb::note_mpu_access(uint32_t offset, bool is_write) {
  if (mpu_access_reported_) return;
  mpu_access_reported_ = true;
  static const char* const kNames[] = {"TYPE",    "CTRL",    "RNR",     "RBAR",
                                       "RASR",    "RBAR_A1", "RASR_A1", "RBAR_A2",
                                       "RASR_A2", "RBAR_A3", "RASR_A3"};
  // The range covers twelve words but there are eleven names: offset 0xDBC gives index 11, which
  // the check below prints as "?".
  const uint32_t index = (offset - kMpuFirst) / 4;
  char line[160];
  std::snprintf(line, sizeof line,
                "MPU is not modelled: first %s of MPU_%s; its registers read 0 (TYPE: no "
                "regions) and ignore writes",
                is_write ? "write" : "read", index < 11 ? kNames[index] : "?");
  soc_.report(line);
}

uint32_t Scb::demcr() const {
  return bank_.at(kDemcr) | (nvic_.pending(kExcDebugMon) ? kDemcrMonPend : 0);
}

uint32_t Scb::read_demcr(uint32_t) { return demcr(); }

// Every write decides the pending state, so one with MON_PEND at 0 withdraws a pending
// DebugMonitor.
void Scb::write_demcr(uint32_t before, uint32_t w) {
  // MON_PEND sets or clears the pending state whatever MON_EN says.
  nvic_.set_pending(kExcDebugMon, (w & kDemcrMonPend) != 0);
  // Drops the copy that write() merged in, so the NVIC stays the only holder of this bit and
  // demcr() can't report a stale one.
  bank_.at(kDemcr) &= ~kDemcrMonPend;
  if ((before ^ bank_.at(kDemcr)) & kDemcrTrcEna && on_trace_changed) on_trace_changed();
}

// Of the two-bit access fields, 0 denies access and 2 is reserved, leaving 1 (privileged) and 3
// (full). CPACR 0x00500000 gives 1 and 1: accessible here, yet not fpu_enabled().
bool Scb::fpu_accessible() const {
  const uint32_t cp10 = (cpacr() >> 20) & 3, cp11 = (cpacr() >> 22) & 3;
  return cp10 != 0 && cp10 != 2 && cp11 != 0 && cp11 != 2;
}

uint32_t Scb::read_icsr(uint32_t) {
  uint32_t v = current_exception ? (current_exception() & 0x1FF) : 0;
  const int pending = nvic_.highest_pending();
  v |= static_cast<uint32_t>(pending & 0x1FF) << 12;
  // With no exception active the count is 0 and the bit reads 1 as well.
  if (nvic_.active_count() <= 1) v |= kIcsrRetToBase;
  // Starts at 16, the first external interrupt, so a pending SysTick or PendSV shows in its own
  // bit but does not set ISRPENDING.
  for (int n = 16; n < kExcCount; ++n)
    if (nvic_.pending(n)) {
      v |= kIcsrIsrPending;
      break;
    }
  if (nvic_.pending(kExcSysTick)) v |= kIcsrPendStSet;
  if (nvic_.pending(kExcPendSv)) v |= kIcsrPendSvSet;
  if (nvic_.pending(kExcNmi)) v |= kIcsrNmiPendSet;
  return v;
}

// Zero bits change nothing. Clears come after sets, so a write with both bits for PendSV or
// SysTick leaves it not pending.
void Scb::write_icsr(uint32_t, uint32_t w) {
  if (w & kIcsrNmiPendSet) nvic_.set_pending(kExcNmi, true);
  if (w & kIcsrPendSvSet) nvic_.set_pending(kExcPendSv, true);
  if (w & kIcsrPendSvClr) nvic_.set_pending(kExcPendSv, false);
  if (w & kIcsrPendStSet) nvic_.set_pending(kExcSysTick, true);
  if (w & kIcsrPendStClr) nvic_.set_pending(kExcSysTick, false);
}

// The stored word is what software reads back, with 0xFA05 in the upper half instead of the key.
// Writing 0x05FA0500 sets priority group 5 and stores 0xFA050500.
void Scb::write_aircr(uint32_t before, uint32_t w) {
  bank_.at(kAircr) = before;
  if ((w >> 16) != kAircrVectKey) return;  // writes without the key are ignored
  const unsigned prigroup = (w >> 8) & 7;
  nvic_.set_prigroup(prigroup);
  bank_.at(kAircr) = kAircrVectKeyStat | (prigroup << 8);
  // Exception number 0 means thread mode, so the loop begins at 1.
  if (w & kAircrVectClrActive)
    for (int n = 1; n < kExcCount; ++n) nvic_.set_active(n, false);
  // Kept last, so nothing here touches the registers after the callback has run.
  if ((w & kAircrSysResetReq) && system_reset) system_reset();
}

// Serves all three SHPR registers by resending every priority from the bank, which must already
// hold the new value when this hook runs. SHPR3 = 0xF0E00000 gives SysTick 0xF0, PendSV 0xE0 and
// DebugMonitor 0.
void Scb::write_shpr(uint32_t, uint32_t) {
  const uint32_t s1 = bank_.at(kShpr1), s2 = bank_.at(kShpr2), s3 = bank_.at(kShpr3);
  nvic_.set_system_priority(kExcMemManage, s1 & 0xFF);
  nvic_.set_system_priority(kExcBusFault, (s1 >> 8) & 0xFF);
  nvic_.set_system_priority(kExcUsageFault, (s1 >> 16) & 0xFF);
  nvic_.set_system_priority(kExcSvc, (s2 >> 24) & 0xFF);
  nvic_.set_system_priority(kExcDebugMon, s3 & 0xFF);
  nvic_.set_system_priority(kExcPendSv, (s3 >> 16) & 0xFF);
  nvic_.set_system_priority(kExcSysTick, (s3 >> 24) & 0xFF);
}

uint32_t Scb::read_shcsr(uint32_t) {
  uint32_t v = 0;
  for (const ShcsrBit& b : kShcsrBits) {
    bool on = false;
    switch (b.kind) {
      case ShcsrBit::kActive: on = nvic_.active(b.exc); break;
      case ShcsrBit::kPended: on = nvic_.pending(b.exc); break;
      case ShcsrBit::kEnable: on = nvic_.fault_enabled(b.exc); break;
    }
    if (on) v |= 1u << b.bit;
  }
  return v;
}

// Bits written as 0 clear their state, so software must read, modify and write back. Writing just
// 0x00070000 enables the three faults but also clears every active and pended bit in the table,
// including that of a handler now running.
void Scb::write_shcsr(uint32_t, uint32_t w) {
  for (const ShcsrBit& b : kShcsrBits) {
    const bool on = (w >> b.bit) & 1;
    switch (b.kind) {
      case ShcsrBit::kActive: nvic_.set_active(b.exc, on); break;
      case ShcsrBit::kPended: nvic_.set_pending(b.exc, on); break;
      case ShcsrBit::kEnable: nvic_.set_fault_enabled(b.exc, on); break;
    }
  }
}

// The field holds an interrupt number, not an exception number: writing 5 pends exception 21.
// Numbers from kIrqCount up are ignored.
void Scb::write_stir(uint32_t, uint32_t w) {
  const uint32_t irq = w & 0x1FF;
  if (irq < static_cast<uint32_t>(kIrqCount)) nvic_.set_pending(16 + static_cast<int>(irq), true);
}

// Calls the read hooks directly instead of read(), so a dump shows live NVIC state without setting
// off the first-access reports. The const_cast is needed because the hooks are non-const members,
// though none of them changes the object; a new hook with side effects would break that.
void Scb::dump(RegisterDump& out) const {
  Scb& self = const_cast<Scb&>(*this);
  for (const RegSpec<Scb>& r : table()) {
    if (r.offset == kStir) continue;  // write-only
    const uint32_t v = r.on_read ? (self.*r.on_read)(bank_.at(r.offset)) : bank_.at(r.offset);
    out.emplace_back(std::string("SCB.") + r.name, v);
  }
}

}  // namespace f411
