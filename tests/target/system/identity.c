// The chip's identity words as the firmware reads them; then, with
// JUMP_TO_BOOTLOADER, a jump into the system memory bootloader.
#include "sys.h"

volatile uint32_t flash_size_kb, unique_id[3], option_bytes[2], idcode;

int main(void) {
  flash_size_kb = FLASH_SIZE_KB;
  for (int i = 0; i < 3; ++i) unique_id[i] = UNIQUE_ID(i);
  option_bytes[0] = OPTION_BYTES(0);
  option_bytes[1] = OPTION_BYTES(1);
  idcode = S_DBGMCU_IDCODE;
#if JUMP_TO_BOOTLOADER
  // The bootloader's reset vector is at 0x1FFF0004.
  void (*bootloader)(void) = (void (*)(void))(*(volatile uint32_t*)0x1FFF0004u | 1u);
  bootloader();
#endif
  return 0;
}
