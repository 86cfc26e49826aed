/*
 * Simulates the Cortex-M4 watchpoint unit: counters computed on demand, and address comparators
 * turned into a list of watches for the board. Register accesses go through bank_, whose hooks in
 * table() keep counters_ and watches_ in step with what was written. A counter is a held value
 * plus the growth of a running total since its base, so starting, stopping or writing one takes a
 * new base through set_value(). The program's register writes and claim()/release() share the
 * comparators, and claimed_ marks those of the latter. The board must call trace_changed() when
 * TRCENA moves, as nothing here polls it.
 */
#include "devices/dwt.h"

#include <string>

namespace f411 {

namespace {
// NUMCOMP = 4; trace packets, external triggers, CYCCNT and the profiling
// counters are all implemented (the NO* bits read 0).
constexpr uint32_t kCtrlReset = 0x40000000;
// CYCEVTENA..EXCTRCENA, PCSAMPLENA, SYNCTAP, CYCTAP, POSTINIT, POSTPRESET,
// CYCCNTENA.
constexpr uint32_t kCtrlWritable = 0x007F1FFF;
// FUNCTION, EMITRANGE, DATAVMATCH, DATAVSIZE, DATAVADDR0/1; CYCMATCH on
// comparator 0 only. LNK1ENA (no second linked comparator) and MATCHED read
// only.
constexpr uint32_t kFunctionWritable = 0x000FFD2F;
constexpr uint32_t kFunction0Writable = kFunctionWritable | Dwt::kCycMatch;

// Indexed by CounterId, so the order must follow that enum.
constexpr uint32_t kEnableBit[] = {Dwt::kCycCntEna,   Dwt::kCpiEvtEna, Dwt::kExcEvtEna,
                                   Dwt::kSleepEvtEna, Dwt::kLsuEvtEna, Dwt::kFoldEvtEna};
constexpr uint32_t kFunctionCode[] = {5, 6, 7, 4};  // by Watch::Kind

uint32_t counter_width_mask(int id) { return id == 0 ? 0xFFFFFFFFu : 0xFFu; }

// Smallest MASK whose aligned range holds [address, address + size); -1
// when no range of the 32-bit space does.
int mask_for(uint32_t address, uint32_t size) {
  // 64-bit arithmetic keeps a range that runs past the top of the address space from wrapping to a
  // small number. Size 0 counts as one byte.
  const uint64_t last = uint64_t(address) + (size ? size : 1) - 1;
  if (last > 0xFFFFFFFFu) return -1;
  // Low bits are dropped until both ends agree. For 0x20000002 and size 4 the ends are 0x20000002
  // and 0x20000005, which first agree after 3 shifts, so the range is the 8 bytes from 0x20000000.
  int m = 0;
  while ((uint64_t(address) >> m) != (last >> m)) ++m;
  // The whole 4 GB space would need m = 32, which the 5-bit MASK cannot hold and aligned() could
  // not shift by.
  return m <= 31 ? m : -1;
}
uint32_t aligned(uint32_t address, int m) { return address & ~((uint32_t(1) << m) - 1); }
}  // namespace

const Dwt::Table& Dwt::table() {
  using D = Dwt;
  static const Table t = {{
      {"CTRL", kCtrl, kCtrlReset, kCtrlWritable, 0, nullptr, &D::write_ctrl, false},
      {"CYCCNT", kCyccnt, 0, 0xFFFFFFFF, 0, &D::read_counter<0>, &D::write_counter<0>, true},
      {"CPICNT", kCpicnt, 0, 0xFF, 0, &D::read_counter<1>, &D::write_counter<1>, true},
      {"EXCCNT", kExccnt, 0, 0xFF, 0, &D::read_counter<2>, &D::write_counter<2>, true},
      {"SLEEPCNT", kSleepcnt, 0, 0xFF, 0, &D::read_counter<3>, &D::write_counter<3>, true},
      {"LSUCNT", kLsucnt, 0, 0xFF, 0, &D::read_counter<4>, &D::write_counter<4>, true},
      {"FOLDCNT", kFoldcnt, 0, 0xFF, 0, &D::read_counter<5>, &D::write_counter<5>, true},
      {"PCSR", kPcsr, 0, 0, 0, &D::read_pcsr, nullptr, true},
      {"COMP0", comp(0), 0, 0xFFFFFFFF, 0, nullptr, &D::write_comparator, false},
      {"MASK0", mask(0), 0, 0x1F, 0, nullptr, &D::write_comparator, false},
      {"FUNCTION0", function(0), 0, kFunction0Writable, 0, &D::read_function<0>,
       &D::write_comparator, true},
      {"COMP1", comp(1), 0, 0xFFFFFFFF, 0, nullptr, &D::write_comparator, false},
      {"MASK1", mask(1), 0, 0x1F, 0, nullptr, &D::write_comparator, false},
      {"FUNCTION1", function(1), 0, kFunctionWritable, 0, &D::read_function<1>,
       &D::write_comparator, true},
      {"COMP2", comp(2), 0, 0xFFFFFFFF, 0, nullptr, &D::write_comparator, false},
      {"MASK2", mask(2), 0, 0x1F, 0, nullptr, &D::write_comparator, false},
      {"FUNCTION2", function(2), 0, kFunctionWritable, 0, &D::read_function<2>,
       &D::write_comparator, true},
      {"COMP3", comp(3), 0, 0xFFFFFFFF, 0, nullptr, &D::write_comparator, false},
      {"MASK3", mask(3), 0, 0x1F, 0, nullptr, &D::write_comparator, false},
      {"FUNCTION3", function(3), 0, kFunctionWritable, 0, &D::read_function<3>,
       &D::write_comparator, true},
      // The Cortex-M4's DWT has no software lock: LAR takes writes to no
      // effect and LSR reads 0 (lock not implemented).
      {"LAR", kLar, 0, 0, 0, nullptr, nullptr, false},
      {"LSR", kLsr, 0, 0, 0, nullptr, nullptr, false},
      {"PID4", 0xFD0, 0x04, 0, 0, nullptr, nullptr, false},
      {"PID5", 0xFD4, 0x00, 0, 0, nullptr, nullptr, false},
      {"PID6", 0xFD8, 0x00, 0, 0, nullptr, nullptr, false},
      {"PID7", 0xFDC, 0x00, 0, 0, nullptr, nullptr, false},
      {"PID0", 0xFE0, 0x02, 0, 0, nullptr, nullptr, false},
      {"PID1", 0xFE4, 0xB0, 0, 0, nullptr, nullptr, false},
      {"PID2", 0xFE8, 0x3B, 0, 0, nullptr, nullptr, false},
      {"PID3", 0xFEC, 0x00, 0, 0, nullptr, nullptr, false},
      {"CID0", 0xFF0, 0x0D, 0, 0, nullptr, nullptr, false},
      {"CID1", 0xFF4, 0xE0, 0, 0, nullptr, nullptr, false},
      {"CID2", 0xFF8, 0x05, 0, 0, nullptr, nullptr, false},
      {"CID3", 0xFFC, 0xB1, 0, 0, nullptr, nullptr, false},
  }};
  return t;
}

Dwt::Dwt(Soc& soc) : Device(soc, "DWT"), bank_(*this, table()) {}

// The CTRL reset value has no enable bits set, so the counters belong stopped at 0. Claims are
// dropped before update_watches(), which then tells the board if a watch went away.
void Dwt::reset() {
  bank_.reset();
  counters_.fill(Counter{});
  claimed_ = 0;
  update_watches();
}

// While TRCENA is 0 the counters hold their values, but the registers stay
// readable and writable: the architecture leaves access to a disabled DWT
// to the implementation, and keeping it lets a program set CYCCNTENA or
// clear CYCCNT before it turns TRCENA on.
void Dwt::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint32_t word = offset & ~3u;
  // A sub-word write of a counter merges with its live value.
  if (word >= kCyccnt && word <= kFoldcnt)
    bank_.at(word) = current(static_cast<int>((word - kCyccnt) / 4));
  bank_.write(offset, value, size);
}

// With no CoreCounters wired the total stays 0, so the difference taken in current() is 0 and a
// profiling counter keeps its held value.
uint64_t Dwt::source(int id) const {
  if (id == kCyc) return soc_.cycles();
  if (!counters) return 0;
  switch (id) {
    case kCpi:
      return counters->cpi;
    case kExc:
      return counters->exc;
    case kSleep:
      return counters->sleep;
    case kLsu:
      return counters->lsu;
    default:
      return counters->fold;
  }
}

uint32_t Dwt::current(int id) const {
  const Counter& c = counters_[id];
  if (!c.running) return c.held;
  // The mask makes the count wrap at the register's width: held 0xFE plus 5 new events is 0x103,
  // read as 0x03.
  return static_cast<uint32_t>(c.held + (source(id) - c.base)) & counter_width_mask(id);
}

void Dwt::set_value(int id, uint32_t v) {
  counters_[id].held = v & counter_width_mask(id);
  counters_[id].base = source(id);
}

void Dwt::update_gates() {
  const bool trace = trace_on();
  const uint32_t ctrl = bank_.at(kCtrl);
  for (int id = 0; id < kCounterCount; ++id) {
    const bool on = trace && (ctrl & kEnableBit[id]);
    if (on == counters_[id].running) continue;
    // Must come before the running flag changes, as current() depends on it. On a stop this
    // freezes the live value; on a start it keeps the held value and moves the base to now, so
    // events from the stopped time are not counted.
    set_value(id, current(id));
    counters_[id].running = on;
  }
}

void Dwt::trace_changed() {
  update_gates();
  update_watches();
}

template <int Id>
uint32_t Dwt::read_counter(uint32_t) {
  return current(Id);
}

template <int Id>
void Dwt::write_counter(uint32_t, uint32_t) {
  // The bank holds the merged word by now: write() put the live count there first, so a sub-word
  // write changes only its own bytes.
  set_value(Id, bank_.at(kCyccnt + 4u * Id));
}

uint32_t Dwt::read_pcsr(uint32_t) { return sampled_pc ? sampled_pc() : 0xFFFFFFFFu; }

void Dwt::write_ctrl(uint32_t before, uint32_t) {
  // A profiling counter is set to 0 when software enables it.
  const uint32_t rising = bank_.at(kCtrl) & ~before;
  for (int id = kCpi; id < kCounterCount; ++id)
    if (rising & kEnableBit[id]) set_value(id, 0);
  update_gates();
}

template <int N>
uint32_t Dwt::read_function(uint32_t stored) {
  // The caller still gets the bit through `stored`, so a hit is seen by one read.
  bank_.at(function(N)) &= ~kMatched;  // MATCHED clears on read
  return stored;
}

void Dwt::write_comparator(uint32_t, uint32_t) { update_watches(); }

std::vector<Dwt::Watch> Dwt::active_watches() const {
  std::vector<Watch> out;
  const bool trace = trace_on();
  for (int n = 0; n < kComparators; ++n) {
    const uint32_t f = bank_.at(function(n));
    const uint32_t code = f & kFunctionMask;
    if (code < 4 || code > 7) continue;           // disabled, trace or ETM functions
    if (f & (kDataVMatch | kCycMatch)) continue;  // data value or cycle count match
    if (!((claimed_ >> n) & 1) && !trace) continue;
    const int m = static_cast<int>(bank_.at(mask(n)) & 0x1F);
    static constexpr Watch::Kind kKinds[] = {Watch::kPc, Watch::kRead, Watch::kWrite,
                                             Watch::kAccess};
    out.push_back({aligned(bank_.at(comp(n)), m), uint32_t(1) << m, kKinds[code - 4], n});
  }
  return out;
}

void Dwt::update_watches() {
  std::vector<Watch> now = active_watches();
  if (now == watches_) return;
  // Stored before the callback, so a callback that leads back here compares against the new list
  // and does not fire again without a change.
  watches_ = std::move(now);
  if (on_watches_changed) on_watches_changed();
}

void Dwt::matched(int comparator) {
  if (comparator < 0 || comparator >= kComparators) return;
  bank_.at(function(comparator)) |= kMatched;
}

int Dwt::claim(uint32_t address, uint32_t size, Watch::Kind kind) {
  const int m = mask_for(address, size);
  if (m < 0) return -1;
  for (int n = 0; n < kComparators; ++n) {
    if (((claimed_ >> n) & 1) || (bank_.at(function(n)) & kFunctionMask)) continue;
    bank_.at(comp(n)) = aligned(address, m);
    bank_.at(mask(n)) = static_cast<uint32_t>(m);
    bank_.at(function(n)) = kFunctionCode[kind];
    // Writes through bank_.at() bypass the hooks, so the watch list is refreshed explicitly. The
    // claimed bit must be set first, or the new watch would be left out while TRCENA is 0.
    claimed_ |= 1u << n;
    update_watches();
    return n;
  }
  return -1;
}

bool Dwt::release(uint32_t address, uint32_t size, Watch::Kind kind) {
  const int m = mask_for(address, size);
  if (m < 0) return false;
  for (int n = 0; n < kComparators; ++n) {
    if (!((claimed_ >> n) & 1)) continue;
    // Compares the computed range, not the caller's arguments: at 0x20000000, sizes 3 and 4 both
    // give MASK 2 and match the same comparator. After two equal claims, each release frees one,
    // lowest number first.
    if (bank_.at(comp(n)) != aligned(address, m) || bank_.at(mask(n)) != uint32_t(m) ||
        (bank_.at(function(n)) & kFunctionMask) != kFunctionCode[kind])
      continue;
    bank_.at(comp(n)) = 0;
    bank_.at(mask(n)) = 0;
    bank_.at(function(n)) = 0;
    claimed_ &= ~(1u << n);
    update_watches();
    return true;
  }
  return false;
}

void Dwt::dump(RegisterDump& out) const {
  for (const RegSpec<Dwt>& r : table()) {
    if (r.offset == kLar) continue;  // write-only
    uint32_t v = bank_.at(r.offset);
    if (r.offset >= kCyccnt && r.offset <= kFoldcnt)
      v = current(static_cast<int>((r.offset - kCyccnt) / 4));
    else if (r.offset == kPcsr)
      v = sampled_pc ? sampled_pc() : 0xFFFFFFFFu;
    out.emplace_back(std::string("DWT.") + r.name, v);  // FUNCTIONn keeps MATCHED here
  }
}

}  // namespace f411
