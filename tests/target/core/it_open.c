// SysTick every 1 ms at HSI 16 MHz, counted, while it_open_loop (it_open.S)
// runs for ever.
#include <stdint.h>

#include "regs.h"

void it_open_loop(void);

volatile uint32_t it_open_ticks;

void SysTick_Handler(void) { it_open_ticks++; }

int main(void) {
  SYST_RVR = 16000 - 1;
  SYST_CVR = 0;
  SYST_CSR = SYST_CSR_ENABLE | SYST_CSR_TICKINT | SYST_CSR_CLKSOURCE;
  it_open_loop();
  return 0;
}
