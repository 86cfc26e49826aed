// Benchmark load: 84 MHz, SysTick every 1 ms, main computing without pause
// (single-precision FPU arithmetic, integer mixing and soft-double calls),
// so that the simulator's raw instruction rate is what gets measured.
#include <stdint.h>

#include "board.h"

volatile uint32_t ms_ticks;
volatile uint32_t checksum;

void SysTick_Handler(void) { ms_ticks++; }

int main(void) {
  clock_84mhz();
  systick_start(HCLK_84MHZ / 1000 - 1);
  float acc = 0.0f;
  double slow = 0.0;
  uint32_t crc = 0xFFFFFFFFu;
  for (uint32_t i = 0;; ++i) {
    acc = acc * 0.999f + (float)(i & 1023) * 0.5f;
    crc ^= i;
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    if ((i & 63) == 0) slow += (double)acc / 3.0;
    checksum = crc ^ (uint32_t)acc ^ (uint32_t)slow;
  }
}
