// One clock configuration (build flags), then SysTick at 1 ms of that HCLK
// and a line on USART2 with the given BRR; then counts milliseconds forever.
//   CLOCK_PLL     0: HSI 16 MHz, 1: PLL 84 MHz
//   APB1_PPRE     RCC_CFGR_PPRE1_* value
//   USART_BRR     USART2 BRR
//   FLASH_WS      flash wait states (PLL only)
#include <stdint.h>

#include "board.h"
#include "regs.h"

#if CLOCK_PLL
#define HCLK_HZ HCLK_84MHZ
#else
#define HCLK_HZ HCLK_16MHZ
#endif

const char clock_message[] = "clock timing\r\n";
volatile uint32_t ms_ticks;

void SysTick_Handler(void) { ms_ticks++; }

int main(void) {
#if CLOCK_PLL
  clock_84mhz_with(APB1_PPRE, FLASH_WS);
#else
  clock_hsi_with(APB1_PPRE);
#endif
  systick_start(HCLK_HZ / 1000 - 1);
  usart2_init(USART_BRR, USART_CR1_TE, 1, 0);
  usart2_puts(clock_message);
  usart2_flush();
  for (;;) {
  }
}
