// EXTI's software interrupts and events at HSI 16 MHz. SWIER on line 16 (PVD)
// with IMR set pends its interrupt; with only EMR set it sends an event that
// a later WFE consumes at once. Then the RTC's wake-up timer (LSI, RTC/16,
// WUTR 1999: every second) on line 22 with only EMR set wakes WFE three
// times, with no interrupt.
#include "sys.h"

#define DWT_CTRL SREG32(0xE0001000u)
#define DWT_CYCCNT SREG32(0xE0001004u)
#define DEMCR SREG32(0xE000EDFCu)

#define EVENTS 3

volatile uint32_t pvd_irqs, pr_after_swier, pending_after_event;
volatile uint32_t event_wfe_cycles;  // a WFE after an event: returns at once
volatile uint32_t wake_cycles[EVENTS];
volatile uint32_t wkup_irqs;

static void pvd(void) {
  pvd_irqs++;
  S_EXTI_PR = 1u << EXTI_LINE_PVD;
}
static void rtc_wakeup(void) { wkup_irqs++; }

static void clear_event(void) { __asm__ volatile("sev\n\twfe" ::: "memory"); }

int main(void) {
  DEMCR |= 1u << 24;
  DWT_CYCCNT = 0;
  DWT_CTRL |= 1u;
  vectors_to_sram();
  set_irq_handler(IRQ_PVD, pvd);
  set_irq_handler(IRQ_RTC_WKUP, rtc_wakeup);
  irq_enable(IRQ_PVD);
  irq_enable(IRQ_RTC_WKUP);

  S_EXTI_IMR = 1u << EXTI_LINE_PVD;
  S_EXTI_SWIER = 1u << EXTI_LINE_PVD;
  __asm__ volatile("dsb\n\tisb");
  pr_after_swier = S_EXTI_PR;

  S_EXTI_IMR = 0;
  S_EXTI_EMR = 1u << EXTI_LINE_PVD;
  clear_event();
  S_EXTI_SWIER = 1u << EXTI_LINE_PVD;
  pending_after_event = S_EXTI_PR;
  const uint32_t before = DWT_CYCCNT;
  __asm__ volatile("wfe");
  event_wfe_cycles = DWT_CYCCNT - before;
  S_EXTI_PR = 1u << EXTI_LINE_PVD;

  backup_domain_writable();
  rtc_clock_lsi();
  rtc_unlock();
  S_RTC_CR &= ~RTC_CR_WUTE;
  while (!(S_RTC_ISR & RTC_ISR_WUTWF)) {
  }
  S_RTC_WUTR = 1999;
  S_RTC_CR = (S_RTC_CR & ~7u) | RTC_CR_WUCKSEL_DIV16;
  S_EXTI_EMR = 1u << EXTI_LINE_RTC_WAKEUP;
  S_EXTI_RTSR = 1u << EXTI_LINE_RTC_WAKEUP;
  S_RTC_CR |= RTC_CR_WUTE | RTC_CR_WUTIE;
  clear_event();
  for (int i = 0; i < EVENTS; ++i) {
    __asm__ volatile("wfe");
    wake_cycles[i] = DWT_CYCCNT;
    S_RTC_ISR &= ~RTC_ISR_WUTF;
    S_EXTI_PR = 1u << EXTI_LINE_RTC_WAKEUP;
  }
  return 0;
}
