/*
 * Gives the HAL test images their clock data, tick handler, 84 MHz set-up, marker LED and result
 * printing. The two fill functions only write the caller's structs, so a test can time or check
 * each HAL call itself, while hal_test_clock_84mhz applies both in one go.
 */
#include "hal_support.h"

#include "semihost.h"

// What the firmware's system_stm32f4xx.c provides: the reset clock (HSI)
// and the prescaler shift tables.
uint32_t SystemCoreClock = 16000000U;
// Right-shift counts indexed by the prescaler field: entry 11 is 4 (divide by 16) and entry 12 is
// 6 (divide by 64), as AHB has no divide by 32.
const uint8_t AHBPrescTable[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 7, 8, 9};
const uint8_t APBPrescTable[8] = {0, 0, 0, 0, 1, 2, 3, 4};

// Without this increment HAL_Delay and the HAL timeouts would never end.
void SysTick_Handler(void) { HAL_IncTick(); }

void hal_test_osc_84mhz(RCC_OscInitTypeDef* osc) {
  *osc = (RCC_OscInitTypeDef){0};
  osc->OscillatorType = RCC_OSCILLATORTYPE_HSI;
  osc->HSIState = RCC_HSI_ON;
  osc->HSICalibrationValue = RCC_HSICALIBRATION_DEFAULT;
  osc->PLL.PLLState = RCC_PLL_ON;
  osc->PLL.PLLSource = RCC_PLLSOURCE_HSI;
  // 16 MHz / 16 = 1 MHz, times 336 = 336 MHz, / 4 = 84 MHz.
  osc->PLL.PLLM = 16;
  osc->PLL.PLLN = 336;
  osc->PLL.PLLP = RCC_PLLP_DIV4;
  osc->PLL.PLLQ = 4;
}

void hal_test_clk_84mhz(RCC_ClkInitTypeDef* clk) {
  // The struct is not cleared first, so each field must be assigned here.
  clk->ClockType =
      RCC_CLOCKTYPE_HCLK | RCC_CLOCKTYPE_SYSCLK | RCC_CLOCKTYPE_PCLK1 | RCC_CLOCKTYPE_PCLK2;
  clk->SYSCLKSource = RCC_SYSCLKSOURCE_PLLCLK;
  clk->AHBCLKDivider = RCC_SYSCLK_DIV1;
  clk->APB1CLKDivider = RCC_HCLK_DIV2;
  clk->APB2CLKDivider = RCC_HCLK_DIV1;
}

HAL_StatusTypeDef hal_test_clock_84mhz(void) {
  __HAL_RCC_PWR_CLK_ENABLE();
  __HAL_PWR_VOLTAGESCALING_CONFIG(PWR_REGULATOR_VOLTAGE_SCALE1);
  RCC_OscInitTypeDef osc;
  hal_test_osc_84mhz(&osc);
  HAL_StatusTypeDef status = HAL_RCC_OscConfig(&osc);
  // Stops before SYSCLK is switched to a PLL that may not be running.
  if (status != HAL_OK) {
    return status;
  }
  RCC_ClkInitTypeDef clk;
  hal_test_clk_84mhz(&clk);
  return HAL_RCC_ClockConfig(&clk, FLASH_LATENCY_2);
}

void hal_test_led_init(void) {
  __HAL_RCC_GPIOA_CLK_ENABLE();
  // Set low before the pin becomes an output, so set-up makes no stray LED edge.
  HAL_GPIO_WritePin(GPIOA, GPIO_PIN_5, GPIO_PIN_RESET);
  GPIO_InitTypeDef pin = {0};
  pin.Pin = GPIO_PIN_5;
  pin.Mode = GPIO_MODE_OUTPUT_PP;
  pin.Pull = GPIO_NOPULL;
  pin.Speed = GPIO_SPEED_FREQ_LOW;
  HAL_GPIO_Init(GPIOA, &pin);
}

void hal_test_led(int on) {
  HAL_GPIO_WritePin(GPIOA, GPIO_PIN_5, on ? GPIO_PIN_SET : GPIO_PIN_RESET);
}

void hal_test_report(const char* name, uint32_t value) {
  sh_puts(name);
  sh_putc('=');
  sh_put_hex(value);
  sh_putc('\n');
}
