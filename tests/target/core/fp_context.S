// Floating-point context across an exception. The thread loads S0-S15 with
// a pattern, reads CONTROL, sets FPDSCR to round-towards-zero with
// flush-to-zero, fills the stack below SP with 0xA5A5A5A5 and pends PendSV.
// The handler records, before any FP instruction, EXC_RETURN, its frame
// address, FPCCR, FPCAR and, in an FP frame, its S0-S15/FPSCR slots; then,
// after its first FP instruction, FPCCR and the slots again; then divides 1 by 3 and
// reads FPSCR, and clobbers S0-S15 before returning. Back in the thread,
// S0-S15 and FPSCR are recorded and 1 / 3 divided again.
#include "core_regs.h"

#define FILL 0xA5A5A5A5
#define FILL_BYTES 0x80

  .syntax unified
  .thumb

  .text
  .global fp_context_run
  .type fp_context_run, %function
  .thumb_func
fp_context_run:
  push    {r4-r7, lr}
  ldr     r0, =fp_thread_pattern
  vldmia  r0, {s0-s15}            // the thread's FP context
  mrs     r1, control
  ldr     r2, =fp_control_after_fp
  str     r1, [r2]
  vmrs    r1, fpscr
  ldr     r2, =fp_thread_fpscr_before
  str     r1, [r2]

  ldr     r2, =CORE_FPDSCR_ADDR
  ldr     r1, =(CORE_FPSCR_RMODE_RZ | CORE_FPSCR_FZ)
  str     r1, [r2]

  // The frame goes below SP: fill that area first.
  mov     r2, sp
  sub     r3, r2, #FILL_BYTES
  ldr     r1, =FILL
1:
  str     r1, [r3], #4
  cmp     r3, r2
  bne     1b

  ldr     r2, =CORE_ICSR_ADDR
  ldr     r1, =CORE_ICSR_PENDSVSET
  str     r1, [r2]
  dsb
  isb
fp_thread_back:
  ldr     r0, =fp_thread_after
  vstmia  r0, {s0-s15}
  vmrs    r1, fpscr
  ldr     r2, =fp_thread_fpscr_after
  str     r1, [r2]
  vmov.f32 s0, #1.0
  vmov.f32 s1, #3.0
  vdiv.f32 s2, s0, s1
  ldr     r2, =fp_thread_third
  vstr    s2, [r2]
  pop     {r4-r7, pc}
  .ltorg
  .size fp_context_run, . - fp_context_run

  .global PendSV_Handler
  .type PendSV_Handler, %function
  .thumb_func
PendSV_Handler:
  // No FP instruction before the records below.
  ldr     r0, =fp_exc_return
  str     lr, [r0]
  mov     r3, sp                  // the frame (the thread runs on MSP)
  ldr     r0, =fp_frame
  str     r3, [r0]
  ldr     r2, =CORE_FPCCR_ADDR
  ldr     r1, [r2]
  ldr     r0, =fp_fpccr_at_entry
  str     r1, [r0]
  ldr     r1, [r2, #4]            // FPCAR
  ldr     r0, =fp_fpcar_at_entry
  str     r1, [r0]
  tst     lr, #0x10               // EXC_RETURN bit 4 clear: an FP frame
  bne     3f
  add     r0, r3, #0x20           // its S0-S15 and FPSCR slots
  ldr     r1, =fp_slots_at_entry
  bl      copy17
3:

  vmov.f32 s0, #2.0               // the handler's first FP instruction

  ldr     r2, =CORE_FPCCR_ADDR
  ldr     r1, [r2]
  ldr     r0, =fp_fpccr_after_fp
  str     r1, [r0]
  ldr     r0, =fp_exc_return
  ldr     r0, [r0]
  tst     r0, #0x10
  bne     4f
  add     r0, r3, #0x20
  ldr     r1, =fp_slots_after_fp
  bl      copy17
4:

  vmov.f32 s1, #1.0
  vmov.f32 s2, #3.0
  vdiv.f32 s3, s1, s2
  ldr     r0, =fp_handler_third
  vstr    s3, [r0]
  vmrs    r1, fpscr
  ldr     r0, =fp_handler_fpscr
  str     r1, [r0]

  ldr     r0, =fp_handler_clobber
  vldmia  r0, {s0-s15}
  ldr     r0, =fp_exc_return
  ldr     lr, [r0]
  bx      lr
  .ltorg
  .size PendSV_Handler, . - PendSV_Handler

  // Copies 17 words from [r0] to [r1] with integer loads (uses r0, r1, r2,
  // r12; keeps r3).
  .type copy17, %function
  .thumb_func
copy17:
  movs    r2, #17
2:
  ldr     r12, [r0], #4
  str     r12, [r1], #4
  subs    r2, r2, #1
  bne     2b
  bx      lr
  .size copy17, . - copy17

  .section .rodata.fp_context_patterns, "a"
  .balign 4
  .global fp_thread_pattern
fp_thread_pattern:
  .word 0x3f800001, 0x40000002, 0x40400003, 0x40800004
  .word 0xc0a00005, 0x40c00006, 0x40e00007, 0x41000008
  .word 0x41100009, 0xc120000a, 0x4130000b, 0x4140000c
  .word 0x4150000d, 0x4160000e, 0xc170000f, 0x41800010
fp_handler_clobber:
  .word 0x7fc00001, 0xffffffff, 0x00800000, 0x80000001
  .word 0x00000000, 0x00000000, 0x7f800000, 0xbf800000
  .word 0x00000001, 0xdeadbeef, 0x4b000000, 0xcafef00d
  .word 0x80000000, 0x7f7fffff, 0x12345678, 0x5a5a5a5a
