// The firmware's exception handlers: a supervisor call must come back to the
// next instruction with the registers as they were; a load from an address
// where nothing is mapped must stop the core in HardFault_Handler.
#include <stdint.h>

#include "stm32f4xx_hal.h"

volatile uint32_t svc_regs_before[6], svc_regs_after[6];
volatile uint32_t svc_sp_before, svc_sp_after;
volatile uint32_t svc_returned;
volatile uint32_t after_fault;
volatile uint32_t ticks_before_fault;
const volatile uint32_t fault_address = 0x60000040u;
volatile uint32_t loaded;

int main(void) {
  SysTick->LOAD = 16000u - 1u;
  SysTick->VAL = 0;
  SysTick->CTRL = SysTick_CTRL_CLKSOURCE_Msk | SysTick_CTRL_TICKINT_Msk | SysTick_CTRL_ENABLE_Msk;
  // Let the tick run a little first.
  while (HAL_GetTick() < 5u) {
  }

  // r4..r9 hold known values across the call; the svc is followed by a
  // store that shows the next instruction ran.
  __asm__ volatile(
      "ldr r0, =svc_regs_before\n\t"
      "ldr r1, =svc_regs_after\n\t"
      "push {r4-r9}\n\t"
      "movw r4, #0x1111\n\t"
      "movw r5, #0x2222\n\t"
      "movw r6, #0x3333\n\t"
      "movw r7, #0x4444\n\t"
      "movw r8, #0x5555\n\t"
      "movw r9, #0x6666\n\t"
      "stm r0, {r4-r9}\n\t"
      "mov r2, sp\n\t"
      "ldr r3, =svc_sp_before\n\t"
      "str r2, [r3]\n\t"
      "svc #0\n\t"
      "stm r1, {r4-r9}\n\t"
      "mov r2, sp\n\t"
      "ldr r3, =svc_sp_after\n\t"
      "str r2, [r3]\n\t"
      "pop {r4-r9}\n\t"
      ::: "r0", "r1", "r2", "r3", "memory", "cc");
  svc_returned = 1;

  ticks_before_fault = HAL_GetTick();
  loaded = *(volatile const uint32_t*)fault_address;
  after_fault = 1;  // never: the load faults
  for (;;) {
  }
}
