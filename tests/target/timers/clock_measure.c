// The classic clock measurements by input capture, at HSI 16 MHz (the
// timers at 16 MHz, PSC 0): the LSI on TIM5 CH4 (TIM5_OR.TI4_RMP) and
// HSE_RTC (the 8 MHz HSE from the ST-LINK, bypassed, / RTCPRE 8) on TIM11
// CH1 (TIM11_OR.TI1_RMP), each captured every eighth rising edge.
// lsi_ticks and hse_rtc_ticks: CCR differences between captures.
#include <stdint.h>

#include "tim_regs.h"

#define RCC_CSR REG32(RCC_BASE + 0x74)
#define RCC_CSR_LSION (1u << 0)
#define RCC_CSR_LSIRDY (1u << 1)
#define RCC_CR_HSEON (1u << 16)
#define RCC_CR_HSERDY (1u << 17)
#define RCC_CR_HSEBYP (1u << 18)
#define RCC_CFGR_RTCPRE(n) ((uint32_t)(n) << 16)
#define RCC_CFGR_RTCPRE_MASK (0x1Fu << 16)

#define CAPTURES 4

volatile uint32_t lsi_ticks[CAPTURES - 1], hse_rtc_ticks[CAPTURES - 1];

// CAPTURES captures of the channel, their CCR differences into out.
static void capture(uint32_t base, int ch, volatile uint32_t* out) {
  uint32_t last = 0;
  TIM_SR(base) = 0;
  TIM_CR1(base) = TIM_CR1_CEN;
  for (int i = 0; i < CAPTURES; ++i) {
    while (!(TIM_SR(base) & TIM_SR_CCIF(ch))) {
    }
    const uint32_t now = TIM_CCR(base, ch);  // clears CCxIF
    if (i > 0) out[i - 1] = now - last;
    last = now;
  }
  TIM_CR1(base) = 0;
}

int main(void) {
  RCC_CSR |= RCC_CSR_LSION;
  while (!(RCC_CSR & RCC_CSR_LSIRDY)) {
  }
  RCC_APB1ENR |= RCC_APB1ENR_TIM5EN;
  (void)RCC_APB1ENR;
  TIM_OR(TIM5_BASE) = TIM5_OR_TI4_RMP_LSI;
  TIM_CCMR2(TIM5_BASE) = TIM_CCMR2_CC4S_TI4 | TIM_CCMR2_IC4PSC_DIV8;
  TIM_CCER(TIM5_BASE) = TIM_CCER_CC4E;
  capture(TIM5_BASE, 3, lsi_ticks);

  RCC_CR |= RCC_CR_HSEBYP;
  RCC_CR |= RCC_CR_HSEON;
  while (!(RCC_CR & RCC_CR_HSERDY)) {
  }
  RCC_CFGR = (RCC_CFGR & ~RCC_CFGR_RTCPRE_MASK) | RCC_CFGR_RTCPRE(8);
  RCC_APB2ENR |= RCC_APB2ENR_TIM11EN;
  (void)RCC_APB2ENR;
  TIM_OR(TIM11_BASE) = TIM11_OR_TI1_RMP_HSE_RTC;
  TIM_CCMR1(TIM11_BASE) = TIM_CCMR1_CC1S_TI1 | TIM_CCMR1_IC1PSC_DIV8;
  TIM_CCER(TIM11_BASE) = TIM_CCER_CC1E;
  capture(TIM11_BASE, 0, hse_rtc_ticks);
  return 0;
}
