// Flash wait states and the ART accelerator at 84 MHz with LATENCY 2: loops
// of one and two 16-byte lines and a loop with a literal load, run from
// flash under several FLASH_ACR settings and from a copy in SRAM, each for
// TIMING_N1 and TIMING_N2 iterations. The caches are emptied before every
// run, so both runs start from the same state.
#include <stdint.h>
#include <string.h>

#include "board.h"
#include "dwt.h"
#include "regs.h"

typedef uint32_t (*timed_loop)(uint32_t n);

#define LOOP_DECL(name)      \
  uint32_t name(uint32_t n); \
  extern const uint8_t name##_code[], name##_end[]
LOOP_DECL(loop_line1);
LOOP_DECL(loop_line2);
LOOP_DECL(loop_literal);

enum { LOOP_LINE1, LOOP_LINE2, LOOP_LITERAL, LOOPS };

static const struct {
  timed_loop loop;
  const uint8_t* code;
  const uint8_t* end;
} loops[LOOPS] = {
    {loop_line1, loop_line1_code, loop_line1_end},
    {loop_line2, loop_line2_code, loop_line2_end},
    {loop_literal, loop_literal_code, loop_literal_end},
};

#define WS2 FLASH_ACR_LATENCY(2)
#define ART (FLASH_ACR_ICEN | FLASH_ACR_DCEN | FLASH_ACR_PRFTEN)

struct flash_case {
  uint32_t loop;
  uint32_t in_sram;
  uint32_t acr;
};
const struct flash_case flash_cases[] = {
    {LOOP_LINE1, 0, WS2},
    {LOOP_LINE2, 0, WS2},
    {LOOP_LINE1, 0, WS2 | FLASH_ACR_PRFTEN},
    {LOOP_LINE2, 0, WS2 | FLASH_ACR_PRFTEN},
    {LOOP_LINE1, 0, WS2 | FLASH_ACR_ICEN},
    {LOOP_LINE2, 0, WS2 | FLASH_ACR_ICEN},
    {LOOP_LINE1, 0, WS2 | ART},
    {LOOP_LINE2, 0, WS2 | ART},
    {LOOP_LINE1, 1, WS2},
    {LOOP_LINE2, 1, WS2},
    {LOOP_LITERAL, 0, WS2 | FLASH_ACR_ICEN | FLASH_ACR_PRFTEN},
    {LOOP_LITERAL, 0, WS2 | ART},
    {LOOP_LITERAL, 1, WS2},
};
#define FLASH_CASES (sizeof flash_cases / sizeof flash_cases[0])
const uint32_t flash_case_count = FLASH_CASES;
const uint32_t timing_n1 = TIMING_N1;
const uint32_t timing_n2 = TIMING_N2;

// CYCCNT spans of the TIMING_N1 and TIMING_N2 runs of each case.
uint32_t flash_cycles[FLASH_CASES][2];

static uint8_t ram_code[LOOPS][128] __attribute__((aligned(16)));

// Empties both caches (possible only while they are off), then applies acr.
static void set_acr(uint32_t acr) {
  FLASH_ACR = WS2;
  FLASH_ACR = WS2 | FLASH_ACR_ICRST | FLASH_ACR_DCRST;
  FLASH_ACR = acr;
}

int main(void) {
  clock_84mhz_with(RCC_CFGR_PPRE1_DIV2, 2);
  dwt_start();

  timed_loop in_sram[LOOPS];
  for (int i = 0; i < LOOPS; i++) {
    const uint32_t size = (uint32_t)(loops[i].end - loops[i].code);
    if (size > sizeof ram_code[i]) return 2;
    memcpy(ram_code[i], loops[i].code, size);
    in_sram[i] = (timed_loop)((uintptr_t)ram_code[i] + ((uintptr_t)loops[i].loop & ~1u) -
                              (uintptr_t)loops[i].code + 1u);
  }
  __asm__ volatile("dsb\n\tisb" ::: "memory");

  for (uint32_t i = 0; i < FLASH_CASES; i++) {
    const struct flash_case* c = &flash_cases[i];
    const timed_loop loop = c->in_sram ? in_sram[c->loop] : loops[c->loop].loop;
    set_acr(c->acr);
    flash_cycles[i][0] = loop(TIMING_N1);
    set_acr(c->acr);
    flash_cycles[i][1] = loop(TIMING_N2);
  }
  FLASH_ACR = WS2 | ART;
  return 0;
}
