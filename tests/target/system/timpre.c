// The timer clocks by PPRE1/PPRE2 and DCKCFGR.TIMPRE, at HSI 16 MHz: TIM5
// (APB1) and then TIM9 (APB2), PSC 0, count for 1 ms of SysTick time (16000
// processor clock cycles) per case. tim5_counts[i] and tim9_counts[i] for
// case i of the table below.
#include "sys.h"

#define S_RCC_DCKCFGR SREG32(RCC_BASE_ + 0x8C)
#define DCKCFGR_TIMPRE (1u << 24)
#define RCC_APB1_TIM5 (1u << 3)
#define TIM5_CR1 SREG32(0x40000C00u)
#define TIM5_EGR SREG32(0x40000C14u)
#define TIM5_CNT SREG32(0x40000C24u)
#define TIM5_PSC SREG32(0x40000C28u)
#define TIM5_ARR SREG32(0x40000C2Cu)
#define RCC_APB2_TIM9 (1u << 16)
#define TIM9_CR1 SREG32(0x40014000u)
#define TIM9_EGR SREG32(0x40014014u)
#define TIM9_CNT SREG32(0x40014024u)
#define TIM9_PSC SREG32(0x40014028u)
#define TIM9_ARR SREG32(0x4001402Cu)
#define SYST_CSR SREG32(0xE000E010u)
#define SYST_RVR SREG32(0xE000E014u)
#define SYST_CVR SREG32(0xE000E018u)

#define PPRE1_SHIFT 10
#define PPRE1_MASK (7u << PPRE1_SHIFT)
#define PPRE2_SHIFT 13
#define PPRE2_MASK (7u << PPRE2_SHIFT)

// PPRE codes: 0 /1, 4 /2, 5 /4, 6 /8, 7 /16; without and with TIMPRE.
static const uint8_t ppre_codes[] = {0, 4, 5, 6, 7};
#define CASES (2 * sizeof ppre_codes)

volatile uint32_t tim5_counts[CASES], tim9_counts[CASES];

// SysTick counts 1 ms; TIM9 counts (a 16-bit counter: at most 64 MHz).
static uint32_t tim9_for_1ms(void) {
  TIM9_PSC = 0;
  TIM9_ARR = 0xFFFFu;
  TIM9_EGR = 1;
  TIM9_CNT = 0;
  SYST_RVR = 16000u - 1u;
  SYST_CVR = 0;
  TIM9_CR1 = 1;
  SYST_CSR = 5u;
  while (!(SYST_CSR & (1u << 16))) {
  }
  const uint32_t n = TIM9_CNT;
  TIM9_CR1 = 0;
  SYST_CSR = 0;
  return n;
}

int main(void) {
  S_RCC_APB1ENR |= RCC_APB1_TIM5;
  (void)S_RCC_APB1ENR;
  for (unsigned i = 0; i < CASES; ++i) {
    S_RCC_CFGR =
        (S_RCC_CFGR & ~PPRE1_MASK) | ((uint32_t)ppre_codes[i % sizeof ppre_codes] << PPRE1_SHIFT);
    S_RCC_DCKCFGR = i >= sizeof ppre_codes ? DCKCFGR_TIMPRE : 0;
    TIM5_PSC = 0;
    TIM5_ARR = 0xFFFFFFFFu;
    TIM5_EGR = 1;
    TIM5_CNT = 0;
    SYST_RVR = 16000u - 1u;
    SYST_CVR = 0;
    TIM5_CR1 = 1;
    SYST_CSR = 5u;
    while (!(SYST_CSR & (1u << 16))) {
    }
    tim5_counts[i] = TIM5_CNT;
    TIM5_CR1 = 0;
    SYST_CSR = 0;
  }
  S_RCC_CFGR &= ~PPRE1_MASK;
  S_RCC_APB2ENR |= RCC_APB2_TIM9;
  (void)S_RCC_APB2ENR;
  for (unsigned i = 0; i < CASES; ++i) {
    S_RCC_CFGR =
        (S_RCC_CFGR & ~PPRE2_MASK) | ((uint32_t)ppre_codes[i % sizeof ppre_codes] << PPRE2_SHIFT);
    S_RCC_DCKCFGR = i >= sizeof ppre_codes ? DCKCFGR_TIMPRE : 0;
    tim9_counts[i] = tim9_for_1ms();
  }
  return 0;
}
