// Integer code that ends in a BusFault (a load from the external memory
// window that the F411 lacks), escalated to HardFault, whose handler is an
// endless loop. Built twice, soft-float: with the FPU left off after reset
// (CORE_FPU_ON 0) and with it turned on; the simulator must report the same
// halt for both.
#include <stdint.h>

#include "regs.h"

volatile uint32_t loaded;

void SystemInit(void) {
#if CORE_FPU_ON
  SCB_CPACR |= CPACR_CP10_CP11_FULL;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
#endif
}

__attribute__((naked)) void HardFault_Handler(void) { __asm__ volatile("b ."); }

int main(void) {
  loaded = *(volatile const uint32_t*)0x60000000u;
  return 0;
}
