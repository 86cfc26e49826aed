// Register addresses for the assembler sources of the timing images, as plain
// numbers (regs.h gives the same registers to C).
#pragma once

#define DWT_CYCCNT_ADDR 0xE0001004
#define SYST_CVR_ADDR 0xE000E018
#define SCB_ICSR_ADDR 0xE000ED04
#define GPIOA_BSRR_ADDR 0x40020018

// Declares a global Thumb function.
.macro FUNC name
  .global \name
  .type \name, %function
  .thumb_func
\name:
.endm
