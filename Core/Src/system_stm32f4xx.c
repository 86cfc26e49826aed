// Early system set-up and the clock globals the HAL reads.
#include "stm32f4xx.h"

// The chip starts on the 16 MHz HSI; the HAL updates this on clock changes.
uint32_t SystemCoreClock = 16000000;
const uint8_t AHBPrescTable[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 7, 8, 9};
const uint8_t APBPrescTable[8] = {0, 0, 0, 0, 1, 2, 3, 4};

// Full access to CP10 and CP11 (the FPU); clocks and VTOR stay at reset.
void SystemInit(void) { SCB->CPACR |= ((3UL << 10 * 2) | (3UL << 11 * 2)); }
