// PLL from HSI with M = PLL_M and N = PLL_N (build flags): turns it on and
// waits up to 10 ms for PLLRDY. Exit 0 when it locked, 1 when it did not.
#include <stdint.h>

#include "board.h"
#include "regs.h"

volatile uint32_t pll_locked;

int main(void) {
  RCC_PLLCFGR = RCC_PLLCFGR_M(PLL_M) | RCC_PLLCFGR_N(PLL_N) | RCC_PLLCFGR_P_DIV4 |
                RCC_PLLCFGR_SRC_HSI | RCC_PLLCFGR_Q(7);
  RCC_CR |= RCC_CR_PLLON;
  pll_locked = (uint32_t)wait_bits(&RCC_CR, RCC_CR_PLLRDY, RCC_CR_PLLRDY, 10, HCLK_16MHZ);
  return pll_locked ? 0 : 1;
}
