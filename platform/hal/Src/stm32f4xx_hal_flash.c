// Flash interface: unlock and lock of the control and option registers,
// error reporting. Program and erase answer HAL_ERROR.
#include "stm32f4xx_hal.h"

#ifdef HAL_FLASH_MODULE_ENABLED

HAL_StatusTypeDef HAL_FLASH_Program(uint32_t TypeProgram, uint32_t Address, uint64_t Data) {
  UNUSED(TypeProgram);
  UNUSED(Address);
  UNUSED(Data);
  return HAL_ERROR;
}

// A wrong key locks FLASH_CR until the next reset; the keys are written
// only while it is locked.
HAL_StatusTypeDef HAL_FLASH_Unlock(void) {
  if (READ_BIT(FLASH->CR, FLASH_CR_LOCK) != 0U) {
    WRITE_REG(FLASH->KEYR, FLASH_KEY1);
    WRITE_REG(FLASH->KEYR, FLASH_KEY2);
    if (READ_BIT(FLASH->CR, FLASH_CR_LOCK) != 0U) {
      return HAL_ERROR;
    }
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_FLASH_Lock(void) {
  SET_BIT(FLASH->CR, FLASH_CR_LOCK);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_FLASH_OB_Unlock(void) {
  if (READ_BIT(FLASH->OPTCR, FLASH_OPTCR_OPTLOCK) != 0U) {
    WRITE_REG(FLASH->OPTKEYR, FLASH_OPT_KEY1);
    WRITE_REG(FLASH->OPTKEYR, FLASH_OPT_KEY2);
    if (READ_BIT(FLASH->OPTCR, FLASH_OPTCR_OPTLOCK) != 0U) {
      return HAL_ERROR;
    }
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_FLASH_OB_Lock(void) {
  SET_BIT(FLASH->OPTCR, FLASH_OPTCR_OPTLOCK);
  return HAL_OK;
}

uint32_t HAL_FLASH_GetError(void) {
  const uint32_t sr = FLASH->SR;
  uint32_t error = HAL_FLASH_ERROR_NONE;
  if ((sr & FLASH_SR_SOP) != 0U) error |= HAL_FLASH_ERROR_OPERATION;
  if ((sr & FLASH_SR_WRPERR) != 0U) error |= HAL_FLASH_ERROR_WRP;
  if ((sr & FLASH_SR_PGAERR) != 0U) error |= HAL_FLASH_ERROR_PGA;
  if ((sr & FLASH_SR_PGPERR) != 0U) error |= HAL_FLASH_ERROR_PGP;
  if ((sr & FLASH_SR_PGSERR) != 0U) error |= HAL_FLASH_ERROR_PGS;
  if ((sr & FLASH_SR_RDERR) != 0U) error |= HAL_FLASH_ERROR_RD;
  return error;
}

#endif  // HAL_FLASH_MODULE_ENABLED
