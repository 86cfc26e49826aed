// LD2 (PA5) toggled from SysTick every LED_PERIOD_MS milliseconds at 84 MHz.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define LED_PIN 5
#define LED_PERIOD_MS 10

volatile uint32_t ms_ticks;
volatile uint32_t led_toggles;

void SysTick_Handler(void) {
  // Ticks 10, 20, 30 and so on get past this, so one on-off cycle takes 20 ms.
  if (++ms_ticks % LED_PERIOD_MS) return;
  const uint32_t on = GPIO_ODR(GPIOA_BASE) & (1u << LED_PIN);
  GPIO_BSRR(GPIOA_BASE) = on ? BSRR_RESET(LED_PIN) : BSRR_SET(LED_PIN);
  led_toggles++;
}

int main(void) {
  clock_84mhz();
  // The port needs its clock before MODER can be written; the read back lets the enable take
  // effect first.
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN;
  (void)RCC_AHB1ENR;
  GPIO_MODER(GPIOA_BASE) =
      (GPIO_MODER(GPIOA_BASE) & ~GPIO_MODE_MASK(LED_PIN)) | GPIO_MODE_OUTPUT(LED_PIN);
  systick_start(HCLK_84MHZ / 1000 - 1);
  for (;;) {
  }
}
