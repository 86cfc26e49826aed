// HSI -> PLL 84 MHz, step by step, recording what RCC shows after each write
// (the host test reads these symbols). Then SysTick at LOAD 83999 from the
// processor clock counts milliseconds forever.
#include <stdint.h>

#include "board.h"
#include "regs.h"
#include "semihost.h"

#define POLL_LIMIT 1000000u

volatile uint32_t rcc_hsirdy_at_reset;    // CR.HSIRDY before any write
volatile uint32_t rcc_sws_at_reset;       // CFGR.SWS before any write
volatile uint32_t rcc_pllrdy_after_on;    // CR.PLLRDY read right after PLLON
volatile uint32_t rcc_pll_polls;          // CR reads until PLLRDY
volatile uint32_t rcc_pllrdy_final;       // CR.PLLRDY after the wait
volatile uint32_t rcc_sws_while_locking;  // every SWS value seen during the wait, OR-ed
volatile uint32_t rcc_sws_before_switch;  // SWS with the PLL ready, SW still HSI
volatile uint32_t rcc_sws_polls;          // CFGR reads after SW=PLL until SWS=PLL
volatile uint32_t rcc_sws_after_switch;
volatile uint32_t rcc_switched;  // 1 once SysTick runs at 84 MHz
volatile uint32_t ms_ticks;

void SysTick_Handler(void) { ms_ticks++; }

static uint32_t sws(void) { return (RCC_CFGR & RCC_CFGR_SWS_MASK) >> RCC_CFGR_SWS_SHIFT; }

int main(void) {
  rcc_hsirdy_at_reset = (RCC_CR & RCC_CR_HSIRDY) != 0;
  rcc_sws_at_reset = sws();

  RCC_APB1ENR |= RCC_APB1ENR_PWREN;
  PWR_CR = (PWR_CR & ~PWR_CR_VOS_MASK) | PWR_CR_VOS_SCALE1;
  FLASH_ACR = FLASH_ACR_LATENCY(2) | FLASH_ACR_PRFTEN | FLASH_ACR_ICEN | FLASH_ACR_DCEN;

  RCC_PLLCFGR = RCC_PLLCFGR_M(16) | RCC_PLLCFGR_N(336) | RCC_PLLCFGR_P_DIV4 | RCC_PLLCFGR_SRC_HSI |
                RCC_PLLCFGR_Q(7);
  RCC_CR |= RCC_CR_PLLON;
  rcc_pllrdy_after_on = (RCC_CR & RCC_CR_PLLRDY) != 0;

  uint32_t seen = 0, polls = 0;
  while (!(RCC_CR & RCC_CR_PLLRDY)) {
    seen |= sws();
    if (++polls > POLL_LIMIT) sh_exit(10);
  }
  rcc_pll_polls = polls;
  rcc_sws_while_locking = seen;
  rcc_pllrdy_final = (RCC_CR & RCC_CR_PLLRDY) != 0;

  RCC_CFGR = (RCC_CFGR & ~(RCC_CFGR_HPRE_MASK | RCC_CFGR_PPRE1_MASK | RCC_CFGR_PPRE2_MASK)) |
             RCC_CFGR_PPRE1_DIV2;
  rcc_sws_before_switch = sws();
  RCC_CFGR = (RCC_CFGR & ~RCC_CFGR_SW_MASK) | RCC_CFGR_SW_PLL;
  polls = 0;
  while ((RCC_CFGR & RCC_CFGR_SWS_MASK) != RCC_CFGR_SWS_PLL) {
    if (++polls > POLL_LIMIT) sh_exit(11);
  }
  rcc_sws_polls = polls;
  rcc_sws_after_switch = sws();

  systick_start(HCLK_84MHZ / 1000 - 1);
  rcc_switched = 1;
  for (;;) {
    const uint32_t t = ms_ticks;
    while (ms_ticks == t) {
    }
  }
}
