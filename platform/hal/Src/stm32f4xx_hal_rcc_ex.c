// RCC extensions: the I2S PLL and the timer clock prescaler.
#include "stm32f4xx_hal.h"

#ifdef HAL_RCC_MODULE_ENABLED

// Waits for PLLI2SRDY to read `on`, at most PLLI2S_TIMEOUT_VALUE ms.
static HAL_StatusTypeDef RCCEx_WaitPLLI2S(uint32_t on) {
  const uint32_t want = on ? RCC_CR_PLLI2SRDY : 0U;
  const uint32_t tickstart = HAL_GetTick();
  while ((RCC->CR & RCC_CR_PLLI2SRDY) != want) {
    if ((HAL_GetTick() - tickstart) > PLLI2S_TIMEOUT_VALUE) {
      // A last look at the flag, so that a delay between the loop's two tests is not mistaken for
      // a failed lock.
      return ((RCC->CR & RCC_CR_PLLI2SRDY) == want) ? HAL_OK : HAL_TIMEOUT;
    }
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_RCCEx_PeriphCLKConfig(RCC_PeriphCLKInitTypeDef* PeriphClkInit) {
  if (PeriphClkInit == NULL) {
    return HAL_ERROR;
  }
  const uint32_t sel = PeriphClkInit->PeriphClockSelection;
  // Tested before any register is written, so a request that combines RTC with other clocks
  // changes nothing at all.
  if ((sel & RCC_PERIPHCLK_RTC) != 0U) {
    return HAL_ERROR;  // RTC clock selection is not supported by this layer
  }
  if ((sel & (RCC_PERIPHCLK_I2S | RCC_PERIPHCLK_PLLI2S)) != 0U) {
    // PLLI2SCFGR can be written only with this PLL off, hence stop, wait, configure, start and
    // wait for lock. The I2S clock is interrupted even if the settings stay the same.
    __HAL_RCC_PLLI2S_DISABLE();
    if (RCCEx_WaitPLLI2S(0U) != HAL_OK) {
      return HAL_TIMEOUT;
    }
    __HAL_RCC_PLLI2S_CONFIG(PeriphClkInit->PLLI2S.PLLI2SM, PeriphClkInit->PLLI2S.PLLI2SN,
                            PeriphClkInit->PLLI2S.PLLI2SR);
    __HAL_RCC_PLLI2S_ENABLE();
    if (RCCEx_WaitPLLI2S(1U) != HAL_OK) {
      return HAL_TIMEOUT;
    }
  }
  if ((sel & RCC_PERIPHCLK_TIM) != 0U) {
    __HAL_RCC_TIMCLKPRESCALER(PeriphClkInit->TIMPresSelection);
  }
  return HAL_OK;
}

void HAL_RCCEx_GetPeriphCLKConfig(RCC_PeriphCLKInitTypeDef* PeriphClkInit) {
  const uint32_t cfg = RCC->PLLI2SCFGR;
  // RTC is left out although its source is filled in below, so the structure can be handed back to
  // HAL_RCCEx_PeriphCLKConfig without being refused.
  PeriphClkInit->PeriphClockSelection = RCC_PERIPHCLK_I2S | RCC_PERIPHCLK_TIM;
  PeriphClkInit->PLLI2S.PLLI2SM = cfg & RCC_PLLI2SCFGR_PLLI2SM;
  // Moved down to plain numbers, the form in which the configuration function takes them.
  PeriphClkInit->PLLI2S.PLLI2SN = (cfg & RCC_PLLI2SCFGR_PLLI2SN) >> RCC_PLLI2SCFGR_PLLI2SN_Pos;
  PeriphClkInit->PLLI2S.PLLI2SR = (cfg & RCC_PLLI2SCFGR_PLLI2SR) >> RCC_PLLI2SCFGR_PLLI2SR_Pos;
  PeriphClkInit->RTCClockSelection = RCC->BDCR & RCC_BDCR_RTCSEL;
  PeriphClkInit->TIMPresSelection = ((RCC->DCKCFGR & RCC_DCKCFGR_TIMPRE) != 0U)
                                        ? RCC_TIMPRES_ACTIVATED
                                        : RCC_TIMPRES_DESACTIVATED;
}

#endif  // HAL_RCC_MODULE_ENABLED
