// FP context images: the FPU on and FPCCR set before any FP instruction to
// FP_FPCCR (ASPEN and LSPEN, or ASPEN alone, or neither); then
// fp_context_run (fp_context.S) once.
#include <stdint.h>

#include "core_regs.h"
#include "regs.h"

void fp_context_run(void);

volatile uint32_t fp_fpccr_written;
volatile uint32_t fp_control_after_fp;     // CONTROL after the thread's FP instructions
volatile uint32_t fp_thread_fpscr_before;  // FPSCR of the thread before PendSV
volatile uint32_t fp_exc_return;           // LR at PendSV entry
volatile uint32_t fp_frame;                // SP at PendSV entry
volatile uint32_t fp_fpccr_at_entry;
volatile uint32_t fp_fpcar_at_entry;
volatile uint32_t fp_slots_at_entry[17];   // frame + 0x20: S0-S15, FPSCR
volatile uint32_t fp_fpccr_after_fp;       // after the handler's first FP instruction
volatile uint32_t fp_slots_after_fp[17];
volatile uint32_t fp_handler_fpscr;
volatile uint32_t fp_handler_third;        // 1.0f / 3.0f in the handler
volatile uint32_t fp_thread_after[16];     // S0-S15 back in the thread
volatile uint32_t fp_thread_fpscr_after;
volatile uint32_t fp_thread_third;         // 1.0f / 3.0f back in the thread

void SystemInit(void) {
  SCB_CPACR |= CPACR_CP10_CP11_FULL;
  CORE_FPCCR = FP_FPCCR;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
  fp_fpccr_written = CORE_FPCCR;
}

int main(void) {
  fp_context_run();
  return 0;
}
