// Two boots: the first records RCC_CSR, leaves a mark in SRAM and resets the
// chip by RESET_CAUSE; the second records RCC_CSR again, whether the SRAM
// mark survived, and CSR after RMVF. Results in the RTC backup registers:
// BKP0 boots so far, BKP1 + n CSR at boot n, BKP10 the SRAM word, BKP11 CSR
// after RMVF, BKP12-16 peripheral registers as the second boot found them.
#include "sys.h"

#define CAUSE_SOFTWARE 0
#define CAUSE_IWDG 1
#define CAUSE_WWDG 2
#define CAUSE_PIN 3  // the host pulls NRST

// Above everything the image uses, below the stack.
#define KEPT_SRAM SREG32(0x2001E000u)
#define SRAM_MARK 0x5AA5F00Du

static void reset_by_cause(void) {
#if RESET_CAUSE == CAUSE_SOFTWARE
  S_SCB_AIRCR = AIRCR_SYSRESETREQ;
  __asm__ volatile("dsb");
#elif RESET_CAUSE == CAUSE_IWDG
  S_IWDG_KR = IWDG_KEY_START;  // 4 x 4096 LSI cycles: 512 ms
#elif RESET_CAUSE == CAUSE_WWDG
  S_RCC_APB1ENR |= RCC_APB1_WWDG;
  (void)S_RCC_APB1ENR;
  S_WWDG_CR = WWDG_CR_WDGA | 0x3Fu;  // T6 clear: reset at once
#endif
  for (;;) {
  }
}

#define GPIOA_MODER SREG32(0x40020000u)
#define TIM2_CR1 SREG32(0x40000000u)
#define RCC_AHB1_GPIOA (1u << 0)
#define RCC_APB1_TIM2 (1u << 0)

int main(void) {
  // What the chip holds as it boots: the clock enables, then PWR_CR,
  // GPIOA_MODER and TIM2_CR1 once clocked.
  const uint32_t ahb1enr = S_RCC_AHB1ENR, apb1enr = S_RCC_APB1ENR;
  S_RCC_AHB1ENR |= RCC_AHB1_GPIOA;
  S_RCC_APB1ENR |= RCC_APB1_PWR | RCC_APB1_TIM2;
  (void)S_RCC_APB1ENR;
  const uint32_t pwr_cr = S_PWR_CR, moder = GPIOA_MODER, tim2_cr1 = TIM2_CR1;
  backup_domain_writable();
  const uint32_t boot = S_RTC_BKP(0);
  S_RTC_BKP(0) = boot + 1;
  S_RTC_BKP(1 + boot) = S_RCC_CSR;
  if (boot == 0) {
    KEPT_SRAM = SRAM_MARK;
    // State for the reset to undo: a port configured, a timer running.
    GPIOA_MODER = 0x55555555u;
    TIM2_CR1 = 1;
    reset_by_cause();
  }
  S_RTC_BKP(12) = ahb1enr;
  S_RTC_BKP(13) = apb1enr;
  S_RTC_BKP(14) = pwr_cr;
  S_RTC_BKP(15) = moder;
  S_RTC_BKP(16) = tim2_cr1;
  S_RTC_BKP(10) = KEPT_SRAM;
  S_RCC_CSR |= RCC_CSR_RMVF;
  S_RTC_BKP(11) = S_RCC_CSR;
  return 0;
}
