// Benchmark load: 84 MHz, SysTick every 1 ms, main polling the tick counter
// forever and counting the changes it sees.
#include <stdint.h>

#include "board.h"

volatile uint32_t ms_ticks;
volatile uint32_t wakeups;

void SysTick_Handler(void) { ms_ticks++; }

int main(void) {
  clock_84mhz();
  systick_start(HCLK_84MHZ / 1000 - 1);
  for (;;) {
    const uint32_t t = ms_ticks;
    while (ms_ticks == t) {
    }
    wakeups++;
  }
}
