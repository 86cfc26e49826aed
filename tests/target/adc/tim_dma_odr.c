// A timer's update DMA request writes a table into GPIOA_ODR, one word per
// update: PA5 (LED LD2) goes on and off every 100 us (the timer at 84 MHz,
// PSC 83, ARR 99), eight times, with no core involvement after the start.
// Per image: the timer (TIMER_BASE, its enable bit TIMER_EN in APB1ENR or
// APB2ENR by TIMER_APB2) and the DMA controller, stream and channel its
// update request is routed to (DMA_BASE, DMA_EN, STREAM, CHANNEL).
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define TIM_CR1 REG32(TIMER_BASE + 0x00)
#define TIM_DIER REG32(TIMER_BASE + 0x0C)
#define TIM_EGR REG32(TIMER_BASE + 0x14)
#define TIM_PSC REG32(TIMER_BASE + 0x28)
#define TIM_ARR REG32(TIMER_BASE + 0x2C)
#define TIM_DIER_UDE (1u << 8)

#define DMA_ISR REG32(DMA_BASE + (STREAM < 4 ? 0x00 : 0x04))
#define DMA_IFCR REG32(DMA_BASE + (STREAM < 4 ? 0x08 : 0x0C))
#define DMA_SCR REG32(DMA_BASE + 0x10 + 0x18 * STREAM)
#define DMA_SNDTR REG32(DMA_BASE + 0x14 + 0x18 * STREAM)
#define DMA_SPAR REG32(DMA_BASE + 0x18 + 0x18 * STREAM)
#define DMA_SM0AR REG32(DMA_BASE + 0x1C + 0x18 * STREAM)
#define DMA_SFCR REG32(DMA_BASE + 0x24 + 0x18 * STREAM)
#define DMA_EN (1u << 0)
#define DMA_DIR_M2P (1u << 6)
#define DMA_MINC (1u << 10)
#define DMA_WORDS ((2u << 11) | (2u << 13))
#define DMA_CHSEL(n) ((uint32_t)(n) << 25)
// A stream's flags in LISR/HISR: at 0, 6, 16 or 22 by its number modulo 4.
#define DMA_FLAG_SHIFT ((STREAM % 4 == 0) ? 0 : (STREAM % 4 == 1) ? 6 : (STREAM % 4 == 2) ? 16 : 22)
#define DMA_TCIF (1u << (DMA_FLAG_SHIFT + 5))

static const uint32_t pattern[8] = {1u << 5, 0, 1u << 5, 0, 1u << 5, 0, 1u << 5, 0};
volatile uint32_t ndtr_left;

int main(void) {
  clock_84mhz();
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN | DMA_EN_BIT;
  if (TIMER_APB2)
    RCC_APB2ENR |= TIMER_EN;
  else
    RCC_APB1ENR |= TIMER_EN;
  GPIOA_MODER = (GPIOA_MODER & ~GPIO_MODE_MASK(5)) | GPIO_MODE_OUTPUT(5);

  DMA_IFCR = 0x3Du << DMA_FLAG_SHIFT;
  DMA_SPAR = (uint32_t)&GPIO_ODR(GPIOA_BASE);
  DMA_SM0AR = (uint32_t)pattern;
  DMA_SNDTR = 8;
  DMA_SFCR = 0;
  DMA_SCR = DMA_CHSEL(CHANNEL) | DMA_DIR_M2P | DMA_MINC | DMA_WORDS | DMA_EN;

  TIM_PSC = 83;
  TIM_ARR = 99;
  TIM_EGR = 1;  // loads PSC; no request yet (UDE is off)
  TIM_DIER = TIM_DIER_UDE;
  TIM_CR1 = 1;
  while (!(DMA_ISR & DMA_TCIF)) {
  }
  TIM_CR1 = 0;
  ndtr_left = DMA_SNDTR;
  return 0;
}
