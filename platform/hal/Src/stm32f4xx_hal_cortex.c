// NVIC and SysTick through the CMSIS core functions.
#include "stm32f4xx_hal.h"

#ifdef HAL_CORTEX_MODULE_ENABLED

void HAL_NVIC_SetPriorityGrouping(uint32_t PriorityGroup) {
  assert_param(IS_NVIC_PRIORITY_GROUP(PriorityGroup));
  NVIC_SetPriorityGrouping(PriorityGroup);
}

void HAL_NVIC_SetPriority(IRQn_Type IRQn, uint32_t PreemptPriority, uint32_t SubPriority) {
  assert_param(IS_NVIC_SUB_PRIORITY(SubPriority));
  assert_param(IS_NVIC_PREEMPTION_PRIORITY(PreemptPriority));
  const uint32_t group = NVIC_GetPriorityGrouping();
  NVIC_SetPriority(IRQn, NVIC_EncodePriority(group, PreemptPriority, SubPriority));
}

void HAL_NVIC_EnableIRQ(IRQn_Type IRQn) {
  assert_param(IS_NVIC_DEVICE_IRQ(IRQn));
  NVIC_EnableIRQ(IRQn);
}

void HAL_NVIC_DisableIRQ(IRQn_Type IRQn) {
  assert_param(IS_NVIC_DEVICE_IRQ(IRQn));
  NVIC_DisableIRQ(IRQn);
}

void HAL_NVIC_SystemReset(void) { NVIC_SystemReset(); }

// 0 when SysTick now interrupts every TicksNumb cycles, 1 when the count
// does not fit its 24-bit reload register.
uint32_t HAL_SYSTICK_Config(uint32_t TicksNumb) { return SysTick_Config(TicksNumb); }

uint32_t HAL_NVIC_GetPriorityGrouping(void) { return NVIC_GetPriorityGrouping(); }

void HAL_NVIC_GetPriority(IRQn_Type IRQn, uint32_t PriorityGroup, uint32_t* pPreemptPriority,
                          uint32_t* pSubPriority) {
  assert_param(IS_NVIC_PRIORITY_GROUP(PriorityGroup));
  NVIC_DecodePriority(NVIC_GetPriority(IRQn), PriorityGroup, pPreemptPriority, pSubPriority);
}

uint32_t HAL_NVIC_GetPendingIRQ(IRQn_Type IRQn) { return NVIC_GetPendingIRQ(IRQn); }

void HAL_NVIC_SetPendingIRQ(IRQn_Type IRQn) { NVIC_SetPendingIRQ(IRQn); }

void HAL_NVIC_ClearPendingIRQ(IRQn_Type IRQn) { NVIC_ClearPendingIRQ(IRQn); }

uint32_t HAL_NVIC_GetActive(IRQn_Type IRQn) { return NVIC_GetActive(IRQn); }

void HAL_SYSTICK_CLKSourceConfig(uint32_t CLKSource) {
  assert_param(IS_SYSTICK_CLK_SOURCE(CLKSource));
  if (CLKSource == SYSTICK_CLKSOURCE_HCLK) {
    SysTick->CTRL |= SYSTICK_CLKSOURCE_HCLK;
  } else {
    SysTick->CTRL &= ~SYSTICK_CLKSOURCE_HCLK;
  }
}

void HAL_SYSTICK_IRQHandler(void) { HAL_SYSTICK_Callback(); }

__weak void HAL_SYSTICK_Callback(void) {}

#endif  // HAL_CORTEX_MODULE_ENABLED
