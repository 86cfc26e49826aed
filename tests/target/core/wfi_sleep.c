// Runs wfi_sequence (wfi_sleep.S) at HSI 16 MHz with the DWT cycle counter
// on; the SysTick handler counts and records CYCCNT at its entry.
#include <stdint.h>

#include "core_regs.h"

void wfi_sequence(void);

volatile uint32_t wfi_ticks;
volatile uint32_t wfi_seen[8];          // see wfi_sleep.S
volatile uint32_t wfi_tick_cyccnt[2];   // CYCCNT at the first two handler entries

void SysTick_Handler(void) {
  const uint32_t now = CORE_DWT_CYCCNT;
  if (wfi_ticks < 2) wfi_tick_cyccnt[wfi_ticks] = now;
  wfi_ticks++;
}

int main(void) {
  CORE_DEMCR |= CORE_DEMCR_TRCENA;
  CORE_DWT_CYCCNT = 0;
  CORE_DWT_CTRL |= CORE_DWT_CTRL_CYCCNTENA;
  wfi_sequence();
  return 0;
}
