// USART2 echo at 84 MHz, 115200 8N1, RE and TE on: prints a greeting, then
// sends back every byte it receives. PA2 and PA3 go to AF7 only when
// ECHO_TX_AF and ECHO_RX_AF say so. A 10 ms SysTick runs meanwhile, as in
// firmware with a time base; it stays clear of the first few milliseconds,
// where the tests send their input.
#include <stdint.h>

#include "board.h"
#include "regs.h"

const char echo_greeting[] = "echo\r\n";
volatile uint32_t rx_count;
volatile uint32_t tx_count;
volatile uint32_t ticks;

void SysTick_Handler(void) { ticks++; }

int main(void) {
  clock_84mhz();
  usart2_init(USART_BRR_115200_AT_42MHZ, USART_CR1_TE | USART_CR1_RE, ECHO_TX_AF, ECHO_RX_AF);
  systick_start(HCLK_84MHZ / 100 - 1);
  for (const char* p = echo_greeting; *p; p++) {
    usart2_putc(*p);
    tx_count++;
  }
  for (;;) {
    if (USART2_SR & USART_SR_RXNE) {
      const char c = (char)USART2_DR;
      rx_count++;
      usart2_putc(c);
      tx_count++;
    }
  }
}
