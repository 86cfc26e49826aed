// DMA streams: configuration, start and abort by polling the enable bit.
#include "stm32f4xx_hal.h"

#ifdef HAL_DMA_MODULE_ENABLED

#define DMA_ABORT_TIMEOUT 5U  // ms for EN to read 0 after a disable
// Per-stream flags FEIF, DMEIF, TEIF, HTIF, TCIF: 6 bits apart within a pair
// of streams, the second pair 16 bits up.
#define DMA_STREAM_FLAGS 0x3DU

// Controller base (LISR), HISR for streams 4..7, and the stream's flag shift.
static void DMA_Locate(DMA_HandleTypeDef* hdma) {
  static const uint8_t kShift[4] = {0U, 6U, 16U, 22U};
  const uint32_t addr = (uint32_t)hdma->Instance;
  const uint32_t index = ((addr & 0xFFU) - 0x10U) / 0x18U;  // streams at +0x10, 0x18 apart
  hdma->StreamIndex = kShift[index & 0x3U];
  hdma->StreamBaseAddress = (addr & ~0x3FFU) + ((index >= 4U) ? 4U : 0U);
}

static void DMA_ClearFlags(const DMA_HandleTypeDef* hdma) {
  // LIFCR/HIFCR sit 8 bytes after LISR/HISR.
  *(__IO uint32_t*)(hdma->StreamBaseAddress + 8U) = DMA_STREAM_FLAGS << hdma->StreamIndex;
}

static HAL_StatusTypeDef DMA_WaitDisabled(const DMA_HandleTypeDef* hdma) {
  const uint32_t tickstart = HAL_GetTick();
  while ((hdma->Instance->CR & DMA_SxCR_EN) != 0U) {
    if ((HAL_GetTick() - tickstart) > DMA_ABORT_TIMEOUT) {
      return ((hdma->Instance->CR & DMA_SxCR_EN) != 0U) ? HAL_TIMEOUT : HAL_OK;
    }
  }
  return HAL_OK;
}

HAL_StatusTypeDef HAL_DMA_Init(DMA_HandleTypeDef* hdma) {
  if (hdma == NULL) {
    return HAL_ERROR;
  }
  __HAL_UNLOCK(hdma);
  hdma->State = HAL_DMA_STATE_BUSY;
  __HAL_DMA_DISABLE(hdma);
  if (DMA_WaitDisabled(hdma) != HAL_OK) {
    hdma->ErrorCode = HAL_DMA_ERROR_TIMEOUT;
    hdma->State = HAL_DMA_STATE_TIMEOUT;
    return HAL_TIMEOUT;
  }
  const DMA_InitTypeDef* in = &hdma->Init;
  uint32_t cr = hdma->Instance->CR;
  cr &= ~(DMA_SxCR_MBURST | DMA_SxCR_PBURST | DMA_SxCR_PL | DMA_SxCR_MSIZE | DMA_SxCR_PSIZE |
          DMA_SxCR_MINC | DMA_SxCR_PINC | DMA_SxCR_CIRC | DMA_SxCR_DIR | DMA_SxCR_CT |
          DMA_SxCR_DBM | DMA_SxCR_CHSEL | DMA_SxCR_PFCTRL);
  cr |= in->Channel | in->Direction | in->PeriphInc | in->MemInc | in->PeriphDataAlignment |
        in->MemDataAlignment | in->Mode | in->Priority;
  if (in->FIFOMode == DMA_FIFOMODE_ENABLE) {
    cr |= in->MemBurst | in->PeriphBurst;  // bursts only through the FIFO
  }
  hdma->Instance->CR = cr;
  uint32_t fcr = hdma->Instance->FCR & ~(DMA_SxFCR_DMDIS | DMA_SxFCR_FTH);
  fcr |= in->FIFOMode;
  if (in->FIFOMode == DMA_FIFOMODE_ENABLE) {
    fcr |= in->FIFOThreshold;
  }
  hdma->Instance->FCR = fcr;
  DMA_Locate(hdma);
  DMA_ClearFlags(hdma);
  hdma->ErrorCode = HAL_DMA_ERROR_NONE;
  hdma->State = HAL_DMA_STATE_READY;
  return HAL_OK;
}

HAL_StatusTypeDef HAL_DMA_DeInit(DMA_HandleTypeDef* hdma) {
  if (hdma == NULL) {
    return HAL_ERROR;
  }
  if (hdma->State == HAL_DMA_STATE_BUSY) {
    return HAL_BUSY;
  }
  __HAL_DMA_DISABLE(hdma);
  hdma->Instance->CR = 0U;
  hdma->Instance->NDTR = 0U;
  hdma->Instance->PAR = 0U;
  hdma->Instance->M0AR = 0U;
  hdma->Instance->M1AR = 0U;
  hdma->Instance->FCR = 0x00000021U;  // reset value: direct mode, FIFO empty
  DMA_Locate(hdma);
  DMA_ClearFlags(hdma);
  hdma->XferCpltCallback = NULL;
  hdma->XferHalfCpltCallback = NULL;
  hdma->XferM1CpltCallback = NULL;
  hdma->XferM1HalfCpltCallback = NULL;
  hdma->XferErrorCallback = NULL;
  hdma->XferAbortCallback = NULL;
  hdma->ErrorCode = HAL_DMA_ERROR_NONE;
  hdma->State = HAL_DMA_STATE_RESET;
  __HAL_UNLOCK(hdma);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_DMA_Start(DMA_HandleTypeDef* hdma, uint32_t SrcAddress, uint32_t DstAddress,
                                uint32_t DataLength) {
  __HAL_LOCK(hdma);
  if (hdma->State != HAL_DMA_STATE_READY) {
    __HAL_UNLOCK(hdma);
    return HAL_BUSY;
  }
  hdma->State = HAL_DMA_STATE_BUSY;
  hdma->ErrorCode = HAL_DMA_ERROR_NONE;
  CLEAR_BIT(hdma->Instance->CR, DMA_SxCR_DBM);
  hdma->Instance->NDTR = DataLength;
  if ((hdma->Init.Direction) == DMA_MEMORY_TO_PERIPH) {
    hdma->Instance->PAR = DstAddress;
    hdma->Instance->M0AR = SrcAddress;
  } else {
    hdma->Instance->PAR = SrcAddress;
    hdma->Instance->M0AR = DstAddress;
  }
  DMA_ClearFlags(hdma);
  __HAL_DMA_ENABLE(hdma);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_DMA_Abort(DMA_HandleTypeDef* hdma) {
  if (hdma->State != HAL_DMA_STATE_BUSY) {
    hdma->ErrorCode = HAL_DMA_ERROR_NO_XFER;
    __HAL_UNLOCK(hdma);
    return HAL_ERROR;
  }
  hdma->Instance->CR &= ~(DMA_SxCR_TCIE | DMA_SxCR_TEIE | DMA_SxCR_DMEIE | DMA_SxCR_HTIE);
  hdma->Instance->FCR &= ~DMA_SxFCR_FEIE;
  __HAL_DMA_DISABLE(hdma);
  const HAL_StatusTypeDef status = DMA_WaitDisabled(hdma);
  DMA_ClearFlags(hdma);
  if (status != HAL_OK) {
    hdma->ErrorCode = HAL_DMA_ERROR_TIMEOUT;
    hdma->State = HAL_DMA_STATE_TIMEOUT;
  } else {
    hdma->State = HAL_DMA_STATE_READY;
  }
  __HAL_UNLOCK(hdma);
  return status;
}

HAL_DMA_StateTypeDef HAL_DMA_GetState(DMA_HandleTypeDef* hdma) { return hdma->State; }

uint32_t HAL_DMA_GetError(DMA_HandleTypeDef* hdma) { return hdma->ErrorCode; }

#endif  // HAL_DMA_MODULE_ENABLED
