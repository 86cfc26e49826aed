// IT blocks whose outcome is known for r0 = 1, one label per instruction so
// that a test can follow the PC step by step. Returns r1 + r2 + r3 + r4 + r5.
  .syntax unified
  .thumb

  .text
  .global it_blocks
  .type it_blocks, %function
  .thumb_func
it_blocks:
  push    {r4, r5, lr}
  movs    r1, #0
  movs    r2, #0
  movs    r3, #0
  movs    r4, #0
  movs    r5, #0

  // ITE: the then-instruction runs, the else-instruction is skipped.
it_ite_cmp:
  cmp     r0, #1
it_ite:
  ite     eq
it_ite_then:
  moveq   r1, #10
it_ite_else:
  movne   r1, #20
it_ite_after:
  adds    r2, r1, #1              // 11

  // ITETE, mixed conditions and a 32-bit instruction inside.
it_itete_cmp:
  cmp     r0, #1
it_itete:
  itete   eq
it_itete_1:
  moveq   r3, #1                  // runs
it_itete_2:
  movne   r3, #2                  // skipped
it_itete_3:
  addeq.w r4, r3, #0x100          // runs: 0x101
it_itete_4:
  movne   r4, #3                  // skipped

  // ITTTT whose second instruction changes the flags: the last two are
  // skipped although they share the block's condition.
it_itttt_cmp:
  cmp     r0, #1
it_itttt:
  itttt   eq
it_itttt_1:
  addeq   r5, r5, #1              // runs: 1
it_itttt_2:
  cmpeq   r0, #2                  // runs: Z clear from here
it_itttt_3:
  addeq   r5, r5, #2              // skipped
it_itttt_4:
  moveq   r1, #99                 // skipped

  // An IT block ending in a conditional branch that is taken...
it_branch_cmp:
  cmp     r0, #1
it_branch:
  itt     eq
it_branch_add:
  addeq   r2, r2, #1              // 12
it_branch_b:
  beq     it_branch_target
it_branch_skipped:
  movs    r2, #0                  // jumped over
it_branch_target:
  // ... and one ending in a branch that is skipped.
  cmp     r0, #1
it_nobranch:
  ite     eq
it_nobranch_add:
  addeq   r3, r3, #4              // 5
it_nobranch_b:
  bne     it_nobranch_target
it_nobranch_next:
  adds    r0, r1, r2
it_nobranch_target:
  adds    r0, r0, r3
  adds    r0, r0, r4
  adds    r0, r0, r5
it_end:
  pop     {r4, r5, pc}
  .size it_blocks, . - it_blocks
