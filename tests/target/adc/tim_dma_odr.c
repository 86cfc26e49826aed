// TIM3's update DMA request (DMA1 stream 2, channel 5) writes a table into
// GPIOA_ODR, one word per update: PA5 (LED LD2) goes on and off every
// 100 us (TIM3 at 84 MHz, PSC 83, ARR 99), eight times, with no core
// involvement after the start.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define TIM3_BASE 0x40000400u
#define TIM3_CR1 REG32(TIM3_BASE + 0x00)
#define TIM3_DIER REG32(TIM3_BASE + 0x0C)
#define TIM3_EGR REG32(TIM3_BASE + 0x14)
#define TIM3_PSC REG32(TIM3_BASE + 0x28)
#define TIM3_ARR REG32(TIM3_BASE + 0x2C)
#define TIM_DIER_UDE (1u << 8)
#define RCC_APB1ENR_TIM3EN (1u << 1)
#define RCC_AHB1ENR_DMA1EN (1u << 21)

#define DMA1_BASE 0x40026000u
#define DMA1_LISR REG32(DMA1_BASE + 0x00)
#define DMA1_LIFCR REG32(DMA1_BASE + 0x08)
#define DMA1_S2CR REG32(DMA1_BASE + 0x40)
#define DMA1_S2NDTR REG32(DMA1_BASE + 0x44)
#define DMA1_S2PAR REG32(DMA1_BASE + 0x48)
#define DMA1_S2M0AR REG32(DMA1_BASE + 0x4C)
#define DMA1_S2FCR REG32(DMA1_BASE + 0x54)
#define DMA_EN (1u << 0)
#define DMA_DIR_M2P (1u << 6)
#define DMA_MINC (1u << 10)
#define DMA_WORDS ((2u << 11) | (2u << 13))
#define DMA_CHSEL(n) ((uint32_t)(n) << 25)
#define DMA_S2_TCIF (1u << 21)

static const uint32_t pattern[8] = {1u << 5, 0, 1u << 5, 0, 1u << 5, 0, 1u << 5, 0};
volatile uint32_t ndtr_left;

int main(void) {
  clock_84mhz();
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN | RCC_AHB1ENR_DMA1EN;
  RCC_APB1ENR |= RCC_APB1ENR_TIM3EN;
  GPIOA_MODER = (GPIOA_MODER & ~GPIO_MODE_MASK(5)) | GPIO_MODE_OUTPUT(5);

  DMA1_LIFCR = 0x3Fu << 16;
  DMA1_S2PAR = (uint32_t)&GPIO_ODR(GPIOA_BASE);
  DMA1_S2M0AR = (uint32_t)pattern;
  DMA1_S2NDTR = 8;
  DMA1_S2FCR = 0;
  DMA1_S2CR = DMA_CHSEL(5) | DMA_DIR_M2P | DMA_MINC | DMA_WORDS | DMA_EN;

  TIM3_PSC = 83;
  TIM3_ARR = 99;
  TIM3_EGR = 1;  // loads PSC; no request yet (UDE is off)
  TIM3_DIER = TIM_DIER_UDE;
  TIM3_CR1 = 1;
  while (!(DMA1_LISR & DMA_S2_TCIF)) {
  }
  TIM3_CR1 = 0;
  ndtr_left = DMA1_S2NDTR;
  return 0;
}
