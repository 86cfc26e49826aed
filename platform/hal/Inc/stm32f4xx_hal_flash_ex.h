// Flash extensions: the erase request type. Erasing is not provided by this
// layer (HAL_FLASHEx_Erase answers HAL_ERROR).
#ifndef STM32F4XX_HAL_FLASH_EX_H
#define STM32F4XX_HAL_FLASH_EX_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"

typedef struct {
  uint32_t TypeErase;     // FLASH_TYPEERASE_SECTORS or FLASH_TYPEERASE_MASSERASE
  uint32_t Banks;         // FLASH_BANK_1
  uint32_t Sector;        // first sector, 0..7
  uint32_t NbSectors;     // number of sectors
  uint32_t VoltageRange;  // FLASH_VOLTAGE_RANGE_*
} FLASH_EraseInitTypeDef;

#define FLASH_TYPEERASE_SECTORS 0x00000000U
#define FLASH_TYPEERASE_MASSERASE 0x00000001U
#define FLASH_BANK_1 1U
#define FLASH_VOLTAGE_RANGE_1 0x00000000U  // 1.8-2.1 V: byte access
#define FLASH_VOLTAGE_RANGE_2 0x00000001U  // 2.1-2.7 V: half-word
#define FLASH_VOLTAGE_RANGE_3 0x00000002U  // 2.7-3.6 V: word
#define FLASH_VOLTAGE_RANGE_4 0x00000003U  // with VPP: double word

#define FLASH_SECTOR_0 0U
#define FLASH_SECTOR_1 1U
#define FLASH_SECTOR_2 2U
#define FLASH_SECTOR_3 3U
#define FLASH_SECTOR_4 4U
#define FLASH_SECTOR_5 5U
#define FLASH_SECTOR_6 6U
#define FLASH_SECTOR_7 7U

HAL_StatusTypeDef HAL_FLASHEx_Erase(FLASH_EraseInitTypeDef* pEraseInit, uint32_t* SectorError);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_FLASH_EX_H
