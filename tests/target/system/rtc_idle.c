// The RTC on the LSI at 1 Hz from 2000-01-01 00:00:00 (its reset calendar),
// unlocked, with a wake-up timer 65536 s away; then the core sleeps for
// good. The host sets alarms and reads the RTC.
#include "sys.h"

int main(void) {
  backup_domain_writable();
  rtc_clock_lsi();
  rtc_unlock();
  rtc_enter_init();
  S_RTC_PRER = (124u << 16) | 255u;  // 32000 / 125 / 256 = 1 Hz
  rtc_leave_init();
  S_RTC_CR &= ~RTC_CR_WUTE;
  while (!(S_RTC_ISR & RTC_ISR_WUTWF)) {
  }
  S_RTC_WUTR = 0xFFFF;
  S_RTC_CR = (S_RTC_CR & ~7u) | RTC_CR_WUCKSEL_SPRE;
  S_RTC_CR |= RTC_CR_WUTE;
  for (;;) __asm__ volatile("wfi");
}
