// Input capture of TIM2_CH1 on PA0 (AF1), rising edges, one tick per
// microsecond at 84 MHz: the first CAPTURES counts, each read as soon as
// CC1IF comes up (the read clears it).
#include <stdint.h>

#include "board.h"
#include "tim_regs.h"

#define PIN 0
#define CAPTURES 4

volatile uint32_t captures[CAPTURES];
volatile uint32_t captured;
volatile uint32_t overcaptures;

int main(void) {
  clock_84mhz();
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN;
  RCC_APB1ENR |= RCC_APB1ENR_TIM2EN;
  (void)RCC_APB1ENR;
  GPIO_AFRL(GPIOA_BASE) =
      (GPIO_AFRL(GPIOA_BASE) & ~GPIO_AFRL_MASK(PIN)) | GPIO_AFRL_AF(PIN, GPIO_AF1_TIM2);
  GPIO_MODER(GPIOA_BASE) = (GPIO_MODER(GPIOA_BASE) & ~GPIO_MODE_MASK(PIN)) | GPIO_MODE_AF(PIN);
  TIM_PSC(TIM2_BASE) = HCLK_84MHZ / 1000000u - 1;
  TIM_CCMR1(TIM2_BASE) = TIM_CCMR1_CC1S_TI1;
  TIM_CCER(TIM2_BASE) = TIM_CCER_CC1E;
  TIM_EGR(TIM2_BASE) = TIM_EGR_UG;
  TIM_SR(TIM2_BASE) = 0;
  TIM_CR1(TIM2_BASE) = TIM_CR1_CEN;
  while (captured < CAPTURES) {
    while (!(TIM_SR(TIM2_BASE) & TIM_SR_CC1IF)) {
    }
    if (TIM_SR(TIM2_BASE) & TIM_SR_CC1OF) overcaptures++;
    captures[captured] = TIM_CCR1(TIM2_BASE);
    captured++;
  }
  for (;;) __asm volatile("wfi");
}
