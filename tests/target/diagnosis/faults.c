// One fault per image (FAULT_KIND), raised on the line marked "fault:" of a
// function that main calls on the line marked "call:", so that the stacked
// PC and LR of the fault's frame point at known source lines.
//   bus       a load where the chip has nothing: BusFault, escalated
//   undef     UDF with the UsageFault handler enabled: UsageFault itself
//   bkpt      BKPT with no debugger: a debug event, HardFault
//   nocp      an FP instruction while CPACR denies the FPU: NOCP, escalated
//   lockup    the bus fault, and another one in the HardFault handler
//   stuck     no fault: main accesses two RCC registers at the labels
//             device_store and device_load, then waits forever with
//             interrupts masked
#include <stdint.h>

#include "regs.h"

#define KIND_BUS 1
#define KIND_UNDEF 2
#define KIND_BKPT 3
#define KIND_NOCP 4
#define KIND_LOCKUP 5
#define KIND_STUCK 6

#define SHCSR_USGFAULTENA (1u << 18)

// Volatile: read at run time, so the image keeps them for the tests.
const volatile uint32_t nothing_there = 0x60000040u;
volatile uint32_t sink;

__attribute__((noinline)) void raise_fault(void) {
#if FAULT_KIND == KIND_BUS || FAULT_KIND == KIND_LOCKUP
  sink = *(volatile const uint32_t*)nothing_there;  // fault: load
#elif FAULT_KIND == KIND_UNDEF
  __asm__ volatile("udf #0");  // fault: udf
#elif FAULT_KIND == KIND_BKPT
  __asm__ volatile("bkpt #1");  // fault: bkpt
#elif FAULT_KIND == KIND_NOCP
  __asm__ volatile("vmov s0, %0" : : "r"(sink) : "s0");  // fault: vmov
#endif
  sink = 2;
}

#if FAULT_KIND == KIND_NOCP
// The FPU stays off after reset (the default SystemInit grants it).
void SystemInit(void) {}
#endif

#if FAULT_KIND == KIND_LOCKUP
void HardFault_Handler(void) {
  sink = *(volatile const uint32_t*)(nothing_there + 4);
  for (;;) {
  }
}
#endif

int main(void) {
#if FAULT_KIND == KIND_UNDEF
  SCB_SHCSR |= SHCSR_USGFAULTENA;
#endif
#if FAULT_KIND == KIND_STUCK
  __asm__ volatile(
      "  .global device_store\n"
      "  .global device_load\n"
      "device_store:\n"
      "  str r0, [%0, #0x30]\n"  // RCC.AHB1ENR
      "device_load:\n"
      "  ldr.w r0, [%0, #0x74]\n"  // RCC.CSR
      :
      : "r"(0x40023800u)
      : "r0", "memory");
  __asm__ volatile("cpsid i");
  for (;;) {
  }
#endif
  raise_fault();  // call: main
  return 0;
}
