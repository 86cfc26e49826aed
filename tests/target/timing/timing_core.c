// Cycle costs of the core at the reset clock (HSI 16 MHz, flash with no wait
// states): loops of known composition timed with CYCCNT for TIMING_N1 and
// TIMING_N2 iterations, divides by operand size, two straight sequences, the
// subs/bne loop timed with SysTick as well, and the DWT event counters over
// three loops. The host reads the results by symbol.
#include <stdint.h>

#include "dwt.h"
#include "regs.h"

typedef uint32_t (*timed_loop)(uint32_t n, uint32_t a, uint32_t b);

uint32_t t_subs_bne(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_ldr_pair(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_ldr_chase(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_vdiv(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_vmla(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_vmul(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_udiv(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_sdiv(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_ldm_stm(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_call(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_wide_aligned(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_wide_unaligned(uint32_t n, uint32_t a, uint32_t b);
uint32_t t_it_fold(uint32_t n, uint32_t a, uint32_t b);
void t_subs_bne_both(uint32_t n, uint32_t out[2]);
uint32_t t_straight_empty(void);
uint32_t t_straight_mix(uint32_t* scratch);

const uint32_t timing_n1 = TIMING_N1;
const uint32_t timing_n2 = TIMING_N2;

// CYCCNT spans of the TIMING_N1 and the TIMING_N2 run of each loop.
uint32_t cyc_subs_bne[2];
uint32_t cyc_ldr_pair[2];
uint32_t cyc_ldr_chase[2];
uint32_t cyc_vdiv[2];
uint32_t cyc_vmla[2];
uint32_t cyc_vmul[2];
uint32_t cyc_ldm_stm[2];
uint32_t cyc_call[2];
uint32_t cyc_wide_aligned[2];
uint32_t cyc_wide_unaligned[2];
uint32_t cyc_it_fold[2];

struct div_case {
  uint32_t is_signed;
  uint32_t dividend;
  uint32_t divisor;
};
const struct div_case div_cases[] = {
    {0, 7, 3},
    {0, 0xFFFFFFFFu, 1},
    {0, 1000, 1},
    {0, 5, 7},
    {0, 100, 0},
    {1, (uint32_t)-1000, 7},
    {1, 0x80000000u, (uint32_t)-1},
    {1, (uint32_t)-0x7FFFFFFF, (uint32_t)-3},
    {1, 12345, (uint32_t)-1},
};
#define DIV_CASES (sizeof div_cases / sizeof div_cases[0])
const uint32_t div_case_count = DIV_CASES;
uint32_t div_cycles[DIV_CASES][2];

// {CYCCNT, SysTick} spans of the subs/bne loop, TIMING_N1 then TIMING_N2.
uint32_t both_subs_bne[2][2];

uint32_t straight_empty;
uint32_t straight_mix;

// Deltas of the six DWT counters (dwt.h order) over a whole call of a loop,
// for COUNTER_N1 and COUNTER_N2 iterations: few enough that the 8-bit
// counters do not wrap over the difference.
#define COUNTER_N1 10u
#define COUNTER_N2 20u
const uint32_t counter_n1 = COUNTER_N1;
const uint32_t counter_n2 = COUNTER_N2;
uint32_t cnt_ldr_pair[2][DWT_COUNTERS];
uint32_t cnt_vdiv[2][DWT_COUNTERS];
uint32_t cnt_it_fold[2][DWT_COUNTERS];

static uint32_t ldr_data[2] = {0x11111111u, 0x22222222u};
static uint32_t chase_cell;
static uint32_t copy_src[4] = {1, 2, 3, 4};
static uint32_t copy_dst[4];
static uint32_t scratch[3] = {5, 6, 7};

static void time_loop(timed_loop loop, uint32_t a, uint32_t b, uint32_t out[2]) {
  out[0] = loop(TIMING_N1, a, b);
  out[1] = loop(TIMING_N2, a, b);
}

static void count_loop(timed_loop loop, uint32_t a, uint32_t b, uint32_t out[2][DWT_COUNTERS]) {
  const uint32_t n[2] = {COUNTER_N1, COUNTER_N2};
  for (int run = 0; run < 2; run++) {
    uint32_t before[DWT_COUNTERS], after[DWT_COUNTERS];
    dwt_read_all(before);
    loop(n[run], a, b);
    dwt_read_all(after);
    for (int k = 0; k < DWT_COUNTERS; k++) {
      const uint32_t delta = after[k] - before[k];
      out[run][k] = k == DWT_CYC ? delta : delta & 0xFF;
    }
  }
}

int main(void) {
  dwt_start();
  chase_cell = (uint32_t)&chase_cell;

  time_loop(t_subs_bne, 0, 0, cyc_subs_bne);
  time_loop(t_ldr_pair, (uint32_t)ldr_data, 0, cyc_ldr_pair);
  time_loop(t_ldr_chase, (uint32_t)&chase_cell, 0, cyc_ldr_chase);
  time_loop(t_vdiv, 0, 0, cyc_vdiv);
  time_loop(t_vmla, 0, 0, cyc_vmla);
  time_loop(t_vmul, 0, 0, cyc_vmul);
  time_loop(t_ldm_stm, (uint32_t)copy_src, (uint32_t)copy_dst, cyc_ldm_stm);
  time_loop(t_call, 0, 0, cyc_call);
  time_loop(t_wide_aligned, 0, 0, cyc_wide_aligned);
  time_loop(t_wide_unaligned, 0, 0, cyc_wide_unaligned);
  time_loop(t_it_fold, 0, 0, cyc_it_fold);

  for (uint32_t i = 0; i < DIV_CASES; i++) {
    const struct div_case* c = &div_cases[i];
    time_loop(c->is_signed ? t_sdiv : t_udiv, c->dividend, c->divisor, div_cycles[i]);
  }

  straight_empty = t_straight_empty();
  straight_mix = t_straight_mix(scratch);

  // SysTick free-running from the processor clock, no interrupt.
  SYST_RVR = 0xFFFFFF;
  SYST_CVR = 0;
  SYST_CSR = SYST_CSR_CLKSOURCE | SYST_CSR_ENABLE;
  t_subs_bne_both(TIMING_N1, both_subs_bne[0]);
  t_subs_bne_both(TIMING_N2, both_subs_bne[1]);
  SYST_CSR = 0;

  count_loop(t_ldr_pair, (uint32_t)ldr_data, 0, cnt_ldr_pair);
  count_loop(t_vdiv, 0, 0, cnt_vdiv);
  count_loop(t_it_fold, 0, 0, cnt_it_fold);
  return 0;
}
