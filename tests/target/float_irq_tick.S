// SysTick handler for float_irq: counts, then trashes every register that
// the hardware stacks (r0-r3, r12, APSR flags, S0-S15, FPSCR). Using the FPU
// here also triggers the lazy save of the interrupted FP context.
  .syntax unified
  .thumb

  .text
  .global SysTick_Handler
  .type SysTick_Handler, %function
  .thumb_func
SysTick_Handler:
  ldr     r0, =irq_ticks
  ldr     r1, [r0]
  adds    r1, r1, #1
  str     r1, [r0]

  ldr     r2, =clobber_pattern
  vldmia  r2, {s0-s15}
  mvn     r3, #0
  vmsr    fpscr, r3               // flush-to-zero, default NaN, round to zero, all flags
  vadd.f32 s0, s1, s2
  vdiv.f32 s3, s4, s5
  msr     APSR_nzcvqg, r3          // N Z C V Q and all four GE bits
  mov     r0, r3
  mov     r1, r3
  mov     r2, r3
  mov     r12, r3
  bx      lr
  .ltorg
  .size SysTick_Handler, . - SysTick_Handler

  .section .rodata.clobber_pattern, "a"
  .balign 4
clobber_pattern:
  .word 0x7fc00001, 0xffffffff, 0x00800000, 0x80000001
  .word 0x3f800000, 0x00000000, 0x7f800000, 0xbf800000
  .word 0x00000001, 0xdeadbeef, 0x4b000000, 0xcafef00d
  .word 0x80000000, 0x7f7fffff, 0x12345678, 0xa5a5a5a5
