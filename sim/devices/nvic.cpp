/*
 * Keeps the enabled, pending and active state of exceptions and answers which one is most urgent.
 * Pending and active flags are indexed by exception number, with interrupt n at 16 + n, while
 * enables are a bitmap indexed by interrupt number. The set, clear and active registers hold
 * nothing themselves: their handlers translate between 32-bit words and this state. Interrupt
 * priorities live in the bank's IPR words and system exception priorities in their own array, and
 * priority() joins the two for the searches at the end.
 */
#include "devices/nvic.h"

#include <cstring>
#include <string>

namespace f411 {

namespace {
// Offsets inside the System Control Space (0xE000E000).
constexpr uint32_t kIserBase = 0x100, kIcerBase = 0x180, kIsprBase = 0x200, kIcprBase = 0x280,
                   kIabrBase = 0x300, kIprBase = 0x400;
// Valid lines per word: 86 lines = 32 + 32 + 22.
constexpr uint32_t line_mask(int w) { return w < 2 ? 0xFFFFFFFFu : (1u << (kIrqCount - 64)) - 1; }
}  // namespace

// Serves both ISER and ICER, which read back the same enables.
template <int W>
uint32_t Nvic::read_enabled(uint32_t) {
  return enable_[W];
}
// Builds the word from the flags: interrupt 37 is bit 5 of word 1 and flag 53. The second loop
// condition ends word 2 after bit 21, the last line.
template <int W>
uint32_t Nvic::read_pending(uint32_t) {
  uint32_t v = 0;
  for (int b = 0; b < 32 && W * 32 + b < kIrqCount; ++b)
    if (pending_[16 + W * 32 + b]) v |= 1u << b;
  return v;
}
template <int W>
uint32_t Nvic::read_active(uint32_t) {
  uint32_t v = 0;
  for (int b = 0; b < 32 && W * 32 + b < kIrqCount; ++b)
    if (active_[16 + W * 32 + b]) v |= 1u << b;
  return v;
}
// Bits written as 0 change nothing. The mask keeps lines that do not exist out of enable_; for
// word 2 it is 0x003FFFFF.
template <int W>
void Nvic::write_set_enable(uint32_t, uint32_t written) {
  enable_[W] |= written & line_mask(W);
}
// No mask is needed, since clearing cannot enable a missing line.
template <int W>
void Nvic::write_clear_enable(uint32_t, uint32_t written) {
  enable_[W] &= ~written;
}
// A disabled line can be made pending too; it waits until it is enabled, as highest_pending()
// skips it.
template <int W>
void Nvic::write_set_pending(uint32_t, uint32_t written) {
  for (int b = 0; b < 32 && W * 32 + b < kIrqCount; ++b)
    if (written & (1u << b)) pending_[16 + W * 32 + b] = true;
}
template <int W>
void Nvic::write_clear_pending(uint32_t, uint32_t written) {
  for (int b = 0; b < 32 && W * 32 + b < kIrqCount; ++b)
    if (written & (1u << b)) pending_[16 + W * 32 + b] = false;
}

const Nvic::Table& Nvic::table() {
  static const Table t = [] {
    Table r{};
    std::size_t i = 0;
    static const char* const names[] = {"ISER0", "ISER1", "ISER2", "ICER0", "ICER1",
                                        "ICER2", "ISPR0", "ISPR1", "ISPR2", "ICPR0",
                                        "ICPR1", "ICPR2", "IABR0", "IABR1", "IABR2"};
    using RH = uint32_t (Nvic::*)(uint32_t);
    using WH = void (Nvic::*)(uint32_t, uint32_t);
    const RH en[] = {&Nvic::read_enabled<0>, &Nvic::read_enabled<1>, &Nvic::read_enabled<2>};
    const RH pe[] = {&Nvic::read_pending<0>, &Nvic::read_pending<1>, &Nvic::read_pending<2>};
    const RH ac[] = {&Nvic::read_active<0>, &Nvic::read_active<1>, &Nvic::read_active<2>};
    const WH se[] = {&Nvic::write_set_enable<0>, &Nvic::write_set_enable<1>,
                     &Nvic::write_set_enable<2>};
    const WH ce[] = {&Nvic::write_clear_enable<0>, &Nvic::write_clear_enable<1>,
                     &Nvic::write_clear_enable<2>};
    const WH sp[] = {&Nvic::write_set_pending<0>, &Nvic::write_set_pending<1>,
                     &Nvic::write_set_pending<2>};
    const WH cp[] = {&Nvic::write_clear_pending<0>, &Nvic::write_clear_pending<1>,
                     &Nvic::write_clear_pending<2>};
    // Five rows per word, written as ISER0, ICER0, ISPR0, ICPR0, IABR0, then the same for word 1.
    // The names are grouped by register instead, hence the steps of 3 in their index.
    for (int w = 0; w < 3; ++w) {
      const uint32_t o = 4u * w;
      r[i++] = {names[w], kIserBase + o, 0, 0, 0, en[w], se[w], false};
      r[i++] = {names[3 + w], kIcerBase + o, 0, 0, 0, en[w], ce[w], false};
      r[i++] = {names[6 + w], kIsprBase + o, 0, 0, 0, pe[w], sp[w], false};
      r[i++] = {names[9 + w], kIcprBase + o, 0, 0, 0, pe[w], cp[w], false};
      r[i++] = {names[12 + w], kIabrBase + o, 0, 0, 0, ac[w], nullptr, false};
    }
    static const char* const ipr[kIprWords] = {"IPR0",  "IPR1",  "IPR2",  "IPR3",  "IPR4",  "IPR5",
                                               "IPR6",  "IPR7",  "IPR8",  "IPR9",  "IPR10", "IPR11",
                                               "IPR12", "IPR13", "IPR14", "IPR15", "IPR16", "IPR17",
                                               "IPR18", "IPR19", "IPR20", "IPR21"};
    for (std::size_t w = 0; w < kIprWords; ++w) {
      // Four implemented priority bits per interrupt; IPR21 holds lines 84 and 85.
      const uint32_t writable = w == kIprWords - 1 ? 0x0000F0F0u : 0xF0F0F0F0u;
      r[i++] = {ipr[w], kIprBase + 4u * static_cast<uint32_t>(w), 0, writable, 0, nullptr, nullptr,
                false};
    }
    return r;
  }();
  return t;
}

Nvic::Nvic(Soc& soc) : Device(soc, "NVIC"), bank_(*this, table()) {}

void Nvic::reset() {
  bank_.reset();
  pending_.fill(false);
  active_.fill(false);
  system_priority_.fill(0);
  fault_enabled_.fill(false);
  enable_.fill(0);
  prigroup_ = 0;
}

void Nvic::write(uint32_t offset, uint32_t value, unsigned size) {
  bank_.write(offset, value, size);
  // Enabling or pending a line may make an interrupt takeable right away.
  soc_.reschedule();
}

void Nvic::dump(RegisterDump& out) const {
  // ICER/ICPR read back as ISER/ISPR; show the live state for every name.
  Nvic& self = const_cast<Nvic&>(*this);
  for (const RegSpec<Nvic>& r : table()) {
    // The handlers ignore their argument, so 0 will do. They are non-const members that change
    // nothing, which is what makes the const_cast above acceptable.
    uint32_t v = r.on_read ? (self.*r.on_read)(0) : bank_.at(r.offset);
    out.emplace_back(std::string("NVIC.") + r.name, v);
  }
}

// A lower number is more urgent, and the three fixed negative values beat every configurable
// priority. Each IPR word holds four interrupts, one per byte: interrupt 37 is byte 1 of the word
// at offset 0x424.
int Nvic::priority(int n) const {
  if (n == kExcReset) return -3;
  if (n == kExcNmi) return -2;
  if (n == kExcHardFault) return -1;
  if (n < 16) return system_priority_[n];
  const int irq = n - 16;
  return static_cast<int>((bank_.at(kIprBase + (irq & ~3)) >> (8 * (irq & 3))) & 0xFF);
}

// Drops the subpriority bits, leaving the part that decides preemption. With prigroup_ 5 the low 6
// bits go, so 0x50 becomes 0x40 and 0x70 does too: neither preempts the other. Negative priorities
// have no subpriority and pass unchanged.
int Nvic::group_priority(int prio) const {
  if (prio < 0) return prio;
  const int sub_bits = static_cast<int>(prigroup_) + 1;
  return prio & ~((1 << sub_bits) - 1);
}

// Only the three configurable faults have an enable among the system exceptions; the others count
// as enabled.
bool Nvic::enabled(int n) const {
  if (n >= 16) return (enable_[(n - 16) / 32] >> ((n - 16) % 32)) & 1;
  if (n == kExcMemManage || n == kExcBusFault || n == kExcUsageFault) return fault_enabled_[n];
  return true;
}

// Takes and returns exception numbers; from must be at least 16, or the index and shift go
// negative. From 50 (interrupt 34) with interrupt 37 enabled, word 1 shifted right by 2 has bit 3
// lowest, and 34 + 3 gives exception 53.
int Nvic::next_enabled_irq(int from) const {
  for (int irq = from - 16; irq < kIrqCount;) {
    const uint32_t word = enable_[irq / 32] >> (irq % 32);
    if (word) {
      const int n = irq + __builtin_ctz(word);
      return n < kIrqCount ? 16 + n : kExcCount;
    }
    // Nothing is left in this word, so go on at the first line of the next: 34 leads to 64.
    irq = (irq / 32 + 1) * 32;
  }
  return kExcCount;
}

namespace {

// The next exception number from `from` on whose flag is set (kExcCount:
// none). Few flags are set at a time: a byte search finds them.
int next_set(const std::array<bool, kExcCount>& flags, int from) {
  // Callers continue with n + 1, which reaches kExcCount after the last exception; the search
  // length must not be taken below zero.
  if (from >= kExcCount) return kExcCount;
  // Relies on a bool being one byte that holds 1 when true.
  const void* p = std::memchr(flags.data() + from, true, kExcCount - from);
  return p ? static_cast<int>(static_cast<const bool*>(p) - flags.data()) : kExcCount;
}

}  // namespace

// The most urgent group priority among all active exceptions, not just the latest one entered;
// kBasePriority when none is active.
int Nvic::active_priority() const {
  int p = kBasePriority;
  for (int n = next_set(active_, 1); n < kExcCount; n = next_set(active_, n + 1)) {
    const int g = group_priority(priority(n));
    if (g < p) p = g;
  }
  return p;
}

int Nvic::highest_pending() const {
  // Starts one past kBasePriority, so a priority equal to it can still be chosen. A result of 0
  // means nothing enabled is pending.
  int best = 0, best_prio = kBasePriority + 1;
  for (int n = next_set(pending_, 1); n < kExcCount; n = next_set(pending_, n + 1)) {
    if (!enabled(n)) continue;
    const int p = priority(n);
    // Full priorities are compared, subpriority included. The strict comparison with an ascending
    // scan gives ties to the lower number: of 20 and 25, both at 0x40, 20 wins.
    if (p < best_prio) {
      best = n;
      best_prio = p;
    }
  }
  return best;
}

// Counts nested handlers; the scan starts at 1 because 0 is not an exception number.
int Nvic::active_count() const {
  int c = 0;
  for (int n = next_set(active_, 1); n < kExcCount; n = next_set(active_, n + 1)) ++c;
  return c;
}

}  // namespace f411
