// WWDG at HSI 16 MHz (PCLK1 16 MHz). Boot 0: early wake-up interrupt on,
// WDGTB 3 (one tick 4096 x 8 PCLK1 cycles), never refreshed: the handler
// records CR and SR, and T6 clearing resets the chip. Boot 1: window 0x50,
// refreshed at once while the counter is above it: reset. Boot 2: window
// 0x50, refreshed five times inside the window, then exits. BKP0 boots,
// BKP1 + n RCC_CSR at boot n, BKP8 CR's counter in the handler, BKP9 SR
// there.
#include "sys.h"

#define WINDOW 0x50u

static void wwdg_early_wakeup(void) {
  S_RTC_BKP(8) = S_WWDG_CR & 0x7Fu;
  S_RTC_BKP(9) = S_WWDG_SR;
  S_WWDG_SR = 0;
}

int main(void) {
  backup_domain_writable();
  const uint32_t boot = S_RTC_BKP(0);
  S_RTC_BKP(0) = boot + 1;
  S_RTC_BKP(1 + boot) = S_RCC_CSR;
  S_RCC_APB1ENR |= RCC_APB1_WWDG;
  (void)S_RCC_APB1ENR;
  if (boot == 0) {
    vectors_to_sram();
    set_irq_handler(IRQ_WWDG, wwdg_early_wakeup);
    irq_enable(IRQ_WWDG);
    S_WWDG_CFR = WWDG_CFR_EWI | WWDG_CFR_WDGTB(3) | 0x7Fu;
    S_WWDG_CR = WWDG_CR_WDGA | 0x7Fu;
    for (;;) {
    }
  }
  S_WWDG_CFR = WWDG_CFR_WDGTB(0) | WINDOW;
  S_WWDG_CR = WWDG_CR_WDGA | 0x7Fu;
  if (boot == 1) {
    S_WWDG_CR = WWDG_CR_WDGA | 0x7Fu;  // 0x7F is above the window
    for (;;) {
    }
  }
  for (int i = 0; i < 5; ++i) {
    while ((S_WWDG_CR & 0x7Fu) >= WINDOW) {
    }
    S_WWDG_CR = WWDG_CR_WDGA | 0x7Fu;
  }
  return 0;
}
