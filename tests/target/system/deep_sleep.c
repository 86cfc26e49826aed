// Stop mode (WFI with SCR.SLEEPDEEP, PWR_CR.PDDS clear) at 84 MHz from the
// PLL, SysTick interrupting every millisecond: only B1 (PC13, EXTI line 13,
// falling edge) wakes the core, which then runs on the HSI with the PLL
// off. Records the wake-ups and RCC_CR/RCC_CFGR after them.
#include "board.h"
#include "regs.h"
#include "sys.h"

#define LINE 13
#define S_SCB_SCR SREG32(0xE000ED10u)
#define SCR_SLEEPDEEP (1u << 2)
#define PWR_CR_PDDS (1u << 1)

volatile uint32_t ticks, wakes, exti_irqs, cr_after, cfgr_after;

void SysTick_Handler(void) { ++ticks; }

void EXTI15_10_IRQHandler(void) {
  EXTI_PR = 1u << LINE;  // rc_w1
  ++exti_irqs;
}

int main(void) {
  clock_84mhz();
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOCEN;
  RCC_APB2ENR |= RCC_APB2ENR_SYSCFGEN;
  (void)RCC_APB2ENR;
  SYSCFG_EXTICR4 =
      (SYSCFG_EXTICR4 & ~SYSCFG_EXTICR4_MASK(LINE)) | SYSCFG_EXTICR4_PORT(LINE, SYSCFG_EXTI_PORT_C);
  EXTI_FTSR |= 1u << LINE;
  EXTI_IMR |= 1u << LINE;
  NVIC_ISER(NVIC_REG_INDEX(IRQ_EXTI15_10)) = NVIC_BIT(IRQ_EXTI15_10);
  systick_start(HCLK_84MHZ / 1000 - 1);
  S_PWR_CR &= ~PWR_CR_PDDS;  // clock_84mhz turned PWR on
  S_SCB_SCR |= SCR_SLEEPDEEP;
  __asm volatile("wfi");
  ++wakes;
  cr_after = RCC_CR;
  cfgr_after = RCC_CFGR;
  S_SCB_SCR &= ~SCR_SLEEPDEEP;
  return S_RCC_CSR & (1u << 31) ? 1 : 0;  // LPWRRSTF
}
