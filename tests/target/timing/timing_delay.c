// Two 1000 us pulses of LD2 (PA5) timed by dwt_delay_us at 84 MHz with the
// ART accelerator on; the first fills the caches, so the second runs without
// flash stalls.
#include <stdint.h>

#include "board.h"
#include "dwt.h"
#include "regs.h"

#define LED_PIN 5
#define PULSE_US 1000u

void led_pulse_us(uint32_t us);

const uint32_t pulse_us = PULSE_US;

int main(void) {
  clock_84mhz();
  dwt_start();
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN;
  (void)RCC_AHB1ENR;
  GPIO_MODER(GPIOA_BASE) =
      (GPIO_MODER(GPIOA_BASE) & ~GPIO_MODE_MASK(LED_PIN)) | GPIO_MODE_OUTPUT(LED_PIN);
  led_pulse_us(PULSE_US);
  led_pulse_us(PULSE_US);
  return 0;
}
