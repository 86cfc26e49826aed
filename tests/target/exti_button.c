// B1 (PC13) on EXTI line 13, falling edge, unmasked in EXTI. With
// EXTI_NVIC=1 the EXTI15_10 interrupt is enabled in the NVIC and its handler
// counts and clears the line; with 0 the NVIC line stays off. HSI 16 MHz.
#include <stdint.h>

#include "regs.h"

#define LINE 13

volatile uint32_t exti_irq_count;
volatile uint32_t exti_pr_in_handler;  // EXTI_PR on entry, OR-ed
volatile uint32_t exti_pr_seen;        // EXTI_PR from the main loop, OR-ed
volatile uint32_t pc13_low_seen;       // the main loop saw IDR13 at 0
volatile uint32_t exti_ready;

void EXTI15_10_IRQHandler(void) {
  exti_pr_in_handler |= EXTI_PR;
  EXTI_PR = 1u << LINE;  // rc_w1
  exti_irq_count++;
}

int main(void) {
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOCEN;
  RCC_APB2ENR |= RCC_APB2ENR_SYSCFGEN;
  (void)RCC_APB2ENR;
  // PC13 stays an input (MODER reset value); the board pulls it up.
  SYSCFG_EXTICR4 =
      (SYSCFG_EXTICR4 & ~SYSCFG_EXTICR4_MASK(LINE)) | SYSCFG_EXTICR4_PORT(LINE, SYSCFG_EXTI_PORT_C);
  EXTI_FTSR |= 1u << LINE;
  EXTI_RTSR &= ~(1u << LINE);
  EXTI_IMR |= 1u << LINE;
#if EXTI_NVIC
  NVIC_ISER(NVIC_REG_INDEX(IRQ_EXTI15_10)) = NVIC_BIT(IRQ_EXTI15_10);
#endif
  exti_ready = 1;
  for (;;) {
    exti_pr_seen |= EXTI_PR;
    if (!(GPIO_IDR(GPIOC_BASE) & (1u << LINE))) pc13_low_seen = 1;
  }
}
