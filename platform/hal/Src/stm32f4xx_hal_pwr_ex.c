// PWR extensions: voltage scaling, backup regulator, flash power-down.
#include "stm32f4xx_hal.h"

#ifdef HAL_PWR_MODULE_ENABLED

uint32_t HAL_PWREx_GetVoltageRange(void) { return PWR->CR & PWR_CR_VOS; }

// Waits for VOSRDY after the change. Run it with the PLL off or at a clock
// the target scale supports.
HAL_StatusTypeDef HAL_PWREx_ControlVoltageScaling(uint32_t VoltageScaling) {
  __HAL_RCC_PWR_CLK_ENABLE();
  __HAL_PWR_VOLTAGESCALING_CONFIG(VoltageScaling);
  const uint32_t tickstart = HAL_GetTick();
  while (!__HAL_PWR_GET_FLAG(PWR_FLAG_VOSRDY)) {
    if ((HAL_GetTick() - tickstart) > PWR_VOSRDY_TIMEOUT_VALUE) {
      return __HAL_PWR_GET_FLAG(PWR_FLAG_VOSRDY) ? HAL_OK : HAL_TIMEOUT;
    }
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_PWREx_EnableBkUpReg(void) {
  SET_BIT(PWR->CSR, PWR_CSR_BRE);
  const uint32_t tickstart = HAL_GetTick();
  while (!__HAL_PWR_GET_FLAG(PWR_FLAG_BRR)) {
    if ((HAL_GetTick() - tickstart) > PWR_BKPREG_TIMEOUT_VALUE) {
      return __HAL_PWR_GET_FLAG(PWR_FLAG_BRR) ? HAL_OK : HAL_TIMEOUT;
    }
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_PWREx_DisableBkUpReg(void) {
  CLEAR_BIT(PWR->CSR, PWR_CSR_BRE);
  const uint32_t tickstart = HAL_GetTick();
  while (__HAL_PWR_GET_FLAG(PWR_FLAG_BRR)) {
    if ((HAL_GetTick() - tickstart) > PWR_BKPREG_TIMEOUT_VALUE) {
      return __HAL_PWR_GET_FLAG(PWR_FLAG_BRR) ? HAL_TIMEOUT : HAL_OK;
    }
  }
  return HAL_OK;
}

void HAL_PWREx_EnableFlashPowerDown(void) { SET_BIT(PWR->CR, PWR_CR_FPDS); }

void HAL_PWREx_DisableFlashPowerDown(void) { CLEAR_BIT(PWR->CR, PWR_CR_FPDS); }

#endif  // HAL_PWR_MODULE_ENABLED
