// A loop that never leaves an IT block: ITETE EQ, whose first slot jumps
// back (MOV PC) over the other three, so each pass runs slots 2-4 (NE, EQ,
// NE) and the IT instruction again. A jump out of an IT block before its
// last slot is unpredictable on the chip; the emulator keeps the IT state
// across an indirect one, and whatever stops the run must keep it too:
// with Z set, only r2 counts.
  .syntax unified
  .thumb

  .text
  .global it_open_loop
  .type it_open_loop, %function
  .thumb_func
it_open_loop:
  movs    r1, #0
  movs    r2, #0
  movs    r3, #0
  adr     r4, it_open_slots
  cmp     r0, r0                  // Z = 1
  b.n     it_open_enter
  .p2align 2
it_open_slots:
  .hword  0x3101                  // slot 2 (NE): add r1, #1, skipped
  .hword  0x3201                  // slot 3 (EQ): add r2, #1
  .hword  0x3301                  // slot 4 (NE): add r3, #1, skipped
it_open_enter:
  .hword  0xbf0b                  // itete eq
  .hword  0x46a7                  // slot 1 (EQ): mov pc, r4
  .size it_open_loop, . - it_open_loop
