// PRIMASK holds SysTick off: with interrupts masked the counter wraps several
// times without the handler running, the tick stays pending (once), and it is
// taken right after cpsie i. Exit 0 when all of that holds.
#include <stdint.h>

#include "board.h"
#include "regs.h"
#include "semihost.h"

#define LOAD 999
#define WRAPS 5

volatile uint32_t primask_ticks;          // handler runs
volatile uint32_t primask_while_masked;   // runs after WRAPS wraps with PRIMASK set
volatile uint32_t primask_pending;        // ICSR.PENDSTSET then
volatile uint32_t primask_after_cpsie;    // runs right after cpsie i
volatile uint32_t primask_unmasked_runs;  // runs during WRAPS more wraps, unmasked

void SysTick_Handler(void) { primask_ticks++; }

// Reading CTRL clears COUNTFLAG, so each set flag is one wrap.
static void wait_wraps(uint32_t n) {
  while (n) {
    if (SYST_CSR & SYST_CSR_COUNTFLAG) n--;
  }
}

static void report(const char* name, uint32_t v) {
  sh_puts(name);
  sh_puts("=");
  sh_put_u32(v);
  sh_puts("\n");
}

int main(void) {
  __asm__ volatile("cpsid i" ::: "memory");
  systick_start(LOAD);
  wait_wraps(WRAPS);
  primask_while_masked = primask_ticks;
  primask_pending = (SCB_ICSR & ICSR_PENDSTSET) != 0;

  uint32_t after;
  __asm__ volatile(
      "cpsie i\n\t"
      "isb\n\t"
      "ldr %0, [%1]\n\t"
      : "=r"(after)
      : "r"(&primask_ticks)
      : "memory");
  primask_after_cpsie = after;

  wait_wraps(WRAPS);
  primask_unmasked_runs = primask_ticks - after;
  SYST_CSR = 0;

  report("while_masked", primask_while_masked);
  report("pending", primask_pending);
  report("after_cpsie", primask_after_cpsie);
  report("unmasked_runs", primask_unmasked_runs);

  if (primask_while_masked != 0) return 2;
  if (!primask_pending) return 3;
  if (primask_after_cpsie != 1) return 4;  // several wraps pend one exception
  if (primask_unmasked_runs != WRAPS) return 5;
  return 0;
}
