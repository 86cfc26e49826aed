// HAL core: flash accelerator and NVIC grouping at start-up, the SysTick
// millisecond tick and the delay built on it.
#include "stm32f4xx_hal.h"

#ifdef HAL_MODULE_ENABLED

#define DBGMCU_IDCODE_REG (*(__I uint32_t*)HAL_DBGMCU_IDCODE_ADDRESS)
#define DBGMCU_CR_REG (*(__IO uint32_t*)(HAL_DBGMCU_IDCODE_ADDRESS + 4U))
#define DBGMCU_CR_SLEEP (1UL << 0)
#define DBGMCU_CR_STOP (1UL << 1)
#define DBGMCU_CR_STANDBY (1UL << 2)
#define IDCODE_DEV_ID_MASK 0x00000FFFU
#define IDCODE_REV_ID_POS 16U

__IO uint32_t uwTick;
uint32_t uwTickPrio = (1UL << __NVIC_PRIO_BITS);  // invalid until HAL_InitTick
HAL_TickFreqTypeDef uwTickFreq = HAL_TICK_FREQ_DEFAULT;

HAL_StatusTypeDef HAL_Init(void) {
#if (INSTRUCTION_CACHE_ENABLE != 0U)
  __HAL_FLASH_INSTRUCTION_CACHE_ENABLE();
#endif
#if (DATA_CACHE_ENABLE != 0U)
  __HAL_FLASH_DATA_CACHE_ENABLE();
#endif
#if (PREFETCH_ENABLE != 0U)
  __HAL_FLASH_PREFETCH_BUFFER_ENABLE();
#endif
  HAL_NVIC_SetPriorityGrouping(NVIC_PRIORITYGROUP_4);
  // The tick starts from the reset clock (HSI); HAL_RCC_ClockConfig
  // restarts it at the new frequency. A failure here is not fatal.
  (void)HAL_InitTick(TICK_INT_PRIORITY);
  HAL_MspInit();
  return HAL_OK;
}

HAL_StatusTypeDef HAL_DeInit(void) {
  // Pulse the reset line of every peripheral on the four buses.
  RCC->APB1RSTR = 0xFFFFFFFFU;
  RCC->APB1RSTR = 0x00000000U;
  RCC->APB2RSTR = 0xFFFFFFFFU;
  RCC->APB2RSTR = 0x00000000U;
  RCC->AHB1RSTR = 0xFFFFFFFFU;
  RCC->AHB1RSTR = 0x00000000U;
  RCC->AHB2RSTR = 0xFFFFFFFFU;
  RCC->AHB2RSTR = 0x00000000U;
  HAL_MspDeInit();
  return HAL_OK;
}

__weak void HAL_MspInit(void) {}

__weak void HAL_MspDeInit(void) {}

__weak HAL_StatusTypeDef HAL_InitTick(uint32_t TickPriority) {
  if (HAL_SYSTICK_Config(SystemCoreClock / (1000U / (uint32_t)uwTickFreq)) > 0U) {
    return HAL_ERROR;
  }
  if (TickPriority >= (1UL << __NVIC_PRIO_BITS)) {
    return HAL_ERROR;
  }
  HAL_NVIC_SetPriority(SysTick_IRQn, TickPriority, 0U);
  uwTickPrio = TickPriority;
  return HAL_OK;
}

__weak void HAL_IncTick(void) { uwTick += (uint32_t)uwTickFreq; }

__weak uint32_t HAL_GetTick(void) { return uwTick; }

uint32_t HAL_GetTickPrio(void) { return uwTickPrio; }

HAL_StatusTypeDef HAL_SetTickFreq(HAL_TickFreqTypeDef Freq) {
  if (uwTickFreq == Freq) {
    return HAL_OK;
  }
  const HAL_TickFreqTypeDef previous = uwTickFreq;
  uwTickFreq = Freq;
  const HAL_StatusTypeDef status = HAL_InitTick(uwTickPrio);
  if (status != HAL_OK) {
    uwTickFreq = previous;
  }
  return status;
}

HAL_TickFreqTypeDef HAL_GetTickFreq(void) { return uwTickFreq; }

// At least Delay ms: one tick period is added because the first tick may
// come at once. The loop only reads the tick, so an idle core can skip it.
__weak void HAL_Delay(uint32_t Delay) {
  const uint32_t tickstart = HAL_GetTick();
  uint32_t wait = Delay;
  if (wait < HAL_MAX_DELAY) {
    wait += (uint32_t)uwTickFreq;
  }
  while ((HAL_GetTick() - tickstart) < wait) {
  }
}

__weak void HAL_SuspendTick(void) { CLEAR_BIT(SysTick->CTRL, SysTick_CTRL_TICKINT_Msk); }

__weak void HAL_ResumeTick(void) { SET_BIT(SysTick->CTRL, SysTick_CTRL_TICKINT_Msk); }

uint32_t HAL_GetHalVersion(void) { return __STM32F4xx_HAL_VERSION; }

uint32_t HAL_GetREVID(void) { return DBGMCU_IDCODE_REG >> IDCODE_REV_ID_POS; }

uint32_t HAL_GetDEVID(void) { return DBGMCU_IDCODE_REG & IDCODE_DEV_ID_MASK; }

void HAL_DBGMCU_EnableDBGSleepMode(void) { SET_BIT(DBGMCU_CR_REG, DBGMCU_CR_SLEEP); }

void HAL_DBGMCU_DisableDBGSleepMode(void) { CLEAR_BIT(DBGMCU_CR_REG, DBGMCU_CR_SLEEP); }

void HAL_DBGMCU_EnableDBGStopMode(void) { SET_BIT(DBGMCU_CR_REG, DBGMCU_CR_STOP); }

void HAL_DBGMCU_DisableDBGStopMode(void) { CLEAR_BIT(DBGMCU_CR_REG, DBGMCU_CR_STOP); }

void HAL_DBGMCU_EnableDBGStandbyMode(void) { SET_BIT(DBGMCU_CR_REG, DBGMCU_CR_STANDBY); }

void HAL_DBGMCU_DisableDBGStandbyMode(void) { CLEAR_BIT(DBGMCU_CR_REG, DBGMCU_CR_STANDBY); }

// I/O compensation cell (needed above 50 MHz I/O speed); needs SYSCFG's clock.
void HAL_EnableCompensationCell(void) { SET_BIT(SYSCFG->CMPCR, SYSCFG_CMPCR_CMP_PD); }

void HAL_DisableCompensationCell(void) { CLEAR_BIT(SYSCFG->CMPCR, SYSCFG_CMPCR_CMP_PD); }

uint32_t HAL_GetUIDw0(void) { return *(__I uint32_t*)HAL_UID_BASE_ADDRESS; }

uint32_t HAL_GetUIDw1(void) { return *(__I uint32_t*)(HAL_UID_BASE_ADDRESS + 4U); }

uint32_t HAL_GetUIDw2(void) { return *(__I uint32_t*)(HAL_UID_BASE_ADDRESS + 8U); }

#endif  // HAL_MODULE_ENABLED
