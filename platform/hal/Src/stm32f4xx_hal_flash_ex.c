// Flash extensions: erasing is not provided by this layer.
#include "stm32f4xx_hal.h"

#ifdef HAL_FLASH_MODULE_ENABLED

HAL_StatusTypeDef HAL_FLASHEx_Erase(FLASH_EraseInitTypeDef* pEraseInit, uint32_t* SectorError) {
  UNUSED(pEraseInit);
  if (SectorError != NULL) {
    *SectorError = 0xFFFFFFFFU;
  }
  return HAL_ERROR;
}

#endif  // HAL_FLASH_MODULE_ENABLED
