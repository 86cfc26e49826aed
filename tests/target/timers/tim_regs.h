// Timer registers and bits for the timer test images (TIM2 and TIM3 on
// APB1, the same layout for every timer).
#pragma once

#include "regs.h"

#define TIM2_BASE 0x40000000u
#define TIM3_BASE 0x40000400u
#define TIM_CR1(base) REG32((base) + 0x00)
#define TIM_CR2(base) REG32((base) + 0x04)
#define TIM_SMCR(base) REG32((base) + 0x08)
#define TIM_SR(base) REG32((base) + 0x10)
#define TIM_EGR(base) REG32((base) + 0x14)
#define TIM_CCMR1(base) REG32((base) + 0x18)
#define TIM_CCER(base) REG32((base) + 0x20)
#define TIM_CNT(base) REG32((base) + 0x24)
#define TIM_PSC(base) REG32((base) + 0x28)
#define TIM_ARR(base) REG32((base) + 0x2C)
#define TIM_CCR1(base) REG32((base) + 0x34)

#define RCC_APB1ENR_TIM2EN (1u << 0)
#define RCC_APB1ENR_TIM3EN (1u << 1)

#define TIM_SR_UIF (1u << 0)
#define TIM_SR_CC1IF (1u << 1)
#define TIM_SR_CC1OF (1u << 9)
#define TIM_CCMR1_CC1S_TI1 (1u << 0)
#define TIM_CR2_MMS_OC1REF (4u << 4)
#define TIM_SMCR_SMS_GATED (5u << 0)
#define TIM_SMCR_TS_ITR(n) ((uint32_t)(n) << 4)
#define TIM_CCMR1_OC1M_PWM1 (6u << 4)
#define TIM_CCMR1_OC1M_PWM2 (7u << 4)
#define TIM_CCER_CC1E (1u << 0)

#define GPIO_AF1_TIM2 1
