// "itm says hi\n" through ITM stimulus port 0: trace on (DEMCR.TRCENA), ITM
// unlocked and enabled with port 0 only, then each byte written once the
// port reads ready. Exit 2 when the port never becomes ready.
#include <stdint.h>

#include "regs.h"
#include "semihost.h"

#define READY_POLLS 100000u

static int itm_putc(char c) {
  for (uint32_t i = 0; i < READY_POLLS; i++) {
    if (ITM_STIM(0) & ITM_STIM_READY) {
      ITM_STIM8(0) = (uint8_t)c;
      return 1;
    }
  }
  return 0;
}

int main(void) {
  DEMCR |= DEMCR_TRCENA;
  ITM_LAR = ITM_LAR_UNLOCK;
  ITM_TER = 1u << 0;
  ITM_TCR |= ITM_TCR_ITMENA;
  for (const char* s = "itm says hi\n"; *s; s++) {
    if (!itm_putc(*s)) {
      sh_puts("timing_itm: stimulus port 0 never read ready\n");
      return 2;
    }
  }
  return 0;
}
