// Stand-in firmware for make run: 84 MHz, SysTick 1 ms, and a line on
// USART2 every 100 ms, forever.
#include <stdint.h>

#include "board.h"

volatile uint32_t ms_ticks;
volatile uint32_t tenths;  // lines printed

void SysTick_Handler(void) { ms_ticks++; }

// "f411sim demo: S.T00 s\r\n" for t tenths of a second.
static void print_time(uint32_t t) {
  char digits[10];
  int n = 0;
  uint32_t s = t / 10;
  do {
    digits[n++] = (char)('0' + s % 10);
    s /= 10;
  } while (s);
  usart2_puts("f411sim demo: ");
  while (n) usart2_putc(digits[--n]);
  usart2_putc('.');
  usart2_putc((char)('0' + t % 10));
  usart2_puts("00 s\r\n");
}

int main(void) {
  clock_84mhz();
  usart2_init_115200();
  systick_start(HCLK_84MHZ / 1000 - 1);
  for (uint32_t next = 100;; next += 100) {
    while (ms_ticks < next) {
    }
    tenths++;
    print_time(tenths);
  }
}
