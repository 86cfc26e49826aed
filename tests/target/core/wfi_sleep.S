// WFI with SysTick due in 10 ms (160000 cycles of HSI 16 MHz): first with
// PRIMASK clear (the core sleeps until the tick and takes it), then with
// PRIMASK set (it wakes when the tick pends, the handler waits for cpsie i).
// Records the tick count, COUNTFLAG, ICSR and DWT.CYCCNT at each point.
#include "core_regs.h"

  .syntax unified
  .thumb

  .text
  .global wfi_sequence
  .type wfi_sequence, %function
  .thumb_func
wfi_sequence:
  push    {r4-r7, lr}
  ldr     r4, =CORE_SYST_CSR_ADDR
  ldr     r5, =wfi_ticks
  ldr     r6, =wfi_seen
  ldr     r7, =CORE_DWT_CYCCNT_ADDR
  ldr     r0, =159999
  str     r0, [r4, #4]            // RVR: a tick every 160000 cycles
  movs    r0, #0
  str     r0, [r4, #8]            // CVR cleared
  movs    r0, #7                  // CLKSOURCE (processor) | TICKINT | ENABLE
  ldr     r1, [r7]
  str     r1, [r6, #0]            // [0] CYCCNT as SysTick starts
wfi_systick_on:
  str     r0, [r4]

  // PRIMASK clear: sleeps until the tick, whose handler runs before the
  // instruction after WFI.
  wfi
wfi_woke:
  ldr     r1, [r7]
  str     r1, [r6, #4]            // [1] CYCCNT after WFI
  ldr     r1, [r5]
  str     r1, [r6, #8]            // [2] ticks after WFI
  ldr     r1, [r4]
  str     r1, [r6, #12]           // [3] SysTick CSR (COUNTFLAG) after WFI

  // PRIMASK set: wakes when the next tick pends, the handler not yet run.
  cpsid   i
  wfi
wfi_masked_woke:
  ldr     r1, [r7]
  str     r1, [r6, #16]           // [4] CYCCNT after the masked WFI
  ldr     r1, [r5]
  str     r1, [r6, #20]           // [5] ticks after the masked WFI
  ldr     r2, =CORE_ICSR_ADDR
  ldr     r1, [r2]
  str     r1, [r6, #24]           // [6] ICSR (PENDSTSET) after the masked WFI
  cpsie   i
  isb
wfi_unmasked:
  ldr     r1, [r5]
  str     r1, [r6, #28]           // [7] ticks right after cpsie i

  movs    r0, #0
  str     r0, [r4]                // SysTick off
  pop     {r4-r7, pc}
  .ltorg
  .size wfi_sequence, . - wfi_sequence
