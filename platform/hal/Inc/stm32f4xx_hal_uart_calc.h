// USART baud rate register arithmetic, free of register access.
//
// USARTDIV = pclk / (16 * baud) with 16x oversampling, pclk / (8 * baud)
// with 8x. BRR holds it in fixed point: mantissa in bits 15:4, fraction in
// sixteenths in bits 3:0 (eighths in bits 2:0 with 8x, bit 3 kept 0). The
// fraction is rounded to the nearest step; a fraction that rounds up to a
// whole step carries into the mantissa.
#ifndef STM32F4XX_HAL_UART_CALC_H
#define STM32F4XX_HAL_UART_CALC_H

#include <stdint.h>

// USARTDIV * 100, truncated.
#define UART_DIV_SAMPLING16(_PCLK_, _BAUD_) \
  ((uint32_t)((((uint64_t)(_PCLK_)) * 25U) / (4U * ((uint64_t)(_BAUD_)))))
// USARTDIV rounded down.
#define UART_DIVMANT_SAMPLING16(_PCLK_, _BAUD_) \
  ((uint32_t)(((uint64_t)(_PCLK_)) / (16U * ((uint64_t)(_BAUD_)))))
// Fraction of USARTDIV in sixteenths, rounded: 0..16.
#define UART_DIVFRAQ_SAMPLING16(_PCLK_, _BAUD_)                             \
  ((uint32_t)((2U * (((uint64_t)(_PCLK_)) % (16U * ((uint64_t)(_BAUD_)))) + \
               ((uint64_t)(_BAUD_))) /                                      \
              (2U * ((uint64_t)(_BAUD_)))))
#define UART_BRR_SAMPLING16(_PCLK_, _BAUD_)              \
  ((UART_DIVMANT_SAMPLING16((_PCLK_), (_BAUD_)) << 4U) + \
   UART_DIVFRAQ_SAMPLING16((_PCLK_), (_BAUD_)))

#define UART_DIV_SAMPLING8(_PCLK_, _BAUD_) \
  ((uint32_t)((((uint64_t)(_PCLK_)) * 25U) / (2U * ((uint64_t)(_BAUD_)))))
#define UART_DIVMANT_SAMPLING8(_PCLK_, _BAUD_) \
  ((uint32_t)(((uint64_t)(_PCLK_)) / (8U * ((uint64_t)(_BAUD_)))))
// Fraction of USARTDIV in eighths, rounded: 0..8.
#define UART_DIVFRAQ_SAMPLING8(_PCLK_, _BAUD_)                                                     \
  ((uint32_t)((2U * (((uint64_t)(_PCLK_)) % (8U * ((uint64_t)(_BAUD_)))) + ((uint64_t)(_BAUD_))) / \
              (2U * ((uint64_t)(_BAUD_)))))
// A fraction of 8 becomes one more in the mantissa (bit 4 up); bit 3 stays 0.
#define UART_BRR_SAMPLING8(_PCLK_, _BAUD_)                       \
  ((UART_DIVMANT_SAMPLING8((_PCLK_), (_BAUD_)) << 4U) +          \
   ((UART_DIVFRAQ_SAMPLING8((_PCLK_), (_BAUD_)) & 0x8U) << 1U) + \
   (UART_DIVFRAQ_SAMPLING8((_PCLK_), (_BAUD_)) & 0x7U))

#endif  // STM32F4XX_HAL_UART_CALC_H
