/*
 * Moves the interrupt vectors to SRAM and starts the RTC, whose helpers need
 * backup_domain_writable first.
 */
#include "sys.h"

#define VECTORS (16 + 86)

// VTOR needs the table aligned to its size rounded up to a power of two.
__attribute__((aligned(512))) static void (*sram_vectors[128])(void);

void vectors_to_sram(void) {
  void (*const* flash)(void) = (void (*const*)(void))0;
  // Filled before VTOR moves, so no exception finds the table empty.
  for (int i = 0; i < VECTORS; ++i) sram_vectors[i] = flash[i];
  S_SCB_VTOR = (uint32_t)sram_vectors;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
}

void set_irq_handler(int irq, void (*handler)(void)) { sram_vectors[16 + irq] = handler; }

// Zeros written to ISER change nothing; IRQ 41 sets bit 9 of register 1.
void irq_enable(int irq) { S_NVIC_ISER(irq / 32) = 1u << (irq % 32); }

void backup_domain_writable(void) {
  S_RCC_APB1ENR |= RCC_APB1_PWR;
  (void)S_RCC_APB1ENR;
  S_PWR_CR |= PWR_CR_DBP;
}

void rtc_clock_lsi(void) {
  S_RCC_CSR |= RCC_CSR_LSION;
  while (!(S_RCC_CSR & RCC_CSR_LSIRDY)) {
  }
  // ORed in, so RTCSEL must still be 0 here.
  S_RCC_BDCR |= RCC_BDCR_RTCSEL_LSI;
  S_RCC_BDCR |= RCC_BDCR_RTCEN;
}

void rtc_unlock(void) {
  S_RTC_WPR = 0xCA;
  S_RTC_WPR = 0x53;
}

void rtc_enter_init(void) {
  S_RTC_ISR |= RTC_ISR_INIT;
  while (!(S_RTC_ISR & RTC_ISR_INITF)) {
  }
}

void rtc_leave_init(void) {
  S_RTC_ISR &= ~RTC_ISR_INIT;
  // Cleared so that the wait sees a fresh copy into TR and DR.
  S_RTC_ISR &= ~RTC_ISR_RSF;
  while (!(S_RTC_ISR & RTC_ISR_RSF)) {
  }
}
