// Timer registers and bits for the timer test images (the same layout for
// every timer; TIM9-TIM11 have the first channels only).
#pragma once

#include "regs.h"

#define TIM1_BASE 0x40010000u
#define TIM2_BASE 0x40000000u
#define TIM3_BASE 0x40000400u
#define TIM4_BASE 0x40000800u
#define TIM9_BASE 0x40014000u
#define TIM10_BASE 0x40014400u
#define TIM11_BASE 0x40014800u
#define TIM_CR1(base) REG32((base) + 0x00)
#define TIM_CR2(base) REG32((base) + 0x04)
#define TIM_SMCR(base) REG32((base) + 0x08)
#define TIM_DIER(base) REG32((base) + 0x0C)
#define TIM_SR(base) REG32((base) + 0x10)
#define TIM_EGR(base) REG32((base) + 0x14)
#define TIM_CCMR1(base) REG32((base) + 0x18)
#define TIM_CCMR2(base) REG32((base) + 0x1C)
#define TIM_CCER(base) REG32((base) + 0x20)
#define TIM_CNT(base) REG32((base) + 0x24)
#define TIM_PSC(base) REG32((base) + 0x28)
#define TIM_ARR(base) REG32((base) + 0x2C)
#define TIM_CCR1(base) REG32((base) + 0x34)
// Counts from zero, so ch 3 gives 0x34 + 12 = 0x40, CCR4. Reading it in capture mode also clears
// that channel's CCxIF.
#define TIM_CCR(base, ch) REG32((base) + 0x34 + 4u * (ch))  // ch 0-3: CCR1-CCR4
#define TIM_OR(base) REG32((base) + 0x50)

#define RCC_APB1ENR_TIM2EN (1u << 0)
#define RCC_APB1ENR_TIM3EN (1u << 1)
#define RCC_APB1ENR_TIM4EN (1u << 2)
#define RCC_APB2ENR_TIM1EN (1u << 0)
#define RCC_APB2ENR_TIM9EN (1u << 16)
#define RCC_APB2ENR_TIM10EN (1u << 17)
#define RCC_APB2ENR_TIM11EN (1u << 18)

#define TIM_CR1_DIR (1u << 4)
// Choose the alignment while CEN is 0; in both centre modes the hardware drives DIR itself.
#define TIM_CR1_CMS_CENTRE_DOWN (1u << 5)  // compare flags counting down
#define TIM_CR1_CMS_CENTRE_UP (2u << 5)    // compare flags counting up
#define TIM_DIER_CCIE(ch) (1u << (1 + (ch)))
// Bit 0 is the update flag, hence the 1 +: ch 3 gives bit 4. Flags clear on writing 0 and ignore
// 1, so write ~flags; a read-modify-write could lose one that rises in between.
#define TIM_SR_CCIF(ch) (1u << (1 + (ch)))
#define TIM_SR_CCIF_ALL (0xFu << 1)

#define TIM_SR_UIF (1u << 0)
#define TIM_SR_CC1IF (1u << 1)
#define TIM_SR_CC1OF (1u << 9)
// CC1S is writable only while CC1E is 0, so set CCMR1 before CCER.
#define TIM_CCMR1_CC1S_TI1 (1u << 0)
#define TIM_CR2_MMS_OC1REF (4u << 4)
#define TIM_SMCR_SMS_GATED (5u << 0)
// Which timer ITRn means depends on the slave: for TIM2, n = 2 is TIM3.
#define TIM_SMCR_TS_ITR(n) ((uint32_t)(n) << 4)
#define TIM_CCMR1_OC1M_PWM1 (6u << 4)
// Inverse of PWM1: with CCR1 300 and ARR 999 the output is high for counts 300 to 999, 700 ticks.
#define TIM_CCMR1_OC1M_PWM2 (7u << 4)
#define TIM_CCER_CC1E (1u << 0)
#define TIM_CCER_CC4E (1u << 12)
// CCR differences then span eight input periods, not one.
#define TIM_CCMR1_IC1PSC_DIV8 (3u << 2)
#define TIM_CCMR2_CC4S_TI4 (1u << 8)
#define TIM_CCMR2_IC4PSC_DIV8 (3u << 10)
#define TIM_SR_CC4IF (1u << 4)
#define TIM5_OR_TI4_RMP_LSI (1u << 6)
#define TIM11_OR_TI1_RMP_HSE_RTC (2u << 0)

#define GPIO_AF1_TIM2 1
