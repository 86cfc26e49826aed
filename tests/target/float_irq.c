// The same float/double/SIMD computation twice: once undisturbed, once with
// SysTick interrupts landing every few hundred cycles, their handler
// trashing every register the exception frame saves (float_irq_tick.S).
// Bit-identical results show the core saves and restores the basic and
// extended frames (r0-r3, r12, NZCV/Q/GE, S0-S15, FPSCR) correctly.
#include <math.h>
#include <stdint.h>

#include "board.h"
#include "regs.h"
#include "semihost.h"

#define SAMPLES 1536
// Odd reload: ticks land at a different point of the loop each time.
#define TICK_LOAD 733

struct sample {
  float f;
  uint32_t fpscr;  // cumulative exception flags raised by this step
  double d;
  uint32_t simd;
  uint32_t apsr;  // N Z C V Q and GE after the integer step
};

static struct sample quiet[SAMPLES];
static struct sample ticked[SAMPLES];
volatile uint32_t irq_ticks;  // counted by SysTick_Handler

static uint32_t fpscr_take_flags(void) {
  uint32_t v;
  __asm__ volatile("vmrs %0, fpscr" : "=r"(v));
  __asm__ volatile("vmsr fpscr, %0" ::"r"(v & ~0x9Fu));
  return v;
}

// Byte-lane adds and subtracts whose GE results feed SEL; an interrupt
// between the two must leave GE intact.
static uint32_t simd_step(uint32_t a, uint32_t b, uint32_t* apsr) {
  uint32_t s, d, r, flags;
  for (int k = 0; k < 12; k++) {
    __asm__ volatile(
        "uadd8 %0, %3, %4\n\t"
        "sel   %1, %0, %4\n\t"
        "usub8 %2, %1, %3\n\t"
        "sel   %0, %2, %1\n\t"
        : "=&r"(s), "=&r"(d), "=&r"(r)
        : "r"(a), "r"(b));
    a = s ^ (a >> 3) ^ (b << 5);
    b = b * 2654435761u + d;
  }
  // Flags set well before they are read: Q from a saturating add, NZCV
  // from a compare, GE from a byte-lane subtract.
  __asm__ volatile(
      "msr   APSR_nzcvq, %3\n\t"
      "qadd  %0, %1, %2\n\t"
      "usub8 %0, %1, %2\n\t"
      "cmp   %1, %2\n\t"
      "add   %0, %1, %2, ror #7\n\t"
      "eor   %0, %0, %2\n\t"
      "mrs   %1, apsr\n\t"
      : "=&r"(r), "+r"(a)
      : "r"(b), "r"(0)
      : "cc");
  flags = a & 0xF80F0000u;
  *apsr = flags;
  return r ^ b;
}

static void compute(struct sample* out) {
  float facc = 0.25f;
  double dacc = 1.0;
  uint32_t w = 0x12345678u;
  fpscr_take_flags();
  for (int i = 0; i < SAMPLES; i++) {
    const float x = (float)i * 0.0137f + 0.01f;
    const float a = sinf(x) * sqrtf(x) + expf(-x * 0.25f) / (1.0f + x * x);
    facc = facc * 0.96875f + a;
    if (facc > 3.0f) facc -= 2.5f;
    facc += cosf(facc) * 0.001f;
    out[i].f = facc;
    out[i].fpscr = fpscr_take_flags();

    // Double precision runs through the soft-float routines: long carry
    // chains in integer registers.
    dacc = dacc * 1.0000001 + (double)a / 7.0;
    if (dacc > 40.0) dacc = dacc / 3.0 - (double)i * 1e-3;
    out[i].d = dacc;

    w = simd_step(w, (uint32_t)i * 0x01010101u + (uint32_t)(facc * 1000.0f), &out[i].apsr);
    out[i].simd = w;
  }
}

int main(void) {
  compute(quiet);

  irq_ticks = 0;
  systick_start(TICK_LOAD);
  compute(ticked);
  SYST_CSR = 0;

  sh_puts("float_irq: ");
  sh_put_u32(irq_ticks);
  sh_puts(" ticks\n");

  const uint32_t* q = (const uint32_t*)quiet;
  const uint32_t* t = (const uint32_t*)ticked;
  const uint32_t words = SAMPLES * sizeof(struct sample) / sizeof(uint32_t);
  for (uint32_t i = 0; i < words; i++) {
    if (q[i] != t[i]) {
      sh_puts("float_irq: mismatch in sample ");
      sh_put_u32(i / (sizeof(struct sample) / 4));
      sh_puts(" word ");
      sh_put_u32(i % (sizeof(struct sample) / 4));
      sh_puts(": ");
      sh_put_hex(q[i]);
      sh_puts(" vs ");
      sh_put_hex(t[i]);
      sh_puts("\n");
      return 1;
    }
  }
  sh_puts("float_irq: results identical\n");
  return 0;
}
