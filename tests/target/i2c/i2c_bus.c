// I2C1 as a bus master by register pokes, at HSI 16 MHz (FREQ 16), on the
// pins and with the CCR this image is built with (see CMakeLists.txt):
//   - a page write to the EEPROM (0x50) that runs past the end of its page
//     and wraps, then acknowledge polling through the write cycle (polls
//     and DWT cycles counted);
//   - a 34-byte page write (address and a full page) moved by DMA1
//     stream 6 (I2C1_TX), and acknowledge polling again;
//   - random reads of 1, 2 and N bytes (the reception procedures with ACK,
//     POS and STOP), a sequential read across the wrapped page, a
//     current-address read, and a random read moved by DMA1 stream 0
//     (I2C1_RX) with LAST (a current-address read after it shows where the
//     EEPROM stopped);
//   - the pressure sensor (0x5D): WHO_AM_I, a one-shot conversion, then
//     the five output bytes by auto-increment;
//   - an address nobody answers (0x42): AF.
// Each check sets a bit in `passed`; the values read are kept for the host.
// With NO_PINS the pins stay inputs: START must do nothing (SB never).
#include <stdint.h>

#include "regs.h"

#define I2C_BASE 0x40005400u
#define I2C_CR1 REG32(I2C_BASE + 0x00)
#define I2C_CR2 REG32(I2C_BASE + 0x04)
#define I2C_DR REG32(I2C_BASE + 0x10)
#define I2C_SR1 REG32(I2C_BASE + 0x14)
#define I2C_SR2 REG32(I2C_BASE + 0x18)
#define I2C_CCR REG32(I2C_BASE + 0x1C)
#define I2C_TRISE REG32(I2C_BASE + 0x20)
#define CR1_PE (1u << 0)
#define CR1_START (1u << 8)
#define CR1_STOP (1u << 9)
#define CR1_ACK (1u << 10)
#define CR1_POS (1u << 11)
#define CR2_DMAEN (1u << 11)
#define CR2_LAST (1u << 12)
#define SR1_SB (1u << 0)
#define SR1_ADDR (1u << 1)
#define SR1_BTF (1u << 2)
#define SR1_RXNE (1u << 6)
#define SR1_TXE (1u << 7)
#define SR1_AF (1u << 10)
#define SR2_BUSY (1u << 1)

#define GPIOB_MODER REG32(GPIOB_BASE + 0x00)
#define GPIOB_OTYPER_REG REG32(GPIOB_BASE + 0x04)
#define GPIOB_AFR(pin) REG32(GPIOB_BASE + 0x20 + 4u * ((pin) / 8))

#define DMA1_BASE 0x40026000u
#define DMA1_LISR REG32(DMA1_BASE + 0x00)
#define DMA1_HISR REG32(DMA1_BASE + 0x04)
#define DMA1_SCR(s) REG32(DMA1_BASE + 0x10 + 0x18 * (s))
#define DMA1_SNDTR(s) REG32(DMA1_BASE + 0x14 + 0x18 * (s))
#define DMA1_SPAR(s) REG32(DMA1_BASE + 0x18 + 0x18 * (s))
#define DMA1_SM0AR(s) REG32(DMA1_BASE + 0x1C + 0x18 * (s))
#define DMA_CR_EN (1u << 0)
#define DMA_CR_DIR_M2P (1u << 6)
#define DMA_CR_MINC (1u << 10)
#define DMA_CR_CHSEL(c) ((uint32_t)(c) << 25)
#define RCC_AHB1ENR_DMA1EN (1u << 21)
#define LISR_TCIF0 (1u << 5)
#define HISR_TCIF6 (1u << 21)

#define EEPROM 0x50u
#define SENSOR 0x5Du
#define NOBODY 0x42u
#define LIMIT 2000000u

volatile uint32_t passed;
volatile uint32_t ack_polls, write_cycle_cycles, dma_ack_polls;
volatile uint32_t who_am_i, sensor_status, press_raw, temp_raw;
volatile uint32_t af_sr1, busy_after_stop;
volatile uint32_t unrouted_sr1, unrouted_sr2;
uint8_t wrapped[32], page[32], dma_page[32], two[2], one_byte, current_byte;
uint8_t tx_frame[34];

// Waits for one of `flags` in SR1; the SR1 seen (0 on timeout).
static uint32_t wait_sr1(uint32_t flags) {
  for (uint32_t i = 0; i < LIMIT; i++) {
    const uint32_t sr1 = I2C_SR1;
    if (sr1 & flags) return sr1;
  }
  return 0;
}

static void wait_stopped(void) {
  for (uint32_t i = 0; i < LIMIT && (I2C_CR1 & CR1_STOP); i++) {
  }
}

// START (or repeated START) and the address byte: 1 when acknowledged, with
// ADDR still set; 0 after AF (cleared) or a timeout.
static int address(uint8_t byte) {
  I2C_CR1 |= CR1_START;
  if (!(wait_sr1(SR1_SB) & SR1_SB)) return 0;
  I2C_DR = byte;
  const uint32_t sr1 = wait_sr1(SR1_ADDR | SR1_AF);
  if (sr1 & SR1_AF) {
    I2C_SR1 = ~SR1_AF;
    return 0;
  }
  return (sr1 & SR1_ADDR) != 0;
}

static void clear_addr(void) {
  (void)I2C_SR1;
  (void)I2C_SR2;
}

// Sends bytes to a device that acknowledged; STOP after them when asked.
static int send(const uint8_t* p, uint32_t n, int stop) {
  clear_addr();
  for (uint32_t i = 0; i < n; i++) {
    if (!(wait_sr1(SR1_TXE) & SR1_TXE)) return 0;
    I2C_DR = p[i];
  }
  if (!(wait_sr1(SR1_BTF) & SR1_BTF)) return 0;
  if (stop) {
    I2C_CR1 |= CR1_STOP;
    wait_stopped();
  }
  return 1;
}

// Receives n bytes after ADDR (set), with the procedures for 1, 2 and N.
static int receive(uint8_t* p, uint32_t n) {
  if (n == 1) {
    I2C_CR1 &= ~CR1_ACK;
    clear_addr();
    I2C_CR1 |= CR1_STOP;
    if (!(wait_sr1(SR1_RXNE) & SR1_RXNE)) return 0;
    p[0] = (uint8_t)I2C_DR;
  } else if (n == 2) {
    I2C_CR1 = (I2C_CR1 & ~CR1_ACK) | CR1_POS;
    clear_addr();
    if (!(wait_sr1(SR1_BTF) & SR1_BTF)) return 0;
    I2C_CR1 |= CR1_STOP;
    p[0] = (uint8_t)I2C_DR;
    p[1] = (uint8_t)I2C_DR;
    I2C_CR1 &= ~CR1_POS;
  } else {
    I2C_CR1 |= CR1_ACK;
    clear_addr();
    for (; n > 3; n--) {
      if (!(wait_sr1(SR1_RXNE) & SR1_RXNE)) return 0;
      *p++ = (uint8_t)I2C_DR;
    }
    if (!(wait_sr1(SR1_BTF) & SR1_BTF)) return 0;
    I2C_CR1 &= ~CR1_ACK;
    *p++ = (uint8_t)I2C_DR;
    I2C_CR1 |= CR1_STOP;
    *p++ = (uint8_t)I2C_DR;
    if (!(wait_sr1(SR1_RXNE) & SR1_RXNE)) return 0;
    *p = (uint8_t)I2C_DR;
  }
  wait_stopped();
  return 1;
}

// Register (or memory) address bytes, repeated START, then n bytes.
static int read_at(uint8_t dev, const uint8_t* where, uint32_t where_len, uint8_t* p, uint32_t n) {
  if (!address((uint8_t)(dev << 1))) return 0;
  if (!send(where, where_len, 0)) return 0;
  if (!address((uint8_t)(dev << 1 | 1))) return 0;
  return receive(p, n);
}

// Acknowledge polling: START and address until the EEPROM answers.
static uint32_t poll_eeprom(void) {
  uint32_t polls = 0;
  for (;;) {
    polls++;
    const int acked = address(EEPROM << 1);
    if (acked) clear_addr();  // the bus holds while ADDR is set
    I2C_CR1 |= CR1_STOP;
    wait_stopped();
    if (acked || polls > 100000) return polls;
  }
}

static void pin_af4(int pin) {
  GPIOB_MODER = (GPIOB_MODER & ~(3u << (2 * pin))) | 2u << (2 * pin);
  GPIOB_OTYPER_REG |= 1u << pin;
  const unsigned shift = 4u * (unsigned)(pin % 8);
  GPIOB_AFR(pin) = (GPIOB_AFR(pin) & ~(0xFu << shift)) | 4u << shift;
}

static int same(const uint8_t* a, const uint8_t* b, uint32_t n) {
  for (uint32_t i = 0; i < n; i++)
    if (a[i] != b[i]) return 0;
  return 1;
}

int main(void) {
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOBEN | RCC_AHB1ENR_DMA1EN;
  RCC_APB1ENR |= RCC_APB1ENR_I2C1EN;
  (void)RCC_APB1ENR;
#ifndef NO_PINS
  pin_af4(SCL_PIN);
  pin_af4(SDA_PIN);
#endif
  I2C_CR2 = 16;  // PCLK1 16 MHz
  I2C_CCR = BUS_CCR;
  I2C_TRISE = BUS_TRISE;
  I2C_CR1 = CR1_PE;

#ifdef NO_PINS
  I2C_CR1 |= CR1_START;
  (void)wait_sr1(SR1_SB);
  unrouted_sr1 = I2C_SR1;
  unrouted_sr2 = I2C_SR2;
  return 0;
#else
  DEMCR |= DEMCR_TRCENA;
  DWT_CYCCNT = 0;
  DWT_CTRL |= DWT_CTRL_CYCCNTENA;

  // 20 bytes from 0x0010: 16 fill the page up to 0x001F, 4 wrap to 0x0000.
  uint8_t frame[22] = {0x00, 0x10};
  for (int i = 0; i < 20; i++) frame[2 + i] = (uint8_t)(0xA0 + i);
  if (address(EEPROM << 1) && send(frame, sizeof frame, 1)) passed |= 1u << 0;
  const uint32_t t0 = DWT_CYCCNT;
  ack_polls = poll_eeprom();
  write_cycle_cycles = DWT_CYCCNT - t0;

  // A whole page at 0x0100 by DMA1 stream 6 channel 1 (I2C1_TX).
  tx_frame[0] = 0x01;
  tx_frame[1] = 0x00;
  for (int i = 0; i < 32; i++) tx_frame[2 + i] = (uint8_t)(i * 7 + 3);
  if (address(EEPROM << 1)) {
    DMA1_SPAR(6) = (uint32_t)&I2C_DR;
    DMA1_SM0AR(6) = (uint32_t)tx_frame;
    DMA1_SNDTR(6) = sizeof tx_frame;
    DMA1_SCR(6) = DMA_CR_CHSEL(1) | DMA_CR_DIR_M2P | DMA_CR_MINC | DMA_CR_EN;
    I2C_CR2 |= CR2_DMAEN;
    clear_addr();
    for (uint32_t i = 0; i < LIMIT && !(DMA1_HISR & HISR_TCIF6); i++) {
    }
    if ((DMA1_HISR & HISR_TCIF6) && (wait_sr1(SR1_BTF) & SR1_BTF)) passed |= 1u << 1;
    I2C_CR1 |= CR1_STOP;
    wait_stopped();
    I2C_CR2 &= ~CR2_DMAEN;
  }
  dma_ack_polls = poll_eeprom();

  // Sequential read of page 0 (the wrapped write), 32 bytes.
  const uint8_t at0[2] = {0x00, 0x00};
  if (read_at(EEPROM, at0, 2, wrapped, sizeof wrapped)) passed |= 1u << 2;
  // 31 bytes from 0x0100, then a current-address read of 0x011F.
  const uint8_t at100[2] = {0x01, 0x00};
  if (read_at(EEPROM, at100, 2, page, 31)) passed |= 1u << 3;
  if (address(EEPROM << 1 | 1) && receive(&current_byte, 1)) passed |= 1u << 4;
  page[31] = current_byte;
  if (same(page, tx_frame + 2, 32)) passed |= 1u << 5;
  // 1 and 2 bytes.
  const uint8_t at10[2] = {0x00, 0x10};
  if (read_at(EEPROM, at10, 2, &one_byte, 1) && one_byte == 0xA0) passed |= 1u << 6;
  if (read_at(EEPROM, at10, 2, two, 2) && two[0] == 0xA0 && two[1] == 0xA1) passed |= 1u << 7;

  // 31 bytes from 0x0100 by DMA1 stream 0 channel 1 (I2C1_RX), LAST NACKs
  // the final one; then a current-address read gives 0x011F only if the
  // EEPROM sent exactly those 31.
  if (address(EEPROM << 1) && send(at100, 2, 0) && address(EEPROM << 1 | 1)) {
    DMA1_SPAR(0) = (uint32_t)&I2C_DR;
    DMA1_SM0AR(0) = (uint32_t)dma_page;
    DMA1_SNDTR(0) = 31;
    DMA1_SCR(0) = DMA_CR_CHSEL(1) | DMA_CR_MINC | DMA_CR_EN;
    I2C_CR2 |= CR2_DMAEN | CR2_LAST;
    I2C_CR1 |= CR1_ACK;
    clear_addr();
    for (uint32_t i = 0; i < LIMIT && !(DMA1_LISR & LISR_TCIF0); i++) {
    }
    I2C_CR1 |= CR1_STOP;
    wait_stopped();
    I2C_CR2 &= ~(CR2_DMAEN | CR2_LAST);
    if ((DMA1_LISR & LISR_TCIF0) && address(EEPROM << 1 | 1) && receive(&dma_page[31], 1) &&
        same(dma_page, tx_frame + 2, 32))
      passed |= 1u << 8;
  }

  // The sensor: WHO_AM_I, then one conversion.
  const uint8_t who = 0x0F, status = 0x27, out = 0x28;
  uint8_t id = 0;
  if (read_at(SENSOR, &who, 1, &id, 1)) passed |= 1u << 9;
  who_am_i = id;
  const uint8_t one_shot[2] = {0x11, 0x11};  // CTRL_REG2: IF_ADD_INC, ONE_SHOT
  if (address(SENSOR << 1) && send(one_shot, 2, 1)) passed |= 1u << 10;
  uint8_t st = 0;
  for (uint32_t i = 0; i < 10000 && (st & 3u) != 3u; i++) {
    if (!read_at(SENSOR, &status, 1, &st, 1)) break;
  }
  sensor_status = st;
  uint8_t raw[5] = {0};
  if ((st & 3u) == 3u && read_at(SENSOR, &out, 1, raw, 5)) passed |= 1u << 11;
  press_raw = raw[0] | (uint32_t)raw[1] << 8 | (uint32_t)raw[2] << 16;
  temp_raw = raw[3] | (uint32_t)raw[4] << 8;

  // Nobody at 0x42: AF, then STOP frees the bus.
  I2C_CR1 |= CR1_START;
  if (wait_sr1(SR1_SB) & SR1_SB) {
    I2C_DR = NOBODY << 1;
    af_sr1 = wait_sr1(SR1_AF | SR1_ADDR);
    I2C_SR1 = ~SR1_AF;
    I2C_CR1 |= CR1_STOP;
    wait_stopped();
    busy_after_stop = I2C_SR2 & SR2_BUSY;
  }
  return 0;
#endif
}
