// Cortex-M4 core peripherals (ARMv7-M system control space) and core
// intrinsics. Included by the device header after it has defined IRQn_Type
// and the core configuration (__NVIC_PRIO_BITS, __FPU_PRESENT, ...).
//
// On a non-ARM host (host unit tests that only want the arithmetic of the
// HAL headers) the intrinsics become no-ops returning 0, and the bit
// manipulation intrinsics are plain C.
#ifndef CORE_CM4_H
#define CORE_CM4_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define __CORTEX_M (4U)

// ---------------------------------------------------------------------------
// Core configuration the device header must provide
// ---------------------------------------------------------------------------
#ifndef __NVIC_PRIO_BITS
#error "core_cm4.h: include the device header (stm32f4xx.h), which defines __NVIC_PRIO_BITS"
#endif
#ifndef __CM4_REV
#define __CM4_REV 0x0000U
#endif
#ifndef __MPU_PRESENT
#define __MPU_PRESENT 0U
#endif
#ifndef __FPU_PRESENT
#define __FPU_PRESENT 0U
#endif
#ifndef __Vendor_SysTickConfig
#define __Vendor_SysTickConfig 0U
#endif

// 1 when the FPU exists and the compiler generates code for it.
#if (__FPU_PRESENT == 1U) && defined(__ARM_FP)
#define __FPU_USED 1U
#else
#define __FPU_USED 0U
#endif

// ---------------------------------------------------------------------------
// Compiler abstraction
// ---------------------------------------------------------------------------
#ifndef __ASM
#define __ASM __asm
#endif
#ifndef __INLINE
#define __INLINE inline
#endif
#ifndef __STATIC_INLINE
#define __STATIC_INLINE static inline
#endif
#ifndef __STATIC_FORCEINLINE
#define __STATIC_FORCEINLINE __attribute__((always_inline)) static inline
#endif
#ifndef __NO_RETURN
#define __NO_RETURN __attribute__((__noreturn__))
#endif
#ifndef __USED
#define __USED __attribute__((used))
#endif
#ifndef __WEAK
#define __WEAK __attribute__((weak))
#endif
#ifndef __PACKED
#define __PACKED __attribute__((packed, aligned(1)))
#endif
#ifndef __PACKED_STRUCT
#define __PACKED_STRUCT struct __attribute__((packed, aligned(1)))
#endif
#ifndef __ALIGNED
#define __ALIGNED(x) __attribute__((aligned(x)))
#endif
#ifndef __RESTRICT
#define __RESTRICT __restrict
#endif
#ifndef __COMPILER_BARRIER
#define __COMPILER_BARRIER() __ASM volatile("" ::: "memory")
#endif

// Compile-time checks that work in C11 and C++17.
#ifdef __cplusplus
#define CMSIS_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define CMSIS_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
#define CMSIS_CHECK_OFFSET(type, member, offset) \
  CMSIS_STATIC_ASSERT(offsetof(type, member) == (offset), #type "." #member " offset")

// ---------------------------------------------------------------------------
// Access qualifiers
// ---------------------------------------------------------------------------
#ifdef __cplusplus
#define __I volatile  // read only (C++: no const member, keeps the type usable)
#else
#define __I volatile const  // read only
#endif
#define __O volatile          // write only
#define __IO volatile         // read/write
#define __IM volatile const   // read only struct member
#define __OM volatile         // write only struct member
#define __IOM volatile        // read/write struct member

// ---------------------------------------------------------------------------
// Intrinsics
// ---------------------------------------------------------------------------
#if defined(__GNUC__) && defined(__arm__)

__STATIC_FORCEINLINE void __enable_irq(void) { __ASM volatile("cpsie i" ::: "memory"); }
__STATIC_FORCEINLINE void __disable_irq(void) { __ASM volatile("cpsid i" ::: "memory"); }
__STATIC_FORCEINLINE void __enable_fault_irq(void) { __ASM volatile("cpsie f" ::: "memory"); }
__STATIC_FORCEINLINE void __disable_fault_irq(void) { __ASM volatile("cpsid f" ::: "memory"); }

__STATIC_FORCEINLINE uint32_t __get_PRIMASK(void) {
  uint32_t r;
  __ASM volatile("mrs %0, primask" : "=r"(r)::"memory");
  return r;
}
__STATIC_FORCEINLINE void __set_PRIMASK(uint32_t v) {
  __ASM volatile("msr primask, %0" ::"r"(v) : "memory");
}
__STATIC_FORCEINLINE uint32_t __get_FAULTMASK(void) {
  uint32_t r;
  __ASM volatile("mrs %0, faultmask" : "=r"(r)::"memory");
  return r;
}
__STATIC_FORCEINLINE void __set_FAULTMASK(uint32_t v) {
  __ASM volatile("msr faultmask, %0" ::"r"(v) : "memory");
}
__STATIC_FORCEINLINE uint32_t __get_BASEPRI(void) {
  uint32_t r;
  __ASM volatile("mrs %0, basepri" : "=r"(r)::"memory");
  return r;
}
__STATIC_FORCEINLINE void __set_BASEPRI(uint32_t v) {
  __ASM volatile("msr basepri, %0" ::"r"(v) : "memory");
}
// Raises BASEPRI only: a value that would lower the current mask is ignored.
__STATIC_FORCEINLINE void __set_BASEPRI_MAX(uint32_t v) {
  __ASM volatile("msr basepri_max, %0" ::"r"(v) : "memory");
}
__STATIC_FORCEINLINE uint32_t __get_CONTROL(void) {
  uint32_t r;
  __ASM volatile("mrs %0, control" : "=r"(r)::"memory");
  return r;
}
__STATIC_FORCEINLINE void __set_CONTROL(uint32_t v) {
  __ASM volatile("msr control, %0\n\tisb 0xF" ::"r"(v) : "memory");
}
__STATIC_FORCEINLINE uint32_t __get_IPSR(void) {
  uint32_t r;
  __ASM volatile("mrs %0, ipsr" : "=r"(r));
  return r;
}
__STATIC_FORCEINLINE uint32_t __get_APSR(void) {
  uint32_t r;
  __ASM volatile("mrs %0, apsr" : "=r"(r));
  return r;
}
__STATIC_FORCEINLINE uint32_t __get_xPSR(void) {
  uint32_t r;
  __ASM volatile("mrs %0, xpsr" : "=r"(r));
  return r;
}
__STATIC_FORCEINLINE uint32_t __get_MSP(void) {
  uint32_t r;
  __ASM volatile("mrs %0, msp" : "=r"(r));
  return r;
}
__STATIC_FORCEINLINE void __set_MSP(uint32_t v) { __ASM volatile("msr msp, %0" ::"r"(v) :); }
__STATIC_FORCEINLINE uint32_t __get_PSP(void) {
  uint32_t r;
  __ASM volatile("mrs %0, psp" : "=r"(r));
  return r;
}
__STATIC_FORCEINLINE void __set_PSP(uint32_t v) { __ASM volatile("msr psp, %0" ::"r"(v) :); }

__STATIC_FORCEINLINE uint32_t __get_FPSCR(void) {
#if (__FPU_USED == 1U)
  uint32_t r;
  __ASM volatile("vmrs %0, fpscr" : "=r"(r));
  return r;
#else
  return 0U;
#endif
}
__STATIC_FORCEINLINE void __set_FPSCR(uint32_t v) {
#if (__FPU_USED == 1U)
  __ASM volatile("vmsr fpscr, %0" ::"r"(v) : "vfpcc", "memory");
#else
  (void)v;
#endif
}

__STATIC_FORCEINLINE void __NOP(void) { __ASM volatile("nop"); }
__STATIC_FORCEINLINE void __WFI(void) { __ASM volatile("wfi" ::: "memory"); }
__STATIC_FORCEINLINE void __WFE(void) { __ASM volatile("wfe" ::: "memory"); }
__STATIC_FORCEINLINE void __SEV(void) { __ASM volatile("sev"); }
__STATIC_FORCEINLINE void __ISB(void) { __ASM volatile("isb 0xF" ::: "memory"); }
__STATIC_FORCEINLINE void __DSB(void) { __ASM volatile("dsb 0xF" ::: "memory"); }
__STATIC_FORCEINLINE void __DMB(void) { __ASM volatile("dmb 0xF" ::: "memory"); }
#define __BKPT(value) __ASM volatile("bkpt " #value)

__STATIC_FORCEINLINE uint32_t __REV(uint32_t v) { return __builtin_bswap32(v); }
__STATIC_FORCEINLINE uint32_t __REV16(uint32_t v) {
  uint32_t r;
  __ASM("rev16 %0, %1" : "=r"(r) : "r"(v));
  return r;
}
__STATIC_FORCEINLINE int16_t __REVSH(int16_t v) { return (int16_t)__builtin_bswap16((uint16_t)v); }
__STATIC_FORCEINLINE uint32_t __RBIT(uint32_t v) {
  uint32_t r;
  __ASM("rbit %0, %1" : "=r"(r) : "r"(v));
  return r;
}
// Leading zeros; 32 for 0 (the instruction's result, unlike __builtin_clz).
__STATIC_FORCEINLINE uint8_t __CLZ(uint32_t v) {
  uint32_t r;
  __ASM("clz %0, %1" : "=r"(r) : "r"(v));
  return (uint8_t)r;
}

__STATIC_FORCEINLINE uint32_t __LDREXW(volatile uint32_t* addr) {
  uint32_t r;
  __ASM volatile("ldrex %0, %1" : "=r"(r) : "Q"(*addr));
  return r;
}
// 0 when the store happened, 1 when the exclusive monitor was lost.
__STATIC_FORCEINLINE uint32_t __STREXW(uint32_t value, volatile uint32_t* addr) {
  uint32_t r;
  __ASM volatile("strex %0, %2, %1" : "=&r"(r), "=Q"(*addr) : "r"(value));
  return r;
}
__STATIC_FORCEINLINE void __CLREX(void) { __ASM volatile("clrex" ::: "memory"); }

#else  // host build: no core to talk to

__STATIC_INLINE void __enable_irq(void) {}
__STATIC_INLINE void __disable_irq(void) {}
__STATIC_INLINE void __enable_fault_irq(void) {}
__STATIC_INLINE void __disable_fault_irq(void) {}
__STATIC_INLINE uint32_t __get_PRIMASK(void) { return 0U; }
__STATIC_INLINE void __set_PRIMASK(uint32_t v) { (void)v; }
__STATIC_INLINE uint32_t __get_FAULTMASK(void) { return 0U; }
__STATIC_INLINE void __set_FAULTMASK(uint32_t v) { (void)v; }
__STATIC_INLINE uint32_t __get_BASEPRI(void) { return 0U; }
__STATIC_INLINE void __set_BASEPRI(uint32_t v) { (void)v; }
__STATIC_INLINE void __set_BASEPRI_MAX(uint32_t v) { (void)v; }
__STATIC_INLINE uint32_t __get_CONTROL(void) { return 0U; }
__STATIC_INLINE void __set_CONTROL(uint32_t v) { (void)v; }
__STATIC_INLINE uint32_t __get_IPSR(void) { return 0U; }
__STATIC_INLINE uint32_t __get_APSR(void) { return 0U; }
__STATIC_INLINE uint32_t __get_xPSR(void) { return 0U; }
__STATIC_INLINE uint32_t __get_MSP(void) { return 0U; }
__STATIC_INLINE void __set_MSP(uint32_t v) { (void)v; }
__STATIC_INLINE uint32_t __get_PSP(void) { return 0U; }
__STATIC_INLINE void __set_PSP(uint32_t v) { (void)v; }
__STATIC_INLINE uint32_t __get_FPSCR(void) { return 0U; }
__STATIC_INLINE void __set_FPSCR(uint32_t v) { (void)v; }
__STATIC_INLINE void __NOP(void) {}
__STATIC_INLINE void __WFI(void) {}
__STATIC_INLINE void __WFE(void) {}
__STATIC_INLINE void __SEV(void) {}
__STATIC_INLINE void __ISB(void) {}
__STATIC_INLINE void __DSB(void) {}
__STATIC_INLINE void __DMB(void) {}
#define __BKPT(value) ((void)0)

__STATIC_INLINE uint32_t __REV(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00U) | ((v << 8) & 0x00FF0000U) | (v << 24);
}
__STATIC_INLINE uint32_t __REV16(uint32_t v) {
  return ((v >> 8) & 0x00FF00FFU) | ((v << 8) & 0xFF00FF00U);
}
__STATIC_INLINE int16_t __REVSH(int16_t v) {
  uint16_t u = (uint16_t)v;
  return (int16_t)(uint16_t)((u >> 8) | (u << 8));
}
__STATIC_INLINE uint32_t __RBIT(uint32_t v) {
  uint32_t r = 0U;
  for (int i = 0; i < 32; i++) {
    r = (r << 1) | (v & 1U);
    v >>= 1;
  }
  return r;
}
__STATIC_INLINE uint8_t __CLZ(uint32_t v) {
  uint8_t n = 0U;
  while (n < 32U && (v & 0x80000000U) == 0U) {
    v <<= 1;
    n++;
  }
  return n;
}
__STATIC_INLINE uint32_t __LDREXW(volatile uint32_t* addr) { return *addr; }
__STATIC_INLINE uint32_t __STREXW(uint32_t value, volatile uint32_t* addr) {
  *addr = value;
  return 0U;
}
__STATIC_INLINE void __CLREX(void) {}

#endif

__STATIC_INLINE uint32_t __ROR(uint32_t v, uint32_t n) {
  n &= 31U;
  return n == 0U ? v : (v >> n) | (v << (32U - n));
}

// ---------------------------------------------------------------------------
// Register blocks
// ---------------------------------------------------------------------------

// System control block, 0xE000ED00.
typedef struct {
  __IM uint32_t CPUID;   // 0x00 CPUID base
  __IOM uint32_t ICSR;   // 0x04 interrupt control and state
  __IOM uint32_t VTOR;   // 0x08 vector table offset
  __IOM uint32_t AIRCR;  // 0x0C application interrupt and reset control
  __IOM uint32_t SCR;    // 0x10 system control
  __IOM uint32_t CCR;    // 0x14 configuration and control
  union {
    __IOM uint8_t SHP[12];   // 0x18 system handler priorities, one byte per handler 4..15
    __IOM uint32_t SHPR[3];  // 0x18 the same as SHPR1..SHPR3 words
  };
  __IOM uint32_t SHCSR;    // 0x24 system handler control and state
  __IOM uint32_t CFSR;     // 0x28 configurable fault status (MMFSR, BFSR, UFSR)
  __IOM uint32_t HFSR;     // 0x2C HardFault status
  __IOM uint32_t DFSR;     // 0x30 debug fault status
  __IOM uint32_t MMFAR;    // 0x34 MemManage fault address
  __IOM uint32_t BFAR;     // 0x38 BusFault address
  __IOM uint32_t AFSR;     // 0x3C auxiliary fault status
  __IM uint32_t PFR[2];    // 0x40 processor feature
  __IM uint32_t DFR;       // 0x48 debug feature
  __IM uint32_t ADR;       // 0x4C auxiliary feature
  __IM uint32_t MMFR[4];   // 0x50 memory model feature
  __IM uint32_t ISAR[5];   // 0x60 instruction set attributes
  uint32_t RESERVED0[5];   // 0x74
  __IOM uint32_t CPACR;    // 0x88 coprocessor access control
} SCB_Type;

// System control registers outside the SCB block, 0xE000E000.
typedef struct {
  uint32_t RESERVED0[1];  // 0x00
  __IM uint32_t ICTR;     // 0x04 interrupt controller type
  __IOM uint32_t ACTLR;   // 0x08 auxiliary control
} SCnSCB_Type;

// SysTick, 0xE000E010.
typedef struct {
  __IOM uint32_t CTRL;  // 0x00 control and status
  __IOM uint32_t LOAD;  // 0x04 reload value
  __IOM uint32_t VAL;   // 0x08 current value
  __IM uint32_t CALIB;  // 0x0C calibration
} SysTick_Type;

// NVIC, 0xE000E100.
typedef struct {
  __IOM uint32_t ISER[8];  // 0x000 set enable
  uint32_t RESERVED0[24];
  __IOM uint32_t ICER[8];  // 0x080 clear enable
  uint32_t RESERVED1[24];
  __IOM uint32_t ISPR[8];  // 0x100 set pending
  uint32_t RESERVED2[24];
  __IOM uint32_t ICPR[8];  // 0x180 clear pending
  uint32_t RESERVED3[24];
  __IOM uint32_t IABR[8];  // 0x200 active bit
  uint32_t RESERVED4[56];
  __IOM uint8_t IP[240];  // 0x300 priority, one byte per interrupt
  uint32_t RESERVED5[644];
  __OM uint32_t STIR;  // 0xE00 software trigger (0xE000EF00)
} NVIC_Type;

// Memory protection unit, 0xE000ED90.
typedef struct {
  __IM uint32_t TYPE;      // 0x00
  __IOM uint32_t CTRL;     // 0x04
  __IOM uint32_t RNR;      // 0x08 region number
  __IOM uint32_t RBAR;     // 0x0C region base address
  __IOM uint32_t RASR;     // 0x10 region attribute and size
  __IOM uint32_t RBAR_A1;  // 0x14 aliases of RBAR/RASR
  __IOM uint32_t RASR_A1;
  __IOM uint32_t RBAR_A2;
  __IOM uint32_t RASR_A2;
  __IOM uint32_t RBAR_A3;
  __IOM uint32_t RASR_A3;
} MPU_Type;

// Floating point extension, 0xE000EF30.
typedef struct {
  uint32_t RESERVED0[1];   // 0x00
  __IOM uint32_t FPCCR;    // 0x04 context control (0xE000EF34)
  __IOM uint32_t FPCAR;    // 0x08 context address
  __IOM uint32_t FPDSCR;   // 0x0C default status control
  __IM uint32_t MVFR0;     // 0x10 media and FP feature 0
  __IM uint32_t MVFR1;     // 0x14 media and FP feature 1
} FPU_Type;

// Debug control block, 0xE000EDF0.
typedef struct {
  __IOM uint32_t DHCSR;  // 0x00 halting control and status
  __OM uint32_t DCRSR;   // 0x04 core register selector
  __IOM uint32_t DCRDR;  // 0x08 core register data
  __IOM uint32_t DEMCR;  // 0x0C exception and monitor control
} CoreDebug_Type;

// Data watchpoint and trace unit, 0xE0001000 (cycle counter and comparators).
typedef struct {
  __IOM uint32_t CTRL;       // 0x00
  __IOM uint32_t CYCCNT;     // 0x04
  __IOM uint32_t CPICNT;     // 0x08
  __IOM uint32_t EXCCNT;     // 0x0C
  __IOM uint32_t SLEEPCNT;   // 0x10
  __IOM uint32_t LSUCNT;     // 0x14
  __IOM uint32_t FOLDCNT;    // 0x18
  __IM uint32_t PCSR;        // 0x1C
  __IOM uint32_t COMP0;      // 0x20
  __IOM uint32_t MASK0;      // 0x24
  __IOM uint32_t FUNCTION0;  // 0x28
  uint32_t RESERVED0[1];
  __IOM uint32_t COMP1;      // 0x30
  __IOM uint32_t MASK1;
  __IOM uint32_t FUNCTION1;
  uint32_t RESERVED1[1];
  __IOM uint32_t COMP2;      // 0x40
  __IOM uint32_t MASK2;
  __IOM uint32_t FUNCTION2;
  uint32_t RESERVED2[1];
  __IOM uint32_t COMP3;      // 0x50
  __IOM uint32_t MASK3;
  __IOM uint32_t FUNCTION3;
} DWT_Type;

CMSIS_CHECK_OFFSET(SCB_Type, ICSR, 0x04);
CMSIS_CHECK_OFFSET(SCB_Type, VTOR, 0x08);
CMSIS_CHECK_OFFSET(SCB_Type, AIRCR, 0x0C);
CMSIS_CHECK_OFFSET(SCB_Type, SHP, 0x18);
CMSIS_CHECK_OFFSET(SCB_Type, SHPR, 0x18);
CMSIS_CHECK_OFFSET(SCB_Type, SHCSR, 0x24);
CMSIS_CHECK_OFFSET(SCB_Type, CFSR, 0x28);
CMSIS_CHECK_OFFSET(SCB_Type, BFAR, 0x38);
CMSIS_CHECK_OFFSET(SCB_Type, PFR, 0x40);
CMSIS_CHECK_OFFSET(SCB_Type, ISAR, 0x60);
CMSIS_CHECK_OFFSET(SCB_Type, CPACR, 0x88);
CMSIS_CHECK_OFFSET(SCnSCB_Type, ACTLR, 0x08);
CMSIS_CHECK_OFFSET(SysTick_Type, CALIB, 0x0C);
CMSIS_CHECK_OFFSET(NVIC_Type, ICER, 0x080);
CMSIS_CHECK_OFFSET(NVIC_Type, ISPR, 0x100);
CMSIS_CHECK_OFFSET(NVIC_Type, ICPR, 0x180);
CMSIS_CHECK_OFFSET(NVIC_Type, IABR, 0x200);
CMSIS_CHECK_OFFSET(NVIC_Type, IP, 0x300);
CMSIS_CHECK_OFFSET(NVIC_Type, STIR, 0xE00);
CMSIS_CHECK_OFFSET(MPU_Type, RASR, 0x10);
CMSIS_CHECK_OFFSET(FPU_Type, FPCCR, 0x04);
CMSIS_CHECK_OFFSET(FPU_Type, MVFR1, 0x14);
CMSIS_CHECK_OFFSET(DWT_Type, FUNCTION3, 0x58);

// ---------------------------------------------------------------------------
// Bases and instances
// ---------------------------------------------------------------------------
#define SCS_BASE (0xE000E000UL)
#define ITM_BASE (0xE0000000UL)
#define DWT_BASE (0xE0001000UL)
#define TPI_BASE (0xE0040000UL)
#define CoreDebug_BASE (0xE000EDF0UL)
#define SysTick_BASE (SCS_BASE + 0x0010UL)
#define NVIC_BASE (SCS_BASE + 0x0100UL)
#define SCB_BASE (SCS_BASE + 0x0D00UL)
#define MPU_BASE (SCS_BASE + 0x0D90UL)
#define FPU_BASE (SCS_BASE + 0x0F30UL)

#define SCnSCB ((SCnSCB_Type*)SCS_BASE)
#define SCB ((SCB_Type*)SCB_BASE)
#define SysTick ((SysTick_Type*)SysTick_BASE)
#define NVIC ((NVIC_Type*)NVIC_BASE)
#define MPU ((MPU_Type*)MPU_BASE)
#define FPU ((FPU_Type*)FPU_BASE)
#define CoreDebug ((CoreDebug_Type*)CoreDebug_BASE)
#define DWT ((DWT_Type*)DWT_BASE)

// ---------------------------------------------------------------------------
// Register fields
// ---------------------------------------------------------------------------

// SCB CPUID
#define SCB_CPUID_IMPLEMENTER_Pos 24U
#define SCB_CPUID_IMPLEMENTER_Msk (0xFFUL << SCB_CPUID_IMPLEMENTER_Pos)
#define SCB_CPUID_VARIANT_Pos 20U
#define SCB_CPUID_VARIANT_Msk (0xFUL << SCB_CPUID_VARIANT_Pos)
#define SCB_CPUID_ARCHITECTURE_Pos 16U
#define SCB_CPUID_ARCHITECTURE_Msk (0xFUL << SCB_CPUID_ARCHITECTURE_Pos)
#define SCB_CPUID_PARTNO_Pos 4U
#define SCB_CPUID_PARTNO_Msk (0xFFFUL << SCB_CPUID_PARTNO_Pos)
#define SCB_CPUID_REVISION_Pos 0U
#define SCB_CPUID_REVISION_Msk (0xFUL << SCB_CPUID_REVISION_Pos)

// SCB ICSR
#define SCB_ICSR_NMIPENDSET_Pos 31U
#define SCB_ICSR_NMIPENDSET_Msk (1UL << SCB_ICSR_NMIPENDSET_Pos)
#define SCB_ICSR_PENDSVSET_Pos 28U
#define SCB_ICSR_PENDSVSET_Msk (1UL << SCB_ICSR_PENDSVSET_Pos)
#define SCB_ICSR_PENDSVCLR_Pos 27U
#define SCB_ICSR_PENDSVCLR_Msk (1UL << SCB_ICSR_PENDSVCLR_Pos)
#define SCB_ICSR_PENDSTSET_Pos 26U
#define SCB_ICSR_PENDSTSET_Msk (1UL << SCB_ICSR_PENDSTSET_Pos)
#define SCB_ICSR_PENDSTCLR_Pos 25U
#define SCB_ICSR_PENDSTCLR_Msk (1UL << SCB_ICSR_PENDSTCLR_Pos)
#define SCB_ICSR_ISRPREEMPT_Pos 23U
#define SCB_ICSR_ISRPREEMPT_Msk (1UL << SCB_ICSR_ISRPREEMPT_Pos)
#define SCB_ICSR_ISRPENDING_Pos 22U
#define SCB_ICSR_ISRPENDING_Msk (1UL << SCB_ICSR_ISRPENDING_Pos)
#define SCB_ICSR_VECTPENDING_Pos 12U
#define SCB_ICSR_VECTPENDING_Msk (0x1FFUL << SCB_ICSR_VECTPENDING_Pos)
#define SCB_ICSR_RETTOBASE_Pos 11U
#define SCB_ICSR_RETTOBASE_Msk (1UL << SCB_ICSR_RETTOBASE_Pos)
#define SCB_ICSR_VECTACTIVE_Pos 0U
#define SCB_ICSR_VECTACTIVE_Msk (0x1FFUL << SCB_ICSR_VECTACTIVE_Pos)

// SCB VTOR
#define SCB_VTOR_TBLOFF_Pos 7U
#define SCB_VTOR_TBLOFF_Msk (0x1FFFFFFUL << SCB_VTOR_TBLOFF_Pos)

// SCB AIRCR; writes take effect only with VECTKEY in the upper half.
#define SCB_AIRCR_VECTKEY_Pos 16U
#define SCB_AIRCR_VECTKEY_Msk (0xFFFFUL << SCB_AIRCR_VECTKEY_Pos)
#define SCB_AIRCR_VECTKEY_VALUE (0x5FAUL)
#define SCB_AIRCR_VECTKEYSTAT_Pos 16U
#define SCB_AIRCR_VECTKEYSTAT_Msk (0xFFFFUL << SCB_AIRCR_VECTKEYSTAT_Pos)
#define SCB_AIRCR_ENDIANESS_Pos 15U
#define SCB_AIRCR_ENDIANESS_Msk (1UL << SCB_AIRCR_ENDIANESS_Pos)
#define SCB_AIRCR_PRIGROUP_Pos 8U
#define SCB_AIRCR_PRIGROUP_Msk (7UL << SCB_AIRCR_PRIGROUP_Pos)
#define SCB_AIRCR_SYSRESETREQ_Pos 2U
#define SCB_AIRCR_SYSRESETREQ_Msk (1UL << SCB_AIRCR_SYSRESETREQ_Pos)
#define SCB_AIRCR_VECTCLRACTIVE_Pos 1U
#define SCB_AIRCR_VECTCLRACTIVE_Msk (1UL << SCB_AIRCR_VECTCLRACTIVE_Pos)
#define SCB_AIRCR_VECTRESET_Pos 0U
#define SCB_AIRCR_VECTRESET_Msk (1UL << SCB_AIRCR_VECTRESET_Pos)

// SCB SCR
#define SCB_SCR_SEVONPEND_Pos 4U
#define SCB_SCR_SEVONPEND_Msk (1UL << SCB_SCR_SEVONPEND_Pos)
#define SCB_SCR_SLEEPDEEP_Pos 2U
#define SCB_SCR_SLEEPDEEP_Msk (1UL << SCB_SCR_SLEEPDEEP_Pos)
#define SCB_SCR_SLEEPONEXIT_Pos 1U
#define SCB_SCR_SLEEPONEXIT_Msk (1UL << SCB_SCR_SLEEPONEXIT_Pos)

// SCB CCR
#define SCB_CCR_STKALIGN_Pos 9U
#define SCB_CCR_STKALIGN_Msk (1UL << SCB_CCR_STKALIGN_Pos)
#define SCB_CCR_BFHFNMIGN_Pos 8U
#define SCB_CCR_BFHFNMIGN_Msk (1UL << SCB_CCR_BFHFNMIGN_Pos)
#define SCB_CCR_DIV_0_TRP_Pos 4U
#define SCB_CCR_DIV_0_TRP_Msk (1UL << SCB_CCR_DIV_0_TRP_Pos)
#define SCB_CCR_UNALIGN_TRP_Pos 3U
#define SCB_CCR_UNALIGN_TRP_Msk (1UL << SCB_CCR_UNALIGN_TRP_Pos)
#define SCB_CCR_USERSETMPEND_Pos 1U
#define SCB_CCR_USERSETMPEND_Msk (1UL << SCB_CCR_USERSETMPEND_Pos)
#define SCB_CCR_NONBASETHRDENA_Pos 0U
#define SCB_CCR_NONBASETHRDENA_Msk (1UL << SCB_CCR_NONBASETHRDENA_Pos)

// SCB SHCSR
#define SCB_SHCSR_USGFAULTENA_Pos 18U
#define SCB_SHCSR_USGFAULTENA_Msk (1UL << SCB_SHCSR_USGFAULTENA_Pos)
#define SCB_SHCSR_BUSFAULTENA_Pos 17U
#define SCB_SHCSR_BUSFAULTENA_Msk (1UL << SCB_SHCSR_BUSFAULTENA_Pos)
#define SCB_SHCSR_MEMFAULTENA_Pos 16U
#define SCB_SHCSR_MEMFAULTENA_Msk (1UL << SCB_SHCSR_MEMFAULTENA_Pos)
#define SCB_SHCSR_SVCALLPENDED_Pos 15U
#define SCB_SHCSR_SVCALLPENDED_Msk (1UL << SCB_SHCSR_SVCALLPENDED_Pos)
#define SCB_SHCSR_BUSFAULTPENDED_Pos 14U
#define SCB_SHCSR_BUSFAULTPENDED_Msk (1UL << SCB_SHCSR_BUSFAULTPENDED_Pos)
#define SCB_SHCSR_MEMFAULTPENDED_Pos 13U
#define SCB_SHCSR_MEMFAULTPENDED_Msk (1UL << SCB_SHCSR_MEMFAULTPENDED_Pos)
#define SCB_SHCSR_USGFAULTPENDED_Pos 12U
#define SCB_SHCSR_USGFAULTPENDED_Msk (1UL << SCB_SHCSR_USGFAULTPENDED_Pos)
#define SCB_SHCSR_SYSTICKACT_Pos 11U
#define SCB_SHCSR_SYSTICKACT_Msk (1UL << SCB_SHCSR_SYSTICKACT_Pos)
#define SCB_SHCSR_PENDSVACT_Pos 10U
#define SCB_SHCSR_PENDSVACT_Msk (1UL << SCB_SHCSR_PENDSVACT_Pos)
#define SCB_SHCSR_MONITORACT_Pos 8U
#define SCB_SHCSR_MONITORACT_Msk (1UL << SCB_SHCSR_MONITORACT_Pos)
#define SCB_SHCSR_SVCALLACT_Pos 7U
#define SCB_SHCSR_SVCALLACT_Msk (1UL << SCB_SHCSR_SVCALLACT_Pos)
#define SCB_SHCSR_USGFAULTACT_Pos 3U
#define SCB_SHCSR_USGFAULTACT_Msk (1UL << SCB_SHCSR_USGFAULTACT_Pos)
#define SCB_SHCSR_BUSFAULTACT_Pos 1U
#define SCB_SHCSR_BUSFAULTACT_Msk (1UL << SCB_SHCSR_BUSFAULTACT_Pos)
#define SCB_SHCSR_MEMFAULTACT_Pos 0U
#define SCB_SHCSR_MEMFAULTACT_Msk (1UL << SCB_SHCSR_MEMFAULTACT_Pos)

// SCB CFSR: UFSR [31:16], BFSR [15:8], MMFSR [7:0]
#define SCB_CFSR_USGFAULTSR_Pos 16U
#define SCB_CFSR_USGFAULTSR_Msk (0xFFFFUL << SCB_CFSR_USGFAULTSR_Pos)
#define SCB_CFSR_BUSFAULTSR_Pos 8U
#define SCB_CFSR_BUSFAULTSR_Msk (0xFFUL << SCB_CFSR_BUSFAULTSR_Pos)
#define SCB_CFSR_MEMFAULTSR_Pos 0U
#define SCB_CFSR_MEMFAULTSR_Msk (0xFFUL << SCB_CFSR_MEMFAULTSR_Pos)
#define SCB_CFSR_IACCVIOL_Pos 0U
#define SCB_CFSR_IACCVIOL_Msk (1UL << SCB_CFSR_IACCVIOL_Pos)
#define SCB_CFSR_DACCVIOL_Pos 1U
#define SCB_CFSR_DACCVIOL_Msk (1UL << SCB_CFSR_DACCVIOL_Pos)
#define SCB_CFSR_MUNSTKERR_Pos 3U
#define SCB_CFSR_MUNSTKERR_Msk (1UL << SCB_CFSR_MUNSTKERR_Pos)
#define SCB_CFSR_MSTKERR_Pos 4U
#define SCB_CFSR_MSTKERR_Msk (1UL << SCB_CFSR_MSTKERR_Pos)
#define SCB_CFSR_MLSPERR_Pos 5U
#define SCB_CFSR_MLSPERR_Msk (1UL << SCB_CFSR_MLSPERR_Pos)
#define SCB_CFSR_MMARVALID_Pos 7U
#define SCB_CFSR_MMARVALID_Msk (1UL << SCB_CFSR_MMARVALID_Pos)
#define SCB_CFSR_IBUSERR_Pos 8U
#define SCB_CFSR_IBUSERR_Msk (1UL << SCB_CFSR_IBUSERR_Pos)
#define SCB_CFSR_PRECISERR_Pos 9U
#define SCB_CFSR_PRECISERR_Msk (1UL << SCB_CFSR_PRECISERR_Pos)
#define SCB_CFSR_IMPRECISERR_Pos 10U
#define SCB_CFSR_IMPRECISERR_Msk (1UL << SCB_CFSR_IMPRECISERR_Pos)
#define SCB_CFSR_UNSTKERR_Pos 11U
#define SCB_CFSR_UNSTKERR_Msk (1UL << SCB_CFSR_UNSTKERR_Pos)
#define SCB_CFSR_STKERR_Pos 12U
#define SCB_CFSR_STKERR_Msk (1UL << SCB_CFSR_STKERR_Pos)
#define SCB_CFSR_LSPERR_Pos 13U
#define SCB_CFSR_LSPERR_Msk (1UL << SCB_CFSR_LSPERR_Pos)
#define SCB_CFSR_BFARVALID_Pos 15U
#define SCB_CFSR_BFARVALID_Msk (1UL << SCB_CFSR_BFARVALID_Pos)
#define SCB_CFSR_UNDEFINSTR_Pos 16U
#define SCB_CFSR_UNDEFINSTR_Msk (1UL << SCB_CFSR_UNDEFINSTR_Pos)
#define SCB_CFSR_INVSTATE_Pos 17U
#define SCB_CFSR_INVSTATE_Msk (1UL << SCB_CFSR_INVSTATE_Pos)
#define SCB_CFSR_INVPC_Pos 18U
#define SCB_CFSR_INVPC_Msk (1UL << SCB_CFSR_INVPC_Pos)
#define SCB_CFSR_NOCP_Pos 19U
#define SCB_CFSR_NOCP_Msk (1UL << SCB_CFSR_NOCP_Pos)
#define SCB_CFSR_UNALIGNED_Pos 24U
#define SCB_CFSR_UNALIGNED_Msk (1UL << SCB_CFSR_UNALIGNED_Pos)
#define SCB_CFSR_DIVBYZERO_Pos 25U
#define SCB_CFSR_DIVBYZERO_Msk (1UL << SCB_CFSR_DIVBYZERO_Pos)

// SCB HFSR
#define SCB_HFSR_DEBUGEVT_Pos 31U
#define SCB_HFSR_DEBUGEVT_Msk (1UL << SCB_HFSR_DEBUGEVT_Pos)
#define SCB_HFSR_FORCED_Pos 30U
#define SCB_HFSR_FORCED_Msk (1UL << SCB_HFSR_FORCED_Pos)
#define SCB_HFSR_VECTTBL_Pos 1U
#define SCB_HFSR_VECTTBL_Msk (1UL << SCB_HFSR_VECTTBL_Pos)

// SCB DFSR
#define SCB_DFSR_EXTERNAL_Pos 4U
#define SCB_DFSR_EXTERNAL_Msk (1UL << SCB_DFSR_EXTERNAL_Pos)
#define SCB_DFSR_VCATCH_Pos 3U
#define SCB_DFSR_VCATCH_Msk (1UL << SCB_DFSR_VCATCH_Pos)
#define SCB_DFSR_DWTTRAP_Pos 2U
#define SCB_DFSR_DWTTRAP_Msk (1UL << SCB_DFSR_DWTTRAP_Pos)
#define SCB_DFSR_BKPT_Pos 1U
#define SCB_DFSR_BKPT_Msk (1UL << SCB_DFSR_BKPT_Pos)
#define SCB_DFSR_HALTED_Pos 0U
#define SCB_DFSR_HALTED_Msk (1UL << SCB_DFSR_HALTED_Pos)

// SCB CPACR: CP10 and CP11 (the FPU), two bits each: 0 denied, 1 privileged, 3 full.
#define SCB_CPACR_CP10_Pos 20U
#define SCB_CPACR_CP10_Msk (3UL << SCB_CPACR_CP10_Pos)
#define SCB_CPACR_CP11_Pos 22U
#define SCB_CPACR_CP11_Msk (3UL << SCB_CPACR_CP11_Pos)
#define SCB_CPACR_CP10_FULL (3UL << SCB_CPACR_CP10_Pos)
#define SCB_CPACR_CP11_FULL (3UL << SCB_CPACR_CP11_Pos)

// SCnSCB ICTR, ACTLR
#define SCnSCB_ICTR_INTLINESNUM_Pos 0U
#define SCnSCB_ICTR_INTLINESNUM_Msk (0xFUL << SCnSCB_ICTR_INTLINESNUM_Pos)
#define SCnSCB_ACTLR_DISOOFP_Pos 9U
#define SCnSCB_ACTLR_DISOOFP_Msk (1UL << SCnSCB_ACTLR_DISOOFP_Pos)
#define SCnSCB_ACTLR_DISFPCA_Pos 8U
#define SCnSCB_ACTLR_DISFPCA_Msk (1UL << SCnSCB_ACTLR_DISFPCA_Pos)
#define SCnSCB_ACTLR_DISFOLD_Pos 2U
#define SCnSCB_ACTLR_DISFOLD_Msk (1UL << SCnSCB_ACTLR_DISFOLD_Pos)
#define SCnSCB_ACTLR_DISDEFWBUF_Pos 1U
#define SCnSCB_ACTLR_DISDEFWBUF_Msk (1UL << SCnSCB_ACTLR_DISDEFWBUF_Pos)
#define SCnSCB_ACTLR_DISMCYCINT_Pos 0U
#define SCnSCB_ACTLR_DISMCYCINT_Msk (1UL << SCnSCB_ACTLR_DISMCYCINT_Pos)

// SysTick
#define SysTick_CTRL_COUNTFLAG_Pos 16U
#define SysTick_CTRL_COUNTFLAG_Msk (1UL << SysTick_CTRL_COUNTFLAG_Pos)
#define SysTick_CTRL_CLKSOURCE_Pos 2U  // 1: processor clock, 0: external (HCLK/8)
#define SysTick_CTRL_CLKSOURCE_Msk (1UL << SysTick_CTRL_CLKSOURCE_Pos)
#define SysTick_CTRL_TICKINT_Pos 1U
#define SysTick_CTRL_TICKINT_Msk (1UL << SysTick_CTRL_TICKINT_Pos)
#define SysTick_CTRL_ENABLE_Pos 0U
#define SysTick_CTRL_ENABLE_Msk (1UL << SysTick_CTRL_ENABLE_Pos)
#define SysTick_LOAD_RELOAD_Pos 0U
#define SysTick_LOAD_RELOAD_Msk (0xFFFFFFUL << SysTick_LOAD_RELOAD_Pos)
#define SysTick_VAL_CURRENT_Pos 0U
#define SysTick_VAL_CURRENT_Msk (0xFFFFFFUL << SysTick_VAL_CURRENT_Pos)
#define SysTick_CALIB_NOREF_Pos 31U
#define SysTick_CALIB_NOREF_Msk (1UL << SysTick_CALIB_NOREF_Pos)
#define SysTick_CALIB_SKEW_Pos 30U
#define SysTick_CALIB_SKEW_Msk (1UL << SysTick_CALIB_SKEW_Pos)
#define SysTick_CALIB_TENMS_Pos 0U
#define SysTick_CALIB_TENMS_Msk (0xFFFFFFUL << SysTick_CALIB_TENMS_Pos)

// NVIC STIR
#define NVIC_STIR_INTID_Pos 0U
#define NVIC_STIR_INTID_Msk (0x1FFUL << NVIC_STIR_INTID_Pos)

// MPU
#define MPU_TYPE_IREGION_Pos 16U
#define MPU_TYPE_IREGION_Msk (0xFFUL << MPU_TYPE_IREGION_Pos)
#define MPU_TYPE_DREGION_Pos 8U
#define MPU_TYPE_DREGION_Msk (0xFFUL << MPU_TYPE_DREGION_Pos)
#define MPU_TYPE_SEPARATE_Pos 0U
#define MPU_TYPE_SEPARATE_Msk (1UL << MPU_TYPE_SEPARATE_Pos)
#define MPU_CTRL_PRIVDEFENA_Pos 2U
#define MPU_CTRL_PRIVDEFENA_Msk (1UL << MPU_CTRL_PRIVDEFENA_Pos)
#define MPU_CTRL_HFNMIENA_Pos 1U
#define MPU_CTRL_HFNMIENA_Msk (1UL << MPU_CTRL_HFNMIENA_Pos)
#define MPU_CTRL_ENABLE_Pos 0U
#define MPU_CTRL_ENABLE_Msk (1UL << MPU_CTRL_ENABLE_Pos)
#define MPU_RNR_REGION_Pos 0U
#define MPU_RNR_REGION_Msk (0xFFUL << MPU_RNR_REGION_Pos)
#define MPU_RBAR_ADDR_Pos 5U
#define MPU_RBAR_ADDR_Msk (0x7FFFFFFUL << MPU_RBAR_ADDR_Pos)
#define MPU_RBAR_VALID_Pos 4U
#define MPU_RBAR_VALID_Msk (1UL << MPU_RBAR_VALID_Pos)
#define MPU_RBAR_REGION_Pos 0U
#define MPU_RBAR_REGION_Msk (0xFUL << MPU_RBAR_REGION_Pos)
#define MPU_RASR_ATTRS_Pos 16U
#define MPU_RASR_ATTRS_Msk (0xFFFFUL << MPU_RASR_ATTRS_Pos)
#define MPU_RASR_XN_Pos 28U
#define MPU_RASR_XN_Msk (1UL << MPU_RASR_XN_Pos)
#define MPU_RASR_AP_Pos 24U
#define MPU_RASR_AP_Msk (7UL << MPU_RASR_AP_Pos)
#define MPU_RASR_TEX_Pos 19U
#define MPU_RASR_TEX_Msk (7UL << MPU_RASR_TEX_Pos)
#define MPU_RASR_S_Pos 18U
#define MPU_RASR_S_Msk (1UL << MPU_RASR_S_Pos)
#define MPU_RASR_C_Pos 17U
#define MPU_RASR_C_Msk (1UL << MPU_RASR_C_Pos)
#define MPU_RASR_B_Pos 16U
#define MPU_RASR_B_Msk (1UL << MPU_RASR_B_Pos)
#define MPU_RASR_SRD_Pos 8U
#define MPU_RASR_SRD_Msk (0xFFUL << MPU_RASR_SRD_Pos)
#define MPU_RASR_SIZE_Pos 1U
#define MPU_RASR_SIZE_Msk (0x1FUL << MPU_RASR_SIZE_Pos)
#define MPU_RASR_ENABLE_Pos 0U
#define MPU_RASR_ENABLE_Msk (1UL << MPU_RASR_ENABLE_Pos)

// FPU
#define FPU_FPCCR_ASPEN_Pos 31U
#define FPU_FPCCR_ASPEN_Msk (1UL << FPU_FPCCR_ASPEN_Pos)
#define FPU_FPCCR_LSPEN_Pos 30U
#define FPU_FPCCR_LSPEN_Msk (1UL << FPU_FPCCR_LSPEN_Pos)
#define FPU_FPCCR_MONRDY_Pos 8U
#define FPU_FPCCR_MONRDY_Msk (1UL << FPU_FPCCR_MONRDY_Pos)
#define FPU_FPCCR_BFRDY_Pos 6U
#define FPU_FPCCR_BFRDY_Msk (1UL << FPU_FPCCR_BFRDY_Pos)
#define FPU_FPCCR_MMRDY_Pos 5U
#define FPU_FPCCR_MMRDY_Msk (1UL << FPU_FPCCR_MMRDY_Pos)
#define FPU_FPCCR_HFRDY_Pos 4U
#define FPU_FPCCR_HFRDY_Msk (1UL << FPU_FPCCR_HFRDY_Pos)
#define FPU_FPCCR_THREAD_Pos 3U
#define FPU_FPCCR_THREAD_Msk (1UL << FPU_FPCCR_THREAD_Pos)
#define FPU_FPCCR_USER_Pos 1U
#define FPU_FPCCR_USER_Msk (1UL << FPU_FPCCR_USER_Pos)
#define FPU_FPCCR_LSPACT_Pos 0U
#define FPU_FPCCR_LSPACT_Msk (1UL << FPU_FPCCR_LSPACT_Pos)
#define FPU_FPCAR_ADDRESS_Pos 3U
#define FPU_FPCAR_ADDRESS_Msk (0x1FFFFFFFUL << FPU_FPCAR_ADDRESS_Pos)
#define FPU_FPDSCR_AHP_Pos 26U
#define FPU_FPDSCR_AHP_Msk (1UL << FPU_FPDSCR_AHP_Pos)
#define FPU_FPDSCR_DN_Pos 25U
#define FPU_FPDSCR_DN_Msk (1UL << FPU_FPDSCR_DN_Pos)
#define FPU_FPDSCR_FZ_Pos 24U
#define FPU_FPDSCR_FZ_Msk (1UL << FPU_FPDSCR_FZ_Pos)
#define FPU_FPDSCR_RMode_Pos 22U
#define FPU_FPDSCR_RMode_Msk (3UL << FPU_FPDSCR_RMode_Pos)

// CoreDebug
#define CoreDebug_DHCSR_C_DEBUGEN_Pos 0U
#define CoreDebug_DHCSR_C_DEBUGEN_Msk (1UL << CoreDebug_DHCSR_C_DEBUGEN_Pos)
#define CoreDebug_DEMCR_TRCENA_Pos 24U  // enables DWT and ITM
#define CoreDebug_DEMCR_TRCENA_Msk (1UL << CoreDebug_DEMCR_TRCENA_Pos)

// DWT
#define DWT_CTRL_NUMCOMP_Pos 28U
#define DWT_CTRL_NUMCOMP_Msk (0xFUL << DWT_CTRL_NUMCOMP_Pos)
#define DWT_CTRL_NOCYCCNT_Pos 25U
#define DWT_CTRL_NOCYCCNT_Msk (1UL << DWT_CTRL_NOCYCCNT_Pos)
#define DWT_CTRL_CYCCNTENA_Pos 0U
#define DWT_CTRL_CYCCNTENA_Msk (1UL << DWT_CTRL_CYCCNTENA_Pos)

// ---------------------------------------------------------------------------
// NVIC and system handler functions
// ---------------------------------------------------------------------------

// PRIGROUP (0..7): bits [PRIGROUP:0] of a priority byte are the subpriority.
__STATIC_INLINE void NVIC_SetPriorityGrouping(uint32_t PriorityGroup) {
  uint32_t reg = SCB->AIRCR;
  reg &= ~((uint32_t)(SCB_AIRCR_VECTKEY_Msk | SCB_AIRCR_PRIGROUP_Msk));
  reg |= (uint32_t)(SCB_AIRCR_VECTKEY_VALUE << SCB_AIRCR_VECTKEY_Pos) |
         ((PriorityGroup & 7UL) << SCB_AIRCR_PRIGROUP_Pos);
  SCB->AIRCR = reg;
}

__STATIC_INLINE uint32_t NVIC_GetPriorityGrouping(void) {
  return (uint32_t)((SCB->AIRCR & SCB_AIRCR_PRIGROUP_Msk) >> SCB_AIRCR_PRIGROUP_Pos);
}

// Device interrupts only (IRQn >= 0); a core exception number is ignored.
__STATIC_INLINE void NVIC_EnableIRQ(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    __COMPILER_BARRIER();
    NVIC->ISER[((uint32_t)IRQn) >> 5] = 1UL << (((uint32_t)IRQn) & 0x1FUL);
    __COMPILER_BARRIER();
  }
}

__STATIC_INLINE uint32_t NVIC_GetEnableIRQ(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    return (NVIC->ISER[((uint32_t)IRQn) >> 5] >> (((uint32_t)IRQn) & 0x1FUL)) & 1UL;
  }
  return 0U;
}

// Returns with the interrupt disabled: the write has completed and later
// instructions see it.
__STATIC_INLINE void NVIC_DisableIRQ(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    NVIC->ICER[((uint32_t)IRQn) >> 5] = 1UL << (((uint32_t)IRQn) & 0x1FUL);
    __DSB();
    __ISB();
  }
}

__STATIC_INLINE uint32_t NVIC_GetPendingIRQ(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    return (NVIC->ISPR[((uint32_t)IRQn) >> 5] >> (((uint32_t)IRQn) & 0x1FUL)) & 1UL;
  }
  return 0U;
}

__STATIC_INLINE void NVIC_SetPendingIRQ(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    NVIC->ISPR[((uint32_t)IRQn) >> 5] = 1UL << (((uint32_t)IRQn) & 0x1FUL);
  }
}

__STATIC_INLINE void NVIC_ClearPendingIRQ(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    NVIC->ICPR[((uint32_t)IRQn) >> 5] = 1UL << (((uint32_t)IRQn) & 0x1FUL);
  }
}

__STATIC_INLINE uint32_t NVIC_GetActive(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    return (NVIC->IABR[((uint32_t)IRQn) >> 5] >> (((uint32_t)IRQn) & 0x1FUL)) & 1UL;
  }
  return 0U;
}

// priority: 0 .. (1 << __NVIC_PRIO_BITS) - 1, stored in the implemented
// (top) bits of the priority byte. Negative IRQn: system handlers 4..15
// through SHP[0..11].
__STATIC_INLINE void NVIC_SetPriority(IRQn_Type IRQn, uint32_t priority) {
  uint8_t value = (uint8_t)((priority << (8U - __NVIC_PRIO_BITS)) & 0xFFUL);
  if ((int32_t)IRQn >= 0) {
    NVIC->IP[(uint32_t)IRQn] = value;
  } else {
    SCB->SHP[(((uint32_t)IRQn) & 0xFUL) - 4UL] = value;
  }
}

__STATIC_INLINE uint32_t NVIC_GetPriority(IRQn_Type IRQn) {
  if ((int32_t)IRQn >= 0) {
    return (uint32_t)NVIC->IP[(uint32_t)IRQn] >> (8U - __NVIC_PRIO_BITS);
  }
  return (uint32_t)SCB->SHP[(((uint32_t)IRQn) & 0xFUL) - 4UL] >> (8U - __NVIC_PRIO_BITS);
}

// Of the __NVIC_PRIO_BITS implemented bits, those above bit PRIGROUP hold the
// preemption priority, the rest the subpriority.
__STATIC_INLINE uint32_t NVIC_PreemptBits_(uint32_t group) {
  uint32_t above = 7UL - (group & 7UL);
  return above > (uint32_t)__NVIC_PRIO_BITS ? (uint32_t)__NVIC_PRIO_BITS : above;
}

__STATIC_INLINE uint32_t NVIC_EncodePriority(uint32_t PriorityGroup, uint32_t PreemptPriority,
                                             uint32_t SubPriority) {
  uint32_t preempt_bits = NVIC_PreemptBits_(PriorityGroup);
  uint32_t sub_bits = (uint32_t)__NVIC_PRIO_BITS - preempt_bits;
  return ((PreemptPriority & ((1UL << preempt_bits) - 1UL)) << sub_bits) |
         (SubPriority & ((1UL << sub_bits) - 1UL));
}

__STATIC_INLINE void NVIC_DecodePriority(uint32_t Priority, uint32_t PriorityGroup,
                                         uint32_t* const pPreemptPriority,
                                         uint32_t* const pSubPriority) {
  uint32_t preempt_bits = NVIC_PreemptBits_(PriorityGroup);
  uint32_t sub_bits = (uint32_t)__NVIC_PRIO_BITS - preempt_bits;
  *pPreemptPriority = (Priority >> sub_bits) & ((1UL << preempt_bits) - 1UL);
  *pSubPriority = Priority & ((1UL << sub_bits) - 1UL);
}

// Vector table entries through VTOR (the table must be in RAM to change one).
__STATIC_INLINE void NVIC_SetVector(IRQn_Type IRQn, uint32_t vector) {
  uint32_t* table = (uint32_t*)(uintptr_t)SCB->VTOR;
  table[(int32_t)IRQn + 16] = vector;
  __DSB();
}

__STATIC_INLINE uint32_t NVIC_GetVector(IRQn_Type IRQn) {
  const uint32_t* table = (const uint32_t*)(uintptr_t)SCB->VTOR;
  return table[(int32_t)IRQn + 16];
}

// Requests a system reset, keeping the priority grouping; does not return.
__NO_RETURN __STATIC_INLINE void NVIC_SystemReset(void) {
  __DSB();
  SCB->AIRCR = (uint32_t)((SCB_AIRCR_VECTKEY_VALUE << SCB_AIRCR_VECTKEY_Pos) |
                          (SCB->AIRCR & SCB_AIRCR_PRIGROUP_Msk) | SCB_AIRCR_SYSRESETREQ_Msk);
  __DSB();
  for (;;) {
    __NOP();
  }
}

#if (__Vendor_SysTickConfig == 0U)
// SysTick interrupt every `ticks` processor clocks, at the lowest priority.
// Returns 1 (and changes nothing) when ticks - 1 does not fit the 24-bit reload.
__STATIC_INLINE uint32_t SysTick_Config(uint32_t ticks) {
  if ((ticks - 1UL) > SysTick_LOAD_RELOAD_Msk) {
    return 1UL;
  }
  SysTick->LOAD = (uint32_t)(ticks - 1UL);
  NVIC_SetPriority(SysTick_IRQn, (1UL << __NVIC_PRIO_BITS) - 1UL);
  SysTick->VAL = 0UL;
  SysTick->CTRL = SysTick_CTRL_CLKSOURCE_Msk | SysTick_CTRL_TICKINT_Msk | SysTick_CTRL_ENABLE_Msk;
  return 0UL;
}
#endif

#ifdef __cplusplus
}
#endif

#endif  // CORE_CM4_H
