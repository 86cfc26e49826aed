// Benchmark load: 84 MHz, SysTick every 1 ms, main computing without pause
// (single-precision FPU arithmetic, integer mixing and soft-double calls),
// so that the simulator's raw instruction rate is what gets measured. The
// work comes in rounds of one function call that touches only SRAM, so that
// the bench can run the same rounds on the bare CPU emulator for reference.
#include <stdint.h>

#include "board.h"

volatile uint32_t ms_ticks;
volatile uint32_t checksum;
volatile uint32_t bench_rounds;  // calls of bench_round completed

static float acc = 0.0f;
static double slow = 0.0;
static uint32_t crc = 0xFFFFFFFFu;
static uint32_t i;

void SysTick_Handler(void) { ms_ticks++; }

// 1024 passes of the mix (a multiple of 64: the same soft-double calls each
// round).
__attribute__((noinline)) void bench_round(void) {
  for (uint32_t n = 0; n < 1024; ++n, ++i) {
    acc = acc * 0.999f + (float)(i & 1023) * 0.5f;
    crc ^= i;
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    if ((i & 63) == 0) slow += (double)acc / 3.0;
    checksum = crc ^ (uint32_t)acc ^ (uint32_t)slow;
  }
}

int main(void) {
  clock_84mhz();
  systick_start(HCLK_84MHZ / 1000 - 1);
  for (;;) {
    bench_round();
    bench_rounds++;
  }
}
