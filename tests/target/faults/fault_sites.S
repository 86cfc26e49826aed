// The instructions the fault cases execute, each at a global label
// <routine>_site so that a test can compare the stacked return address with
// it, and the handlers the cases install in the RAM vector table.
  .syntax unified
  .thumb
  .text

  // A leaf routine whose faulting instruction is labelled.
  .macro routine name
  .global \name
  .global \name\()_site
  .type \name, %function
  .thumb_func
\name:
  .endm

// ---- multi-word and exclusive accesses: r0 is the address -------------------

  routine load_multiple
load_multiple_site:
  ldmia   r0!, {r1, r2}
  adds    r0, r1, r2
  bx      lr

  routine store_multiple_db
  movs    r1, #1
  movs    r2, #2
store_multiple_db_site:
  stmdb   r0!, {r1, r2}
  bx      lr

  routine load_double
load_double_site:
  ldrd    r2, r3, [r0, #8]
  adds    r0, r2, r3
  bx      lr

  routine store_double
  movs    r2, #3
  movs    r3, #4
store_double_site:
  strd    r2, r3, [r0], #8
  bx      lr

  routine load_exclusive
load_exclusive_site:
  ldrex   r1, [r0]
  mov     r0, r1
  bx      lr

  routine store_exclusive
  movs    r1, #5
store_exclusive_site:
  strex   r2, r1, [r0]
  mov     r0, r2
  bx      lr

  routine load_exclusive_half
load_exclusive_half_site:
  ldrexh  r1, [r0]
  mov     r0, r1
  bx      lr

  // Conditional: skipped by its IT block when r1 is 0.
  routine load_multiple_if
  cmp     r1, #0
  it      ne
load_multiple_if_site:
  ldmne   r0, {r0, r1}
  bx      lr

  // The base computed in the block: r0 + 2.
  routine load_multiple_offset
  adds    r0, r0, #2
load_multiple_offset_site:
  ldm     r0, {r1, r2}
  adds    r0, r1, r2
  bx      lr

  // The same in an IT block, when r1 is not 0.
  routine load_multiple_offset_if
  cmp     r1, #0
  itt     ne
  addne   r0, r0, #2
load_multiple_offset_if_site:
  ldmne   r0, {r0, r1}
  bx      lr

  // The address copied and stepped by a word before the access.
  routine load_multiple_copied
  mov     r3, r0
  adds    r3, #4
load_multiple_copied_site:
  ldm     r3, {r1, r2}
  adds    r0, r1, r2
  bx      lr

  // The address from a literal: 2 bytes into word 1 of literal_words, or
  // word 1 itself.
  routine load_multiple_literal
  ldr     r3, =literal_words + 6
load_multiple_literal_site:
  ldm     r3, {r1, r2}
  adds    r0, r1, r2
  bx      lr

  routine load_multiple_literal_aligned
  ldr     r3, =literal_words + 4
  ldm     r3, {r1, r2}
  adds    r0, r1, r2
  bx      lr
  .ltorg

  .data
  .balign 8
  .global literal_words
literal_words:
  .word   10, 20, 30, 40
  .text

// ---- single accesses: r0 is a word-aligned address --------------------------

  routine load_word
  adds    r0, #1
load_word_site:
  ldr     r0, [r0]
  bx      lr

  routine load_half
load_half_site:
  ldrh.w  r0, [r0, #3]
  bx      lr

  routine store_word
  movs    r1, #6
  movs    r2, #2
store_word_site:
  str     r1, [r0, r2]
  bx      lr

  routine store_half
  movs    r1, #7
  adds    r0, #1
store_half_site:
  strh    r1, [r0]
  bx      lr

  // A literal one byte past a word boundary.
  routine load_literal
load_literal_site:
  ldr.w   r0, [pc, #1]
  bx      lr
  .align  2
  .word   0x44332211
  .word   0x88776655

// ---- divides: r0 / r1 -------------------------------------------------------

  routine signed_divide
signed_divide_site:
  sdiv    r0, r0, r1
  bx      lr

  routine unsigned_divide
unsigned_divide_site:
  udiv    r0, r0, r1
  bx      lr

  // r0 / r1 when r2 is not 0, else r0.
  routine divide_if
  cmp     r2, #0
  it      ne
divide_if_site:
  udivne  r0, r0, r1
  bx      lr

// ---- branches to an address with bit 0 clear --------------------------------

  routine branch_even
  ldr     r0, =branch_even_site
  bx      r0
branch_even_site:
  nop
  bx      lr

  routine call_even
  push    {lr}
  ldr     r0, =call_even_site
  blx     r0
  pop     {pc}
call_even_site:
  bx      lr

  routine pop_even
  push    {lr}
  ldr     r0, =pop_even_site
  push    {r0}
  pop     {pc}
pop_even_site:
  pop     {pc}

  routine load_pc_even
  push    {lr}
  ldr     pc, =load_pc_even_site
load_pc_even_site:
  pop     {pc}

  .ltorg

// ---- branches to where nothing executes -------------------------------------

  // To r0.
  routine branch_to
branch_to_site:
  bx      r0

  // Where they go: the System and Peripheral regions (execute never), and an EXC_RETURN
  // value taken as an address in Thread mode.
  .global system_region, peripheral_region, exc_return_address
  .set    system_region, 0xE0000000
  .set    peripheral_region, 0x40020000
  .set    exc_return_address, 0xFFFFFFF8

// ---- stack pointers: r0 is the new stack pointer ---------------------------

  // SVC with MSP = r0 (the caller's MSP back in r0 if it returns).
  routine svc_on_msp
  mov     r1, sp
  mov     sp, r0
svc_on_msp_site:
  svc     #0
  mov     sp, r1
  bx      lr

  // SVC in Thread mode on the process stack, PSP = r0, with r1 in r0.
  routine svc_on_psp
  msr     psp, r0
  mov     r0, r1
  mrs     r3, control
  orr     r2, r3, #2
  msr     control, r2
  isb
svc_on_psp_site:
  svc     #0
  msr     control, r3
  isb
  bx      lr

  // UDF with MSP = r0.
  routine udf_on_msp
  mov     sp, r0
udf_on_msp_site:
  udf     #0
  bx      lr

// ---- SVC from Thread mode ---------------------------------------------------

  routine call_svc
  push    {r4, lr}
call_svc_site:
  svc     #0
  pop     {r4, pc}

// ---- handlers the cases install ---------------------------------------------
// Each takes its argument from the r0 of its frame: what the interrupted code
// had in r0.

  // Returns with EXC_RETURN = r0 (frame on MSP).
  routine handler_returns_r0
  mrs     r1, msp
  ldr     r0, [r1]
handler_returns_r0_site:
  bx      r0

  // Returns normally after setting PSP to r0 (frame on PSP).
  routine handler_moves_psp
  mrs     r1, psp
  ldr     r0, [r1]
  msr     psp, r0
handler_moves_psp_site:
  bx      lr

  // Returns normally after writing the IPSR field of its frame (on MSP)
  // with r0.
  routine handler_sets_frame_ipsr
  mrs     r2, msp
  ldr     r0, [r2]
  ldr     r1, [r2, #28]
  bfi     r1, r0, #0, #9
  str     r1, [r2, #28]
handler_sets_frame_ipsr_site:
  bx      lr

  // Pends PendSV, which pre-empts it with r0 as this handler's frame has it.
  routine handler_pends_pendsv
  mrs     r1, msp
  ldr     r0, [r1]
  ldr     r2, =0xE000ED04
  mov     r3, #0x10000000
  str     r3, [r2]
  dsb
  isb
  bx      lr

  // The vector entry of the handler the cases tag with bit 0 clear.
  routine plain_handler
plain_handler_site:
  nop
  bx      lr

  .ltorg

// ---- the fault handlers ----------------------------------------------------

  // HardFault, MemManage, BusFault, UsageFault: on a stack of their own
  // (the faulting one may be unusable), record_fault(msp, psp, lr).
  .global fault_entry
  .type fault_entry, %function
  .thumb_func
fault_entry:
  mrs     r0, msp
  mrs     r1, psp
  mov     r2, lr
  ldr     r3, =fault_stack + 1024
  mov     sp, r3
  bl      record_fault
  b       .

  .ltorg

  .global HardFault_Handler, MemManage_Handler, BusFault_Handler, UsageFault_Handler
  .thumb_set HardFault_Handler, fault_entry
  .thumb_set MemManage_Handler, fault_entry
  .thumb_set BusFault_Handler, fault_entry
  .thumb_set UsageFault_Handler, fault_entry
