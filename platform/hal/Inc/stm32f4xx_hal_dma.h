// DMA stream handle and configuration. The layer configures, starts and
// aborts streams; interrupt-driven transfer handling is not provided.
#ifndef STM32F4XX_HAL_DMA_H
#define STM32F4XX_HAL_DMA_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"

// The fields take the DMA_* constants below, which are already shifted to their register
// positions, so they can be OR-ed together without further shifts. The FIFO mode and threshold
// belong to the FCR register, the others to CR.
typedef struct {
  uint32_t Channel;              // DMA_CHANNEL_0..7
  uint32_t Direction;            // DMA_PERIPH_TO_MEMORY, ...
  uint32_t PeriphInc;            // DMA_PINC_ENABLE / DISABLE
  uint32_t MemInc;               // DMA_MINC_ENABLE / DISABLE
  uint32_t PeriphDataAlignment;  // DMA_PDATAALIGN_*
  uint32_t MemDataAlignment;     // DMA_MDATAALIGN_*
  uint32_t Mode;                 // DMA_NORMAL, DMA_CIRCULAR, DMA_PFCTRL
  uint32_t Priority;             // DMA_PRIORITY_*
  uint32_t FIFOMode;             // DMA_FIFOMODE_ENABLE / DISABLE
  uint32_t FIFOThreshold;        // DMA_FIFO_THRESHOLD_*
  uint32_t MemBurst;             // DMA_MBURST_*
  uint32_t PeriphBurst;          // DMA_PBURST_*
} DMA_InitTypeDef;

typedef enum {
  HAL_DMA_STATE_RESET = 0x00U,
  HAL_DMA_STATE_READY = 0x01U,
  HAL_DMA_STATE_BUSY = 0x02U,
  HAL_DMA_STATE_TIMEOUT = 0x03U,
  HAL_DMA_STATE_ERROR = 0x04U,
  HAL_DMA_STATE_ABORT = 0x05U
} HAL_DMA_StateTypeDef;

typedef enum {
  HAL_DMA_FULL_TRANSFER = 0x00U,
  HAL_DMA_HALF_TRANSFER = 0x01U
} HAL_DMA_LevelCompleteTypeDef;

// The struct needs its tag because the callback members take a pointer to the handle before the
// typedef name exists. __HAL_LINKDMA fills Parent, which lets a callback get from the stream back
// to its peripheral handle.
typedef struct __DMA_HandleTypeDef {
  DMA_Stream_TypeDef* Instance;
  DMA_InitTypeDef Init;
  HAL_LockTypeDef Lock;
  __IO HAL_DMA_StateTypeDef State;
  void* Parent;  // the peripheral handle that owns the stream
  void (*XferCpltCallback)(struct __DMA_HandleTypeDef* hdma);
  void (*XferHalfCpltCallback)(struct __DMA_HandleTypeDef* hdma);
  void (*XferM1CpltCallback)(struct __DMA_HandleTypeDef* hdma);
  void (*XferM1HalfCpltCallback)(struct __DMA_HandleTypeDef* hdma);
  void (*XferErrorCallback)(struct __DMA_HandleTypeDef* hdma);
  void (*XferAbortCallback)(struct __DMA_HandleTypeDef* hdma);
  __IO uint32_t ErrorCode;
  // Streams 0 to 3 report in LISR and 4 to 7 in HISR, at the same offsets 0, 6, 16 and 22. Stream
  // 5 is therefore HISR with offset 6.
  uint32_t StreamBaseAddress;  // LISR or HISR of the controller
  uint32_t StreamIndex;        // bit offset of the stream's flags there
} DMA_HandleTypeDef;

// Error codes are single bits, so several can be held at once: a transfer error plus a direct mode
// error is 0x05. Test with a mask, not with equality.
#define HAL_DMA_ERROR_NONE 0x00000000U
#define HAL_DMA_ERROR_TE 0x00000001U
#define HAL_DMA_ERROR_FE 0x00000002U
#define HAL_DMA_ERROR_DME 0x00000004U
#define HAL_DMA_ERROR_TIMEOUT 0x00000020U
#define HAL_DMA_ERROR_PARAM 0x00000040U
#define HAL_DMA_ERROR_NO_XFER 0x00000080U
#define HAL_DMA_ERROR_NOT_SUPPORTED 0x00000100U

// The channel number sits in CR bits 27:25, so channel 5 is 5 << 25 = 0x0A000000. A bare channel
// number would land in the low control bits instead.
#define DMA_CHANNEL_0 0x00000000U
#define DMA_CHANNEL_1 0x02000000U
#define DMA_CHANNEL_2 0x04000000U
#define DMA_CHANNEL_3 0x06000000U
#define DMA_CHANNEL_4 0x08000000U
#define DMA_CHANNEL_5 0x0A000000U
#define DMA_CHANNEL_6 0x0C000000U
#define DMA_CHANNEL_7 0x0E000000U

// On the STM32F4 only DMA2 can do memory-to-memory transfers, and they need the FIFO and cannot be
// circular.
#define DMA_PERIPH_TO_MEMORY 0x00000000U
#define DMA_MEMORY_TO_PERIPH DMA_SxCR_DIR_0
#define DMA_MEMORY_TO_MEMORY DMA_SxCR_DIR_1

#define DMA_PINC_ENABLE DMA_SxCR_PINC
#define DMA_PINC_DISABLE 0x00000000U
#define DMA_MINC_ENABLE DMA_SxCR_MINC
#define DMA_MINC_DISABLE 0x00000000U

// The peripheral width is also the unit of the transfer counter: 64 bytes moved as words count as
// 16. In direct mode the hardware uses this width on the memory side too.
#define DMA_PDATAALIGN_BYTE 0x00000000U
#define DMA_PDATAALIGN_HALFWORD DMA_SxCR_PSIZE_0
#define DMA_PDATAALIGN_WORD DMA_SxCR_PSIZE_1
#define DMA_MDATAALIGN_BYTE 0x00000000U
#define DMA_MDATAALIGN_HALFWORD DMA_SxCR_MSIZE_0
#define DMA_MDATAALIGN_WORD DMA_SxCR_MSIZE_1

#define DMA_NORMAL 0x00000000U
#define DMA_CIRCULAR DMA_SxCR_CIRC
#define DMA_PFCTRL DMA_SxCR_PFCTRL

#define DMA_PRIORITY_LOW 0x00000000U
#define DMA_PRIORITY_MEDIUM DMA_SxCR_PL_0
#define DMA_PRIORITY_HIGH DMA_SxCR_PL_1
#define DMA_PRIORITY_VERY_HIGH DMA_SxCR_PL

#define DMA_FIFOMODE_DISABLE 0x00000000U
// The register bit disables direct mode, so setting it is what turns the FIFO on.
#define DMA_FIFOMODE_ENABLE DMA_SxFCR_DMDIS

// The FIFO holds four words, so each step is 4 bytes. The threshold must hold a whole number of
// memory bursts: INC4 of words is 16 bytes and needs the full threshold.
#define DMA_FIFO_THRESHOLD_1QUARTERFULL 0x00000000U
#define DMA_FIFO_THRESHOLD_HALFFULL DMA_SxFCR_FTH_0
#define DMA_FIFO_THRESHOLD_3QUARTERSFULL DMA_SxFCR_FTH_1
#define DMA_FIFO_THRESHOLD_FULL DMA_SxFCR_FTH

// Bursts other than single need the FIFO, as direct mode forces single transfers. A burst must not
// cross a 1 KB address boundary.
#define DMA_MBURST_SINGLE 0x00000000U
#define DMA_MBURST_INC4 DMA_SxCR_MBURST_0
#define DMA_MBURST_INC8 DMA_SxCR_MBURST_1
#define DMA_MBURST_INC16 DMA_SxCR_MBURST
#define DMA_PBURST_SINGLE 0x00000000U
#define DMA_PBURST_INC4 DMA_SxCR_PBURST_0
#define DMA_PBURST_INC8 DMA_SxCR_PBURST_1
#define DMA_PBURST_INC16 DMA_SxCR_PBURST

#define DMA_IT_TC DMA_SxCR_TCIE
#define DMA_IT_HT DMA_SxCR_HTIE
#define DMA_IT_TE DMA_SxCR_TEIE
#define DMA_IT_DME DMA_SxCR_DMEIE
// This enable bit lives in FCR, unlike the four above, which are in CR. Do not OR it into a CR
// mask: bit 7 there is part of the transfer direction.
#define DMA_IT_FE 0x00000080U

// Changes only the software state; the stream registers and the lock stay as they are.
#define __HAL_DMA_RESET_HANDLE_STATE(__HANDLE__) ((__HANDLE__)->State = HAL_DMA_STATE_RESET)
#define __HAL_DMA_ENABLE(__HANDLE__) ((__HANDLE__)->Instance->CR |= DMA_SxCR_EN)
// Clearing EN only requests the stop. The bit reads 1 until the transfer in progress ends, so wait
// for 0 before changing the configuration.
#define __HAL_DMA_DISABLE(__HANDLE__) ((__HANDLE__)->Instance->CR &= ~DMA_SxCR_EN)
// Counts the items still to go, not those done: received = programmed length minus this value.
#define __HAL_DMA_GET_COUNTER(__HANDLE__) ((__HANDLE__)->Instance->NDTR)
// The counter has 16 bits and the cast drops the rest: 65535 is the largest length, and 70000
// would become 4464. The stream must be disabled when it is written.
#define __HAL_DMA_SET_COUNTER(__HANDLE__, __COUNTER__) \
  ((__HANDLE__)->Instance->NDTR = (uint16_t)(__COUNTER__))

HAL_StatusTypeDef HAL_DMA_Init(DMA_HandleTypeDef* hdma);
HAL_StatusTypeDef HAL_DMA_DeInit(DMA_HandleTypeDef* hdma);
// DataLength is in items of the peripheral width, not bytes, and both buffers must remain valid
// until the stream has finished.
HAL_StatusTypeDef HAL_DMA_Start(DMA_HandleTypeDef* hdma, uint32_t SrcAddress, uint32_t DstAddress,
                                uint32_t DataLength);
HAL_StatusTypeDef HAL_DMA_Abort(DMA_HandleTypeDef* hdma);
HAL_DMA_StateTypeDef HAL_DMA_GetState(DMA_HandleTypeDef* hdma);
uint32_t HAL_DMA_GetError(DMA_HandleTypeDef* hdma);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_DMA_H
