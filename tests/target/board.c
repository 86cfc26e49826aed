/*
 * Brings the chip to 84 MHz and drives USART2 and SysTick through their registers, waiting by
 * polling. The fixed-setting functions pass constants to their general forms, and strings go out
 * character by character. The USART divider must match the APB1 clock, so the clock is set first.
 * SysTick is shared: a bounded wait reprograms it and leaves it stopped, which ends a tick started
 * earlier.
 */
#include "board.h"

#include "regs.h"

void clock_84mhz(void) { clock_84mhz_with(RCC_CFGR_PPRE1_DIV2, 2); }

void clock_84mhz_with(uint32_t ppre1, uint32_t latency) {
  RCC_APB1ENR |= RCC_APB1ENR_PWREN;
  PWR_CR = (PWR_CR & ~PWR_CR_VOS_MASK) | PWR_CR_VOS_SCALE1;
  // The wait states must be in force before the clock rises, or flash fetches at 84 MHz could
  // return wrong data; hence the read-back loop.
  FLASH_ACR = FLASH_ACR_LATENCY(latency) | FLASH_ACR_PRFTEN | FLASH_ACR_ICEN | FLASH_ACR_DCEN;
  while ((FLASH_ACR & FLASH_ACR_LATENCY_MASK) != FLASH_ACR_LATENCY(latency)) {
  }

  RCC_CR |= RCC_CR_HSION;
  while (!(RCC_CR & RCC_CR_HSIRDY)) {
  }
  RCC_PLLCFGR = RCC_PLLCFGR_M(16) | RCC_PLLCFGR_N(336) | RCC_PLLCFGR_P_DIV4 | RCC_PLLCFGR_SRC_HSI |
                RCC_PLLCFGR_Q(7);
  RCC_CR |= RCC_CR_PLLON;
  while (!(RCC_CR & RCC_CR_PLLRDY)) {
  }

  // APB1 is divided before the switch: with /2 it goes from 8 MHz to 42 and does not pass through
  // 84.
  RCC_CFGR = (RCC_CFGR & ~(RCC_CFGR_HPRE_MASK | RCC_CFGR_PPRE1_MASK | RCC_CFGR_PPRE2_MASK)) | ppre1;
  RCC_CFGR = (RCC_CFGR & ~RCC_CFGR_SW_MASK) | RCC_CFGR_SW_PLL;
  while ((RCC_CFGR & RCC_CFGR_SWS_MASK) != RCC_CFGR_SWS_PLL) {
  }
}

void clock_hsi_with(uint32_t ppre1) { RCC_CFGR = (RCC_CFGR & ~RCC_CFGR_PPRE1_MASK) | ppre1; }

void usart2_init_115200(void) { usart2_init(USART_BRR_115200_AT_42MHZ, USART_CR1_TE, 1, 0); }

static void usart2_pin_af7(int pin) {
  GPIOA_MODER = (GPIOA_MODER & ~GPIO_MODE_MASK(pin)) | GPIO_MODE_AF(pin);
  GPIOA_AFRL = (GPIOA_AFRL & ~GPIO_AFRL_MASK(pin)) | GPIO_AFRL_AF(pin, GPIO_AF7_USART2);
}

void usart2_init(uint32_t brr, uint32_t cr1, int tx_af, int rx_af) {
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN;
  RCC_APB1ENR |= RCC_APB1ENR_USART2EN;
  if (tx_af) usart2_pin_af7(2);  // USART2_TX
  if (rx_af) usart2_pin_af7(3);  // USART2_RX

  USART2_CR1 = 0;
  USART2_CR2 = 0;  // 1 stop bit
  USART2_CR3 = 0;
  USART2_BRR = brr;
  USART2_CR1 = USART_CR1_UE | cr1;  // 8 data bits, no parity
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
  // Any write clears the counter and COUNTFLAG, so the first period starts from the full reload
  // value.
  SYST_CVR = 0;
  SYST_CSR = SYST_CSR_CLKSOURCE | SYST_CSR_TICKINT | SYST_CSR_ENABLE;
}

int wait_bits(volatile uint32_t* reg, uint32_t mask, uint32_t want, uint32_t timeout_ms,
              uint32_t hclk_hz) {
  // One SysTick wrap per millisecond; reading CTRL clears COUNTFLAG.
  SYST_CSR = 0;
  SYST_RVR = hclk_hz / 1000 - 1;
  SYST_CVR = 0;
  SYST_CSR = SYST_CSR_CLKSOURCE | SYST_CSR_ENABLE;
  int ok = 0;
  // A timeout_ms of 0 returns 0 without reading the register.
  for (uint32_t ms = 0; ms < timeout_ms;) {
    if ((*reg & mask) == want) {
      ok = 1;
      break;
    }
    if (SYST_CSR & SYST_CSR_COUNTFLAG) ms++;
  }
  SYST_CSR = 0;
  return ok;
}
