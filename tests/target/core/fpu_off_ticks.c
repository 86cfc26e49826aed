// Integer code that waits for 2000 SysTick interrupts of 1 ms (HSI 16 MHz)
// in a loop that only polls the tick counter, then exits through
// semihosting. Built soft-float, with the FPU left off after reset
// (CORE_FPU_ON 0) or turned on.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define TICKS 2000u

volatile uint32_t ticks;

void SystemInit(void) {
#if CORE_FPU_ON
  SCB_CPACR |= CPACR_CP10_CP11_FULL;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
#endif
}

void SysTick_Handler(void) { ticks++; }

int main(void) {
  systick_start(HCLK_16MHZ / 1000u - 1u);
  while (ticks < TICKS) {
  }
  SYST_CSR = 0;
  return 0;
}
