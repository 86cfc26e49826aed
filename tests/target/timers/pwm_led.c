// TIM2_CH1 in PWM mode 1 on PA5 (AF1) dims LD2: at 84 MHz with PSC 83 the
// counter ticks once per microsecond; the LED is on for pwm_duty_us of each
// pwm_period_us.
#include <stdint.h>

#include "board.h"
#include "tim_regs.h"

#define LED_PIN 5

volatile uint32_t pwm_period_us = 1000;
volatile uint32_t pwm_duty_us = 250;

int main(void) {
  clock_84mhz();  // APB1 /2: its timers run at 84 MHz
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN;
  RCC_APB1ENR |= RCC_APB1ENR_TIM2EN;
  (void)RCC_APB1ENR;
  GPIO_AFRL(GPIOA_BASE) =
      (GPIO_AFRL(GPIOA_BASE) & ~GPIO_AFRL_MASK(LED_PIN)) | GPIO_AFRL_AF(LED_PIN, GPIO_AF1_TIM2);
  GPIO_MODER(GPIOA_BASE) =
      (GPIO_MODER(GPIOA_BASE) & ~GPIO_MODE_MASK(LED_PIN)) | GPIO_MODE_AF(LED_PIN);
  TIM_PSC(TIM2_BASE) = HCLK_84MHZ / 1000000u - 1;
  TIM_ARR(TIM2_BASE) = pwm_period_us - 1;
  TIM_CCR1(TIM2_BASE) = pwm_duty_us;
  TIM_CCMR1(TIM2_BASE) = TIM_CCMR1_OC1M_PWM1;
  TIM_CCER(TIM2_BASE) = TIM_CCER_CC1E;
  TIM_EGR(TIM2_BASE) = TIM_EGR_UG;
  TIM_CR1(TIM2_BASE) = TIM_CR1_CEN;
  for (;;) __asm volatile("wfi");
}
