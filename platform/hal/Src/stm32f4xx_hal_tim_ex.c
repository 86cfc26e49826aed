// Timer extensions: master mode and master/slave synchronisation.
#include "stm32f4xx_hal.h"

#ifdef HAL_TIM_MODULE_ENABLED

// Instances with a slave mode controller (SMCR.MSM): TIM1-5 and TIM9.
static uint32_t TIMEx_HasSlaveMode(const TIM_TypeDef* tim) {
  return (tim == TIM1) || (tim == TIM2) || (tim == TIM3) || (tim == TIM4) || (tim == TIM5) ||
         (tim == TIM9);
}

// A handle that is already locked makes __HAL_LOCK return HAL_BUSY from here, before any register
// is touched. CR2 and SMCR are each changed in a local copy and written back once, so their other
// fields keep their values and no half-made trigger selection reaches the timer.
HAL_StatusTypeDef HAL_TIMEx_MasterConfigSynchronization(TIM_HandleTypeDef* htim,
                                                        TIM_MasterConfigTypeDef* sMasterConfig) {
  __HAL_LOCK(htim);
  htim->State = HAL_TIM_STATE_BUSY;
  TIM_TypeDef* const tim = htim->Instance;
  uint32_t cr2 = tim->CR2;
  cr2 &= ~TIM_CR2_MMS;
  cr2 |= sMasterConfig->MasterOutputTrigger;
  tim->CR2 = cr2;
  // On instances outside this list MasterSlaveMode is ignored and the call still returns HAL_OK.
  if (TIMEx_HasSlaveMode(tim)) {
    uint32_t smcr = tim->SMCR;
    smcr &= ~TIM_SMCR_MSM;
    smcr |= sMasterConfig->MasterSlaveMode;
    tim->SMCR = smcr;
  }
  htim->State = HAL_TIM_STATE_READY;
  __HAL_UNLOCK(htim);
  return HAL_OK;
}

__weak void HAL_TIMEx_CommutCallback(TIM_HandleTypeDef* htim) { UNUSED(htim); }

__weak void HAL_TIMEx_BreakCallback(TIM_HandleTypeDef* htim) { UNUSED(htim); }

#endif  // HAL_TIM_MODULE_ENABLED
