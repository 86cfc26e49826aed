// A busy wait on CYCCNT at 84 MHz and an LD2 (PA5) pulse around it.
#include "timing_asm.h"

  .syntax unified
  .thumb
  .text

// void dwt_delay_us(uint32_t us): start = CYCCNT; while (CYCCNT - start <
// 84 * us) {}. One pass of the polling loop: ldr, subs, cmp, blo.
FUNC dwt_delay_us
  movs    r3, #84
  muls    r0, r3, r0
  ldr     r2, =DWT_CYCCNT_ADDR
  ldr     r1, [r2]
1:
  ldr     r3, [r2]
  subs    r3, r3, r1
  cmp     r3, r0
  blo     1b
  bx      lr

// void led_pulse_us(uint32_t us): LD2 on, dwt_delay_us(us), LD2 off.
FUNC led_pulse_us
  push    {r4-r6, lr}
  ldr     r4, =GPIOA_BSRR_ADDR
  movs    r5, #(1 << 5)
  lsls    r6, r5, #16
  str     r5, [r4]
  bl      dwt_delay_us
  str     r6, [r4]
  pop     {r4-r6, pc}

  .ltorg
