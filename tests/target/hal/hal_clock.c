// HAL_Init, the 84 MHz clock set-up and HAL_Delay. The LED marks each timed
// call: on just before, off just after (the host reads the edge times):
//   1. HAL_RCC_OscConfig      (about 2 ms with the PLL held unlocked)
//   2. HAL_Delay(100)
//   3. HAL_Delay(0)
//   4. HAL_Delay(100) across the wrap of uwTick
// The results are left in the variables below.
#include "hal_support.h"
#include "semihost.h"

volatile uint32_t init_status;
volatile uint32_t init_systick_load;  // SysTick reload after HAL_Init (16 MHz)
volatile uint32_t init_tick_prio;
volatile uint32_t osc_status;
volatile uint32_t clk_status;
volatile uint32_t sysclk_hz, hclk_hz, pclk1_hz, pclk2_hz;
volatile uint32_t bad_prio_status;  // HAL_InitTick with a priority out of range
volatile uint32_t tick_prio_after;  // uwTickPrio after that
volatile uint32_t tick_before_wrap, tick_after_wrap;
volatile uint32_t hal_version;

static void gap(void) { HAL_Delay(2); }  // keeps the marks apart

int main(void) {
  init_status = HAL_Init();
  init_systick_load = SysTick->LOAD;
  init_tick_prio = HAL_GetTickPrio();
  hal_version = HAL_GetHalVersion();
  hal_test_led_init();

  __HAL_RCC_PWR_CLK_ENABLE();
  __HAL_PWR_VOLTAGESCALING_CONFIG(PWR_REGULATOR_VOLTAGE_SCALE1);
  RCC_OscInitTypeDef osc;
  hal_test_osc_84mhz(&osc);
  hal_test_led(1);
  osc_status = HAL_RCC_OscConfig(&osc);
  hal_test_led(0);

  RCC_ClkInitTypeDef clk;
  hal_test_clk_84mhz(&clk);
  clk_status = HAL_RCC_ClockConfig(&clk, FLASH_LATENCY_2);
  sysclk_hz = HAL_RCC_GetSysClockFreq();
  hclk_hz = HAL_RCC_GetHCLKFreq();
  pclk1_hz = HAL_RCC_GetPCLK1Freq();
  pclk2_hz = HAL_RCC_GetPCLK2Freq();

  bad_prio_status = HAL_InitTick(1UL << __NVIC_PRIO_BITS);
  tick_prio_after = HAL_GetTickPrio();

  gap();
  hal_test_led(1);
  HAL_Delay(100);
  hal_test_led(0);

  gap();
  hal_test_led(1);
  HAL_Delay(0);
  hal_test_led(0);

  gap();
  uwTick = 0xFFFFFFFFU - 40U;
  tick_before_wrap = HAL_GetTick();
  hal_test_led(1);
  HAL_Delay(100);
  hal_test_led(0);
  tick_after_wrap = HAL_GetTick();

  hal_test_report("osc", osc_status);
  hal_test_report("clk", clk_status);
  hal_test_report("hclk", hclk_hz);
  return 0;
}
