// I2C master with 7-bit addresses: bus timing set-up and polled transfers
// following the event sequences of RM0383 (SB, ADDR, TXE/RXNE, BTF).
#include "stm32f4xx_hal.h"

#ifdef HAL_I2C_MODULE_ENABLED

// Sets up an I2C peripheral as bus master and moves bytes by polling its status register, without
// interrupts or DMA. A handle has to pass through HAL_I2C_Init first. A transfer then claims it in
// I2C_Begin, sends START and the address in I2C_Address, moves its data and leaves the handle
// ready and unlocked again. State and Lock in the handle keep a second transfer out while one
// runs. Flag waits go through I2C_WaitSR1, which turns a flag, a NACK or a timeout into one
// result. The assertions tie the register masks to the copies used by the timing arithmetic.
_Static_assert(I2C_CCR_CCR == I2C_CALC_CCR_CCR, "CCR.CCR field");
_Static_assert(I2C_CCR_DUTY == I2C_CALC_CCR_DUTY, "CCR.DUTY bit");
_Static_assert(I2C_CCR_FS == I2C_CALC_CCR_FS, "CCR.F/S bit");

HAL_StatusTypeDef HAL_I2C_Init(I2C_HandleTypeDef* hi2c) {
  if (hi2c == NULL) {
    return HAL_ERROR;
  }
  // Clocks and pins are set up just for a handle in RESET; a repeated Init on a ready handle skips
  // this and only reprograms the peripheral.
  if (hi2c->State == HAL_I2C_STATE_RESET) {
    hi2c->Lock = HAL_UNLOCKED;
    HAL_I2C_MspInit(hi2c);  // clocks and pins
  }
  hi2c->State = HAL_I2C_STATE_BUSY;
  // CCR and TRISE may be written only while the peripheral is disabled, so PE stays off until the
  // whole configuration is in place.
  __HAL_I2C_DISABLE(hi2c);
  // Software reset clears a bus state left over from before (BUSY stuck).
  SET_BIT(hi2c->Instance->CR1, I2C_CR1_SWRST);
  // The reset also returns the configuration registers to their defaults, so it has to come before
  // the writes below.
  CLEAR_BIT(hi2c->Instance->CR1, I2C_CR1_SWRST);

  // Timing is derived from PCLK1 as it is now. If APB1 changes later, Init must run again or the
  // bus speed is wrong.
  const uint32_t pclk1 = HAL_RCC_GetPCLK1Freq();
  if (I2C_MIN_PCLK_FREQ(pclk1, hi2c->Init.ClockSpeed) || (pclk1 > I2C_CALC_FREQ_MAX_HZ) ||
      (hi2c->Init.ClockSpeed == 0U)) {
    // State goes back to RESET, so the next Init calls HAL_I2C_MspInit again; the peripheral stays
    // disabled.
    hi2c->State = HAL_I2C_STATE_RESET;
    return HAL_ERROR;
  }
  const uint32_t freqrange = I2C_FREQRANGE(pclk1);
  MODIFY_REG(hi2c->Instance->CR2, I2C_CR2_FREQ, freqrange);
  MODIFY_REG(hi2c->Instance->TRISE, I2C_TRISE_TRISE,
             I2C_RISE_TIME(freqrange, hi2c->Init.ClockSpeed));
  MODIFY_REG(hi2c->Instance->CCR, I2C_CCR_FS | I2C_CCR_DUTY | I2C_CCR_CCR,
             I2C_SPEED(pclk1, hi2c->Init.ClockSpeed, hi2c->Init.DutyCycle));
  MODIFY_REG(hi2c->Instance->CR1, I2C_CR1_ENGC | I2C_CR1_NOSTRETCH,
             hi2c->Init.GeneralCallMode | hi2c->Init.NoStretchMode);
  // ADD[9:0], bit 14 and ADDMODE.
  MODIFY_REG(hi2c->Instance->OAR1, I2C_OAR1_ADDMODE | 0x00004000U | 0x000003FFU,
             hi2c->Init.AddressingMode | hi2c->Init.OwnAddress1);
  MODIFY_REG(hi2c->Instance->OAR2, I2C_OAR2_ENDUAL | I2C_OAR2_ADD2,
             hi2c->Init.DualAddressMode | hi2c->Init.OwnAddress2);
  __HAL_I2C_ENABLE(hi2c);

  hi2c->ErrorCode = HAL_I2C_ERROR_NONE;
  hi2c->State = HAL_I2C_STATE_READY;
  hi2c->PreviousState = I2C_STATE_NONE;
  hi2c->Mode = HAL_I2C_MODE_NONE;
  return HAL_OK;
}

HAL_StatusTypeDef HAL_I2C_DeInit(I2C_HandleTypeDef* hi2c) {
  if (hi2c == NULL) {
    return HAL_ERROR;
  }
  hi2c->State = HAL_I2C_STATE_BUSY;
  __HAL_I2C_DISABLE(hi2c);
  HAL_I2C_MspDeInit(hi2c);
  hi2c->ErrorCode = HAL_I2C_ERROR_NONE;
  // RESET makes a later HAL_I2C_Init run the MSP set-up again, which is needed since
  // HAL_I2C_MspDeInit has just been called.
  hi2c->State = HAL_I2C_STATE_RESET;
  hi2c->PreviousState = I2C_STATE_NONE;
  hi2c->Mode = HAL_I2C_MODE_NONE;
  __HAL_UNLOCK(hi2c);
  return HAL_OK;
}

// Weak default that sets up nothing; the application overrides it to provide the clock and pins.
__weak void HAL_I2C_MspInit(I2C_HandleTypeDef* hi2c) { UNUSED(hi2c); }

__weak void HAL_I2C_MspDeInit(I2C_HandleTypeDef* hi2c) { UNUSED(hi2c); }

// ---- polled transfers ----

typedef enum { I2C_WAIT_OK, I2C_WAIT_TIMEOUT, I2C_WAIT_NACK } I2C_WaitResult;

// Waits until SR1 shows `flag`; a NACK (AF) ends the wait early when
// watched. Only reads in the loop.
static I2C_WaitResult I2C_WaitSR1(const I2C_TypeDef* i2c, uint32_t flag, uint32_t watch_nack,
                                  uint32_t tickstart, uint32_t Timeout) {
  for (;;) {
    // One snapshot serves both tests. The wanted flag is tested first, so it wins over a NACK or
    // an expired time seen in the same pass.
    const uint32_t sr1 = i2c->SR1;
    if ((sr1 & flag) != 0U) {
      return I2C_WAIT_OK;
    }
    if (watch_nack && ((sr1 & I2C_SR1_AF) != 0U)) {
      return I2C_WAIT_NACK;
    }
    // HAL_MAX_DELAY waits forever and 0 looks at the flag just once. The unsigned difference
    // survives a tick wrap: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
    if ((Timeout != HAL_MAX_DELAY) &&
        ((Timeout == 0U) || ((HAL_GetTick() - tickstart) > Timeout))) {
      return I2C_WAIT_TIMEOUT;
    }
  }
}

// Uses the fixed I2C_TIMEOUT_BUSY_FLAG limit, not the caller's Timeout.
static HAL_StatusTypeDef I2C_WaitBusFree(const I2C_TypeDef* i2c, uint32_t tickstart) {
  while ((i2c->SR2 & I2C_SR2_BUSY) != 0U) {
    if ((HAL_GetTick() - tickstart) > I2C_TIMEOUT_BUSY_FLAG) {
      return HAL_BUSY;
    }
  }
  return HAL_OK;
}

// Ends a failed transfer: STOP on the bus, handle ready again.
static HAL_StatusTypeDef I2C_Fail(I2C_HandleTypeDef* hi2c, I2C_WaitResult why) {
  SET_BIT(hi2c->Instance->CR1, I2C_CR1_STOP);
  if (why == I2C_WAIT_NACK) {
    // SR1 error flags are cleared by writing 0 and ignore a written 1, so this clears AF alone.
    hi2c->Instance->SR1 = ~I2C_SR1_AF;
    hi2c->ErrorCode |= HAL_I2C_ERROR_AF;
  } else {
    hi2c->ErrorCode |= HAL_I2C_ERROR_TIMEOUT;
  }
  hi2c->State = HAL_I2C_STATE_READY;
  hi2c->Mode = HAL_I2C_MODE_NONE;
  __HAL_UNLOCK(hi2c);
  return (why == I2C_WAIT_NACK) ? HAL_ERROR : HAL_TIMEOUT;
}

// START, then the address byte, up to ADDR set (not yet cleared).
static I2C_WaitResult I2C_Address(I2C_HandleTypeDef* hi2c, uint8_t address, uint32_t tickstart,
                                  uint32_t Timeout) {
  I2C_TypeDef* const i2c = hi2c->Instance;
  SET_BIT(i2c->CR1, I2C_CR1_START);
  // NACK is not watched here because no byte has gone out yet that a device could refuse.
  I2C_WaitResult r = I2C_WaitSR1(i2c, I2C_SR1_SB, 0U, tickstart, Timeout);
  if (r != I2C_WAIT_OK) {
    return r;
  }
  i2c->DR = address;  // SR1 read (above) then DR write clears SB
  return I2C_WaitSR1(i2c, I2C_SR1_ADDR, 1U, tickstart, Timeout);
}

// Reading SR1 and then SR2 clears ADDR; the volatile variable keeps both reads in place. Until
// then the clock is held low, which gives callers time to set ACK and POS.
static void I2C_ClearAddr(const I2C_TypeDef* i2c) {
  __IO uint32_t tmp = i2c->SR1;
  tmp = i2c->SR2;
  UNUSED(tmp);
}

// Common start of a master transfer; HAL_OK when the bus is ours to use.
static HAL_StatusTypeDef I2C_Begin(I2C_HandleTypeDef* hi2c, HAL_I2C_StateTypeDef state,
                                   uint8_t* pData, uint16_t Size, uint32_t tickstart) {
  if (hi2c->State != HAL_I2C_STATE_READY) {
    return HAL_BUSY;
  }
  // Rejecting a zero Size here lets the transfer loops assume at least one byte.
  if ((pData == NULL) || (Size == 0U) || (hi2c->Init.AddressingMode != I2C_ADDRESSINGMODE_7BIT)) {
    return HAL_ERROR;
  }
  if (I2C_WaitBusFree(hi2c->Instance, tickstart) != HAL_OK) {
    return HAL_BUSY;
  }
  // The macro returns HAL_BUSY from this function if the handle is already locked. Past this point
  // each exit of a transfer must unlock, which is why the bus wait comes before it.
  __HAL_LOCK(hi2c);
  __HAL_I2C_ENABLE(hi2c);
  // A two-byte receive that ended in I2C_Fail leaves POS set; it would shift the meaning of ACK in
  // the next receive.
  CLEAR_BIT(hi2c->Instance->CR1, I2C_CR1_POS);
  hi2c->State = state;
  hi2c->Mode = HAL_I2C_MODE_MASTER;
  hi2c->ErrorCode = HAL_I2C_ERROR_NONE;
  hi2c->pBuffPtr = pData;
  hi2c->XferSize = Size;
  hi2c->XferCount = Size;
  hi2c->XferOptions = 0xFFFF0000U;  // a whole transfer, START to STOP
  return HAL_OK;
}

// Successful end of a transfer. The caller has already requested STOP, which may still be on its
// way out; the next I2C_Begin waits for the bus to become free.
static HAL_StatusTypeDef I2C_End(I2C_HandleTypeDef* hi2c) {
  hi2c->State = HAL_I2C_STATE_READY;
  hi2c->Mode = HAL_I2C_MODE_NONE;
  __HAL_UNLOCK(hi2c);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_I2C_Master_Transmit(I2C_HandleTypeDef* hi2c, uint16_t DevAddress,
                                          uint8_t* pData, uint16_t Size, uint32_t Timeout) {
  // A single start tick covers the whole call, so Timeout limits the complete transfer and not
  // each byte. With Timeout 100, a 30 ms wait for the bus leaves about 70 ms.
  const uint32_t tickstart = HAL_GetTick();
  const HAL_StatusTypeDef begin = I2C_Begin(hi2c, HAL_I2C_STATE_BUSY_TX, pData, Size, tickstart);
  if (begin != HAL_OK) {
    return begin;
  }
  I2C_TypeDef* const i2c = hi2c->Instance;
  I2C_WaitResult r = I2C_Address(hi2c, I2C_7BIT_ADD_WRITE(DevAddress), tickstart, Timeout);
  if (r != I2C_WAIT_OK) {
    return I2C_Fail(hi2c, r);
  }
  I2C_ClearAddr(i2c);
  while (hi2c->XferCount > 0U) {
    r = I2C_WaitSR1(i2c, I2C_SR1_TXE, 1U, tickstart, Timeout);
    if (r != I2C_WAIT_OK) {
      return I2C_Fail(hi2c, r);
    }
    i2c->DR = *hi2c->pBuffPtr++;
    hi2c->XferCount--;
  }
  // BTF: the last byte has been shifted out and acknowledged.
  r = I2C_WaitSR1(i2c, I2C_SR1_BTF, 1U, tickstart, Timeout);
  if (r != I2C_WAIT_OK) {
    return I2C_Fail(hi2c, r);
  }
  SET_BIT(i2c->CR1, I2C_CR1_STOP);
  return I2C_End(hi2c);
}

HAL_StatusTypeDef HAL_I2C_Master_Receive(I2C_HandleTypeDef* hi2c, uint16_t DevAddress,
                                         uint8_t* pData, uint16_t Size, uint32_t Timeout) {
  const uint32_t tickstart = HAL_GetTick();
  const HAL_StatusTypeDef begin = I2C_Begin(hi2c, HAL_I2C_STATE_BUSY_RX, pData, Size, tickstart);
  if (begin != HAL_OK) {
    return begin;
  }
  I2C_TypeDef* const i2c = hi2c->Instance;
  I2C_WaitResult r = I2C_Address(hi2c, I2C_7BIT_ADD_READ(DevAddress), tickstart, Timeout);
  if (r != I2C_WAIT_OK) {
    return I2C_Fail(hi2c, r);
  }
  // The last byte must be NACKed and followed by STOP; the ACK and STOP
  // bits are set ahead of the bytes they apply to.
  if (Size == 1U) {
    // ACK has to be off before ADDR is cleared, because clearing ADDR lets the only byte come in.
    // STOP follows at once, while that byte is being received.
    CLEAR_BIT(i2c->CR1, I2C_CR1_ACK);
    I2C_ClearAddr(i2c);
    SET_BIT(i2c->CR1, I2C_CR1_STOP);
  } else if (Size == 2U) {
    CLEAR_BIT(i2c->CR1, I2C_CR1_ACK);
    SET_BIT(i2c->CR1, I2C_CR1_POS);  // NACK applies to the second byte
    I2C_ClearAddr(i2c);
  } else {
    SET_BIT(i2c->CR1, I2C_CR1_ACK);
    I2C_ClearAddr(i2c);
  }
  while (hi2c->XferCount > 0U) {
    const uint32_t left = hi2c->XferCount;
    // Size 5 as an example: bytes 1 and 2 are read on RXNE (5 and 4 left). At 3 left, BTF means
    // byte 3 is in DR and byte 4 in the shift register, so turning ACK off affects byte 5. At 2
    // left, bytes 4 and 5 are both in, and STOP goes out before they are read.
    if ((left == 1U) || (left > 3U)) {
      r = I2C_WaitSR1(i2c, I2C_SR1_RXNE, 0U, tickstart, Timeout);
      if (r != I2C_WAIT_OK) {
        return I2C_Fail(hi2c, r);
      }
      *hi2c->pBuffPtr++ = (uint8_t)i2c->DR;
      hi2c->XferCount--;
    } else if (left == 2U) {
      // Both bytes in (DR and shift register): STOP, then read them.
      r = I2C_WaitSR1(i2c, I2C_SR1_BTF, 0U, tickstart, Timeout);
      if (r != I2C_WAIT_OK) {
        return I2C_Fail(hi2c, r);
      }
      SET_BIT(i2c->CR1, I2C_CR1_STOP);
      *hi2c->pBuffPtr++ = (uint8_t)i2c->DR;
      *hi2c->pBuffPtr++ = (uint8_t)i2c->DR;
      hi2c->XferCount = 0U;
    } else {  // 3 left: NACK the last one
      r = I2C_WaitSR1(i2c, I2C_SR1_BTF, 0U, tickstart, Timeout);
      if (r != I2C_WAIT_OK) {
        return I2C_Fail(hi2c, r);
      }
      // Must come before the DR read: the read frees the clock and lets the last byte in, which
      // would otherwise be acknowledged.
      CLEAR_BIT(i2c->CR1, I2C_CR1_ACK);
      *hi2c->pBuffPtr++ = (uint8_t)i2c->DR;
      hi2c->XferCount--;
    }
  }
  CLEAR_BIT(i2c->CR1, I2C_CR1_POS);
  return I2C_End(hi2c);
}

// Addresses the device up to Trials times; HAL_OK at the first ACK.
HAL_StatusTypeDef HAL_I2C_IsDeviceReady(I2C_HandleTypeDef* hi2c, uint16_t DevAddress,
                                        uint32_t Trials, uint32_t Timeout) {
  // The probe moves no data; this byte only gets past the null and size checks of I2C_Begin.
  uint8_t dummy = 0U;
  const HAL_StatusTypeDef begin = I2C_Begin(hi2c, HAL_I2C_STATE_BUSY, &dummy, 1U, HAL_GetTick());
  if (begin != HAL_OK) {
    return begin;
  }
  I2C_TypeDef* const i2c = hi2c->Instance;
  for (uint32_t trial = 0U; trial < Trials; trial++) {
    // Taken anew for each trial, so Timeout applies per trial and the whole call can last about
    // Trials times as long.
    const uint32_t tickstart = HAL_GetTick();
    const I2C_WaitResult r = I2C_Address(hi2c, I2C_7BIT_ADD_WRITE(DevAddress), tickstart, Timeout);
    SET_BIT(i2c->CR1, I2C_CR1_STOP);
    if (r == I2C_WAIT_OK) {
      I2C_ClearAddr(i2c);
      (void)I2C_WaitBusFree(i2c, HAL_GetTick());
      return I2C_End(hi2c);
    }
    if (r == I2C_WAIT_NACK) {
      // A stale AF would make the next trial report a NACK before the device had a chance to
      // answer.
      i2c->SR1 = ~I2C_SR1_AF;
    }
    (void)I2C_WaitBusFree(i2c, HAL_GetTick());
  }
  // Reached when no trial was acknowledged, and also when Trials is 0. ErrorCode reads TIMEOUT
  // here even if the trials ended in NACKs.
  hi2c->ErrorCode |= HAL_I2C_ERROR_TIMEOUT;
  hi2c->State = HAL_I2C_STATE_READY;
  hi2c->Mode = HAL_I2C_MODE_NONE;
  __HAL_UNLOCK(hi2c);
  return HAL_ERROR;
}

HAL_I2C_StateTypeDef HAL_I2C_GetState(I2C_HandleTypeDef* hi2c) { return hi2c->State; }

HAL_I2C_ModeTypeDef HAL_I2C_GetMode(I2C_HandleTypeDef* hi2c) { return hi2c->Mode; }

uint32_t HAL_I2C_GetError(I2C_HandleTypeDef* hi2c) { return hi2c->ErrorCode; }

#endif  // HAL_I2C_MODULE_ENABLED
