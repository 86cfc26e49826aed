// HAL core: initialisation, the millisecond tick and its delay, version and
// device identification. Includes the application's stm32f4xx_hal_conf.h,
// which selects the modules and pulls in their headers.
#ifndef STM32F4XX_HAL_H
#define STM32F4XX_HAL_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_conf.h"

// The enumerators hold the tick period, not the rate: 1000 / 100 Hz = 10 ms, so a larger value
// means a slower tick. Code that needs the frequency has to divide 1000 by the value.
typedef enum {
  HAL_TICK_FREQ_10HZ = 100U,  // tick period in ms
  HAL_TICK_FREQ_100HZ = 10U,
  HAL_TICK_FREQ_1KHZ = 1U,
  HAL_TICK_FREQ_DEFAULT = HAL_TICK_FREQ_1KHZ
} HAL_TickFreqTypeDef;

// Volatile because it changes in interrupt context while other code polls it. The 32-bit
// millisecond count wraps after about 49.7 days, so measure elapsed time by unsigned subtraction:
// from 0xFFFFFFF0 to 0x00000010 gives 0x20, or 32 ms, across the wrap.
extern __IO uint32_t uwTick;
extern uint32_t uwTickPrio;
extern HAL_TickFreqTypeDef uwTickFreq;

// 1.8.1: main, sub1, sub2, release candidate, one byte each.
#define __STM32F4xx_HAL_VERSION_MAIN 0x01U
#define __STM32F4xx_HAL_VERSION_SUB1 0x08U
#define __STM32F4xx_HAL_VERSION_SUB2 0x01U
#define __STM32F4xx_HAL_VERSION_RC 0x00U
// One byte per part keeps versions comparable as plain integers: 1.8.1 with no candidate number
// packs to 0x01080100.
#define __STM32F4xx_HAL_VERSION                                                    \
  ((__STM32F4xx_HAL_VERSION_MAIN << 24U) | (__STM32F4xx_HAL_VERSION_SUB1 << 16U) | \
   (__STM32F4xx_HAL_VERSION_SUB2 << 8U) | (__STM32F4xx_HAL_VERSION_RC))

// DBGMCU_IDCODE and the 96-bit unique device ID.
#define HAL_DBGMCU_IDCODE_ADDRESS 0xE0042000U
#define HAL_UID_BASE_ADDRESS 0x1FFF7A10U

// Debug freeze of the timers and watchdogs while the core is halted.
#define HAL_DBGMCU_APB1_FZ_ADDRESS 0xE0042008U
#define HAL_DBGMCU_APB2_FZ_ADDRESS 0xE004200CU
// Each freeze macro is a plain read-modify-write that sets one bit and keeps the others. TIM2 to
// TIM5 and the IWDG sit in the APB1 register, TIM1 in the APB2 one, so the address has to match
// the timer's bus.
#define __HAL_DBGMCU_FREEZE_TIM2() (*(__IO uint32_t*)HAL_DBGMCU_APB1_FZ_ADDRESS |= (1UL << 0))
#define __HAL_DBGMCU_FREEZE_TIM3() (*(__IO uint32_t*)HAL_DBGMCU_APB1_FZ_ADDRESS |= (1UL << 1))
#define __HAL_DBGMCU_FREEZE_TIM4() (*(__IO uint32_t*)HAL_DBGMCU_APB1_FZ_ADDRESS |= (1UL << 2))
#define __HAL_DBGMCU_FREEZE_TIM5() (*(__IO uint32_t*)HAL_DBGMCU_APB1_FZ_ADDRESS |= (1UL << 3))
#define __HAL_DBGMCU_FREEZE_IWDG() (*(__IO uint32_t*)HAL_DBGMCU_APB1_FZ_ADDRESS |= (1UL << 12))
#define __HAL_DBGMCU_FREEZE_TIM1() (*(__IO uint32_t*)HAL_DBGMCU_APB2_FZ_ADDRESS |= (1UL << 0))
#define __HAL_DBGMCU_UNFREEZE_TIM5() (*(__IO uint32_t*)HAL_DBGMCU_APB1_FZ_ADDRESS &= ~(1UL << 3))

// Memory mapped at address 0 (SYSCFG_MEMRMP.MEM_MODE).
#define __HAL_SYSCFG_REMAPMEMORY_FLASH() CLEAR_BIT(SYSCFG->MEMRMP, SYSCFG_MEMRMP_MEM_MODE)
// MODIFY_REG replaces the whole field in a single store, so no intermediate mapping appears:
// system flash is 01 and SRAM 11.
#define __HAL_SYSCFG_REMAPMEMORY_SYSTEMFLASH() \
  MODIFY_REG(SYSCFG->MEMRMP, SYSCFG_MEMRMP_MEM_MODE, SYSCFG_MEMRMP_MEM_MODE_0)
#define __HAL_SYSCFG_REMAPMEMORY_SRAM()              \
  MODIFY_REG(SYSCFG->MEMRMP, SYSCFG_MEMRMP_MEM_MODE, \
             (SYSCFG_MEMRMP_MEM_MODE_0 | SYSCFG_MEMRMP_MEM_MODE_1))
#define __HAL_SYSCFG_GET_BOOT_MODE() READ_BIT(SYSCFG->MEMRMP, SYSCFG_MEMRMP_MEM_MODE)

HAL_StatusTypeDef HAL_Init(void);
HAL_StatusTypeDef HAL_DeInit(void);
void HAL_MspInit(void);
void HAL_MspDeInit(void);
// TickPriority decides which handlers can hold the tick up; the count stands still while code of
// equal or higher urgency runs.
HAL_StatusTypeDef HAL_InitTick(uint32_t TickPriority);

void HAL_IncTick(void);
// Depends on the tick advancing. Called with interrupts masked, or from a handler the tick
// interrupt cannot pre-empt, the wait has no way to end.
void HAL_Delay(uint32_t Delay);
uint32_t HAL_GetTick(void);
uint32_t HAL_GetTickPrio(void);
// Takes an enumerator, hence a period: HAL_TICK_FREQ_100HZ passes 10, not 100.
HAL_StatusTypeDef HAL_SetTickFreq(HAL_TickFreqTypeDef Freq);
HAL_TickFreqTypeDef HAL_GetTickFreq(void);
void HAL_SuspendTick(void);
void HAL_ResumeTick(void);
uint32_t HAL_GetHalVersion(void);
uint32_t HAL_GetREVID(void);
uint32_t HAL_GetDEVID(void);
void HAL_DBGMCU_EnableDBGSleepMode(void);
void HAL_DBGMCU_DisableDBGSleepMode(void);
void HAL_DBGMCU_EnableDBGStopMode(void);
void HAL_DBGMCU_DisableDBGStopMode(void);
void HAL_DBGMCU_EnableDBGStandbyMode(void);
void HAL_DBGMCU_DisableDBGStandbyMode(void);
void HAL_EnableCompensationCell(void);
void HAL_DisableCompensationCell(void);
uint32_t HAL_GetUIDw0(void);
uint32_t HAL_GetUIDw1(void);
uint32_t HAL_GetUIDw2(void);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_H
