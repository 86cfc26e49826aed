// GPIO registers of ports A, B, C and H as the firmware reads them: first
// with the port clocks off, then after enabling them.
#include <stdint.h>

#include "regs.h"

#define PORTS 4
#define REGS 7

static const uint32_t port_base[PORTS] = {GPIOA_BASE, GPIOB_BASE, GPIOC_BASE, GPIOH_BASE};

// In this order: MODER, OTYPER, OSPEEDR, PUPDR, ODR, AFRL, AFRH.
volatile uint32_t gpio_gated[PORTS][REGS];
volatile uint32_t gpio_enabled[PORTS][REGS];

static void read_port(uint32_t base, volatile uint32_t* out) {
  out[0] = GPIO_MODER(base);
  out[1] = GPIO_OTYPER(base);
  out[2] = GPIO_OSPEEDR(base);
  out[3] = GPIO_PUPDR(base);
  out[4] = GPIO_ODR(base);
  out[5] = GPIO_AFRL(base);
  out[6] = GPIO_AFRH(base);
}

int main(void) {
  for (int p = 0; p < PORTS; p++) read_port(port_base[p], gpio_gated[p]);
  RCC_AHB1ENR |=
      RCC_AHB1ENR_GPIOAEN | RCC_AHB1ENR_GPIOBEN | RCC_AHB1ENR_GPIOCEN | RCC_AHB1ENR_GPIOHEN;
  (void)RCC_AHB1ENR;
  for (int p = 0; p < PORTS; p++) read_port(port_base[p], gpio_enabled[p]);
  return 0;
}
