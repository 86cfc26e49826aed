// EXTI lines by handle.
#include "stm32f4xx_hal.h"

#ifdef HAL_EXTI_MODULE_ENABLED

static uint32_t EXTI_LineValid(uint32_t line) {
  return ((line & EXTI_PROPERTY_MASK) != 0U) && ((line & EXTI_RESERVED) == 0U) &&
         ((line & EXTI_PIN_MASK) <= 22U);
}

static void EXTI_SetBit(__IO uint32_t* reg, uint32_t bit, uint32_t on) {
  *reg = on ? (*reg | bit) : (*reg & ~bit);
}

HAL_StatusTypeDef HAL_EXTI_SetConfigLine(EXTI_HandleTypeDef* hexti,
                                         EXTI_ConfigTypeDef* pExtiConfig) {
  if ((hexti == NULL) || (pExtiConfig == NULL) || !EXTI_LineValid(pExtiConfig->Line)) {
    return HAL_ERROR;
  }
  hexti->Line = pExtiConfig->Line;
  const uint32_t line = pExtiConfig->Line & EXTI_PIN_MASK;
  const uint32_t bit = 1UL << line;
  EXTI_SetBit(&EXTI->RTSR, bit, (pExtiConfig->Trigger & EXTI_TRIGGER_RISING) != 0U);
  EXTI_SetBit(&EXTI->FTSR, bit, (pExtiConfig->Trigger & EXTI_TRIGGER_FALLING) != 0U);
  if ((pExtiConfig->Line & EXTI_GPIO) != 0U) {
    const uint32_t shift = (line & 0x3U) * 4U;
    MODIFY_REG(SYSCFG->EXTICR[line >> 2U], 0xFUL << shift, (pExtiConfig->GPIOSel & 0xFU) << shift);
  }
  EXTI_SetBit(&EXTI->IMR, bit, (pExtiConfig->Mode & EXTI_MODE_INTERRUPT) != 0U);
  EXTI_SetBit(&EXTI->EMR, bit, (pExtiConfig->Mode & EXTI_MODE_EVENT) != 0U);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_EXTI_GetConfigLine(EXTI_HandleTypeDef* hexti,
                                         EXTI_ConfigTypeDef* pExtiConfig) {
  if ((hexti == NULL) || (pExtiConfig == NULL) || !EXTI_LineValid(hexti->Line)) {
    return HAL_ERROR;
  }
  const uint32_t line = hexti->Line & EXTI_PIN_MASK;
  const uint32_t bit = 1UL << line;
  pExtiConfig->Line = hexti->Line;
  pExtiConfig->Mode = (((EXTI->IMR & bit) != 0U) ? EXTI_MODE_INTERRUPT : 0U) |
                      (((EXTI->EMR & bit) != 0U) ? EXTI_MODE_EVENT : 0U);
  pExtiConfig->Trigger = (((EXTI->RTSR & bit) != 0U) ? EXTI_TRIGGER_RISING : 0U) |
                         (((EXTI->FTSR & bit) != 0U) ? EXTI_TRIGGER_FALLING : 0U);
  pExtiConfig->GPIOSel = 0U;
  if ((hexti->Line & EXTI_GPIO) != 0U) {
    pExtiConfig->GPIOSel = (SYSCFG->EXTICR[line >> 2U] >> ((line & 0x3U) * 4U)) & 0xFU;
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_EXTI_ClearConfigLine(EXTI_HandleTypeDef* hexti) {
  if ((hexti == NULL) || !EXTI_LineValid(hexti->Line)) {
    return HAL_ERROR;
  }
  const uint32_t line = hexti->Line & EXTI_PIN_MASK;
  const uint32_t bit = 1UL << line;
  CLEAR_BIT(EXTI->IMR, bit);
  CLEAR_BIT(EXTI->EMR, bit);
  CLEAR_BIT(EXTI->RTSR, bit);
  CLEAR_BIT(EXTI->FTSR, bit);
  if ((hexti->Line & EXTI_GPIO) != 0U) {
    CLEAR_BIT(SYSCFG->EXTICR[line >> 2U], 0xFUL << ((line & 0x3U) * 4U));
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_EXTI_RegisterCallback(EXTI_HandleTypeDef* hexti,
                                            EXTI_CallbackIDTypeDef CallbackID,
                                            void (*pPendingCbfn)(void)) {
  if ((hexti == NULL) || (CallbackID != HAL_EXTI_COMMON_CB_ID)) {
    return HAL_ERROR;
  }
  hexti->PendingCallback = pPendingCbfn;
  return HAL_OK;
}

HAL_StatusTypeDef HAL_EXTI_GetHandle(EXTI_HandleTypeDef* hexti, uint32_t ExtiLine) {
  if ((hexti == NULL) || !EXTI_LineValid(ExtiLine)) {
    return HAL_ERROR;
  }
  hexti->Line = ExtiLine;
  return HAL_OK;
}

void HAL_EXTI_IRQHandler(EXTI_HandleTypeDef* hexti) {
  const uint32_t bit = 1UL << (hexti->Line & EXTI_PIN_MASK);
  if ((EXTI->PR & bit) != 0U) {
    EXTI->PR = bit;  // write 1 clears
    if (hexti->PendingCallback != NULL) {
      hexti->PendingCallback();
    }
  }
}

// One pending bit serves both edges on this chip: Edge is not used.
uint32_t HAL_EXTI_GetPending(EXTI_HandleTypeDef* hexti, uint32_t Edge) {
  UNUSED(Edge);
  const uint32_t line = hexti->Line & EXTI_PIN_MASK;
  return (EXTI->PR >> line) & 0x1U;
}

void HAL_EXTI_ClearPending(EXTI_HandleTypeDef* hexti, uint32_t Edge) {
  UNUSED(Edge);
  EXTI->PR = 1UL << (hexti->Line & EXTI_PIN_MASK);
}

void HAL_EXTI_GenerateSWI(EXTI_HandleTypeDef* hexti) {
  EXTI->SWIER = 1UL << (hexti->Line & EXTI_PIN_MASK);
}

#endif  // HAL_EXTI_MODULE_ENABLED
