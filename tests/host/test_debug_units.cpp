// Unit tests of the core's debug units (DWT, ITM, the debug registers of the
// SCB) and of the STM32F411's DBGMCU, on a fake board whose cycle count the
// tests set.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/dbgmcu.h"
#include "devices/dwt.h"
#include "devices/itm.h"
#include "devices/nvic.h"
#include "devices/scb.h"
#include "fake_soc.h"

using f411::CoreCounters;
using f411::Dbgmcu;
using f411::Dwt;
using f411::Itm;
using f411::Nvic;
using f411::Scb;
using f411test::FakeSoc;

namespace {

// Register bits as the architecture names them.
constexpr uint32_t DEMCR = 0xDFC, DHCSR = 0xDF0, DCRSR = 0xDF4, DCRDR = 0xDF8;
// TRCENA and MON_PEND are bits of DEMCR. MON_PEND is not separate storage: the DEMCR test shows it
// mirrors the pending state that the NVIC holds for the debug monitor exception.
constexpr uint32_t TRCENA = 1u << 24, MON_PEND = 1u << 17;
constexpr uint32_t CYCCNTENA = 1u << 0;
// These are bits of a comparator's FUNCTION register. MATCHED has the same value as TRCENA, 1 <<
// 24, but belongs to another register, so the two must not be swapped.
constexpr uint32_t DATAVMATCH = 1u << 8, CYCMATCH = 1u << 7, MATCHED = 1u << 24;
constexpr uint32_t ITMENA = 1u << 0;
constexpr uint32_t LAR_KEY = 0xC5ACCE55;

// The debug block as the board wires it: DEMCR in the SCB gates DWT and ITM.
struct DebugBlock {
  // The board must stay the first member: the devices below take references to it, the SCB also to
  // the NVIC, and members are built in the order of their declaration.
  FakeSoc soc;
  Nvic nvic{soc};
  Scb scb{soc, nvic};
  Dwt dwt{soc};
  Itm itm{soc};
  CoreCounters totals;
  // Counts calls of on_watches_changed. The tests mostly compare it with an earlier snapshot,
  // because programming a comparator may notify more than once.
  int watch_changes = 0;
  struct Stimulus {
    int port;
    std::vector<uint8_t> bytes;
  };
  // One entry per stimulus write that got through the gates, so its size tells how many writes
  // were emitted.
  std::vector<Stimulus> trace;

  // The callbacks capture this, so a block must stay where it was built. Copying or moving it
  // would leave them pointing at the old object.
  DebugBlock() {
    // The DWT has to hear of a TRCENA change when it happens: the counters freeze at the value
    // reached at that moment, and software's watches appear or vanish with it.
    scb.on_trace_changed = [this] { dwt.trace_changed(); };
    dwt.trace_enabled = [this] { return scb.trace_enabled(); };
    itm.trace_enabled = [this] { return scb.trace_enabled(); };
    dwt.counters = &totals;
    dwt.on_watches_changed = [this] { ++watch_changes; };
    // The bytes are copied into the entry, so a test can inspect them after the callback has
    // returned.
    itm.on_stimulus = [this](int port, const uint8_t* b, std::size_t n) {
      trace.push_back({port, std::vector<uint8_t>(b, b + n)});
    };
    soc.cycle_count = 5000000000ull;  // past 32 bits: the counters keep only deltas
  }

  // Writes the whole DEMCR word, so the other bits are cleared too, including a pending debug
  // monitor.
  void set_trace(bool on) { scb.write(DEMCR, on ? TRCENA : 0, 4); }
  // Only the board's cycle count moves and no device is called, so a counter has to work out its
  // value when it is read or reconfigured.
  void run(uint64_t cycles) { soc.cycle_count += cycles; }
  // Looks a register up by its dumped name. A missing name records a failure and returns a marker
  // value, so the calling test goes on and usually fails its comparison as well.
  uint32_t dumped(const f411::Device& d, const std::string& name) const {
    f411::RegisterDump out;
    d.dump(out);
    for (const auto& [n, v] : out)
      if (n == name) return v;
    ADD_FAILURE() << name << " missing from the dump";
    return 0xDEADBEEF;
  }
};

// ---------------------------------------------------------------------------
// DWT

TEST(Dwt, CycleCounterCountsOnlyWithTraceAndEnable) {
  enum Op { kNone, kTrace, kCtrl, kWrite, kWriteHigh16 };
  // One operation followed by a run of cycles. The steps build on each other: each starts from the
  // counter value and enables that the previous one left.
  struct Step {
    const char* what;
    Op op;
    uint32_t arg;
    uint64_t run;     // cycles executed after the operation
    uint32_t expect;  // CYCCNT then
  };
  // In the upper-half step CYCCNT stands at 33 = 0x21. The halfword makes it 0x12340021, and 2
  // more cycles give 0x12340023. In the last step 0xFFFFFFF0 + 0x25 = 0x100000015, which leaves
  // 0x15 in 32 bits.
  const Step steps[] = {
      {"after reset", kNone, 0, 100, 0},
      {"CYCCNTENA without TRCENA", kCtrl, CYCCNTENA, 50, 0},
      {"TRCENA on", kTrace, 1, 70, 70},
      {"CYCCNTENA off: holds", kCtrl, 0, 30, 70},
      {"CYCCNTENA on: continues", kCtrl, CYCCNTENA, 5, 75},
      {"TRCENA off: holds", kTrace, 0, 9, 75},
      {"written while stopped", kWrite, 1000, 40, 1000},
      {"TRCENA on: from the written value", kTrace, 1, 10, 1010},
      {"written while counting", kWrite, 0, 33, 33},
      {"upper half written alone", kWriteHigh16, 0x1234, 2, 0x12340023},
      {"wraps at 32 bits", kWrite, 0xFFFFFFF0, 0x25, 0x15},
  };
  // One block serves all the steps, so reordering or removing a row changes what the later rows
  // must expect.
  DebugBlock b;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.op) {
      case kNone:
        break;
      case kTrace:
        b.set_trace(s.arg != 0);
        break;
      case kCtrl:
        b.dwt.write(Dwt::kCtrl, s.arg, 4);
        break;
      case kWrite:
        b.dwt.write(Dwt::kCyccnt, s.arg, 4);
        break;
      case kWriteHigh16:
        // A halfword store at offset 2 replaces bits 31:16 and must keep the lower half as counted
        // so far, not as it was last written.
        b.dwt.write(Dwt::kCyccnt + 2, s.arg, 2);
        break;
    }
    b.run(s.run);
    EXPECT_EQ(b.dwt.read(Dwt::kCyccnt, 4), s.expect);
    // The dump has to show the value as of now, the same as a register read, and not the value
    // stored at the last change.
    EXPECT_EQ(b.dumped(b.dwt, "DWT.CYCCNT"), s.expect);
  }
  EXPECT_EQ(b.dwt.read(Dwt::kCtrl, 4) >> 28, 4u);  // NUMCOMP, whatever was written
  EXPECT_TRUE(b.dwt.read_is_volatile(Dwt::kCyccnt));
}

// Ties a counter's register and enable bit to the field of CoreCounters that feeds it. The pointer
// to member lets one loop drive any of the five totals.
struct ProfilingCounter {
  const char* name;
  uint32_t offset;
  uint32_t enable;  // its bit in CTRL
  uint64_t CoreCounters::*total;
};
const ProfilingCounter kProfilingCounters[] = {
    {"CPICNT", Dwt::kCpicnt, 1u << 17, &CoreCounters::cpi},
    {"EXCCNT", Dwt::kExccnt, 1u << 18, &CoreCounters::exc},
    {"SLEEPCNT", Dwt::kSleepcnt, 1u << 19, &CoreCounters::sleep},
    {"LSUCNT", Dwt::kLsucnt, 1u << 20, &CoreCounters::lsu},
    {"FOLDCNT", Dwt::kFoldcnt, 1u << 21, &CoreCounters::fold},
};

// Each counter is an 8-bit view of a growing total. It must take only the growth that happens
// while both TRCENA and its enable bit are set.
TEST(Dwt, ProfilingCountersFollowTheirTotalModulo256WhenEnabled) {
  for (const ProfilingCounter& c : kProfilingCounters) {
    SCOPED_TRACE(c.name);
    DebugBlock b;
    // Every source moves, the others by other amounts: only the counter's
    // own total may show.
    auto run_all = [&](uint64_t n) {
      b.run(5 * n + 7);
      // The counter under test gets n and the others 3 * n + 1. For n = 300 that is 300 against
      // 901, or 44 against 133 modulo 256, so reading the wrong total cannot pass unnoticed.
      for (const ProfilingCounter& o : kProfilingCounters)
        b.totals.*o.total += o.offset == c.offset ? n : 3 * n + 1;
    };
    auto read = [&] { return b.dwt.read(c.offset, 4); };
    b.set_trace(true);
    run_all(300);
    EXPECT_EQ(read(), 0u) << "counted while disabled";

    b.dwt.write(Dwt::kCtrl, c.enable, 4);
    run_all(300);
    // 300 events wrap once in 8 bits and leave 44. The 300 counted before the enable must not be
    // added.
    EXPECT_EQ(read(), 300u % 256);
    for (const ProfilingCounter& o : kProfilingCounters) {
      if (o.offset == c.offset) continue;
      EXPECT_EQ(b.dwt.read(o.offset, 4), 0u) << o.name;
    }
    // CYCCNTENA is not set here, so the cycle counter stays at 0 although run_all moves the cycle
    // count.
    EXPECT_EQ(b.dwt.read(Dwt::kCyccnt, 4), 0u);

    // A written value becomes the new starting point: 250 + 10 = 260, which reads as 4.
    b.dwt.write(c.offset, 250, 4);
    run_all(10);
    EXPECT_EQ(read(), (250u + 10) % 256);

    b.set_trace(false);
    run_all(20);
    EXPECT_EQ(read(), 4u) << "counted without TRCENA";
    b.set_trace(true);
    // The 20 events that passed with trace off are skipped for good, so counting goes on from 4 to
    // 9 and not to 29.
    run_all(5);
    EXPECT_EQ(read(), 9u);

    b.dwt.write(Dwt::kCtrl, 0, 4);
    run_all(20);
    EXPECT_EQ(read(), 9u) << "counted after its enable was cleared";
    b.dwt.write(Dwt::kCtrl, c.enable, 4);  // enabling starts it from 0
    run_all(3);
    EXPECT_EQ(read(), 3u);
    EXPECT_EQ(b.dumped(b.dwt, std::string("DWT.") + c.name), 3u);
  }
}

// The totals are optional. With a null pointer the five profiling counters read 0 even when
// enabled, while CYCCNT still runs, since it takes its cycles from the board.
TEST(Dwt, ProfilingCountersWithoutTotalsStayAtZero) {
  DebugBlock b;
  b.dwt.counters = nullptr;
  b.set_trace(true);
  uint32_t all = CYCCNTENA;
  for (const ProfilingCounter& c : kProfilingCounters) all |= c.enable;
  b.dwt.write(Dwt::kCtrl, all, 4);
  b.run(500);
  for (const ProfilingCounter& c : kProfilingCounters)
    EXPECT_EQ(b.dwt.read(c.offset, 4), 0u) << c.name;
  EXPECT_EQ(b.dwt.read(Dwt::kCyccnt, 4), 500u);
}

// Without a sampled_pc callback PCSR reads all ones. With one, each read and each dump asks it
// again, so a changed pc shows at once.
TEST(Dwt, PcsrReadsTheSampledPc) {
  DebugBlock b;
  EXPECT_EQ(b.dwt.read(Dwt::kPcsr, 4), 0xFFFFFFFFu);
  uint32_t pc = 0x08000124;
  // Captures pc by reference, so the assignment below reaches the register without setting the
  // callback again.
  b.dwt.sampled_pc = [&] { return pc; };
  EXPECT_EQ(b.dwt.read(Dwt::kPcsr, 4), 0x08000124u);
  pc = 0x08000abc;
  EXPECT_EQ(b.dwt.read(Dwt::kPcsr, 4), 0x08000abcu);
  EXPECT_EQ(b.dumped(b.dwt, "DWT.PCSR"), 0x08000abcu);
}

// A comparator becomes a watch when FUNCTION is 4 (PC), 5 (read), 6 (write) or 7 (access) and
// neither match modifier is set. Other uses must give no watch and no notification.
TEST(Dwt, ComparatorsProgrammedAsWatchpointsAreActive) {
  struct Case {
    const char* what;
    int n;
    uint32_t comp, mask, function;
    bool active;
    Dwt::Watch watch;
  };
  // The watch covers 2^MASK bytes, with the address rounded down to that size. 0x200007FF with
  // MASK 10 gives 1024 bytes from 0x20000400. MASK 0x25 keeps its low 5 bits, 5, so 0x2000003F
  // gives 32 bytes from 0x20000020.
  const Case cases[] = {
      {"write of a word", 1, 0x20000123, 2, 6, true, {0x20000120, 4, Dwt::Watch::kWrite, 1}},
      {"read of a byte", 0, 0x20000123, 0, 5, true, {0x20000123, 1, Dwt::Watch::kRead, 0}},
      {"access to 1 KB", 3, 0x200007FF, 10, 7, true, {0x20000400, 1024, Dwt::Watch::kAccess, 3}},
      {"PC match", 2, 0x08000101, 1, 4, true, {0x08000100, 2, Dwt::Watch::kPc, 2}},
      {"MASK keeps 5 bits", 2, 0x2000003F, 0x25, 6, true, {0x20000020, 32, Dwt::Watch::kWrite, 2}},
      {"data value match", 1, 0x12345678, 0, 5 | DATAVMATCH, false, {}},
      {"cycle count match", 0, 1000, 0, 4 | CYCMATCH, false, {}},
      {"PC sampling to trace", 1, 0x20000000, 0, 1, false, {}},
      {"ETM trigger", 1, 0x20000000, 0, 8, false, {}},
      {"disabled", 1, 0x20000000, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DebugBlock b;
    b.set_trace(true);
    b.dwt.write(Dwt::comp(c.n), c.comp, 4);
    b.dwt.write(Dwt::mask(c.n), c.mask, 4);
    // FUNCTION goes last because it arms the comparator: while it is 0, the address and mask
    // written above describe no watch yet.
    b.dwt.write(Dwt::function(c.n), c.function, 4);
    const std::vector<Dwt::Watch> w = b.dwt.active_watches();
    if (c.active) {
      ASSERT_EQ(w.size(), 1u);
      EXPECT_EQ(w[0].address, c.watch.address);
      EXPECT_EQ(w[0].size, c.watch.size);
      EXPECT_EQ(w[0].kind, c.watch.kind);
      EXPECT_EQ(w[0].comparator, c.watch.comparator);
      EXPECT_GE(b.watch_changes, 1);
      // Software's comparators need TRCENA.
      const int before = b.watch_changes;
      // Clearing TRCENA empties the list, and this must be announced exactly once so that the
      // listener drops the old watch.
      b.set_trace(false);
      EXPECT_TRUE(b.dwt.active_watches().empty());
      EXPECT_EQ(b.watch_changes, before + 1);
    } else {
      EXPECT_TRUE(w.empty());
      // Neither turning trace on nor programming an unsupported function changes the list, so
      // nobody is notified.
      EXPECT_EQ(b.watch_changes, 0);
    }
  }
}

TEST(Dwt, MatchedIsSetByTheBoardAndClearedByReading) {
  DebugBlock b;
  b.set_trace(true);
  b.dwt.write(Dwt::comp(2), 0x20000010, 4);
  b.dwt.write(Dwt::function(2), 6, 4);
  // Snapshot after programming, so that the check below sees only the effect of the rewrite.
  const int changes = b.watch_changes;
  b.dwt.write(Dwt::function(2), 6 | MATCHED, 4);  // MATCHED is read-only; same watch
  EXPECT_EQ(b.watch_changes, changes) << "rewriting the same watch notified";
  EXPECT_EQ(b.dwt.read(Dwt::function(2), 4), 6u);

  // Stands for the board reporting a hit on comparator 2. This sets the sticky MATCHED bit in that
  // comparator's FUNCTION.
  b.dwt.matched(2);
  EXPECT_EQ(b.dumped(b.dwt, "DWT.FUNCTION2"), 6u | MATCHED);  // the dump does not clear it
  // The first read returns MATCHED and clears it, so the second one shows the plain function
  // again. This side effect is why the register must be reported as volatile.
  EXPECT_EQ(b.dwt.read(Dwt::function(2), 4), 6u | MATCHED);
  EXPECT_EQ(b.dwt.read(Dwt::function(2), 4), 6u);
  EXPECT_EQ(b.dwt.read(Dwt::function(1), 4), 0u);
  EXPECT_TRUE(b.dwt.read_is_volatile(Dwt::function(2)));
}

// A claim takes the lowest free comparator and returns its number, or -1 when none is free.
// Comparators that software has programmed are passed over.
TEST(Dwt, DebuggerClaimsFreeComparators) {
  using W = Dwt::Watch;
  DebugBlock b;
  b.set_trace(true);
  b.dwt.write(Dwt::comp(1), 0x20001000, 4);
  b.dwt.write(Dwt::function(1), 5, 4);  // software holds comparator 1

  EXPECT_EQ(b.dwt.claim(0x20000100, 4, W::kWrite), 0);
  // Comparators cover aligned powers of two. Bytes 6 to 9 cross the 8-byte boundary, so the
  // smallest block holding them is the 16 bytes from 0x20000000, which is MASK 4.
  EXPECT_EQ(b.dwt.claim(0x20000006, 4, W::kRead), 2);  // bytes 6..9: the aligned 16 bytes
  EXPECT_EQ(b.dwt.claim(0x08000200, 2, W::kPc), 3);
  const int changes = b.watch_changes;
  // Comparators 0, 2 and 3 are claimed and 1 is software's. The failed claim must leave the list
  // alone and notify nobody.
  EXPECT_EQ(b.dwt.claim(0x20000200, 4, W::kAccess), -1);
  EXPECT_EQ(b.watch_changes, changes);

  // Finds the active watch of a comparator and returns a copy, so the result does not depend on
  // the list it came from. Empty means the comparator is not active.
  auto find = [&](int n) {
    for (const W& x : b.dwt.active_watches())
      if (x.comparator == n) return std::optional<W>(x);
    return std::optional<W>();
  };
  ASSERT_TRUE(find(2).has_value());
  EXPECT_EQ(find(2)->address, 0x20000000u);
  EXPECT_EQ(find(2)->size, 16u);
  EXPECT_EQ(find(2)->kind, W::kRead);
  EXPECT_EQ(b.dwt.read(Dwt::mask(2), 4), 4u);
  // A claim is visible in the registers: comparator 0 now reads as function 6, a write watch.
  EXPECT_EQ(b.dwt.read(Dwt::function(0), 4), 6u);

  // The debugger's watches do not depend on TRCENA; software's do.
  b.set_trace(false);
  EXPECT_EQ(b.dwt.active_watches().size(), 3u);
  EXPECT_FALSE(find(1).has_value());

  EXPECT_FALSE(b.dwt.release(0x20000100, 4, W::kRead)) << "wrong kind";
  EXPECT_FALSE(b.dwt.release(0x20001000, 4, W::kRead)) << "software's comparator";
  // A release must name the address, size and kind of the claim. It frees the comparator and
  // clears its FUNCTION, so a later claim gets number 0 again.
  EXPECT_TRUE(b.dwt.release(0x20000100, 4, W::kWrite));
  EXPECT_FALSE(find(0).has_value());
  EXPECT_EQ(b.dwt.read(Dwt::function(0), 4), 0u);
  EXPECT_FALSE(b.dwt.release(0x20000100, 4, W::kWrite)) << "released twice";
  EXPECT_EQ(b.dwt.claim(0x20000300, 8, W::kAccess), 0);
  EXPECT_EQ(b.watch_changes, changes + 3);  // trace off, release, claim
}

// ---------------------------------------------------------------------------
// ITM

TEST(Itm, StimulusNeedsTraceItmEnaAndItsTerBit) {
  // The three bits of combo choose the gates, so the loop covers all eight combinations.
  for (int combo = 0; combo < 8; ++combo) {
    const bool trcena = combo & 1, itmena = combo & 2, ter0 = combo & 4;
    SCOPED_TRACE(::testing::Message()
                 << "TRCENA " << trcena << " ITMENA " << itmena << " TER0 " << ter0);
    DebugBlock b;
    b.itm.write(Itm::kLar, LAR_KEY, 4);
    b.itm.write(Itm::kTcr, itmena ? ITMENA : 0, 4);
    // TER enables either port 0 alone or every port except 0. With the other gates open, exactly
    // one of the two writes below gets through, which shows that each port looks at its own bit.
    b.itm.write(Itm::kTer, ter0 ? 1 : 0xFFFFFFFE, 4);
    // Trace is switched on last, so the ITM must have accepted its programming while TRCENA was
    // still clear.
    b.set_trace(trcena);
    b.itm.write(0x00, 'A', 1);
    b.itm.write(0x04, 'B', 1);  // port 1: its TER bit is set only without TER0
    const bool emits = trcena && itmena && ter0;
    ASSERT_EQ(b.trace.size(), (trcena && itmena) ? 1u : 0u);
    if (!b.trace.empty()) {
      EXPECT_EQ(b.trace[0].port, emits ? 0 : 1);
      EXPECT_EQ(b.trace[0].bytes, std::vector<uint8_t>{uint8_t(emits ? 'A' : 'B')});
    }
    // Reading a stimulus port tells whether the ITM can take data. This follows TRCENA and ITMENA
    // only and reads 1 even when the port's TER bit is clear.
    EXPECT_EQ(b.itm.read(0x00, 4), (trcena && itmena) ? 1u : 0u);  // FIFOREADY
  }
}

TEST(Itm, AccessSizeGivesTheBytesSent) {
  struct Case {
    int port;
    unsigned size;
    uint32_t value;
    std::vector<uint8_t> bytes;
  };
  // The access size decides how many bytes are sent, lowest first, and higher bits are dropped:
  // 0x1234 stored as a byte sends 0x34, and 0xBEEF as a halfword sends 0xEF, 0xBE.
  const Case cases[] = {
      {0, 1, 0x41, {0x41}},
      {0, 1, 0x1234, {0x34}},
      {5, 2, 0xBEEF, {0xEF, 0xBE}},
      {31, 4, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
  };
  DebugBlock b;
  b.itm.write(Itm::kLar, LAR_KEY, 4);
  b.itm.write(Itm::kTcr, ITMENA, 4);
  b.itm.write(Itm::kTer, 0xFFFFFFFF, 4);
  b.set_trace(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "port " << c.port << " size " << c.size);
    b.trace.clear();
    // Stimulus port n lies at offset 4 * n, so port 31 is at 0x7C.
    b.itm.write(4u * static_cast<uint32_t>(c.port), c.value, c.size);
    ASSERT_EQ(b.trace.size(), 1u);
    EXPECT_EQ(b.trace[0].port, c.port);
    EXPECT_EQ(b.trace[0].bytes, c.bytes);
  }
}

TEST(Itm, LockGuardsTheControlRegistersUntilUnlocked) {
  DebugBlock b;
  b.set_trace(true);
  // In LSR bit 0 says that a lock exists and bit 1 that it is closed: 3 is locked, 1 is unlocked.
  // The ITM starts locked.
  EXPECT_EQ(b.itm.read(Itm::kLsr, 4), 0x3u);
  b.itm.write(Itm::kTcr, ITMENA, 4);
  b.itm.write(Itm::kTer, 1, 4);
  b.itm.write(Itm::kTpr, 1, 4);
  EXPECT_EQ(b.itm.read(Itm::kTcr, 4), 0u);
  EXPECT_EQ(b.itm.read(Itm::kTer, 4), 0u);
  EXPECT_EQ(b.itm.read(Itm::kTpr, 4), 0u);

  b.itm.write(Itm::kLar, LAR_KEY, 4);
  EXPECT_EQ(b.itm.read(Itm::kLsr, 4), 0x1u);
  b.itm.write(Itm::kTcr, ITMENA, 4);
  b.itm.write(Itm::kTer, 1, 4);
  EXPECT_EQ(b.itm.read(Itm::kTcr, 4), ITMENA);
  EXPECT_EQ(b.itm.read(Itm::kTer, 4), 1u);

  b.itm.write(Itm::kLar, 0, 4);  // any other value locks again
  EXPECT_EQ(b.itm.read(Itm::kLsr, 4), 0x3u);
  b.itm.write(Itm::kTcr, 0, 4);
  // The write of 0 was dropped, so TCR keeps ITMENA. The port write below relies on this and on
  // the TER bit set earlier.
  EXPECT_EQ(b.itm.read(Itm::kTcr, 4), ITMENA);
  b.itm.write(0x00, 'x', 1);  // the stimulus ports are not locked
  EXPECT_EQ(b.trace.size(), 1u);
  EXPECT_EQ(b.dumped(b.itm, "ITM.LSR"), 0x3u);
}

TEST(Itm, TprKeepsGroupsOfPortsToPrivilegedCode) {
  struct Case {
    uint32_t tpr;
    int port;
    bool privileged;
    bool emits;
  };
  // Each TPR bit covers eight ports, so port n belongs to bit n / 8. 0x1 restricts ports 0 to 7
  // and leaves port 8 open; 0x8 restricts ports 24 to 31.
  const Case cases[] = {
      {0x1, 3, false, false},  {0x1, 3, true, true},  {0x1, 8, false, true},
      {0x8, 31, false, false}, {0x8, 24, true, true}, {0x0, 31, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "TPR " << c.tpr << " port " << c.port << " privileged " << c.privileged);
    DebugBlock b;
    b.itm.privileged = [&] { return c.privileged; };
    b.itm.write(Itm::kLar, LAR_KEY, 4);
    b.itm.write(Itm::kTcr, ITMENA, 4);
    b.itm.write(Itm::kTer, 0xFFFFFFFF, 4);
    b.itm.write(Itm::kTpr, c.tpr, 4);
    b.set_trace(true);
    b.itm.write(4u * static_cast<uint32_t>(c.port), 0x55, 1);
    EXPECT_EQ(b.trace.size(), c.emits ? 1u : 0u);
  }
}

// ---------------------------------------------------------------------------
// DBGMCU

TEST(Dbgmcu, IdentifiesTheF411AndStoresTheFreezeBits) {
  FakeSoc soc;
  Dbgmcu d(soc);
  EXPECT_EQ(d.read(Dbgmcu::kIdcode, 4), 0x10006431u);
  EXPECT_EQ(d.read(Dbgmcu::kIdcode, 2), 0x6431u);  // DEV_ID 0x431
  // The identity register ignores writes.
  d.write(Dbgmcu::kIdcode, 0, 4);
  EXPECT_EQ(d.read(Dbgmcu::kIdcode, 4), 0x10006431u);

  // TIM2-5, RTC, WWDG, IWDG, I2C1-3 SMBus timeouts; TIM1, TIM9-11.
  const int apb1[] = {0, 1, 2, 3, 10, 11, 12, 21, 22, 23};
  const int apb2[] = {0, 16, 17, 18};
  uint32_t m1 = 0, m2 = 0;
  for (int bit : apb1) m1 |= 1u << bit;
  for (int bit : apb2) m2 |= 1u << bit;
  d.write(Dbgmcu::kApb1Fz, 0xFFFFFFFF, 4);
  d.write(Dbgmcu::kApb2Fz, 0xFFFFFFFF, 4);
  d.write(Dbgmcu::kCr, 0xFFFFFFFF, 4);
  // Of the all-ones writes only the bits of peripherals listed above may stick.
  EXPECT_EQ(d.read(Dbgmcu::kApb1Fz, 4), m1);
  EXPECT_EQ(d.read(Dbgmcu::kApb2Fz, 4), m2);
  EXPECT_EQ(d.read(Dbgmcu::kCr, 4), 0xE7u);  // DBG_SLEEP/STOP/STANDBY, TRACE_IOEN, TRACE_MODE
  // The query functions must agree with the registers for every bit number, including those with
  // no peripheral behind them.
  for (int bit = 0; bit < 32; ++bit) {
    EXPECT_EQ(d.frozen_apb1(bit), ((m1 >> bit) & 1) != 0) << "APB1 bit " << bit;
    EXPECT_EQ(d.frozen_apb2(bit), ((m2 >> bit) & 1) != 0) << "APB2 bit " << bit;
  }
  // A whole-word write replaces the earlier bits, so the watchdog stays frozen while TIM2 is
  // released.
  d.write(Dbgmcu::kApb1Fz, 1u << Dbgmcu::kApb1Iwdg, 4);
  EXPECT_TRUE(d.frozen_apb1(Dbgmcu::kApb1Iwdg));
  EXPECT_FALSE(d.frozen_apb1(Dbgmcu::kApb1Tim2));

  f411::RegisterDump out;
  d.dump(out);
  // The dump's order is fixed: IDCODE comes first and APB1_FZ third, holding just the watchdog's
  // bit 12.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], (std::pair<std::string, uint32_t>("DBGMCU.IDCODE", 0x10006431u)));
  EXPECT_EQ(out[2], (std::pair<std::string, uint32_t>("DBGMCU.APB1_FZ", 1u << 12)));
}

// ---------------------------------------------------------------------------
// Debug registers of the SCB

TEST(ScbDebug, HaltingDebugRegistersReadZeroAndReportTheFirstTouchOnce) {
  DebugBlock b;
  // This first access causes the only report. The later reads and writes of the halting registers,
  // and the DEMCR read at the end, must add none.
  EXPECT_EQ(b.scb.read(DHCSR, 4), 0u);
  ASSERT_EQ(b.soc.reports.size(), 1u);
  EXPECT_NE(b.soc.reports[0].find("DHCSR"), std::string::npos) << b.soc.reports[0];
  b.scb.write(DHCSR, 0xA05F0001, 4);  // key and C_DEBUGEN
  b.scb.write(DCRSR, 0x10000, 4);
  b.scb.write(DCRDR, 0x1234, 4);
  EXPECT_EQ(b.scb.read(DHCSR, 4), 0u);
  EXPECT_EQ(b.scb.read(DCRDR, 4), 0u);
  EXPECT_EQ(b.soc.reports.size(), 1u);
  b.scb.read(DEMCR, 4);
  EXPECT_EQ(b.soc.reports.size(), 1u);
}

TEST(ScbDebug, DemcrStoresItsBitsAndPendsTheDebugMonitor) {
  DebugBlock b;
  int trace_changes = 0;
  // Replaces the callback set by the block, so the DWT is not told about TRCENA in this test.
  b.scb.on_trace_changed = [&] { ++trace_changes; };
  EXPECT_EQ(b.scb.read(DEMCR, 4), 0u);

  // Only implemented bits stick: 0x010F07F1 is bit 24, bits 19 to 16, bits 10 to 4 and bit 0.
  // Writing MON_PEND as 1 also pends the exception in the NVIC.
  b.scb.write(DEMCR, 0xFFFFFFFF, 4);
  // VC_CORERESET, VC_MMERR..VC_HARDERR, MON_EN/PEND/STEP/REQ, TRCENA.
  EXPECT_EQ(b.scb.read(DEMCR, 4), 0x010F07F1u);
  EXPECT_TRUE(b.nvic.pending(f411::kExcDebugMon));
  EXPECT_TRUE(b.scb.trace_enabled());
  EXPECT_EQ(trace_changes, 1);

  // Byte 3 holds bits 31 to 24. TRCENA is written with the value it already has, so there is no
  // notification, and MON_PEND in byte 2 is not touched.
  b.scb.write(DEMCR + 3, 0x01, 1);  // TRCENA's byte alone: MON_PEND stays
  EXPECT_TRUE(b.nvic.pending(f411::kExcDebugMon));
  EXPECT_EQ(trace_changes, 1);

  // A store that covers MON_PEND with 0 withdraws the pending exception.
  b.scb.write(DEMCR, TRCENA, 4);
  EXPECT_FALSE(b.nvic.pending(f411::kExcDebugMon));
  EXPECT_EQ(b.scb.read(DEMCR, 4), TRCENA);
  // Pending from the NVIC side shows in DEMCR too, since both are views of one state.
  b.nvic.set_pending(f411::kExcDebugMon, true);
  EXPECT_EQ(b.scb.read(DEMCR, 4), TRCENA | MON_PEND);
  EXPECT_EQ(b.dumped(b.scb, "SCB.DEMCR"), TRCENA | MON_PEND);

  b.scb.write(DEMCR, 0, 4);
  EXPECT_FALSE(b.scb.trace_enabled());
  // TRCENA changed twice in this test, on and off. Rewriting it with the same value did not count.
  EXPECT_EQ(trace_changes, 2);
}

}  // namespace
