// The RTC from the LSI (RTC_LSE 0, prescalers 125 x 256 for its 32 kHz) or
// the LSE crystal (RTC_LSE 1, the reset prescalers 128 x 256), set to Wednesday
// 2024-02-28 23:59:58. The wake-up timer on ck_spre with WUTR 0 wakes the
// core from WFI every second through EXTI line 22 (RTC_WKUP); alarm A at
// 00:00:00 of any day comes through EXTI line 17 (RTC_Alarm). The core
// sleeps until four wake-ups have come.
#include "sys.h"

#define DWT_CTRL SREG32(0xE0001000u)
#define DWT_CYCCNT SREG32(0xE0001004u)
#define DEMCR SREG32(0xE000EDFCu)

#define WAKEUPS 4

volatile uint32_t rtc_tr_start, rtc_dr_start, rtc_prer;
volatile uint32_t wake_tr[WAKEUPS], wake_cycles[WAKEUPS], wake_ssr[WAKEUPS];
volatile uint32_t wakeups, sleeps;
volatile uint32_t alarm_tr, alarm_dr, alarms;

static void rtc_wakeup(void) {
  if (wakeups < WAKEUPS) {
    wake_cycles[wakeups] = DWT_CYCCNT;
    wake_tr[wakeups] = S_RTC_TR;
    wake_ssr[wakeups] = S_RTC_SSR;
    (void)S_RTC_DR;  // unlocks the shadow registers
  }
  wakeups++;
  S_RTC_ISR &= ~RTC_ISR_WUTF;
  S_EXTI_PR = 1u << EXTI_LINE_RTC_WAKEUP;
}

static void rtc_alarm(void) {
  alarm_tr = S_RTC_TR;
  alarm_dr = S_RTC_DR;
  alarms++;
  S_RTC_ISR &= ~RTC_ISR_ALRAF;
  S_EXTI_PR = 1u << EXTI_LINE_RTC_ALARM;
}

int main(void) {
  DEMCR |= 1u << 24;
  DWT_CYCCNT = 0;
  DWT_CTRL |= 1u;
  vectors_to_sram();
  set_irq_handler(IRQ_RTC_WKUP, rtc_wakeup);
  set_irq_handler(IRQ_RTC_ALARM, rtc_alarm);
  backup_domain_writable();
#if RTC_LSE
  S_RCC_BDCR |= RCC_BDCR_LSEON;
  while (!(S_RCC_BDCR & RCC_BDCR_LSERDY)) {
  }
  S_RCC_BDCR |= RCC_BDCR_RTCSEL_LSE;
  S_RCC_BDCR |= RCC_BDCR_RTCEN;
#else
  rtc_clock_lsi();
#endif
  rtc_unlock();
  rtc_enter_init();
#if !RTC_LSE
  S_RTC_PRER = (124u << 16) | 255u;  // 32000 / 125 / 256 = 1 Hz
#endif
  S_RTC_TR = 0x00235958;
  S_RTC_DR = 0x00246228;  // 24-02-28, weekday 3
  rtc_leave_init();
  rtc_tr_start = S_RTC_TR;
  rtc_dr_start = S_RTC_DR;
  rtc_prer = S_RTC_PRER;

  S_RTC_CR &= ~RTC_CR_ALRAE;
  while (!(S_RTC_ISR & RTC_ISR_ALRAWF)) {
  }
  S_RTC_ALRMAR = RTC_ALRM_MSK4;  // 00:00:00, any date
  S_RTC_CR &= ~RTC_CR_WUTE;
  while (!(S_RTC_ISR & RTC_ISR_WUTWF)) {
  }
  S_RTC_WUTR = 0;
  S_RTC_CR = (S_RTC_CR & ~7u) | RTC_CR_WUCKSEL_SPRE;
  S_EXTI_RTSR |= (1u << EXTI_LINE_RTC_WAKEUP) | (1u << EXTI_LINE_RTC_ALARM);
  S_EXTI_IMR |= (1u << EXTI_LINE_RTC_WAKEUP) | (1u << EXTI_LINE_RTC_ALARM);
  irq_enable(IRQ_RTC_WKUP);
  irq_enable(IRQ_RTC_ALARM);
  S_RTC_CR |= RTC_CR_WUTE | RTC_CR_WUTIE | RTC_CR_ALRAE | RTC_CR_ALRAIE;

  while (wakeups < WAKEUPS) {
    __asm__ volatile("wfi");
    sleeps++;
  }
  return 0;
}
