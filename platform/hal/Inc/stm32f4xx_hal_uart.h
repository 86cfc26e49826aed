// UART on the USARTs, asynchronous mode: configuration and polled transfers.
#ifndef STM32F4XX_HAL_UART_H
#define STM32F4XX_HAL_UART_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"
#include "stm32f4xx_hal_dma.h"
#include "stm32f4xx_hal_uart_calc.h"

typedef struct {
  uint32_t BaudRate;      // bits per second
  uint32_t WordLength;    // UART_WORDLENGTH_8B / 9B (parity bit included)
  uint32_t StopBits;      // UART_STOPBITS_1 / 2
  uint32_t Parity;        // UART_PARITY_NONE / EVEN / ODD
  uint32_t Mode;          // UART_MODE_RX / TX / TX_RX
  uint32_t HwFlowCtl;     // UART_HWCONTROL_*
  uint32_t OverSampling;  // UART_OVERSAMPLING_16 / 8
} UART_InitTypeDef;

// gState covers the handle and transmission, RxState reception. Bit 5 set:
// initialised; bits 1:0 of the BUSY states: Tx, Rx in progress.
typedef enum {
  HAL_UART_STATE_RESET = 0x00U,
  HAL_UART_STATE_READY = 0x20U,
  HAL_UART_STATE_BUSY = 0x24U,
  HAL_UART_STATE_BUSY_TX = 0x21U,
  HAL_UART_STATE_BUSY_RX = 0x22U,
  HAL_UART_STATE_BUSY_TX_RX = 0x23U,
  HAL_UART_STATE_TIMEOUT = 0xA0U,
  HAL_UART_STATE_ERROR = 0xE0U
} HAL_UART_StateTypeDef;

typedef struct __UART_HandleTypeDef {
  USART_TypeDef* Instance;
  UART_InitTypeDef Init;
  const uint8_t* pTxBuffPtr;
  uint16_t TxXferSize;
  __IO uint16_t TxXferCount;
  uint8_t* pRxBuffPtr;
  uint16_t RxXferSize;
  __IO uint16_t RxXferCount;
  DMA_HandleTypeDef* hdmatx;
  DMA_HandleTypeDef* hdmarx;
  HAL_LockTypeDef Lock;
  __IO HAL_UART_StateTypeDef gState;
  __IO HAL_UART_StateTypeDef RxState;
  __IO uint32_t ErrorCode;
} UART_HandleTypeDef;

#define HAL_UART_ERROR_NONE 0x00000000U
#define HAL_UART_ERROR_PE 0x00000001U
#define HAL_UART_ERROR_NE 0x00000002U
#define HAL_UART_ERROR_FE 0x00000004U
#define HAL_UART_ERROR_ORE 0x00000008U
#define HAL_UART_ERROR_DMA 0x00000010U

#define UART_WORDLENGTH_8B 0x00000000U
#define UART_WORDLENGTH_9B ((uint32_t)USART_CR1_M)

#define UART_STOPBITS_1 0x00000000U
#define UART_STOPBITS_2 ((uint32_t)USART_CR2_STOP_1)

#define UART_PARITY_NONE 0x00000000U
#define UART_PARITY_EVEN ((uint32_t)USART_CR1_PCE)
#define UART_PARITY_ODD ((uint32_t)(USART_CR1_PCE | USART_CR1_PS))

#define UART_HWCONTROL_NONE 0x00000000U
#define UART_HWCONTROL_RTS ((uint32_t)USART_CR3_RTSE)
#define UART_HWCONTROL_CTS ((uint32_t)USART_CR3_CTSE)
#define UART_HWCONTROL_RTS_CTS ((uint32_t)(USART_CR3_RTSE | USART_CR3_CTSE))

#define UART_MODE_RX ((uint32_t)USART_CR1_RE)
#define UART_MODE_TX ((uint32_t)USART_CR1_TE)
#define UART_MODE_TX_RX ((uint32_t)(USART_CR1_TE | USART_CR1_RE))

#define UART_STATE_DISABLE 0x00000000U
#define UART_STATE_ENABLE ((uint32_t)USART_CR1_UE)

#define UART_OVERSAMPLING_16 0x00000000U
#define UART_OVERSAMPLING_8 ((uint32_t)USART_CR1_OVER8)

#define UART_FLAG_CTS ((uint32_t)USART_SR_CTS)
#define UART_FLAG_LBD ((uint32_t)USART_SR_LBD)
#define UART_FLAG_TXE ((uint32_t)USART_SR_TXE)
#define UART_FLAG_TC ((uint32_t)USART_SR_TC)
#define UART_FLAG_RXNE ((uint32_t)USART_SR_RXNE)
#define UART_FLAG_IDLE ((uint32_t)USART_SR_IDLE)
#define UART_FLAG_ORE ((uint32_t)USART_SR_ORE)
#define UART_FLAG_NE ((uint32_t)USART_SR_NE)
#define UART_FLAG_FE ((uint32_t)USART_SR_FE)
#define UART_FLAG_PE ((uint32_t)USART_SR_PE)

// Interrupt word: control register (1 CR1, 2 CR2, 3 CR3) in bits 31:28,
// enable bit in bits 15:0.
#define UART_CR1_REG_INDEX 1U
#define UART_CR2_REG_INDEX 2U
#define UART_CR3_REG_INDEX 3U
#define UART_IT_MASK 0x0000FFFFU
#define UART_IT_PE ((uint32_t)(UART_CR1_REG_INDEX << 28U | USART_CR1_PEIE))
#define UART_IT_TXE ((uint32_t)(UART_CR1_REG_INDEX << 28U | USART_CR1_TXEIE))
#define UART_IT_TC ((uint32_t)(UART_CR1_REG_INDEX << 28U | USART_CR1_TCIE))
#define UART_IT_RXNE ((uint32_t)(UART_CR1_REG_INDEX << 28U | USART_CR1_RXNEIE))
#define UART_IT_IDLE ((uint32_t)(UART_CR1_REG_INDEX << 28U | USART_CR1_IDLEIE))
#define UART_IT_LBD ((uint32_t)(UART_CR2_REG_INDEX << 28U | USART_CR2_LBDIE))
#define UART_IT_CTS ((uint32_t)(UART_CR3_REG_INDEX << 28U | USART_CR3_CTSIE))
#define UART_IT_ERR ((uint32_t)(UART_CR3_REG_INDEX << 28U | USART_CR3_EIE))

#define __HAL_UART_RESET_HANDLE_STATE(__HANDLE__) \
  do {                                            \
    (__HANDLE__)->gState = HAL_UART_STATE_RESET;  \
    (__HANDLE__)->RxState = HAL_UART_STATE_RESET; \
  } while (0U)

#define __HAL_UART_FLUSH_DRREGISTER(__HANDLE__) ((void)(__HANDLE__)->Instance->DR)
#define __HAL_UART_GET_FLAG(__HANDLE__, __FLAG__) \
  (((__HANDLE__)->Instance->SR & (__FLAG__)) == (__FLAG__))
// Only CTS, LBD, TC and RXNE clear by writing 0; the other bits ignore writes.
#define __HAL_UART_CLEAR_FLAG(__HANDLE__, __FLAG__) ((__HANDLE__)->Instance->SR = ~(__FLAG__))
// PE, FE, NE, ORE and IDLE clear by an SR read followed by a DR read.
#define __HAL_UART_CLEAR_PEFLAG(__HANDLE__) \
  do {                                      \
    __IO uint32_t tmpreg = 0x00U;           \
    tmpreg = (__HANDLE__)->Instance->SR;    \
    tmpreg = (__HANDLE__)->Instance->DR;    \
    UNUSED(tmpreg);                         \
  } while (0U)
#define __HAL_UART_CLEAR_FEFLAG(__HANDLE__) __HAL_UART_CLEAR_PEFLAG(__HANDLE__)
#define __HAL_UART_CLEAR_NEFLAG(__HANDLE__) __HAL_UART_CLEAR_PEFLAG(__HANDLE__)
#define __HAL_UART_CLEAR_OREFLAG(__HANDLE__) __HAL_UART_CLEAR_PEFLAG(__HANDLE__)
#define __HAL_UART_CLEAR_IDLEFLAG(__HANDLE__) __HAL_UART_CLEAR_PEFLAG(__HANDLE__)

#define UART_IT_REG(__HANDLE__, __INTERRUPT__)                                         \
  (*((((__INTERRUPT__) >> 28U) == UART_CR1_REG_INDEX)   ? &(__HANDLE__)->Instance->CR1 \
     : (((__INTERRUPT__) >> 28U) == UART_CR2_REG_INDEX) ? &(__HANDLE__)->Instance->CR2 \
                                                        : &(__HANDLE__)->Instance->CR3))
#define __HAL_UART_ENABLE_IT(__HANDLE__, __INTERRUPT__) \
  (UART_IT_REG((__HANDLE__), (__INTERRUPT__)) |= ((__INTERRUPT__)&UART_IT_MASK))
#define __HAL_UART_DISABLE_IT(__HANDLE__, __INTERRUPT__) \
  (UART_IT_REG((__HANDLE__), (__INTERRUPT__)) &= ~((__INTERRUPT__)&UART_IT_MASK))
#define __HAL_UART_GET_IT_SOURCE(__HANDLE__, __IT__) \
  (UART_IT_REG((__HANDLE__), (__IT__)) & ((__IT__)&UART_IT_MASK))

#define __HAL_UART_ENABLE(__HANDLE__) ((__HANDLE__)->Instance->CR1 |= USART_CR1_UE)
#define __HAL_UART_DISABLE(__HANDLE__) ((__HANDLE__)->Instance->CR1 &= ~USART_CR1_UE)

#define IS_UART_BAUDRATE(BAUDRATE) ((BAUDRATE) <= 10500000U)

HAL_StatusTypeDef HAL_UART_Init(UART_HandleTypeDef* huart);
HAL_StatusTypeDef HAL_UART_DeInit(UART_HandleTypeDef* huart);
void HAL_UART_MspInit(UART_HandleTypeDef* huart);
void HAL_UART_MspDeInit(UART_HandleTypeDef* huart);

HAL_StatusTypeDef HAL_UART_Transmit(UART_HandleTypeDef* huart, const uint8_t* pData, uint16_t Size,
                                    uint32_t Timeout);
HAL_StatusTypeDef HAL_UART_Receive(UART_HandleTypeDef* huart, uint8_t* pData, uint16_t Size,
                                   uint32_t Timeout);

HAL_UART_StateTypeDef HAL_UART_GetState(UART_HandleTypeDef* huart);
uint32_t HAL_UART_GetError(UART_HandleTypeDef* huart);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_UART_H
