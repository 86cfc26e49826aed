// Clock and console setup shared by the images that run at 84 MHz.
#pragma once

#include <stdint.h>

#define HCLK_84MHZ 84000000u
#define PCLK1_42MHZ 42000000u
#define USART_BRR_115200_AT_42MHZ 0x16Du  // 22 + 13/16 -> 115097 baud

// HSI 16 MHz -> PLL (M 16, N 336, P 4) = 84 MHz; AHB /1, APB1 /2, APB2 /1;
// flash 2 wait states and regulator scale 1 first.
void clock_84mhz(void);
// PA2 as AF7 (USART2_TX), USART2 115200 8N1, transmitter only.
void usart2_init_115200(void);
void usart2_putc(char c);
void usart2_puts(const char* s);
// Waits until the last frame has left the shift register.
void usart2_flush(void);
// SysTick from the processor clock with its interrupt: period load + 1 cycles.
void systick_start(uint32_t load);
