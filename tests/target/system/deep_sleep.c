// WFI with SCR.SLEEPDEEP set and PWR_CR.PDDS clear (Stop), three times:
// SysTick wakes the core each time.
#include "sys.h"

#define S_SCB_SCR SREG32(0xE000ED10u)
#define SCR_SLEEPDEEP (1u << 2)
#define PWR_CR_PDDS (1u << 1)
#define S_SYST_CSR SREG32(0xE000E010u)
#define S_SYST_RVR SREG32(0xE000E014u)

volatile uint32_t ticks, wakes;

void SysTick_Handler(void) { ++ticks; }

int main(void) {
  S_RCC_APB1ENR |= RCC_APB1_PWR;
  (void)S_RCC_APB1ENR;
  S_PWR_CR &= ~PWR_CR_PDDS;
  S_SCB_SCR |= SCR_SLEEPDEEP;
  S_SYST_RVR = 16000 - 1;  // 1 ms
  S_SYST_CSR = 7;          // processor clock, interrupt, on
  for (int i = 0; i < 3; ++i) {
    __asm volatile("wfi");
    ++wakes;
  }
  S_SYST_CSR = 0;
  return S_RCC_CSR & (1u << 31) ? 1 : 0;  // LPWRRSTF
}
