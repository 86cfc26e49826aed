// The core and DMA2 on the same SRAM. Two loops run from flash, each timed
// in CYCCNT cycles alone and while stream 0 copies 1024 words SRAM to SRAM
// (memory to memory, FIFO): one loads and stores a word of SRAM per
// iteration, the other only computes in registers. The copy is checked
// afterwards.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define DMA2_BASE 0x40026400u
#define DMA2_LIFCR REG32(DMA2_BASE + 0x08)
#define DMA2_S0CR REG32(DMA2_BASE + 0x10)
#define DMA2_S0NDTR REG32(DMA2_BASE + 0x14)
#define DMA2_S0PAR REG32(DMA2_BASE + 0x18)
#define DMA2_S0M0AR REG32(DMA2_BASE + 0x1C)
#define DMA2_S0FCR REG32(DMA2_BASE + 0x24)
#define RCC_AHB1ENR_DMA2EN (1u << 22)
#define DMA_CR_EN (1u << 0)
#define DMA_CR_DIR_M2M (2u << 6)
#define DMA_CR_PINC (1u << 9)
#define DMA_CR_MINC (1u << 10)
#define DMA_CR_WORDS ((2u << 11) | (2u << 13))
#define DMA_FCR_DMDIS (1u << 2)
#define DMA_FCR_FTH_FULL 3u

#define WORDS 1024u
#define ITERATIONS 300u

static uint32_t src[WORDS], dst[WORDS];
static uint32_t cell[2];

volatile uint32_t memory_quiet, memory_busy, alu_quiet, alu_busy;
volatile uint32_t ndtr_after_memory, ndtr_after_alu;  // the copy still ran meanwhile
volatile uint32_t copy_ok;

// ITERATIONS of one SRAM load and one SRAM store.
static uint32_t memory_loop(void) {
  uint32_t n = ITERATIONS, t;
  const uint32_t start = DWT_CYCCNT;
  __asm__ volatile(
      "1: ldr %1, [%2]\n"
      "   str %1, [%2, #4]\n"
      "   subs %0, %0, #1\n"
      "   bne 1b\n"
      : "+r"(n), "=&r"(t)
      : "r"(cell)
      : "cc", "memory");
  return DWT_CYCCNT - start;
}

// ITERATIONS of register arithmetic only.
static uint32_t alu_loop(void) {
  uint32_t n = ITERATIONS, a = 1, b = 2;
  const uint32_t start = DWT_CYCCNT;
  __asm__ volatile(
      "1: adds %1, %1, %2\n"
      "   eors %2, %2, %1\n"
      "   subs %0, %0, #1\n"
      "   bne 1b\n"
      : "+r"(n), "+r"(a), "+r"(b)
      :
      : "cc");
  return DWT_CYCCNT - start;
}

static void start_copy(void) {
  DMA2_LIFCR = 0x3Du;
  DMA2_S0PAR = (uint32_t)src;
  DMA2_S0M0AR = (uint32_t)dst;
  DMA2_S0NDTR = WORDS;
  DMA2_S0FCR = DMA_FCR_DMDIS | DMA_FCR_FTH_FULL;
  DMA2_S0CR = DMA_CR_DIR_M2M | DMA_CR_PINC | DMA_CR_MINC | DMA_CR_WORDS | DMA_CR_EN;
}

static void wait_copy(void) {
  while (DMA2_S0CR & DMA_CR_EN) {
  }
}

int main(void) {
  clock_84mhz();
  DEMCR |= DEMCR_TRCENA;
  DWT_CTRL |= DWT_CTRL_CYCCNTENA;
  RCC_AHB1ENR |= RCC_AHB1ENR_DMA2EN;
  for (uint32_t i = 0; i < WORDS; i++) src[i] = i * 2654435761u;

  memory_loop();  // the loops' flash lines in the accelerator's cache
  alu_loop();
  memory_quiet = memory_loop();
  alu_quiet = alu_loop();

  start_copy();
  memory_busy = memory_loop();
  ndtr_after_memory = DMA2_S0NDTR;
  wait_copy();
  start_copy();
  alu_busy = alu_loop();
  ndtr_after_alu = DMA2_S0NDTR;
  wait_copy();

  copy_ok = 1;
  for (uint32_t i = 0; i < WORDS; i++)
    if (dst[i] != src[i]) copy_ok = 0;
  return 0;
}
