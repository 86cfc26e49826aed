// HSI -> PLL 84 MHz with every wait bounded (10 ms each). The exit code and
// clock_stuck_on name the first ready bit that never came:
//   0 none, 1 HSIRDY, 2 PLLRDY, 3 VOSRDY, 4 CFGR.SWS = PLL
#include <stdint.h>

#include "board.h"
#include "regs.h"
#include "semihost.h"

#define TIMEOUT_MS 10

volatile uint32_t clock_stuck_on;

static int stuck(uint32_t step, const char* bit) {
  clock_stuck_on = step;
  sh_puts("clock_steps: no ");
  sh_puts(bit);
  sh_puts("\n");
  return (int)step;
}

int main(void) {
  RCC_APB1ENR |= RCC_APB1ENR_PWREN;
  PWR_CR = (PWR_CR & ~PWR_CR_VOS_MASK) | PWR_CR_VOS_SCALE1;

  RCC_CR |= RCC_CR_HSION;
  if (!wait_bits(&RCC_CR, RCC_CR_HSIRDY, RCC_CR_HSIRDY, TIMEOUT_MS, HCLK_16MHZ))
    return stuck(1, "HSIRDY");

  RCC_PLLCFGR = RCC_PLLCFGR_M(16) | RCC_PLLCFGR_N(336) | RCC_PLLCFGR_P_DIV4 | RCC_PLLCFGR_SRC_HSI |
                RCC_PLLCFGR_Q(7);
  RCC_CR |= RCC_CR_PLLON;
  if (!wait_bits(&RCC_CR, RCC_CR_PLLRDY, RCC_CR_PLLRDY, TIMEOUT_MS, HCLK_16MHZ))
    return stuck(2, "PLLRDY");

  if (!wait_bits(&PWR_CSR, PWR_CSR_VOSRDY, PWR_CSR_VOSRDY, TIMEOUT_MS, HCLK_16MHZ))
    return stuck(3, "VOSRDY");

  FLASH_ACR = FLASH_ACR_LATENCY(2) | FLASH_ACR_PRFTEN | FLASH_ACR_ICEN | FLASH_ACR_DCEN;
  RCC_CFGR = (RCC_CFGR & ~(RCC_CFGR_HPRE_MASK | RCC_CFGR_PPRE1_MASK | RCC_CFGR_PPRE2_MASK)) |
             RCC_CFGR_PPRE1_DIV2;
  RCC_CFGR = (RCC_CFGR & ~RCC_CFGR_SW_MASK) | RCC_CFGR_SW_PLL;
  // Still timed at 16 MHz: if the switch happens the wait ends at once.
  if (!wait_bits(&RCC_CFGR, RCC_CFGR_SWS_MASK, RCC_CFGR_SWS_PLL, TIMEOUT_MS, HCLK_16MHZ))
    return stuck(4, "SWS=PLL");
  return 0;
}
