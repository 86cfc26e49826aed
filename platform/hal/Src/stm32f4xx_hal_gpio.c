// GPIO pins and their EXTI lines.
#include "stm32f4xx_hal.h"

#ifdef HAL_GPIO_MODULE_ENABLED

#define GPIO_NUMBER 16U

void HAL_GPIO_Init(GPIO_TypeDef* GPIOx, GPIO_InitTypeDef* GPIO_Init) {
  const uint32_t mode = GPIO_Init->Mode & GPIO_MODE;
  for (uint32_t position = 0U; position < GPIO_NUMBER; position++) {
    const uint32_t bit = 1UL << position;
    if ((GPIO_Init->Pin & bit) == 0U) {
      continue;
    }
    const uint32_t two = position * 2U;

    if ((mode == MODE_OUTPUT) || (mode == MODE_AF)) {
      MODIFY_REG(GPIOx->OSPEEDR, 0x3UL << two, GPIO_Init->Speed << two);
      MODIFY_REG(GPIOx->OTYPER, bit,
                 ((GPIO_Init->Mode & OUTPUT_TYPE) >> OUTPUT_TYPE_Pos) << position);
    }
    if (mode != MODE_ANALOG) {
      MODIFY_REG(GPIOx->PUPDR, 0x3UL << two, GPIO_Init->Pull << two);
    }
    if (mode == MODE_AF) {
      // The function is chosen before MODER hands the pin to it.
      const uint32_t four = (position & 0x7U) * 4U;
      MODIFY_REG(GPIOx->AFR[position >> 3U], 0xFUL << four, (GPIO_Init->Alternate & 0xFU) << four);
    }
    MODIFY_REG(GPIOx->MODER, 0x3UL << two, mode << two);

    if ((GPIO_Init->Mode & EXTI_MODE) != 0U) {
      __HAL_RCC_SYSCFG_CLK_ENABLE();
      const uint32_t shift = (position & 0x3U) * 4U;
      MODIFY_REG(SYSCFG->EXTICR[position >> 2U], 0xFUL << shift,
                 (uint32_t)GPIO_GET_INDEX(GPIOx) << shift);
      uint32_t reg = EXTI->RTSR & ~bit;
      if ((GPIO_Init->Mode & TRIGGER_RISING) != 0U) {
        reg |= bit;
      }
      EXTI->RTSR = reg;
      reg = EXTI->FTSR & ~bit;
      if ((GPIO_Init->Mode & TRIGGER_FALLING) != 0U) {
        reg |= bit;
      }
      EXTI->FTSR = reg;
      reg = EXTI->EMR & ~bit;
      if ((GPIO_Init->Mode & EXTI_EVT) != 0U) {
        reg |= bit;
      }
      EXTI->EMR = reg;
      reg = EXTI->IMR & ~bit;
      if ((GPIO_Init->Mode & EXTI_IT) != 0U) {
        reg |= bit;
      }
      EXTI->IMR = reg;
    }
  }
}

// Back to input, no pull, low speed, push-pull, AF0; the pin's EXTI line is
// released when it is routed to this port.
void HAL_GPIO_DeInit(GPIO_TypeDef* GPIOx, uint32_t GPIO_Pin) {
  for (uint32_t position = 0U; position < GPIO_NUMBER; position++) {
    const uint32_t bit = 1UL << position;
    if ((GPIO_Pin & bit) == 0U) {
      continue;
    }
    const uint32_t two = position * 2U;
    const uint32_t shift = (position & 0x3U) * 4U;
    const uint32_t route = (SYSCFG->EXTICR[position >> 2U] >> shift) & 0xFU;
    if (route == GPIO_GET_INDEX(GPIOx)) {
      CLEAR_BIT(EXTI->IMR, bit);
      CLEAR_BIT(EXTI->EMR, bit);
      CLEAR_BIT(EXTI->RTSR, bit);
      CLEAR_BIT(EXTI->FTSR, bit);
      CLEAR_BIT(SYSCFG->EXTICR[position >> 2U], 0xFUL << shift);
    }
    CLEAR_BIT(GPIOx->MODER, 0x3UL << two);
    CLEAR_BIT(GPIOx->AFR[position >> 3U], 0xFUL << ((position & 0x7U) * 4U));
    CLEAR_BIT(GPIOx->PUPDR, 0x3UL << two);
    CLEAR_BIT(GPIOx->OTYPER, bit);
    CLEAR_BIT(GPIOx->OSPEEDR, 0x3UL << two);
  }
}

GPIO_PinState HAL_GPIO_ReadPin(GPIO_TypeDef* GPIOx, uint16_t GPIO_Pin) {
  return ((GPIOx->IDR & GPIO_Pin) != 0U) ? GPIO_PIN_SET : GPIO_PIN_RESET;
}

// BSRR: set bits in the low half, reset bits in the high half; atomic.
void HAL_GPIO_WritePin(GPIO_TypeDef* GPIOx, uint16_t GPIO_Pin, GPIO_PinState PinState) {
  if (PinState != GPIO_PIN_RESET) {
    GPIOx->BSRR = GPIO_Pin;
  } else {
    GPIOx->BSRR = (uint32_t)GPIO_Pin << 16U;
  }
}

void HAL_GPIO_TogglePin(GPIO_TypeDef* GPIOx, uint16_t GPIO_Pin) {
  const uint32_t odr = GPIOx->ODR;
  GPIOx->BSRR = ((odr & GPIO_Pin) << 16U) | (~odr & GPIO_Pin);
}

// LCKR key sequence: LCKK=1 with the pins, LCKK=0, LCKK=1, then two reads.
// The configuration stays frozen until the next reset.
HAL_StatusTypeDef HAL_GPIO_LockPin(GPIO_TypeDef* GPIOx, uint16_t GPIO_Pin) {
  __IO uint32_t tmp = GPIO_LCKR_LCKK | GPIO_Pin;
  GPIOx->LCKR = tmp;
  GPIOx->LCKR = GPIO_Pin;
  GPIOx->LCKR = tmp;
  tmp = GPIOx->LCKR;
  return ((GPIOx->LCKR & GPIO_LCKR_LCKK) != 0U) ? HAL_OK : HAL_ERROR;
}

void HAL_GPIO_EXTI_IRQHandler(uint16_t GPIO_Pin) {
  if (__HAL_GPIO_EXTI_GET_IT(GPIO_Pin) != 0U) {
    __HAL_GPIO_EXTI_CLEAR_IT(GPIO_Pin);
    HAL_GPIO_EXTI_Callback(GPIO_Pin);
  }
}

__weak void HAL_GPIO_EXTI_Callback(uint16_t GPIO_Pin) { UNUSED(GPIO_Pin); }

#endif  // HAL_GPIO_MODULE_ENABLED
