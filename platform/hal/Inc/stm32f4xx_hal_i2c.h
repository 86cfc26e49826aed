// I2C bus, master mode with 7-bit addresses: configuration and polled
// transfers.
#ifndef STM32F4XX_HAL_I2C_H
#define STM32F4XX_HAL_I2C_H

#ifdef __cplusplus
extern "C" {
#endif

#include "stm32f4xx_hal_def.h"
#include "stm32f4xx_hal_dma.h"
#include "stm32f4xx_hal_i2c_calc.h"

typedef struct {
  uint32_t ClockSpeed;       // SCL in Hz, up to 400000
  uint32_t DutyCycle;        // I2C_DUTYCYCLE_2 / 16_9 (fast mode)
  uint32_t OwnAddress1;      // own address, already shifted for 7-bit (bits 7:1)
  uint32_t AddressingMode;   // I2C_ADDRESSINGMODE_7BIT / 10BIT
  uint32_t DualAddressMode;  // I2C_DUALADDRESS_DISABLE / ENABLE
  uint32_t OwnAddress2;      // second 7-bit address (bits 7:1)
  uint32_t GeneralCallMode;  // I2C_GENERALCALL_DISABLE / ENABLE
  uint32_t NoStretchMode;    // I2C_NOSTRETCH_DISABLE / ENABLE
} I2C_InitTypeDef;

// Bit 5 set: initialised; bits 1:0 of the BUSY states: Tx, Rx in progress.
typedef enum {
  HAL_I2C_STATE_RESET = 0x00U,
  HAL_I2C_STATE_READY = 0x20U,
  HAL_I2C_STATE_BUSY = 0x24U,
  HAL_I2C_STATE_BUSY_TX = 0x21U,
  HAL_I2C_STATE_BUSY_RX = 0x22U,
  HAL_I2C_STATE_LISTEN = 0x28U,
  HAL_I2C_STATE_BUSY_TX_LISTEN = 0x29U,
  HAL_I2C_STATE_BUSY_RX_LISTEN = 0x2AU,
  HAL_I2C_STATE_ABORT = 0x60U,
  HAL_I2C_STATE_TIMEOUT = 0xA0U,
  HAL_I2C_STATE_ERROR = 0xE0U
} HAL_I2C_StateTypeDef;

typedef enum {
  HAL_I2C_MODE_NONE = 0x00U,
  HAL_I2C_MODE_MASTER = 0x10U,
  HAL_I2C_MODE_SLAVE = 0x20U,
  HAL_I2C_MODE_MEM = 0x40U
} HAL_I2C_ModeTypeDef;

typedef struct __I2C_HandleTypeDef {
  I2C_TypeDef* Instance;
  I2C_InitTypeDef Init;
  uint8_t* pBuffPtr;
  uint16_t XferSize;
  __IO uint16_t XferCount;
  __IO uint32_t XferOptions;
  __IO uint32_t PreviousState;
  DMA_HandleTypeDef* hdmatx;
  DMA_HandleTypeDef* hdmarx;
  HAL_LockTypeDef Lock;
  __IO HAL_I2C_StateTypeDef State;
  __IO HAL_I2C_ModeTypeDef Mode;
  __IO uint32_t ErrorCode;
  __IO uint32_t Devaddress;
  __IO uint32_t Memaddress;
  __IO uint32_t MemaddSize;
  __IO uint32_t EventCount;
} I2C_HandleTypeDef;

#define I2C_STATE_NONE ((uint32_t)(HAL_I2C_MODE_NONE))

#define HAL_I2C_ERROR_NONE 0x00000000U
#define HAL_I2C_ERROR_BERR 0x00000001U
#define HAL_I2C_ERROR_ARLO 0x00000002U
#define HAL_I2C_ERROR_AF 0x00000004U
#define HAL_I2C_ERROR_OVR 0x00000008U
#define HAL_I2C_ERROR_DMA 0x00000010U
#define HAL_I2C_ERROR_TIMEOUT 0x00000020U
#define HAL_I2C_ERROR_SIZE 0x00000040U
#define HAL_I2C_ERROR_DMA_PARAM 0x00000080U
#define HAL_I2C_WRONG_START 0x00000200U

#define I2C_DUTYCYCLE_2 0x00000000U
#define I2C_DUTYCYCLE_16_9 I2C_CCR_DUTY

// OAR1 bit 14 must be kept at 1 by software.
#define I2C_ADDRESSINGMODE_7BIT 0x00004000U
#define I2C_ADDRESSINGMODE_10BIT (I2C_OAR1_ADDMODE | 0x00004000U)

#define I2C_DUALADDRESS_DISABLE 0x00000000U
#define I2C_DUALADDRESS_ENABLE I2C_OAR2_ENDUAL

#define I2C_GENERALCALL_DISABLE 0x00000000U
#define I2C_GENERALCALL_ENABLE I2C_CR1_ENGC

#define I2C_NOSTRETCH_DISABLE 0x00000000U
#define I2C_NOSTRETCH_ENABLE I2C_CR1_NOSTRETCH

#define I2C_MEMADD_SIZE_8BIT 0x00000001U
#define I2C_MEMADD_SIZE_16BIT 0x00000010U

#define I2C_IT_BUF I2C_CR2_ITBUFEN
#define I2C_IT_EVT I2C_CR2_ITEVTEN
#define I2C_IT_ERR I2C_CR2_ITERREN

// Flags: register in bits 23:16 (1 SR1, 2 SR2), bit in 15:0.
#define I2C_FLAG_MASK 0x0000FFFFU
#define I2C_FLAG_SMBALERT (0x00010000U | I2C_SR1_SMBALERT)
#define I2C_FLAG_TIMEOUT (0x00010000U | I2C_SR1_TIMEOUT)
#define I2C_FLAG_PECERR (0x00010000U | I2C_SR1_PECERR)
#define I2C_FLAG_OVR (0x00010000U | I2C_SR1_OVR)
#define I2C_FLAG_AF (0x00010000U | I2C_SR1_AF)
#define I2C_FLAG_ARLO (0x00010000U | I2C_SR1_ARLO)
#define I2C_FLAG_BERR (0x00010000U | I2C_SR1_BERR)
#define I2C_FLAG_TXE (0x00010000U | I2C_SR1_TXE)
#define I2C_FLAG_RXNE (0x00010000U | I2C_SR1_RXNE)
#define I2C_FLAG_STOPF (0x00010000U | I2C_SR1_STOPF)
#define I2C_FLAG_ADD10 (0x00010000U | I2C_SR1_ADD10)
#define I2C_FLAG_BTF (0x00010000U | I2C_SR1_BTF)
#define I2C_FLAG_ADDR (0x00010000U | I2C_SR1_ADDR)
#define I2C_FLAG_SB (0x00010000U | I2C_SR1_SB)
#define I2C_FLAG_DUALF (0x00100000U | I2C_SR2_DUALF)
#define I2C_FLAG_GENCALL (0x00100000U | I2C_SR2_GENCALL)
#define I2C_FLAG_TRA (0x00100000U | I2C_SR2_TRA)
#define I2C_FLAG_BUSY (0x00100000U | I2C_SR2_BUSY)
#define I2C_FLAG_MSL (0x00100000U | I2C_SR2_MSL)

#define __HAL_I2C_RESET_HANDLE_STATE(__HANDLE__) ((__HANDLE__)->State = HAL_I2C_STATE_RESET)
#define __HAL_I2C_ENABLE_IT(__HANDLE__, __INTERRUPT__) \
  SET_BIT((__HANDLE__)->Instance->CR2, (__INTERRUPT__))
#define __HAL_I2C_DISABLE_IT(__HANDLE__, __INTERRUPT__) \
  CLEAR_BIT((__HANDLE__)->Instance->CR2, (__INTERRUPT__))
#define __HAL_I2C_GET_IT_SOURCE(__HANDLE__, __INTERRUPT__) \
  ((((__HANDLE__)->Instance->CR2 & (__INTERRUPT__)) == (__INTERRUPT__)) ? 1U : 0U)
#define I2C_FLAG_REG(__HANDLE__, __FLAG__)                                \
  (((((__FLAG__) >> 16U) & 0xFFU) == 0x01U) ? (__HANDLE__)->Instance->SR1 \
                                            : (__HANDLE__)->Instance->SR2)
#define __HAL_I2C_GET_FLAG(__HANDLE__, __FLAG__)                             \
  (((I2C_FLAG_REG((__HANDLE__), (__FLAG__)) & ((__FLAG__)&I2C_FLAG_MASK)) == \
    ((__FLAG__)&I2C_FLAG_MASK))                                              \
       ? 1U                                                                  \
       : 0U)
// SR1 error flags clear by writing 0; the others ignore it.
#define __HAL_I2C_CLEAR_FLAG(__HANDLE__, __FLAG__) \
  ((__HANDLE__)->Instance->SR1 = ~((__FLAG__)&I2C_FLAG_MASK))
// ADDR clears by reading SR1 then SR2.
#define __HAL_I2C_CLEAR_ADDRFLAG(__HANDLE__) \
  do {                                       \
    __IO uint32_t tmpreg = 0x00U;            \
    tmpreg = (__HANDLE__)->Instance->SR1;    \
    tmpreg = (__HANDLE__)->Instance->SR2;    \
    UNUSED(tmpreg);                          \
  } while (0U)
// STOPF clears by reading SR1 then writing CR1.
#define __HAL_I2C_CLEAR_STOPFLAG(__HANDLE__)          \
  do {                                                \
    __IO uint32_t tmpreg = 0x00U;                     \
    tmpreg = (__HANDLE__)->Instance->SR1;             \
    SET_BIT((__HANDLE__)->Instance->CR1, I2C_CR1_PE); \
    UNUSED(tmpreg);                                   \
  } while (0U)
#define __HAL_I2C_ENABLE(__HANDLE__) SET_BIT((__HANDLE__)->Instance->CR1, I2C_CR1_PE)
#define __HAL_I2C_DISABLE(__HANDLE__) CLEAR_BIT((__HANDLE__)->Instance->CR1, I2C_CR1_PE)

#define I2C_TIMEOUT_BUSY_FLAG 25U  // ms for a busy bus to become free

// 7-bit address on the bus: bits 7:1, R/W in bit 0.
#define I2C_7BIT_ADD_WRITE(__ADDRESS__) ((uint8_t)((__ADDRESS__) & (uint8_t)(~I2C_OAR1_ADD0)))
#define I2C_7BIT_ADD_READ(__ADDRESS__) ((uint8_t)((__ADDRESS__) | I2C_OAR1_ADD0))

HAL_StatusTypeDef HAL_I2C_Init(I2C_HandleTypeDef* hi2c);
HAL_StatusTypeDef HAL_I2C_DeInit(I2C_HandleTypeDef* hi2c);
void HAL_I2C_MspInit(I2C_HandleTypeDef* hi2c);
void HAL_I2C_MspDeInit(I2C_HandleTypeDef* hi2c);

HAL_StatusTypeDef HAL_I2C_Master_Transmit(I2C_HandleTypeDef* hi2c, uint16_t DevAddress,
                                          uint8_t* pData, uint16_t Size, uint32_t Timeout);
HAL_StatusTypeDef HAL_I2C_Master_Receive(I2C_HandleTypeDef* hi2c, uint16_t DevAddress,
                                         uint8_t* pData, uint16_t Size, uint32_t Timeout);
HAL_StatusTypeDef HAL_I2C_IsDeviceReady(I2C_HandleTypeDef* hi2c, uint16_t DevAddress,
                                        uint32_t Trials, uint32_t Timeout);

HAL_I2C_StateTypeDef HAL_I2C_GetState(I2C_HandleTypeDef* hi2c);
HAL_I2C_ModeTypeDef HAL_I2C_GetMode(I2C_HandleTypeDef* hi2c);
uint32_t HAL_I2C_GetError(I2C_HandleTypeDef* hi2c);

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_I2C_H
