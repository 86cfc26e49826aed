// DWT comparator 0 watches dwt_watched with FUNCTION = WATCH_FUNCTION (5 read,
// 6 write, 7 read or write) and MASK 2 (the word), and DebugMonitor counts
// the hits. In turn:
//   0. TRCENA clear: the programmed comparator does nothing.
//   1. TRCENA and MON_EN set: dwt_access_sequence (dwt_watch.S); each hit
//      records its return address and FUNCTION0.MATCHED as read twice (set,
//      then cleared by the first read).
//   2. MON_EN clear: writes only; no DebugMonitor, MATCHED alone tells.
//   3. dwt_bytes_phase: byte writes with no comparator of the program on
//      them (a debugger's watchpoint in the tests).
//   4. Comparator 3 set for a PC match twice (the simulator reports it once).
#include <stdint.h>

#include "core_regs.h"

#define DWT_COMP(n) CORE_REG32(0xE0001020u + 16u * (n))
#define DWT_MASK(n) CORE_REG32(0xE0001024u + 16u * (n))
#define DWT_FUNCTION(n) CORE_REG32(0xE0001028u + 16u * (n))
#define DWT_FUNCTION_MATCHED (1u << 24)
#define DEMCR_MON_EN (1u << 16)

void dwt_access_sequence(volatile uint32_t* word);

volatile uint32_t dwt_watched[2];
volatile uint8_t dwt_bytes[4] __attribute__((aligned(4)));

volatile uint32_t dwt_hits;
volatile uint32_t dwt_hit_pc[16];
volatile uint32_t dwt_matched_first;  // hits whose first FUNCTION0 read had MATCHED
volatile uint32_t dwt_matched_again;  // hits whose second read still had it
volatile uint32_t dwt_untraced_hits, dwt_untraced_matched;        // phase 0
volatile uint32_t dwt_unmonitored_hits, dwt_unmonitored_matched;  // phase 2

void dwt_monitor(const uint32_t* frame) {
  if (dwt_hits < 16) dwt_hit_pc[dwt_hits] = frame[6];
  dwt_hits++;
  if (DWT_FUNCTION(0) & DWT_FUNCTION_MATCHED) dwt_matched_first++;
  if (DWT_FUNCTION(0) & DWT_FUNCTION_MATCHED) dwt_matched_again++;
}

static void barrier(void) { __asm__ volatile("dsb\n\tisb" ::: "memory"); }

__attribute__((noinline)) void dwt_bytes_phase(void) {
  dwt_bytes[0] = 1;
  dwt_bytes[0] = 2;
  dwt_bytes[2] = 3;
  dwt_bytes[3] = 4;
}

int main(void) {
  DWT_COMP(0) = (uint32_t)&dwt_watched[0];
  DWT_MASK(0) = 2;
  DWT_FUNCTION(0) = WATCH_FUNCTION;
  CORE_DEMCR |= DEMCR_MON_EN;
  barrier();
  dwt_access_sequence(dwt_watched);
  dwt_untraced_hits = dwt_hits;
  dwt_untraced_matched = (DWT_FUNCTION(0) & DWT_FUNCTION_MATCHED) != 0;

  CORE_DEMCR |= CORE_DEMCR_TRCENA;
  barrier();
  dwt_access_sequence(dwt_watched);
  barrier();

  CORE_DEMCR &= ~DEMCR_MON_EN;
  (void)DWT_FUNCTION(0);  // clears MATCHED
  const uint32_t before = dwt_hits;
  barrier();
  dwt_watched[0] = 7;
  dwt_watched[0] = 8;
  barrier();
  dwt_unmonitored_hits = dwt_hits - before;
  dwt_unmonitored_matched = (DWT_FUNCTION(0) & DWT_FUNCTION_MATCHED) != 0;

  dwt_bytes_phase();

  DWT_COMP(3) = (uint32_t)&dwt_bytes_phase & ~1u;
  DWT_FUNCTION(3) = 4;
  barrier();
  DWT_COMP(3) = (uint32_t)&main & ~1u;
  barrier();
  return 0;
}
