// Timer extensions: master mode (TRGO) and master/slave synchronisation.
#ifndef STM32F4XX_HAL_TIM_EX_H
#define STM32F4XX_HAL_TIM_EX_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"

typedef struct {
  uint32_t MasterOutputTrigger;  // TIM_TRGO_*
  uint32_t MasterSlaveMode;      // TIM_MASTERSLAVEMODE_*
} TIM_MasterConfigTypeDef;

// What drives TRGO (CR2.MMS).
#define TIM_TRGO_RESET 0x00000000U
#define TIM_TRGO_ENABLE TIM_CR2_MMS_0
#define TIM_TRGO_UPDATE TIM_CR2_MMS_1
#define TIM_TRGO_OC1 (TIM_CR2_MMS_1 | TIM_CR2_MMS_0)
#define TIM_TRGO_OC1REF TIM_CR2_MMS_2
#define TIM_TRGO_OC2REF (TIM_CR2_MMS_2 | TIM_CR2_MMS_0)
#define TIM_TRGO_OC3REF (TIM_CR2_MMS_2 | TIM_CR2_MMS_1)
#define TIM_TRGO_OC4REF (TIM_CR2_MMS_2 | TIM_CR2_MMS_1 | TIM_CR2_MMS_0)

#define TIM_MASTERSLAVEMODE_ENABLE TIM_SMCR_MSM
#define TIM_MASTERSLAVEMODE_DISABLE 0x00000000U

struct __TIM_HandleTypeDef;

HAL_StatusTypeDef HAL_TIMEx_MasterConfigSynchronization(struct __TIM_HandleTypeDef* htim,
                                                        TIM_MasterConfigTypeDef* sMasterConfig);
void HAL_TIMEx_CommutCallback(struct __TIM_HandleTypeDef* htim);
void HAL_TIMEx_BreakCallback(struct __TIM_HandleTypeDef* htim);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_TIM_EX_H
