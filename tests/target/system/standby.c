// Two boots around Standby: the first leaves a mark in SRAM, arms the wake-up
// source STANDBY_WAKE and enters Standby (SLEEPDEEP, PWR_CR.PDDS, WFI); the
// second records PWR_CSR, RCC_CSR and the SRAM word. Results in the RTC
// backup registers: BKP0 boots so far, BKP2 PWR_CSR and BKP3 RCC_CSR at the
// second boot, BKP4 PWR_CSR after CSBF, BKP9 set if WFI returned, BKP10 the
// SRAM word.
#include "sys.h"

#define WAKE_RTC 0   // the RTC wake-up timer, 1.024 s on the LSI
#define WAKE_PIN 1   // WKUP (PA0) with EWUP: the host drives it high
#define WAKE_IWDG 2  // no wake-up source: the IWDG's 512 ms reset

#define S_PWR_CSR SREG32(0x40007004u)
#define PWR_CR_CWUF (1u << 2)
#define PWR_CR_CSBF (1u << 3)
#define PWR_CR_PDDS (1u << 1)
#define PWR_CSR_EWUP (1u << 8)
#define S_SCB_SCR SREG32(0xE000ED10u)
#define SCR_SLEEPDEEP (1u << 2)

#define KEPT_SRAM SREG32(0x2001E000u)
#define SRAM_MARK 0x5AA5F00Du

static void arm_wakeup(void) {
#if STANDBY_WAKE == WAKE_RTC
  rtc_clock_lsi();
  rtc_unlock();
  S_RTC_CR &= ~RTC_CR_WUTE;
  while (!(S_RTC_ISR & RTC_ISR_WUTWF)) {
  }
  S_RTC_WUTR = 0;  // one ck_spre period
  S_RTC_CR = (S_RTC_CR & ~7u) | RTC_CR_WUCKSEL_SPRE | RTC_CR_WUTIE | RTC_CR_WUTE;
  S_RTC_ISR &= ~RTC_ISR_WUTF;
#elif STANDBY_WAKE == WAKE_PIN
  S_PWR_CSR |= PWR_CSR_EWUP;
#elif STANDBY_WAKE == WAKE_IWDG
  S_IWDG_KR = IWDG_KEY_START;
#endif
}

int main(void) {
  backup_domain_writable();
  const uint32_t boot = S_RTC_BKP(0);
  S_RTC_BKP(0) = boot + 1;
  if (boot == 0) {
    KEPT_SRAM = SRAM_MARK;
    arm_wakeup();
    S_PWR_CR |= PWR_CR_CWUF | PWR_CR_PDDS;
    S_SCB_SCR |= SCR_SLEEPDEEP;
    __asm__ volatile("dsb\n\twfi");
    S_RTC_BKP(9) = 1;  // Standby never returns
    for (;;) {
    }
  }
  S_RTC_BKP(2) = S_PWR_CSR;
  S_RTC_BKP(3) = S_RCC_CSR;
  S_RTC_BKP(10) = KEPT_SRAM;
  S_PWR_CR |= PWR_CR_CSBF;
  S_RTC_BKP(4) = S_PWR_CSR;
  return 0;
}
