// Loops whose bodies fill whole 16-byte flash lines, timed with CYCCNT.
//
// uint32_t <loop>(uint32_t n) runs its loop n times (n >= 1) and returns
// CYCCNT at the end minus CYCCNT at the start. Each function lies between
// <loop>_code and <loop>_end with its literals and uses only PC-relative
// addressing, so a copy of those bytes at a 16-byte aligned address runs the
// same.
#include "timing_asm.h"

  .syntax unified
  .thumb
  .text

.macro TIMED_BEGIN name
  .balign 16
  .global \name\()_code
\name\()_code:
FUNC \name
  push    {r4-r7, lr}
  ldr     r6, 9f
  nop
  ldr     r7, [r6]
  .balign 16
.endm

.macro TIMED_END name
  ldr     r1, [r6]
  subs    r0, r1, r7
  pop     {r4-r7, pc}
  .balign 4
9:
  .word   DWT_CYCCNT_ADDR
  .size \name, . - \name
  .global \name\()_end
\name\()_end:
.endm

// Eight 16-bit instructions: exactly one line.
TIMED_BEGIN loop_line1
1:
  .rept 6
  adds    r1, r1, #1
  .endr
  subs    r0, r0, #1
  bne     1b
TIMED_END loop_line1

// Sixteen 16-bit instructions: exactly two lines.
TIMED_BEGIN loop_line2
1:
  .rept 14
  adds    r1, r1, #1
  .endr
  subs    r0, r0, #1
  bne     1b
TIMED_END loop_line2

// A load from the literal word of the function itself (a flash data read
// when the function runs from flash).
TIMED_BEGIN loop_literal
1:
  ldr     r1, 2f
  subs    r0, r0, #1
  bne     1b
  b       3f
  .balign 4
2:
  .word   0x5A5AA5A5
3:
TIMED_END loop_literal
