// An FP instruction while CPACR still denies CP10/CP11: UsageFault (NOCP),
// escalated to HardFault. The handler records the fault, grants the FPU and
// returns, so the instruction runs again and succeeds. Exit 0 when CFSR.NOCP
// and HFSR.FORCED were set, the stacked PC was the FP instruction and the
// retried computation gave its result.
#include <stdint.h>

#include "regs.h"
#include "semihost.h"

volatile uint32_t hardfaults;
volatile uint32_t seen_cfsr;
volatile uint32_t seen_hfsr;
volatile uint32_t fault_pc;  // stacked return address
extern const char fp_insn[];

// The FPU stays off after reset (the default SystemInit grants it).
void SystemInit(void) {}

__attribute__((used)) static void hardfault_record(const uint32_t* frame) {
  hardfaults++;
  seen_cfsr = SCB_CFSR;
  seen_hfsr = SCB_HFSR;
  fault_pc = frame[6];
  SCB_CFSR = seen_cfsr;  // write one to clear
  SCB_HFSR = seen_hfsr;
  SCB_CPACR |= CPACR_CP10_CP11_FULL;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
}

// Passes the exception frame to hardfault_record, which returns through the
// EXC_RETURN still in lr.
__attribute__((naked)) void HardFault_Handler(void) {
  __asm__ volatile(
      "tst   lr, #4\n\t"
      "ite   eq\n\t"
      "mrseq r0, msp\n\t"
      "mrsne r0, psp\n\t"
      "b     hardfault_record\n\t");
}

int main(void) {
  uint32_t bits;
  __asm__ volatile(
      ".global fp_insn\n"
      "fp_insn:\n\t"
      "vmov.f32 s0, #1.5\n\t"
      "vadd.f32 s0, s0, s0\n\t"
      "vmov     %0, s0\n\t"
      : "=r"(bits)
      :
      : "s0");

  sh_puts("CFSR=");
  sh_put_hex(seen_cfsr);
  sh_puts(" HFSR=");
  sh_put_hex(seen_hfsr);
  sh_puts(" PC=");
  sh_put_hex(fault_pc);
  sh_puts("\n");

  if (hardfaults != 1) return 2;
  if (!(seen_cfsr & CFSR_NOCP)) return 3;
  if (!(seen_hfsr & HFSR_FORCED)) return 4;
  if (fault_pc != (uint32_t)fp_insn) return 5;
  if (bits != 0x40400000u) return 6;  // 3.0f
  return 0;
}
