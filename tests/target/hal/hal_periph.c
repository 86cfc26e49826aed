// GPIO EXTI, NVIC priorities, I2C1 timing and TIM5 as a free-running
// counter, at 84 MHz (PCLK1 42 MHz, APB1 timers 84 MHz):
//   - PC13 (button B1) as GPIO_MODE_IT_FALLING with EXTI15_10 at priority 2;
//     the host presses the button and the callback counts it;
//   - I2C1 at 400 kHz duty 16/9 (registers recorded), then re-initialised
//     at 100 kHz (left in place); one write to an absent device;
//   - TIM5 with PSC 83 (1 MHz) and ARR 0xFFFFFFFF: stopped after init, then
//     started for 10 ms.
#include "hal_support.h"
#include "semihost.h"

I2C_HandleTypeDef hi2c1;
TIM_HandleTypeDef htim5;

volatile uint32_t clock_status;
volatile uint32_t button_presses;
volatile uint32_t button_pin;         // GPIO_Pin given to the callback
volatile uint32_t button_level;       // PC13 read in the callback
volatile uint32_t button_level_idle;  // PC13 before the press
volatile uint32_t i2c_fast_status;
volatile uint32_t i2c_fast_ccr, i2c_fast_trise, i2c_fast_cr2;
volatile uint32_t i2c_status;
volatile uint32_t i2c_msp_calls;
volatile uint32_t i2c_tx_status;
volatile uint32_t i2c_state_after_tx;
volatile uint32_t tim_init_status, tim_clock_status, tim_master_status;
volatile uint32_t tim_cnt_after_init, tim_cr1_after_init, tim_cnt_while_stopped;
volatile uint32_t tim_start_status;
volatile uint32_t tim_cnt_after_10ms;

void HAL_GPIO_EXTI_Callback(uint16_t GPIO_Pin) {
  button_presses++;
  button_pin = GPIO_Pin;
  button_level = HAL_GPIO_ReadPin(GPIOC, GPIO_PIN_13);
}

void EXTI15_10_IRQHandler(void) { HAL_GPIO_EXTI_IRQHandler(GPIO_PIN_13); }

void HAL_I2C_MspInit(I2C_HandleTypeDef* hi2c) {
  if (hi2c->Instance != I2C1) {
    return;
  }
  i2c_msp_calls++;
  __HAL_RCC_GPIOB_CLK_ENABLE();
  GPIO_InitTypeDef pins = {0};
  pins.Pin = GPIO_PIN_8 | GPIO_PIN_9;  // SCL, SDA
  pins.Mode = GPIO_MODE_AF_OD;
  pins.Pull = GPIO_PULLUP;
  pins.Speed = GPIO_SPEED_FREQ_VERY_HIGH;
  pins.Alternate = GPIO_AF4_I2C1;
  HAL_GPIO_Init(GPIOB, &pins);
  __HAL_RCC_I2C1_CLK_ENABLE();
}

void HAL_TIM_Base_MspInit(TIM_HandleTypeDef* htim) {
  if (htim->Instance == TIM5) {
    __HAL_RCC_TIM5_CLK_ENABLE();
  }
}

static HAL_StatusTypeDef i2c1_init(uint32_t speed, uint32_t duty) {
  hi2c1.Instance = I2C1;
  hi2c1.Init.ClockSpeed = speed;
  hi2c1.Init.DutyCycle = duty;
  hi2c1.Init.OwnAddress1 = 0;
  hi2c1.Init.AddressingMode = I2C_ADDRESSINGMODE_7BIT;
  hi2c1.Init.DualAddressMode = I2C_DUALADDRESS_DISABLE;
  hi2c1.Init.OwnAddress2 = 0;
  hi2c1.Init.GeneralCallMode = I2C_GENERALCALL_DISABLE;
  hi2c1.Init.NoStretchMode = I2C_NOSTRETCH_DISABLE;
  return HAL_I2C_Init(&hi2c1);
}

int main(void) {
  HAL_Init();
  clock_status = hal_test_clock_84mhz();

  __HAL_RCC_GPIOC_CLK_ENABLE();
  GPIO_InitTypeDef button = {0};
  button.Pin = GPIO_PIN_13;
  button.Mode = GPIO_MODE_IT_FALLING;
  button.Pull = GPIO_NOPULL;  // the board pulls B1 up
  HAL_GPIO_Init(GPIOC, &button);
  HAL_NVIC_SetPriority(EXTI15_10_IRQn, 2, 0);
  HAL_NVIC_EnableIRQ(EXTI15_10_IRQn);
  button_level_idle = HAL_GPIO_ReadPin(GPIOC, GPIO_PIN_13);

  i2c_fast_status = i2c1_init(400000, I2C_DUTYCYCLE_16_9);
  i2c_fast_ccr = I2C1->CCR;
  i2c_fast_trise = I2C1->TRISE;
  i2c_fast_cr2 = I2C1->CR2;
  i2c_status = i2c1_init(100000, I2C_DUTYCYCLE_2);
  static uint8_t payload[2] = {0x01, 0x02};
  i2c_tx_status = HAL_I2C_Master_Transmit(&hi2c1, 0x51 << 1, payload, sizeof payload, 3);
  i2c_state_after_tx = hi2c1.State;

  htim5.Instance = TIM5;
  htim5.Init.Prescaler = 83;
  htim5.Init.CounterMode = TIM_COUNTERMODE_UP;
  htim5.Init.Period = 0xFFFFFFFFU;
  htim5.Init.ClockDivision = TIM_CLOCKDIVISION_DIV1;
  htim5.Init.AutoReloadPreload = TIM_AUTORELOAD_PRELOAD_DISABLE;
  tim_init_status = HAL_TIM_Base_Init(&htim5);
  tim_cnt_after_init = __HAL_TIM_GET_COUNTER(&htim5);
  tim_cr1_after_init = TIM5->CR1;
  TIM_ClockConfigTypeDef source = {0};
  source.ClockSource = TIM_CLOCKSOURCE_INTERNAL;
  tim_clock_status = HAL_TIM_ConfigClockSource(&htim5, &source);
  TIM_MasterConfigTypeDef master = {0};
  master.MasterOutputTrigger = TIM_TRGO_RESET;
  master.MasterSlaveMode = TIM_MASTERSLAVEMODE_DISABLE;
  tim_master_status = HAL_TIMEx_MasterConfigSynchronization(&htim5, &master);
  HAL_Delay(2);
  tim_cnt_while_stopped = __HAL_TIM_GET_COUNTER(&htim5);
  tim_start_status = HAL_TIM_Base_Start(&htim5);
  HAL_Delay(10);
  tim_cnt_after_10ms = __HAL_TIM_GET_COUNTER(&htim5);

  // The host presses B1 at 50 ms.
  while ((button_presses == 0U) && (HAL_GetTick() < 500U)) {
  }
  HAL_Delay(20);  // the button is released by then: a second falling edge would need a new press

  hal_test_report("presses", button_presses);
  hal_test_report("i2c", i2c_status);
  hal_test_report("tim5", tim_cnt_after_10ms);
  return 0;
}
