// Peripherals reset while they are busy: TIM2 counting with its update
// interrupt, a DMA2 memory-to-memory transfer under way, USART1 sending a
// byte on PA9. Each stops where it is: no more interrupts, transfers or
// line output, its registers at their reset values; released, it does
// nothing until programmed again.
#include "sys.h"

#define TIM2_ 0x40000000u
#define TIM_CR1 0x00
#define TIM_DIER 0x0C
#define TIM_SR 0x10
#define TIM_CNT 0x24
#define TIM_PSC 0x28
#define TIM_ARR 0x2C
#define IRQ_TIM2 28

#define DMA2_ 0x40026400u
#define DMA_S0CR 0x10
#define DMA_S0NDTR 0x14
#define DMA_S0PAR 0x18
#define DMA_S0M0AR 0x1C
#define DMA_CR_EN (1u << 0)
#define DMA_CR_MEM2MEM (2u << 6)
#define DMA_CR_MINC (1u << 10)
#define DMA_CR_PINC (1u << 9)
#define DMA_CR_WORDS ((2u << 11) | (2u << 13))
#define WORDS 256

#define GPIOA_ 0x40020000u
#define USART1_ 0x40011000u
#define USART_DR 0x04
#define USART_BRR 0x08
#define USART_CR1 0x0C
#define USART_CR1_UE (1u << 13)
#define USART_CR1_TE (1u << 3)

volatile uint32_t tim2_irqs;
volatile uint32_t tim2_irqs_at_reset, tim2_irqs_after, tim2_cnt_held, tim2_cnt_after;
volatile uint32_t dma_copied_at_reset, dma_copied_after, dma_ndtr_held, dma_cr_after;
volatile uint32_t usart_sent_after;
static volatile uint32_t src[WORDS], dst[WORDS];

static void tim2_handler(void) {
  SREG32(TIM2_ + TIM_SR) = 0;
  ++tim2_irqs;
}

// About `us` microseconds at HCLK 16 MHz, touching no peripheral.
static void wait_us(uint32_t us) {
  for (volatile uint32_t i = 0; i < us * 2; ++i) {
  }
}

static uint32_t copied(void) {
  uint32_t n = 0;
  for (unsigned i = 0; i < WORDS; ++i) n += dst[i] == src[i];
  return n;
}

static void usart1_send(uint8_t byte) {
  SREG32(USART1_ + USART_BRR) = 0x683;  // 9600 baud at 16 MHz: about 1 ms a frame
  SREG32(USART1_ + USART_CR1) = USART_CR1_UE | USART_CR1_TE;
  SREG32(USART1_ + USART_DR) = byte;
}

int main(void) {
  vectors_to_sram();
  set_irq_handler(IRQ_TIM2, tim2_handler);
  irq_enable(IRQ_TIM2);

  // TIM2: an update every 1000 ticks of 16 MHz.
  S_RCC_APB1ENR |= 1u << 0;
  (void)S_RCC_APB1ENR;
  SREG32(TIM2_ + TIM_ARR) = 999;
  SREG32(TIM2_ + TIM_DIER) = 1;
  SREG32(TIM2_ + TIM_CR1) = 1;
  while (tim2_irqs < 3) {
  }
  S_RCC_APB1RSTR |= 1u << 0;
  tim2_irqs_at_reset = tim2_irqs;
  wait_us(500);
  tim2_cnt_held = SREG32(TIM2_ + TIM_CNT);
  S_RCC_APB1RSTR &= ~(1u << 0);
  wait_us(500);
  tim2_irqs_after = tim2_irqs;
  tim2_cnt_after = SREG32(TIM2_ + TIM_CNT);

  // DMA2 stream 0 copies WORDS words, reset part of the way.
  for (unsigned i = 0; i < WORDS; ++i) src[i] = 0xC0DE0000u | i;
  S_RCC_AHB1ENR |= 1u << 22;
  (void)S_RCC_AHB1ENR;
  SREG32(DMA2_ + DMA_S0PAR) = (uint32_t)src;
  SREG32(DMA2_ + DMA_S0M0AR) = (uint32_t)dst;
  SREG32(DMA2_ + DMA_S0NDTR) = WORDS;
  SREG32(DMA2_ + DMA_S0CR) = DMA_CR_MEM2MEM | DMA_CR_PINC | DMA_CR_MINC | DMA_CR_WORDS | DMA_CR_EN;
  wait_us(20);
  S_RCC_AHB1RSTR |= 1u << 22;
  dma_copied_at_reset = copied();
  dma_ndtr_held = SREG32(DMA2_ + DMA_S0NDTR);
  S_RCC_AHB1RSTR &= ~(1u << 22);
  wait_us(500);
  dma_copied_after = copied();
  dma_cr_after = SREG32(DMA2_ + DMA_S0CR);

  // USART1 on PA9 (AF7): 'X' reset half-way through its frame, then 'K'.
  S_RCC_AHB1ENR |= 1u << 0;
  S_RCC_APB2ENR |= 1u << 4;
  (void)S_RCC_APB2ENR;
  SREG32(GPIOA_ + 0x24) = (SREG32(GPIOA_ + 0x24) & ~(0xFu << 4)) | (7u << 4);
  SREG32(GPIOA_ + 0x00) = (SREG32(GPIOA_ + 0x00) & ~(3u << 18)) | (2u << 18);
  usart1_send('X');
  wait_us(500);
  S_RCC_APB2RSTR |= 1u << 4;
  S_RCC_APB2RSTR &= ~(1u << 4);
  wait_us(2000);
  usart_sent_after = SREG32(USART1_ + USART_CR1);  // 0: nothing programmed
  usart1_send('K');
  wait_us(3000);
  return 0;
}
