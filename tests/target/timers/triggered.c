// TIM2 in trigger mode on ITR2 (TIM3's TRGO, its update events): TIM3 ticks
// once per microsecond with ARR 999 at 84 MHz; TIM2 waits, then starts at
// TIM3's first overflow, 1 ms after TIM3's start, and counts at 84 MHz.
// The image records TIM2 before that overflow and at TIM3's third.
#include <stdint.h>

#include "board.h"
#include "tim_regs.h"

#define TIM_CR2_MMS_UPDATE (2u << 4)
#define TIM_SMCR_SMS_TRIGGER (6u << 0)
#define TIM_SR_TIF (1u << 6)

volatile uint32_t before_cnt, before_cr1, after_cnt, after_cr1, after_sr;
volatile uint32_t done;

int main(void) {
  clock_84mhz();
  RCC_APB1ENR |= RCC_APB1ENR_TIM2EN | RCC_APB1ENR_TIM3EN;
  (void)RCC_APB1ENR;
  // The master's prescaler loaded first: its UG is a trigger output too.
  TIM_PSC(TIM3_BASE) = HCLK_84MHZ / 1000000u - 1;
  TIM_ARR(TIM3_BASE) = 999;
  TIM_EGR(TIM3_BASE) = TIM_EGR_UG;
  TIM_SR(TIM3_BASE) = 0;
  TIM_SMCR(TIM2_BASE) = TIM_SMCR_SMS_TRIGGER | TIM_SMCR_TS_ITR(2);
  TIM_CR2(TIM3_BASE) = TIM_CR2_MMS_UPDATE;
  TIM_CR1(TIM3_BASE) = TIM_CR1_CEN;
  while (TIM_CNT(TIM3_BASE) < 500) {
  }
  before_cnt = TIM_CNT(TIM2_BASE);
  before_cr1 = TIM_CR1(TIM2_BASE);
  for (int n = 0; n < 3; ++n) {
    while (!(TIM_SR(TIM3_BASE) & TIM_SR_UIF)) {
    }
    TIM_SR(TIM3_BASE) = 0;
  }
  after_cnt = TIM_CNT(TIM2_BASE);
  after_cr1 = TIM_CR1(TIM2_BASE);
  after_sr = TIM_SR(TIM2_BASE);
  TIM_CR1(TIM3_BASE) = 0;
  done = 1;
  for (;;) __asm volatile("wfi");
}
