// IWDG with PR = IWDG_PR_VALUE and RLR = IWDG_RLR_VALUE, at HSI 16 MHz. Boot
// 0 starts it, waits for the updates, reloads it and waits for the reset
// (DBGMCU freezes it while the core is halted when IWDG_FREEZE is 1). Boot
// 1 starts it again and reloads it every half time-out for four time-outs,
// then exits. BKP0 boots, BKP1 + n RCC_CSR at boot n, BKP5 SR seen right
// after the PR and RLR writes.
#include "sys.h"

#define LSI_HZ 32000u
#define TIMEOUT_US ((IWDG_RLR_VALUE + 1u) * (4u << IWDG_PR_VALUE) * 1000u / (LSI_HZ / 1000u))

#define SYST_CSR SREG32(0xE000E010u)
#define SYST_RVR SREG32(0xE000E014u)
#define SYST_CVR SREG32(0xE000E018u)

// Polls SysTick on the 16 MHz processor clock.
static void wait_us(uint32_t us) {
  SYST_RVR = 16u - 1u;
  SYST_CVR = 0;
  SYST_CSR = 5u;  // enable, processor clock
  for (uint32_t i = 0; i < us; ++i)
    while (!(SYST_CSR & (1u << 16))) {
    }
  SYST_CSR = 0;
}

static void iwdg_start(void) {
  S_IWDG_KR = IWDG_KEY_START;
  S_IWDG_KR = IWDG_KEY_UNLOCK;
  S_IWDG_PR = IWDG_PR_VALUE;
  S_IWDG_RLR = IWDG_RLR_VALUE;
  S_RTC_BKP(5) = S_IWDG_SR;
  while (S_IWDG_SR & (IWDG_SR_PVU | IWDG_SR_RVU)) {
  }
  S_IWDG_KR = IWDG_KEY_RELOAD;
}

int main(void) {
  backup_domain_writable();
  const uint32_t boot = S_RTC_BKP(0);
  S_RTC_BKP(0) = boot + 1;
  S_RTC_BKP(1 + boot) = S_RCC_CSR;
  if (boot == 0) {
    if (IWDG_FREEZE) S_DBGMCU_APB1_FZ |= DBGMCU_IWDG_STOP;
    iwdg_start();
    for (;;) {
    }
  }
  iwdg_start();
  for (int i = 0; i < 8; ++i) {
    wait_us(TIMEOUT_US / 2);
    S_IWDG_KR = IWDG_KEY_RELOAD;
  }
  return 0;
}
