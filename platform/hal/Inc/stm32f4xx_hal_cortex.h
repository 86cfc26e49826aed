// Cortex-M4 core services: NVIC priorities and enables, SysTick, system reset.
#ifndef STM32F4XX_HAL_CORTEX_H
#define STM32F4XX_HAL_CORTEX_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"

// Split of the 4 priority bits into pre-emption and sub-priority
// (the AIRCR.PRIGROUP value).
#define NVIC_PRIORITYGROUP_0 0x00000007U  // 0 bits pre-emption, 4 bits sub
// The code runs opposite to the group number: it is 7 minus the pre-emption bits, so group 1 is 6
// and group 4 is 3.
#define NVIC_PRIORITYGROUP_1 0x00000006U  // 1 / 3
#define NVIC_PRIORITYGROUP_2 0x00000005U  // 2 / 2
#define NVIC_PRIORITYGROUP_3 0x00000004U  // 3 / 1
#define NVIC_PRIORITYGROUP_4 0x00000003U  // 4 / 0

// SysTick clock: HCLK/8 or HCLK (CTRL.CLKSOURCE).
#define SYSTICK_CLKSOURCE_HCLK_DIV8 0x00000000U
#define SYSTICK_CLKSOURCE_HCLK 0x00000004U

// Compares against the encoded values 3 to 7, not the group numbers. A bare 2 is rejected, while a
// bare 4 passes but means NVIC_PRIORITYGROUP_3, so use the macros.
#define IS_NVIC_PRIORITY_GROUP(GROUP)                                        \
  (((GROUP) == NVIC_PRIORITYGROUP_0) || ((GROUP) == NVIC_PRIORITYGROUP_1) || \
   ((GROUP) == NVIC_PRIORITYGROUP_2) || ((GROUP) == NVIC_PRIORITYGROUP_3) || \
   ((GROUP) == NVIC_PRIORITYGROUP_4))
// The bound is the full 4-bit range and ignores the grouping in force. With NVIC_PRIORITYGROUP_2
// each part has only two bits, 0 to 3, and the caller must stay within that.
#define IS_NVIC_PREEMPTION_PRIORITY(PRIORITY) ((PRIORITY) < 0x10U)
#define IS_NVIC_SUB_PRIORITY(PRIORITY) ((PRIORITY) < 0x10U)
// CMSIS numbers core exceptions below zero, so SysTick (-1) fails this test and device interrupts
// from 0 up pass.
#define IS_NVIC_DEVICE_IRQ(IRQ) ((IRQ) >= (IRQn_Type)0x00U)
#define IS_SYSTICK_CLK_SOURCE(SOURCE) \
  (((SOURCE) == SYSTICK_CLKSOURCE_HCLK) || ((SOURCE) == SYSTICK_CLKSOURCE_HCLK_DIV8))

void HAL_NVIC_SetPriorityGrouping(uint32_t PriorityGroup);
void HAL_NVIC_SetPriority(IRQn_Type IRQn, uint32_t PreemptPriority, uint32_t SubPriority);
void HAL_NVIC_EnableIRQ(IRQn_Type IRQn);
void HAL_NVIC_DisableIRQ(IRQn_Type IRQn);
void HAL_NVIC_SystemReset(void);
// The SysTick reload register has 24 bits, which limits the period to 16777216 ticks. For 1 ms at
// 100 MHz the count is 100000.
uint32_t HAL_SYSTICK_Config(uint32_t TicksNumb);

uint32_t HAL_NVIC_GetPriorityGrouping(void);
// PriorityGroup must be the grouping in force, since it decides where the bits are split: priority
// 0110 is pre-emption 1, sub 2 under group 2, but pre-emption 6, sub 0 under group 4.
void HAL_NVIC_GetPriority(IRQn_Type IRQn, uint32_t PriorityGroup, uint32_t* pPreemptPriority,
                          uint32_t* pSubPriority);
uint32_t HAL_NVIC_GetPendingIRQ(IRQn_Type IRQn);
void HAL_NVIC_SetPendingIRQ(IRQn_Type IRQn);
void HAL_NVIC_ClearPendingIRQ(IRQn_Type IRQn);
uint32_t HAL_NVIC_GetActive(IRQn_Type IRQn);
void HAL_SYSTICK_CLKSourceConfig(uint32_t CLKSource);
void HAL_SYSTICK_IRQHandler(void);
void HAL_SYSTICK_Callback(void);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_CORTEX_H
