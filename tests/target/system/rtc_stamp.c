// The RTC's time stamp and tamper input RTC_AF1 is PC13, the NUCLEO's B1.
// The RTC runs on the LSI at 1 Hz from 12:00:00. The first press (a falling
// edge) takes a time stamp; the second, with the time stamp off and tamper
// 1 on (falling edge), sets TAMP1F and erases the backup registers. Both
// come as the TAMP_STAMP interrupt through EXTI line 21. The core sleeps
// in WFI between them.
#include "sys.h"

#define S_RTC_TSTR SREG32(RTC_BASE_ + 0x30)
#define S_RTC_TSDR SREG32(RTC_BASE_ + 0x34)
#define S_RTC_TSSSR SREG32(RTC_BASE_ + 0x38)
#define S_RTC_TAFCR SREG32(RTC_BASE_ + 0x40)
#define RTC_CR_TSEDGE (1u << 3)
#define RTC_CR_TSE (1u << 11)
#define RTC_CR_TSIE (1u << 15)
#define RTC_ISR_TSF (1u << 11)
#define RTC_ISR_TAMP1F (1u << 13)
#define RTC_TAFCR_TAMP1E (1u << 0)
#define RTC_TAFCR_TAMP1TRG (1u << 1)
#define RTC_TAFCR_TAMPIE (1u << 2)
#define EXTI_LINE_TAMP_STAMP 21
#define IRQ_TAMP_STAMP 2
#define BACKUP_MARK 0xB00B1E5u

volatile uint32_t stamps, stamp_tr, stamp_dr, stamp_ssr, stamp_isr;
volatile uint32_t tampers, tamper_isr, bkp_before, bkp_after;

static void tamp_stamp(void) {
  const uint32_t isr = S_RTC_ISR;
  if (isr & RTC_ISR_TSF) {
    stamp_tr = S_RTC_TSTR;
    stamp_dr = S_RTC_TSDR;
    stamp_ssr = S_RTC_TSSSR;
    stamp_isr = isr;
    stamps++;
  }
  if (isr & RTC_ISR_TAMP1F) {
    tamper_isr = isr;
    bkp_after = S_RTC_BKP(5);
    tampers++;
  }
  S_RTC_ISR = ~(RTC_ISR_TSF | RTC_ISR_TAMP1F);
  S_EXTI_PR = 1u << EXTI_LINE_TAMP_STAMP;
}

int main(void) {
  vectors_to_sram();
  set_irq_handler(IRQ_TAMP_STAMP, tamp_stamp);
  backup_domain_writable();
  rtc_clock_lsi();
  rtc_unlock();
  rtc_enter_init();
  S_RTC_PRER = (124u << 16) | 255u;
  S_RTC_TR = 0x00120000;
  rtc_leave_init();
  S_EXTI_RTSR = 1u << EXTI_LINE_TAMP_STAMP;
  S_EXTI_IMR = 1u << EXTI_LINE_TAMP_STAMP;
  irq_enable(IRQ_TAMP_STAMP);
  S_RTC_CR |= RTC_CR_TSEDGE | RTC_CR_TSE | RTC_CR_TSIE;
  while (!stamps) __asm__ volatile("wfi");

  S_RTC_CR &= ~(RTC_CR_TSE | RTC_CR_TSIE);
  S_RTC_BKP(5) = BACKUP_MARK;
  bkp_before = S_RTC_BKP(5);
  S_RTC_TAFCR = RTC_TAFCR_TAMP1E | RTC_TAFCR_TAMP1TRG | RTC_TAFCR_TAMPIE;
  while (!tampers) __asm__ volatile("wfi");
  return 0;
}
