// SPI1 master (mode 0, PCLK2 84 MHz / 4) and the NOR flash on PA5/PA6/PA7
// with chip select on PA4: reads the JEDEC ID, erases sector 1 (0x1000),
// programs its first page with a pattern and reads it back with READ (03)
// and FAST READ (0B), waiting on the status register's BUSY bit after each
// erase and program. How this image is built (see CMakeLists.txt):
//   CS_NSS   chip select is SPI1's NSS output (PA4 in AF5, SSOE): low
//            while SPE is set; otherwise PA4 is a GPIO output.
//   USE_DMA  the page is programmed and read back by DMA2 (SPI1_TX on
//            stream 3, SPI1_RX on stream 2, channel 3); otherwise by polling.
//   PINS_AF  PA5-PA7 in AF5; otherwise left as inputs (the flash sees no
//            clock and MISO reads its pull-up).
// Exit status: 0 when everything read back as written, else the step that
// failed (see the codes below).
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define SPI1_BASE 0x40013000u
#define SPI1_CR1 REG32(SPI1_BASE + 0x00)
#define SPI1_CR2 REG32(SPI1_BASE + 0x04)
#define SPI1_SR REG32(SPI1_BASE + 0x08)
#define SPI1_DR REG32(SPI1_BASE + 0x0C)
#define CR1_MSTR (1u << 2)
#define CR1_BR_DIV4 (1u << 3)
#define CR1_SPE (1u << 6)
#define CR1_SSI (1u << 8)
#define CR1_SSM (1u << 9)
#define CR2_RXDMAEN (1u << 0)
#define CR2_TXDMAEN (1u << 1)
#define CR2_SSOE (1u << 2)
#define SR_RXNE (1u << 0)
#define SR_TXE (1u << 1)
#define SR_MODF (1u << 5)
#define SR_OVR (1u << 6)
#define SR_BSY (1u << 7)
#define RCC_APB2ENR_SPI1EN (1u << 12)

#define DMA2_BASE 0x40026400u
#define DMA2_LISR REG32(DMA2_BASE + 0x00)
#define DMA2_LIFCR REG32(DMA2_BASE + 0x08)
#define DMA2_SCR(s) REG32(DMA2_BASE + 0x10 + 0x18 * (s))
#define DMA2_SNDTR(s) REG32(DMA2_BASE + 0x14 + 0x18 * (s))
#define DMA2_SPAR(s) REG32(DMA2_BASE + 0x18 + 0x18 * (s))
#define DMA2_SM0AR(s) REG32(DMA2_BASE + 0x1C + 0x18 * (s))
#define RX_STREAM 2
#define TX_STREAM 3
#define TCIF2 (1u << 21)
#define TCIF3 (1u << 27)
#define DMA_CR_EN (1u << 0)
#define DMA_CR_DIR_M2P (1u << 6)
#define DMA_CR_MINC (1u << 10)
#define DMA_CR_CHSEL3 (3u << 25)
#define RCC_AHB1ENR_DMA2EN (1u << 22)

#define CS_PIN 4
#define SECTOR 0x1000u
#define PAGE 256u

enum {
  kOk = 0,
  kBadJedecId = 1,
  kNoWriteEnable = 2,
  kNotErased = 3,
  kBadRead = 4,
  kBadFastRead = 5,
  kWelAfterProgram = 6,
  kModeFault = 7,
};

volatile uint32_t jedec_id;
volatile uint32_t erase_us, program_us;  // BUSY seen for this long
volatile uint32_t first_mismatch = 0xFFFFFFFFu;
static uint8_t page_out[PAGE], page_in[PAGE];

static void cs_low(void) {
#if CS_NSS
  SPI1_CR1 |= CR1_SPE;
#else
  GPIO_BSRR(GPIOA_BASE) = BSRR_RESET(CS_PIN);
#endif
}

static void cs_high(void) {
  while (SPI1_SR & SR_BSY) {
  }
#if CS_NSS
  SPI1_CR1 &= ~CR1_SPE;
#else
  GPIO_BSRR(GPIOA_BASE) = BSRR_SET(CS_PIN);
#endif
}

static uint8_t xfer(uint8_t out) {
  while (!(SPI1_SR & SR_TXE)) {
  }
  *(volatile uint8_t*)&SPI1_DR = out;
  while (!(SPI1_SR & SR_RXNE)) {
  }
  return (uint8_t)SPI1_DR;
}

static void command(uint8_t op) {
  cs_low();
  xfer(op);
  cs_high();
}

static void command_address(uint8_t op, uint32_t addr) {
  xfer(op);
  xfer((uint8_t)(addr >> 16));
  xfer((uint8_t)(addr >> 8));
  xfer((uint8_t)addr);
}

static uint8_t status(void) {
  cs_low();
  xfer(0x05);
  const uint8_t s = xfer(0xFF);
  cs_high();
  return s;
}

// Polls BUSY; the time it stayed set, in microseconds.
static uint32_t wait_ready(void) {
  const uint32_t start = DWT_CYCCNT;
  cs_low();
  xfer(0x05);
  while (xfer(0xFF) & 1u) {
  }
  cs_high();
  return (DWT_CYCCNT - start) / (HCLK_84MHZ / 1000000u);
}

#if USE_DMA
// The bytes after the command go by DMA: `n` out of `out` (MINC) and, when
// `in` is set, `n` into `in`; otherwise the received bytes overrun and OVR
// is cleared afterwards.
static void dma_transfer(const uint8_t* out, uint8_t* in, uint32_t n) {
  static const uint8_t ones = 0xFF;
  DMA2_LIFCR = 0x0F7D0F7Du;
  if (in) {
    DMA2_SPAR(RX_STREAM) = (uint32_t)&SPI1_DR;
    DMA2_SM0AR(RX_STREAM) = (uint32_t)in;
    DMA2_SNDTR(RX_STREAM) = n;
    DMA2_SCR(RX_STREAM) = DMA_CR_CHSEL3 | DMA_CR_MINC | DMA_CR_EN;
  }
  DMA2_SPAR(TX_STREAM) = (uint32_t)&SPI1_DR;
  DMA2_SM0AR(TX_STREAM) = (uint32_t)(out ? out : &ones);
  DMA2_SNDTR(TX_STREAM) = n;
  DMA2_SCR(TX_STREAM) = DMA_CR_CHSEL3 | DMA_CR_DIR_M2P | (out ? DMA_CR_MINC : 0) | DMA_CR_EN;
  SPI1_CR2 |= (in ? CR2_RXDMAEN : 0) | CR2_TXDMAEN;
  if (in) {
    while (!(DMA2_LISR & TCIF2)) {
    }
  } else {
    while (!(DMA2_LISR & TCIF3)) {
    }
    while (!(SPI1_SR & SR_TXE)) {
    }
  }
  while (SPI1_SR & SR_BSY) {
  }
  SPI1_CR2 &= ~(CR2_RXDMAEN | CR2_TXDMAEN);
  // Clears OVR (DR, then SR) and empties the RX buffer.
  (void)SPI1_DR;
  (void)SPI1_SR;
}
#endif

static void program_page(uint32_t addr) {
  command(0x06);
  cs_low();
  command_address(0x02, addr);
#if USE_DMA
  dma_transfer(page_out, 0, PAGE);
#else
  for (uint32_t i = 0; i < PAGE; i++) xfer(page_out[i]);
#endif
  cs_high();
}

static void read_page(uint8_t op, uint32_t addr) {
  cs_low();
  command_address(op, addr);
  if (op == 0x0B) xfer(0xFF);  // dummy byte
#if USE_DMA
  dma_transfer(0, page_in, PAGE);
#else
  for (uint32_t i = 0; i < PAGE; i++) page_in[i] = xfer(0xFF);
#endif
  cs_high();
}

static int page_matches(const uint8_t* want) {
  for (uint32_t i = 0; i < PAGE; i++) {
    if (page_in[i] != want[i]) {
      first_mismatch = i;
      return 0;
    }
  }
  return 1;
}

int main(void) {
  clock_84mhz();
  DEMCR |= DEMCR_TRCENA;
  DWT_CYCCNT = 0;
  DWT_CTRL |= DWT_CTRL_CYCCNTENA;
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN | RCC_AHB1ENR_DMA2EN;
  RCC_APB2ENR |= RCC_APB2ENR_SPI1EN;

  uint32_t af_pins = PINS_AF ? (1u << 5) | (1u << 6) | (1u << 7) : 0;
#if CS_NSS
  af_pins |= 1u << CS_PIN;
#else
  GPIO_BSRR(GPIOA_BASE) = BSRR_SET(CS_PIN);  // deselected before it drives
  GPIOA_MODER = (GPIOA_MODER & ~GPIO_MODE_MASK(CS_PIN)) | GPIO_MODE_OUTPUT(CS_PIN);
#endif
  for (int pin = 4; pin <= 7; pin++) {
    if (!(af_pins & (1u << pin))) continue;
    GPIOA_MODER = (GPIOA_MODER & ~GPIO_MODE_MASK(pin)) | GPIO_MODE_AF(pin);
    GPIOA_AFRL = (GPIOA_AFRL & ~GPIO_AFRL_MASK(pin)) | GPIO_AFRL_AF(pin, 5);
  }
#if CS_NSS
  SPI1_CR2 = CR2_SSOE;
  SPI1_CR1 = CR1_MSTR | CR1_BR_DIV4;
#else
  SPI1_CR1 = CR1_MSTR | CR1_BR_DIV4 | CR1_SSM | CR1_SSI | CR1_SPE;
#endif

  cs_low();
  xfer(0x9F);
  uint32_t id = 0;
  for (int i = 0; i < 3; i++) id = (id << 8) | xfer(0xFF);
  cs_high();
  jedec_id = id;
  if (SPI1_SR & SR_MODF) return kModeFault;
  if (id != 0xEF4015u) return kBadJedecId;

  command(0x06);
  if (!(status() & 2u)) return kNoWriteEnable;
  cs_low();
  command_address(0x20, SECTOR);
  cs_high();
  erase_us = wait_ready();
  for (uint32_t i = 0; i < PAGE; i++) page_out[i] = 0xFF;
  read_page(0x03, SECTOR);
  if (!page_matches(page_out)) return kNotErased;

  for (uint32_t i = 0; i < PAGE; i++) page_out[i] = (uint8_t)(i * 7u + 3u);
  program_page(SECTOR);
  program_us = wait_ready();
  if (status() & 2u) return kWelAfterProgram;
  read_page(0x03, SECTOR);
  if (!page_matches(page_out)) return kBadRead;
  read_page(0x0B, SECTOR);
  if (!page_matches(page_out)) return kBadFastRead;
  return kOk;
}
