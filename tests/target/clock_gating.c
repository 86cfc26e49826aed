// For each register below, with nothing enabled in RCC after reset: write a
// value, read back; enable the peripheral's clock, read back; write the value
// again, read back. EXTI is not gated and serves as the control.
#include <stdint.h>

#include "regs.h"

struct gate_case {
  volatile uint32_t* reg;
  volatile uint32_t* enr;  // RCC enable register; 0 when not gated
  uint32_t enable;         // its bit
};

#define GATE_CASES 8

static const struct gate_case gate_cases[GATE_CASES] = {
    {&GPIO_MODER(GPIOA_BASE), &RCC_AHB1ENR, RCC_AHB1ENR_GPIOAEN},
    {&GPIO_ODR(GPIOC_BASE), &RCC_AHB1ENR, RCC_AHB1ENR_GPIOCEN},
    {&GPIO_PUPDR(GPIOH_BASE), &RCC_AHB1ENR, RCC_AHB1ENR_GPIOHEN},
    {&TIM5_ARR, &RCC_APB1ENR, RCC_APB1ENR_TIM5EN},
    {&SYSCFG_EXTICR4, &RCC_APB2ENR, RCC_APB2ENR_SYSCFGEN},
    {&USART2_BRR, &RCC_APB1ENR, RCC_APB1ENR_USART2EN},
    {&I2C1_CR2, &RCC_APB1ENR, RCC_APB1ENR_I2C1EN},
    {&EXTI_IMR, 0, 0},
};

// Values with every bit writable in their register.
const volatile uint32_t gate_value[GATE_CASES] = {
    0x12345678, 0x00002020, 0x00000005, 0x12345678, 0x00001234, 0x00001234, 0x00000010, 0x00002000,
};

// Per case: read while gated, right after enabling, after the second write.
volatile uint32_t gate_result[GATE_CASES][3];

int main(void) {
  for (int i = 0; i < GATE_CASES; i++) {
    const struct gate_case* c = &gate_cases[i];
    *c->reg = gate_value[i];
    gate_result[i][0] = *c->reg;
    if (c->enr) {
      *c->enr |= c->enable;
      (void)*c->enr;  // the enable takes effect before the next access
    }
    gate_result[i][1] = *c->reg;
    *c->reg = gate_value[i];
    gate_result[i][2] = *c->reg;
  }
  return 0;
}
