// Core registers the core behaviour images use beyond regs.h (ARMv7-M
// architecture: system control block, FPU context control, debug units).
// Usable from C and from assembly.
#pragma once

// Unsigned constants in C; the assembler has no suffixes.
#ifdef __ASSEMBLER__
#define CORE_U(x) x
#else
#define CORE_U(x) x##u
#endif

#define CORE_ICSR_ADDR CORE_U(0xE000ED04)
#define CORE_ICSR_PENDSVSET (CORE_U(1) << 28)
#define CORE_ICSR_PENDSTSET (CORE_U(1) << 26)

#define CORE_SYST_CSR_ADDR CORE_U(0xE000E010)
#define CORE_SYST_CSR_COUNTFLAG (CORE_U(1) << 16)

// FP context control, address and default status control.
#define CORE_FPCCR_ADDR CORE_U(0xE000EF34)
#define CORE_FPCAR_ADDR CORE_U(0xE000EF38)
#define CORE_FPDSCR_ADDR CORE_U(0xE000EF3C)
#define CORE_FPCCR_ASPEN (CORE_U(1) << 31)
#define CORE_FPCCR_LSPEN (CORE_U(1) << 30)
#define CORE_FPCCR_LSPACT (CORE_U(1) << 0)
// FPSCR / FPDSCR mode bits: AHP 26, DN 25, FZ 24, RMode 23:22.
#define CORE_FPSCR_MODE_MASK (CORE_U(0x1F) << 22)
#define CORE_FPSCR_FZ (CORE_U(1) << 24)
#define CORE_FPSCR_RMODE_RZ (CORE_U(3) << 22)

// Debug exception and monitor control; the DWT cycle counter.
#define CORE_DEMCR_ADDR CORE_U(0xE000EDFC)
#define CORE_DEMCR_TRCENA (CORE_U(1) << 24)
#define CORE_DWT_CTRL_ADDR CORE_U(0xE0001000)
#define CORE_DWT_CYCCNT_ADDR CORE_U(0xE0001004)
#define CORE_DWT_CTRL_CYCCNTENA (CORE_U(1) << 0)

#ifndef __ASSEMBLER__
#include <stdint.h>

#define CORE_REG32(addr) (*(volatile uint32_t*)(addr))
#define CORE_FPCCR CORE_REG32(CORE_FPCCR_ADDR)
#define CORE_FPDSCR CORE_REG32(CORE_FPDSCR_ADDR)
#define CORE_DEMCR CORE_REG32(CORE_DEMCR_ADDR)
#define CORE_DWT_CTRL CORE_REG32(CORE_DWT_CTRL_ADDR)
#define CORE_DWT_CYCCNT CORE_REG32(CORE_DWT_CYCCNT_ADDR)
#endif
