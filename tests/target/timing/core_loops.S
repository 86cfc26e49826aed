// Loops of known instruction composition, each timed with DWT.CYCCNT.
//
// uint32_t t_<loop>(uint32_t n, uint32_t a, uint32_t b) runs its loop n times
// (n >= 1) and returns CYCCNT at the end minus CYCCNT at the start. The
// framing around the loop is the same for every n, so the difference of two
// runs is the cost of the extra iterations alone. r6 holds &CYCCNT, r7 the
// start value; a loop uses r0-r5, r12 and s0-s2. Loops start at a word-aligned
// address, so a 32-bit first instruction takes one fetch and the refill after
// the taken bne is 1.
#include "timing_asm.h"

  .syntax unified
  .thumb
  .text

.macro TIMER_START
  push    {r4-r7, lr}
  ldr     r6, =DWT_CYCCNT_ADDR
  nop
  ldr     r7, [r6]
  .balign 4
.endm

.macro TIMER_STOP
  ldr     r1, [r6]
  subs    r0, r1, r7
  pop     {r4-r7, pc}
.endm

// subs; bne taken.
FUNC t_subs_bne
  TIMER_START
1:
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// Two loads from SRAM at a, the second pipelined with the first.
FUNC t_ldr_pair
  TIMER_START
1:
  ldr     r2, [r1]
  ldr     r3, [r1, #4]
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// A load whose address is the result of the load before it: a holds its own
// address.
FUNC t_ldr_chase
  TIMER_START
1:
  ldr     r2, [r1]
  ldr     r3, [r2]
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

FUNC t_vdiv
  vmov.f32 s1, #1.0
  vmov.f32 s2, #3.0
  TIMER_START
1:
  vdiv.f32 s0, s1, s2
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

FUNC t_vmla
  vmov.f32 s0, #1.0
  vmov.f32 s1, #0.5
  vmov.f32 s2, #0.5
  TIMER_START
1:
  vmla.f32 s0, s1, s2
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

FUNC t_vmul
  vmov.f32 s1, #0.5
  vmov.f32 s2, #0.5
  TIMER_START
1:
  vmul.f32 s0, s1, s2
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// q = a / b.
FUNC t_udiv
  TIMER_START
1:
  udiv    r3, r1, r2
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

FUNC t_sdiv
  TIMER_START
1:
  sdiv    r3, r1, r2
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// Copies 4 words from a to b.
FUNC t_ldm_stm
  TIMER_START
1:
  ldmia.w r1, {r3-r5, r12}
  stmia.w r2, {r3-r5, r12}
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// A call to a function that saves and restores r4-r7 and returns with POP.
FUNC t_call
  TIMER_START
1:
  bl      call_leaf
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

  .type call_leaf, %function
  .thumb_func
call_leaf:
  push    {r4-r7, lr}
  pop     {r4-r7, pc}
  .size call_leaf, . - call_leaf

// The branch target is a 32-bit instruction at a word-aligned address.
FUNC t_wide_aligned
  TIMER_START
1:
  add.w   r1, r1, #1
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// The same with the target half-way into a word: it takes two fetches.
FUNC t_wide_unaligned
  TIMER_START
  nop
1:
  add.w   r1, r1, #1
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// cmp; it eq (folded into the cmp); moveq; subs; bne. a == b, so the move
// executes.
FUNC t_it_fold
  TIMER_START
1:
  cmp     r1, r2
  it      eq
  moveq   r3, r4
  subs    r0, r0, #1
  bne     1b
  TIMER_STOP

// void t_subs_bne_both(uint32_t n, uint32_t out[2]): the subs/bne loop
// timed by CYCCNT (out[0]) and by SysTick's VAL, counting down from 2^24 - 1
// at HCLK (out[1]). VAL is read right after CYCCNT at both ends, and the
// first read costs the same at both ends, so the two spans are equal.
FUNC t_subs_bne_both
  push    {r4-r7, lr}
  ldr     r6, =DWT_CYCCNT_ADDR
  ldr     r5, =SYST_CVR_ADDR
  nop
  ldr     r7, [r6]
  ldr     r4, [r5]
1:
  subs    r0, r0, #1
  bne     1b
  ldr     r2, [r6]
  ldr     r3, [r5]
  subs    r2, r2, r7
  subs    r3, r4, r3
  bic     r3, r3, #0xFF000000
  str     r2, [r1]
  str     r3, [r1, #4]
  pop     {r4-r7, pc}

// uint32_t t_straight_empty(void): two CYCCNT loads back to back.
FUNC t_straight_empty
  ldr     r1, =DWT_CYCCNT_ADDR
  nop
  ldr     r2, [r1]
  ldr     r3, [r1]
  subs    r0, r3, r2
  bx      lr

// uint32_t t_straight_mix(uint32_t* scratch): CYCCNT loads around a straight
// sequence of ALU, multiply, load, store and dependent-address instructions;
// scratch is 3 words of SRAM.
FUNC t_straight_mix
  push    {r4-r7, lr}
  ldr     r6, =DWT_CYCCNT_ADDR
  movs    r2, #3
  nop
  ldr     r1, [r6]
  adds    r2, r2, #1
  muls    r2, r2, r2
  ldr     r3, [r0]
  ldr     r4, [r0, #4]
  str     r4, [r0, #8]
  mov     r5, r0
  ldr     r3, [r5]
  ldr     r7, [r6]
  subs    r0, r7, r1
  pop     {r4-r7, pc}

  .ltorg
