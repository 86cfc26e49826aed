// TIM5 free-running from the APB1 timer clock with PSC = TIM5_PSC; EGR.UG
// loads the prescaler first when TIM5_UG=1. SysTick (1 ms) samples CNT at
// each tick and sets CEN right after the sample of tick tim5_cen_tick.
//   CLOCK_PLL  0: HSI 16 MHz, 1: PLL 84 MHz
//   APB1_PPRE  RCC_CFGR_PPRE1_* value
#include <stdint.h>

#include "board.h"
#include "regs.h"

#if CLOCK_PLL
#define HCLK_HZ HCLK_84MHZ
#else
#define HCLK_HZ HCLK_16MHZ
#endif

#define SAMPLES 12

volatile uint32_t ms_ticks;
volatile uint32_t tim5_samples[SAMPLES];  // CNT at ticks 1..SAMPLES
volatile uint32_t tim5_cen_tick = 5;

void SysTick_Handler(void) {
  const uint32_t cnt = TIM5_CNT;
  const uint32_t t = ++ms_ticks;
  if (t <= SAMPLES) tim5_samples[t - 1] = cnt;
  if (t == tim5_cen_tick) TIM5_CR1 |= TIM_CR1_CEN;
}

int main(void) {
#if CLOCK_PLL
  clock_84mhz_with(APB1_PPRE, 2);
#else
  clock_hsi_with(APB1_PPRE);
#endif
  RCC_APB1ENR |= RCC_APB1ENR_TIM5EN;
  (void)RCC_APB1ENR;
  TIM5_PSC = TIM5_PSC_VALUE;
#if TIM5_UG
  TIM5_EGR = TIM_EGR_UG;
  TIM5_SR = 0;
#endif
  systick_start(HCLK_HZ / 1000 - 1);
  for (;;) {
  }
}
