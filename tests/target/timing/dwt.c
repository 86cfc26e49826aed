/*
 * Starts the core's cycle and event counters and takes snapshots that callers subtract.
 */
#include "dwt.h"

#include "regs.h"

void dwt_start(void) {
  /* Must come first: the DWT needs TRCENA set. */
  DEMCR |= DEMCR_TRCENA;
  DWT_CTRL = 0;
  DWT_CYCCNT = 0;
  DWT_CPICNT = 0;
  DWT_EXCCNT = 0;
  DWT_SLEEPCNT = 0;
  DWT_LSUCNT = 0;
  DWT_FOLDCNT = 0;
  DWT_CTRL = DWT_CTRL_CYCCNTENA | DWT_CTRL_CPIEVTENA | DWT_CTRL_EXCEVTENA | DWT_CTRL_SLEEPEVTENA |
             DWT_CTRL_LSUEVTENA | DWT_CTRL_FOLDEVTENA;
}

void dwt_read_all(uint32_t out[DWT_COUNTERS]) {
  out[DWT_CYC] = DWT_CYCCNT;
  /* The event counters are eight bits wide, so differences hold only modulo 256. */
  out[DWT_CPI] = DWT_CPICNT & 0xFF;
  out[DWT_EXC] = DWT_EXCCNT & 0xFF;
  out[DWT_SLEEP] = DWT_SLEEPCNT & 0xFF;
  out[DWT_LSU] = DWT_LSUCNT & 0xFF;
  out[DWT_FOLD] = DWT_FOLDCNT & 0xFF;
}
