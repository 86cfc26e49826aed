// UART, asynchronous mode, polled transfers.
#include "stm32f4xx_hal.h"

#ifdef HAL_UART_MODULE_ENABLED

// Waits for a status flag to set. Gives up after Timeout ms counted from
// tickstart (never with HAL_MAX_DELAY, at once with 0): the transfer is
// abandoned and the handle made ready again. The loop itself only reads.
static HAL_StatusTypeDef UART_WaitFlagSet(UART_HandleTypeDef* huart, uint32_t flag,
                                          uint32_t tickstart, uint32_t Timeout) {
  USART_TypeDef* const usart = huart->Instance;
  while ((usart->SR & flag) == 0U) {
    if (Timeout != HAL_MAX_DELAY) {
      // The unsigned difference stays right when the tick counter wraps: tickstart 0xFFFFFFF0 and
      // a tick of 0x10 give 32 ms elapsed. The comparison is strict, so a Timeout of 10 gives up
      // at the first reading of 11 or more.
      if ((Timeout == 0U) || ((HAL_GetTick() - tickstart) > Timeout)) {
        CLEAR_BIT(usart->CR1, USART_CR1_RXNEIE | USART_CR1_PEIE | USART_CR1_TXEIE);
        CLEAR_BIT(usart->CR3, USART_CR3_EIE);
        // The states and the lock are released here, so callers just return HAL_TIMEOUT; their
        // transfer counter keeps the number of frames left.
        huart->gState = HAL_UART_STATE_READY;
        huart->RxState = HAL_UART_STATE_READY;
        __HAL_UNLOCK(huart);
        return HAL_TIMEOUT;
      }
    }
  }
  return HAL_OK;
}

static uint32_t UART_KernelClock(const USART_TypeDef* usart) {
  // USART1 and USART6 sit on APB2, USART2 on APB1.
  if ((usart == USART1) || (usart == USART6)) {
    return HAL_RCC_GetPCLK2Freq();
  }
  return HAL_RCC_GetPCLK1Freq();
}

// Called with the peripheral disabled. MODIFY_REG clears the listed fields before setting them, so
// nothing of an earlier configuration remains. The divider uses the bus clock as it is now; a
// later change of that clock needs a new init.
static void UART_SetConfig(UART_HandleTypeDef* huart) {
  USART_TypeDef* const usart = huart->Instance;
  const UART_InitTypeDef* init = &huart->Init;
  MODIFY_REG(usart->CR2, USART_CR2_STOP, init->StopBits);
  MODIFY_REG(
      usart->CR1,
      USART_CR1_M | USART_CR1_PCE | USART_CR1_PS | USART_CR1_TE | USART_CR1_RE | USART_CR1_OVER8,
      init->WordLength | init->Parity | init->Mode | init->OverSampling);
  MODIFY_REG(usart->CR3, USART_CR3_RTSE | USART_CR3_CTSE, init->HwFlowCtl);
  const uint32_t pclk = UART_KernelClock(usart);
  // BRR holds a three-bit fraction with 8 samples per bit and a four-bit one with 16. With 16
  // samples, 16 MHz and 9600 baud the divider is 104.17, stored as 104 and 3 sixteenths: 0x683.
  if (init->OverSampling == UART_OVERSAMPLING_8) {
    usart->BRR = UART_BRR_SAMPLING8(pclk, init->BaudRate);
  } else {
    usart->BRR = UART_BRR_SAMPLING16(pclk, init->BaudRate);
  }
}

HAL_StatusTypeDef HAL_UART_Init(UART_HandleTypeDef* huart) {
  if ((huart == NULL) || (huart->Init.BaudRate == 0U)) {
    return HAL_ERROR;
  }
  // Only a handle in the reset state gets its lock cleared and HAL_UART_MspInit called, which has
  // to precede the register writes below because they need the peripheral's clock. Initialising a
  // ready handle again rewrites the registers but leaves clocks and pins alone.
  if (huart->gState == HAL_UART_STATE_RESET) {
    huart->Lock = HAL_UNLOCKED;
    HAL_UART_MspInit(huart);  // clocks and pins
  }
  huart->gState = HAL_UART_STATE_BUSY;
  __HAL_UART_DISABLE(huart);
  UART_SetConfig(huart);
  // Plain asynchronous mode: no LIN, clock output, smartcard, half duplex
  // or IrDA.
  CLEAR_BIT(huart->Instance->CR2, USART_CR2_LINEN | USART_CR2_CLKEN);
  CLEAR_BIT(huart->Instance->CR3, USART_CR3_SCEN | USART_CR3_HDSEL | USART_CR3_IREN);
  __HAL_UART_ENABLE(huart);
  huart->ErrorCode = HAL_UART_ERROR_NONE;
  huart->gState = HAL_UART_STATE_READY;
  huart->RxState = HAL_UART_STATE_READY;
  return HAL_OK;
}

// The peripheral is switched off before HAL_UART_MspDeInit, which may remove its clock. With both
// states back at reset, transfers return HAL_BUSY until HAL_UART_Init runs, and that call invokes
// HAL_UART_MspInit again.
HAL_StatusTypeDef HAL_UART_DeInit(UART_HandleTypeDef* huart) {
  if (huart == NULL) {
    return HAL_ERROR;
  }
  huart->gState = HAL_UART_STATE_BUSY;
  __HAL_UART_DISABLE(huart);
  HAL_UART_MspDeInit(huart);
  huart->ErrorCode = HAL_UART_ERROR_NONE;
  huart->gState = HAL_UART_STATE_RESET;
  huart->RxState = HAL_UART_STATE_RESET;
  __HAL_UNLOCK(huart);
  return HAL_OK;
}

// Being weak, this empty default gives way at link time to an application function of the same
// name.
__weak void HAL_UART_MspInit(UART_HandleTypeDef* huart) { UNUSED(huart); }

__weak void HAL_UART_MspDeInit(UART_HandleTypeDef* huart) { UNUSED(huart); }

// 9 data bits without parity take two bytes per frame from pData, low
// byte first.
static uint32_t UART_NineDataBits(const UART_HandleTypeDef* huart) {
  // With parity, one of the nine bits is the parity bit, and the remaining eight fit in one byte
  // per frame.
  return (huart->Init.WordLength == UART_WORDLENGTH_9B) && (huart->Init.Parity == UART_PARITY_NONE);
}

// Returns once the last frame has left the shift register (TC).
HAL_StatusTypeDef HAL_UART_Transmit(UART_HandleTypeDef* huart, const uint8_t* pData, uint16_t Size,
                                    uint32_t Timeout) {
  if (huart->gState != HAL_UART_STATE_READY) {
    return HAL_BUSY;
  }
  if ((pData == NULL) || (Size == 0U)) {
    return HAL_ERROR;
  }
  __HAL_LOCK(huart);
  huart->ErrorCode = HAL_UART_ERROR_NONE;
  huart->gState = HAL_UART_STATE_BUSY_TX;
  // Taken once, so Timeout bounds the whole transfer and not each frame: 100 frames of 10 bits at
  // 9600 baud already need about 104 ms.
  const uint32_t tickstart = HAL_GetTick();
  huart->TxXferSize = Size;
  // Counts frames, not bytes: with nine data bits a Size of 4 reads 8 bytes from pData.
  huart->TxXferCount = Size;
  huart->pTxBuffPtr = pData;
  const uint32_t nine = UART_NineDataBits(huart);
  const uint8_t* p = pData;
  while (huart->TxXferCount > 0U) {
    if (UART_WaitFlagSet(huart, UART_FLAG_TXE, tickstart, Timeout) != HAL_OK) {
      return HAL_TIMEOUT;
    }
    if (nine) {
      // Bytes 0x34 and 0x01 are sent as 0x134; the mask drops whatever lies above the ninth bit.
      huart->Instance->DR = ((uint32_t)p[0] | ((uint32_t)p[1] << 8U)) & 0x01FFU;
      p += 2;
    } else {
      huart->Instance->DR = (uint32_t)*p;
      p += 1;
    }
    huart->TxXferCount--;
  }
  if (UART_WaitFlagSet(huart, UART_FLAG_TC, tickstart, Timeout) != HAL_OK) {
    return HAL_TIMEOUT;
  }
  huart->gState = HAL_UART_STATE_READY;
  __HAL_UNLOCK(huart);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_UART_Receive(UART_HandleTypeDef* huart, uint8_t* pData, uint16_t Size,
                                   uint32_t Timeout) {
  if (huart->RxState != HAL_UART_STATE_READY) {
    return HAL_BUSY;
  }
  if ((pData == NULL) || (Size == 0U)) {
    return HAL_ERROR;
  }
  // Both directions share this lock, so a receive begun while a transmit holds it returns HAL_BUSY
  // even though RxState is ready.
  __HAL_LOCK(huart);
  huart->ErrorCode = HAL_UART_ERROR_NONE;
  huart->RxState = HAL_UART_STATE_BUSY_RX;
  const uint32_t tickstart = HAL_GetTick();
  huart->RxXferSize = Size;
  huart->RxXferCount = Size;
  huart->pRxBuffPtr = pData;
  const uint32_t nine = UART_NineDataBits(huart);
  // With parity the top data bit is the parity bit: 7 data bits in a
  // 8-bit frame.
  const uint32_t mask =
      ((huart->Init.WordLength == UART_WORDLENGTH_8B) && (huart->Init.Parity != UART_PARITY_NONE))
          ? 0x7FU
          : 0xFFU;
  uint8_t* p = pData;
  while (huart->RxXferCount > 0U) {
    if (UART_WaitFlagSet(huart, UART_FLAG_RXNE, tickstart, Timeout) != HAL_OK) {
      return HAL_TIMEOUT;
    }
    // Reading DR also clears RXNE, so each frame is read exactly once, into a local.
    const uint32_t dr = huart->Instance->DR;
    if (nine) {
      p[0] = (uint8_t)dr;
      // A frame of 0x1A5 is stored as 0xA5, then 0x01.
      p[1] = (uint8_t)((dr >> 8U) & 0x01U);
      p += 2;
    } else {
      *p = (uint8_t)(dr & mask);
      p += 1;
    }
    huart->RxXferCount--;
  }
  huart->RxState = HAL_UART_STATE_READY;
  __HAL_UNLOCK(huart);
  return HAL_OK;
}

HAL_UART_StateTypeDef HAL_UART_GetState(UART_HandleTypeDef* huart) {
  // The HAL's state values are made to be ORed: a ready transmitter (0x20) and a busy receiver
  // (0x22) read as 0x22.
  return (HAL_UART_StateTypeDef)((uint32_t)huart->gState | (uint32_t)huart->RxState);
}

uint32_t HAL_UART_GetError(UART_HandleTypeDef* huart) { return huart->ErrorCode; }

#endif  // HAL_UART_MODULE_ENABLED
