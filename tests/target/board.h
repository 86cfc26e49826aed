// Clock and console setup shared by the images that run at 84 MHz.
#pragma once

#include <stdint.h>

#define HCLK_84MHZ 84000000u
#define PCLK1_42MHZ 42000000u
#define USART_BRR_115200_AT_42MHZ 0x16Du  // 22 + 13/16 -> 115097 baud

#define HCLK_16MHZ 16000000u
#define USART_BRR_115200_AT_16MHZ 0x8Bu  // 8 + 11/16 -> 115108 baud

// HSI 16 MHz -> PLL (M 16, N 336, P 4) = 84 MHz; AHB /1, APB1 /2, APB2 /1;
// flash 2 wait states and regulator scale 1 first.
void clock_84mhz(void);
// The same with this APB1 prescaler (an RCC_CFGR_PPRE1_* value) and flash
// latency.
void clock_84mhz_with(uint32_t ppre1, uint32_t latency);
// On HSI 16 MHz: only the APB1 prescaler changes.
void clock_hsi_with(uint32_t ppre1);
// PA2 as AF7 (USART2_TX), USART2 115200 8N1, transmitter only.
void usart2_init_115200(void);
// USART2 8N1 with this BRR and CR1 (UE is added). PA2 and PA3 go to AF7 when
// tx_af and rx_af say so.
void usart2_init(uint32_t brr, uint32_t cr1, int tx_af, int rx_af);
void usart2_putc(char c);
void usart2_puts(const char* s);
// Waits until the last frame has left the shift register.
void usart2_flush(void);
// SysTick from the processor clock with its interrupt: period load + 1 cycles.
void systick_start(uint32_t load);
// Polls until (*reg & mask) == want, for at most timeout_ms of processor
// clock time at hclk_hz (counted by SysTick, without its interrupt; SysTick
// is off afterwards). 1 when the bits came, 0 on time-out.
int wait_bits(volatile uint32_t* reg, uint32_t mask, uint32_t want, uint32_t timeout_ms,
              uint32_t hclk_hz);
