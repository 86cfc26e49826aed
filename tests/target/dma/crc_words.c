// The CRC unit over a table of words, with CR.RESET between the groups;
// IDR keeps a byte. The results are kept for the host.
#include <stdint.h>

#include "regs.h"

#define CRC_DR REG32(0x40023000u)
#define CRC_IDR REG32(0x40023004u)
#define CRC_CR REG32(0x40023008u)
#define CRC_CR_RESET (1u << 0)
#define RCC_AHB1ENR_CRCEN (1u << 12)

const uint32_t words[] = {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x31323334u,
                          0x35363738u, 0xDEADBEEFu, 0x80000000u, 0x00000001u};
#define WORDS (sizeof words / sizeof words[0])

volatile uint32_t before_reset;   // DR out of reset
volatile uint32_t single[WORDS];  // each word alone from the initial value
volatile uint32_t running;        // all words in a row
volatile uint32_t idr;
volatile uint32_t gated;  // DR while the unit's clock is off

int main(void) {
  gated = CRC_DR;
  RCC_AHB1ENR |= RCC_AHB1ENR_CRCEN;
  before_reset = CRC_DR;
  for (unsigned i = 0; i < WORDS; i++) {
    CRC_CR = CRC_CR_RESET;
    CRC_DR = words[i];
    single[i] = CRC_DR;
  }
  CRC_CR = CRC_CR_RESET;
  for (unsigned i = 0; i < WORDS; i++) CRC_DR = words[i];
  running = CRC_DR;
  CRC_IDR = 0x1A5;        // 8 bits kept
  CRC_CR = CRC_CR_RESET;  // leaves IDR alone
  idr = CRC_IDR;
  return 0;
}
