// USART1, USART2 or USART6 on the pins, format and baud rate this image is
// built with (see CMakeLists.txt), at 84 MHz (APB2 84 MHz, APB1 42 MHz for
// USART2, whose DMA is DMA1's; the others' is DMA2's). It sends "ok\r\n",
// switches the receiver on, then:
//   echo mode: sends back every byte it receives (its data bits) until a
//     '.', collecting the error and line flags it sees in SR;
//   DMA mode: receives 8 bytes with a DMA stream (peripheral to memory,
//     direct), then sends them back with another (memory to peripheral,
//     through the FIFO from word reads).
// It ends once the last frame has left (semihosting exit 0).
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define LINE_GPIO_BASE(port) (0x40020000u + 0x400u * (uint32_t)((port) - 'A'))
#define LINE_GPIO_MODER(port) REG32(LINE_GPIO_BASE(port) + 0x00)
#define LINE_GPIO_AFR(port, pin) REG32(LINE_GPIO_BASE(port) + 0x20 + 4u * ((pin) / 8))
#define LINE_GPIO_AF_MODE 2u

#if LINE_USART == 1
#define USART_BASE 0x40011000u
#define USART_CLOCK_ENR RCC_APB2ENR
#define USART_CLOCK (1u << 4)
#define RX_STREAM 2
#define TX_STREAM 7
#define DMA_CHANNEL 4
#elif LINE_USART == 2
#define USART_BASE 0x40004400u
#define USART_CLOCK_ENR RCC_APB1ENR
#define USART_CLOCK RCC_APB1ENR_USART2EN
#define RX_STREAM 5
#define TX_STREAM 6
#define DMA_CHANNEL 4
#else
#define USART_BASE 0x40011400u
#define USART_CLOCK_ENR RCC_APB2ENR
#define USART_CLOCK (1u << 5)
#define RX_STREAM 1
#define TX_STREAM 6
#define DMA_CHANNEL 5
#endif
#define USART_SR REG32(USART_BASE + 0x00)
#define USART_DR REG32(USART_BASE + 0x04)
#define USART_BRR_REG REG32(USART_BASE + 0x08)
#define USART_CR1_REG REG32(USART_BASE + 0x0C)
#define USART_CR2_REG REG32(USART_BASE + 0x10)
#define USART_CR3_REG REG32(USART_BASE + 0x14)
#define SR_PE (1u << 0)
#define SR_FE (1u << 1)
#define SR_NF (1u << 2)
#define SR_ORE (1u << 3)
#define SR_IDLE (1u << 4)
#define SR_RXNE (1u << 5)
#define SR_TC (1u << 6)
#define SR_TXE (1u << 7)
#define SR_LBD (1u << 8)
#define CR1_RE (1u << 2)
#define CR1_TE (1u << 3)
#define CR1_UE (1u << 13)
#define CR3_DMAR (1u << 6)
#define CR3_DMAT (1u << 7)

#if LINE_USART == 2
#define LINE_DMA_BASE 0x40026000u
#define RCC_AHB1ENR_LINE_DMAEN (1u << 21)  // DMA1EN
#else
#define LINE_DMA_BASE 0x40026400u
#define RCC_AHB1ENR_LINE_DMAEN (1u << 22)  // DMA2EN
#endif
#define DMA_ISR(s) REG32(LINE_DMA_BASE + ((s) < 4 ? 0x00 : 0x04))
#define DMA_SCR(s) REG32(LINE_DMA_BASE + 0x10 + 0x18 * (s))
#define DMA_SNDTR(s) REG32(LINE_DMA_BASE + 0x14 + 0x18 * (s))
#define DMA_SPAR(s) REG32(LINE_DMA_BASE + 0x18 + 0x18 * (s))
#define DMA_SM0AR(s) REG32(LINE_DMA_BASE + 0x1C + 0x18 * (s))
#define DMA_SFCR(s) REG32(LINE_DMA_BASE + 0x24 + 0x18 * (s))
#define DMA_TCIF(s) (1u << (5 + ((s) % 4 == 0 ? 0 : (s) % 4 == 1 ? 6 : (s) % 4 == 2 ? 16 : 22)))
#define DMA_CR_EN (1u << 0)
#define DMA_CR_DIR_M2P (1u << 6)
#define DMA_CR_MINC (1u << 10)
#define DMA_CR_MSIZE_WORD (2u << 13)
#define DMA_CR_CHSEL(c) ((uint32_t)(c) << 25)
#define DMA_FCR_DMDIS (1u << 2)
#define DMA_FCR_FTH_FULL 3u

#define DATA_MASK \
  ((((CR1_FORMAT) & (1u << 12)) ? 0x1FFu : 0xFFu) >> (((CR1_FORMAT) & (1u << 10)) ? 1 : 0))

volatile uint32_t sr_seen;
volatile uint32_t rx_count;
uint8_t rx_buf[8] __attribute__((aligned(4)));

static void pin_af(char port, int pin) {
  RCC_AHB1ENR |= 1u << (port - 'A');
  LINE_GPIO_MODER(port) = (LINE_GPIO_MODER(port) & ~(3u << (2 * pin))) | LINE_GPIO_AF_MODE
                                                                             << (2 * pin);
  const unsigned shift = 4u * (unsigned)(pin % 8);
  LINE_GPIO_AFR(port, pin) = (LINE_GPIO_AFR(port, pin) & ~(0xFu << shift)) | (uint32_t)LINE_AF
                                                                                 << shift;
}

static void put(uint32_t c) {
  while (!(USART_SR & SR_TXE)) {
  }
  USART_DR = c;
}

int main(void) {
  clock_84mhz();
  USART_CLOCK_ENR |= USART_CLOCK;
  pin_af(TX_PORT, TX_PIN);
  pin_af(RX_PORT, RX_PIN);
  USART_BRR_REG = LINE_BRR;
  USART_CR2_REG = CR2_BITS;
  // The receiver goes on once the greeting is out (and the DMA is ready):
  // the peer starts sending then.
  USART_CR1_REG = CR1_UE | CR1_TE | (CR1_FORMAT);
  for (const char* p = "ok\r\n"; *p; p++) put((uint32_t)*p);

#if LINE_DMA
  RCC_AHB1ENR |= RCC_AHB1ENR_LINE_DMAEN;
  DMA_SPAR(RX_STREAM) = (uint32_t)&USART_DR;
  DMA_SM0AR(RX_STREAM) = (uint32_t)rx_buf;
  DMA_SNDTR(RX_STREAM) = sizeof rx_buf;
  DMA_SCR(RX_STREAM) = DMA_CR_CHSEL(DMA_CHANNEL) | DMA_CR_MINC | DMA_CR_EN;
  USART_CR3_REG |= CR3_DMAR;
  USART_CR1_REG |= CR1_RE;
  while (!(DMA_ISR(RX_STREAM) & DMA_TCIF(RX_STREAM))) {
  }
  rx_count = sizeof rx_buf - DMA_SNDTR(RX_STREAM);
  DMA_SPAR(TX_STREAM) = (uint32_t)&USART_DR;
  DMA_SM0AR(TX_STREAM) = (uint32_t)rx_buf;
  DMA_SNDTR(TX_STREAM) = sizeof rx_buf;
  DMA_SFCR(TX_STREAM) = DMA_FCR_DMDIS | DMA_FCR_FTH_FULL;
  DMA_SCR(TX_STREAM) =
      DMA_CR_CHSEL(DMA_CHANNEL) | DMA_CR_DIR_M2P | DMA_CR_MINC | DMA_CR_MSIZE_WORD | DMA_CR_EN;
  USART_CR3_REG |= CR3_DMAT;
  while (!(DMA_ISR(TX_STREAM) & DMA_TCIF(TX_STREAM))) {
  }
#else
  USART_CR1_REG |= CR1_RE;
  for (;;) {
    const uint32_t sr = USART_SR;
    sr_seen |= sr & (SR_PE | SR_FE | SR_NF | SR_ORE | SR_IDLE | SR_LBD);
    if (sr & SR_LBD) USART_SR = ~SR_LBD;
    if (sr & SR_RXNE) {
      const uint32_t c = USART_DR & DATA_MASK;
      rx_count++;
      put(c);
      if (c == '.') break;
    }
  }
#endif
  while (!(USART_SR & SR_TC)) {
  }
  return 0;
}
