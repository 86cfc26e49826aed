// Console output: every printed byte leaves through __io_putchar on USART2;
// the inference kit's log text goes to the unbuffered standard error.
#include <cstdio>

#include "main.h"
#include "tensorflow/lite/micro/debug_log.h"

extern "C" {

extern UART_HandleTypeDef huart2;

int __io_putchar(int ch);

// Sends the low byte of ch and waits until the UART has taken it.
int __io_putchar(int ch) {
  uint8_t byte = static_cast<uint8_t>(ch);
  HAL_UART_Transmit(&huart2, &byte, 1, HAL_MAX_DELAY);
  return ch;
}

void DebugLog(const char* s) { fputs(s, stderr); }

}  // extern "C"
