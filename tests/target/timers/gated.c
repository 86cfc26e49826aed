// TIM2 counts at 84 MHz only while TIM3's OC1REF (its TRGO, TIM2's ITR2) is
// high: TIM3 ticks once per microsecond, ARR 999, PWM mode 2 at 300, so the
// gate is open for gate_us of each millisecond. After gate_periods updates
// of TIM3 (each ends a gate) TIM3 stops and the image records TIM2's count.
#include <stdint.h>

#include "board.h"
#include "tim_regs.h"

volatile uint32_t gate_periods = 5;
volatile uint32_t gate_us = 700;
volatile uint32_t tim2_count;
volatile uint32_t done;

int main(void) {
  clock_84mhz();
  RCC_APB1ENR |= RCC_APB1ENR_TIM2EN | RCC_APB1ENR_TIM3EN;
  (void)RCC_APB1ENR;
  // The slave first: gated by ITR2, enabled; the gate is still low.
  TIM_SMCR(TIM2_BASE) = TIM_SMCR_SMS_GATED | TIM_SMCR_TS_ITR(2);
  TIM_CR1(TIM2_BASE) = TIM_CR1_CEN;
  TIM_PSC(TIM3_BASE) = HCLK_84MHZ / 1000000u - 1;
  TIM_ARR(TIM3_BASE) = 999;
  TIM_CCR1(TIM3_BASE) = 1000 - gate_us;
  TIM_CCMR1(TIM3_BASE) = TIM_CCMR1_OC1M_PWM2;  // high from CCR1 to the update
  TIM_CR2(TIM3_BASE) = TIM_CR2_MMS_OC1REF;
  TIM_EGR(TIM3_BASE) = TIM_EGR_UG;
  TIM_SR(TIM3_BASE) = 0;
  TIM_CR1(TIM3_BASE) = TIM_CR1_CEN;
  for (uint32_t n = 0; n < gate_periods; ++n) {
    while (!(TIM_SR(TIM3_BASE) & TIM_SR_UIF)) {
    }
    TIM_SR(TIM3_BASE) = 0;
  }
  TIM_CR1(TIM3_BASE) = 0;  // the gate stays closed: CNT is below CCR1
  tim2_count = TIM_CNT(TIM2_BASE);
  done = 1;
  for (;;) __asm volatile("wfi");
}
