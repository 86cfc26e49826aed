// The accesses the DWT comparator of dwt_watch.c watches, each followed by
// a label: DebugMonitor, pended by a matching access, is taken before the
// next instruction, so its stacked return address is one of these labels.
// Writes first (four words, one byte inside the word), then reads, then a
// write and a read of the next word, which no comparator matches.
  .syntax unified
  .thumb

  .text
  .global dwt_access_sequence
  .type dwt_access_sequence, %function
  .thumb_func
// r0: the watched word; the word after it is a neighbour.
dwt_access_sequence:
  movs    r1, #1
  str     r1, [r0]
  .global dwt_after_w0
dwt_after_w0:
  adds    r1, #1
  str     r1, [r0]
  .global dwt_after_w1
dwt_after_w1:
  adds    r1, #1
  str     r1, [r0]
  .global dwt_after_w2
dwt_after_w2:
  adds    r1, #1
  str     r1, [r0]
  .global dwt_after_w3
dwt_after_w3:
  strb    r1, [r0, #2]
  .global dwt_after_w4
dwt_after_w4:
  ldr     r2, [r0]
  .global dwt_after_r0
dwt_after_r0:
  ldrh    r2, [r0, #2]
  .global dwt_after_r1
dwt_after_r1:
  ldrb    r2, [r0, #3]
  .global dwt_after_r2
dwt_after_r2:
  str     r1, [r0, #4]            // the neighbour: outside the range
  ldr     r2, [r0, #4]
  nop
  bx      lr
  .size dwt_access_sequence, . - dwt_access_sequence

  .global DebugMon_Handler
  .type DebugMon_Handler, %function
  .thumb_func
// The frame is on MSP (the thread runs on it): pass it to the C side.
DebugMon_Handler:
  mov     r0, sp
  b       dwt_monitor
  .size DebugMon_Handler, . - DebugMon_Handler
