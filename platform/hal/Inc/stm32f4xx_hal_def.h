// Types and helpers shared by every HAL module: status codes, handle
// locking, bit tests and the compiler attributes the drivers use.
#ifndef STM32F4XX_HAL_DEF_H
#define STM32F4XX_HAL_DEF_H

#ifdef __cplusplus
extern "C" {
#endif

#include <stddef.h>
#include <stdint.h>

#include "stm32f4xx.h"

typedef enum {
  HAL_OK = 0x00U,
  HAL_ERROR = 0x01U,
  HAL_BUSY = 0x02U,
  HAL_TIMEOUT = 0x03U
} HAL_StatusTypeDef;

typedef enum { HAL_UNLOCKED = 0x00U, HAL_LOCKED = 0x01U } HAL_LockTypeDef;

#define HAL_MAX_DELAY 0xFFFFFFFFU

#define UNUSED(X) (void)(X)

#define HAL_IS_BIT_SET(REG, BIT) (((REG) & (BIT)) == (BIT))
#define HAL_IS_BIT_CLR(REG, BIT) (((REG) & (BIT)) == 0U)

// Connects a peripheral handle and a DMA handle both ways.
#define __HAL_LINKDMA(__HANDLE__, __PPP_DMA_FIELD__, __DMA_HANDLE__) \
  do {                                                               \
    (__HANDLE__)->__PPP_DMA_FIELD__ = &(__DMA_HANDLE__);             \
    (__DMA_HANDLE__).Parent = (__HANDLE__);                          \
  } while (0U)

// Makes the next Init call run the MSP initialisation again.
#define __HAL_RESET_HANDLE_STATE(__HANDLE__) ((__HANDLE__)->State = 0U)

// Handle lock: a second caller gets HAL_BUSY from the calling function.
#define __HAL_LOCK(__HANDLE__)              \
  do {                                      \
    if ((__HANDLE__)->Lock == HAL_LOCKED) { \
      return HAL_BUSY;                      \
    }                                       \
    (__HANDLE__)->Lock = HAL_LOCKED;        \
  } while (0U)

#define __HAL_UNLOCK(__HANDLE__)       \
  do {                                 \
    (__HANDLE__)->Lock = HAL_UNLOCKED; \
  } while (0U)

#ifndef __weak
#define __weak __attribute__((weak))
#endif
#ifndef __packed
#define __packed __attribute__((packed))
#endif
#ifndef __ALIGN_END
#define __ALIGN_END __attribute__((aligned(4)))
#endif
#ifndef __ALIGN_BEGIN
#define __ALIGN_BEGIN
#endif
#ifndef __RAM_FUNC
#define __RAM_FUNC HAL_StatusTypeDef __attribute__((section(".RamFunc")))
#endif
#ifndef __NOINLINE
#define __NOINLINE __attribute__((noinline))
#endif

// Register access helpers, normally from the device header; defined here
// only when it has none.
#ifndef SET_BIT
#define SET_BIT(REG, BIT) ((REG) |= (BIT))
#endif
#ifndef CLEAR_BIT
#define CLEAR_BIT(REG, BIT) ((REG) &= ~(BIT))
#endif
#ifndef READ_BIT
#define READ_BIT(REG, BIT) ((REG) & (BIT))
#endif
#ifndef CLEAR_REG
#define CLEAR_REG(REG) ((REG) = (0x0))
#endif
#ifndef WRITE_REG
#define WRITE_REG(REG, VAL) ((REG) = (VAL))
#endif
#ifndef READ_REG
#define READ_REG(REG) ((REG))
#endif
#ifndef MODIFY_REG
#define MODIFY_REG(REG, CLEARMASK, SETMASK) \
  WRITE_REG((REG), (((READ_REG(REG)) & (~(CLEARMASK))) | (SETMASK)))
#endif

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_DEF_H
