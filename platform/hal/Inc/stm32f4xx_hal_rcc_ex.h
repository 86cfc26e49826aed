// RCC extensions of the F411: the I2S PLL and the timer clock prescaler
// selection.
#ifndef STM32F4XX_HAL_RCC_EX_H
#define STM32F4XX_HAL_RCC_EX_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"

typedef struct {
  uint32_t PLLI2SM;  // 2..63
  uint32_t PLLI2SN;  // 50..432
  uint32_t PLLI2SR;  // 2..7
} RCC_PLLI2SInitTypeDef;

typedef struct {
  uint32_t PeriphClockSelection;  // RCC_PERIPHCLK_* OR-ed
  RCC_PLLI2SInitTypeDef PLLI2S;
  uint32_t RTCClockSelection;
  uint32_t TIMPresSelection;  // RCC_TIMPRES_DESACTIVATED or RCC_TIMPRES_ACTIVATED
} RCC_PeriphCLKInitTypeDef;

#define RCC_PERIPHCLK_I2S 0x00000001U
#define RCC_PERIPHCLK_RTC 0x00000002U
#define RCC_PERIPHCLK_PLLI2S 0x00000004U
#define RCC_PERIPHCLK_TIM 0x00000008U

// Timers run at 2x PCLK (or HCLK) when their APB prescaler divides (DCKCFGR.TIMPRE).
#define RCC_TIMPRES_DESACTIVATED 0x00U
#define RCC_TIMPRES_ACTIVATED 0x01U

#define PLLI2S_TIMEOUT_VALUE 2U  // ms

#define __HAL_RCC_PLLI2S_ENABLE() SET_BIT(RCC->CR, RCC_CR_PLLI2SON)
#define __HAL_RCC_PLLI2S_DISABLE() CLEAR_BIT(RCC->CR, RCC_CR_PLLI2SON)
#define __HAL_RCC_PLLI2S_CONFIG(__PLLI2SM__, __PLLI2SN__, __PLLI2SR__)                        \
  WRITE_REG(RCC->PLLI2SCFGR, ((__PLLI2SM__) | ((__PLLI2SN__) << RCC_PLLI2SCFGR_PLLI2SN_Pos) | \
                              ((__PLLI2SR__) << RCC_PLLI2SCFGR_PLLI2SR_Pos)))
#define __HAL_RCC_TIMCLKPRESCALER(__PRESC__)   \
  MODIFY_REG(RCC->DCKCFGR, RCC_DCKCFGR_TIMPRE, \
             ((__PRESC__) == RCC_TIMPRES_ACTIVATED) ? RCC_DCKCFGR_TIMPRE : 0U)

HAL_StatusTypeDef HAL_RCCEx_PeriphCLKConfig(RCC_PeriphCLKInitTypeDef* PeriphClkInit);
void HAL_RCCEx_GetPeriphCLKConfig(RCC_PeriphCLKInitTypeDef* PeriphClkInit);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_RCC_EX_H
