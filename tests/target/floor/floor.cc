// The smallest program that prints one float through the standard streams
// as the firmware does: the firmware's start-up, memory layout, system calls
// and heap, USART2 written directly at the reset clock (HSI 16 MHz). Its
// flash and static RAM are the floor make bench prints beside the firmware's.
#include <cstdint>
#include <iomanip>
#include <iostream>

#include "stm32f4xx.h"

namespace {

constexpr uint32_t kHsiHz = 16000000;
constexpr uint32_t kBaud = 115200;

}  // namespace

extern "C" int __io_putchar(int ch) {
  while ((USART2->SR & USART_SR_TXE) == 0) {
  }
  USART2->DR = static_cast<uint8_t>(ch);
  return ch;
}

int main() {
  RCC->AHB1ENR |= RCC_AHB1ENR_GPIOAEN;
  RCC->APB1ENR |= RCC_APB1ENR_USART2EN;
  // PA2 as USART2_TX: alternate function 7.
  GPIOA->MODER = (GPIOA->MODER & ~GPIO_MODER_MODER2) | GPIO_MODER_MODER2_1;
  GPIOA->AFR[0] = (GPIOA->AFR[0] & ~GPIO_AFRL_AFSEL2) | (7u << GPIO_AFRL_AFSEL2_Pos);
  USART2->BRR = (kHsiHz + kBaud / 2) / kBaud;
  USART2->CR1 = USART_CR1_UE | USART_CR1_TE;

  static volatile float value = 0.5f;
  std::cout << std::setprecision(3) << std::fixed << value << std::endl;
  // The last byte off the wire, then stop here.
  while ((USART2->SR & USART_SR_TC) == 0) {
  }
  for (;;) {
  }
}
