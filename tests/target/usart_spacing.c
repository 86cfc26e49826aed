// At 84 MHz (APB1 42 MHz), USART2 115200 8N1 sends a line back to back,
// polling TXE; exits once the last stop bit has gone.
#include "board.h"

const char usart_message[] = "USART2 at 115200: back-to-back frames\r\n";

int main(void) {
  clock_84mhz();
  usart2_init_115200();
  usart2_puts(usart_message);
  usart2_flush();
  return 0;
}
