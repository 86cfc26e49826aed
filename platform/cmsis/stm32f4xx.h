// STM32F4 family umbrella header: selects the device header from the
// device macro (STM32F411xE only), adds the common status types and the
// register access helpers, and pulls in the HAL when USE_HAL_DRIVER is set.
#ifndef STM32F4XX_H
#define STM32F4XX_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(STM32F411xE)
#include "stm32f411xe.h"
#else
#error "stm32f4xx.h: define the device (STM32F411xE)"
#endif

typedef enum { RESET = 0U, SET = !RESET } FlagStatus, ITStatus;

typedef enum { DISABLE = 0U, ENABLE = !DISABLE } FunctionalState;
#define IS_FUNCTIONAL_STATE(STATE) (((STATE) == DISABLE) || ((STATE) == ENABLE))

typedef enum { SUCCESS = 0U, ERROR = !SUCCESS } ErrorStatus;

// Register access
#define SET_BIT(REG, BIT) ((REG) |= (BIT))
#define CLEAR_BIT(REG, BIT) ((REG) &= ~(BIT))
#define READ_BIT(REG, BIT) ((REG) & (BIT))
#define CLEAR_REG(REG) ((REG) = (0x0))
#define WRITE_REG(REG, VAL) ((REG) = (VAL))
#define READ_REG(REG) ((REG))
#define MODIFY_REG(REG, CLEARMASK, SETMASK) \
  WRITE_REG((REG), (((READ_REG(REG)) & (~(CLEARMASK))) | (SETMASK)))
// Position of the lowest set bit (32 for 0).
#define POSITION_VAL(VAL) (__CLZ(__RBIT(VAL)))

// Read-modify-write that an interrupt cannot tear: retried until the
// exclusive store succeeds.
#ifndef ATOMIC_SET_BIT
#define ATOMIC_SET_BIT(REG, BIT)                                          \
  do {                                                                    \
    uint32_t atomic_val_;                                                 \
    do {                                                                  \
      atomic_val_ = __LDREXW((__IO uint32_t*)&(REG)) | (BIT);             \
    } while ((__STREXW(atomic_val_, (__IO uint32_t*)&(REG))) != 0U);      \
  } while (0)
#endif
#ifndef ATOMIC_CLEAR_BIT
#define ATOMIC_CLEAR_BIT(REG, BIT)                                        \
  do {                                                                    \
    uint32_t atomic_val_;                                                 \
    do {                                                                  \
      atomic_val_ = __LDREXW((__IO uint32_t*)&(REG)) & ~(BIT);            \
    } while ((__STREXW(atomic_val_, (__IO uint32_t*)&(REG))) != 0U);      \
  } while (0)
#endif
#ifndef ATOMIC_MODIFY_REG
#define ATOMIC_MODIFY_REG(REG, CLEARMSK, SETMASK)                                      \
  do {                                                                                 \
    uint32_t atomic_val_;                                                              \
    do {                                                                               \
      atomic_val_ = (__LDREXW((__IO uint32_t*)&(REG)) & ~(CLEARMSK)) | (SETMASK);      \
    } while ((__STREXW(atomic_val_, (__IO uint32_t*)&(REG))) != 0U);                   \
  } while (0)
#endif

#ifdef __cplusplus
}
#endif

#if defined(USE_HAL_DRIVER)
#include "stm32f4xx_hal.h"
#endif

#endif  // STM32F4XX_H
