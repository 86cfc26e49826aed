// The DWT cycle and event counters, as the timing images use them.
#pragma once

#include <stdint.h>

// Every DWT counter zeroed and counting (DEMCR.TRCENA, CYCCNTENA and the
// event counter enables).
void dwt_start(void);

// The six counters read one after the other.
enum { DWT_CYC, DWT_CPI, DWT_EXC, DWT_SLEEP, DWT_LSU, DWT_FOLD, DWT_COUNTERS };
void dwt_read_all(uint32_t out[DWT_COUNTERS]);

// Per-iteration measurements run each loop for these two counts; the host
// divides the difference of the results by TIMING_N2 - TIMING_N1.
#define TIMING_N1 10u
#define TIMING_N2 110u
