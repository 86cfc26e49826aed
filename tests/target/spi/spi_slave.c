// SPI2 as a slave clocked from outside through its pins: NSS on PB12, SCK
// on PB13, MISO on PB14, MOSI on PB15 (AF5), hardware NSS. The host drives
// NSS, SCK and MOSI as an outside master would and reads MISO. For each
// case of the table, two frames: the slave answers with replies[case] and
// keeps what it received in rx[case]. Cases 0-3 poll TXE and RXNE; case 4
// moves both frames by DMA1 (SPI2_RX on stream 3, SPI2_TX on stream 4,
// channel 0). Exit status 0 when no OVR or MODF was seen.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define SPI2_BASE 0x40003800u
#define SPI2_CR1 REG32(SPI2_BASE + 0x00)
#define SPI2_CR2 REG32(SPI2_BASE + 0x04)
#define SPI2_SR REG32(SPI2_BASE + 0x08)
#define SPI2_DR REG32(SPI2_BASE + 0x0C)
#define CR1_CPHA (1u << 0)
#define CR1_CPOL (1u << 1)
#define CR1_SPE (1u << 6)
#define CR1_LSBFIRST (1u << 7)
#define CR1_DFF (1u << 11)
#define CR2_RXDMAEN (1u << 0)
#define CR2_TXDMAEN (1u << 1)
#define SR_RXNE (1u << 0)
#define SR_TXE (1u << 1)
#define SR_MODF (1u << 5)
#define SR_OVR (1u << 6)
#define RCC_APB1ENR_SPI2EN (1u << 14)
#define SPI2_AF 5u

#define DMA1_BASE 0x40026000u
#define DMA1_LISR REG32(DMA1_BASE + 0x00)
#define DMA1_HISR REG32(DMA1_BASE + 0x04)
#define DMA1_LIFCR REG32(DMA1_BASE + 0x08)
#define DMA1_HIFCR REG32(DMA1_BASE + 0x0C)
#define DMA1_SCR(s) REG32(DMA1_BASE + 0x10 + 0x18 * (s))
#define DMA1_SNDTR(s) REG32(DMA1_BASE + 0x14 + 0x18 * (s))
#define DMA1_SPAR(s) REG32(DMA1_BASE + 0x18 + 0x18 * (s))
#define DMA1_SM0AR(s) REG32(DMA1_BASE + 0x1C + 0x18 * (s))
#define RX_STREAM 3
#define TX_STREAM 4
#define LISR_TCIF3 (1u << 27)
#define LIFCR_ALL3 (0x3Du << 22)
#define HIFCR_ALL4 0x3Du
#define DMA_CR_EN (1u << 0)
#define DMA_CR_DIR_M2P (1u << 6)
#define DMA_CR_MINC (1u << 10)
#define RCC_AHB1ENR_DMA1EN (1u << 21)

#define NSS_PIN 12
#define SCK_PIN 13
#define MISO_PIN 14
#define MOSI_PIN 15
#define CASES 5
#define FRAMES 2
#define DMA_CASE 4

static const uint32_t case_cr1[CASES] = {
    0, CR1_CPHA, CR1_CPOL | CR1_LSBFIRST, CR1_CPOL | CR1_CPHA | CR1_DFF, 0,
};
static const uint16_t replies[CASES][FRAMES] = {
    {0x5A, 0xC3}, {0x96, 0x0F}, {0x81, 0x7E}, {0xBEEF, 0x1234}, {0x42, 0x24},
};
// The DMA case's bytes (its frames are 8 bits), moved behind the compiler's back.
static volatile uint8_t dma_out[FRAMES], dma_in[FRAMES];

volatile uint32_t rx[CASES][FRAMES];
volatile uint32_t cases_done;
volatile uint32_t errors;

static void pins_af5(void) {
  const int pins[] = {NSS_PIN, SCK_PIN, MISO_PIN, MOSI_PIN};
  for (unsigned i = 0; i < 4; i++) {
    const int p = pins[i];
    GPIO_MODER(GPIOB_BASE) = (GPIO_MODER(GPIOB_BASE) & ~GPIO_MODE_MASK(p)) | GPIO_MODE_AF(p);
    GPIO_AFRH(GPIOB_BASE) =
        (GPIO_AFRH(GPIOB_BASE) & ~(0xFu << (4 * (p - 8)))) | (SPI2_AF << (4 * (p - 8)));
  }
}

static void run_polled(unsigned c) {
  SPI2_DR = replies[c][0];
  SPI2_CR1 = case_cr1[c] | CR1_SPE;
  // The first frame's first SCK edge takes the reply: the second may follow.
  while (!(SPI2_SR & SR_TXE)) {
  }
  SPI2_DR = replies[c][1];
  for (unsigned f = 0; f < FRAMES; f++) {
    while (!(SPI2_SR & SR_RXNE)) {
    }
    rx[c][f] = SPI2_DR;
  }
}

static void run_dma(unsigned c) {
  for (unsigned f = 0; f < FRAMES; f++) dma_out[f] = (uint8_t)replies[c][f];
  DMA1_LIFCR = LIFCR_ALL3;
  DMA1_HIFCR = HIFCR_ALL4;
  DMA1_SPAR(RX_STREAM) = (uint32_t)&SPI2_DR;
  DMA1_SM0AR(RX_STREAM) = (uint32_t)dma_in;
  DMA1_SNDTR(RX_STREAM) = FRAMES;
  DMA1_SCR(RX_STREAM) = DMA_CR_MINC | DMA_CR_EN;
  DMA1_SPAR(TX_STREAM) = (uint32_t)&SPI2_DR;
  DMA1_SM0AR(TX_STREAM) = (uint32_t)dma_out;
  DMA1_SNDTR(TX_STREAM) = FRAMES;
  DMA1_SCR(TX_STREAM) = DMA_CR_DIR_M2P | DMA_CR_MINC | DMA_CR_EN;
  SPI2_CR2 = CR2_RXDMAEN | CR2_TXDMAEN;
  SPI2_CR1 = case_cr1[c] | CR1_SPE;
  while (!(DMA1_LISR & LISR_TCIF3)) {
  }
  for (unsigned f = 0; f < FRAMES; f++) rx[c][f] = dma_in[f];
  SPI2_CR2 = 0;
}

int main(void) {
  clock_84mhz();
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOBEN | RCC_AHB1ENR_DMA1EN;
  RCC_APB1ENR |= RCC_APB1ENR_SPI2EN;
  pins_af5();
  for (unsigned c = 0; c < CASES; c++) {
    SPI2_CR1 = 0;
    (void)SPI2_DR;
    if (c == DMA_CASE)
      run_dma(c);
    else
      run_polled(c);
    if (SPI2_SR & (SR_OVR | SR_MODF)) errors++;
    cases_done++;
  }
  SPI2_CR1 = 0;
  return errors ? 1 : 0;
}
