// Each timer of the table counts in its mode at its bus's timer clock and
// flags each of its compare channels at CCRx through its interrupt line.
// HSI 16 MHz, APB1 /4 (its timers at 8 MHz), APB2 /1 (16 MHz); PSC 99, ARR
// 1000, CCR1-CCR4 = 100-400, channels frozen. For case i and channel ch the
// interrupt records its time in core cycles from CEN, its IRQ number, CNT
// and CR1.DIR; irqs[i] counts the interrupts until every channel had one.
#include <stdint.h>

#include "../system/sys.h"
#include "tim_regs.h"

#define PSC_VALUE 99u
#define ARR_VALUE 1000u
#define CCR_STEP 100u
#define CHANNELS_MAX 4
// Core cycles per counter tick on the slower bus (APB1 timers at HCLK / 2).
#define SLOWEST_TICK_CYCLES (2u * (PSC_VALUE + 1u))

struct Case {
  uint32_t base;
  volatile uint32_t* enr;
  uint32_t enable;
  int irq;
  int channels;
  uint32_t cr1;
};

#define UP 0u
#define DOWN TIM_CR1_DIR
#define CENTRE_DOWN TIM_CR1_CMS_CENTRE_DOWN
#define CENTRE_UP TIM_CR1_CMS_CENTRE_UP
#define APB1(bit) &RCC_APB1ENR, RCC_APB1ENR_##bit
#define APB2(bit) &RCC_APB2ENR, RCC_APB2ENR_##bit

// Same order as the host test's table.
static const struct Case cases[] = {
    {TIM1_BASE, APB2(TIM1EN), 27, 4, UP},          {TIM1_BASE, APB2(TIM1EN), 27, 4, DOWN},
    {TIM1_BASE, APB2(TIM1EN), 27, 4, CENTRE_DOWN}, {TIM2_BASE, APB1(TIM2EN), 28, 4, UP},
    {TIM2_BASE, APB1(TIM2EN), 28, 4, DOWN},        {TIM2_BASE, APB1(TIM2EN), 28, 4, CENTRE_DOWN},
    {TIM3_BASE, APB1(TIM3EN), 29, 4, UP},          {TIM3_BASE, APB1(TIM3EN), 29, 4, DOWN},
    {TIM3_BASE, APB1(TIM3EN), 29, 4, CENTRE_UP},   {TIM4_BASE, APB1(TIM4EN), 30, 4, UP},
    {TIM4_BASE, APB1(TIM4EN), 30, 4, DOWN},        {TIM4_BASE, APB1(TIM4EN), 30, 4, CENTRE_DOWN},
    {TIM5_BASE, APB1(TIM5EN), 50, 4, UP},          {TIM5_BASE, APB1(TIM5EN), 50, 4, DOWN},
    {TIM5_BASE, APB1(TIM5EN), 50, 4, CENTRE_DOWN}, {TIM9_BASE, APB2(TIM9EN), 24, 2, UP},
    {TIM10_BASE, APB2(TIM10EN), 25, 1, UP},        {TIM11_BASE, APB2(TIM11EN), 26, 1, UP},
};
#define CASES (sizeof cases / sizeof cases[0])

volatile uint32_t cycles[CASES][CHANNELS_MAX], irq_numbers[CASES][CHANNELS_MAX],
    counts[CASES][CHANNELS_MAX], directions[CASES][CHANNELS_MAX], irqs[CASES];
volatile uint32_t done;

static const struct Case* current;
static volatile unsigned current_index;
static volatile uint32_t start_cycles, seen;

static void timer_irq(void) {
  const uint32_t now = DWT_CYCCNT;
  uint32_t ipsr;
  __asm__ volatile("mrs %0, ipsr" : "=r"(ipsr));
  const uint32_t base = current->base;
  const uint32_t flags = TIM_SR(base) & TIM_SR_CCIF_ALL;
  const unsigned i = current_index;
  ++irqs[i];
  for (int ch = 0; ch < current->channels; ++ch) {
    if (!(flags & TIM_SR_CCIF(ch)) || (seen & TIM_SR_CCIF(ch))) continue;
    cycles[i][ch] = now - start_cycles;
    irq_numbers[i][ch] = ipsr - 16;
    counts[i][ch] = TIM_CNT(base);
    directions[i][ch] = TIM_CR1(base) & TIM_CR1_DIR;
  }
  seen |= flags;
  TIM_SR(base) = ~flags;  // rc_w0: writing 1 keeps the others
}

int main(void) {
  DEMCR |= DEMCR_TRCENA;
  DWT_CTRL |= DWT_CTRL_CYCCNTENA;
  RCC_CFGR = (RCC_CFGR & ~(RCC_CFGR_PPRE1_MASK | RCC_CFGR_PPRE2_MASK)) | RCC_CFGR_PPRE1_DIV4;
  vectors_to_sram();
  for (unsigned i = 0; i < CASES; ++i) {
    const struct Case* c = &cases[i];
    const uint32_t base = c->base;
    *c->enr |= c->enable;
    (void)*c->enr;
    current = c;
    current_index = i;
    seen = 0;
    set_irq_handler(c->irq, timer_irq);
    TIM_PSC(base) = PSC_VALUE;
    TIM_ARR(base) = ARR_VALUE;
    uint32_t all = 0;
    for (int ch = 0; ch < c->channels; ++ch) {
      TIM_CCR(base, ch) = CCR_STEP * (uint32_t)(ch + 1);
      all |= TIM_SR_CCIF(ch);
    }
    TIM_CR1(base) = c->cr1;
    TIM_EGR(base) = TIM_EGR_UG;  // loads PSC; counting down starts from ARR
    TIM_SR(base) = 0;
    TIM_DIER(base) = all;
    irq_enable(c->irq);
    start_cycles = DWT_CYCCNT;
    TIM_CR1(base) = c->cr1 | TIM_CR1_CEN;
    // A centre-aligned case takes under one period of 2 x ARR ticks.
    while (seen != all && DWT_CYCCNT - start_cycles < 4u * ARR_VALUE * SLOWEST_TICK_CYCLES) {
    }
    TIM_CR1(base) = 0;
    TIM_DIER(base) = 0;
  }
  done = 1;
  return 0;
}
