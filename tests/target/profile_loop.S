// Functions with a fixed instruction count per call, for the profiler tests.
  .syntax unified
  .thumb
  .text

// uint32_t count_loop(uint32_t n): returns n after n passes of a 3-instruction
// loop. Instructions per call, bx lr included: 2 + 3n + 2 = 3n + 4 (n = 0
// too: cbz skips the loop, 4).
  .global count_loop
  .type count_loop, %function
  .thumb_func
count_loop:
  movs    r1, #0
  cbz     r0, 2f
1:
  adds    r1, r1, #1
  subs    r0, r0, #1
  bne     1b
2:
  mov     r0, r1
  bx      lr
  .size count_loop, . - count_loop

// uint32_t count_loop_twice(uint32_t n): count_loop(n) twice. Instructions
// per call, callees included: push, mov, bl, (3n + 4), mov, bl, (3n + 4),
// pop = 6 + 2(3n + 4) = 6n + 14.
  .global count_loop_twice
  .type count_loop_twice, %function
  .thumb_func
count_loop_twice:
  push    {r4, lr}
  mov     r4, r0
  bl      count_loop
  mov     r0, r4
  bl      count_loop
  pop     {r4, pc}
  .size count_loop_twice, . - count_loop_twice
