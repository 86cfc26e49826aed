// I2C1 enabled (PE) with CR2.FREQ = I2C_FREQ_MHZ, at HSI 16 MHz.
#include <stdint.h>

#include "regs.h"

int main(void) {
  RCC_APB1ENR |= RCC_APB1ENR_I2C1EN;
  (void)RCC_APB1ENR;
  I2C1_CR2 = I2C_CR2_FREQ(I2C_FREQ_MHZ);
  I2C1_CR1 = I2C_CR1_PE;
  return 0;
}
