#include "board.h"

#include "regs.h"

void clock_84mhz(void) {
  RCC_APB1ENR |= RCC_APB1ENR_PWREN;
  PWR_CR = (PWR_CR & ~PWR_CR_VOS_MASK) | PWR_CR_VOS_SCALE1;
  FLASH_ACR = FLASH_ACR_LATENCY(2) | FLASH_ACR_PRFTEN | FLASH_ACR_ICEN | FLASH_ACR_DCEN;
  while ((FLASH_ACR & FLASH_ACR_LATENCY_MASK) != FLASH_ACR_LATENCY(2)) {
  }

  RCC_CR |= RCC_CR_HSION;
  while (!(RCC_CR & RCC_CR_HSIRDY)) {
  }
  RCC_PLLCFGR = RCC_PLLCFGR_M(16) | RCC_PLLCFGR_N(336) | RCC_PLLCFGR_P_DIV4 | RCC_PLLCFGR_SRC_HSI |
                RCC_PLLCFGR_Q(7);
  RCC_CR |= RCC_CR_PLLON;
  while (!(RCC_CR & RCC_CR_PLLRDY)) {
  }

  RCC_CFGR = (RCC_CFGR & ~(RCC_CFGR_HPRE_MASK | RCC_CFGR_PPRE1_MASK | RCC_CFGR_PPRE2_MASK)) |
             RCC_CFGR_PPRE1_DIV2;
  RCC_CFGR = (RCC_CFGR & ~RCC_CFGR_SW_MASK) | RCC_CFGR_SW_PLL;
  while ((RCC_CFGR & RCC_CFGR_SWS_MASK) != RCC_CFGR_SWS_PLL) {
  }
}

void usart2_init_115200(void) {
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN;
  RCC_APB1ENR |= RCC_APB1ENR_USART2EN;
  // PA2: alternate function mode (MODER 0b10), AF7.
  GPIOA_MODER = (GPIOA_MODER & ~(3u << 4)) | (2u << 4);
  GPIOA_AFRL = (GPIOA_AFRL & ~(0xFu << 8)) | (7u << 8);

  USART2_CR1 = 0;
  USART2_CR2 = 0;  // 1 stop bit
  USART2_CR3 = 0;
  USART2_BRR = USART_BRR_115200_AT_42MHZ;
  USART2_CR1 = USART_CR1_UE | USART_CR1_TE;  // 8 data bits, no parity
}

void usart2_putc(char c) {
  while (!(USART2_SR & USART_SR_TXE)) {
  }
  USART2_DR = (uint8_t)c;
}

void usart2_puts(const char* s) {
  while (*s) usart2_putc(*s++);
}

void usart2_flush(void) {
  while (!(USART2_SR & USART_SR_TC)) {
  }
}

void systick_start(uint32_t load) {
  SYST_RVR = load;
  SYST_CVR = 0;
  SYST_CSR = SYST_CSR_CLKSOURCE | SYST_CSR_TICKINT | SYST_CSR_ENABLE;
}
