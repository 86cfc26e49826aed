// The console (USART2, 115200 8N1 at PCLK1 42 MHz) moved to DMA1: stream 5
// channel 4 (USART2_RX) receives six bytes from the ST-LINK bridge, stream 6
// channel 4 (USART2_TX) sends "dma " and them back through its FIFO from word
// reads, with its transfer-complete interrupt. "pio\r\n" goes out by polling
// first. It ends once the last frame has left (semihosting exit 0).
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define DMA1_BASE 0x40026000u
#define DMA1_HISR REG32(DMA1_BASE + 0x04)
#define DMA1_HIFCR REG32(DMA1_BASE + 0x0C)
#define DMA1_SCR(s) REG32(DMA1_BASE + 0x10 + 0x18 * (s))
#define DMA1_SNDTR(s) REG32(DMA1_BASE + 0x14 + 0x18 * (s))
#define DMA1_SPAR(s) REG32(DMA1_BASE + 0x18 + 0x18 * (s))
#define DMA1_SM0AR(s) REG32(DMA1_BASE + 0x1C + 0x18 * (s))
#define DMA1_SFCR(s) REG32(DMA1_BASE + 0x24 + 0x18 * (s))
#define HISR_TCIF5 (1u << 11)
#define HISR_TCIF6 (1u << 21)
#define DMA_CR_EN (1u << 0)
#define DMA_CR_TCIE (1u << 4)
#define DMA_CR_DIR_M2P (1u << 6)
#define DMA_CR_MINC (1u << 10)
#define DMA_CR_MSIZE_WORD (2u << 13)
#define DMA_CR_CHSEL(c) ((uint32_t)(c) << 25)
#define DMA_FCR_DMDIS (1u << 2)
#define DMA_FCR_FTH_HALF 1u
#define RCC_AHB1ENR_DMA1EN (1u << 21)
#define USART_CR3_DMAR (1u << 6)
#define USART_CR3_DMAT (1u << 7)
#define IRQ_DMA1_STREAM6 17

#define RX_BYTES 6u

uint8_t tx_buf[12] __attribute__((aligned(4))) = {'d', 'm', 'a', ' '};
volatile uint32_t tx_irqs;
volatile uint32_t tx_ndtr_in_irq;

typedef void (*vector_t)(void);
extern const vector_t vector_table[16 + 86];
static vector_t ram_vectors[16 + 86] __attribute__((aligned(512)));

static void dma1_stream6_handler(void) {
  if (DMA1_HISR & HISR_TCIF6) {
    tx_irqs++;
    tx_ndtr_in_irq = DMA1_SNDTR(6);
  }
  DMA1_HIFCR = HISR_TCIF6;
}

int main(void) {
  clock_84mhz();
  for (unsigned i = 0; i < 16 + 86; i++) ram_vectors[i] = vector_table[i];
  ram_vectors[16 + IRQ_DMA1_STREAM6] = dma1_stream6_handler;
  SCB_VTOR = (uint32_t)ram_vectors;
  NVIC_ISER(IRQ_DMA1_STREAM6 / 32) = 1u << (IRQ_DMA1_STREAM6 % 32);

  usart2_init(USART_BRR_115200_AT_42MHZ, USART_CR1_TE, 1, 1);
  RCC_AHB1ENR |= RCC_AHB1ENR_DMA1EN;
  DMA1_SPAR(5) = (uint32_t)&USART2_DR;
  DMA1_SM0AR(5) = (uint32_t)&tx_buf[4];
  DMA1_SNDTR(5) = RX_BYTES;
  DMA1_SCR(5) = DMA_CR_CHSEL(4) | DMA_CR_MINC | DMA_CR_EN;
  USART2_CR3 |= USART_CR3_DMAR;
  USART2_CR1 |= USART_CR1_RE;

  usart2_puts("pio\r\n");
  while (!(DMA1_HISR & HISR_TCIF5)) {
  }
  tx_buf[10] = '\r';
  tx_buf[11] = '\n';

  DMA1_SPAR(6) = (uint32_t)&USART2_DR;
  DMA1_SM0AR(6) = (uint32_t)tx_buf;
  DMA1_SNDTR(6) = sizeof tx_buf;
  DMA1_SFCR(6) = DMA_FCR_DMDIS | DMA_FCR_FTH_HALF;
  DMA1_SCR(6) =
      DMA_CR_CHSEL(4) | DMA_CR_DIR_M2P | DMA_CR_MINC | DMA_CR_MSIZE_WORD | DMA_CR_TCIE | DMA_CR_EN;
  USART2_CR3 |= USART_CR3_DMAT;
  while (!tx_irqs) {
  }
  usart2_flush();
  return 0;
}
