// System clock interface. The definitions belong to the firmware
// (its system_stm32f4xx.c).
#ifndef SYSTEM_STM32F4XX_H
#define SYSTEM_STM32F4XX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// HCLK in Hz; kept current by SystemCoreClockUpdate() and the HAL clock setup.
extern uint32_t SystemCoreClock;

// Shift amounts for the AHB (HPRE) and APB (PPRE1/PPRE2) prescaler fields.
extern const uint8_t AHBPrescTable[16];
extern const uint8_t APBPrescTable[8];

// Called from the reset handler before main.
void SystemInit(void);
// Recomputes SystemCoreClock from the RCC registers.
void SystemCoreClockUpdate(void);

#ifdef __cplusplus
}
#endif

#endif  // SYSTEM_STM32F4XX_H
