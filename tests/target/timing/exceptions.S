// Exception entry, return and tail-chaining timed with CYCCNT.
//
// void pend_and_time(uint32_t icsr_bits, uint32_t out[4]) writes icsr_bits
// to ICSR (str; dsb; isb) with CYCCNT read just before the store (out[0])
// and just after the isb (out[3]). The PendSV and SysTick handlers read
// CYCCNT as their first instruction into out[1] and out[2]; they find &CYCCNT
// in r4 and out in r5, which the interrupted code set.
#include "timing_asm.h"

  .syntax unified
  .thumb
  .text

FUNC pend_and_time
  push    {r4-r7, lr}
  mov     r5, r1
  ldr     r4, =DWT_CYCCNT_ADDR
  ldr     r3, =SCB_ICSR_ADDR
  nop
  ldr     r6, [r4]
  str     r0, [r3]
  dsb
  isb
  ldr     r7, [r4]
  str     r6, [r5]
  str     r7, [r5, #12]
  pop     {r4-r7, pc}

FUNC PendSV_Handler
  ldr     r0, [r4]
  str     r0, [r5, #4]
  bx      lr

FUNC SysTick_Handler
  ldr     r0, [r4]
  str     r0, [r5, #8]
  bx      lr

  .ltorg
