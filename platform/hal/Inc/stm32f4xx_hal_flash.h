// Flash interface: wait states, prefetch and the instruction and data
// caches, the control register lock and the status flags. Programming and
// erasing are not provided by this layer.
#ifndef STM32F4XX_HAL_FLASH_H
#define STM32F4XX_HAL_FLASH_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"
#include "stm32f4xx_hal_flash_ex.h"

// Wait states (FLASH_ACR.LATENCY); at 2.7-3.6 V one per 30 MHz of HCLK.
#define FLASH_LATENCY_0 0x00000000U
#define FLASH_LATENCY_1 0x00000001U
#define FLASH_LATENCY_2 0x00000002U
// Example: 100 MHz lies above 90 and within 120, so it takes three wait states.
#define FLASH_LATENCY_3 0x00000003U
#define FLASH_LATENCY_4 0x00000004U
#define FLASH_LATENCY_5 0x00000005U
#define FLASH_LATENCY_6 0x00000006U
#define FLASH_LATENCY_7 0x00000007U

#define FLASH_TYPEPROGRAM_BYTE 0x00000000U
#define FLASH_TYPEPROGRAM_HALFWORD 0x00000001U
#define FLASH_TYPEPROGRAM_WORD 0x00000002U
#define FLASH_TYPEPROGRAM_DOUBLEWORD 0x00000003U

#define FLASH_FLAG_EOP FLASH_SR_EOP
#define FLASH_FLAG_OPERR FLASH_SR_SOP
#define FLASH_FLAG_WRPERR FLASH_SR_WRPERR
#define FLASH_FLAG_PGAERR FLASH_SR_PGAERR
#define FLASH_FLAG_PGPERR FLASH_SR_PGPERR
#define FLASH_FLAG_PGSERR FLASH_SR_PGSERR
#define FLASH_FLAG_RDERR FLASH_SR_RDERR
// Status only: the hardware clears it when the operation ends, and writing 1 through
// __HAL_FLASH_CLEAR_FLAG has no effect on it.
#define FLASH_FLAG_BSY FLASH_SR_BSY

// One bit per cause, so several errors can be reported together, such as 0x06 for a sequence and a
// parallelism error.
#define HAL_FLASH_ERROR_NONE 0x00000000U
#define HAL_FLASH_ERROR_RD 0x00000001U
#define HAL_FLASH_ERROR_PGS 0x00000002U
#define HAL_FLASH_ERROR_PGP 0x00000004U
#define HAL_FLASH_ERROR_PGA 0x00000008U
#define HAL_FLASH_ERROR_WRP 0x00000010U
#define HAL_FLASH_ERROR_OPERATION 0x00000020U

// Unlock sequences of FLASH_KEYR and FLASH_OPTKEYR.
#ifndef FLASH_KEY1
#define FLASH_KEY1 0x45670123U
#endif
#ifndef FLASH_KEY2
// Must follow FLASH_KEY1 directly. A wrong value or order leaves FLASH_CR locked until the next
// reset.
#define FLASH_KEY2 0xCDEF89ABU
#endif
#ifndef FLASH_OPT_KEY1
// This pair opens the option bytes through their own key register; the FLASH_CR keys do not.
#define FLASH_OPT_KEY1 0x08192A3BU
#endif
#ifndef FLASH_OPT_KEY2
#define FLASH_OPT_KEY2 0x4C5D6E7FU
#endif

// Order matters around a clock change: raise the latency before HCLK goes up and lower it only
// after HCLK has come down, or the core fetches faster than the flash can answer. Read it back
// with __HAL_FLASH_GET_LATENCY to confirm the new value.
#define __HAL_FLASH_SET_LATENCY(__LATENCY__) \
  MODIFY_REG(FLASH->ACR, FLASH_ACR_LATENCY, (uint32_t)(__LATENCY__))
#define __HAL_FLASH_GET_LATENCY() (READ_BIT(FLASH->ACR, FLASH_ACR_LATENCY))

// This and the cache switches below each change one ACR bit by read-modify-write, leaving the
// latency as set.
#define __HAL_FLASH_PREFETCH_BUFFER_ENABLE() SET_BIT(FLASH->ACR, FLASH_ACR_PRFTEN)
#define __HAL_FLASH_PREFETCH_BUFFER_DISABLE() CLEAR_BIT(FLASH->ACR, FLASH_ACR_PRFTEN)
#define __HAL_FLASH_INSTRUCTION_CACHE_ENABLE() SET_BIT(FLASH->ACR, FLASH_ACR_ICEN)
#define __HAL_FLASH_INSTRUCTION_CACHE_DISABLE() CLEAR_BIT(FLASH->ACR, FLASH_ACR_ICEN)
#define __HAL_FLASH_DATA_CACHE_ENABLE() SET_BIT(FLASH->ACR, FLASH_ACR_DCEN)
#define __HAL_FLASH_DATA_CACHE_DISABLE() CLEAR_BIT(FLASH->ACR, FLASH_ACR_DCEN)
// A cache can be reset only while it is disabled.
#define __HAL_FLASH_INSTRUCTION_CACHE_RESET() \
  do {                                        \
    SET_BIT(FLASH->ACR, FLASH_ACR_ICRST);     \
    CLEAR_BIT(FLASH->ACR, FLASH_ACR_ICRST);   \
  } while (0U)
// Sets the reset bit and then releases it. The caller supplies the rest of the sequence: disable
// the data cache, reset it, enable it again.
#define __HAL_FLASH_DATA_CACHE_RESET()      \
  do {                                      \
    SET_BIT(FLASH->ACR, FLASH_ACR_DCRST);   \
    CLEAR_BIT(FLASH->ACR, FLASH_ACR_DCRST); \
  } while (0U)

// FLASH_CR ignores writes while it is locked, so unlock it first.
#define __HAL_FLASH_ENABLE_IT(__INTERRUPT__) SET_BIT(FLASH->CR, (__INTERRUPT__))
#define __HAL_FLASH_DISABLE_IT(__INTERRUPT__) CLEAR_BIT(FLASH->CR, (__INTERRUPT__))
// True if at least one flag of the mask is set, unlike HAL_IS_BIT_SET, which wants them all. One
// call can thus test a group of error flags.
#define __HAL_FLASH_GET_FLAG(__FLAG__) ((FLASH->SR & (__FLAG__)) != 0U)
// The error flags and EOP are cleared by writing 1.
#define __HAL_FLASH_CLEAR_FLAG(__FLAG__) (FLASH->SR = (__FLAG__))

HAL_StatusTypeDef HAL_FLASH_Program(uint32_t TypeProgram, uint32_t Address, uint64_t Data);
HAL_StatusTypeDef HAL_FLASH_Unlock(void);
HAL_StatusTypeDef HAL_FLASH_Lock(void);
HAL_StatusTypeDef HAL_FLASH_OB_Unlock(void);
HAL_StatusTypeDef HAL_FLASH_OB_Lock(void);
uint32_t HAL_FLASH_GetError(void);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_FLASH_H
