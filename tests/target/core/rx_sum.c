// USART2 receive only, 115200 8N1 at 84 MHz: counts the bytes received and
// hashes them (FNV-1a) so a host can tell whether any went missing. ORE seen
// in the status register is OR-ed into rx_overrun.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define SR_ORE (1u << 3)

volatile uint32_t rx_count;
volatile uint32_t rx_hash = 2166136261u;
volatile uint32_t rx_overrun;

int main(void) {
  clock_84mhz();
  usart2_init(USART_BRR_115200_AT_42MHZ, USART_CR1_RE, 1, 1);
  for (;;) {
    const uint32_t sr = USART2_SR;
    rx_overrun |= sr & SR_ORE;
    if (sr & USART_SR_RXNE) {
      rx_hash = (rx_hash ^ (USART2_DR & 0xFFu)) * 16777619u;
      rx_count++;
    }
  }
}
