// PWR extensions: voltage scaling with its ready flag, flash power-down in
// Stop mode, backup regulator.
#ifndef STM32F4XX_HAL_PWR_EX_H
#define STM32F4XX_HAL_PWR_EX_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"

#define PWR_VOSRDY_TIMEOUT_VALUE 1000U  // ms
#define PWR_BKPREG_TIMEOUT_VALUE 1000U  // ms

uint32_t HAL_PWREx_GetVoltageRange(void);
HAL_StatusTypeDef HAL_PWREx_ControlVoltageScaling(uint32_t VoltageScaling);
HAL_StatusTypeDef HAL_PWREx_EnableBkUpReg(void);
HAL_StatusTypeDef HAL_PWREx_DisableBkUpReg(void);
void HAL_PWREx_EnableFlashPowerDown(void);
void HAL_PWREx_DisableFlashPowerDown(void);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_PWR_EX_H
