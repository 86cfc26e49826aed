// USART2 at 115200 8N1 through the HAL, on the console pins (PA2/PA3 AF7,
// set up in HAL_UART_MspInit):
//   - a transmit on a handle never initialised (same USART) must send nothing;
//   - a 4-byte receive of what the host sends;
//   - a 1-byte receive with a 5 ms timeout and nothing sent (LED marks it);
//   - the transmit of a line that echoes the bytes received, then exit at
//     once: the host compares the time of its last byte with the exit.
#include <string.h>

#include "hal_support.h"
#include "semihost.h"

UART_HandleTypeDef huart2;
static UART_HandleTypeDef never_initialised;

volatile uint32_t clock_status;
volatile uint32_t msp_init_calls;
volatile uint32_t init_status;
volatile uint32_t uninit_status;
volatile uint32_t uninit_state;  // gState of that handle afterwards
volatile uint32_t rx_status;
volatile uint32_t rx_timeout_status;
volatile uint32_t rx_state_after_timeout;
volatile uint32_t tx_status;
volatile uint32_t tc_after_tx;  // USART_SR.TC right after HAL_UART_Transmit returned
uint8_t rx_bytes[4];

void HAL_UART_MspInit(UART_HandleTypeDef* huart) {
  if (huart->Instance != USART2) {
    return;
  }
  msp_init_calls++;
  __HAL_RCC_USART2_CLK_ENABLE();
  __HAL_RCC_GPIOA_CLK_ENABLE();
  GPIO_InitTypeDef pins = {0};
  pins.Pin = GPIO_PIN_2 | GPIO_PIN_3;
  pins.Mode = GPIO_MODE_AF_PP;
  pins.Pull = GPIO_NOPULL;
  pins.Speed = GPIO_SPEED_FREQ_VERY_HIGH;
  pins.Alternate = GPIO_AF7_USART2;
  HAL_GPIO_Init(GPIOA, &pins);
}

int main(void) {
  HAL_Init();
  clock_status = hal_test_clock_84mhz();
  hal_test_led_init();

  huart2.Instance = USART2;
  huart2.Init.BaudRate = 115200;
  huart2.Init.WordLength = UART_WORDLENGTH_8B;
  huart2.Init.StopBits = UART_STOPBITS_1;
  huart2.Init.Parity = UART_PARITY_NONE;
  huart2.Init.Mode = UART_MODE_TX_RX;
  huart2.Init.HwFlowCtl = UART_HWCONTROL_NONE;
  huart2.Init.OverSampling = UART_OVERSAMPLING_16;
  init_status = HAL_UART_Init(&huart2);

  never_initialised.Instance = USART2;
  static const uint8_t stray[] = "X";
  hal_test_led(1);
  uninit_status = HAL_UART_Transmit(&never_initialised, stray, 1, 1000);
  hal_test_led(0);
  uninit_state = never_initialised.gState;

  rx_status = HAL_UART_Receive(&huart2, rx_bytes, sizeof rx_bytes, 1000);

  uint8_t extra;
  hal_test_led(1);
  rx_timeout_status = HAL_UART_Receive(&huart2, &extra, 1, 5);
  hal_test_led(0);
  rx_state_after_timeout = huart2.RxState;

  static const char prefix[] = "HAL says: ";
  uint8_t line[sizeof prefix - 1 + sizeof rx_bytes + 2];
  memcpy(line, prefix, sizeof prefix - 1);
  memcpy(line + sizeof prefix - 1, rx_bytes, sizeof rx_bytes);
  line[sizeof line - 2] = '\r';
  line[sizeof line - 1] = '\n';
  tx_status = HAL_UART_Transmit(&huart2, line, sizeof line, 100);
  tc_after_tx = (USART2->SR & USART_SR_TC) != 0U;
  return 0;
}
