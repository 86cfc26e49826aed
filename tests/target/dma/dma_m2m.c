// DMA2 stream 0 copies 48 bytes of flash to SRAM, memory to memory, once per
// case: every PSIZE and MSIZE, every FIFO threshold, single and INCR4
// memory bursts, and DMDIS clear (memory to memory uses the FIFO anyway, and
// the hardware sets DMDIS).
// Each case's destination is a 64-byte slot filled with 0xEE first; the
// stream's flags and NDTR after the case are kept for the host. The last
// case runs with the transfer-complete interrupt. A word copy is timed in
// CYCCNT cycles.
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define DMA2_BASE 0x40026400u
#define DMA2_LISR REG32(DMA2_BASE + 0x00)
#define DMA2_LIFCR REG32(DMA2_BASE + 0x08)
#define DMA2_S0CR REG32(DMA2_BASE + 0x10)
#define DMA2_S0NDTR REG32(DMA2_BASE + 0x14)
#define DMA2_S0PAR REG32(DMA2_BASE + 0x18)
#define DMA2_S0M0AR REG32(DMA2_BASE + 0x1C)
#define DMA2_S0FCR REG32(DMA2_BASE + 0x24)
#define RCC_AHB1ENR_DMA2EN (1u << 22)
#define DMA_CR_EN (1u << 0)
#define DMA_CR_TCIE (1u << 4)
#define DMA_CR_DIR_M2M (2u << 6)
#define DMA_CR_PINC (1u << 9)
#define DMA_CR_MINC (1u << 10)
#define DMA_CR_PSIZE(n) ((uint32_t)(n) << 11)
#define DMA_CR_MSIZE(n) ((uint32_t)(n) << 13)
#define DMA_CR_MBURST(n) ((uint32_t)(n) << 23)
#define DMA_FCR_DMDIS (1u << 2)
#define DMA_S0_FLAGS 0x3Du
#define DMA_S0_TCIF (1u << 5)
#define DMA_S0_FEIF (1u << 0)
#define IRQ_DMA2_STREAM0 56

#define BYTES 48u
#define SLOT 64u
#define CASES (3 * 3 * 4 * 2 + 2)

static const uint8_t src[BYTES] __attribute__((aligned(4))) = {
#define S(i) (uint8_t)((i)*7 + 3)
    S(0),  S(1),  S(2),  S(3),  S(4),  S(5),  S(6),  S(7),  S(8),  S(9),  S(10), S(11),
    S(12), S(13), S(14), S(15), S(16), S(17), S(18), S(19), S(20), S(21), S(22), S(23),
    S(24), S(25), S(26), S(27), S(28), S(29), S(30), S(31), S(32), S(33), S(34), S(35),
    S(36), S(37), S(38), S(39), S(40), S(41), S(42), S(43), S(44), S(45), S(46), S(47),
};

uint8_t dst[CASES][SLOT] __attribute__((aligned(4)));
volatile uint32_t isr[CASES];
volatile uint32_t ndtr[CASES];
volatile uint32_t fcr[CASES];
volatile uint32_t case_count;
volatile uint32_t tc_irqs;
volatile uint32_t word_copy_cycles;

// The vector table in SRAM, with the DMA2 stream 0 handler.
typedef void (*vector_t)(void);
extern const vector_t vector_table[16 + 86];
static vector_t ram_vectors[16 + 86] __attribute__((aligned(512)));

// Counts the completion and masks it (the stream is off by then); the flags
// stay for main to read.
static void dma2_stream0_handler(void) {
  if (DMA2_LISR & DMA_S0_TCIF) tc_irqs++;
  DMA2_S0CR &= ~DMA_CR_TCIE;
}

static uint32_t run_case(unsigned n, unsigned psize, unsigned msize, unsigned fth, unsigned mburst,
                         int fifo, uint32_t extra) {
  for (unsigned i = 0; i < SLOT; i++) dst[n][i] = 0xEE;
  DMA2_LIFCR = DMA_S0_FLAGS;
  DMA2_S0PAR = (uint32_t)src;
  DMA2_S0M0AR = (uint32_t)dst[n];
  DMA2_S0NDTR = BYTES >> psize;
  DMA2_S0FCR = (fifo ? DMA_FCR_DMDIS : 0) | fth;
  const uint32_t start = DWT_CYCCNT;
  DMA2_S0CR = DMA_CR_DIR_M2M | DMA_CR_PINC | DMA_CR_MINC | DMA_CR_PSIZE(psize) |
              DMA_CR_MSIZE(msize) | DMA_CR_MBURST(mburst) | extra | DMA_CR_EN;
  while (DMA2_S0CR & DMA_CR_EN) {
  }
  const uint32_t cycles = DWT_CYCCNT - start;
  isr[n] = DMA2_LISR & DMA_S0_FLAGS;
  ndtr[n] = DMA2_S0NDTR;
  fcr[n] = DMA2_S0FCR;
  return cycles;
}

int main(void) {
  clock_84mhz();
  RCC_AHB1ENR |= RCC_AHB1ENR_DMA2EN;
  DEMCR |= DEMCR_TRCENA;
  DWT_CYCCNT = 0;
  DWT_CTRL |= DWT_CTRL_CYCCNTENA;
  for (unsigned i = 0; i < 16 + 86; i++) ram_vectors[i] = vector_table[i];
  ram_vectors[16 + IRQ_DMA2_STREAM0] = dma2_stream0_handler;
  SCB_VTOR = (uint32_t)ram_vectors;

  unsigned n = 0;
  for (unsigned p = 0; p < 3; p++)
    for (unsigned m = 0; m < 3; m++)
      for (unsigned fth = 0; fth < 4; fth++)
        for (unsigned mb = 0; mb < 2; mb++) {
          const uint32_t cycles = run_case(n, p, m, fth, mb, 1, 0);
          if (p == 2 && m == 2 && fth == 3 && mb == 0) word_copy_cycles = cycles;
          n++;
        }
  run_case(n++, 2, 2, 1, 0, 0, 0);
  NVIC_ISER(IRQ_DMA2_STREAM0 / 32) = 1u << (IRQ_DMA2_STREAM0 % 32);
  run_case(n++, 0, 0, 1, 0, 0, DMA_CR_TCIE);
  // Let the interrupt be taken before the flags are read back.
  __asm__ volatile("dsb\n\tisb" ::: "memory");
  case_count = n;
  return 0;
}
