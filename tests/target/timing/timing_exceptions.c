// Exception timing at the reset clock: PendSV alone (entry, return) and
// PendSV with SysTick pended by the same store (tail-chaining). Both have
// the reset priority 0, so PendSV, the lower exception number, runs first.
// No floating-point instruction runs, so every frame is the basic one.
#include <stdint.h>

#include "dwt.h"
#include "regs.h"

#define ICSR_PENDSVSET (1u << 28)

void pend_and_time(uint32_t icsr_bits, uint32_t out[4]);

// CYCCNT {before the store, in PendSV, in SysTick, after the isb}; a handler
// that did not run leaves its slot at NOT_RUN.
#define NOT_RUN 0xFFFFFFFFu
uint32_t exc_pendsv[4] = {NOT_RUN, NOT_RUN, NOT_RUN, NOT_RUN};
uint32_t exc_chain[4] = {NOT_RUN, NOT_RUN, NOT_RUN, NOT_RUN};

int main(void) {
  dwt_start();
  pend_and_time(ICSR_PENDSVSET, exc_pendsv);
  pend_and_time(ICSR_PENDSVSET | ICSR_PENDSTSET, exc_chain);
  return 0;
}
