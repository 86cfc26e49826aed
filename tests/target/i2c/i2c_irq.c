// An interrupt-driven transfer on I2C<I2C_N> (see CMakeLists.txt for the
// pins): the event handler walks START, the write address, register 0x0F,
// a repeated START, the read address and one byte (NACKed, then STOP); the
// error handler takes AF. On I2C1 the pressure sensor (0x5D) answers with
// WHO_AM_I; on I2C2 and I2C3 nobody is at 0x5D, so AF ends it. The
// handlers sit at the instance's own event and error lines in a RAM vector
// table; every other I2C line counts as stray.
#include <stdint.h>

#include "regs.h"

#if I2C_N == 1
#define I2C_BASE 0x40005400u
#define IRQ_EV 31
#define IRQ_ER 32
#elif I2C_N == 2
#define I2C_BASE 0x40005800u
#define IRQ_EV 33
#define IRQ_ER 34
#else
#define I2C_BASE 0x40005C00u
#define IRQ_EV 72
#define IRQ_ER 73
#endif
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
#define CR2_ITERREN (1u << 8)
#define CR2_ITEVTEN (1u << 9)
#define CR2_ITBUFEN (1u << 10)
#define SR1_SB (1u << 0)
#define SR1_ADDR (1u << 1)
#define SR1_BTF (1u << 2)
#define SR1_RXNE (1u << 6)
#define SR1_AF (1u << 10)

#define GPIO_BASE_OF(port) (0x40020000u + 0x400u * (uint32_t)((port) - 'A'))
#define PORT_MODER(port) REG32(GPIO_BASE_OF(port) + 0x00)
#define PORT_OTYPER(port) REG32(GPIO_BASE_OF(port) + 0x04)
#define PORT_AFR(port, pin) REG32(GPIO_BASE_OF(port) + 0x20 + 4u * ((pin) / 8))

#define TARGET 0x5Du

typedef void (*vector_t)(void);
extern const vector_t vector_table[16 + 86];
static vector_t ram_vectors[16 + 86] __attribute__((aligned(512)));

volatile uint32_t ev_count, er_count, stray, state, done, value, er_sr1;

static void event_handler(void) {
  ev_count++;
  const uint32_t sr1 = I2C_SR1;
  switch (state) {
    case 0:  // SB: the write address
    case 3:  // SB again: the read address
      if (sr1 & SR1_SB) {
        I2C_DR = state == 0 ? TARGET << 1 : (TARGET << 1 | 1u);
        state++;
      }
      break;
    case 1:  // ADDR: the register address
      if (sr1 & SR1_ADDR) {
        (void)I2C_SR2;
        I2C_DR = 0x0F;
        state = 2;
      }
      break;
    case 2:  // BTF: repeated START
      if (sr1 & SR1_BTF) {
        I2C_CR1 |= CR1_START;
        (void)I2C_DR;  // with the SR1 read, clears BTF's interrupt
        state = 3;
      }
      break;
    case 4:  // ADDR: one byte, NACKed, then STOP
      if (sr1 & SR1_ADDR) {
        I2C_CR1 &= ~CR1_ACK;
        (void)I2C_SR2;
        I2C_CR1 |= CR1_STOP;
        I2C_CR2 |= CR2_ITBUFEN;
        state = 5;
      }
      break;
    case 5:
      if (sr1 & SR1_RXNE) {
        value = I2C_DR;
        I2C_CR2 &= ~(CR2_ITBUFEN | CR2_ITEVTEN);
        done = 1;
      }
      break;
  }
}

static void error_handler(void) {
  er_count++;
  er_sr1 = I2C_SR1;
  I2C_SR1 = ~SR1_AF;
  I2C_CR1 |= CR1_STOP;
  I2C_CR2 &= ~(CR2_ITEVTEN | CR2_ITERREN);
  done = 2;
}

static void stray_handler(void) { stray++; }

static void pin_af(char port, int pin, unsigned af) {
  RCC_AHB1ENR |= 1u << (port - 'A');
  PORT_MODER(port) = (PORT_MODER(port) & ~(3u << (2 * pin))) | 2u << (2 * pin);
  PORT_OTYPER(port) |= 1u << pin;
  const unsigned shift = 4u * (unsigned)(pin % 8);
  PORT_AFR(port, pin) = (PORT_AFR(port, pin) & ~(0xFu << shift)) | af << shift;
}

int main(void) {
  for (unsigned i = 0; i < 16 + 86; i++) ram_vectors[i] = vector_table[i];
  const int lines[] = {31, 32, 33, 34, 72, 73};
  for (unsigned i = 0; i < 6; i++) ram_vectors[16 + lines[i]] = stray_handler;
  ram_vectors[16 + IRQ_EV] = event_handler;
  ram_vectors[16 + IRQ_ER] = error_handler;
  SCB_VTOR = (uint32_t)ram_vectors;
  for (unsigned i = 0; i < 6; i++) NVIC_ISER(lines[i] / 32) = 1u << (lines[i] % 32);

  RCC_APB1ENR |= 1u << (20 + I2C_N);
  (void)RCC_APB1ENR;
  pin_af(SCL_PORT, SCL_PIN, SCL_AF);
  pin_af(SDA_PORT, SDA_PIN, SDA_AF);
  I2C_CR2 = 16 | CR2_ITEVTEN | CR2_ITERREN;  // PCLK1 16 MHz
  I2C_CCR = 80;                              // 100 kHz
  I2C_TRISE = 17;
  I2C_CR1 = CR1_PE;
  I2C_CR1 |= CR1_START;
  for (uint32_t i = 0; i < 1000000 && !done; i++) {
  }
  while (I2C_CR1 & CR1_STOP) {
  }
  return 0;
}
