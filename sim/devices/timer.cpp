/*
 * Simulates the timers by calculation: an anchor of cycle, count and direction gives the count at
 * a later time, and ticks become events when something can notice them. A register write or input
 * edge first calls rebase() to bring the anchor up to date under the old settings, then changes
 * state, then calls settle() to refresh references, pins, trigger output and deadline. run_until()
 * replays due events in time order. Compare flags that would cause nothing else are worked out on
 * demand by lazy_flags(). Trigger edges pass from a master's emit_trgo() to itr_input() of its
 * slaves.
 */
#include "devices/timer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace f411 {

namespace {
// CR1
constexpr uint32_t kCen = 1u << 0, kUdis = 1u << 1, kUrs = 1u << 2, kOpm = 1u << 3, kDir = 1u << 4,
                   kCmsMask = 3u << 5, kCmsDown = 1u << 5, kCmsUp = 2u << 5, kArpe = 1u << 7,
                   kCkdShift = 8;
// CR2
constexpr uint32_t kCcpc = 1u << 0, kCcus = 1u << 2, kCcds = 1u << 3, kMmsShift = 4, kOis1Shift = 8;
constexpr uint32_t kTi1s = 1u << 7;  // TI1 is the XOR of the CH1, CH2 and CH3 pins
// Master modes.
constexpr unsigned kMmsReset = 0, kMmsEnable = 1, kMmsUpdate = 2, kMmsComparePulse = 3,
                   kMmsOc1Ref = 4;
// SMCR
constexpr uint32_t kSmsMask = 7u << 0, kTsShift = 4, kEtfMask = 0xFu << 8, kEtpsShift = 12,
                   kEce = 1u << 14, kEtp = 1u << 15;
// Slave modes.
constexpr unsigned kSmsOff = 0, kSmsEncoder1 = 1, kSmsEncoder2 = 2, kSmsEncoder3 = 3, kSmsReset = 4,
                   kSmsGated = 5, kSmsTrigger = 6, kSmsExternal = 7;
// Trigger selections beyond ITR0-ITR3.
constexpr unsigned kTsTi1Edge = 4, kTsTi1 = 5, kTsTi2 = 6, kTsEtr = 7;
// SR flags (rc_w0) and the DIER interrupt enables and EGR bits in the same
// positions: UIF, CC1IF-CC4IF, COMIF, TIF, BIF; CC1OF-CC4OF.
constexpr uint32_t kUif = 1u << 0, kUie = 1u << 0, kComif = 1u << 5, kTif = 1u << 6, kBif = 1u << 7;
constexpr uint32_t kCcifMask = 0xFu << 1, kCcofShift = 9;
// Status flags and their interrupt enables share the low byte, so masking SR with DIER and this
// gives the pending causes.
constexpr uint32_t kIrqFlags = 0xFF;
constexpr uint32_t kCcif(int ch) { return 1u << (1 + ch); }
// DIER DMA enables.
constexpr uint32_t kUde = 1u << 8, kComde = 1u << 13, kTde = 1u << 14;
// Eight bits above the same channel's CCxIF, which is why kCcifMask << 8 covers the DMA enables of
// all four channels.
constexpr uint32_t kCcde(int ch) { return 1u << (9 + ch); }
// EGR
constexpr uint32_t kUg = 1u << 0, kComg = 1u << 5, kTg = 1u << 6, kBg = 1u << 7;
// CCMRx, per channel field of 8 bits: CCxS, OCxPE or ICxPSC, OCxM.
constexpr unsigned kOcPe = 1u << 3, kIcPscShift = 2, kOcmShift = 4;
// With CR2.CCPC the enables of channels 1-3 and their OCxM wait for COM.
constexpr int kPreloadedChannels = 3;
constexpr uint32_t kCcerPreloaded = 0x555;  // CC1E, CC1NE, ..., CC3E, CC3NE
// Output compare modes.
constexpr unsigned kOcActive = 1, kOcInactive = 2, kOcToggle = 3, kOcForceLow = 4, kOcForceHigh = 5,
                   kOcPwm1 = 6, kOcPwm2 = 7;
// Capture/compare selections.
constexpr unsigned kCcDirect = 1, kCcPaired = 2, kCcTrc = 3;
// CCER, per channel 4 bits: CCxE, CCxP, CCxNE, CCxNP.
constexpr uint32_t kCce(int ch) { return 1u << (4 * ch); }
constexpr uint32_t kCcp(int ch) { return 1u << (4 * ch + 1); }
constexpr uint32_t kCcne(int ch) { return 1u << (4 * ch + 2); }
constexpr uint32_t kCcnp(int ch) { return 1u << (4 * ch + 3); }
// BDTR
constexpr uint32_t kDtgMask = 0xFF, kOssi = 1u << 10, kOssr = 1u << 11, kBke = 1u << 12,
                   kBkp = 1u << 13, kAoe = 1u << 14, kMoe = 1u << 15;
// DCR
constexpr uint32_t kDbaMask = 0x1F, kDblShift = 8;
// DMA requests: bit positions in Instance::dma and indices of dma_names_.
constexpr int kDmaUp = 0, kDmaCh1 = 1, kDmaTrig = 5, kDmaCom = 6;
const char* const kDmaSuffix[] = {"_UP", "_CH1", "_CH2", "_CH3", "_CH4", "_TRIG", "_COM"};

// What differs between the kinds of timer.
struct KindInfo {
  int channels;
  // The flags software may clear by writing 0; write_sr() leaves the other bits alone.
  uint32_t sr_flags;
  uint32_t egr_bits;
};
const KindInfo& info(Timer::Kind k) {
  static const KindInfo kAdvanced{4, 0x1EFF, 0xFF}, kGeneral{4, 0x1E5F, 0x5F},
      kTwo{2, 0x0647, 0x47}, kOne{1, 0x0203, 0x03};
  switch (k) {
    case Timer::Kind::kAdvanced:
      return kAdvanced;
    case Timer::Kind::kGeneral:
      return kGeneral;
    case Timer::Kind::kTwoChannel:
      return kTwo;
    case Timer::Kind::kOneChannel:
      break;
  }
  return kOne;
}
}  // namespace

struct Timer::Instance {
  const char* name;
  Kind kind;
  bool wide;
  bool apb2;
  int irq_up, irq_cc, irq_trg, irq_brk;  // NVIC lines of the update, capture/compare,
                                         // trigger/commutation and break interrupts
  int af;                                // alternate function number of its pins
  uint32_t or_writable;                  // remap bits of the option register
  unsigned dma;                          // the requests it has in the DMA table
  std::array<const char*, 4> itr;        // the timer whose TRGO is ITR0-ITR3
  std::vector<PinRoute> pins;            // signal, port, pin
};

// The result refers to an entry of a static table, so it stays valid for the life of the program.
// An unknown name throws.
const Timer::Instance& Timer::instance(const char* name) {
  using K = Kind;
  constexpr int kCh1 = kSignalCh1, kCh2 = 1, kCh3 = 2, kCh4 = 3, kCh1n = kSignalCh1n, kCh2n = 5,
                kCh3n = 6, kBkin = kSignalBkin, kEtr = kSignalEtr;
  // Pins from the datasheet's alternate function table (the LQFP64's ports
  // A-C and PD2).
  static const Instance kInstances[] = {
      {"TIM1",
       K::kAdvanced,
       false,
       true,
       25,
       27,
       26,
       24,
       1,
       0,
       0x7F,
       {"TIM5", "TIM2", "TIM3", "TIM4"},
       {{kCh1, 'A', 8},
        {kCh2, 'A', 9},
        {kCh3, 'A', 10},
        {kCh4, 'A', 11},
        {kCh1n, 'A', 7},
        {kCh1n, 'B', 13},
        {kCh2n, 'B', 0},
        {kCh2n, 'B', 14},
        {kCh3n, 'B', 1},
        {kCh3n, 'B', 15},
        {kBkin, 'A', 6},
        {kBkin, 'B', 12},
        {kEtr, 'A', 12}}},
      {"TIM2",
       K::kGeneral,
       true,
       false,
       28,
       28,
       28,
       28,
       1,
       3u << 10,
       0x1F,
       {"TIM1", nullptr, "TIM3", "TIM4"},
       {{kCh1, 'A', 0},
        {kCh1, 'A', 5},
        {kCh1, 'A', 15},
        {kEtr, 'A', 0},
        {kEtr, 'A', 5},
        {kEtr, 'A', 15},
        {kCh2, 'A', 1},
        {kCh2, 'B', 3},
        {kCh3, 'A', 2},
        {kCh3, 'B', 10},
        {kCh4, 'A', 3}}},
      {"TIM3",
       K::kGeneral,
       false,
       false,
       29,
       29,
       29,
       29,
       2,
       0,
       0x3F,
       {"TIM1", "TIM2", "TIM5", "TIM4"},
       {{kCh1, 'A', 6},
        {kCh1, 'B', 4},
        {kCh1, 'C', 6},
        {kCh2, 'A', 7},
        {kCh2, 'B', 5},
        {kCh2, 'C', 7},
        {kCh3, 'B', 0},
        {kCh3, 'C', 8},
        {kCh4, 'B', 1},
        {kCh4, 'C', 9},
        {kEtr, 'D', 2}}},
      {"TIM4",
       K::kGeneral,
       false,
       false,
       30,
       30,
       30,
       30,
       2,
       0,
       0x0F,
       {"TIM1", "TIM2", "TIM3", nullptr},
       {{kCh1, 'B', 6}, {kCh2, 'B', 7}, {kCh3, 'B', 8}, {kCh4, 'B', 9}}},
      {"TIM5",
       K::kGeneral,
       true,
       false,
       50,
       50,
       50,
       50,
       2,
       3u << 6,
       0x3F,
       {"TIM2", "TIM3", "TIM4", nullptr},
       {{kCh1, 'A', 0}, {kCh2, 'A', 1}, {kCh3, 'A', 2}, {kCh4, 'A', 3}}},
      {"TIM9",
       K::kTwoChannel,
       false,
       true,
       24,
       24,
       24,
       24,
       3,
       0,
       0,
       {"TIM2", "TIM3", "TIM10", "TIM11"},
       {{kCh1, 'A', 2}, {kCh2, 'A', 3}}},
      {"TIM10",
       K::kOneChannel,
       false,
       true,
       25,
       25,
       25,
       25,
       3,
       0,
       0,
       {nullptr, nullptr, nullptr, nullptr},
       {{kCh1, 'B', 8}}},
      {"TIM11",
       K::kOneChannel,
       false,
       true,
       26,
       26,
       26,
       26,
       3,
       3,
       0,
       {nullptr, nullptr, nullptr, nullptr},
       {{kCh1, 'B', 9}}},
  };
  for (const Instance& i : kInstances)
    if (std::string(name) == i.name) return i;
  throw std::invalid_argument(std::string("no timer named ") + name + " on the F411");
}

// Builds one register table per kind, and for the general kind one per counter width. A register
// the kind lacks gets a null name; the constructor turns the names into present_, and reg() then
// yields 0 for the missing ones.
const Timer::Table& Timer::table(Kind kind, bool is_32bit) {
  using T = Timer;
  auto make = [](Kind k, uint32_t width) -> Table {
    const bool adv = k == Kind::kAdvanced, gp = k == Kind::kGeneral, two = k == Kind::kTwoChannel;
    const bool four = adv || gp, slave = four || two;
    auto name = [](bool present, const char* n) { return present ? n : nullptr; };
    // The two-channel mask 0x38F leaves out DIR and CMS, and the one-channel mask 0x387 leaves out
    // OPM as well, so those timers count up in edge-aligned mode.
    const uint32_t cr1 = four ? 0x3FF : two ? 0x38F : 0x387;
    const uint32_t dier = adv ? 0x7FFF : gp ? 0x5F5F : two ? 0x0047 : 0x0003;
    const uint32_t ccer = adv ? 0x3FFF : gp ? 0xBBBB : two ? 0x00BB : 0x000B;
    return {{
        {"CR1", kCr1, 0, cr1, 0, nullptr, &T::write_cr1, false},
        {name(four, "CR2"), kCr2, 0, adv ? 0x7FFDu : 0xF8u, 0, nullptr, &T::write_cr2, false},
        {name(slave, "SMCR"), kSmcr, 0, two ? 0x00F7u : 0xFFF7u, 0, nullptr, &T::write_smcr, false},
        {"DIER", kDier, 0, dier, 0, nullptr, &T::write_dier, false},
        {"SR", kSr, 0, 0, 0, &T::read_sr, &T::write_sr, false},
        {"EGR", kEgr, 0, 0, 0, nullptr, &T::write_egr, false},  // write-only
        {"CCMR1", kCcmr1, 0, slave ? 0xFFFFu : 0x00FFu, 0, nullptr, &T::write_ccmr, false},
        {name(four, "CCMR2"), kCcmr2, 0, 0xFFFF, 0, nullptr, &T::write_ccmr, false},
        {"CCER", kCcer, 0, ccer, 0, nullptr, nullptr, false},
        {"CNT", kCnt, 0, width, 0, &T::read_cnt, &T::write_cnt, true},
        {"PSC", kPsc, 0, 0xFFFF, 0, nullptr, nullptr, false},  // preload
        {"ARR", kArr, width, width, 0, nullptr, &T::write_arr, false},
        {name(adv, "RCR"), kRcr, 0, 0xFF, 0, nullptr, nullptr, false},  // preload
        {"CCR1", kCcr1, 0, width, 0, &T::read_ccr<0>, &T::write_ccr<0>, false},
        {name(slave, "CCR2"), kCcr2, 0, width, 0, &T::read_ccr<1>, &T::write_ccr<1>, false},
        {name(four, "CCR3"), kCcr3, 0, width, 0, &T::read_ccr<2>, &T::write_ccr<2>, false},
        {name(four, "CCR4"), kCcr4, 0, width, 0, &T::read_ccr<3>, &T::write_ccr<3>, false},
        {name(adv, "BDTR"), kBdtr, 0, 0xFFFF, 0, nullptr, &T::write_bdtr, false},
        {name(four, "DCR"), kDcr, 0, 0x1F1F, 0, nullptr, &T::write_dcr, false},
        // Burst access: stores nothing itself.
        {name(four, "DMAR"), kDmar, 0, 0, 0, &T::read_dmar, &T::write_dmar, true},
        {name(gp || k == Kind::kOneChannel, "OR"), kOr, 0, 0xFFFF, 0, nullptr, &T::write_or, false},
    }};
  };
  static const Table adv = make(Kind::kAdvanced, 0xFFFF), wide = make(Kind::kGeneral, 0xFFFFFFFF),
                     narrow = make(Kind::kGeneral, 0xFFFF), two = make(Kind::kTwoChannel, 0xFFFF),
                     one = make(Kind::kOneChannel, 0xFFFF);
  switch (kind) {
    case Kind::kAdvanced:
      return adv;
    case Kind::kGeneral:
      return is_32bit ? wide : narrow;
    case Kind::kTwoChannel:
      return two;
    case Kind::kOneChannel:
      break;
  }
  return one;
}

// An irq of -1 keeps the separate interrupt lines from the instance table.
Timer::Timer(Soc& soc, const char* name) : Timer(soc, instance(name), instance(name).wide, -1) {}

// The given line replaces all four interrupt lines of the instance.
Timer::Timer(Soc& soc, const char* name, bool is_32bit, int irq)
    : Timer(soc, instance(name), is_32bit, irq) {
  if (inst_.kind != Kind::kGeneral)
    throw std::invalid_argument(std::string(name) + " is not a general-purpose timer");
}

Timer::Timer(Soc& soc, const Instance& inst, bool is_32bit, int irq)
    : Device(soc, inst.name),
      inst_(inst),
      bank_(*this, table(inst.kind, is_32bit)),
      mask_(is_32bit ? 0xFFFFFFFF : 0xFFFF),
      irq_up_(irq >= 0 ? irq : inst.irq_up),
      irq_cc_(irq >= 0 ? irq : inst.irq_cc),
      irq_trg_(irq >= 0 ? irq : inst.irq_trg),
      irq_brk_(irq >= 0 ? irq : inst.irq_brk),
      channels_(info(inst.kind).channels),
      // The board's clock tree may not exist yet: reset() takes it.
      clock_hz_(ClockTree{}.apb1_timer_hz),
      arr_active_(mask_) {
  const Table& t = table(inst.kind, is_32bit);
  // One bit per register word: a register at offset 0x2C sets bit 11.
  for (const RegSpec<Timer>& r : t)
    if (r.name) present_ |= 1u << (r.offset / 4);
  for (std::size_t i = 0; i < dma_names_.size(); ++i)
    dma_names_[i] = std::string(inst.name) + kDmaSuffix[i];
}

Timer::Kind Timer::kind() const { return inst_.kind; }

// Cycle 0 is the moment of reset, at the clock rate then in force. Everything outside the bank has
// to be cleared by hand here, so a new state field needs a line too.
void Timer::reset() {
  bank_.reset();
  clock_hz_ = timer_hz();
  origin_ps_ = soc_.now_ps();
  anchor_cycle_ = 0;
  anchor_count_ = 0;
  down_ = false;
  psc_active_ = 0;
  arr_active_ = mask_;
  rep_count_ = 0;
  psc_phase_ = 0;
  ccr_active_.fill(0);
  ref_.fill(false);
  watched_ref_.fill(false);
  ti_.fill(false);
  ch_pin_.fill(false);
  ic_count_.fill(0);
  trgi_ = false;
  trgo_ = false;
  break_active_ = false;
  bkin_.reset();
  etr_ = false;
  etr_count_ = 0;
  active_.fill(false);
  dead_until_.fill(0);
  com_ccer_ = 0;
  com_ocm_.fill(0);
  dmar_index_ = 0;
  event_ps_ = kNever;
  internal_hz_ = 0;
  internal_k_ = internal_edge_k_ = 0;
  internal_edge_ps_ = kNever;
  reported_.clear();
  // Releases the pins the timer was driving; signals already undriven are skipped by
  // drive_signal().
  for (int s = 0; s < static_cast<int>(driven_.size()); ++s) drive_signal(s, std::nullopt);
}

uint32_t Timer::read(uint32_t offset, unsigned size) {
  // Always catch up: updates without a deadline still turn the direction
  // and set flags that a read must see.
  const uint64_t next_before = next_event_ps();
  run_until(soc_.now_ps());
  const uint32_t v = bank_.read(offset, size);
  if (next_event_ps() != next_before) soc_.reschedule();
  return v;
}

// The order matters: the deadline is noted, time up to now is counted with the old registers, and
// the new value then applies from now on.
void Timer::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t next_before = next_event_ps();
  rebase(soc_.now_ps());
  bank_.write(offset, value, size);
  settle(next_before);
}

// Called after a state change with the deadline from before it. The references must be settled
// first, as both the outputs and the trigger output are derived from them.
void Timer::settle(uint64_t next_before) {
  schedule_internal_edge();
  settle_refs();
  drive_outputs();
  trgo_settle();
  if (next_event_ps() != next_before) soc_.reschedule();
}

// Brings the timer up to now without changing a register, for when something outside it has
// changed.
void Timer::resync() {
  const uint64_t next_before = next_event_ps();
  rebase(soc_.now_ps());
  settle(next_before);
}

// Registers the kind lacks read as 0, so shared code may ask for CR2, SMCR or BDTR on any timer
// and finds the feature switched off.
uint32_t Timer::reg(uint32_t offset) const {
  return (present_ >> (offset / 4)) & 1 ? bank_.at(offset) : 0;
}

// ---------------------------------------------------------------------------
// Counter

uint32_t Timer::timer_hz() const {
  return inst_.apb2 ? soc_.clocks().apb2_timer_hz : soc_.clocks().apb1_timer_hz;
}

int64_t Timer::cycle_at(uint64_t t) const {
  if (t < origin_ps_) return 0;
  // The product needs 128 bits: one second in ps times 100 MHz is already 10^20, past the 64-bit
  // range. The division rounds down to the last whole cycle.
  const unsigned __int128 d = static_cast<unsigned __int128>(t - origin_ps_) * clock_hz_;
  return static_cast<int64_t>(d / kPsPerS);
}

uint64_t Timer::time_of(int64_t cycle) const {
  const unsigned __int128 d = static_cast<unsigned __int128>(cycle) * kPsPerS;
  // Rounds up, so that cycle_at() of the result gives the same cycle back. At 84 MHz cycle 1
  // begins at 11904.76 ps and the result is 11905; rounding down would still fall in cycle 0.
  return origin_ps_ + static_cast<uint64_t>((d + clock_hz_ - 1) / clock_hz_);
}

bool Timer::centre_aligned() const { return reg(kCr1) & kCmsMask; }

unsigned Timer::slave_mode() const { return reg(kSmcr) & kSmsMask; }
unsigned Timer::trigger_select() const { return (reg(kSmcr) >> kTsShift) & 7; }
unsigned Timer::master_mode() const { return (reg(kCr2) >> kMmsShift) & 7; }

// Either the slave mode makes the trigger input the clock, or ECE makes ETRF the clock.
bool Timer::external_clock() const { return slave_mode() == kSmsExternal || (reg(kSmcr) & kEce); }

void Timer::external_tick() {
  if (!(reg(kCr1) & kCen) || arr_active_ == 0) return;
  if (slave_mode() == kSmsGated && !trgi_) return;  // ECE with a gate
  // Edges are divided here by the prescaler in force: with psc_active_ 3, three edges are
  // swallowed and the fourth steps the counter.
  if (++psc_phase_ <= psc_active_) return;
  psc_phase_ = 0;
  step(1, cycle_at(event_ps()));
}

void Timer::etr_input(bool level) {
  if (level == etr_) return;
  etr_ = level;
  const uint32_t smcr = reg(kSmcr);
  // ETP inverts the pin, so from here on an active edge is a rising one.
  const bool etrp = level != static_cast<bool>(smcr & kEtp);
  const unsigned etps = (smcr >> kEtpsShift) & 3;
  const bool trigger_source = slave_mode() != kSmsOff && trigger_select() == kTsEtr;
  if (!etrp) {
    // Undivided, ETRF follows the pin: a falling trigger input.
    if (etps == 0 && trigger_source) trigger(false);
    return;
  }
  // The divider counts active edges: with ETPS 2, every fourth one passes.
  if (++etr_count_ < (1u << etps)) return;
  etr_count_ = 0;
  if (smcr & kEce) external_tick();
  if (trigger_source) {
    trigger(true);
    if (etps != 0) trigger(false);  // divided: one pulse per ETRF edge
  }
}

bool Timer::encoder() const {
  const unsigned sms = slave_mode();
  return sms >= kSmsEncoder1 && sms <= kSmsEncoder3;
}

// True while the internal clock moves the counter. In external clock and encoder modes edges move
// it through step(), so nothing may be extrapolated from time, and the count stays at the anchor
// between edges.
bool Timer::counting() const {
  if (!(reg(kCr1) & kCen) || arr_active_ == 0 || external_clock() || encoder()) return false;
  return slave_mode() != kSmsGated || trgi_;
}

// Ticks from the anchor to the next overflow, underflow or turn. Counting up from 990 with ARR 999
// takes 9 ticks to reach 999 and one more to wrap, 10 in all; counting down from 3 takes 4. In
// centre-aligned mode settle_direction() turns the counter at the ends, so the distance is not 0
// there.
uint64_t Timer::ticks_to_update() const {
  if (centre_aligned()) return down_ ? anchor_count_ : arr_active_ - anchor_count_;
  if (down_) return uint64_t{anchor_count_} + 1;
  // Up from above ARR: on to the counter's maximum, through 0, then to ARR.
  return uint64_t{(arr_active_ - anchor_count_) & mask_} + 1;
}

// Ticks until the counter shows v, or 0 if it does not do so by the next update. Counting up from
// 7 with ARR 9, value 8 is 1 tick away, value 0 is 3 ticks away because the update lands on it,
// and value 3 gives 0 since it comes after the wrap.
uint64_t Timer::ticks_to_value(uint32_t v) const {
  const uint32_t c = anchor_count_;
  if (centre_aligned()) {
    if (!down_) return v > c && v <= arr_active_ ? v - c : 0;
    return v < c ? c - v : 0;
  }
  const uint64_t n = ticks_to_update();
  if (down_) {
    if (v < c) return c - v;
    return v == arr_active_ ? n : 0;
  }
  const uint64_t k = (v - c) & mask_;
  if (k >= 1 && k < n) return k;
  return v == 0 ? n : 0;
}

bool Timer::match_flags(uint32_t cnt) const {
  const uint32_t cms = reg(kCr1) & kCmsMask;
  if (cms == 0 || cms == kCmsMask) return true;
  // The direction the counter reached cnt in: ARR only counting up, 0 only
  // counting down.
  const bool up = cnt == arr_active_ || (cnt != 0 && !down_);
  // At the two ends down_ has already been turned round, so the value itself tells the direction
  // there. CMS 2 flags matches reached counting up, CMS 1 those reached counting down.
  return up == (cms == kCmsUp);
}

// Ticks until a match on v would set its flag in centre-aligned mode, or 0 if it cannot. With ARR
// 10 and the counter at 4 going up, value 6 is reached after 2 ticks going up and after 10 going
// down, at position 14 of the 20-tick cycle. CMS decides which of the two count, and the nearer
// one wins.
uint64_t Timer::centre_flag_ticks(uint32_t v) const {
  const uint64_t arr = arr_active_, period = 2 * arr;
  if (v > arr || period == 0) return 0;
  // Positions in the cycle: 0..ARR counting up, then ARR+1..2ARR-1 down.
  const uint64_t from = down_ ? (period - anchor_count_) % period : anchor_count_;
  const auto ticks_to = [&](uint64_t p) {
    // A value the counter shows right now comes round again after a full period, not after 0
    // ticks.
    const uint64_t d = (p + period - from) % period;
    return d ? d : period;
  };
  const uint32_t cms = reg(kCr1) & kCmsMask;
  uint64_t best = 0;
  if (cms != kCmsDown && v != 0) best = ticks_to(v);  // reached counting up
  if (cms != kCmsUp && v != arr) {                    // reached counting down
    const uint64_t k = ticks_to(period - v);
    if (!best || k < best) best = k;
  }
  return best;
}

uint64_t Timer::ticks_since_anchor(uint64_t t) const {
  const int64_t c = cycle_at(t);
  // A time before the anchor (an event older than the last access): none.
  return c > anchor_cycle_ ? static_cast<uint64_t>(c - anchor_cycle_) / divider() : 0;
}

// The count at time t without changing any state, so const callers can use it. Counting up from 7
// with ARR 9, 15 ticks on: 3 reach the update at 0, and the other 12 modulo 10 leave the counter
// at 2.
uint32_t Timer::count_at(uint64_t t) const {
  if (!counting()) return anchor_count_;
  uint64_t ticks = ticks_since_anchor(t);
  const uint64_t n = ticks_to_update();
  if (ticks < n) {
    const uint32_t step = static_cast<uint32_t>(ticks);
    return (down_ ? anchor_count_ - step : anchor_count_ + step) & mask_;
  }
  // Updates that have not run yet: they load nothing new (else they would
  // have had a deadline), so the counter goes round its steady cycle.
  ticks -= n;
  const uint64_t arr = arr_active_;
  if (!centre_aligned()) {
    const uint64_t p = ticks % (arr + 1);
    return static_cast<uint32_t>(down_ ? arr - p : p);
  }
  const uint64_t p = ticks % (2 * arr);
  const uint64_t rising = p <= arr ? p : 2 * arr - p;  // from 0 going up
  // The first update left the counter at 0 if it was going down, or at ARR if it was going up, and
  // the triangle continues from that end.
  return static_cast<uint32_t>(down_ ? rising : arr - rising);
}

// Decides whether the next update needs an event of its own. Anything it would change beyond an
// already set UIF must return true here, because count_at() assumes that a skipped update loads
// nothing new. An effect added to overflow() or update_event() needs a matching test.
bool Timer::update_observable() const {
  if (!counting()) return false;
  if (inst_.kind == Kind::kAdvanced && (rep_count_ != 0 || reg(kRcr) != 0)) return true;
  for (int ch = 0; ch < channels_; ++ch)
    if (match_observable(ch)) return true;  // matches past this overflow
  const uint32_t cr1 = reg(kCr1), dier = reg(kDier);
  if (cr1 & kCmsMask) return true;  // turns the counter and CR1.DIR, also with UDIS
  if (cr1 & kUdis) return false;    // no update event: the counter just wraps
  if (cr1 & kOpm) return true;      // stops
  // UIF already set and neither interrupt nor DMA enabled: raising it again would change nothing,
  // so the remaining tests decide.
  if (!(reg(kSr) & kUif) || (dier & (kUie | kUde))) return true;
  if ((reg(kCr2) & kCcds) && (dier & (kCcifMask << 8))) return true;  // CCx DMA at updates
  if (master_mode() == kMmsUpdate && trgo_listened()) return true;
  if ((reg(kBdtr) & kAoe) && !(reg(kBdtr) & kMoe)) return true;
  // A preloaded value that differs from the one in force would change the counting at the update.
  if (psc_active_ != reg(kPsc) || arr_active_ != reg(kArr)) return true;
  for (int ch = 0; ch < channels_; ++ch)
    if (is_output(ch) && (ccmr_field(ch) & kOcPe) && ccr_active_[ch] != reg(kCcr1 + 4 * ch))
      return true;
  return false;
}

// Finds the compare flags that have come up since the anchor on channels whose matches get no
// event. It stores nothing; callers merge the result into SR before they move the anchor.
uint32_t Timer::lazy_flags(uint64_t t) const {
  if (!counting()) return 0;
  const uint64_t ticks = ticks_since_anchor(t);
  if (!ticks) return 0;
  const uint64_t n = ticks_to_update();
  uint32_t flags = 0;
  for (int ch = 0; ch < channels_; ++ch) {
    if (!lazy_flag(ch)) continue;
    const uint32_t ccr = ccr_active_[ch];
    if (centre_aligned()) {
      const uint64_t k = centre_flag_ticks(ccr);
      if (k && k <= ticks) flags |= kCcif(ch);
      continue;
    }
    const uint64_t k = ticks_to_value(ccr);
    bool hit = k && k <= ticks;
    if (!hit && ticks >= n && ccr <= arr_active_) {
      // Past the overflow the counter runs its steady cycle through every
      // value up to ARR.
      hit = ticks >= n + (down_ ? arr_active_ - ccr : ccr);
    }
    if (hit) flags |= kCcif(ch);
  }
  return flags;
}

// Leaves out channels whose flag is already set and channels whose matches run as events and set
// the flag themselves.
bool Timer::lazy_flag(int ch) const {
  return is_output(ch) && !(reg(kSr) & kCcif(ch)) && !match_observable(ch);
}

bool Timer::read_is_volatile(uint32_t offset) const {
  if (offset == kSr && counting())
    for (int ch = 0; ch < channels_; ++ch)
      if (lazy_flag(ch)) return true;  // a flag comes up without an event
  return bank_.read_is_volatile(offset);
}

// True if the updates after this one would do nothing but raise UIF and pend its interrupt again,
// which has no further effect within one catch-up. DMA requests, trigger edges, repetition counts
// and observable matches have to be replayed one by one.
bool Timer::updates_repeat() const {
  if (internal_edge_ps_ != kNever) return false;  // captures need the count at their edges
  const uint32_t dier = reg(kDier);
  if (dier & (kUde | (kCcifMask << 8))) return false;  // every one is a DMA request
  if (trgo_listened()) return false;
  if (inst_.kind == Kind::kAdvanced && (rep_count_ != 0 || reg(kRcr) != 0)) return false;
  for (int ch = 0; ch < channels_; ++ch)
    if (match_observable(ch)) return false;
  return true;
}

// Ticks from the anchor to the nearest update or match worth an event; 0 means there is none.
uint64_t Timer::next_event_ticks() const {
  if (!counting()) return 0;
  uint64_t best = update_observable() ? ticks_to_update() : 0;
  for (int ch = 0; ch < channels_; ++ch) {
    if (!match_observable(ch)) continue;
    const uint64_t k = ticks_to_value(ccr_active_[ch]);
    if (k && (!best || k < best)) best = k;
  }
  return best;
}

// The earliest of the next counter event, the end of a dead time and the next capture from an
// internal clock. A zero in dead_until_ means that no output is waiting.
uint64_t Timer::next_event_ps() const {
  uint64_t t = kNever;
  const uint64_t k = next_event_ticks();
  if (k) t = time_of(anchor_cycle_ + static_cast<int64_t>(k * divider()));
  for (uint64_t d : dead_until_)
    if (d) t = std::min(t, d);
  return std::min(t, internal_edge_ps_);
}

// Replays the events up to now_ps one at a time, with event_ps_ set to the moment of each so that
// captures and trigger edges carry the true time. The old event_ps_ is restored at the end, since
// a trigger from another timer can lead here in the middle of an event.
void Timer::run_until(uint64_t now_ps) {
  const uint64_t saved = event_ps_;
  const int64_t now = cycle_at(now_ps);
  bool skipped = false;
  for (;;) {
    uint64_t dead = kNever;
    for (uint64_t d : dead_until_)
      if (d) dead = std::min(dead, d);
    const uint64_t k = next_event_ticks();
    const int64_t due = k ? anchor_cycle_ + static_cast<int64_t>(k * divider())
                          : std::numeric_limits<int64_t>::max();
    const uint64_t due_ps = k ? time_of(due) : kNever;
    // Where times coincide, the end of a dead time goes first, then an internal capture edge, then
    // the counter.
    if (dead <= now_ps && dead <= due_ps) {
      event_ps_ = dead;
      run_dead_time(dead);
      continue;
    }
    if (internal_edge_ps_ <= now_ps && internal_edge_ps_ <= due_ps) {
      event_ps_ = internal_edge_ps_;
      internal_capture_edge();
      continue;
    }
    if (!k || due > now) break;
    event_ps_ = due_ps;
    // Has to be asked before step(), which moves the anchor that k is measured from.
    const bool update = k == ticks_to_update();
    step(k, due);
    if (update && !skipped && counting() && updates_repeat()) {
      // Later updates before now repeat this one: skip whole counter cycles.
      const uint64_t cycle_ticks =
          centre_aligned() ? 2 * uint64_t{arr_active_} : uint64_t{arr_active_} + 1;
      const uint64_t span = cycle_ticks * divider();
      // Matches inside the skipped cycles set flags too; they are collected now because
      // lazy_flags() measures from the anchor.
      bank_.at(kSr) |= lazy_flags(now_ps);
      // Moves by whole counter cycles, so count, direction and prescaler phase stay as they are.
      // With ARR 999, no prescaling and 5400 cycles left, the anchor jumps 5000 and the loop goes
      // on with the last 400.
      anchor_cycle_ +=
          static_cast<int64_t>(static_cast<uint64_t>(now - anchor_cycle_) / span * span);
      skipped = true;
    }
  }
  event_ps_ = saved;
}

// Moves the anchor to time t, after which registers and inputs may change. Code that changes the
// prescaler, period, mode or direction without calling this first would apply the new setting to
// time already past.
void Timer::rebase(uint64_t t) {
  run_until(t);
  count_internal_edges(t);
  const int64_t now = cycle_at(t);
  if (!counting()) {
    // The prescaler starts from 0 when counting resumes.
    if (!external_clock() && !encoder()) anchor_cycle_ = std::max(anchor_cycle_, now);
    return;
  }
  const uint64_t ticks = ticks_since_anchor(t);
  // Flags and count are both measured from the old anchor, so both come before the anchor moves.
  bank_.at(kSr) |= lazy_flags(t);
  anchor_count_ = count_at(t);
  // Advances by whole ticks, which keeps the prescaler phase: 10 cycles at a divider of 4 move the
  // anchor by 8, and the other 2 count towards the next tick.
  anchor_cycle_ += static_cast<int64_t>(ticks * divider());
  bank_.at(kCnt) = anchor_count_;
}

// Moves the counter k ticks, at most to the next update, and runs what happens at that value.
// Callers pass the distance to the nearest event or a single tick, so no match in between is
// passed over.
void Timer::step(uint64_t k, int64_t cycle) {
  if (k >= ticks_to_update()) {
    overflow(cycle);
    return;
  }
  const uint32_t s = static_cast<uint32_t>(k);
  anchor_count_ = (down_ ? anchor_count_ - s : anchor_count_ + s) & mask_;
  anchor_cycle_ = cycle;
  bank_.at(kCnt) = anchor_count_;
  compare(anchor_count_);
}

// Handles the tick at which an edge-aligned counter wraps or a centre-aligned one turns. The
// counter moves in any case, while the update event can be held back by UDIS or by the repetition
// counter.
void Timer::overflow(int64_t cycle) {
  const uint32_t cr1 = reg(kCr1);
  bool event = !(cr1 & kUdis);
  if (inst_.kind == Kind::kAdvanced) {
    // An update event once the repetition counter has run down.
    if (rep_count_ != 0) {
      // With RCR 2 two overflows pass silently, and the third makes the event and reloads the
      // count.
      --rep_count_;
      event = false;
    } else if (event) {
      rep_count_ = reg(kRcr);
    }
  }
  // The counter turns at the ARR it was counting towards, so that value is kept before the preload
  // replaces it. An edge-aligned down-counter restarts from the new ARR instead.
  const uint32_t top = arr_active_;
  if (event) load_shadows();
  anchor_cycle_ = cycle;
  if (!centre_aligned()) {
    anchor_count_ = down_ ? arr_active_ : 0;
  } else {
    anchor_count_ = down_ ? 0 : top;
    down_ = !down_;
  }
  settle_direction();
  bank_.at(kCnt) = anchor_count_;
  if (event) {
    // One-pulse mode stops at an update event, so an overflow held back by UDIS or the repetition
    // counter leaves the counter running.
    if (cr1 & kOpm) bank_.at(kCr1) &= ~kCen;
    update_event(true);
  }
  // The counter has landed on 0 or ARR, which may itself be a compare value.
  compare(anchor_count_);
}

// The effects of an update event apart from loading the shadows. With request false, as for a
// software update under URS, UIF and DMA are left out but the trigger output and the automatic
// output enable still act.
void Timer::update_event(bool request) {
  if (request) {
    raise(kUif);
    const uint32_t dier = reg(kDier);
    if (dier & kUde) dma(kDmaUp);
    // With CCDS set the channels' DMA requests go out here, and cc_event() holds them back at the
    // matches.
    if (reg(kCr2) & kCcds)
      for (int ch = 0; ch < channels_; ++ch)
        if (dier & kCcde(ch)) dma(kDmaCh1 + ch);
  }
  if (master_mode() == kMmsUpdate && inst_.kind != Kind::kOneChannel) trgo_pulse();
  // AOE switches the outputs on again at the update after a break, unless the break input is still
  // active.
  if (inst_.kind == Kind::kAdvanced && (reg(kBdtr) & kAoe) && !break_active_)
    bank_.at(kBdtr) |= kMoe;
}

// Restarts the counter, for EGR.UG and for the reset slave mode: from 0, or from ARR when an
// edge-aligned counter runs down. A centre-aligned counter starts again upwards.
void Timer::generate_update() {
  const uint32_t cr1 = reg(kCr1);
  // The counter and the prescaler restart even with UDIS; the shadow
  // registers load only with an update event.
  anchor_cycle_ = cycle_at(event_ps());
  psc_phase_ = 0;
  if (!(cr1 & kUdis)) {
    load_shadows();
    rep_count_ = reg(kRcr);
  }
  if (centre_aligned()) down_ = false;
  anchor_count_ = down_ ? arr_active_ : 0;
  settle_direction();
  bank_.at(kCnt) = anchor_count_;
  if (!(cr1 & kUdis)) update_event(!(cr1 & kUrs));  // URS: only overflow requests
  if (master_mode() == kMmsReset && inst_.kind != Kind::kOneChannel) trgo_pulse();
}

// Makes the preloaded prescaler, period and compare values effective. Input channels are left out,
// as their CCR holds a captured count and not a compare value.
void Timer::load_shadows() {
  psc_active_ = reg(kPsc);
  arr_active_ = reg(kArr);
  for (int ch = 0; ch < channels_; ++ch)
    if (is_output(ch)) ccr_active_[ch] = reg(kCcr1 + 4 * ch);
}

// Keeps a centre-aligned counter pointing away from the end it stands on and copies the direction
// into CR1.DIR. It must follow each change of count, ARR or alignment, because ticks_to_update()
// relies on it to get a distance above 0.
void Timer::settle_direction() {
  if (!centre_aligned()) return;
  if (!down_ && anchor_count_ >= arr_active_)
    down_ = true;
  else if (down_ && anchor_count_ == 0)
    down_ = false;
  uint32_t& cr1 = bank_.at(kCr1);
  cr1 = down_ ? cr1 | kDir : cr1 & ~kDir;
}

// ---------------------------------------------------------------------------
// Capture/compare channels

unsigned Timer::ccmr_field(int ch) const {
  const uint32_t ccmr = reg(ch < 2 ? kCcmr1 : kCcmr2);
  // Channels 0 and 1 are the low and high byte of CCMR1, channels 2 and 3 those of CCMR2.
  return (ccmr >> (8 * (ch & 1))) & 0xFF;
}

// Tells whether a match on this channel needs an event at its exact time. A further effect in
// match() or cc_event() needs a test here, or it would be lost between events.
bool Timer::match_observable(int ch) const {
  if (!is_output(ch)) return false;
  // CCxIF alone is set lazily (lazy_flags()), without a deadline.
  const uint32_t dier = reg(kDier);
  if (dier & kCcif(ch)) return true;
  // With CCDS the request waits for the update, so the match itself does not need an event for it.
  if ((dier & kCcde(ch)) && !(reg(kCr2) & kCcds)) return true;
  const unsigned m = oc_mode(ch);
  if (m == kOcActive || m == kOcInactive || m == kOcToggle) return true;  // REF keeps state
  if ((m == kOcPwm1 || m == kOcPwm2) && ref_observed(ch)) return true;
  return ch == 0 && master_mode() == kMmsComparePulse && trgo_listened();
}

// Asks whether a change of the channel's reference reaches anything: a routed pin, its
// complementary pin, a watcher or a listening slave. Without one, a PWM output costs no events.
bool Timer::ref_observed(int ch) const {
  if (routed(ch) || (inst_.kind == Kind::kAdvanced && ch < 3 && routed(kSignalCh1n + ch)))
    return true;
  if (output_watched && output_watched(ch)) return true;
  if (!trgo_listened()) return false;
  if (inst_.kind == Kind::kOneChannel) return ch == 0;
  return master_mode() == kMmsOc1Ref + static_cast<unsigned>(ch);
}

// With CCR 3, PWM mode 1 is active at counts 0, 1 and 2 going up, and at 3 and below otherwise.
// Mode 2 is the inverse.
bool Timer::pwm_level(int ch, uint32_t cnt) const {
  const uint32_t ccr = ccr_active_[ch];
  const bool active = counting_up() ? cnt < ccr : cnt <= ccr;
  return oc_mode(ch) == kOcPwm1 ? active : !active;
}

// Runs after each event that moves the counter. Matches act first because they may set or toggle a
// reference; the PWM levels, pins and trigger output then follow from the result.
void Timer::compare(uint32_t cnt) {
  const bool flags = match_flags(cnt);
  // The match acts on the reference even where the centre-aligned mode keeps CCxIF from being set,
  // which is why the flag permission is passed separately.
  for (int ch = 0; ch < channels_; ++ch)
    if (is_output(ch) && ccr_active_[ch] == cnt) match(ch, flags);
  settle_refs();
  drive_outputs();
  trgo_settle();
}

void Timer::match(int ch, bool flag) {
  switch (oc_mode(ch)) {
    case kOcActive:
      ref_[ch] = true;
      break;
    case kOcInactive:
      ref_[ch] = false;
      break;
    case kOcToggle:
      ref_[ch] = !ref_[ch];
      break;
    default:
      break;
  }
  if (flag) cc_event(ch);
}

// Shared by compare matches, captures and the software events of EGR.
void Timer::cc_event(int ch) {
  raise(kCcif(ch));
  if ((reg(kDier) & kCcde(ch)) && !(reg(kCr2) & kCcds)) dma(kDmaCh1 + ch);
  if (ch == 0 && master_mode() == kMmsComparePulse && inst_.kind != Kind::kOneChannel) trgo_pulse();
}

// References that depend on the mode or the count alone are recalculated, so they are right after
// a register write as well. The match-driven modes keep the state that match() left.
void Timer::settle_refs() {
  for (int ch = 0; ch < channels_; ++ch) {
    if (!is_output(ch)) continue;
    switch (oc_mode(ch)) {
      case kOcForceLow:
        ref_[ch] = false;
        break;
      case kOcForceHigh:
        ref_[ch] = true;
        break;
      case kOcPwm1:
      case kOcPwm2:
        ref_[ch] = pwm_level(ch, anchor_count_);
        break;
      default:
        break;  // frozen, or changes only at matches
    }
  }
}

void Timer::capture(int ch) {
  uint32_t& sr = bank_.at(kSr);
  // Tested before cc_event() sets the flag again: still set here means that the previous capture
  // has not been read.
  if (sr & kCcif(ch)) sr |= 1u << (kCcofShift + ch);  // over-capture
  // Takes the count at the time of the edge, which can lie before the present moment.
  bank_.at(kCcr1 + 4 * ch) = count_at(event_ps());
  cc_event(ch);
}

void Timer::count_capture(int ch) {
  const unsigned psc = (ccmr_field(ch) >> kIcPscShift) & 3;
  // With ICxPSC 2, every fourth edge captures.
  if (++ic_count_[ch] < (1u << psc)) return;
  ic_count_[ch] = 0;
  capture(ch);
}

void Timer::ti_edge(int ti, bool rising) {
  const uint32_t ccer = reg(kCcer);
  // Captures come before the trigger below. When one edge both captures and resets the counter,
  // the capture holds the full count, say 1499, and the counter then restarts from 0.
  for (int ch = 0; ch < channels_; ++ch) {
    const unsigned sel = cc_select(ch);
    if (sel == kCcTrc) continue;  // captures at trigger() instead
    // A channel takes its own input or that of its partner: 0 pairs with 1, and 2 with 3.
    const int source = sel == kCcDirect ? ch : sel == kCcPaired ? (ch ^ 1) : -1;
    if (source != ti || !(ccer & kCce(ch))) continue;
    const bool p = ccer & kCcp(ch), np = ccer & kCcnp(ch);
    // CCxP and CCxNP together take both edges, CCxP alone the falling one, otherwise the rising
    // one.
    const bool wanted = p && np ? true : p ? !rising : rising;
    if (!wanted) continue;
    count_capture(ch);
  }
  if (encoder()) {
    encoder_edge(ti);
    return;
  }
  if (slave_mode() == kSmsOff) return;
  const unsigned ts = trigger_select();
  if (ts == kTsTi1Edge && ti == 0) {
    // The edge detector gives a pulse for rising and falling edges alike, with no lasting level.
    trigger(true);
    trigger(false);
  } else if ((ts == kTsTi1 && ti == 0) || (ts == kTsTi2 && ti == 1)) {
    // CCxP inverts the trigger level as well. An unchanged level is not passed on.
    const bool level = ti_[ti] != static_cast<bool>(ccer & kCcp(ti));
    if (level != trgi_) trigger(level);
  }
}

// ---------------------------------------------------------------------------
// Outputs

bool Timer::routed(int signal) const {
  // True if the signal is being driven and at least one of its pins is switched to this timer's
  // alternate function.
  if (!driven_[signal]) return false;
  for (const PinRoute& r : inst_.pins) {
    if (r.signal != signal) continue;
    const Gpio* g = ports_[r.port - 'A'];
    if (g && g->alternate_function(r.pin) == inst_.af) return true;
  }
  return false;
}

uint64_t Timer::dead_time_ps() const {
  // DTG[7:5] picks the step and the offset; the low bits count steps of tDTS.
  struct Range {
    uint32_t prefix_mask, prefix;
    uint32_t count_mask, offset, step;
  };
  static constexpr Range kRanges[] = {
      {0x80, 0x00, 0x7F, 0, 1},    // 0xxxxxxx: DTG x tDTS
      {0xC0, 0x80, 0x3F, 64, 2},   // 10xxxxxx: (64 + x) x 2 tDTS
      {0xE0, 0xC0, 0x1F, 32, 8},   // 110xxxxx: (32 + x) x 8 tDTS
      {0xE0, 0xE0, 0x1F, 32, 16},  // 111xxxxx: (32 + x) x 16 tDTS
  };
  const uint32_t dtg = reg(kBdtr) & kDtgMask;
  uint64_t n = 0;
  // Worked through for DTG 0x8A: the top bits 10 select the second range, the low six bits give
  // 10, and (64 + 10) x 2 makes 148 tDTS. With CKD 1 that is 296 timer clock cycles.
  for (const Range& r : kRanges)
    if ((dtg & r.prefix_mask) == r.prefix) n = uint64_t{r.offset + (dtg & r.count_mask)} * r.step;
  const unsigned ckd = (reg(kCr1) >> kCkdShift) & 3;
  const uint64_t cycles = n << std::min(ckd, 2u);  // tDTS: 1, 2 or 4 timer clock cycles
  return (cycles * kPsPerS + clock_hz_ - 1) / clock_hz_;
}

void Timer::drive_outputs() {
  const bool adv = inst_.kind == Kind::kAdvanced;
  const uint32_t ccer = ccer_outputs();
  const uint64_t dt = adv ? dead_time_ps() : 0;
  const uint64_t now = event_ps();
  // Brings an output to the wanted state: off at once, on after the dead time if it applies. A
  // wait already running keeps its end time, so repeated calls do not push it back. When OCxREF
  // rises, OCxN goes off now and OCx on later, leaving both off in between.
  auto follow = [&](int s, bool want, bool delayed) {
    if (!delayed || !want) {
      active_[s] = want;
      dead_until_[s] = 0;
    } else if (!active_[s] && !dead_until_[s]) {
      dead_until_[s] = now + dt;  // goes active after the dead time
    }
  };
  for (int ch = 0; ch < channels_; ++ch) {
    // Dead time and complementing apply when both outputs of a channel are enabled.
    const bool pair = adv && ch < 3 && (ccer & kCce(ch)) && (ccer & kCcne(ch));
    follow(ch, ref_[ch], pair && dt);
    // Alone, OCxN follows OCxREF; with OCx it is the complement.
    if (adv && ch < 3) follow(kSignalCh1n + ch, pair ? !ref_[ch] : ref_[ch], pair && dt);
    // Watchers get the edges of the reference itself, without polarity, dead time or output
    // enables.
    if (ref_[ch] != watched_ref_[ch]) {
      watched_ref_[ch] = ref_[ch];
      if (on_output_edge) on_output_edge(ch, ref_[ch], now);
    }
  }
  push_outputs();
}

void Timer::push_outputs() {
  // Covers the channel outputs and their complements, whose signal numbers lie below the break
  // input.
  for (int s = 0; s < kSignalBkin; ++s) drive_signal(s, output_level(s));
}

// The level the timer puts on a signal, or nothing when it leaves the pin undriven. CCxP or CCxNP
// inverts the active state.
std::optional<bool> Timer::output_level(int signal) const {
  const bool comp = signal >= kSignalCh1n;
  const int ch = comp ? signal - kSignalCh1n : signal;
  if (ch >= channels_ || !is_output(ch)) return std::nullopt;
  const uint32_t ccer = ccer_outputs();
  const bool enabled = ccer & (comp ? kCcne(ch) : kCce(ch));
  const bool polarity = ccer & (comp ? kCcnp(ch) : kCcp(ch));
  if (inst_.kind != Kind::kAdvanced) {
    if (comp || !enabled) return std::nullopt;
    return active_[signal] != polarity;
  }
  if (comp && ch >= 3) return std::nullopt;
  // On the advanced timer MOE decides. With it set, enabled outputs follow their channel, and OSSR
  // holds a disabled one at its inactive level while its partner is enabled. With it clear, OSSI
  // drives enabled outputs to the idle level from CR2, and without OSSI they are released.
  const uint32_t bdtr = reg(kBdtr);
  const bool other = ccer & (comp ? kCce(ch) : kCcne(ch));
  if (bdtr & kMoe) {
    if (enabled) return active_[signal] != polarity;
    if ((bdtr & kOssr) && other) return polarity;  // off state: the inactive level
    return std::nullopt;
  }
  if (!(bdtr & kOssi) || !enabled) return std::nullopt;
  // The idle bits go in pairs from bit 8: channel 1 is the second channel, so its complementary
  // output uses bit 8 + 2 + 1 = 11.
  return static_cast<bool>((reg(kCr2) >> (kOis1Shift + 2 * ch + (comp ? 1 : 0))) & 1);
}

void Timer::drive_signal(int signal, std::optional<bool> level) {
  // Ports hear of changes alone, so callers may push all outputs after any event.
  if (driven_[signal] == level) return;
  driven_[signal] = level;
  for (const PinRoute& r : inst_.pins) {
    if (r.signal != signal) continue;
    if (Gpio* g = ports_[r.port - 'A']) g->drive_alternate(r.pin, inst_.af, level);
  }
}

void Timer::run_dead_time(uint64_t now) {
  for (std::size_t s = 0; s < dead_until_.size(); ++s) {
    if (!dead_until_[s] || dead_until_[s] > now) continue;
    dead_until_[s] = 0;
    active_[s] = true;
  }
  // The references have not changed here, so pushing the levels is enough; drive_outputs() is not
  // needed.
  push_outputs();
}

// Clearing MOE does not touch the pins yet; the settle() of the caller reads it through
// output_level() and switches them.
void Timer::break_event() {
  bank_.at(kBdtr) &= ~kMoe;
  raise(kBif);
}

// ---------------------------------------------------------------------------
// Pins

void Timer::attach_port(Gpio& port) {
  const int i = port.port() - 'A';
  // Ports outside the array are ignored. Entries of ports without an attachment stay null, so
  // users of ports_ test for that.
  if (i >= 0 && i < static_cast<int>(ports_.size())) ports_[i] = &port;
}

// One pin can carry several signals, as PA0 does with CH1 and ETR of TIM2, so the loop goes
// through all routes and does not stop at the first.
void Timer::pin_input(char port, int pin, int af, bool level) {
  if (af != inst_.af) return;
  for (const PinRoute& r : inst_.pins) {
    if (r.port != port || r.pin != pin) continue;
    if (r.signal == kSignalBkin) {
      bkin_ = level;
      const bool active = break_input_active();
      // Only a change of the active state counts, so a level change while the break is disabled
      // stores the level and does nothing else.
      if (active == break_active_) continue;
      const uint64_t next_before = next_event_ps();
      rebase(soc_.now_ps());
      // Set after rebase(), so that updates before the edge are still handled under the old break
      // state.
      break_active_ = active;
      if (active) break_event();
      settle(next_before);
      continue;
    }
    if (r.signal == kSignalEtr) {
      // TIM2's ETR shares its pins with CH1, whose output it would see.
      if (driven_[kSignalCh1]) continue;
      const uint64_t next_before = next_event_ps();
      rebase(soc_.now_ps());
      etr_input(level);
      settle(next_before);
      continue;
    }
    // Signals from 4 up are complementary outputs here, which have no input function.
    if (r.signal >= 4 || ch_pin_[r.signal] == level) continue;
    ch_pin_[r.signal] = level;
    // The channel's own input, and TI1 when it is the XOR of CH1-CH3.
    for (const int ti : {r.signal, 0}) {
      if (ti == internal_ti()) continue;  // the option register gave it an internal clock
      const bool now = ti_level(ti);
      if (now == ti_[ti]) continue;
      // The level is remembered even when the edge is not acted on, so that later edges and
      // trigger levels are judged against the true state.
      ti_[ti] = now;
      if (driven_[ti]) continue;  // the timer's own output
      const uint64_t next_before = next_event_ps();
      rebase(soc_.now_ps());
      ti_edge(ti, now);
      settle(next_before);
    }
  }
}

bool Timer::ti_level(int ti) const {
  // Chained inequality is the XOR of the three pins: with all three high, (1 != 1) != 1 gives 1.
  if (ti == 0 && (reg(kCr2) & kTi1s)) return ch_pin_[0] != ch_pin_[1] != ch_pin_[2];
  return ch_pin_[ti];
}

void Timer::pins_reconfigured() {
  // Routing affects which matches need events, so the deadline is worked out afresh first.
  resync();
  // Inputs that became routed take the pin's level.
  for (const PinRoute& r : inst_.pins) {
    const Gpio* g = ports_[r.port - 'A'];
    if (!g || g->alternate_function(r.pin) != inst_.af) continue;
    pin_input(r.port, r.pin, inst_.af, g->level(r.pin));
  }
}

// ---------------------------------------------------------------------------
// Master and slave

void Timer::connect_trigger(int itr, Timer& master) {
  if (itr < 0 || itr >= static_cast<int>(masters_.size())) return;
  // Both ends keep a plain pointer, so the timers must outlive each other's use. Each call adds an
  // entry to the master's list, and connecting the same pair twice would deliver its edges twice.
  masters_[itr] = &master;
  master.slaves_.push_back(this);
}

// Wires the trigger inputs by name from the instance table, so the list should hold all the timers
// at once. A master that is not in the list leaves its input unconnected.
void Timer::connect_triggers(const std::vector<Timer*>& timers) {
  for (Timer* t : timers)
    for (int i = 0; i < static_cast<int>(t->inst_.itr.size()); ++i) {
      const char* m = t->inst_.itr[i];
      if (!m) continue;
      for (Timer* u : timers)
        if (std::string(u->name()) == m) t->connect_trigger(i, *u);
    }
}

// The steady level of the trigger output. The reset, update and compare-pulse modes have none and
// go through trgo_pulse() instead. Master modes 4 to 7 select the references of channels 0 to 3.
bool Timer::trgo_level() const {
  if (inst_.kind == Kind::kOneChannel) return ref_[0];
  const unsigned mms = master_mode();
  if (mms == kMmsEnable) return counting();
  if (mms >= kMmsOc1Ref) {
    const int ch = static_cast<int>(mms - kMmsOc1Ref);
    return ch < channels_ && ref_[ch];
  }
  return false;  // pulses only
}

// Decides whether matches and updates need events for the sake of the trigger output. It depends
// on the slaves' registers, which is why sync_trigger_input() asks for rescheduling.
bool Timer::trgo_listened() const {
  if (output_watched && output_watched(kOutputTrgo)) return true;
  for (const Timer* s : slaves_)
    if (s->listens(*this)) return true;
  return false;
}

void Timer::trgo_settle() {
  const bool level = trgo_level();
  // Slaves see edges, so an unchanged level must not be sent again.
  if (level == trgo_) return;
  trgo_ = level;
  emit_trgo(level);
}

void Timer::trgo_pulse() {
  emit_trgo(true);
  emit_trgo(false);
}

void Timer::emit_trgo(bool rising) {
  // Slaves get the time of the event and count up to it, not up to the present moment.
  const uint64_t at = event_ps();
  if (on_output_edge) on_output_edge(kOutputTrgo, rising, at);
  for (Timer* s : slaves_) s->itr_input(*this, rising, at);
}

void Timer::itr_input(const Timer& master, bool rising, uint64_t at) {
  // While sync_trigger_input() brings the master up to date, its edges must not act as triggers on
  // this timer.
  if (syncing_ || !listens(master)) return;
  // Timers can trigger each other in a circle. Each pass goes one call deeper, so the nesting is
  // limited here.
  if (depth_ > 8) {
    report_once(std::string(name()) + ": trigger loop between timers cut");
    return;
  }
  ++depth_;
  // The timer may be in the middle of its own event when the edge comes back to it, so its event
  // time is kept and restored.
  const uint64_t saved = event_ps_;
  const uint64_t next_before = next_event_ps();
  // The count runs on to the edge under the old trigger level before trigger() changes it.
  rebase(at);
  event_ps_ = at;
  trigger(rising);
  settle(next_before);
  event_ps_ = saved;
  --depth_;
}

void Timer::trigger(bool level) {
  const bool rising = level && !trgi_;
  const bool changed = level != trgi_;
  trgi_ = level;
  // TRC captures come before the slave mode acts, so a reset on the same edge does not wipe out
  // the count to be captured.
  if (rising)
    for (int ch = 0; ch < channels_; ++ch)
      if (cc_select(ch) == kCcTrc && (reg(kCcer) & kCce(ch))) count_capture(ch);
  // CCUS: a rising edge of TRGI commutes too.
  if (rising && commutation_preload() && (reg(kCr2) & kCcus)) commutation_event();
  switch (slave_mode()) {
    case kSmsReset:
      if (rising) {
        generate_update();
        trigger_event();
      }
      break;
    case kSmsGated:
      // The counter runs while TRGI is high; rebase() before the change
      // kept the count, and restarts the prescaler now.
      if (changed) {
        anchor_cycle_ = cycle_at(event_ps());
        trigger_event();
      }
      break;
    case kSmsTrigger:
      if (rising) {
        // A stopped counter starts its prescaler at the trigger edge. If it is already running,
        // its phase is kept.
        if (!(bank_.at(kCr1) & kCen)) anchor_cycle_ = cycle_at(event_ps());
        bank_.at(kCr1) |= kCen;
        trigger_event();
      }
      break;
    case kSmsExternal:
      if (rising) {
        trigger_event();
        if (!(reg(kSmcr) & kEce)) external_tick();  // with ECE, ETRF clocks it
      }
      break;
    default:
      break;  // encoder modes count TI1 and TI2 edges (encoder_edge())
  }
}

void Timer::encoder_edge(int ti) {
  // Mode 1 counts TI2's edges, mode 2 TI1's, mode 3 both.
  const unsigned sms = slave_mode();
  const bool counts = sms == kSmsEncoder3 || (ti == 0 ? sms == kSmsEncoder2 : sms == kSmsEncoder1);
  if (ti > 1 || !counts || !(reg(kCr1) & kCen) || arr_active_ == 0) return;
  const uint32_t ccer = reg(kCcer);
  const bool level = ti_[ti] != static_cast<bool>(ccer & kCcp(ti));  // TIxFPx after the edge
  const bool other = ti_[ti ^ 1] != static_cast<bool>(ccer & kCcp(ti ^ 1));
  // TI1 leads TI2 counting up: TI1 rises while TI2 is low, TI2 rises while TI1 is high.
  const bool up = ti == 0 ? level != other : level == other;
  // The direction must be in place before step(), which uses it to tell an overflow at ARR from an
  // underflow at 0.
  down_ = !up;
  uint32_t& cr1 = bank_.at(kCr1);
  cr1 = down_ ? cr1 | kDir : cr1 & ~kDir;
  step(1, cycle_at(event_ps()));
}

void Timer::trigger_event() {
  raise(kTif);
  if (reg(kDier) & kTde) dma(kDmaTrig);
}

// ---------------------------------------------------------------------------
// Register hooks

uint32_t Timer::read_cnt(uint32_t) { return count_at(soc_.now_ps()); }

uint32_t Timer::read_sr(uint32_t stored) {
  const uint32_t flags = lazy_flags(soc_.now_ps());
  // Once a program has seen the flag it must stay until cleared, even after the anchor has moved
  // on.
  bank_.at(kSr) |= flags;  // sticky from here
  return stored | flags;
}

// The hook finds the new value already stored. Where the counter or the encoder determines the
// direction, the written DIR bit is replaced by the previous one; otherwise it sets the direction.
void Timer::write_cr1(uint32_t before, uint32_t) {
  uint32_t& cr1 = bank_.at(kCr1);
  if (centre_aligned() || encoder()) {
    cr1 = (cr1 & ~kDir) | (before & kDir);  // read-only: follows the counter
    settle_direction();
  } else {
    down_ = cr1 & kDir;
  }
}

bool Timer::commutation_preload() const {
  return inst_.kind == Kind::kAdvanced && (reg(kCr2) & kCcpc);
}

// The channel enables in force. With CCPC, those of channels 1 to 3 come from the last
// commutation, while the polarity bits and channel 4 are read from CCER directly.
uint32_t Timer::ccer_outputs() const {
  const uint32_t ccer = reg(kCcer);
  if (!commutation_preload()) return ccer;
  return (ccer & ~kCcerPreloaded) | (com_ccer_ & kCcerPreloaded);
}

// The output mode in force. Code that needs the effective mode has to ask here and not read CCMRx,
// or it would see a value still waiting for a commutation.
unsigned Timer::oc_mode(int ch) const {
  if (ch < kPreloadedChannels && commutation_preload()) return com_ocm_[ch];
  return (ccmr_field(ch) >> kOcmShift) & 7;
}

// Copies enables and modes in one go, so that all three channel pairs switch together.
void Timer::take_commutation() {
  com_ccer_ = reg(kCcer);
  for (int ch = 0; ch < kPreloadedChannels; ++ch)
    com_ocm_[ch] = static_cast<uint8_t>((ccmr_field(ch) >> kOcmShift) & 7);
}

void Timer::commutation_event() {
  take_commutation();
  raise(kComif);
  if (reg(kDier) & kComde) dma(kDmaCom);
}

void Timer::write_cr2(uint32_t before, uint32_t) {
  // Preloading starts from the bits in force.
  if ((reg(kCr2) & kCcpc) && !(before & kCcpc)) take_commutation();
  // TI1 switches between the CH1 pin and the XOR of CH1-CH3: the new level
  // is taken without an edge.
  if ((reg(kCr2) ^ before) & kTi1s) ti_[0] = ti_level(0);
}

void Timer::write_smcr(uint32_t, uint32_t) {
  const uint32_t smcr = reg(kSmcr);
  const unsigned sms = smcr & kSmsMask, ts = trigger_select();
  const bool has_etr = std::any_of(inst_.pins.begin(), inst_.pins.end(),
                                   [](const PinRoute& r) { return r.signal == kSignalEtr; });
  if (!has_etr && ((smcr & kEce) || (sms != kSmsOff && ts == kTsEtr)))
    report_once(std::string(name()) + ": its ETR pin is not on this board; ETRF stays low");
  if (smcr & kEtfMask)
    report_once(std::string(name()) +
                ": the ETR filter (SMCR.ETF) is not modelled; edges count "
                "at once");
  sync_trigger_input();
}

void Timer::sync_trigger_input() {
  // The trigger input takes the level of its source now, without an edge.
  const uint32_t smcr = reg(kSmcr);
  const unsigned ts = trigger_select();
  // The master is brought up to now before its level is read. syncing_ keeps edges from that
  // catch-up away from this timer, because the write selects a level and must not count as a
  // trigger.
  if (ts < 4 && masters_[ts]) {
    syncing_ = true;
    masters_[ts]->resync();
    syncing_ = false;
    trgi_ = masters_[ts]->trgo_;
  } else if (ts == kTsEtr) {
    trgi_ = etr_ != static_cast<bool>(smcr & kEtp);
  } else if (ts == kTsTi1 || ts == kTsTi2) {
    const int ti = ts == kTsTi1 ? 0 : 1;
    trgi_ = ti_[ti] != static_cast<bool>(reg(kCcer) & kCcp(ti));
  } else {
    trgi_ = false;
  }
  soc_.reschedule();  // the masters' deadlines follow who listens
}

void Timer::write_dier(uint32_t before, uint32_t) {
  // A flag that is already up pends its interrupt at the moment it is enabled. Bits that were
  // enabled before are masked out, so writing the same DIER value again pends nothing.
  pend(reg(kDier) & ~before & kIrqFlags & reg(kSr));
}

void Timer::write_sr(uint32_t before, uint32_t written) {
  // Writing 0 clears, writing 1 keeps: SR 0x0003 with 0xFFFE written becomes 0x0002. write() has
  // already moved the anchor to now, so a compare flag cleared here does not come back from a
  // match in the past.
  bank_.at(kSr) = before & (written | ~info(inst_.kind).sr_flags);
}

void Timer::write_egr(uint32_t, uint32_t written) {
  // Bits the kind does not have are dropped before anything acts on them.
  written &= info(inst_.kind).egr_bits;
  // The update comes first, so a software capture in the same write records the restarted count.
  if (written & kUg) generate_update();
  for (int ch = 0; ch < channels_; ++ch) {
    if (!(written & kCcif(ch))) continue;
    if (is_output(ch))
      cc_event(ch);
    else
      capture(ch);
  }
  if (written & kTg) trigger_event();
  if (written & kComg) commutation_event();
  if (written & kBg) break_event();
}

void Timer::write_ccmr(uint32_t, uint32_t) {
  for (int ch = 0; ch < channels_; ++ch) {
    // Without preload the compare register is in force at once, so clearing OCxPE lets a waiting
    // value through.
    if (is_output(ch) && !(ccmr_field(ch) & kOcPe)) ccr_active_[ch] = reg(kCcr1 + 4 * ch);
    // ICxF in an input's field, OCxCE in an output's.
    if (!is_output(ch) && (ccmr_field(ch) >> 4))
      report_once(std::string(name()) +
                  ": the input filters (CCMRx.ICxF) are not modelled; edges "
                  "count at once");
    if (is_output(ch) && (ccmr_field(ch) & 0x80))
      report_once(std::string(name()) +
                  ": OCxREF clear (CCMRx.OCxCE) is not modelled; ETRF "
                  "does not clear OCxREF");
  }
  // A capture from TRC listens to the trigger input even without a slave mode.
  if (trc_capture() && slave_mode() == kSmsOff) sync_trigger_input();
}

// Such a channel uses the trigger input for itself, so it needs the master's edges even with the
// slave mode off.
bool Timer::trc_capture() const {
  for (int ch = 0; ch < channels_; ++ch)
    if (cc_select(ch) == kCcTrc) return true;
  return false;
}

// True for the master selected by TS, and only while something here uses the trigger input. The
// master asks this to find out whether its trigger output matters.
bool Timer::listens(const Timer& master) const {
  if (slave_mode() == kSmsOff && !trc_capture()) return false;
  const unsigned ts = trigger_select();
  return ts < 4 && masters_[ts] == &master;
}

void Timer::write_cnt(uint32_t, uint32_t) {
  // Only the count is replaced. rebase() has already moved the anchor cycle, so the prescaler
  // phase runs on.
  anchor_count_ = reg(kCnt);
  settle_direction();
}

void Timer::write_arr(uint32_t, uint32_t) {
  if (reg(kCr1) & kArpe) return;  // takes effect at the next update
  // The count may now lie above ARR; an edge-aligned counter going up then runs on to its maximum
  // and through 0, as ticks_to_update() allows for.
  arr_active_ = reg(kArr);
  settle_direction();
}

// Reading a capture register has a side effect: it clears CCxIF, so the next capture is not marked
// as an over-capture.
template <int kChannel>
uint32_t Timer::read_ccr(uint32_t stored) {
  if (!is_output(kChannel)) bank_.at(kSr) &= ~kCcif(kChannel);  // the capture is taken
  return stored;
}

// For an input the write is undone. For an output it takes effect now, or with OCxPE at the next
// update event through load_shadows().
template <int kChannel>
void Timer::write_ccr(uint32_t before, uint32_t) {
  const uint32_t offset = kCcr1 + 4 * kChannel;
  if (!is_output(kChannel)) {
    bank_.at(offset) = before;  // read-only: the captured value
    return;
  }
  if (!(ccmr_field(kChannel) & kOcPe)) ccr_active_[kChannel] = reg(offset);
}

bool Timer::break_input_active() const {
  const uint32_t bdtr = reg(kBdtr);
  // Without a level received from a pin the input counts as inactive. BKP gives the active level.
  return bkin_ && (bdtr & kBke) && *bkin_ == static_cast<bool>(bdtr & kBkp);
}

void Timer::write_bdtr(uint32_t, uint32_t) {
  const bool active = break_input_active();
  // Enabling the break or changing its polarity can make the present pin level active, which
  // counts as a break although no edge came.
  if (active && !break_active_) raise(kBif);
  break_active_ = active;
  if (active) bank_.at(kBdtr) &= ~kMoe;  // held off while the break is active
}

// A new DCR value starts the burst from its first register.
void Timer::write_dcr(uint32_t, uint32_t) { dmar_index_ = 0; }

// Gives the register for the next burst access and moves on, going round after the burst length.
// With DBA 13 and DBL 3 the accesses go to 0x34, 0x38, 0x3C and 0x40, then to 0x34 again.
uint32_t Timer::burst_offset() {
  const uint32_t dcr = reg(kDcr);
  const uint32_t length = ((dcr >> kDblShift) & 0x1F) + 1;
  const uint32_t offset = 4 * ((dcr & kDbaMask) + dmar_index_);
  dmar_index_ = (dmar_index_ + 1) % length;
  return offset;
}

uint32_t Timer::read_dmar(uint32_t) {
  const uint32_t offset = burst_offset();
  // A burst that reaches DMAR itself would call this hook without end, so that slot reads as 0.
  return offset == kDmar ? 0 : bank_.read(offset, 4);
}

void Timer::write_dmar(uint32_t, uint32_t written) {
  const uint32_t offset = burst_offset();
  if (offset != kDmar) bank_.write(offset, written, 4);
}

void Timer::write_or(uint32_t, uint32_t) {
  uint32_t& o = bank_.at(kOr);
  // Bits outside the timer's remap field do not stick, so the checks here and internal_ti() see
  // valid positions only.
  o &= inst_.or_writable;
  const std::string n = name();
  if (n == "TIM2" && (o & (3u << 10)))
    report_once(
        "TIM2: ITR1 from the USB OTG FS start of frame (OR.ITR1_RMP) is not modelled; ITR1 "
        "stays low");
  if (n == "TIM5" && ((o >> 6) & 3) == 3)
    report_once(
        "TIM5: TI4 from the RTC wake-up interrupt (OR.TI4_RMP 3) is not modelled; TI4 "
        "stays low");
}

// ---------------------------------------------------------------------------
// Internal clocks on a channel input

namespace {
// Edge k of a clock of hz Hz is at k / (2 hz) s (rounded up to a ps); the
// last edge at or before t. Split so that nothing overflows 64 bits.
uint64_t edge_index(uint64_t t, uint32_t hz) {
  const uint64_t per_s = 2ull * hz;
  // The remainder below 10^12 times per_s fits 64 bits up to about 9 MHz. For 32768 Hz, t = 1.5 s
  // gives 65536 + 32768 = edge 98304.
  return t / kPsPerS * per_s + t % kPsPerS * per_s / kPsPerS;
}
uint64_t edge_time(uint64_t k, uint32_t hz) {
  const uint64_t per_s = 2ull * hz;
  // Rounding up makes edge_index() of the result give k again, so an edge handled at its own time
  // counts as reached.
  return k / per_s * kPsPerS + (k % per_s * kPsPerS + per_s - 1) / per_s;
}
// Edges in (a, b] a channel takes: both (parity -1), rising (0: even k) or
// falling (1: odd k).
uint64_t edges_between(uint64_t a, uint64_t b, int parity) {
  if (b <= a) return 0;
  if (parity < 0) return b - a;
  // Counts the edges from 0 to x of one parity. For the range (3, 8], even edges give 5 - 2 = 3,
  // namely 4, 6 and 8; odd ones give 4 - 2 = 2, namely 5 and 7.
  const auto upto = [parity](uint64_t x) { return parity == 0 ? x / 2 + 1 : (x + 1) / 2; };
  return upto(b) - upto(a);
}
// The m-th edge (m >= 1) after edge a that a channel takes.
uint64_t nth_edge_after(uint64_t a, uint64_t m, int parity) {
  if (parity < 0) return a + m;
  // After edge 3, the second even edge is found as 4 + 2 x 1 = 6.
  uint64_t first = a + 1;
  if (static_cast<int>(first & 1) != parity) ++first;
  return first + 2 * (m - 1);
}
}  // namespace

// The channel input that the option register has taken from its pin, counted from 0, or -1 if
// there is none: TI4 on TIM5, TI1 on TIM11. pin_input() ignores the pin for that input.
int Timer::internal_ti() const {
  const uint32_t o = reg(kOr);
  if (!o) return -1;  // the pins (and every timer without the option)
  if (std::strcmp(inst_.name, "TIM5") == 0) {
    const uint32_t rmp = (o >> 6) & 3;
    return rmp == 1 || rmp == 2 ? 3 : -1;  // LSI, LSE
  }
  if (std::strcmp(inst_.name, "TIM11") == 0) return (o & 3) == 2 ? 0 : -1;  // HSE_RTC
  return -1;
}

uint32_t Timer::internal_source_hz() const {
  const int ti = internal_ti();
  // A rate of 0 stands for no clock; schedule_internal_edge() then sets no deadline.
  if (ti < 0 || !internal_clock_hz) return 0;
  if (std::strcmp(inst_.name, "TIM11") == 0) return internal_clock_hz(InternalClock::kHseRtc);
  return internal_clock_hz(((reg(kOr) >> 6) & 3) == 1 ? InternalClock::kLsi : InternalClock::kLse);
}

// An enabled channel captures the input either directly or as the partner of its pair.
bool Timer::captures_from(int ch, int ti) const {
  if (ti < 0 || !(reg(kCcer) & kCce(ch))) return false;
  const unsigned sel = cc_select(ch);
  return (sel == kCcDirect && ch == ti) || (sel == kCcPaired && (ch ^ 1) == ti);
}

namespace {
// Which edges a capture channel takes by CCxP/CCxNP.
int capture_parity(uint32_t ccer, int ch) {
  const bool p = ccer & kCcp(ch), np = ccer & kCcnp(ch);
  return p && np ? -1 : p ? 1 : 0;
}
}  // namespace

void Timer::count_internal_edges(uint64_t now) {
  if (!internal_hz_) return;
  const uint64_t k = edge_index(now, internal_hz_);
  if (k <= internal_k_) return;
  const int ti = internal_ti();
  const uint32_t ccer = reg(kCcer);
  for (int ch = 0; ch < channels_; ++ch) {
    if (!captures_from(ch, ti)) continue;
    // Short of a capture (that edge would have been an event): counted only.
    const uint32_t psc = 1u << ((ccmr_field(ch) >> kIcPscShift) & 3);
    const uint64_t n = edges_between(internal_k_, k, capture_parity(ccer, ch));
    // Modulo the prescaler, the count keeps its place in the current group of edges.
    ic_count_[ch] = static_cast<uint8_t>((ic_count_[ch] + n) % psc);
  }
  internal_k_ = k;
}

// Finds the next edge at which some channel completes its prescaler and captures. The edges before
// it need no event, as count_internal_edges() adds them up later.
void Timer::schedule_internal_edge() {
  const uint64_t now = soc_.now_ps();
  const uint32_t hz = internal_source_hz();
  if (hz != internal_hz_) {
    internal_hz_ = hz;
    // A new clock rate numbers its edges differently, so counting starts at the last edge before
    // now and none from the past are taken.
    internal_k_ = hz ? edge_index(now, hz) : 0;
  }
  internal_edge_ps_ = kNever;
  const int ti = internal_ti();
  if (!hz || ti < 0) return;
  const uint32_t ccer = reg(kCcer);
  for (int ch = 0; ch < channels_; ++ch) {
    if (!captures_from(ch, ti)) continue;
    const uint32_t psc = 1u << ((ccmr_field(ch) >> kIcPscShift) & 3);
    // With a prescaler of 4 and one edge counted, the capture falls on the third wanted edge from
    // here.
    const uint64_t k =
        nth_edge_after(internal_k_, psc - ic_count_[ch] % psc, capture_parity(ccer, ch));
    if (internal_edge_ps_ == kNever || k < internal_edge_k_) {
      internal_edge_k_ = k;
      internal_edge_ps_ = edge_time(k, hz);
    }
  }
}

void Timer::internal_capture_edge() {
  const uint64_t k = internal_edge_k_;
  const int ti = internal_ti();
  const uint32_t ccer = reg(kCcer);
  // All channels on this input advance to the edge together, but only those whose prescaler has
  // filled capture. Two channels on opposite edges can share the input this way.
  for (int ch = 0; ch < channels_; ++ch) {
    if (!captures_from(ch, ti)) continue;
    const uint32_t psc = 1u << ((ccmr_field(ch) >> kIcPscShift) & 3);
    const uint64_t n = ic_count_[ch] + edges_between(internal_k_, k, capture_parity(ccer, ch));
    ic_count_[ch] = static_cast<uint8_t>(n % psc);
    if (n >= psc) capture(ch);
  }
  // Must move on before the next edge is sought, or the same edge would be found again and
  // run_until() would not get past it.
  internal_k_ = k;
  schedule_internal_edge();
}

void Timer::internal_clocks_changed() {
  const uint64_t next_before = next_event_ps();
  // Counts the edges so far at the old rate; settle() then fetches the new one.
  rebase(soc_.now_ps());
  settle(next_before);
}

// ---------------------------------------------------------------------------
// Common

void Timer::raise(uint32_t flags) {
  if (!flags) return;
  // The flag is set whether or not its interrupt is enabled; write_dier() deals with a later
  // enable.
  bank_.at(kSr) |= flags;
  pend(flags & reg(kDier) & kIrqFlags);
}

void Timer::pend(uint32_t flags) {
  if (!flags) return;
  int lines[4];
  int n = 0;
  auto add = [&](int line) {
    // Most timers use one line for several causes, and each line is pended once per call.
    for (int i = 0; i < n; ++i)
      if (lines[i] == line) return;
    lines[n++] = line;
  };
  if (flags & kUif) add(irq_up_);
  if (flags & kCcifMask) add(irq_cc_);
  if (flags & (kComif | kTif)) add(irq_trg_);
  if (flags & kBif) add(irq_brk_);
  for (int i = 0; i < n; ++i) soc_.pend_exception(16 + lines[i]);
}

void Timer::dma(int request) {
  // Requests the timer does not have are dropped: the mask 0x0F of TIM4 allows the update and
  // channels 1 to 3, but not channel 4.
  if (on_dma_request && (inst_.dma >> request) & 1) on_dma_request(dma_names_[request].c_str());
}

void Timer::clocks_changed() {
  const uint32_t hz = timer_hz();
  if (hz == clock_hz_) return;
  const uint64_t now = soc_.now_ps();
  // Time up to now has to be counted at the old rate before clock_hz_ changes.
  rebase(now);
  // Count the prescaler phase already run in cycles of the new clock.
  const int64_t phase = cycle_at(now) - anchor_cycle_;
  origin_ps_ = now;
  clock_hz_ = hz;
  // A negative anchor carries the phase over. If 10 of 16 prescaler cycles had passed, the anchor
  // becomes -10 and the next tick comes after 6 cycles of the new clock.
  anchor_cycle_ = -phase;
  soc_.reschedule();
}

void Timer::dump(RegisterDump& out) const {
  const std::size_t first = out.size();
  bank_.dump(name(), out);
  const std::string cnt = std::string(name()) + ".CNT";
  const std::string sr = std::string(name()) + ".SR";
  // CNT and SR are corrected in the output alone, so dumping does not move the anchor or make a
  // flag stick. Starting at first skips entries that were already in the list.
  for (std::size_t i = first; i < out.size(); ++i) {
    if (out[i].first == cnt) out[i].second = count_at(soc_.now_ps());
    if (out[i].first == sr) out[i].second |= lazy_flags(soc_.now_ps());
  }
}

// reset() empties the set, so a message can appear again after a reset.
void Timer::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
