// What the HAL test images share: the clock set-up they all start from and
// the LED (LD2, PA5) whose edges the host tests time.
#pragma once

#include "stm32f4xx_hal.h"

// The reference clock tree: HSI 16 MHz -> PLL M 16, N 336, P 4, Q 4 =
// 84 MHz on SYSCLK; AHB /1, APB1 /2 (42 MHz), APB2 /1; 2 flash wait states.
void hal_test_osc_84mhz(RCC_OscInitTypeDef* osc);
void hal_test_clk_84mhz(RCC_ClkInitTypeDef* clk);
// Regulator scale 1, then the two calls above; the first failing status.
HAL_StatusTypeDef hal_test_clock_84mhz(void);

// PA5 as a push-pull output, off.
void hal_test_led_init(void);
void hal_test_led(int on);

// Semihosting: "name=value" lines the host test can show on failure.
void hal_test_report(const char* name, uint32_t value);
