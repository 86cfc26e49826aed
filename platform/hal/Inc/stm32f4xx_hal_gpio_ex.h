// Alternate function numbers of the STM32F411 pins (AFRL/AFRH values) and
// the port index used by the EXTI routing in SYSCFG_EXTICRx.
#ifndef STM32F4XX_HAL_GPIO_EX_H
#define STM32F4XX_HAL_GPIO_EX_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"

#define GPIO_AF0_RTC_50Hz ((uint8_t)0x00)
#define GPIO_AF0_MCO ((uint8_t)0x00)
#define GPIO_AF0_TAMPER ((uint8_t)0x00)
#define GPIO_AF0_SWJ ((uint8_t)0x00)
#define GPIO_AF0_TRACE ((uint8_t)0x00)

#define GPIO_AF1_TIM1 ((uint8_t)0x01)
#define GPIO_AF1_TIM2 ((uint8_t)0x01)

#define GPIO_AF2_TIM3 ((uint8_t)0x02)
#define GPIO_AF2_TIM4 ((uint8_t)0x02)
#define GPIO_AF2_TIM5 ((uint8_t)0x02)

#define GPIO_AF3_TIM9 ((uint8_t)0x03)
#define GPIO_AF3_TIM10 ((uint8_t)0x03)
#define GPIO_AF3_TIM11 ((uint8_t)0x03)

#define GPIO_AF4_I2C1 ((uint8_t)0x04)
#define GPIO_AF4_I2C2 ((uint8_t)0x04)
#define GPIO_AF4_I2C3 ((uint8_t)0x04)

#define GPIO_AF5_SPI1 ((uint8_t)0x05)
#define GPIO_AF5_SPI2 ((uint8_t)0x05)
#define GPIO_AF5_SPI3 ((uint8_t)0x05)
#define GPIO_AF5_SPI4 ((uint8_t)0x05)
#define GPIO_AF5_SPI5 ((uint8_t)0x05)
#define GPIO_AF5_I2S3ext ((uint8_t)0x05)

#define GPIO_AF6_SPI2 ((uint8_t)0x06)
#define GPIO_AF6_SPI3 ((uint8_t)0x06)
#define GPIO_AF6_SPI4 ((uint8_t)0x06)
#define GPIO_AF6_SPI5 ((uint8_t)0x06)
#define GPIO_AF6_I2S2ext ((uint8_t)0x06)

#define GPIO_AF7_USART1 ((uint8_t)0x07)
#define GPIO_AF7_USART2 ((uint8_t)0x07)
#define GPIO_AF7_SPI3 ((uint8_t)0x07)
#define GPIO_AF7_I2S3ext ((uint8_t)0x07)

#define GPIO_AF8_USART6 ((uint8_t)0x08)

#define GPIO_AF9_TIM14 ((uint8_t)0x09)
#define GPIO_AF9_I2C2 ((uint8_t)0x09)
#define GPIO_AF9_I2C3 ((uint8_t)0x09)

#define GPIO_AF10_OTG_FS ((uint8_t)0x0A)

#define GPIO_AF12_SDIO ((uint8_t)0x0C)

#define GPIO_AF15_EVENTOUT ((uint8_t)0x0F)

#define IS_GPIO_AF(AF) ((AF) <= (uint8_t)0x0F)

// Port number in SYSCFG_EXTICRx: A 0, B 1, C 2, D 3, E 4, H 7.
#define GPIO_GET_INDEX(__GPIOx__)           \
  (uint8_t)(((__GPIOx__) == (GPIOA))   ? 0U \
            : ((__GPIOx__) == (GPIOB)) ? 1U \
            : ((__GPIOx__) == (GPIOC)) ? 2U \
            : ((__GPIOx__) == (GPIOD)) ? 3U \
            : ((__GPIOx__) == (GPIOE)) ? 4U \
                                       : 7U)

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_GPIO_EX_H
