// STM32F411xE device header: interrupt numbers, core configuration,
// peripheral register blocks, memory map, instances and register fields
// (reference manual RM0383, datasheet DS10314).
//
// Register fields come as NAME_Pos (bit position), NAME_Msk (mask in place)
// and NAME (= NAME_Msk); multi-bit fields also have NAME_0 .. NAME_n for
// their single bits. Include it through stm32f4xx.h.
#ifndef STM32F411XE_H
#define STM32F411XE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// Interrupt numbers: core exceptions negative, device interrupts from 0
// ---------------------------------------------------------------------------
typedef enum {
  NonMaskableInt_IRQn = -14,
  HardFault_IRQn = -13,
  MemoryManagement_IRQn = -12,
  BusFault_IRQn = -11,
  UsageFault_IRQn = -10,
  SVCall_IRQn = -5,
  DebugMonitor_IRQn = -4,
  PendSV_IRQn = -2,
  SysTick_IRQn = -1,
  WWDG_IRQn = 0,
  PVD_IRQn = 1,
  TAMP_STAMP_IRQn = 2,
  RTC_WKUP_IRQn = 3,
  FLASH_IRQn = 4,
  RCC_IRQn = 5,
  EXTI0_IRQn = 6,
  EXTI1_IRQn = 7,
  EXTI2_IRQn = 8,
  EXTI3_IRQn = 9,
  EXTI4_IRQn = 10,
  DMA1_Stream0_IRQn = 11,
  DMA1_Stream1_IRQn = 12,
  DMA1_Stream2_IRQn = 13,
  DMA1_Stream3_IRQn = 14,
  DMA1_Stream4_IRQn = 15,
  DMA1_Stream5_IRQn = 16,
  DMA1_Stream6_IRQn = 17,
  ADC_IRQn = 18,
  EXTI9_5_IRQn = 23,
  TIM1_BRK_TIM9_IRQn = 24,
  TIM1_UP_TIM10_IRQn = 25,
  TIM1_TRG_COM_TIM11_IRQn = 26,
  TIM1_CC_IRQn = 27,
  TIM2_IRQn = 28,
  TIM3_IRQn = 29,
  TIM4_IRQn = 30,
  I2C1_EV_IRQn = 31,
  I2C1_ER_IRQn = 32,
  I2C2_EV_IRQn = 33,
  I2C2_ER_IRQn = 34,
  SPI1_IRQn = 35,
  SPI2_IRQn = 36,
  USART1_IRQn = 37,
  USART2_IRQn = 38,
  EXTI15_10_IRQn = 40,
  RTC_Alarm_IRQn = 41,
  OTG_FS_WKUP_IRQn = 42,
  DMA1_Stream7_IRQn = 47,
  SDIO_IRQn = 49,
  TIM5_IRQn = 50,
  SPI3_IRQn = 51,
  DMA2_Stream0_IRQn = 56,
  DMA2_Stream1_IRQn = 57,
  DMA2_Stream2_IRQn = 58,
  DMA2_Stream3_IRQn = 59,
  DMA2_Stream4_IRQn = 60,
  OTG_FS_IRQn = 67,
  DMA2_Stream5_IRQn = 68,
  DMA2_Stream6_IRQn = 69,
  DMA2_Stream7_IRQn = 70,
  USART6_IRQn = 71,
  I2C3_EV_IRQn = 72,
  I2C3_ER_IRQn = 73,
  FPU_IRQn = 81,
  SPI4_IRQn = 84,
  SPI5_IRQn = 85
} IRQn_Type;

// Number of device interrupt vectors (0 .. 85).
#define STM32F411_IRQ_COUNT 86U

// ---------------------------------------------------------------------------
// Core configuration
// ---------------------------------------------------------------------------
#define __CM4_REV 0x0001U  // r0p1
#define __MPU_PRESENT 1U
#define __NVIC_PRIO_BITS 4U
#define __Vendor_SysTickConfig 0U
#define __FPU_PRESENT 1U

#include "core_cm4.h"
#include "system_stm32f4xx.h"

// ---------------------------------------------------------------------------
// Peripheral register blocks (offsets from the peripheral's base)
// ---------------------------------------------------------------------------

// ADC
typedef struct {
  __IO uint32_t SR;     // 0x00 status
  __IO uint32_t CR1;    // 0x04 control 1
  __IO uint32_t CR2;    // 0x08 control 2
  __IO uint32_t SMPR1;  // 0x0C sample time, channels 10..18
  __IO uint32_t SMPR2;  // 0x10 sample time, channels 0..9
  __IO uint32_t JOFR1;  // 0x14 injected channel data offsets
  __IO uint32_t JOFR2;  // 0x18
  __IO uint32_t JOFR3;  // 0x1C
  __IO uint32_t JOFR4;  // 0x20
  __IO uint32_t HTR;    // 0x24 watchdog high threshold
  __IO uint32_t LTR;    // 0x28 watchdog low threshold
  __IO uint32_t SQR1;   // 0x2C regular sequence 1
  __IO uint32_t SQR2;   // 0x30 regular sequence 2
  __IO uint32_t SQR3;   // 0x34 regular sequence 3
  __IO uint32_t JSQR;   // 0x38 injected sequence
  __IO uint32_t JDR1;   // 0x3C injected data
  __IO uint32_t JDR2;   // 0x40
  __IO uint32_t JDR3;   // 0x44
  __IO uint32_t JDR4;   // 0x48
  __IO uint32_t DR;     // 0x4C regular data
} ADC_TypeDef;

// ADC common registers (ADC1 base + 0x300). One ADC on this chip: CSR and
// CDR cover ADC1 only.
typedef struct {
  __IO uint32_t CSR;  // 0x00 common status
  __IO uint32_t CCR;  // 0x04 common control
  __IO uint32_t CDR;  // 0x08 common regular data (dual/triple modes)
} ADC_Common_TypeDef;

// CRC calculation unit
typedef struct {
  __IO uint32_t DR;    // 0x00 data
  __IO uint8_t IDR;    // 0x04 independent data
  uint8_t RESERVED0;   // 0x05
  uint16_t RESERVED1;  // 0x06
  __IO uint32_t CR;    // 0x08 control
} CRC_TypeDef;

// MCU debug component
typedef struct {
  __IO uint32_t IDCODE;  // 0x00 device and revision identifiers
  __IO uint32_t CR;      // 0x04 low-power debug configuration
  __IO uint32_t APB1FZ;  // 0x08 APB1 freeze while halted
  __IO uint32_t APB2FZ;  // 0x0C APB2 freeze while halted
} DBGMCU_TypeDef;

// DMA stream (8 per controller at controller base + 0x10 + 0x18 * n)
typedef struct {
  __IO uint32_t CR;    // 0x00 configuration
  __IO uint32_t NDTR;  // 0x04 number of data items
  __IO uint32_t PAR;   // 0x08 peripheral address
  __IO uint32_t M0AR;  // 0x0C memory 0 address
  __IO uint32_t M1AR;  // 0x10 memory 1 address (double buffer)
  __IO uint32_t FCR;   // 0x14 FIFO control
} DMA_Stream_TypeDef;

// DMA controller interrupt flags
typedef struct {
  __IO uint32_t LISR;   // 0x00 streams 0..3 status
  __IO uint32_t HISR;   // 0x04 streams 4..7 status
  __IO uint32_t LIFCR;  // 0x08 streams 0..3 flag clear
  __IO uint32_t HIFCR;  // 0x0C streams 4..7 flag clear
} DMA_TypeDef;

// External interrupt/event controller
typedef struct {
  __IO uint32_t IMR;    // 0x00 interrupt mask
  __IO uint32_t EMR;    // 0x04 event mask
  __IO uint32_t RTSR;   // 0x08 rising trigger selection
  __IO uint32_t FTSR;   // 0x0C falling trigger selection
  __IO uint32_t SWIER;  // 0x10 software interrupt event
  __IO uint32_t PR;     // 0x14 pending (write 1 to clear)
} EXTI_TypeDef;

// Flash interface
typedef struct {
  __IO uint32_t ACR;      // 0x00 access control
  __IO uint32_t KEYR;     // 0x04 key
  __IO uint32_t OPTKEYR;  // 0x08 option key
  __IO uint32_t SR;       // 0x0C status
  __IO uint32_t CR;       // 0x10 control
  __IO uint32_t OPTCR;    // 0x14 option control
} FLASH_TypeDef;

// General-purpose I/O port
typedef struct {
  __IO uint32_t MODER;    // 0x00 mode, 2 bits per pin
  __IO uint32_t OTYPER;   // 0x04 output type, 1 bit per pin
  __IO uint32_t OSPEEDR;  // 0x08 output speed, 2 bits per pin
  __IO uint32_t PUPDR;    // 0x0C pull-up/pull-down, 2 bits per pin
  __IO uint32_t IDR;      // 0x10 input data
  __IO uint32_t ODR;      // 0x14 output data
  __IO uint32_t BSRR;     // 0x18 bit set (15:0) / reset (31:16)
  __IO uint32_t LCKR;     // 0x1C configuration lock
  __IO uint32_t AFR[2];   // 0x20 alternate function: [0] AFRL pins 0..7, [1] AFRH pins 8..15
} GPIO_TypeDef;

// System configuration controller
typedef struct {
  __IO uint32_t MEMRMP;     // 0x00 memory remap
  __IO uint32_t PMC;        // 0x04 peripheral mode configuration
  __IO uint32_t EXTICR[4];  // 0x08 EXTI line sources: [0] lines 0..3 ... [3] lines 12..15
  uint32_t RESERVED[2];     // 0x18
  __IO uint32_t CMPCR;      // 0x20 compensation cell control
} SYSCFG_TypeDef;

// I2C
typedef struct {
  __IO uint32_t CR1;    // 0x00 control 1
  __IO uint32_t CR2;    // 0x04 control 2
  __IO uint32_t OAR1;   // 0x08 own address 1
  __IO uint32_t OAR2;   // 0x0C own address 2
  __IO uint32_t DR;     // 0x10 data
  __IO uint32_t SR1;    // 0x14 status 1
  __IO uint32_t SR2;    // 0x18 status 2
  __IO uint32_t CCR;    // 0x1C clock control
  __IO uint32_t TRISE;  // 0x20 rise time
  __IO uint32_t FLTR;   // 0x24 noise filter
} I2C_TypeDef;

// Independent watchdog
typedef struct {
  __IO uint32_t KR;   // 0x00 key
  __IO uint32_t PR;   // 0x04 prescaler
  __IO uint32_t RLR;  // 0x08 reload
  __IO uint32_t SR;   // 0x0C status
} IWDG_TypeDef;

// Power controller
typedef struct {
  __IO uint32_t CR;   // 0x00 control
  __IO uint32_t CSR;  // 0x04 control/status
} PWR_TypeDef;

// Reset and clock control
typedef struct {
  __IO uint32_t CR;          // 0x00 clock control
  __IO uint32_t PLLCFGR;     // 0x04 main PLL configuration
  __IO uint32_t CFGR;        // 0x08 clock configuration
  __IO uint32_t CIR;         // 0x0C clock interrupt
  __IO uint32_t AHB1RSTR;    // 0x10 AHB1 peripheral reset
  __IO uint32_t AHB2RSTR;    // 0x14 AHB2 peripheral reset
  uint32_t RESERVED0[2];     // 0x18
  __IO uint32_t APB1RSTR;    // 0x20 APB1 peripheral reset
  __IO uint32_t APB2RSTR;    // 0x24 APB2 peripheral reset
  uint32_t RESERVED1[2];     // 0x28
  __IO uint32_t AHB1ENR;     // 0x30 AHB1 peripheral clock enable
  __IO uint32_t AHB2ENR;     // 0x34 AHB2 peripheral clock enable
  uint32_t RESERVED2[2];     // 0x38
  __IO uint32_t APB1ENR;     // 0x40 APB1 peripheral clock enable
  __IO uint32_t APB2ENR;     // 0x44 APB2 peripheral clock enable
  uint32_t RESERVED3[2];     // 0x48
  __IO uint32_t AHB1LPENR;   // 0x50 AHB1 clock enable in sleep mode
  __IO uint32_t AHB2LPENR;   // 0x54 AHB2 clock enable in sleep mode
  uint32_t RESERVED4[2];     // 0x58
  __IO uint32_t APB1LPENR;   // 0x60 APB1 clock enable in sleep mode
  __IO uint32_t APB2LPENR;   // 0x64 APB2 clock enable in sleep mode
  uint32_t RESERVED5[2];     // 0x68
  __IO uint32_t BDCR;        // 0x70 backup domain control
  __IO uint32_t CSR;         // 0x74 clock control and status (reset flags)
  uint32_t RESERVED6[2];     // 0x78
  __IO uint32_t SSCGR;       // 0x80 PLL clock modulation
  __IO uint32_t PLLI2SCFGR;  // 0x84 PLLI2S configuration
  uint32_t RESERVED7[1];     // 0x88
  __IO uint32_t DCKCFGR;     // 0x8C dedicated clocks configuration
} RCC_TypeDef;

// Real-time clock. Full register map; the field definitions further down
// cover the calendar, control, status, prescaler, wakeup and alarm A only.
typedef struct {
  __IO uint32_t TR;        // 0x00 time
  __IO uint32_t DR;        // 0x04 date
  __IO uint32_t CR;        // 0x08 control
  __IO uint32_t ISR;       // 0x0C initialization and status
  __IO uint32_t PRER;      // 0x10 prescaler
  __IO uint32_t WUTR;      // 0x14 wakeup timer
  __IO uint32_t CALIBR;    // 0x18 coarse calibration
  __IO uint32_t ALRMAR;    // 0x1C alarm A
  __IO uint32_t ALRMBR;    // 0x20 alarm B
  __IO uint32_t WPR;       // 0x24 write protection
  __IO uint32_t SSR;       // 0x28 sub second
  __IO uint32_t SHIFTR;    // 0x2C shift control
  __IO uint32_t TSTR;      // 0x30 time stamp time
  __IO uint32_t TSDR;      // 0x34 time stamp date
  __IO uint32_t TSSSR;     // 0x38 time stamp sub second
  __IO uint32_t CALR;      // 0x3C smooth calibration
  __IO uint32_t TAFCR;     // 0x40 tamper and alternate function configuration
  __IO uint32_t ALRMASSR;  // 0x44 alarm A sub second
  __IO uint32_t ALRMBSSR;  // 0x48 alarm B sub second
  uint32_t RESERVED0;      // 0x4C
  __IO uint32_t BKP0R;     // 0x50 backup registers 0..19
  __IO uint32_t BKP1R;
  __IO uint32_t BKP2R;
  __IO uint32_t BKP3R;
  __IO uint32_t BKP4R;
  __IO uint32_t BKP5R;
  __IO uint32_t BKP6R;
  __IO uint32_t BKP7R;
  __IO uint32_t BKP8R;
  __IO uint32_t BKP9R;
  __IO uint32_t BKP10R;
  __IO uint32_t BKP11R;
  __IO uint32_t BKP12R;
  __IO uint32_t BKP13R;
  __IO uint32_t BKP14R;
  __IO uint32_t BKP15R;
  __IO uint32_t BKP16R;
  __IO uint32_t BKP17R;
  __IO uint32_t BKP18R;
  __IO uint32_t BKP19R;  // 0x9C
} RTC_TypeDef;

// SD/SDIO MMC card host interface (register map only, no field definitions)
typedef struct {
  __IO uint32_t POWER;    // 0x00
  __IO uint32_t CLKCR;    // 0x04
  __IO uint32_t ARG;      // 0x08
  __IO uint32_t CMD;      // 0x0C
  __I uint32_t RESPCMD;   // 0x10
  __I uint32_t RESP1;     // 0x14
  __I uint32_t RESP2;     // 0x18
  __I uint32_t RESP3;     // 0x1C
  __I uint32_t RESP4;     // 0x20
  __IO uint32_t DTIMER;   // 0x24
  __IO uint32_t DLEN;     // 0x28
  __IO uint32_t DCTRL;    // 0x2C
  __I uint32_t DCOUNT;    // 0x30
  __I uint32_t STA;       // 0x34
  __IO uint32_t ICR;      // 0x38
  __IO uint32_t MASK;     // 0x3C
  uint32_t RESERVED0[2];  // 0x40
  __I uint32_t FIFOCNT;   // 0x48
  uint32_t RESERVED1[13]; // 0x4C
  __IO uint32_t FIFO;     // 0x80
} SDIO_TypeDef;

// SPI / I2S
typedef struct {
  __IO uint32_t CR1;      // 0x00 control 1 (not used in I2S mode)
  __IO uint32_t CR2;      // 0x04 control 2
  __IO uint32_t SR;       // 0x08 status
  __IO uint32_t DR;       // 0x0C data
  __IO uint32_t CRCPR;    // 0x10 CRC polynomial
  __IO uint32_t RXCRCR;   // 0x14 RX CRC
  __IO uint32_t TXCRCR;   // 0x18 TX CRC
  __IO uint32_t I2SCFGR;  // 0x1C I2S configuration
  __IO uint32_t I2SPR;    // 0x20 I2S prescaler
} SPI_TypeDef;

// Timers: TIM1 (advanced), TIM2..TIM5 (general purpose, TIM2/TIM5 32-bit),
// TIM9..TIM11 (general purpose, 2 or 1 channels). Registers a timer lacks
// read as 0.
typedef struct {
  __IO uint32_t CR1;    // 0x00 control 1
  __IO uint32_t CR2;    // 0x04 control 2
  __IO uint32_t SMCR;   // 0x08 slave mode control
  __IO uint32_t DIER;   // 0x0C DMA/interrupt enable
  __IO uint32_t SR;     // 0x10 status
  __IO uint32_t EGR;    // 0x14 event generation
  __IO uint32_t CCMR1;  // 0x18 capture/compare mode 1
  __IO uint32_t CCMR2;  // 0x1C capture/compare mode 2
  __IO uint32_t CCER;   // 0x20 capture/compare enable
  __IO uint32_t CNT;    // 0x24 counter
  __IO uint32_t PSC;    // 0x28 prescaler
  __IO uint32_t ARR;    // 0x2C auto-reload
  __IO uint32_t RCR;    // 0x30 repetition counter (TIM1)
  __IO uint32_t CCR1;   // 0x34 capture/compare 1
  __IO uint32_t CCR2;   // 0x38 capture/compare 2
  __IO uint32_t CCR3;   // 0x3C capture/compare 3
  __IO uint32_t CCR4;   // 0x40 capture/compare 4
  __IO uint32_t BDTR;   // 0x44 break and dead-time (TIM1)
  __IO uint32_t DCR;    // 0x48 DMA control
  __IO uint32_t DMAR;   // 0x4C DMA address for full transfer
  __IO uint32_t OR;     // 0x50 option (TIM2, TIM5, TIM11)
} TIM_TypeDef;

// USART
typedef struct {
  __IO uint32_t SR;    // 0x00 status
  __IO uint32_t DR;    // 0x04 data
  __IO uint32_t BRR;   // 0x08 baud rate
  __IO uint32_t CR1;   // 0x0C control 1
  __IO uint32_t CR2;   // 0x10 control 2
  __IO uint32_t CR3;   // 0x14 control 3
  __IO uint32_t GTPR;  // 0x18 guard time and prescaler
} USART_TypeDef;

// Window watchdog
typedef struct {
  __IO uint32_t CR;   // 0x00 control
  __IO uint32_t CFR;  // 0x04 configuration
  __IO uint32_t SR;   // 0x08 status
} WWDG_TypeDef;

// Offsets of the registers the firmware and HAL use (all of them are checked
// in tests/target/cmsis_layout.c).
CMSIS_CHECK_OFFSET(FLASH_TypeDef, ACR, 0x00);
CMSIS_CHECK_OFFSET(FLASH_TypeDef, OPTCR, 0x14);
CMSIS_CHECK_OFFSET(PWR_TypeDef, CSR, 0x04);
CMSIS_CHECK_OFFSET(RCC_TypeDef, PLLCFGR, 0x04);
CMSIS_CHECK_OFFSET(RCC_TypeDef, CFGR, 0x08);
CMSIS_CHECK_OFFSET(RCC_TypeDef, AHB1RSTR, 0x10);
CMSIS_CHECK_OFFSET(RCC_TypeDef, APB1RSTR, 0x20);
CMSIS_CHECK_OFFSET(RCC_TypeDef, APB2RSTR, 0x24);
CMSIS_CHECK_OFFSET(RCC_TypeDef, AHB1ENR, 0x30);
CMSIS_CHECK_OFFSET(RCC_TypeDef, APB1ENR, 0x40);
CMSIS_CHECK_OFFSET(RCC_TypeDef, APB2ENR, 0x44);
CMSIS_CHECK_OFFSET(RCC_TypeDef, AHB1LPENR, 0x50);
CMSIS_CHECK_OFFSET(RCC_TypeDef, APB1LPENR, 0x60);
CMSIS_CHECK_OFFSET(RCC_TypeDef, BDCR, 0x70);
CMSIS_CHECK_OFFSET(RCC_TypeDef, CSR, 0x74);
CMSIS_CHECK_OFFSET(RCC_TypeDef, SSCGR, 0x80);
CMSIS_CHECK_OFFSET(RCC_TypeDef, PLLI2SCFGR, 0x84);
CMSIS_CHECK_OFFSET(RCC_TypeDef, DCKCFGR, 0x8C);
CMSIS_CHECK_OFFSET(GPIO_TypeDef, IDR, 0x10);
CMSIS_CHECK_OFFSET(GPIO_TypeDef, BSRR, 0x18);
CMSIS_CHECK_OFFSET(GPIO_TypeDef, AFR, 0x20);
CMSIS_CHECK_OFFSET(SYSCFG_TypeDef, EXTICR, 0x08);
CMSIS_CHECK_OFFSET(SYSCFG_TypeDef, CMPCR, 0x20);
CMSIS_CHECK_OFFSET(EXTI_TypeDef, PR, 0x14);
CMSIS_CHECK_OFFSET(USART_TypeDef, BRR, 0x08);
CMSIS_CHECK_OFFSET(USART_TypeDef, CR3, 0x14);
CMSIS_CHECK_OFFSET(USART_TypeDef, GTPR, 0x18);
CMSIS_CHECK_OFFSET(I2C_TypeDef, SR1, 0x14);
CMSIS_CHECK_OFFSET(I2C_TypeDef, FLTR, 0x24);
CMSIS_CHECK_OFFSET(TIM_TypeDef, CNT, 0x24);
CMSIS_CHECK_OFFSET(TIM_TypeDef, ARR, 0x2C);
CMSIS_CHECK_OFFSET(TIM_TypeDef, CCR1, 0x34);
CMSIS_CHECK_OFFSET(TIM_TypeDef, OR, 0x50);
CMSIS_CHECK_OFFSET(DMA_Stream_TypeDef, FCR, 0x14);
CMSIS_CHECK_OFFSET(CRC_TypeDef, CR, 0x08);
CMSIS_CHECK_OFFSET(ADC_TypeDef, DR, 0x4C);
CMSIS_CHECK_OFFSET(RTC_TypeDef, BKP0R, 0x50);
CMSIS_CHECK_OFFSET(SDIO_TypeDef, FIFO, 0x80);

// ---------------------------------------------------------------------------
// Memory map
// ---------------------------------------------------------------------------
#define FLASH_BASE 0x08000000UL      // main flash, 512 KB, sectors 0..7
#define FLASH_END 0x0807FFFFUL
#define FLASH_OTP_BASE 0x1FFF7800UL  // one-time programmable area, 528 bytes
#define FLASH_OTP_END 0x1FFF7A0FUL
#define SRAM1_BASE 0x20000000UL      // 128 KB
#define SRAM1_END 0x2001FFFFUL
#define SRAM_BASE SRAM1_BASE
#define PERIPH_BASE 0x40000000UL
#define SRAM1_BB_BASE 0x22000000UL   // bit-band alias of SRAM1
#define SRAM_BB_BASE SRAM1_BB_BASE
#define PERIPH_BB_BASE 0x42000000UL  // bit-band alias of the APB/AHB1 peripherals

#define APB1PERIPH_BASE PERIPH_BASE
#define APB2PERIPH_BASE (PERIPH_BASE + 0x00010000UL)
#define AHB1PERIPH_BASE (PERIPH_BASE + 0x00020000UL)
#define AHB2PERIPH_BASE (PERIPH_BASE + 0x10000000UL)

// APB1
#define TIM2_BASE (APB1PERIPH_BASE + 0x0000UL)
#define TIM3_BASE (APB1PERIPH_BASE + 0x0400UL)
#define TIM4_BASE (APB1PERIPH_BASE + 0x0800UL)
#define TIM5_BASE (APB1PERIPH_BASE + 0x0C00UL)
#define RTC_BASE (APB1PERIPH_BASE + 0x2800UL)
#define WWDG_BASE (APB1PERIPH_BASE + 0x2C00UL)
#define IWDG_BASE (APB1PERIPH_BASE + 0x3000UL)
#define I2S2ext_BASE (APB1PERIPH_BASE + 0x3400UL)
#define SPI2_BASE (APB1PERIPH_BASE + 0x3800UL)
#define SPI3_BASE (APB1PERIPH_BASE + 0x3C00UL)
#define I2S3ext_BASE (APB1PERIPH_BASE + 0x4000UL)
#define USART2_BASE (APB1PERIPH_BASE + 0x4400UL)
#define I2C1_BASE (APB1PERIPH_BASE + 0x5400UL)
#define I2C2_BASE (APB1PERIPH_BASE + 0x5800UL)
#define I2C3_BASE (APB1PERIPH_BASE + 0x5C00UL)
#define PWR_BASE (APB1PERIPH_BASE + 0x7000UL)

// APB2
#define TIM1_BASE (APB2PERIPH_BASE + 0x0000UL)
#define USART1_BASE (APB2PERIPH_BASE + 0x1000UL)
#define USART6_BASE (APB2PERIPH_BASE + 0x1400UL)
#define ADC1_BASE (APB2PERIPH_BASE + 0x2000UL)
#define ADC1_COMMON_BASE (APB2PERIPH_BASE + 0x2300UL)
#define ADC_BASE ADC1_COMMON_BASE
#define SDIO_BASE (APB2PERIPH_BASE + 0x2C00UL)
#define SPI1_BASE (APB2PERIPH_BASE + 0x3000UL)
#define SPI4_BASE (APB2PERIPH_BASE + 0x3400UL)
#define SYSCFG_BASE (APB2PERIPH_BASE + 0x3800UL)
#define EXTI_BASE (APB2PERIPH_BASE + 0x3C00UL)
#define TIM9_BASE (APB2PERIPH_BASE + 0x4000UL)
#define TIM10_BASE (APB2PERIPH_BASE + 0x4400UL)
#define TIM11_BASE (APB2PERIPH_BASE + 0x4800UL)
#define SPI5_BASE (APB2PERIPH_BASE + 0x5000UL)

// AHB1
#define GPIOA_BASE (AHB1PERIPH_BASE + 0x0000UL)
#define GPIOB_BASE (AHB1PERIPH_BASE + 0x0400UL)
#define GPIOC_BASE (AHB1PERIPH_BASE + 0x0800UL)
#define GPIOD_BASE (AHB1PERIPH_BASE + 0x0C00UL)
#define GPIOE_BASE (AHB1PERIPH_BASE + 0x1000UL)
#define GPIOH_BASE (AHB1PERIPH_BASE + 0x1C00UL)
#define CRC_BASE (AHB1PERIPH_BASE + 0x3000UL)
#define RCC_BASE (AHB1PERIPH_BASE + 0x3800UL)
#define FLASH_R_BASE (AHB1PERIPH_BASE + 0x3C00UL)
#define DMA1_BASE (AHB1PERIPH_BASE + 0x6000UL)
#define DMA1_Stream0_BASE (DMA1_BASE + 0x010UL)
#define DMA1_Stream1_BASE (DMA1_BASE + 0x028UL)
#define DMA1_Stream2_BASE (DMA1_BASE + 0x040UL)
#define DMA1_Stream3_BASE (DMA1_BASE + 0x058UL)
#define DMA1_Stream4_BASE (DMA1_BASE + 0x070UL)
#define DMA1_Stream5_BASE (DMA1_BASE + 0x088UL)
#define DMA1_Stream6_BASE (DMA1_BASE + 0x0A0UL)
#define DMA1_Stream7_BASE (DMA1_BASE + 0x0B8UL)
#define DMA2_BASE (AHB1PERIPH_BASE + 0x6400UL)
#define DMA2_Stream0_BASE (DMA2_BASE + 0x010UL)
#define DMA2_Stream1_BASE (DMA2_BASE + 0x028UL)
#define DMA2_Stream2_BASE (DMA2_BASE + 0x040UL)
#define DMA2_Stream3_BASE (DMA2_BASE + 0x058UL)
#define DMA2_Stream4_BASE (DMA2_BASE + 0x070UL)
#define DMA2_Stream5_BASE (DMA2_BASE + 0x088UL)
#define DMA2_Stream6_BASE (DMA2_BASE + 0x0A0UL)
#define DMA2_Stream7_BASE (DMA2_BASE + 0x0B8UL)

// AHB2: USB OTG FS (no register block or fields defined here)
#define USB_OTG_FS_PERIPH_BASE 0x50000000UL

// Debug MCU
#define DBGMCU_BASE 0xE0042000UL

// System memory words: 96-bit unique ID, flash size in KB (16-bit)
#define UID_BASE 0x1FFF7A10UL
#define FLASHSIZE_BASE 0x1FFF7A22UL

// ---------------------------------------------------------------------------
// Instances
// ---------------------------------------------------------------------------
#define TIM2 ((TIM_TypeDef*)TIM2_BASE)
#define TIM3 ((TIM_TypeDef*)TIM3_BASE)
#define TIM4 ((TIM_TypeDef*)TIM4_BASE)
#define TIM5 ((TIM_TypeDef*)TIM5_BASE)
#define RTC ((RTC_TypeDef*)RTC_BASE)
#define WWDG ((WWDG_TypeDef*)WWDG_BASE)
#define IWDG ((IWDG_TypeDef*)IWDG_BASE)
#define I2S2ext ((SPI_TypeDef*)I2S2ext_BASE)
#define SPI2 ((SPI_TypeDef*)SPI2_BASE)
#define SPI3 ((SPI_TypeDef*)SPI3_BASE)
#define I2S3ext ((SPI_TypeDef*)I2S3ext_BASE)
#define USART2 ((USART_TypeDef*)USART2_BASE)
#define I2C1 ((I2C_TypeDef*)I2C1_BASE)
#define I2C2 ((I2C_TypeDef*)I2C2_BASE)
#define I2C3 ((I2C_TypeDef*)I2C3_BASE)
#define PWR ((PWR_TypeDef*)PWR_BASE)
#define TIM1 ((TIM_TypeDef*)TIM1_BASE)
#define USART1 ((USART_TypeDef*)USART1_BASE)
#define USART6 ((USART_TypeDef*)USART6_BASE)
#define ADC1 ((ADC_TypeDef*)ADC1_BASE)
#define ADC1_COMMON ((ADC_Common_TypeDef*)ADC1_COMMON_BASE)
#define ADC ADC1_COMMON
#define SDIO ((SDIO_TypeDef*)SDIO_BASE)
#define SPI1 ((SPI_TypeDef*)SPI1_BASE)
#define SPI4 ((SPI_TypeDef*)SPI4_BASE)
#define SYSCFG ((SYSCFG_TypeDef*)SYSCFG_BASE)
#define EXTI ((EXTI_TypeDef*)EXTI_BASE)
#define TIM9 ((TIM_TypeDef*)TIM9_BASE)
#define TIM10 ((TIM_TypeDef*)TIM10_BASE)
#define TIM11 ((TIM_TypeDef*)TIM11_BASE)
#define SPI5 ((SPI_TypeDef*)SPI5_BASE)
#define GPIOA ((GPIO_TypeDef*)GPIOA_BASE)
#define GPIOB ((GPIO_TypeDef*)GPIOB_BASE)
#define GPIOC ((GPIO_TypeDef*)GPIOC_BASE)
#define GPIOD ((GPIO_TypeDef*)GPIOD_BASE)
#define GPIOE ((GPIO_TypeDef*)GPIOE_BASE)
#define GPIOH ((GPIO_TypeDef*)GPIOH_BASE)
#define CRC ((CRC_TypeDef*)CRC_BASE)
#define RCC ((RCC_TypeDef*)RCC_BASE)
#define FLASH ((FLASH_TypeDef*)FLASH_R_BASE)
#define DMA1 ((DMA_TypeDef*)DMA1_BASE)
#define DMA1_Stream0 ((DMA_Stream_TypeDef*)DMA1_Stream0_BASE)
#define DMA1_Stream1 ((DMA_Stream_TypeDef*)DMA1_Stream1_BASE)
#define DMA1_Stream2 ((DMA_Stream_TypeDef*)DMA1_Stream2_BASE)
#define DMA1_Stream3 ((DMA_Stream_TypeDef*)DMA1_Stream3_BASE)
#define DMA1_Stream4 ((DMA_Stream_TypeDef*)DMA1_Stream4_BASE)
#define DMA1_Stream5 ((DMA_Stream_TypeDef*)DMA1_Stream5_BASE)
#define DMA1_Stream6 ((DMA_Stream_TypeDef*)DMA1_Stream6_BASE)
#define DMA1_Stream7 ((DMA_Stream_TypeDef*)DMA1_Stream7_BASE)
#define DMA2 ((DMA_TypeDef*)DMA2_BASE)
#define DMA2_Stream0 ((DMA_Stream_TypeDef*)DMA2_Stream0_BASE)
#define DMA2_Stream1 ((DMA_Stream_TypeDef*)DMA2_Stream1_BASE)
#define DMA2_Stream2 ((DMA_Stream_TypeDef*)DMA2_Stream2_BASE)
#define DMA2_Stream3 ((DMA_Stream_TypeDef*)DMA2_Stream3_BASE)
#define DMA2_Stream4 ((DMA_Stream_TypeDef*)DMA2_Stream4_BASE)
#define DMA2_Stream5 ((DMA_Stream_TypeDef*)DMA2_Stream5_BASE)
#define DMA2_Stream6 ((DMA_Stream_TypeDef*)DMA2_Stream6_BASE)
#define DMA2_Stream7 ((DMA_Stream_TypeDef*)DMA2_Stream7_BASE)
#define DBGMCU ((DBGMCU_TypeDef*)DBGMCU_BASE)

// ===========================================================================
// Register fields
// ===========================================================================

// ADC SR
#define ADC_SR_AWD_Pos                         (0U)
#define ADC_SR_AWD_Msk                         (0x1UL << ADC_SR_AWD_Pos)
#define ADC_SR_AWD                             ADC_SR_AWD_Msk
#define ADC_SR_EOC_Pos                         (1U)
#define ADC_SR_EOC_Msk                         (0x1UL << ADC_SR_EOC_Pos)
#define ADC_SR_EOC                             ADC_SR_EOC_Msk
#define ADC_SR_JEOC_Pos                        (2U)
#define ADC_SR_JEOC_Msk                        (0x1UL << ADC_SR_JEOC_Pos)
#define ADC_SR_JEOC                            ADC_SR_JEOC_Msk
#define ADC_SR_JSTRT_Pos                       (3U)
#define ADC_SR_JSTRT_Msk                       (0x1UL << ADC_SR_JSTRT_Pos)
#define ADC_SR_JSTRT                           ADC_SR_JSTRT_Msk
#define ADC_SR_STRT_Pos                        (4U)
#define ADC_SR_STRT_Msk                        (0x1UL << ADC_SR_STRT_Pos)
#define ADC_SR_STRT                            ADC_SR_STRT_Msk
#define ADC_SR_OVR_Pos                         (5U)
#define ADC_SR_OVR_Msk                         (0x1UL << ADC_SR_OVR_Pos)
#define ADC_SR_OVR                             ADC_SR_OVR_Msk

// ADC CR1
#define ADC_CR1_AWDCH_Pos                      (0U)
#define ADC_CR1_AWDCH_Msk                      (0x1FUL << ADC_CR1_AWDCH_Pos)
#define ADC_CR1_AWDCH                          ADC_CR1_AWDCH_Msk
#define ADC_CR1_AWDCH_0                        (0x1UL << ADC_CR1_AWDCH_Pos)
#define ADC_CR1_AWDCH_1                        (0x2UL << ADC_CR1_AWDCH_Pos)
#define ADC_CR1_AWDCH_2                        (0x4UL << ADC_CR1_AWDCH_Pos)
#define ADC_CR1_AWDCH_3                        (0x8UL << ADC_CR1_AWDCH_Pos)
#define ADC_CR1_AWDCH_4                        (0x10UL << ADC_CR1_AWDCH_Pos)
#define ADC_CR1_EOCIE_Pos                      (5U)
#define ADC_CR1_EOCIE_Msk                      (0x1UL << ADC_CR1_EOCIE_Pos)
#define ADC_CR1_EOCIE                          ADC_CR1_EOCIE_Msk
#define ADC_CR1_AWDIE_Pos                      (6U)
#define ADC_CR1_AWDIE_Msk                      (0x1UL << ADC_CR1_AWDIE_Pos)
#define ADC_CR1_AWDIE                          ADC_CR1_AWDIE_Msk
#define ADC_CR1_JEOCIE_Pos                     (7U)
#define ADC_CR1_JEOCIE_Msk                     (0x1UL << ADC_CR1_JEOCIE_Pos)
#define ADC_CR1_JEOCIE                         ADC_CR1_JEOCIE_Msk
#define ADC_CR1_SCAN_Pos                       (8U)
#define ADC_CR1_SCAN_Msk                       (0x1UL << ADC_CR1_SCAN_Pos)
#define ADC_CR1_SCAN                           ADC_CR1_SCAN_Msk
#define ADC_CR1_AWDSGL_Pos                     (9U)
#define ADC_CR1_AWDSGL_Msk                     (0x1UL << ADC_CR1_AWDSGL_Pos)
#define ADC_CR1_AWDSGL                         ADC_CR1_AWDSGL_Msk
#define ADC_CR1_JAUTO_Pos                      (10U)
#define ADC_CR1_JAUTO_Msk                      (0x1UL << ADC_CR1_JAUTO_Pos)
#define ADC_CR1_JAUTO                          ADC_CR1_JAUTO_Msk
#define ADC_CR1_DISCEN_Pos                     (11U)
#define ADC_CR1_DISCEN_Msk                     (0x1UL << ADC_CR1_DISCEN_Pos)
#define ADC_CR1_DISCEN                         ADC_CR1_DISCEN_Msk
#define ADC_CR1_JDISCEN_Pos                    (12U)
#define ADC_CR1_JDISCEN_Msk                    (0x1UL << ADC_CR1_JDISCEN_Pos)
#define ADC_CR1_JDISCEN                        ADC_CR1_JDISCEN_Msk
#define ADC_CR1_DISCNUM_Pos                    (13U)
#define ADC_CR1_DISCNUM_Msk                    (0x7UL << ADC_CR1_DISCNUM_Pos)
#define ADC_CR1_DISCNUM                        ADC_CR1_DISCNUM_Msk
#define ADC_CR1_DISCNUM_0                      (0x1UL << ADC_CR1_DISCNUM_Pos)
#define ADC_CR1_DISCNUM_1                      (0x2UL << ADC_CR1_DISCNUM_Pos)
#define ADC_CR1_DISCNUM_2                      (0x4UL << ADC_CR1_DISCNUM_Pos)
#define ADC_CR1_JAWDEN_Pos                     (22U)
#define ADC_CR1_JAWDEN_Msk                     (0x1UL << ADC_CR1_JAWDEN_Pos)
#define ADC_CR1_JAWDEN                         ADC_CR1_JAWDEN_Msk
#define ADC_CR1_AWDEN_Pos                      (23U)
#define ADC_CR1_AWDEN_Msk                      (0x1UL << ADC_CR1_AWDEN_Pos)
#define ADC_CR1_AWDEN                          ADC_CR1_AWDEN_Msk
#define ADC_CR1_RES_Pos                        (24U)
#define ADC_CR1_RES_Msk                        (0x3UL << ADC_CR1_RES_Pos)
#define ADC_CR1_RES                            ADC_CR1_RES_Msk
#define ADC_CR1_RES_0                          (0x1UL << ADC_CR1_RES_Pos)
#define ADC_CR1_RES_1                          (0x2UL << ADC_CR1_RES_Pos)
#define ADC_CR1_OVRIE_Pos                      (26U)
#define ADC_CR1_OVRIE_Msk                      (0x1UL << ADC_CR1_OVRIE_Pos)
#define ADC_CR1_OVRIE                          ADC_CR1_OVRIE_Msk

// ADC CR2
#define ADC_CR2_ADON_Pos                       (0U)
#define ADC_CR2_ADON_Msk                       (0x1UL << ADC_CR2_ADON_Pos)
#define ADC_CR2_ADON                           ADC_CR2_ADON_Msk
#define ADC_CR2_CONT_Pos                       (1U)
#define ADC_CR2_CONT_Msk                       (0x1UL << ADC_CR2_CONT_Pos)
#define ADC_CR2_CONT                           ADC_CR2_CONT_Msk
#define ADC_CR2_DMA_Pos                        (8U)
#define ADC_CR2_DMA_Msk                        (0x1UL << ADC_CR2_DMA_Pos)
#define ADC_CR2_DMA                            ADC_CR2_DMA_Msk
#define ADC_CR2_DDS_Pos                        (9U)
#define ADC_CR2_DDS_Msk                        (0x1UL << ADC_CR2_DDS_Pos)
#define ADC_CR2_DDS                            ADC_CR2_DDS_Msk
#define ADC_CR2_EOCS_Pos                       (10U)
#define ADC_CR2_EOCS_Msk                       (0x1UL << ADC_CR2_EOCS_Pos)
#define ADC_CR2_EOCS                           ADC_CR2_EOCS_Msk
#define ADC_CR2_ALIGN_Pos                      (11U)
#define ADC_CR2_ALIGN_Msk                      (0x1UL << ADC_CR2_ALIGN_Pos)
#define ADC_CR2_ALIGN                          ADC_CR2_ALIGN_Msk
#define ADC_CR2_JEXTSEL_Pos                    (16U)
#define ADC_CR2_JEXTSEL_Msk                    (0xFUL << ADC_CR2_JEXTSEL_Pos)
#define ADC_CR2_JEXTSEL                        ADC_CR2_JEXTSEL_Msk
#define ADC_CR2_JEXTSEL_0                      (0x1UL << ADC_CR2_JEXTSEL_Pos)
#define ADC_CR2_JEXTSEL_1                      (0x2UL << ADC_CR2_JEXTSEL_Pos)
#define ADC_CR2_JEXTSEL_2                      (0x4UL << ADC_CR2_JEXTSEL_Pos)
#define ADC_CR2_JEXTSEL_3                      (0x8UL << ADC_CR2_JEXTSEL_Pos)
#define ADC_CR2_JEXTEN_Pos                     (20U)
#define ADC_CR2_JEXTEN_Msk                     (0x3UL << ADC_CR2_JEXTEN_Pos)
#define ADC_CR2_JEXTEN                         ADC_CR2_JEXTEN_Msk
#define ADC_CR2_JEXTEN_0                       (0x1UL << ADC_CR2_JEXTEN_Pos)
#define ADC_CR2_JEXTEN_1                       (0x2UL << ADC_CR2_JEXTEN_Pos)
#define ADC_CR2_JSWSTART_Pos                   (22U)
#define ADC_CR2_JSWSTART_Msk                   (0x1UL << ADC_CR2_JSWSTART_Pos)
#define ADC_CR2_JSWSTART                       ADC_CR2_JSWSTART_Msk
#define ADC_CR2_EXTSEL_Pos                     (24U)
#define ADC_CR2_EXTSEL_Msk                     (0xFUL << ADC_CR2_EXTSEL_Pos)
#define ADC_CR2_EXTSEL                         ADC_CR2_EXTSEL_Msk
#define ADC_CR2_EXTSEL_0                       (0x1UL << ADC_CR2_EXTSEL_Pos)
#define ADC_CR2_EXTSEL_1                       (0x2UL << ADC_CR2_EXTSEL_Pos)
#define ADC_CR2_EXTSEL_2                       (0x4UL << ADC_CR2_EXTSEL_Pos)
#define ADC_CR2_EXTSEL_3                       (0x8UL << ADC_CR2_EXTSEL_Pos)
#define ADC_CR2_EXTEN_Pos                      (28U)
#define ADC_CR2_EXTEN_Msk                      (0x3UL << ADC_CR2_EXTEN_Pos)
#define ADC_CR2_EXTEN                          ADC_CR2_EXTEN_Msk
#define ADC_CR2_EXTEN_0                        (0x1UL << ADC_CR2_EXTEN_Pos)
#define ADC_CR2_EXTEN_1                        (0x2UL << ADC_CR2_EXTEN_Pos)
#define ADC_CR2_SWSTART_Pos                    (30U)
#define ADC_CR2_SWSTART_Msk                    (0x1UL << ADC_CR2_SWSTART_Pos)
#define ADC_CR2_SWSTART                        ADC_CR2_SWSTART_Msk

// ADC SMPR1/SMPR2: 3-bit sample time per channel
#define ADC_SMPR1_SMP10_Pos                    (0U)
#define ADC_SMPR1_SMP10_Msk                    (0x7UL << ADC_SMPR1_SMP10_Pos)
#define ADC_SMPR1_SMP10                        ADC_SMPR1_SMP10_Msk
#define ADC_SMPR1_SMP10_0                      (0x1UL << ADC_SMPR1_SMP10_Pos)
#define ADC_SMPR1_SMP10_1                      (0x2UL << ADC_SMPR1_SMP10_Pos)
#define ADC_SMPR1_SMP10_2                      (0x4UL << ADC_SMPR1_SMP10_Pos)
#define ADC_SMPR1_SMP11_Pos                    (3U)
#define ADC_SMPR1_SMP11_Msk                    (0x7UL << ADC_SMPR1_SMP11_Pos)
#define ADC_SMPR1_SMP11                        ADC_SMPR1_SMP11_Msk
#define ADC_SMPR1_SMP11_0                      (0x1UL << ADC_SMPR1_SMP11_Pos)
#define ADC_SMPR1_SMP11_1                      (0x2UL << ADC_SMPR1_SMP11_Pos)
#define ADC_SMPR1_SMP11_2                      (0x4UL << ADC_SMPR1_SMP11_Pos)
#define ADC_SMPR1_SMP12_Pos                    (6U)
#define ADC_SMPR1_SMP12_Msk                    (0x7UL << ADC_SMPR1_SMP12_Pos)
#define ADC_SMPR1_SMP12                        ADC_SMPR1_SMP12_Msk
#define ADC_SMPR1_SMP12_0                      (0x1UL << ADC_SMPR1_SMP12_Pos)
#define ADC_SMPR1_SMP12_1                      (0x2UL << ADC_SMPR1_SMP12_Pos)
#define ADC_SMPR1_SMP12_2                      (0x4UL << ADC_SMPR1_SMP12_Pos)
#define ADC_SMPR1_SMP13_Pos                    (9U)
#define ADC_SMPR1_SMP13_Msk                    (0x7UL << ADC_SMPR1_SMP13_Pos)
#define ADC_SMPR1_SMP13                        ADC_SMPR1_SMP13_Msk
#define ADC_SMPR1_SMP13_0                      (0x1UL << ADC_SMPR1_SMP13_Pos)
#define ADC_SMPR1_SMP13_1                      (0x2UL << ADC_SMPR1_SMP13_Pos)
#define ADC_SMPR1_SMP13_2                      (0x4UL << ADC_SMPR1_SMP13_Pos)
#define ADC_SMPR1_SMP14_Pos                    (12U)
#define ADC_SMPR1_SMP14_Msk                    (0x7UL << ADC_SMPR1_SMP14_Pos)
#define ADC_SMPR1_SMP14                        ADC_SMPR1_SMP14_Msk
#define ADC_SMPR1_SMP14_0                      (0x1UL << ADC_SMPR1_SMP14_Pos)
#define ADC_SMPR1_SMP14_1                      (0x2UL << ADC_SMPR1_SMP14_Pos)
#define ADC_SMPR1_SMP14_2                      (0x4UL << ADC_SMPR1_SMP14_Pos)
#define ADC_SMPR1_SMP15_Pos                    (15U)
#define ADC_SMPR1_SMP15_Msk                    (0x7UL << ADC_SMPR1_SMP15_Pos)
#define ADC_SMPR1_SMP15                        ADC_SMPR1_SMP15_Msk
#define ADC_SMPR1_SMP15_0                      (0x1UL << ADC_SMPR1_SMP15_Pos)
#define ADC_SMPR1_SMP15_1                      (0x2UL << ADC_SMPR1_SMP15_Pos)
#define ADC_SMPR1_SMP15_2                      (0x4UL << ADC_SMPR1_SMP15_Pos)
#define ADC_SMPR1_SMP16_Pos                    (18U)
#define ADC_SMPR1_SMP16_Msk                    (0x7UL << ADC_SMPR1_SMP16_Pos)
#define ADC_SMPR1_SMP16                        ADC_SMPR1_SMP16_Msk
#define ADC_SMPR1_SMP16_0                      (0x1UL << ADC_SMPR1_SMP16_Pos)
#define ADC_SMPR1_SMP16_1                      (0x2UL << ADC_SMPR1_SMP16_Pos)
#define ADC_SMPR1_SMP16_2                      (0x4UL << ADC_SMPR1_SMP16_Pos)
#define ADC_SMPR1_SMP17_Pos                    (21U)
#define ADC_SMPR1_SMP17_Msk                    (0x7UL << ADC_SMPR1_SMP17_Pos)
#define ADC_SMPR1_SMP17                        ADC_SMPR1_SMP17_Msk
#define ADC_SMPR1_SMP17_0                      (0x1UL << ADC_SMPR1_SMP17_Pos)
#define ADC_SMPR1_SMP17_1                      (0x2UL << ADC_SMPR1_SMP17_Pos)
#define ADC_SMPR1_SMP17_2                      (0x4UL << ADC_SMPR1_SMP17_Pos)
#define ADC_SMPR1_SMP18_Pos                    (24U)
#define ADC_SMPR1_SMP18_Msk                    (0x7UL << ADC_SMPR1_SMP18_Pos)
#define ADC_SMPR1_SMP18                        ADC_SMPR1_SMP18_Msk
#define ADC_SMPR1_SMP18_0                      (0x1UL << ADC_SMPR1_SMP18_Pos)
#define ADC_SMPR1_SMP18_1                      (0x2UL << ADC_SMPR1_SMP18_Pos)
#define ADC_SMPR1_SMP18_2                      (0x4UL << ADC_SMPR1_SMP18_Pos)
#define ADC_SMPR2_SMP0_Pos                     (0U)
#define ADC_SMPR2_SMP0_Msk                     (0x7UL << ADC_SMPR2_SMP0_Pos)
#define ADC_SMPR2_SMP0                         ADC_SMPR2_SMP0_Msk
#define ADC_SMPR2_SMP0_0                       (0x1UL << ADC_SMPR2_SMP0_Pos)
#define ADC_SMPR2_SMP0_1                       (0x2UL << ADC_SMPR2_SMP0_Pos)
#define ADC_SMPR2_SMP0_2                       (0x4UL << ADC_SMPR2_SMP0_Pos)
#define ADC_SMPR2_SMP1_Pos                     (3U)
#define ADC_SMPR2_SMP1_Msk                     (0x7UL << ADC_SMPR2_SMP1_Pos)
#define ADC_SMPR2_SMP1                         ADC_SMPR2_SMP1_Msk
#define ADC_SMPR2_SMP1_0                       (0x1UL << ADC_SMPR2_SMP1_Pos)
#define ADC_SMPR2_SMP1_1                       (0x2UL << ADC_SMPR2_SMP1_Pos)
#define ADC_SMPR2_SMP1_2                       (0x4UL << ADC_SMPR2_SMP1_Pos)
#define ADC_SMPR2_SMP2_Pos                     (6U)
#define ADC_SMPR2_SMP2_Msk                     (0x7UL << ADC_SMPR2_SMP2_Pos)
#define ADC_SMPR2_SMP2                         ADC_SMPR2_SMP2_Msk
#define ADC_SMPR2_SMP2_0                       (0x1UL << ADC_SMPR2_SMP2_Pos)
#define ADC_SMPR2_SMP2_1                       (0x2UL << ADC_SMPR2_SMP2_Pos)
#define ADC_SMPR2_SMP2_2                       (0x4UL << ADC_SMPR2_SMP2_Pos)
#define ADC_SMPR2_SMP3_Pos                     (9U)
#define ADC_SMPR2_SMP3_Msk                     (0x7UL << ADC_SMPR2_SMP3_Pos)
#define ADC_SMPR2_SMP3                         ADC_SMPR2_SMP3_Msk
#define ADC_SMPR2_SMP3_0                       (0x1UL << ADC_SMPR2_SMP3_Pos)
#define ADC_SMPR2_SMP3_1                       (0x2UL << ADC_SMPR2_SMP3_Pos)
#define ADC_SMPR2_SMP3_2                       (0x4UL << ADC_SMPR2_SMP3_Pos)
#define ADC_SMPR2_SMP4_Pos                     (12U)
#define ADC_SMPR2_SMP4_Msk                     (0x7UL << ADC_SMPR2_SMP4_Pos)
#define ADC_SMPR2_SMP4                         ADC_SMPR2_SMP4_Msk
#define ADC_SMPR2_SMP4_0                       (0x1UL << ADC_SMPR2_SMP4_Pos)
#define ADC_SMPR2_SMP4_1                       (0x2UL << ADC_SMPR2_SMP4_Pos)
#define ADC_SMPR2_SMP4_2                       (0x4UL << ADC_SMPR2_SMP4_Pos)
#define ADC_SMPR2_SMP5_Pos                     (15U)
#define ADC_SMPR2_SMP5_Msk                     (0x7UL << ADC_SMPR2_SMP5_Pos)
#define ADC_SMPR2_SMP5                         ADC_SMPR2_SMP5_Msk
#define ADC_SMPR2_SMP5_0                       (0x1UL << ADC_SMPR2_SMP5_Pos)
#define ADC_SMPR2_SMP5_1                       (0x2UL << ADC_SMPR2_SMP5_Pos)
#define ADC_SMPR2_SMP5_2                       (0x4UL << ADC_SMPR2_SMP5_Pos)
#define ADC_SMPR2_SMP6_Pos                     (18U)
#define ADC_SMPR2_SMP6_Msk                     (0x7UL << ADC_SMPR2_SMP6_Pos)
#define ADC_SMPR2_SMP6                         ADC_SMPR2_SMP6_Msk
#define ADC_SMPR2_SMP6_0                       (0x1UL << ADC_SMPR2_SMP6_Pos)
#define ADC_SMPR2_SMP6_1                       (0x2UL << ADC_SMPR2_SMP6_Pos)
#define ADC_SMPR2_SMP6_2                       (0x4UL << ADC_SMPR2_SMP6_Pos)
#define ADC_SMPR2_SMP7_Pos                     (21U)
#define ADC_SMPR2_SMP7_Msk                     (0x7UL << ADC_SMPR2_SMP7_Pos)
#define ADC_SMPR2_SMP7                         ADC_SMPR2_SMP7_Msk
#define ADC_SMPR2_SMP7_0                       (0x1UL << ADC_SMPR2_SMP7_Pos)
#define ADC_SMPR2_SMP7_1                       (0x2UL << ADC_SMPR2_SMP7_Pos)
#define ADC_SMPR2_SMP7_2                       (0x4UL << ADC_SMPR2_SMP7_Pos)
#define ADC_SMPR2_SMP8_Pos                     (24U)
#define ADC_SMPR2_SMP8_Msk                     (0x7UL << ADC_SMPR2_SMP8_Pos)
#define ADC_SMPR2_SMP8                         ADC_SMPR2_SMP8_Msk
#define ADC_SMPR2_SMP8_0                       (0x1UL << ADC_SMPR2_SMP8_Pos)
#define ADC_SMPR2_SMP8_1                       (0x2UL << ADC_SMPR2_SMP8_Pos)
#define ADC_SMPR2_SMP8_2                       (0x4UL << ADC_SMPR2_SMP8_Pos)
#define ADC_SMPR2_SMP9_Pos                     (27U)
#define ADC_SMPR2_SMP9_Msk                     (0x7UL << ADC_SMPR2_SMP9_Pos)
#define ADC_SMPR2_SMP9                         ADC_SMPR2_SMP9_Msk
#define ADC_SMPR2_SMP9_0                       (0x1UL << ADC_SMPR2_SMP9_Pos)
#define ADC_SMPR2_SMP9_1                       (0x2UL << ADC_SMPR2_SMP9_Pos)
#define ADC_SMPR2_SMP9_2                       (0x4UL << ADC_SMPR2_SMP9_Pos)
#define ADC_JOFR1_JOFFSET1_Pos                 (0U)
#define ADC_JOFR1_JOFFSET1_Msk                 (0xFFFUL << ADC_JOFR1_JOFFSET1_Pos)
#define ADC_JOFR1_JOFFSET1                     ADC_JOFR1_JOFFSET1_Msk
#define ADC_JOFR2_JOFFSET2_Pos                 (0U)
#define ADC_JOFR2_JOFFSET2_Msk                 (0xFFFUL << ADC_JOFR2_JOFFSET2_Pos)
#define ADC_JOFR2_JOFFSET2                     ADC_JOFR2_JOFFSET2_Msk
#define ADC_JOFR3_JOFFSET3_Pos                 (0U)
#define ADC_JOFR3_JOFFSET3_Msk                 (0xFFFUL << ADC_JOFR3_JOFFSET3_Pos)
#define ADC_JOFR3_JOFFSET3                     ADC_JOFR3_JOFFSET3_Msk
#define ADC_JOFR4_JOFFSET4_Pos                 (0U)
#define ADC_JOFR4_JOFFSET4_Msk                 (0xFFFUL << ADC_JOFR4_JOFFSET4_Pos)
#define ADC_JOFR4_JOFFSET4                     ADC_JOFR4_JOFFSET4_Msk

// ADC HTR/LTR
#define ADC_HTR_HT_Pos                         (0U)
#define ADC_HTR_HT_Msk                         (0xFFFUL << ADC_HTR_HT_Pos)
#define ADC_HTR_HT                             ADC_HTR_HT_Msk
#define ADC_LTR_LT_Pos                         (0U)
#define ADC_LTR_LT_Msk                         (0xFFFUL << ADC_LTR_LT_Pos)
#define ADC_LTR_LT                             ADC_LTR_LT_Msk

// ADC SQR1..3: 5-bit channel per rank, L = number of conversions - 1
#define ADC_SQR1_SQ13_Pos                      (0U)
#define ADC_SQR1_SQ13_Msk                      (0x1FUL << ADC_SQR1_SQ13_Pos)
#define ADC_SQR1_SQ13                          ADC_SQR1_SQ13_Msk
#define ADC_SQR1_SQ13_0                        (0x1UL << ADC_SQR1_SQ13_Pos)
#define ADC_SQR1_SQ13_1                        (0x2UL << ADC_SQR1_SQ13_Pos)
#define ADC_SQR1_SQ13_2                        (0x4UL << ADC_SQR1_SQ13_Pos)
#define ADC_SQR1_SQ13_3                        (0x8UL << ADC_SQR1_SQ13_Pos)
#define ADC_SQR1_SQ13_4                        (0x10UL << ADC_SQR1_SQ13_Pos)
#define ADC_SQR1_SQ14_Pos                      (5U)
#define ADC_SQR1_SQ14_Msk                      (0x1FUL << ADC_SQR1_SQ14_Pos)
#define ADC_SQR1_SQ14                          ADC_SQR1_SQ14_Msk
#define ADC_SQR1_SQ14_0                        (0x1UL << ADC_SQR1_SQ14_Pos)
#define ADC_SQR1_SQ14_1                        (0x2UL << ADC_SQR1_SQ14_Pos)
#define ADC_SQR1_SQ14_2                        (0x4UL << ADC_SQR1_SQ14_Pos)
#define ADC_SQR1_SQ14_3                        (0x8UL << ADC_SQR1_SQ14_Pos)
#define ADC_SQR1_SQ14_4                        (0x10UL << ADC_SQR1_SQ14_Pos)
#define ADC_SQR1_SQ15_Pos                      (10U)
#define ADC_SQR1_SQ15_Msk                      (0x1FUL << ADC_SQR1_SQ15_Pos)
#define ADC_SQR1_SQ15                          ADC_SQR1_SQ15_Msk
#define ADC_SQR1_SQ15_0                        (0x1UL << ADC_SQR1_SQ15_Pos)
#define ADC_SQR1_SQ15_1                        (0x2UL << ADC_SQR1_SQ15_Pos)
#define ADC_SQR1_SQ15_2                        (0x4UL << ADC_SQR1_SQ15_Pos)
#define ADC_SQR1_SQ15_3                        (0x8UL << ADC_SQR1_SQ15_Pos)
#define ADC_SQR1_SQ15_4                        (0x10UL << ADC_SQR1_SQ15_Pos)
#define ADC_SQR1_SQ16_Pos                      (15U)
#define ADC_SQR1_SQ16_Msk                      (0x1FUL << ADC_SQR1_SQ16_Pos)
#define ADC_SQR1_SQ16                          ADC_SQR1_SQ16_Msk
#define ADC_SQR1_SQ16_0                        (0x1UL << ADC_SQR1_SQ16_Pos)
#define ADC_SQR1_SQ16_1                        (0x2UL << ADC_SQR1_SQ16_Pos)
#define ADC_SQR1_SQ16_2                        (0x4UL << ADC_SQR1_SQ16_Pos)
#define ADC_SQR1_SQ16_3                        (0x8UL << ADC_SQR1_SQ16_Pos)
#define ADC_SQR1_SQ16_4                        (0x10UL << ADC_SQR1_SQ16_Pos)
#define ADC_SQR1_L_Pos                         (20U)
#define ADC_SQR1_L_Msk                         (0xFUL << ADC_SQR1_L_Pos)
#define ADC_SQR1_L                             ADC_SQR1_L_Msk
#define ADC_SQR1_L_0                           (0x1UL << ADC_SQR1_L_Pos)
#define ADC_SQR1_L_1                           (0x2UL << ADC_SQR1_L_Pos)
#define ADC_SQR1_L_2                           (0x4UL << ADC_SQR1_L_Pos)
#define ADC_SQR1_L_3                           (0x8UL << ADC_SQR1_L_Pos)
#define ADC_SQR2_SQ7_Pos                       (0U)
#define ADC_SQR2_SQ7_Msk                       (0x1FUL << ADC_SQR2_SQ7_Pos)
#define ADC_SQR2_SQ7                           ADC_SQR2_SQ7_Msk
#define ADC_SQR2_SQ7_0                         (0x1UL << ADC_SQR2_SQ7_Pos)
#define ADC_SQR2_SQ7_1                         (0x2UL << ADC_SQR2_SQ7_Pos)
#define ADC_SQR2_SQ7_2                         (0x4UL << ADC_SQR2_SQ7_Pos)
#define ADC_SQR2_SQ7_3                         (0x8UL << ADC_SQR2_SQ7_Pos)
#define ADC_SQR2_SQ7_4                         (0x10UL << ADC_SQR2_SQ7_Pos)
#define ADC_SQR2_SQ8_Pos                       (5U)
#define ADC_SQR2_SQ8_Msk                       (0x1FUL << ADC_SQR2_SQ8_Pos)
#define ADC_SQR2_SQ8                           ADC_SQR2_SQ8_Msk
#define ADC_SQR2_SQ8_0                         (0x1UL << ADC_SQR2_SQ8_Pos)
#define ADC_SQR2_SQ8_1                         (0x2UL << ADC_SQR2_SQ8_Pos)
#define ADC_SQR2_SQ8_2                         (0x4UL << ADC_SQR2_SQ8_Pos)
#define ADC_SQR2_SQ8_3                         (0x8UL << ADC_SQR2_SQ8_Pos)
#define ADC_SQR2_SQ8_4                         (0x10UL << ADC_SQR2_SQ8_Pos)
#define ADC_SQR2_SQ9_Pos                       (10U)
#define ADC_SQR2_SQ9_Msk                       (0x1FUL << ADC_SQR2_SQ9_Pos)
#define ADC_SQR2_SQ9                           ADC_SQR2_SQ9_Msk
#define ADC_SQR2_SQ9_0                         (0x1UL << ADC_SQR2_SQ9_Pos)
#define ADC_SQR2_SQ9_1                         (0x2UL << ADC_SQR2_SQ9_Pos)
#define ADC_SQR2_SQ9_2                         (0x4UL << ADC_SQR2_SQ9_Pos)
#define ADC_SQR2_SQ9_3                         (0x8UL << ADC_SQR2_SQ9_Pos)
#define ADC_SQR2_SQ9_4                         (0x10UL << ADC_SQR2_SQ9_Pos)
#define ADC_SQR2_SQ10_Pos                      (15U)
#define ADC_SQR2_SQ10_Msk                      (0x1FUL << ADC_SQR2_SQ10_Pos)
#define ADC_SQR2_SQ10                          ADC_SQR2_SQ10_Msk
#define ADC_SQR2_SQ10_0                        (0x1UL << ADC_SQR2_SQ10_Pos)
#define ADC_SQR2_SQ10_1                        (0x2UL << ADC_SQR2_SQ10_Pos)
#define ADC_SQR2_SQ10_2                        (0x4UL << ADC_SQR2_SQ10_Pos)
#define ADC_SQR2_SQ10_3                        (0x8UL << ADC_SQR2_SQ10_Pos)
#define ADC_SQR2_SQ10_4                        (0x10UL << ADC_SQR2_SQ10_Pos)
#define ADC_SQR2_SQ11_Pos                      (20U)
#define ADC_SQR2_SQ11_Msk                      (0x1FUL << ADC_SQR2_SQ11_Pos)
#define ADC_SQR2_SQ11                          ADC_SQR2_SQ11_Msk
#define ADC_SQR2_SQ11_0                        (0x1UL << ADC_SQR2_SQ11_Pos)
#define ADC_SQR2_SQ11_1                        (0x2UL << ADC_SQR2_SQ11_Pos)
#define ADC_SQR2_SQ11_2                        (0x4UL << ADC_SQR2_SQ11_Pos)
#define ADC_SQR2_SQ11_3                        (0x8UL << ADC_SQR2_SQ11_Pos)
#define ADC_SQR2_SQ11_4                        (0x10UL << ADC_SQR2_SQ11_Pos)
#define ADC_SQR2_SQ12_Pos                      (25U)
#define ADC_SQR2_SQ12_Msk                      (0x1FUL << ADC_SQR2_SQ12_Pos)
#define ADC_SQR2_SQ12                          ADC_SQR2_SQ12_Msk
#define ADC_SQR2_SQ12_0                        (0x1UL << ADC_SQR2_SQ12_Pos)
#define ADC_SQR2_SQ12_1                        (0x2UL << ADC_SQR2_SQ12_Pos)
#define ADC_SQR2_SQ12_2                        (0x4UL << ADC_SQR2_SQ12_Pos)
#define ADC_SQR2_SQ12_3                        (0x8UL << ADC_SQR2_SQ12_Pos)
#define ADC_SQR2_SQ12_4                        (0x10UL << ADC_SQR2_SQ12_Pos)
#define ADC_SQR3_SQ1_Pos                       (0U)
#define ADC_SQR3_SQ1_Msk                       (0x1FUL << ADC_SQR3_SQ1_Pos)
#define ADC_SQR3_SQ1                           ADC_SQR3_SQ1_Msk
#define ADC_SQR3_SQ1_0                         (0x1UL << ADC_SQR3_SQ1_Pos)
#define ADC_SQR3_SQ1_1                         (0x2UL << ADC_SQR3_SQ1_Pos)
#define ADC_SQR3_SQ1_2                         (0x4UL << ADC_SQR3_SQ1_Pos)
#define ADC_SQR3_SQ1_3                         (0x8UL << ADC_SQR3_SQ1_Pos)
#define ADC_SQR3_SQ1_4                         (0x10UL << ADC_SQR3_SQ1_Pos)
#define ADC_SQR3_SQ2_Pos                       (5U)
#define ADC_SQR3_SQ2_Msk                       (0x1FUL << ADC_SQR3_SQ2_Pos)
#define ADC_SQR3_SQ2                           ADC_SQR3_SQ2_Msk
#define ADC_SQR3_SQ2_0                         (0x1UL << ADC_SQR3_SQ2_Pos)
#define ADC_SQR3_SQ2_1                         (0x2UL << ADC_SQR3_SQ2_Pos)
#define ADC_SQR3_SQ2_2                         (0x4UL << ADC_SQR3_SQ2_Pos)
#define ADC_SQR3_SQ2_3                         (0x8UL << ADC_SQR3_SQ2_Pos)
#define ADC_SQR3_SQ2_4                         (0x10UL << ADC_SQR3_SQ2_Pos)
#define ADC_SQR3_SQ3_Pos                       (10U)
#define ADC_SQR3_SQ3_Msk                       (0x1FUL << ADC_SQR3_SQ3_Pos)
#define ADC_SQR3_SQ3                           ADC_SQR3_SQ3_Msk
#define ADC_SQR3_SQ3_0                         (0x1UL << ADC_SQR3_SQ3_Pos)
#define ADC_SQR3_SQ3_1                         (0x2UL << ADC_SQR3_SQ3_Pos)
#define ADC_SQR3_SQ3_2                         (0x4UL << ADC_SQR3_SQ3_Pos)
#define ADC_SQR3_SQ3_3                         (0x8UL << ADC_SQR3_SQ3_Pos)
#define ADC_SQR3_SQ3_4                         (0x10UL << ADC_SQR3_SQ3_Pos)
#define ADC_SQR3_SQ4_Pos                       (15U)
#define ADC_SQR3_SQ4_Msk                       (0x1FUL << ADC_SQR3_SQ4_Pos)
#define ADC_SQR3_SQ4                           ADC_SQR3_SQ4_Msk
#define ADC_SQR3_SQ4_0                         (0x1UL << ADC_SQR3_SQ4_Pos)
#define ADC_SQR3_SQ4_1                         (0x2UL << ADC_SQR3_SQ4_Pos)
#define ADC_SQR3_SQ4_2                         (0x4UL << ADC_SQR3_SQ4_Pos)
#define ADC_SQR3_SQ4_3                         (0x8UL << ADC_SQR3_SQ4_Pos)
#define ADC_SQR3_SQ4_4                         (0x10UL << ADC_SQR3_SQ4_Pos)
#define ADC_SQR3_SQ5_Pos                       (20U)
#define ADC_SQR3_SQ5_Msk                       (0x1FUL << ADC_SQR3_SQ5_Pos)
#define ADC_SQR3_SQ5                           ADC_SQR3_SQ5_Msk
#define ADC_SQR3_SQ5_0                         (0x1UL << ADC_SQR3_SQ5_Pos)
#define ADC_SQR3_SQ5_1                         (0x2UL << ADC_SQR3_SQ5_Pos)
#define ADC_SQR3_SQ5_2                         (0x4UL << ADC_SQR3_SQ5_Pos)
#define ADC_SQR3_SQ5_3                         (0x8UL << ADC_SQR3_SQ5_Pos)
#define ADC_SQR3_SQ5_4                         (0x10UL << ADC_SQR3_SQ5_Pos)
#define ADC_SQR3_SQ6_Pos                       (25U)
#define ADC_SQR3_SQ6_Msk                       (0x1FUL << ADC_SQR3_SQ6_Pos)
#define ADC_SQR3_SQ6                           ADC_SQR3_SQ6_Msk
#define ADC_SQR3_SQ6_0                         (0x1UL << ADC_SQR3_SQ6_Pos)
#define ADC_SQR3_SQ6_1                         (0x2UL << ADC_SQR3_SQ6_Pos)
#define ADC_SQR3_SQ6_2                         (0x4UL << ADC_SQR3_SQ6_Pos)
#define ADC_SQR3_SQ6_3                         (0x8UL << ADC_SQR3_SQ6_Pos)
#define ADC_SQR3_SQ6_4                         (0x10UL << ADC_SQR3_SQ6_Pos)
#define ADC_JSQR_JSQ1_Pos                      (0U)
#define ADC_JSQR_JSQ1_Msk                      (0x1FUL << ADC_JSQR_JSQ1_Pos)
#define ADC_JSQR_JSQ1                          ADC_JSQR_JSQ1_Msk
#define ADC_JSQR_JSQ1_0                        (0x1UL << ADC_JSQR_JSQ1_Pos)
#define ADC_JSQR_JSQ1_1                        (0x2UL << ADC_JSQR_JSQ1_Pos)
#define ADC_JSQR_JSQ1_2                        (0x4UL << ADC_JSQR_JSQ1_Pos)
#define ADC_JSQR_JSQ1_3                        (0x8UL << ADC_JSQR_JSQ1_Pos)
#define ADC_JSQR_JSQ1_4                        (0x10UL << ADC_JSQR_JSQ1_Pos)
#define ADC_JSQR_JSQ2_Pos                      (5U)
#define ADC_JSQR_JSQ2_Msk                      (0x1FUL << ADC_JSQR_JSQ2_Pos)
#define ADC_JSQR_JSQ2                          ADC_JSQR_JSQ2_Msk
#define ADC_JSQR_JSQ2_0                        (0x1UL << ADC_JSQR_JSQ2_Pos)
#define ADC_JSQR_JSQ2_1                        (0x2UL << ADC_JSQR_JSQ2_Pos)
#define ADC_JSQR_JSQ2_2                        (0x4UL << ADC_JSQR_JSQ2_Pos)
#define ADC_JSQR_JSQ2_3                        (0x8UL << ADC_JSQR_JSQ2_Pos)
#define ADC_JSQR_JSQ2_4                        (0x10UL << ADC_JSQR_JSQ2_Pos)
#define ADC_JSQR_JSQ3_Pos                      (10U)
#define ADC_JSQR_JSQ3_Msk                      (0x1FUL << ADC_JSQR_JSQ3_Pos)
#define ADC_JSQR_JSQ3                          ADC_JSQR_JSQ3_Msk
#define ADC_JSQR_JSQ3_0                        (0x1UL << ADC_JSQR_JSQ3_Pos)
#define ADC_JSQR_JSQ3_1                        (0x2UL << ADC_JSQR_JSQ3_Pos)
#define ADC_JSQR_JSQ3_2                        (0x4UL << ADC_JSQR_JSQ3_Pos)
#define ADC_JSQR_JSQ3_3                        (0x8UL << ADC_JSQR_JSQ3_Pos)
#define ADC_JSQR_JSQ3_4                        (0x10UL << ADC_JSQR_JSQ3_Pos)
#define ADC_JSQR_JSQ4_Pos                      (15U)
#define ADC_JSQR_JSQ4_Msk                      (0x1FUL << ADC_JSQR_JSQ4_Pos)
#define ADC_JSQR_JSQ4                          ADC_JSQR_JSQ4_Msk
#define ADC_JSQR_JSQ4_0                        (0x1UL << ADC_JSQR_JSQ4_Pos)
#define ADC_JSQR_JSQ4_1                        (0x2UL << ADC_JSQR_JSQ4_Pos)
#define ADC_JSQR_JSQ4_2                        (0x4UL << ADC_JSQR_JSQ4_Pos)
#define ADC_JSQR_JSQ4_3                        (0x8UL << ADC_JSQR_JSQ4_Pos)
#define ADC_JSQR_JSQ4_4                        (0x10UL << ADC_JSQR_JSQ4_Pos)
#define ADC_JSQR_JL_Pos                        (20U)
#define ADC_JSQR_JL_Msk                        (0x3UL << ADC_JSQR_JL_Pos)
#define ADC_JSQR_JL                            ADC_JSQR_JL_Msk
#define ADC_JSQR_JL_0                          (0x1UL << ADC_JSQR_JL_Pos)
#define ADC_JSQR_JL_1                          (0x2UL << ADC_JSQR_JL_Pos)
#define ADC_JDR1_JDATA_Pos                     (0U)
#define ADC_JDR1_JDATA_Msk                     (0xFFFFUL << ADC_JDR1_JDATA_Pos)
#define ADC_JDR1_JDATA                         ADC_JDR1_JDATA_Msk
#define ADC_JDR2_JDATA_Pos                     (0U)
#define ADC_JDR2_JDATA_Msk                     (0xFFFFUL << ADC_JDR2_JDATA_Pos)
#define ADC_JDR2_JDATA                         ADC_JDR2_JDATA_Msk
#define ADC_JDR3_JDATA_Pos                     (0U)
#define ADC_JDR3_JDATA_Msk                     (0xFFFFUL << ADC_JDR3_JDATA_Pos)
#define ADC_JDR3_JDATA                         ADC_JDR3_JDATA_Msk
#define ADC_JDR4_JDATA_Pos                     (0U)
#define ADC_JDR4_JDATA_Msk                     (0xFFFFUL << ADC_JDR4_JDATA_Pos)
#define ADC_JDR4_JDATA                         ADC_JDR4_JDATA_Msk
#define ADC_DR_DATA_Pos                        (0U)
#define ADC_DR_DATA_Msk                        (0xFFFFUL << ADC_DR_DATA_Pos)
#define ADC_DR_DATA                            ADC_DR_DATA_Msk
#define ADC_DR_ADC2DATA_Pos                    (16U)
#define ADC_DR_ADC2DATA_Msk                    (0xFFFFUL << ADC_DR_ADC2DATA_Pos)
#define ADC_DR_ADC2DATA                        ADC_DR_ADC2DATA_Msk

// ADC common CSR (ADC1 flags)
#define ADC_CSR_AWD1_Pos                       (0U)
#define ADC_CSR_AWD1_Msk                       (0x1UL << ADC_CSR_AWD1_Pos)
#define ADC_CSR_AWD1                           ADC_CSR_AWD1_Msk
#define ADC_CSR_EOC1_Pos                       (1U)
#define ADC_CSR_EOC1_Msk                       (0x1UL << ADC_CSR_EOC1_Pos)
#define ADC_CSR_EOC1                           ADC_CSR_EOC1_Msk
#define ADC_CSR_JEOC1_Pos                      (2U)
#define ADC_CSR_JEOC1_Msk                      (0x1UL << ADC_CSR_JEOC1_Pos)
#define ADC_CSR_JEOC1                          ADC_CSR_JEOC1_Msk
#define ADC_CSR_JSTRT1_Pos                     (3U)
#define ADC_CSR_JSTRT1_Msk                     (0x1UL << ADC_CSR_JSTRT1_Pos)
#define ADC_CSR_JSTRT1                         ADC_CSR_JSTRT1_Msk
#define ADC_CSR_STRT1_Pos                      (4U)
#define ADC_CSR_STRT1_Msk                      (0x1UL << ADC_CSR_STRT1_Pos)
#define ADC_CSR_STRT1                          ADC_CSR_STRT1_Msk
#define ADC_CSR_OVR1_Pos                       (5U)
#define ADC_CSR_OVR1_Msk                       (0x1UL << ADC_CSR_OVR1_Pos)
#define ADC_CSR_OVR1                           ADC_CSR_OVR1_Msk

// ADC common CCR. MULTI, DELAY, DDS, DMA: multi-ADC modes, reserved on this chip (one ADC).
#define ADC_CCR_MULTI_Pos                      (0U)
#define ADC_CCR_MULTI_Msk                      (0x1FUL << ADC_CCR_MULTI_Pos)
#define ADC_CCR_MULTI                          ADC_CCR_MULTI_Msk
#define ADC_CCR_MULTI_0                        (0x1UL << ADC_CCR_MULTI_Pos)
#define ADC_CCR_MULTI_1                        (0x2UL << ADC_CCR_MULTI_Pos)
#define ADC_CCR_MULTI_2                        (0x4UL << ADC_CCR_MULTI_Pos)
#define ADC_CCR_MULTI_3                        (0x8UL << ADC_CCR_MULTI_Pos)
#define ADC_CCR_MULTI_4                        (0x10UL << ADC_CCR_MULTI_Pos)
#define ADC_CCR_DELAY_Pos                      (8U)
#define ADC_CCR_DELAY_Msk                      (0xFUL << ADC_CCR_DELAY_Pos)
#define ADC_CCR_DELAY                          ADC_CCR_DELAY_Msk
#define ADC_CCR_DELAY_0                        (0x1UL << ADC_CCR_DELAY_Pos)
#define ADC_CCR_DELAY_1                        (0x2UL << ADC_CCR_DELAY_Pos)
#define ADC_CCR_DELAY_2                        (0x4UL << ADC_CCR_DELAY_Pos)
#define ADC_CCR_DELAY_3                        (0x8UL << ADC_CCR_DELAY_Pos)
#define ADC_CCR_DDS_Pos                        (13U)
#define ADC_CCR_DDS_Msk                        (0x1UL << ADC_CCR_DDS_Pos)
#define ADC_CCR_DDS                            ADC_CCR_DDS_Msk
#define ADC_CCR_DMA_Pos                        (14U)
#define ADC_CCR_DMA_Msk                        (0x3UL << ADC_CCR_DMA_Pos)
#define ADC_CCR_DMA                            ADC_CCR_DMA_Msk
#define ADC_CCR_DMA_0                          (0x1UL << ADC_CCR_DMA_Pos)
#define ADC_CCR_DMA_1                          (0x2UL << ADC_CCR_DMA_Pos)
#define ADC_CCR_ADCPRE_Pos                     (16U)
#define ADC_CCR_ADCPRE_Msk                     (0x3UL << ADC_CCR_ADCPRE_Pos)
#define ADC_CCR_ADCPRE                         ADC_CCR_ADCPRE_Msk
#define ADC_CCR_ADCPRE_0                       (0x1UL << ADC_CCR_ADCPRE_Pos)
#define ADC_CCR_ADCPRE_1                       (0x2UL << ADC_CCR_ADCPRE_Pos)
#define ADC_CCR_VBATE_Pos                      (22U)
#define ADC_CCR_VBATE_Msk                      (0x1UL << ADC_CCR_VBATE_Pos)
#define ADC_CCR_VBATE                          ADC_CCR_VBATE_Msk
#define ADC_CCR_TSVREFE_Pos                    (23U)
#define ADC_CCR_TSVREFE_Msk                    (0x1UL << ADC_CCR_TSVREFE_Pos)
#define ADC_CCR_TSVREFE                        ADC_CCR_TSVREFE_Msk
#define ADC_CDR_DATA1_Pos                      (0U)
#define ADC_CDR_DATA1_Msk                      (0xFFFFUL << ADC_CDR_DATA1_Pos)
#define ADC_CDR_DATA1                          ADC_CDR_DATA1_Msk
#define ADC_CDR_DATA2_Pos                      (16U)
#define ADC_CDR_DATA2_Msk                      (0xFFFFUL << ADC_CDR_DATA2_Pos)
#define ADC_CDR_DATA2                          ADC_CDR_DATA2_Msk

// CRC
#define CRC_DR_DR_Pos                          (0U)
#define CRC_DR_DR_Msk                          (0xFFFFFFFFUL << CRC_DR_DR_Pos)
#define CRC_DR_DR                              CRC_DR_DR_Msk
#define CRC_IDR_IDR_Pos                        (0U)
#define CRC_IDR_IDR_Msk                        (0xFFUL << CRC_IDR_IDR_Pos)
#define CRC_IDR_IDR                            CRC_IDR_IDR_Msk
#define CRC_CR_RESET_Pos                       (0U)
#define CRC_CR_RESET_Msk                       (0x1UL << CRC_CR_RESET_Pos)
#define CRC_CR_RESET                           CRC_CR_RESET_Msk

// DBGMCU IDCODE: DEV_ID 0x431 on the F411
#define DBGMCU_IDCODE_DEV_ID_Pos               (0U)
#define DBGMCU_IDCODE_DEV_ID_Msk               (0xFFFUL << DBGMCU_IDCODE_DEV_ID_Pos)
#define DBGMCU_IDCODE_DEV_ID                   DBGMCU_IDCODE_DEV_ID_Msk
#define DBGMCU_IDCODE_REV_ID_Pos               (16U)
#define DBGMCU_IDCODE_REV_ID_Msk               (0xFFFFUL << DBGMCU_IDCODE_REV_ID_Pos)
#define DBGMCU_IDCODE_REV_ID                   DBGMCU_IDCODE_REV_ID_Msk

// DBGMCU CR
#define DBGMCU_CR_DBG_SLEEP_Pos                (0U)
#define DBGMCU_CR_DBG_SLEEP_Msk                (0x1UL << DBGMCU_CR_DBG_SLEEP_Pos)
#define DBGMCU_CR_DBG_SLEEP                    DBGMCU_CR_DBG_SLEEP_Msk
#define DBGMCU_CR_DBG_STOP_Pos                 (1U)
#define DBGMCU_CR_DBG_STOP_Msk                 (0x1UL << DBGMCU_CR_DBG_STOP_Pos)
#define DBGMCU_CR_DBG_STOP                     DBGMCU_CR_DBG_STOP_Msk
#define DBGMCU_CR_DBG_STANDBY_Pos              (2U)
#define DBGMCU_CR_DBG_STANDBY_Msk              (0x1UL << DBGMCU_CR_DBG_STANDBY_Pos)
#define DBGMCU_CR_DBG_STANDBY                  DBGMCU_CR_DBG_STANDBY_Msk
#define DBGMCU_CR_TRACE_IOEN_Pos               (5U)
#define DBGMCU_CR_TRACE_IOEN_Msk               (0x1UL << DBGMCU_CR_TRACE_IOEN_Pos)
#define DBGMCU_CR_TRACE_IOEN                   DBGMCU_CR_TRACE_IOEN_Msk
#define DBGMCU_CR_TRACE_MODE_Pos               (6U)
#define DBGMCU_CR_TRACE_MODE_Msk               (0x3UL << DBGMCU_CR_TRACE_MODE_Pos)
#define DBGMCU_CR_TRACE_MODE                   DBGMCU_CR_TRACE_MODE_Msk
#define DBGMCU_CR_TRACE_MODE_0                 (0x1UL << DBGMCU_CR_TRACE_MODE_Pos)
#define DBGMCU_CR_TRACE_MODE_1                 (0x2UL << DBGMCU_CR_TRACE_MODE_Pos)

// DBGMCU APB1FZ
#define DBGMCU_APB1_FZ_DBG_TIM2_STOP_Pos       (0U)
#define DBGMCU_APB1_FZ_DBG_TIM2_STOP_Msk       (0x1UL << DBGMCU_APB1_FZ_DBG_TIM2_STOP_Pos)
#define DBGMCU_APB1_FZ_DBG_TIM2_STOP           DBGMCU_APB1_FZ_DBG_TIM2_STOP_Msk
#define DBGMCU_APB1_FZ_DBG_TIM3_STOP_Pos       (1U)
#define DBGMCU_APB1_FZ_DBG_TIM3_STOP_Msk       (0x1UL << DBGMCU_APB1_FZ_DBG_TIM3_STOP_Pos)
#define DBGMCU_APB1_FZ_DBG_TIM3_STOP           DBGMCU_APB1_FZ_DBG_TIM3_STOP_Msk
#define DBGMCU_APB1_FZ_DBG_TIM4_STOP_Pos       (2U)
#define DBGMCU_APB1_FZ_DBG_TIM4_STOP_Msk       (0x1UL << DBGMCU_APB1_FZ_DBG_TIM4_STOP_Pos)
#define DBGMCU_APB1_FZ_DBG_TIM4_STOP           DBGMCU_APB1_FZ_DBG_TIM4_STOP_Msk
#define DBGMCU_APB1_FZ_DBG_TIM5_STOP_Pos       (3U)
#define DBGMCU_APB1_FZ_DBG_TIM5_STOP_Msk       (0x1UL << DBGMCU_APB1_FZ_DBG_TIM5_STOP_Pos)
#define DBGMCU_APB1_FZ_DBG_TIM5_STOP           DBGMCU_APB1_FZ_DBG_TIM5_STOP_Msk
#define DBGMCU_APB1_FZ_DBG_RTC_STOP_Pos        (10U)
#define DBGMCU_APB1_FZ_DBG_RTC_STOP_Msk        (0x1UL << DBGMCU_APB1_FZ_DBG_RTC_STOP_Pos)
#define DBGMCU_APB1_FZ_DBG_RTC_STOP            DBGMCU_APB1_FZ_DBG_RTC_STOP_Msk
#define DBGMCU_APB1_FZ_DBG_WWDG_STOP_Pos       (11U)
#define DBGMCU_APB1_FZ_DBG_WWDG_STOP_Msk       (0x1UL << DBGMCU_APB1_FZ_DBG_WWDG_STOP_Pos)
#define DBGMCU_APB1_FZ_DBG_WWDG_STOP           DBGMCU_APB1_FZ_DBG_WWDG_STOP_Msk
#define DBGMCU_APB1_FZ_DBG_IWDG_STOP_Pos       (12U)
#define DBGMCU_APB1_FZ_DBG_IWDG_STOP_Msk       (0x1UL << DBGMCU_APB1_FZ_DBG_IWDG_STOP_Pos)
#define DBGMCU_APB1_FZ_DBG_IWDG_STOP           DBGMCU_APB1_FZ_DBG_IWDG_STOP_Msk
#define DBGMCU_APB1_FZ_DBG_I2C1_SMBUS_TIMEOUT_Pos (21U)
#define DBGMCU_APB1_FZ_DBG_I2C1_SMBUS_TIMEOUT_Msk (0x1UL << DBGMCU_APB1_FZ_DBG_I2C1_SMBUS_TIMEOUT_Pos)
#define DBGMCU_APB1_FZ_DBG_I2C1_SMBUS_TIMEOUT  DBGMCU_APB1_FZ_DBG_I2C1_SMBUS_TIMEOUT_Msk
#define DBGMCU_APB1_FZ_DBG_I2C2_SMBUS_TIMEOUT_Pos (22U)
#define DBGMCU_APB1_FZ_DBG_I2C2_SMBUS_TIMEOUT_Msk (0x1UL << DBGMCU_APB1_FZ_DBG_I2C2_SMBUS_TIMEOUT_Pos)
#define DBGMCU_APB1_FZ_DBG_I2C2_SMBUS_TIMEOUT  DBGMCU_APB1_FZ_DBG_I2C2_SMBUS_TIMEOUT_Msk
#define DBGMCU_APB1_FZ_DBG_I2C3_SMBUS_TIMEOUT_Pos (23U)
#define DBGMCU_APB1_FZ_DBG_I2C3_SMBUS_TIMEOUT_Msk (0x1UL << DBGMCU_APB1_FZ_DBG_I2C3_SMBUS_TIMEOUT_Pos)
#define DBGMCU_APB1_FZ_DBG_I2C3_SMBUS_TIMEOUT  DBGMCU_APB1_FZ_DBG_I2C3_SMBUS_TIMEOUT_Msk

// DBGMCU APB2FZ
#define DBGMCU_APB2_FZ_DBG_TIM1_STOP_Pos       (0U)
#define DBGMCU_APB2_FZ_DBG_TIM1_STOP_Msk       (0x1UL << DBGMCU_APB2_FZ_DBG_TIM1_STOP_Pos)
#define DBGMCU_APB2_FZ_DBG_TIM1_STOP           DBGMCU_APB2_FZ_DBG_TIM1_STOP_Msk
#define DBGMCU_APB2_FZ_DBG_TIM9_STOP_Pos       (16U)
#define DBGMCU_APB2_FZ_DBG_TIM9_STOP_Msk       (0x1UL << DBGMCU_APB2_FZ_DBG_TIM9_STOP_Pos)
#define DBGMCU_APB2_FZ_DBG_TIM9_STOP           DBGMCU_APB2_FZ_DBG_TIM9_STOP_Msk
#define DBGMCU_APB2_FZ_DBG_TIM10_STOP_Pos      (17U)
#define DBGMCU_APB2_FZ_DBG_TIM10_STOP_Msk      (0x1UL << DBGMCU_APB2_FZ_DBG_TIM10_STOP_Pos)
#define DBGMCU_APB2_FZ_DBG_TIM10_STOP          DBGMCU_APB2_FZ_DBG_TIM10_STOP_Msk
#define DBGMCU_APB2_FZ_DBG_TIM11_STOP_Pos      (18U)
#define DBGMCU_APB2_FZ_DBG_TIM11_STOP_Msk      (0x1UL << DBGMCU_APB2_FZ_DBG_TIM11_STOP_Pos)
#define DBGMCU_APB2_FZ_DBG_TIM11_STOP          DBGMCU_APB2_FZ_DBG_TIM11_STOP_Msk

// DMA stream CR
#define DMA_SxCR_EN_Pos                        (0U)
#define DMA_SxCR_EN_Msk                        (0x1UL << DMA_SxCR_EN_Pos)
#define DMA_SxCR_EN                            DMA_SxCR_EN_Msk
#define DMA_SxCR_DMEIE_Pos                     (1U)
#define DMA_SxCR_DMEIE_Msk                     (0x1UL << DMA_SxCR_DMEIE_Pos)
#define DMA_SxCR_DMEIE                         DMA_SxCR_DMEIE_Msk
#define DMA_SxCR_TEIE_Pos                      (2U)
#define DMA_SxCR_TEIE_Msk                      (0x1UL << DMA_SxCR_TEIE_Pos)
#define DMA_SxCR_TEIE                          DMA_SxCR_TEIE_Msk
#define DMA_SxCR_HTIE_Pos                      (3U)
#define DMA_SxCR_HTIE_Msk                      (0x1UL << DMA_SxCR_HTIE_Pos)
#define DMA_SxCR_HTIE                          DMA_SxCR_HTIE_Msk
#define DMA_SxCR_TCIE_Pos                      (4U)
#define DMA_SxCR_TCIE_Msk                      (0x1UL << DMA_SxCR_TCIE_Pos)
#define DMA_SxCR_TCIE                          DMA_SxCR_TCIE_Msk
#define DMA_SxCR_PFCTRL_Pos                    (5U)
#define DMA_SxCR_PFCTRL_Msk                    (0x1UL << DMA_SxCR_PFCTRL_Pos)
#define DMA_SxCR_PFCTRL                        DMA_SxCR_PFCTRL_Msk
#define DMA_SxCR_DIR_Pos                       (6U)
#define DMA_SxCR_DIR_Msk                       (0x3UL << DMA_SxCR_DIR_Pos)
#define DMA_SxCR_DIR                           DMA_SxCR_DIR_Msk
#define DMA_SxCR_DIR_0                         (0x1UL << DMA_SxCR_DIR_Pos)
#define DMA_SxCR_DIR_1                         (0x2UL << DMA_SxCR_DIR_Pos)
#define DMA_SxCR_CIRC_Pos                      (8U)
#define DMA_SxCR_CIRC_Msk                      (0x1UL << DMA_SxCR_CIRC_Pos)
#define DMA_SxCR_CIRC                          DMA_SxCR_CIRC_Msk
#define DMA_SxCR_PINC_Pos                      (9U)
#define DMA_SxCR_PINC_Msk                      (0x1UL << DMA_SxCR_PINC_Pos)
#define DMA_SxCR_PINC                          DMA_SxCR_PINC_Msk
#define DMA_SxCR_MINC_Pos                      (10U)
#define DMA_SxCR_MINC_Msk                      (0x1UL << DMA_SxCR_MINC_Pos)
#define DMA_SxCR_MINC                          DMA_SxCR_MINC_Msk
#define DMA_SxCR_PSIZE_Pos                     (11U)
#define DMA_SxCR_PSIZE_Msk                     (0x3UL << DMA_SxCR_PSIZE_Pos)
#define DMA_SxCR_PSIZE                         DMA_SxCR_PSIZE_Msk
#define DMA_SxCR_PSIZE_0                       (0x1UL << DMA_SxCR_PSIZE_Pos)
#define DMA_SxCR_PSIZE_1                       (0x2UL << DMA_SxCR_PSIZE_Pos)
#define DMA_SxCR_MSIZE_Pos                     (13U)
#define DMA_SxCR_MSIZE_Msk                     (0x3UL << DMA_SxCR_MSIZE_Pos)
#define DMA_SxCR_MSIZE                         DMA_SxCR_MSIZE_Msk
#define DMA_SxCR_MSIZE_0                       (0x1UL << DMA_SxCR_MSIZE_Pos)
#define DMA_SxCR_MSIZE_1                       (0x2UL << DMA_SxCR_MSIZE_Pos)
#define DMA_SxCR_PINCOS_Pos                    (15U)
#define DMA_SxCR_PINCOS_Msk                    (0x1UL << DMA_SxCR_PINCOS_Pos)
#define DMA_SxCR_PINCOS                        DMA_SxCR_PINCOS_Msk
#define DMA_SxCR_PL_Pos                        (16U)
#define DMA_SxCR_PL_Msk                        (0x3UL << DMA_SxCR_PL_Pos)
#define DMA_SxCR_PL                            DMA_SxCR_PL_Msk
#define DMA_SxCR_PL_0                          (0x1UL << DMA_SxCR_PL_Pos)
#define DMA_SxCR_PL_1                          (0x2UL << DMA_SxCR_PL_Pos)
#define DMA_SxCR_DBM_Pos                       (18U)
#define DMA_SxCR_DBM_Msk                       (0x1UL << DMA_SxCR_DBM_Pos)
#define DMA_SxCR_DBM                           DMA_SxCR_DBM_Msk
#define DMA_SxCR_CT_Pos                        (19U)
#define DMA_SxCR_CT_Msk                        (0x1UL << DMA_SxCR_CT_Pos)
#define DMA_SxCR_CT                            DMA_SxCR_CT_Msk
#define DMA_SxCR_PBURST_Pos                    (21U)
#define DMA_SxCR_PBURST_Msk                    (0x3UL << DMA_SxCR_PBURST_Pos)
#define DMA_SxCR_PBURST                        DMA_SxCR_PBURST_Msk
#define DMA_SxCR_PBURST_0                      (0x1UL << DMA_SxCR_PBURST_Pos)
#define DMA_SxCR_PBURST_1                      (0x2UL << DMA_SxCR_PBURST_Pos)
#define DMA_SxCR_MBURST_Pos                    (23U)
#define DMA_SxCR_MBURST_Msk                    (0x3UL << DMA_SxCR_MBURST_Pos)
#define DMA_SxCR_MBURST                        DMA_SxCR_MBURST_Msk
#define DMA_SxCR_MBURST_0                      (0x1UL << DMA_SxCR_MBURST_Pos)
#define DMA_SxCR_MBURST_1                      (0x2UL << DMA_SxCR_MBURST_Pos)
#define DMA_SxCR_CHSEL_Pos                     (25U)
#define DMA_SxCR_CHSEL_Msk                     (0x7UL << DMA_SxCR_CHSEL_Pos)
#define DMA_SxCR_CHSEL                         DMA_SxCR_CHSEL_Msk
#define DMA_SxCR_CHSEL_0                       (0x1UL << DMA_SxCR_CHSEL_Pos)
#define DMA_SxCR_CHSEL_1                       (0x2UL << DMA_SxCR_CHSEL_Pos)
#define DMA_SxCR_CHSEL_2                       (0x4UL << DMA_SxCR_CHSEL_Pos)

// DMA stream NDTR
#define DMA_SxNDT_Pos                          (0U)
#define DMA_SxNDT_Msk                          (0xFFFFUL << DMA_SxNDT_Pos)
#define DMA_SxNDT                              DMA_SxNDT_Msk

// DMA stream FCR
#define DMA_SxFCR_FTH_Pos                      (0U)
#define DMA_SxFCR_FTH_Msk                      (0x3UL << DMA_SxFCR_FTH_Pos)
#define DMA_SxFCR_FTH                          DMA_SxFCR_FTH_Msk
#define DMA_SxFCR_FTH_0                        (0x1UL << DMA_SxFCR_FTH_Pos)
#define DMA_SxFCR_FTH_1                        (0x2UL << DMA_SxFCR_FTH_Pos)
#define DMA_SxFCR_DMDIS_Pos                    (2U)
#define DMA_SxFCR_DMDIS_Msk                    (0x1UL << DMA_SxFCR_DMDIS_Pos)
#define DMA_SxFCR_DMDIS                        DMA_SxFCR_DMDIS_Msk
#define DMA_SxFCR_FS_Pos                       (3U)
#define DMA_SxFCR_FS_Msk                       (0x7UL << DMA_SxFCR_FS_Pos)
#define DMA_SxFCR_FS                           DMA_SxFCR_FS_Msk
#define DMA_SxFCR_FS_0                         (0x1UL << DMA_SxFCR_FS_Pos)
#define DMA_SxFCR_FS_1                         (0x2UL << DMA_SxFCR_FS_Pos)
#define DMA_SxFCR_FS_2                         (0x4UL << DMA_SxFCR_FS_Pos)
#define DMA_SxFCR_FEIE_Pos                     (7U)
#define DMA_SxFCR_FEIE_Msk                     (0x1UL << DMA_SxFCR_FEIE_Pos)
#define DMA_SxFCR_FEIE                         DMA_SxFCR_FEIE_Msk

// DMA LISR/HISR flags and LIFCR/HIFCR clear bits: 6-bit groups per stream at 0, 6, 16, 22
#define DMA_LISR_FEIF0_Pos                     (0U)
#define DMA_LISR_FEIF0_Msk                     (0x1UL << DMA_LISR_FEIF0_Pos)
#define DMA_LISR_FEIF0                         DMA_LISR_FEIF0_Msk
#define DMA_LISR_DMEIF0_Pos                    (2U)
#define DMA_LISR_DMEIF0_Msk                    (0x1UL << DMA_LISR_DMEIF0_Pos)
#define DMA_LISR_DMEIF0                        DMA_LISR_DMEIF0_Msk
#define DMA_LISR_TEIF0_Pos                     (3U)
#define DMA_LISR_TEIF0_Msk                     (0x1UL << DMA_LISR_TEIF0_Pos)
#define DMA_LISR_TEIF0                         DMA_LISR_TEIF0_Msk
#define DMA_LISR_HTIF0_Pos                     (4U)
#define DMA_LISR_HTIF0_Msk                     (0x1UL << DMA_LISR_HTIF0_Pos)
#define DMA_LISR_HTIF0                         DMA_LISR_HTIF0_Msk
#define DMA_LISR_TCIF0_Pos                     (5U)
#define DMA_LISR_TCIF0_Msk                     (0x1UL << DMA_LISR_TCIF0_Pos)
#define DMA_LISR_TCIF0                         DMA_LISR_TCIF0_Msk
#define DMA_LISR_FEIF1_Pos                     (6U)
#define DMA_LISR_FEIF1_Msk                     (0x1UL << DMA_LISR_FEIF1_Pos)
#define DMA_LISR_FEIF1                         DMA_LISR_FEIF1_Msk
#define DMA_LISR_DMEIF1_Pos                    (8U)
#define DMA_LISR_DMEIF1_Msk                    (0x1UL << DMA_LISR_DMEIF1_Pos)
#define DMA_LISR_DMEIF1                        DMA_LISR_DMEIF1_Msk
#define DMA_LISR_TEIF1_Pos                     (9U)
#define DMA_LISR_TEIF1_Msk                     (0x1UL << DMA_LISR_TEIF1_Pos)
#define DMA_LISR_TEIF1                         DMA_LISR_TEIF1_Msk
#define DMA_LISR_HTIF1_Pos                     (10U)
#define DMA_LISR_HTIF1_Msk                     (0x1UL << DMA_LISR_HTIF1_Pos)
#define DMA_LISR_HTIF1                         DMA_LISR_HTIF1_Msk
#define DMA_LISR_TCIF1_Pos                     (11U)
#define DMA_LISR_TCIF1_Msk                     (0x1UL << DMA_LISR_TCIF1_Pos)
#define DMA_LISR_TCIF1                         DMA_LISR_TCIF1_Msk
#define DMA_LISR_FEIF2_Pos                     (16U)
#define DMA_LISR_FEIF2_Msk                     (0x1UL << DMA_LISR_FEIF2_Pos)
#define DMA_LISR_FEIF2                         DMA_LISR_FEIF2_Msk
#define DMA_LISR_DMEIF2_Pos                    (18U)
#define DMA_LISR_DMEIF2_Msk                    (0x1UL << DMA_LISR_DMEIF2_Pos)
#define DMA_LISR_DMEIF2                        DMA_LISR_DMEIF2_Msk
#define DMA_LISR_TEIF2_Pos                     (19U)
#define DMA_LISR_TEIF2_Msk                     (0x1UL << DMA_LISR_TEIF2_Pos)
#define DMA_LISR_TEIF2                         DMA_LISR_TEIF2_Msk
#define DMA_LISR_HTIF2_Pos                     (20U)
#define DMA_LISR_HTIF2_Msk                     (0x1UL << DMA_LISR_HTIF2_Pos)
#define DMA_LISR_HTIF2                         DMA_LISR_HTIF2_Msk
#define DMA_LISR_TCIF2_Pos                     (21U)
#define DMA_LISR_TCIF2_Msk                     (0x1UL << DMA_LISR_TCIF2_Pos)
#define DMA_LISR_TCIF2                         DMA_LISR_TCIF2_Msk
#define DMA_LISR_FEIF3_Pos                     (22U)
#define DMA_LISR_FEIF3_Msk                     (0x1UL << DMA_LISR_FEIF3_Pos)
#define DMA_LISR_FEIF3                         DMA_LISR_FEIF3_Msk
#define DMA_LISR_DMEIF3_Pos                    (24U)
#define DMA_LISR_DMEIF3_Msk                    (0x1UL << DMA_LISR_DMEIF3_Pos)
#define DMA_LISR_DMEIF3                        DMA_LISR_DMEIF3_Msk
#define DMA_LISR_TEIF3_Pos                     (25U)
#define DMA_LISR_TEIF3_Msk                     (0x1UL << DMA_LISR_TEIF3_Pos)
#define DMA_LISR_TEIF3                         DMA_LISR_TEIF3_Msk
#define DMA_LISR_HTIF3_Pos                     (26U)
#define DMA_LISR_HTIF3_Msk                     (0x1UL << DMA_LISR_HTIF3_Pos)
#define DMA_LISR_HTIF3                         DMA_LISR_HTIF3_Msk
#define DMA_LISR_TCIF3_Pos                     (27U)
#define DMA_LISR_TCIF3_Msk                     (0x1UL << DMA_LISR_TCIF3_Pos)
#define DMA_LISR_TCIF3                         DMA_LISR_TCIF3_Msk
#define DMA_LIFCR_CFEIF0_Pos                   (0U)
#define DMA_LIFCR_CFEIF0_Msk                   (0x1UL << DMA_LIFCR_CFEIF0_Pos)
#define DMA_LIFCR_CFEIF0                       DMA_LIFCR_CFEIF0_Msk
#define DMA_LIFCR_CDMEIF0_Pos                  (2U)
#define DMA_LIFCR_CDMEIF0_Msk                  (0x1UL << DMA_LIFCR_CDMEIF0_Pos)
#define DMA_LIFCR_CDMEIF0                      DMA_LIFCR_CDMEIF0_Msk
#define DMA_LIFCR_CTEIF0_Pos                   (3U)
#define DMA_LIFCR_CTEIF0_Msk                   (0x1UL << DMA_LIFCR_CTEIF0_Pos)
#define DMA_LIFCR_CTEIF0                       DMA_LIFCR_CTEIF0_Msk
#define DMA_LIFCR_CHTIF0_Pos                   (4U)
#define DMA_LIFCR_CHTIF0_Msk                   (0x1UL << DMA_LIFCR_CHTIF0_Pos)
#define DMA_LIFCR_CHTIF0                       DMA_LIFCR_CHTIF0_Msk
#define DMA_LIFCR_CTCIF0_Pos                   (5U)
#define DMA_LIFCR_CTCIF0_Msk                   (0x1UL << DMA_LIFCR_CTCIF0_Pos)
#define DMA_LIFCR_CTCIF0                       DMA_LIFCR_CTCIF0_Msk
#define DMA_LIFCR_CFEIF1_Pos                   (6U)
#define DMA_LIFCR_CFEIF1_Msk                   (0x1UL << DMA_LIFCR_CFEIF1_Pos)
#define DMA_LIFCR_CFEIF1                       DMA_LIFCR_CFEIF1_Msk
#define DMA_LIFCR_CDMEIF1_Pos                  (8U)
#define DMA_LIFCR_CDMEIF1_Msk                  (0x1UL << DMA_LIFCR_CDMEIF1_Pos)
#define DMA_LIFCR_CDMEIF1                      DMA_LIFCR_CDMEIF1_Msk
#define DMA_LIFCR_CTEIF1_Pos                   (9U)
#define DMA_LIFCR_CTEIF1_Msk                   (0x1UL << DMA_LIFCR_CTEIF1_Pos)
#define DMA_LIFCR_CTEIF1                       DMA_LIFCR_CTEIF1_Msk
#define DMA_LIFCR_CHTIF1_Pos                   (10U)
#define DMA_LIFCR_CHTIF1_Msk                   (0x1UL << DMA_LIFCR_CHTIF1_Pos)
#define DMA_LIFCR_CHTIF1                       DMA_LIFCR_CHTIF1_Msk
#define DMA_LIFCR_CTCIF1_Pos                   (11U)
#define DMA_LIFCR_CTCIF1_Msk                   (0x1UL << DMA_LIFCR_CTCIF1_Pos)
#define DMA_LIFCR_CTCIF1                       DMA_LIFCR_CTCIF1_Msk
#define DMA_LIFCR_CFEIF2_Pos                   (16U)
#define DMA_LIFCR_CFEIF2_Msk                   (0x1UL << DMA_LIFCR_CFEIF2_Pos)
#define DMA_LIFCR_CFEIF2                       DMA_LIFCR_CFEIF2_Msk
#define DMA_LIFCR_CDMEIF2_Pos                  (18U)
#define DMA_LIFCR_CDMEIF2_Msk                  (0x1UL << DMA_LIFCR_CDMEIF2_Pos)
#define DMA_LIFCR_CDMEIF2                      DMA_LIFCR_CDMEIF2_Msk
#define DMA_LIFCR_CTEIF2_Pos                   (19U)
#define DMA_LIFCR_CTEIF2_Msk                   (0x1UL << DMA_LIFCR_CTEIF2_Pos)
#define DMA_LIFCR_CTEIF2                       DMA_LIFCR_CTEIF2_Msk
#define DMA_LIFCR_CHTIF2_Pos                   (20U)
#define DMA_LIFCR_CHTIF2_Msk                   (0x1UL << DMA_LIFCR_CHTIF2_Pos)
#define DMA_LIFCR_CHTIF2                       DMA_LIFCR_CHTIF2_Msk
#define DMA_LIFCR_CTCIF2_Pos                   (21U)
#define DMA_LIFCR_CTCIF2_Msk                   (0x1UL << DMA_LIFCR_CTCIF2_Pos)
#define DMA_LIFCR_CTCIF2                       DMA_LIFCR_CTCIF2_Msk
#define DMA_LIFCR_CFEIF3_Pos                   (22U)
#define DMA_LIFCR_CFEIF3_Msk                   (0x1UL << DMA_LIFCR_CFEIF3_Pos)
#define DMA_LIFCR_CFEIF3                       DMA_LIFCR_CFEIF3_Msk
#define DMA_LIFCR_CDMEIF3_Pos                  (24U)
#define DMA_LIFCR_CDMEIF3_Msk                  (0x1UL << DMA_LIFCR_CDMEIF3_Pos)
#define DMA_LIFCR_CDMEIF3                      DMA_LIFCR_CDMEIF3_Msk
#define DMA_LIFCR_CTEIF3_Pos                   (25U)
#define DMA_LIFCR_CTEIF3_Msk                   (0x1UL << DMA_LIFCR_CTEIF3_Pos)
#define DMA_LIFCR_CTEIF3                       DMA_LIFCR_CTEIF3_Msk
#define DMA_LIFCR_CHTIF3_Pos                   (26U)
#define DMA_LIFCR_CHTIF3_Msk                   (0x1UL << DMA_LIFCR_CHTIF3_Pos)
#define DMA_LIFCR_CHTIF3                       DMA_LIFCR_CHTIF3_Msk
#define DMA_LIFCR_CTCIF3_Pos                   (27U)
#define DMA_LIFCR_CTCIF3_Msk                   (0x1UL << DMA_LIFCR_CTCIF3_Pos)
#define DMA_LIFCR_CTCIF3                       DMA_LIFCR_CTCIF3_Msk
#define DMA_HISR_FEIF4_Pos                     (0U)
#define DMA_HISR_FEIF4_Msk                     (0x1UL << DMA_HISR_FEIF4_Pos)
#define DMA_HISR_FEIF4                         DMA_HISR_FEIF4_Msk
#define DMA_HISR_DMEIF4_Pos                    (2U)
#define DMA_HISR_DMEIF4_Msk                    (0x1UL << DMA_HISR_DMEIF4_Pos)
#define DMA_HISR_DMEIF4                        DMA_HISR_DMEIF4_Msk
#define DMA_HISR_TEIF4_Pos                     (3U)
#define DMA_HISR_TEIF4_Msk                     (0x1UL << DMA_HISR_TEIF4_Pos)
#define DMA_HISR_TEIF4                         DMA_HISR_TEIF4_Msk
#define DMA_HISR_HTIF4_Pos                     (4U)
#define DMA_HISR_HTIF4_Msk                     (0x1UL << DMA_HISR_HTIF4_Pos)
#define DMA_HISR_HTIF4                         DMA_HISR_HTIF4_Msk
#define DMA_HISR_TCIF4_Pos                     (5U)
#define DMA_HISR_TCIF4_Msk                     (0x1UL << DMA_HISR_TCIF4_Pos)
#define DMA_HISR_TCIF4                         DMA_HISR_TCIF4_Msk
#define DMA_HISR_FEIF5_Pos                     (6U)
#define DMA_HISR_FEIF5_Msk                     (0x1UL << DMA_HISR_FEIF5_Pos)
#define DMA_HISR_FEIF5                         DMA_HISR_FEIF5_Msk
#define DMA_HISR_DMEIF5_Pos                    (8U)
#define DMA_HISR_DMEIF5_Msk                    (0x1UL << DMA_HISR_DMEIF5_Pos)
#define DMA_HISR_DMEIF5                        DMA_HISR_DMEIF5_Msk
#define DMA_HISR_TEIF5_Pos                     (9U)
#define DMA_HISR_TEIF5_Msk                     (0x1UL << DMA_HISR_TEIF5_Pos)
#define DMA_HISR_TEIF5                         DMA_HISR_TEIF5_Msk
#define DMA_HISR_HTIF5_Pos                     (10U)
#define DMA_HISR_HTIF5_Msk                     (0x1UL << DMA_HISR_HTIF5_Pos)
#define DMA_HISR_HTIF5                         DMA_HISR_HTIF5_Msk
#define DMA_HISR_TCIF5_Pos                     (11U)
#define DMA_HISR_TCIF5_Msk                     (0x1UL << DMA_HISR_TCIF5_Pos)
#define DMA_HISR_TCIF5                         DMA_HISR_TCIF5_Msk
#define DMA_HISR_FEIF6_Pos                     (16U)
#define DMA_HISR_FEIF6_Msk                     (0x1UL << DMA_HISR_FEIF6_Pos)
#define DMA_HISR_FEIF6                         DMA_HISR_FEIF6_Msk
#define DMA_HISR_DMEIF6_Pos                    (18U)
#define DMA_HISR_DMEIF6_Msk                    (0x1UL << DMA_HISR_DMEIF6_Pos)
#define DMA_HISR_DMEIF6                        DMA_HISR_DMEIF6_Msk
#define DMA_HISR_TEIF6_Pos                     (19U)
#define DMA_HISR_TEIF6_Msk                     (0x1UL << DMA_HISR_TEIF6_Pos)
#define DMA_HISR_TEIF6                         DMA_HISR_TEIF6_Msk
#define DMA_HISR_HTIF6_Pos                     (20U)
#define DMA_HISR_HTIF6_Msk                     (0x1UL << DMA_HISR_HTIF6_Pos)
#define DMA_HISR_HTIF6                         DMA_HISR_HTIF6_Msk
#define DMA_HISR_TCIF6_Pos                     (21U)
#define DMA_HISR_TCIF6_Msk                     (0x1UL << DMA_HISR_TCIF6_Pos)
#define DMA_HISR_TCIF6                         DMA_HISR_TCIF6_Msk
#define DMA_HISR_FEIF7_Pos                     (22U)
#define DMA_HISR_FEIF7_Msk                     (0x1UL << DMA_HISR_FEIF7_Pos)
#define DMA_HISR_FEIF7                         DMA_HISR_FEIF7_Msk
#define DMA_HISR_DMEIF7_Pos                    (24U)
#define DMA_HISR_DMEIF7_Msk                    (0x1UL << DMA_HISR_DMEIF7_Pos)
#define DMA_HISR_DMEIF7                        DMA_HISR_DMEIF7_Msk
#define DMA_HISR_TEIF7_Pos                     (25U)
#define DMA_HISR_TEIF7_Msk                     (0x1UL << DMA_HISR_TEIF7_Pos)
#define DMA_HISR_TEIF7                         DMA_HISR_TEIF7_Msk
#define DMA_HISR_HTIF7_Pos                     (26U)
#define DMA_HISR_HTIF7_Msk                     (0x1UL << DMA_HISR_HTIF7_Pos)
#define DMA_HISR_HTIF7                         DMA_HISR_HTIF7_Msk
#define DMA_HISR_TCIF7_Pos                     (27U)
#define DMA_HISR_TCIF7_Msk                     (0x1UL << DMA_HISR_TCIF7_Pos)
#define DMA_HISR_TCIF7                         DMA_HISR_TCIF7_Msk
#define DMA_HIFCR_CFEIF4_Pos                   (0U)
#define DMA_HIFCR_CFEIF4_Msk                   (0x1UL << DMA_HIFCR_CFEIF4_Pos)
#define DMA_HIFCR_CFEIF4                       DMA_HIFCR_CFEIF4_Msk
#define DMA_HIFCR_CDMEIF4_Pos                  (2U)
#define DMA_HIFCR_CDMEIF4_Msk                  (0x1UL << DMA_HIFCR_CDMEIF4_Pos)
#define DMA_HIFCR_CDMEIF4                      DMA_HIFCR_CDMEIF4_Msk
#define DMA_HIFCR_CTEIF4_Pos                   (3U)
#define DMA_HIFCR_CTEIF4_Msk                   (0x1UL << DMA_HIFCR_CTEIF4_Pos)
#define DMA_HIFCR_CTEIF4                       DMA_HIFCR_CTEIF4_Msk
#define DMA_HIFCR_CHTIF4_Pos                   (4U)
#define DMA_HIFCR_CHTIF4_Msk                   (0x1UL << DMA_HIFCR_CHTIF4_Pos)
#define DMA_HIFCR_CHTIF4                       DMA_HIFCR_CHTIF4_Msk
#define DMA_HIFCR_CTCIF4_Pos                   (5U)
#define DMA_HIFCR_CTCIF4_Msk                   (0x1UL << DMA_HIFCR_CTCIF4_Pos)
#define DMA_HIFCR_CTCIF4                       DMA_HIFCR_CTCIF4_Msk
#define DMA_HIFCR_CFEIF5_Pos                   (6U)
#define DMA_HIFCR_CFEIF5_Msk                   (0x1UL << DMA_HIFCR_CFEIF5_Pos)
#define DMA_HIFCR_CFEIF5                       DMA_HIFCR_CFEIF5_Msk
#define DMA_HIFCR_CDMEIF5_Pos                  (8U)
#define DMA_HIFCR_CDMEIF5_Msk                  (0x1UL << DMA_HIFCR_CDMEIF5_Pos)
#define DMA_HIFCR_CDMEIF5                      DMA_HIFCR_CDMEIF5_Msk
#define DMA_HIFCR_CTEIF5_Pos                   (9U)
#define DMA_HIFCR_CTEIF5_Msk                   (0x1UL << DMA_HIFCR_CTEIF5_Pos)
#define DMA_HIFCR_CTEIF5                       DMA_HIFCR_CTEIF5_Msk
#define DMA_HIFCR_CHTIF5_Pos                   (10U)
#define DMA_HIFCR_CHTIF5_Msk                   (0x1UL << DMA_HIFCR_CHTIF5_Pos)
#define DMA_HIFCR_CHTIF5                       DMA_HIFCR_CHTIF5_Msk
#define DMA_HIFCR_CTCIF5_Pos                   (11U)
#define DMA_HIFCR_CTCIF5_Msk                   (0x1UL << DMA_HIFCR_CTCIF5_Pos)
#define DMA_HIFCR_CTCIF5                       DMA_HIFCR_CTCIF5_Msk
#define DMA_HIFCR_CFEIF6_Pos                   (16U)
#define DMA_HIFCR_CFEIF6_Msk                   (0x1UL << DMA_HIFCR_CFEIF6_Pos)
#define DMA_HIFCR_CFEIF6                       DMA_HIFCR_CFEIF6_Msk
#define DMA_HIFCR_CDMEIF6_Pos                  (18U)
#define DMA_HIFCR_CDMEIF6_Msk                  (0x1UL << DMA_HIFCR_CDMEIF6_Pos)
#define DMA_HIFCR_CDMEIF6                      DMA_HIFCR_CDMEIF6_Msk
#define DMA_HIFCR_CTEIF6_Pos                   (19U)
#define DMA_HIFCR_CTEIF6_Msk                   (0x1UL << DMA_HIFCR_CTEIF6_Pos)
#define DMA_HIFCR_CTEIF6                       DMA_HIFCR_CTEIF6_Msk
#define DMA_HIFCR_CHTIF6_Pos                   (20U)
#define DMA_HIFCR_CHTIF6_Msk                   (0x1UL << DMA_HIFCR_CHTIF6_Pos)
#define DMA_HIFCR_CHTIF6                       DMA_HIFCR_CHTIF6_Msk
#define DMA_HIFCR_CTCIF6_Pos                   (21U)
#define DMA_HIFCR_CTCIF6_Msk                   (0x1UL << DMA_HIFCR_CTCIF6_Pos)
#define DMA_HIFCR_CTCIF6                       DMA_HIFCR_CTCIF6_Msk
#define DMA_HIFCR_CFEIF7_Pos                   (22U)
#define DMA_HIFCR_CFEIF7_Msk                   (0x1UL << DMA_HIFCR_CFEIF7_Pos)
#define DMA_HIFCR_CFEIF7                       DMA_HIFCR_CFEIF7_Msk
#define DMA_HIFCR_CDMEIF7_Pos                  (24U)
#define DMA_HIFCR_CDMEIF7_Msk                  (0x1UL << DMA_HIFCR_CDMEIF7_Pos)
#define DMA_HIFCR_CDMEIF7                      DMA_HIFCR_CDMEIF7_Msk
#define DMA_HIFCR_CTEIF7_Pos                   (25U)
#define DMA_HIFCR_CTEIF7_Msk                   (0x1UL << DMA_HIFCR_CTEIF7_Pos)
#define DMA_HIFCR_CTEIF7                       DMA_HIFCR_CTEIF7_Msk
#define DMA_HIFCR_CHTIF7_Pos                   (26U)
#define DMA_HIFCR_CHTIF7_Msk                   (0x1UL << DMA_HIFCR_CHTIF7_Pos)
#define DMA_HIFCR_CHTIF7                       DMA_HIFCR_CHTIF7_Msk
#define DMA_HIFCR_CTCIF7_Pos                   (27U)
#define DMA_HIFCR_CTCIF7_Msk                   (0x1UL << DMA_HIFCR_CTCIF7_Pos)
#define DMA_HIFCR_CTCIF7                       DMA_HIFCR_CTCIF7_Msk

// EXTI: lines 0..15 GPIO, 16 PVD, 17 RTC alarm, 18 USB OTG FS wakeup,
// 21 RTC tamper/time stamp, 22 RTC wakeup (19 and 20 unused)
#define EXTI_IMR_MR0_Pos                       (0U)
#define EXTI_IMR_MR0_Msk                       (0x1UL << EXTI_IMR_MR0_Pos)
#define EXTI_IMR_MR0                           EXTI_IMR_MR0_Msk
#define EXTI_IMR_IM0                           EXTI_IMR_MR0
#define EXTI_IMR_MR1_Pos                       (1U)
#define EXTI_IMR_MR1_Msk                       (0x1UL << EXTI_IMR_MR1_Pos)
#define EXTI_IMR_MR1                           EXTI_IMR_MR1_Msk
#define EXTI_IMR_IM1                           EXTI_IMR_MR1
#define EXTI_IMR_MR2_Pos                       (2U)
#define EXTI_IMR_MR2_Msk                       (0x1UL << EXTI_IMR_MR2_Pos)
#define EXTI_IMR_MR2                           EXTI_IMR_MR2_Msk
#define EXTI_IMR_IM2                           EXTI_IMR_MR2
#define EXTI_IMR_MR3_Pos                       (3U)
#define EXTI_IMR_MR3_Msk                       (0x1UL << EXTI_IMR_MR3_Pos)
#define EXTI_IMR_MR3                           EXTI_IMR_MR3_Msk
#define EXTI_IMR_IM3                           EXTI_IMR_MR3
#define EXTI_IMR_MR4_Pos                       (4U)
#define EXTI_IMR_MR4_Msk                       (0x1UL << EXTI_IMR_MR4_Pos)
#define EXTI_IMR_MR4                           EXTI_IMR_MR4_Msk
#define EXTI_IMR_IM4                           EXTI_IMR_MR4
#define EXTI_IMR_MR5_Pos                       (5U)
#define EXTI_IMR_MR5_Msk                       (0x1UL << EXTI_IMR_MR5_Pos)
#define EXTI_IMR_MR5                           EXTI_IMR_MR5_Msk
#define EXTI_IMR_IM5                           EXTI_IMR_MR5
#define EXTI_IMR_MR6_Pos                       (6U)
#define EXTI_IMR_MR6_Msk                       (0x1UL << EXTI_IMR_MR6_Pos)
#define EXTI_IMR_MR6                           EXTI_IMR_MR6_Msk
#define EXTI_IMR_IM6                           EXTI_IMR_MR6
#define EXTI_IMR_MR7_Pos                       (7U)
#define EXTI_IMR_MR7_Msk                       (0x1UL << EXTI_IMR_MR7_Pos)
#define EXTI_IMR_MR7                           EXTI_IMR_MR7_Msk
#define EXTI_IMR_IM7                           EXTI_IMR_MR7
#define EXTI_IMR_MR8_Pos                       (8U)
#define EXTI_IMR_MR8_Msk                       (0x1UL << EXTI_IMR_MR8_Pos)
#define EXTI_IMR_MR8                           EXTI_IMR_MR8_Msk
#define EXTI_IMR_IM8                           EXTI_IMR_MR8
#define EXTI_IMR_MR9_Pos                       (9U)
#define EXTI_IMR_MR9_Msk                       (0x1UL << EXTI_IMR_MR9_Pos)
#define EXTI_IMR_MR9                           EXTI_IMR_MR9_Msk
#define EXTI_IMR_IM9                           EXTI_IMR_MR9
#define EXTI_IMR_MR10_Pos                      (10U)
#define EXTI_IMR_MR10_Msk                      (0x1UL << EXTI_IMR_MR10_Pos)
#define EXTI_IMR_MR10                          EXTI_IMR_MR10_Msk
#define EXTI_IMR_IM10                          EXTI_IMR_MR10
#define EXTI_IMR_MR11_Pos                      (11U)
#define EXTI_IMR_MR11_Msk                      (0x1UL << EXTI_IMR_MR11_Pos)
#define EXTI_IMR_MR11                          EXTI_IMR_MR11_Msk
#define EXTI_IMR_IM11                          EXTI_IMR_MR11
#define EXTI_IMR_MR12_Pos                      (12U)
#define EXTI_IMR_MR12_Msk                      (0x1UL << EXTI_IMR_MR12_Pos)
#define EXTI_IMR_MR12                          EXTI_IMR_MR12_Msk
#define EXTI_IMR_IM12                          EXTI_IMR_MR12
#define EXTI_IMR_MR13_Pos                      (13U)
#define EXTI_IMR_MR13_Msk                      (0x1UL << EXTI_IMR_MR13_Pos)
#define EXTI_IMR_MR13                          EXTI_IMR_MR13_Msk
#define EXTI_IMR_IM13                          EXTI_IMR_MR13
#define EXTI_IMR_MR14_Pos                      (14U)
#define EXTI_IMR_MR14_Msk                      (0x1UL << EXTI_IMR_MR14_Pos)
#define EXTI_IMR_MR14                          EXTI_IMR_MR14_Msk
#define EXTI_IMR_IM14                          EXTI_IMR_MR14
#define EXTI_IMR_MR15_Pos                      (15U)
#define EXTI_IMR_MR15_Msk                      (0x1UL << EXTI_IMR_MR15_Pos)
#define EXTI_IMR_MR15                          EXTI_IMR_MR15_Msk
#define EXTI_IMR_IM15                          EXTI_IMR_MR15
#define EXTI_IMR_MR16_Pos                      (16U)
#define EXTI_IMR_MR16_Msk                      (0x1UL << EXTI_IMR_MR16_Pos)
#define EXTI_IMR_MR16                          EXTI_IMR_MR16_Msk
#define EXTI_IMR_IM16                          EXTI_IMR_MR16
#define EXTI_IMR_MR17_Pos                      (17U)
#define EXTI_IMR_MR17_Msk                      (0x1UL << EXTI_IMR_MR17_Pos)
#define EXTI_IMR_MR17                          EXTI_IMR_MR17_Msk
#define EXTI_IMR_IM17                          EXTI_IMR_MR17
#define EXTI_IMR_MR18_Pos                      (18U)
#define EXTI_IMR_MR18_Msk                      (0x1UL << EXTI_IMR_MR18_Pos)
#define EXTI_IMR_MR18                          EXTI_IMR_MR18_Msk
#define EXTI_IMR_IM18                          EXTI_IMR_MR18
#define EXTI_IMR_MR19_Pos                      (19U)
#define EXTI_IMR_MR19_Msk                      (0x1UL << EXTI_IMR_MR19_Pos)
#define EXTI_IMR_MR19                          EXTI_IMR_MR19_Msk
#define EXTI_IMR_IM19                          EXTI_IMR_MR19
#define EXTI_IMR_MR20_Pos                      (20U)
#define EXTI_IMR_MR20_Msk                      (0x1UL << EXTI_IMR_MR20_Pos)
#define EXTI_IMR_MR20                          EXTI_IMR_MR20_Msk
#define EXTI_IMR_IM20                          EXTI_IMR_MR20
#define EXTI_IMR_MR21_Pos                      (21U)
#define EXTI_IMR_MR21_Msk                      (0x1UL << EXTI_IMR_MR21_Pos)
#define EXTI_IMR_MR21                          EXTI_IMR_MR21_Msk
#define EXTI_IMR_IM21                          EXTI_IMR_MR21
#define EXTI_IMR_MR22_Pos                      (22U)
#define EXTI_IMR_MR22_Msk                      (0x1UL << EXTI_IMR_MR22_Pos)
#define EXTI_IMR_MR22                          EXTI_IMR_MR22_Msk
#define EXTI_IMR_IM22                          EXTI_IMR_MR22
#define EXTI_EMR_MR0_Pos                       (0U)
#define EXTI_EMR_MR0_Msk                       (0x1UL << EXTI_EMR_MR0_Pos)
#define EXTI_EMR_MR0                           EXTI_EMR_MR0_Msk
#define EXTI_EMR_EM0                           EXTI_EMR_MR0
#define EXTI_EMR_MR1_Pos                       (1U)
#define EXTI_EMR_MR1_Msk                       (0x1UL << EXTI_EMR_MR1_Pos)
#define EXTI_EMR_MR1                           EXTI_EMR_MR1_Msk
#define EXTI_EMR_EM1                           EXTI_EMR_MR1
#define EXTI_EMR_MR2_Pos                       (2U)
#define EXTI_EMR_MR2_Msk                       (0x1UL << EXTI_EMR_MR2_Pos)
#define EXTI_EMR_MR2                           EXTI_EMR_MR2_Msk
#define EXTI_EMR_EM2                           EXTI_EMR_MR2
#define EXTI_EMR_MR3_Pos                       (3U)
#define EXTI_EMR_MR3_Msk                       (0x1UL << EXTI_EMR_MR3_Pos)
#define EXTI_EMR_MR3                           EXTI_EMR_MR3_Msk
#define EXTI_EMR_EM3                           EXTI_EMR_MR3
#define EXTI_EMR_MR4_Pos                       (4U)
#define EXTI_EMR_MR4_Msk                       (0x1UL << EXTI_EMR_MR4_Pos)
#define EXTI_EMR_MR4                           EXTI_EMR_MR4_Msk
#define EXTI_EMR_EM4                           EXTI_EMR_MR4
#define EXTI_EMR_MR5_Pos                       (5U)
#define EXTI_EMR_MR5_Msk                       (0x1UL << EXTI_EMR_MR5_Pos)
#define EXTI_EMR_MR5                           EXTI_EMR_MR5_Msk
#define EXTI_EMR_EM5                           EXTI_EMR_MR5
#define EXTI_EMR_MR6_Pos                       (6U)
#define EXTI_EMR_MR6_Msk                       (0x1UL << EXTI_EMR_MR6_Pos)
#define EXTI_EMR_MR6                           EXTI_EMR_MR6_Msk
#define EXTI_EMR_EM6                           EXTI_EMR_MR6
#define EXTI_EMR_MR7_Pos                       (7U)
#define EXTI_EMR_MR7_Msk                       (0x1UL << EXTI_EMR_MR7_Pos)
#define EXTI_EMR_MR7                           EXTI_EMR_MR7_Msk
#define EXTI_EMR_EM7                           EXTI_EMR_MR7
#define EXTI_EMR_MR8_Pos                       (8U)
#define EXTI_EMR_MR8_Msk                       (0x1UL << EXTI_EMR_MR8_Pos)
#define EXTI_EMR_MR8                           EXTI_EMR_MR8_Msk
#define EXTI_EMR_EM8                           EXTI_EMR_MR8
#define EXTI_EMR_MR9_Pos                       (9U)
#define EXTI_EMR_MR9_Msk                       (0x1UL << EXTI_EMR_MR9_Pos)
#define EXTI_EMR_MR9                           EXTI_EMR_MR9_Msk
#define EXTI_EMR_EM9                           EXTI_EMR_MR9
#define EXTI_EMR_MR10_Pos                      (10U)
#define EXTI_EMR_MR10_Msk                      (0x1UL << EXTI_EMR_MR10_Pos)
#define EXTI_EMR_MR10                          EXTI_EMR_MR10_Msk
#define EXTI_EMR_EM10                          EXTI_EMR_MR10
#define EXTI_EMR_MR11_Pos                      (11U)
#define EXTI_EMR_MR11_Msk                      (0x1UL << EXTI_EMR_MR11_Pos)
#define EXTI_EMR_MR11                          EXTI_EMR_MR11_Msk
#define EXTI_EMR_EM11                          EXTI_EMR_MR11
#define EXTI_EMR_MR12_Pos                      (12U)
#define EXTI_EMR_MR12_Msk                      (0x1UL << EXTI_EMR_MR12_Pos)
#define EXTI_EMR_MR12                          EXTI_EMR_MR12_Msk
#define EXTI_EMR_EM12                          EXTI_EMR_MR12
#define EXTI_EMR_MR13_Pos                      (13U)
#define EXTI_EMR_MR13_Msk                      (0x1UL << EXTI_EMR_MR13_Pos)
#define EXTI_EMR_MR13                          EXTI_EMR_MR13_Msk
#define EXTI_EMR_EM13                          EXTI_EMR_MR13
#define EXTI_EMR_MR14_Pos                      (14U)
#define EXTI_EMR_MR14_Msk                      (0x1UL << EXTI_EMR_MR14_Pos)
#define EXTI_EMR_MR14                          EXTI_EMR_MR14_Msk
#define EXTI_EMR_EM14                          EXTI_EMR_MR14
#define EXTI_EMR_MR15_Pos                      (15U)
#define EXTI_EMR_MR15_Msk                      (0x1UL << EXTI_EMR_MR15_Pos)
#define EXTI_EMR_MR15                          EXTI_EMR_MR15_Msk
#define EXTI_EMR_EM15                          EXTI_EMR_MR15
#define EXTI_EMR_MR16_Pos                      (16U)
#define EXTI_EMR_MR16_Msk                      (0x1UL << EXTI_EMR_MR16_Pos)
#define EXTI_EMR_MR16                          EXTI_EMR_MR16_Msk
#define EXTI_EMR_EM16                          EXTI_EMR_MR16
#define EXTI_EMR_MR17_Pos                      (17U)
#define EXTI_EMR_MR17_Msk                      (0x1UL << EXTI_EMR_MR17_Pos)
#define EXTI_EMR_MR17                          EXTI_EMR_MR17_Msk
#define EXTI_EMR_EM17                          EXTI_EMR_MR17
#define EXTI_EMR_MR18_Pos                      (18U)
#define EXTI_EMR_MR18_Msk                      (0x1UL << EXTI_EMR_MR18_Pos)
#define EXTI_EMR_MR18                          EXTI_EMR_MR18_Msk
#define EXTI_EMR_EM18                          EXTI_EMR_MR18
#define EXTI_EMR_MR19_Pos                      (19U)
#define EXTI_EMR_MR19_Msk                      (0x1UL << EXTI_EMR_MR19_Pos)
#define EXTI_EMR_MR19                          EXTI_EMR_MR19_Msk
#define EXTI_EMR_EM19                          EXTI_EMR_MR19
#define EXTI_EMR_MR20_Pos                      (20U)
#define EXTI_EMR_MR20_Msk                      (0x1UL << EXTI_EMR_MR20_Pos)
#define EXTI_EMR_MR20                          EXTI_EMR_MR20_Msk
#define EXTI_EMR_EM20                          EXTI_EMR_MR20
#define EXTI_EMR_MR21_Pos                      (21U)
#define EXTI_EMR_MR21_Msk                      (0x1UL << EXTI_EMR_MR21_Pos)
#define EXTI_EMR_MR21                          EXTI_EMR_MR21_Msk
#define EXTI_EMR_EM21                          EXTI_EMR_MR21
#define EXTI_EMR_MR22_Pos                      (22U)
#define EXTI_EMR_MR22_Msk                      (0x1UL << EXTI_EMR_MR22_Pos)
#define EXTI_EMR_MR22                          EXTI_EMR_MR22_Msk
#define EXTI_EMR_EM22                          EXTI_EMR_MR22
#define EXTI_RTSR_TR0_Pos                      (0U)
#define EXTI_RTSR_TR0_Msk                      (0x1UL << EXTI_RTSR_TR0_Pos)
#define EXTI_RTSR_TR0                          EXTI_RTSR_TR0_Msk
#define EXTI_RTSR_RT0                          EXTI_RTSR_TR0
#define EXTI_RTSR_TR1_Pos                      (1U)
#define EXTI_RTSR_TR1_Msk                      (0x1UL << EXTI_RTSR_TR1_Pos)
#define EXTI_RTSR_TR1                          EXTI_RTSR_TR1_Msk
#define EXTI_RTSR_RT1                          EXTI_RTSR_TR1
#define EXTI_RTSR_TR2_Pos                      (2U)
#define EXTI_RTSR_TR2_Msk                      (0x1UL << EXTI_RTSR_TR2_Pos)
#define EXTI_RTSR_TR2                          EXTI_RTSR_TR2_Msk
#define EXTI_RTSR_RT2                          EXTI_RTSR_TR2
#define EXTI_RTSR_TR3_Pos                      (3U)
#define EXTI_RTSR_TR3_Msk                      (0x1UL << EXTI_RTSR_TR3_Pos)
#define EXTI_RTSR_TR3                          EXTI_RTSR_TR3_Msk
#define EXTI_RTSR_RT3                          EXTI_RTSR_TR3
#define EXTI_RTSR_TR4_Pos                      (4U)
#define EXTI_RTSR_TR4_Msk                      (0x1UL << EXTI_RTSR_TR4_Pos)
#define EXTI_RTSR_TR4                          EXTI_RTSR_TR4_Msk
#define EXTI_RTSR_RT4                          EXTI_RTSR_TR4
#define EXTI_RTSR_TR5_Pos                      (5U)
#define EXTI_RTSR_TR5_Msk                      (0x1UL << EXTI_RTSR_TR5_Pos)
#define EXTI_RTSR_TR5                          EXTI_RTSR_TR5_Msk
#define EXTI_RTSR_RT5                          EXTI_RTSR_TR5
#define EXTI_RTSR_TR6_Pos                      (6U)
#define EXTI_RTSR_TR6_Msk                      (0x1UL << EXTI_RTSR_TR6_Pos)
#define EXTI_RTSR_TR6                          EXTI_RTSR_TR6_Msk
#define EXTI_RTSR_RT6                          EXTI_RTSR_TR6
#define EXTI_RTSR_TR7_Pos                      (7U)
#define EXTI_RTSR_TR7_Msk                      (0x1UL << EXTI_RTSR_TR7_Pos)
#define EXTI_RTSR_TR7                          EXTI_RTSR_TR7_Msk
#define EXTI_RTSR_RT7                          EXTI_RTSR_TR7
#define EXTI_RTSR_TR8_Pos                      (8U)
#define EXTI_RTSR_TR8_Msk                      (0x1UL << EXTI_RTSR_TR8_Pos)
#define EXTI_RTSR_TR8                          EXTI_RTSR_TR8_Msk
#define EXTI_RTSR_RT8                          EXTI_RTSR_TR8
#define EXTI_RTSR_TR9_Pos                      (9U)
#define EXTI_RTSR_TR9_Msk                      (0x1UL << EXTI_RTSR_TR9_Pos)
#define EXTI_RTSR_TR9                          EXTI_RTSR_TR9_Msk
#define EXTI_RTSR_RT9                          EXTI_RTSR_TR9
#define EXTI_RTSR_TR10_Pos                     (10U)
#define EXTI_RTSR_TR10_Msk                     (0x1UL << EXTI_RTSR_TR10_Pos)
#define EXTI_RTSR_TR10                         EXTI_RTSR_TR10_Msk
#define EXTI_RTSR_RT10                         EXTI_RTSR_TR10
#define EXTI_RTSR_TR11_Pos                     (11U)
#define EXTI_RTSR_TR11_Msk                     (0x1UL << EXTI_RTSR_TR11_Pos)
#define EXTI_RTSR_TR11                         EXTI_RTSR_TR11_Msk
#define EXTI_RTSR_RT11                         EXTI_RTSR_TR11
#define EXTI_RTSR_TR12_Pos                     (12U)
#define EXTI_RTSR_TR12_Msk                     (0x1UL << EXTI_RTSR_TR12_Pos)
#define EXTI_RTSR_TR12                         EXTI_RTSR_TR12_Msk
#define EXTI_RTSR_RT12                         EXTI_RTSR_TR12
#define EXTI_RTSR_TR13_Pos                     (13U)
#define EXTI_RTSR_TR13_Msk                     (0x1UL << EXTI_RTSR_TR13_Pos)
#define EXTI_RTSR_TR13                         EXTI_RTSR_TR13_Msk
#define EXTI_RTSR_RT13                         EXTI_RTSR_TR13
#define EXTI_RTSR_TR14_Pos                     (14U)
#define EXTI_RTSR_TR14_Msk                     (0x1UL << EXTI_RTSR_TR14_Pos)
#define EXTI_RTSR_TR14                         EXTI_RTSR_TR14_Msk
#define EXTI_RTSR_RT14                         EXTI_RTSR_TR14
#define EXTI_RTSR_TR15_Pos                     (15U)
#define EXTI_RTSR_TR15_Msk                     (0x1UL << EXTI_RTSR_TR15_Pos)
#define EXTI_RTSR_TR15                         EXTI_RTSR_TR15_Msk
#define EXTI_RTSR_RT15                         EXTI_RTSR_TR15
#define EXTI_RTSR_TR16_Pos                     (16U)
#define EXTI_RTSR_TR16_Msk                     (0x1UL << EXTI_RTSR_TR16_Pos)
#define EXTI_RTSR_TR16                         EXTI_RTSR_TR16_Msk
#define EXTI_RTSR_RT16                         EXTI_RTSR_TR16
#define EXTI_RTSR_TR17_Pos                     (17U)
#define EXTI_RTSR_TR17_Msk                     (0x1UL << EXTI_RTSR_TR17_Pos)
#define EXTI_RTSR_TR17                         EXTI_RTSR_TR17_Msk
#define EXTI_RTSR_RT17                         EXTI_RTSR_TR17
#define EXTI_RTSR_TR18_Pos                     (18U)
#define EXTI_RTSR_TR18_Msk                     (0x1UL << EXTI_RTSR_TR18_Pos)
#define EXTI_RTSR_TR18                         EXTI_RTSR_TR18_Msk
#define EXTI_RTSR_RT18                         EXTI_RTSR_TR18
#define EXTI_RTSR_TR19_Pos                     (19U)
#define EXTI_RTSR_TR19_Msk                     (0x1UL << EXTI_RTSR_TR19_Pos)
#define EXTI_RTSR_TR19                         EXTI_RTSR_TR19_Msk
#define EXTI_RTSR_RT19                         EXTI_RTSR_TR19
#define EXTI_RTSR_TR20_Pos                     (20U)
#define EXTI_RTSR_TR20_Msk                     (0x1UL << EXTI_RTSR_TR20_Pos)
#define EXTI_RTSR_TR20                         EXTI_RTSR_TR20_Msk
#define EXTI_RTSR_RT20                         EXTI_RTSR_TR20
#define EXTI_RTSR_TR21_Pos                     (21U)
#define EXTI_RTSR_TR21_Msk                     (0x1UL << EXTI_RTSR_TR21_Pos)
#define EXTI_RTSR_TR21                         EXTI_RTSR_TR21_Msk
#define EXTI_RTSR_RT21                         EXTI_RTSR_TR21
#define EXTI_RTSR_TR22_Pos                     (22U)
#define EXTI_RTSR_TR22_Msk                     (0x1UL << EXTI_RTSR_TR22_Pos)
#define EXTI_RTSR_TR22                         EXTI_RTSR_TR22_Msk
#define EXTI_RTSR_RT22                         EXTI_RTSR_TR22
#define EXTI_FTSR_TR0_Pos                      (0U)
#define EXTI_FTSR_TR0_Msk                      (0x1UL << EXTI_FTSR_TR0_Pos)
#define EXTI_FTSR_TR0                          EXTI_FTSR_TR0_Msk
#define EXTI_FTSR_FT0                          EXTI_FTSR_TR0
#define EXTI_FTSR_TR1_Pos                      (1U)
#define EXTI_FTSR_TR1_Msk                      (0x1UL << EXTI_FTSR_TR1_Pos)
#define EXTI_FTSR_TR1                          EXTI_FTSR_TR1_Msk
#define EXTI_FTSR_FT1                          EXTI_FTSR_TR1
#define EXTI_FTSR_TR2_Pos                      (2U)
#define EXTI_FTSR_TR2_Msk                      (0x1UL << EXTI_FTSR_TR2_Pos)
#define EXTI_FTSR_TR2                          EXTI_FTSR_TR2_Msk
#define EXTI_FTSR_FT2                          EXTI_FTSR_TR2
#define EXTI_FTSR_TR3_Pos                      (3U)
#define EXTI_FTSR_TR3_Msk                      (0x1UL << EXTI_FTSR_TR3_Pos)
#define EXTI_FTSR_TR3                          EXTI_FTSR_TR3_Msk
#define EXTI_FTSR_FT3                          EXTI_FTSR_TR3
#define EXTI_FTSR_TR4_Pos                      (4U)
#define EXTI_FTSR_TR4_Msk                      (0x1UL << EXTI_FTSR_TR4_Pos)
#define EXTI_FTSR_TR4                          EXTI_FTSR_TR4_Msk
#define EXTI_FTSR_FT4                          EXTI_FTSR_TR4
#define EXTI_FTSR_TR5_Pos                      (5U)
#define EXTI_FTSR_TR5_Msk                      (0x1UL << EXTI_FTSR_TR5_Pos)
#define EXTI_FTSR_TR5                          EXTI_FTSR_TR5_Msk
#define EXTI_FTSR_FT5                          EXTI_FTSR_TR5
#define EXTI_FTSR_TR6_Pos                      (6U)
#define EXTI_FTSR_TR6_Msk                      (0x1UL << EXTI_FTSR_TR6_Pos)
#define EXTI_FTSR_TR6                          EXTI_FTSR_TR6_Msk
#define EXTI_FTSR_FT6                          EXTI_FTSR_TR6
#define EXTI_FTSR_TR7_Pos                      (7U)
#define EXTI_FTSR_TR7_Msk                      (0x1UL << EXTI_FTSR_TR7_Pos)
#define EXTI_FTSR_TR7                          EXTI_FTSR_TR7_Msk
#define EXTI_FTSR_FT7                          EXTI_FTSR_TR7
#define EXTI_FTSR_TR8_Pos                      (8U)
#define EXTI_FTSR_TR8_Msk                      (0x1UL << EXTI_FTSR_TR8_Pos)
#define EXTI_FTSR_TR8                          EXTI_FTSR_TR8_Msk
#define EXTI_FTSR_FT8                          EXTI_FTSR_TR8
#define EXTI_FTSR_TR9_Pos                      (9U)
#define EXTI_FTSR_TR9_Msk                      (0x1UL << EXTI_FTSR_TR9_Pos)
#define EXTI_FTSR_TR9                          EXTI_FTSR_TR9_Msk
#define EXTI_FTSR_FT9                          EXTI_FTSR_TR9
#define EXTI_FTSR_TR10_Pos                     (10U)
#define EXTI_FTSR_TR10_Msk                     (0x1UL << EXTI_FTSR_TR10_Pos)
#define EXTI_FTSR_TR10                         EXTI_FTSR_TR10_Msk
#define EXTI_FTSR_FT10                         EXTI_FTSR_TR10
#define EXTI_FTSR_TR11_Pos                     (11U)
#define EXTI_FTSR_TR11_Msk                     (0x1UL << EXTI_FTSR_TR11_Pos)
#define EXTI_FTSR_TR11                         EXTI_FTSR_TR11_Msk
#define EXTI_FTSR_FT11                         EXTI_FTSR_TR11
#define EXTI_FTSR_TR12_Pos                     (12U)
#define EXTI_FTSR_TR12_Msk                     (0x1UL << EXTI_FTSR_TR12_Pos)
#define EXTI_FTSR_TR12                         EXTI_FTSR_TR12_Msk
#define EXTI_FTSR_FT12                         EXTI_FTSR_TR12
#define EXTI_FTSR_TR13_Pos                     (13U)
#define EXTI_FTSR_TR13_Msk                     (0x1UL << EXTI_FTSR_TR13_Pos)
#define EXTI_FTSR_TR13                         EXTI_FTSR_TR13_Msk
#define EXTI_FTSR_FT13                         EXTI_FTSR_TR13
#define EXTI_FTSR_TR14_Pos                     (14U)
#define EXTI_FTSR_TR14_Msk                     (0x1UL << EXTI_FTSR_TR14_Pos)
#define EXTI_FTSR_TR14                         EXTI_FTSR_TR14_Msk
#define EXTI_FTSR_FT14                         EXTI_FTSR_TR14
#define EXTI_FTSR_TR15_Pos                     (15U)
#define EXTI_FTSR_TR15_Msk                     (0x1UL << EXTI_FTSR_TR15_Pos)
#define EXTI_FTSR_TR15                         EXTI_FTSR_TR15_Msk
#define EXTI_FTSR_FT15                         EXTI_FTSR_TR15
#define EXTI_FTSR_TR16_Pos                     (16U)
#define EXTI_FTSR_TR16_Msk                     (0x1UL << EXTI_FTSR_TR16_Pos)
#define EXTI_FTSR_TR16                         EXTI_FTSR_TR16_Msk
#define EXTI_FTSR_FT16                         EXTI_FTSR_TR16
#define EXTI_FTSR_TR17_Pos                     (17U)
#define EXTI_FTSR_TR17_Msk                     (0x1UL << EXTI_FTSR_TR17_Pos)
#define EXTI_FTSR_TR17                         EXTI_FTSR_TR17_Msk
#define EXTI_FTSR_FT17                         EXTI_FTSR_TR17
#define EXTI_FTSR_TR18_Pos                     (18U)
#define EXTI_FTSR_TR18_Msk                     (0x1UL << EXTI_FTSR_TR18_Pos)
#define EXTI_FTSR_TR18                         EXTI_FTSR_TR18_Msk
#define EXTI_FTSR_FT18                         EXTI_FTSR_TR18
#define EXTI_FTSR_TR19_Pos                     (19U)
#define EXTI_FTSR_TR19_Msk                     (0x1UL << EXTI_FTSR_TR19_Pos)
#define EXTI_FTSR_TR19                         EXTI_FTSR_TR19_Msk
#define EXTI_FTSR_FT19                         EXTI_FTSR_TR19
#define EXTI_FTSR_TR20_Pos                     (20U)
#define EXTI_FTSR_TR20_Msk                     (0x1UL << EXTI_FTSR_TR20_Pos)
#define EXTI_FTSR_TR20                         EXTI_FTSR_TR20_Msk
#define EXTI_FTSR_FT20                         EXTI_FTSR_TR20
#define EXTI_FTSR_TR21_Pos                     (21U)
#define EXTI_FTSR_TR21_Msk                     (0x1UL << EXTI_FTSR_TR21_Pos)
#define EXTI_FTSR_TR21                         EXTI_FTSR_TR21_Msk
#define EXTI_FTSR_FT21                         EXTI_FTSR_TR21
#define EXTI_FTSR_TR22_Pos                     (22U)
#define EXTI_FTSR_TR22_Msk                     (0x1UL << EXTI_FTSR_TR22_Pos)
#define EXTI_FTSR_TR22                         EXTI_FTSR_TR22_Msk
#define EXTI_FTSR_FT22                         EXTI_FTSR_TR22
#define EXTI_SWIER_SWIER0_Pos                  (0U)
#define EXTI_SWIER_SWIER0_Msk                  (0x1UL << EXTI_SWIER_SWIER0_Pos)
#define EXTI_SWIER_SWIER0                      EXTI_SWIER_SWIER0_Msk
#define EXTI_SWIER_SWIER1_Pos                  (1U)
#define EXTI_SWIER_SWIER1_Msk                  (0x1UL << EXTI_SWIER_SWIER1_Pos)
#define EXTI_SWIER_SWIER1                      EXTI_SWIER_SWIER1_Msk
#define EXTI_SWIER_SWIER2_Pos                  (2U)
#define EXTI_SWIER_SWIER2_Msk                  (0x1UL << EXTI_SWIER_SWIER2_Pos)
#define EXTI_SWIER_SWIER2                      EXTI_SWIER_SWIER2_Msk
#define EXTI_SWIER_SWIER3_Pos                  (3U)
#define EXTI_SWIER_SWIER3_Msk                  (0x1UL << EXTI_SWIER_SWIER3_Pos)
#define EXTI_SWIER_SWIER3                      EXTI_SWIER_SWIER3_Msk
#define EXTI_SWIER_SWIER4_Pos                  (4U)
#define EXTI_SWIER_SWIER4_Msk                  (0x1UL << EXTI_SWIER_SWIER4_Pos)
#define EXTI_SWIER_SWIER4                      EXTI_SWIER_SWIER4_Msk
#define EXTI_SWIER_SWIER5_Pos                  (5U)
#define EXTI_SWIER_SWIER5_Msk                  (0x1UL << EXTI_SWIER_SWIER5_Pos)
#define EXTI_SWIER_SWIER5                      EXTI_SWIER_SWIER5_Msk
#define EXTI_SWIER_SWIER6_Pos                  (6U)
#define EXTI_SWIER_SWIER6_Msk                  (0x1UL << EXTI_SWIER_SWIER6_Pos)
#define EXTI_SWIER_SWIER6                      EXTI_SWIER_SWIER6_Msk
#define EXTI_SWIER_SWIER7_Pos                  (7U)
#define EXTI_SWIER_SWIER7_Msk                  (0x1UL << EXTI_SWIER_SWIER7_Pos)
#define EXTI_SWIER_SWIER7                      EXTI_SWIER_SWIER7_Msk
#define EXTI_SWIER_SWIER8_Pos                  (8U)
#define EXTI_SWIER_SWIER8_Msk                  (0x1UL << EXTI_SWIER_SWIER8_Pos)
#define EXTI_SWIER_SWIER8                      EXTI_SWIER_SWIER8_Msk
#define EXTI_SWIER_SWIER9_Pos                  (9U)
#define EXTI_SWIER_SWIER9_Msk                  (0x1UL << EXTI_SWIER_SWIER9_Pos)
#define EXTI_SWIER_SWIER9                      EXTI_SWIER_SWIER9_Msk
#define EXTI_SWIER_SWIER10_Pos                 (10U)
#define EXTI_SWIER_SWIER10_Msk                 (0x1UL << EXTI_SWIER_SWIER10_Pos)
#define EXTI_SWIER_SWIER10                     EXTI_SWIER_SWIER10_Msk
#define EXTI_SWIER_SWIER11_Pos                 (11U)
#define EXTI_SWIER_SWIER11_Msk                 (0x1UL << EXTI_SWIER_SWIER11_Pos)
#define EXTI_SWIER_SWIER11                     EXTI_SWIER_SWIER11_Msk
#define EXTI_SWIER_SWIER12_Pos                 (12U)
#define EXTI_SWIER_SWIER12_Msk                 (0x1UL << EXTI_SWIER_SWIER12_Pos)
#define EXTI_SWIER_SWIER12                     EXTI_SWIER_SWIER12_Msk
#define EXTI_SWIER_SWIER13_Pos                 (13U)
#define EXTI_SWIER_SWIER13_Msk                 (0x1UL << EXTI_SWIER_SWIER13_Pos)
#define EXTI_SWIER_SWIER13                     EXTI_SWIER_SWIER13_Msk
#define EXTI_SWIER_SWIER14_Pos                 (14U)
#define EXTI_SWIER_SWIER14_Msk                 (0x1UL << EXTI_SWIER_SWIER14_Pos)
#define EXTI_SWIER_SWIER14                     EXTI_SWIER_SWIER14_Msk
#define EXTI_SWIER_SWIER15_Pos                 (15U)
#define EXTI_SWIER_SWIER15_Msk                 (0x1UL << EXTI_SWIER_SWIER15_Pos)
#define EXTI_SWIER_SWIER15                     EXTI_SWIER_SWIER15_Msk
#define EXTI_SWIER_SWIER16_Pos                 (16U)
#define EXTI_SWIER_SWIER16_Msk                 (0x1UL << EXTI_SWIER_SWIER16_Pos)
#define EXTI_SWIER_SWIER16                     EXTI_SWIER_SWIER16_Msk
#define EXTI_SWIER_SWIER17_Pos                 (17U)
#define EXTI_SWIER_SWIER17_Msk                 (0x1UL << EXTI_SWIER_SWIER17_Pos)
#define EXTI_SWIER_SWIER17                     EXTI_SWIER_SWIER17_Msk
#define EXTI_SWIER_SWIER18_Pos                 (18U)
#define EXTI_SWIER_SWIER18_Msk                 (0x1UL << EXTI_SWIER_SWIER18_Pos)
#define EXTI_SWIER_SWIER18                     EXTI_SWIER_SWIER18_Msk
#define EXTI_SWIER_SWIER19_Pos                 (19U)
#define EXTI_SWIER_SWIER19_Msk                 (0x1UL << EXTI_SWIER_SWIER19_Pos)
#define EXTI_SWIER_SWIER19                     EXTI_SWIER_SWIER19_Msk
#define EXTI_SWIER_SWIER20_Pos                 (20U)
#define EXTI_SWIER_SWIER20_Msk                 (0x1UL << EXTI_SWIER_SWIER20_Pos)
#define EXTI_SWIER_SWIER20                     EXTI_SWIER_SWIER20_Msk
#define EXTI_SWIER_SWIER21_Pos                 (21U)
#define EXTI_SWIER_SWIER21_Msk                 (0x1UL << EXTI_SWIER_SWIER21_Pos)
#define EXTI_SWIER_SWIER21                     EXTI_SWIER_SWIER21_Msk
#define EXTI_SWIER_SWIER22_Pos                 (22U)
#define EXTI_SWIER_SWIER22_Msk                 (0x1UL << EXTI_SWIER_SWIER22_Pos)
#define EXTI_SWIER_SWIER22                     EXTI_SWIER_SWIER22_Msk
#define EXTI_PR_PR0_Pos                        (0U)
#define EXTI_PR_PR0_Msk                        (0x1UL << EXTI_PR_PR0_Pos)
#define EXTI_PR_PR0                            EXTI_PR_PR0_Msk
#define EXTI_PR_PR1_Pos                        (1U)
#define EXTI_PR_PR1_Msk                        (0x1UL << EXTI_PR_PR1_Pos)
#define EXTI_PR_PR1                            EXTI_PR_PR1_Msk
#define EXTI_PR_PR2_Pos                        (2U)
#define EXTI_PR_PR2_Msk                        (0x1UL << EXTI_PR_PR2_Pos)
#define EXTI_PR_PR2                            EXTI_PR_PR2_Msk
#define EXTI_PR_PR3_Pos                        (3U)
#define EXTI_PR_PR3_Msk                        (0x1UL << EXTI_PR_PR3_Pos)
#define EXTI_PR_PR3                            EXTI_PR_PR3_Msk
#define EXTI_PR_PR4_Pos                        (4U)
#define EXTI_PR_PR4_Msk                        (0x1UL << EXTI_PR_PR4_Pos)
#define EXTI_PR_PR4                            EXTI_PR_PR4_Msk
#define EXTI_PR_PR5_Pos                        (5U)
#define EXTI_PR_PR5_Msk                        (0x1UL << EXTI_PR_PR5_Pos)
#define EXTI_PR_PR5                            EXTI_PR_PR5_Msk
#define EXTI_PR_PR6_Pos                        (6U)
#define EXTI_PR_PR6_Msk                        (0x1UL << EXTI_PR_PR6_Pos)
#define EXTI_PR_PR6                            EXTI_PR_PR6_Msk
#define EXTI_PR_PR7_Pos                        (7U)
#define EXTI_PR_PR7_Msk                        (0x1UL << EXTI_PR_PR7_Pos)
#define EXTI_PR_PR7                            EXTI_PR_PR7_Msk
#define EXTI_PR_PR8_Pos                        (8U)
#define EXTI_PR_PR8_Msk                        (0x1UL << EXTI_PR_PR8_Pos)
#define EXTI_PR_PR8                            EXTI_PR_PR8_Msk
#define EXTI_PR_PR9_Pos                        (9U)
#define EXTI_PR_PR9_Msk                        (0x1UL << EXTI_PR_PR9_Pos)
#define EXTI_PR_PR9                            EXTI_PR_PR9_Msk
#define EXTI_PR_PR10_Pos                       (10U)
#define EXTI_PR_PR10_Msk                       (0x1UL << EXTI_PR_PR10_Pos)
#define EXTI_PR_PR10                           EXTI_PR_PR10_Msk
#define EXTI_PR_PR11_Pos                       (11U)
#define EXTI_PR_PR11_Msk                       (0x1UL << EXTI_PR_PR11_Pos)
#define EXTI_PR_PR11                           EXTI_PR_PR11_Msk
#define EXTI_PR_PR12_Pos                       (12U)
#define EXTI_PR_PR12_Msk                       (0x1UL << EXTI_PR_PR12_Pos)
#define EXTI_PR_PR12                           EXTI_PR_PR12_Msk
#define EXTI_PR_PR13_Pos                       (13U)
#define EXTI_PR_PR13_Msk                       (0x1UL << EXTI_PR_PR13_Pos)
#define EXTI_PR_PR13                           EXTI_PR_PR13_Msk
#define EXTI_PR_PR14_Pos                       (14U)
#define EXTI_PR_PR14_Msk                       (0x1UL << EXTI_PR_PR14_Pos)
#define EXTI_PR_PR14                           EXTI_PR_PR14_Msk
#define EXTI_PR_PR15_Pos                       (15U)
#define EXTI_PR_PR15_Msk                       (0x1UL << EXTI_PR_PR15_Pos)
#define EXTI_PR_PR15                           EXTI_PR_PR15_Msk
#define EXTI_PR_PR16_Pos                       (16U)
#define EXTI_PR_PR16_Msk                       (0x1UL << EXTI_PR_PR16_Pos)
#define EXTI_PR_PR16                           EXTI_PR_PR16_Msk
#define EXTI_PR_PR17_Pos                       (17U)
#define EXTI_PR_PR17_Msk                       (0x1UL << EXTI_PR_PR17_Pos)
#define EXTI_PR_PR17                           EXTI_PR_PR17_Msk
#define EXTI_PR_PR18_Pos                       (18U)
#define EXTI_PR_PR18_Msk                       (0x1UL << EXTI_PR_PR18_Pos)
#define EXTI_PR_PR18                           EXTI_PR_PR18_Msk
#define EXTI_PR_PR19_Pos                       (19U)
#define EXTI_PR_PR19_Msk                       (0x1UL << EXTI_PR_PR19_Pos)
#define EXTI_PR_PR19                           EXTI_PR_PR19_Msk
#define EXTI_PR_PR20_Pos                       (20U)
#define EXTI_PR_PR20_Msk                       (0x1UL << EXTI_PR_PR20_Pos)
#define EXTI_PR_PR20                           EXTI_PR_PR20_Msk
#define EXTI_PR_PR21_Pos                       (21U)
#define EXTI_PR_PR21_Msk                       (0x1UL << EXTI_PR_PR21_Pos)
#define EXTI_PR_PR21                           EXTI_PR_PR21_Msk
#define EXTI_PR_PR22_Pos                       (22U)
#define EXTI_PR_PR22_Msk                       (0x1UL << EXTI_PR_PR22_Pos)
#define EXTI_PR_PR22                           EXTI_PR_PR22_Msk
#define EXTI_IMR_IM                            (0x007FFFFFUL)  // all lines

// FLASH ACR
#define FLASH_ACR_LATENCY_Pos                  (0U)
#define FLASH_ACR_LATENCY_Msk                  (0xFUL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY                      FLASH_ACR_LATENCY_Msk
#define FLASH_ACR_LATENCY_0                    (0x1UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_1                    (0x2UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_2                    (0x4UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_3                    (0x8UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_0WS                  (0x0UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_1WS                  (0x1UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_2WS                  (0x2UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_3WS                  (0x3UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_4WS                  (0x4UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_5WS                  (0x5UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_6WS                  (0x6UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_LATENCY_7WS                  (0x7UL << FLASH_ACR_LATENCY_Pos)
#define FLASH_ACR_PRFTEN_Pos                   (8U)
#define FLASH_ACR_PRFTEN_Msk                   (0x1UL << FLASH_ACR_PRFTEN_Pos)
#define FLASH_ACR_PRFTEN                       FLASH_ACR_PRFTEN_Msk
#define FLASH_ACR_ICEN_Pos                     (9U)
#define FLASH_ACR_ICEN_Msk                     (0x1UL << FLASH_ACR_ICEN_Pos)
#define FLASH_ACR_ICEN                         FLASH_ACR_ICEN_Msk
#define FLASH_ACR_DCEN_Pos                     (10U)
#define FLASH_ACR_DCEN_Msk                     (0x1UL << FLASH_ACR_DCEN_Pos)
#define FLASH_ACR_DCEN                         FLASH_ACR_DCEN_Msk
#define FLASH_ACR_ICRST_Pos                    (11U)
#define FLASH_ACR_ICRST_Msk                    (0x1UL << FLASH_ACR_ICRST_Pos)
#define FLASH_ACR_ICRST                        FLASH_ACR_ICRST_Msk
#define FLASH_ACR_DCRST_Pos                    (12U)
#define FLASH_ACR_DCRST_Msk                    (0x1UL << FLASH_ACR_DCRST_Pos)
#define FLASH_ACR_DCRST                        FLASH_ACR_DCRST_Msk

// FLASH KEYR / OPTKEYR unlock sequences (the HAL keeps its own FLASH_KEYx names)
#define FLASH_KEYR_KEY1                        (0x45670123UL)
#define FLASH_KEYR_KEY2                        (0xCDEF89ABUL)
#define FLASH_OPTKEYR_OPTKEY1                  (0x08192A3BUL)
#define FLASH_OPTKEYR_OPTKEY2                  (0x4C5D6E7FUL)

// FLASH SR
#define FLASH_SR_EOP_Pos                       (0U)
#define FLASH_SR_EOP_Msk                       (0x1UL << FLASH_SR_EOP_Pos)
#define FLASH_SR_EOP                           FLASH_SR_EOP_Msk
#define FLASH_SR_OPERR_Pos                     (1U)
#define FLASH_SR_OPERR_Msk                     (0x1UL << FLASH_SR_OPERR_Pos)
#define FLASH_SR_OPERR                         FLASH_SR_OPERR_Msk
#define FLASH_SR_WRPERR_Pos                    (4U)
#define FLASH_SR_WRPERR_Msk                    (0x1UL << FLASH_SR_WRPERR_Pos)
#define FLASH_SR_WRPERR                        FLASH_SR_WRPERR_Msk
#define FLASH_SR_PGAERR_Pos                    (5U)
#define FLASH_SR_PGAERR_Msk                    (0x1UL << FLASH_SR_PGAERR_Pos)
#define FLASH_SR_PGAERR                        FLASH_SR_PGAERR_Msk
#define FLASH_SR_PGPERR_Pos                    (6U)
#define FLASH_SR_PGPERR_Msk                    (0x1UL << FLASH_SR_PGPERR_Pos)
#define FLASH_SR_PGPERR                        FLASH_SR_PGPERR_Msk
#define FLASH_SR_PGSERR_Pos                    (7U)
#define FLASH_SR_PGSERR_Msk                    (0x1UL << FLASH_SR_PGSERR_Pos)
#define FLASH_SR_PGSERR                        FLASH_SR_PGSERR_Msk
#define FLASH_SR_RDERR_Pos                     (8U)
#define FLASH_SR_RDERR_Msk                     (0x1UL << FLASH_SR_RDERR_Pos)  // PCROP read error (unverified)
#define FLASH_SR_RDERR                         FLASH_SR_RDERR_Msk
#define FLASH_SR_BSY_Pos                       (16U)
#define FLASH_SR_BSY_Msk                       (0x1UL << FLASH_SR_BSY_Pos)
#define FLASH_SR_BSY                           FLASH_SR_BSY_Msk
#define FLASH_SR_SOP                           FLASH_SR_OPERR

// FLASH CR (SNB: sector 0..7)
#define FLASH_CR_PG_Pos                        (0U)
#define FLASH_CR_PG_Msk                        (0x1UL << FLASH_CR_PG_Pos)
#define FLASH_CR_PG                            FLASH_CR_PG_Msk
#define FLASH_CR_SER_Pos                       (1U)
#define FLASH_CR_SER_Msk                       (0x1UL << FLASH_CR_SER_Pos)
#define FLASH_CR_SER                           FLASH_CR_SER_Msk
#define FLASH_CR_MER_Pos                       (2U)
#define FLASH_CR_MER_Msk                       (0x1UL << FLASH_CR_MER_Pos)
#define FLASH_CR_MER                           FLASH_CR_MER_Msk
#define FLASH_CR_SNB_Pos                       (3U)
#define FLASH_CR_SNB_Msk                       (0xFUL << FLASH_CR_SNB_Pos)
#define FLASH_CR_SNB                           FLASH_CR_SNB_Msk
#define FLASH_CR_SNB_0                         (0x1UL << FLASH_CR_SNB_Pos)
#define FLASH_CR_SNB_1                         (0x2UL << FLASH_CR_SNB_Pos)
#define FLASH_CR_SNB_2                         (0x4UL << FLASH_CR_SNB_Pos)
#define FLASH_CR_SNB_3                         (0x8UL << FLASH_CR_SNB_Pos)
#define FLASH_CR_PSIZE_Pos                     (8U)
#define FLASH_CR_PSIZE_Msk                     (0x3UL << FLASH_CR_PSIZE_Pos)
#define FLASH_CR_PSIZE                         FLASH_CR_PSIZE_Msk
#define FLASH_CR_PSIZE_0                       (0x1UL << FLASH_CR_PSIZE_Pos)
#define FLASH_CR_PSIZE_1                       (0x2UL << FLASH_CR_PSIZE_Pos)
#define FLASH_CR_STRT_Pos                      (16U)
#define FLASH_CR_STRT_Msk                      (0x1UL << FLASH_CR_STRT_Pos)
#define FLASH_CR_STRT                          FLASH_CR_STRT_Msk
#define FLASH_CR_EOPIE_Pos                     (24U)
#define FLASH_CR_EOPIE_Msk                     (0x1UL << FLASH_CR_EOPIE_Pos)
#define FLASH_CR_EOPIE                         FLASH_CR_EOPIE_Msk
#define FLASH_CR_ERRIE_Pos                     (25U)
#define FLASH_CR_ERRIE_Msk                     (0x1UL << FLASH_CR_ERRIE_Pos)
#define FLASH_CR_ERRIE                         FLASH_CR_ERRIE_Msk
#define FLASH_CR_LOCK_Pos                      (31U)
#define FLASH_CR_LOCK_Msk                      (0x1UL << FLASH_CR_LOCK_Pos)
#define FLASH_CR_LOCK                          FLASH_CR_LOCK_Msk

// FLASH OPTCR
#define FLASH_OPTCR_OPTLOCK_Pos                (0U)
#define FLASH_OPTCR_OPTLOCK_Msk                (0x1UL << FLASH_OPTCR_OPTLOCK_Pos)
#define FLASH_OPTCR_OPTLOCK                    FLASH_OPTCR_OPTLOCK_Msk
#define FLASH_OPTCR_OPTSTRT_Pos                (1U)
#define FLASH_OPTCR_OPTSTRT_Msk                (0x1UL << FLASH_OPTCR_OPTSTRT_Pos)
#define FLASH_OPTCR_OPTSTRT                    FLASH_OPTCR_OPTSTRT_Msk
#define FLASH_OPTCR_BOR_LEV_Pos                (2U)
#define FLASH_OPTCR_BOR_LEV_Msk                (0x3UL << FLASH_OPTCR_BOR_LEV_Pos)
#define FLASH_OPTCR_BOR_LEV                    FLASH_OPTCR_BOR_LEV_Msk
#define FLASH_OPTCR_BOR_LEV_0                  (0x1UL << FLASH_OPTCR_BOR_LEV_Pos)
#define FLASH_OPTCR_BOR_LEV_1                  (0x2UL << FLASH_OPTCR_BOR_LEV_Pos)
#define FLASH_OPTCR_WDG_SW_Pos                 (5U)
#define FLASH_OPTCR_WDG_SW_Msk                 (0x1UL << FLASH_OPTCR_WDG_SW_Pos)
#define FLASH_OPTCR_WDG_SW                     FLASH_OPTCR_WDG_SW_Msk
#define FLASH_OPTCR_nRST_STOP_Pos              (6U)
#define FLASH_OPTCR_nRST_STOP_Msk              (0x1UL << FLASH_OPTCR_nRST_STOP_Pos)
#define FLASH_OPTCR_nRST_STOP                  FLASH_OPTCR_nRST_STOP_Msk
#define FLASH_OPTCR_nRST_STDBY_Pos             (7U)
#define FLASH_OPTCR_nRST_STDBY_Msk             (0x1UL << FLASH_OPTCR_nRST_STDBY_Pos)
#define FLASH_OPTCR_nRST_STDBY                 FLASH_OPTCR_nRST_STDBY_Msk
#define FLASH_OPTCR_RDP_Pos                    (8U)
#define FLASH_OPTCR_RDP_Msk                    (0xFFUL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP                        FLASH_OPTCR_RDP_Msk
#define FLASH_OPTCR_RDP_0                      (0x1UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP_1                      (0x2UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP_2                      (0x4UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP_3                      (0x8UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP_4                      (0x10UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP_5                      (0x20UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP_6                      (0x40UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_RDP_7                      (0x80UL << FLASH_OPTCR_RDP_Pos)
#define FLASH_OPTCR_nWRP_Pos                   (16U)
#define FLASH_OPTCR_nWRP_Msk                   (0xFFUL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP                       FLASH_OPTCR_nWRP_Msk
#define FLASH_OPTCR_nWRP_0                     (0x1UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP_1                     (0x2UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP_2                     (0x4UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP_3                     (0x8UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP_4                     (0x10UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP_5                     (0x20UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP_6                     (0x40UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_nWRP_7                     (0x80UL << FLASH_OPTCR_nWRP_Pos)
#define FLASH_OPTCR_SPRMOD_Pos                 (31U)
#define FLASH_OPTCR_SPRMOD_Msk                 (0x1UL << FLASH_OPTCR_SPRMOD_Pos)
#define FLASH_OPTCR_SPRMOD                     FLASH_OPTCR_SPRMOD_Msk

// GPIO: per-pin fields for pins 0..15. Both naming styles are defined:
// MODERy/MODEy, OSPEEDRy/OSPEEDy (and OSPEEDER_OSPEEDRy), PUPDRy/PUPDy,
// OT_y/OTy, IDR_y/IDy, ODR_y/ODy, BS_y/BSy, BR_y/BRy.
#define GPIO_MODER_MODER0_Pos                  (0U)
#define GPIO_MODER_MODER0_Msk                  (0x3UL << GPIO_MODER_MODER0_Pos)
#define GPIO_MODER_MODER0                      GPIO_MODER_MODER0_Msk
#define GPIO_MODER_MODER0_0                    (0x1UL << GPIO_MODER_MODER0_Pos)
#define GPIO_MODER_MODER0_1                    (0x2UL << GPIO_MODER_MODER0_Pos)
#define GPIO_MODER_MODE0_Pos                   GPIO_MODER_MODER0_Pos
#define GPIO_MODER_MODE0_Msk                   GPIO_MODER_MODER0_Msk
#define GPIO_MODER_MODE0                       GPIO_MODER_MODER0
#define GPIO_MODER_MODE0_0                     GPIO_MODER_MODER0_0
#define GPIO_MODER_MODE0_1                     GPIO_MODER_MODER0_1
#define GPIO_MODER_MODER1_Pos                  (2U)
#define GPIO_MODER_MODER1_Msk                  (0x3UL << GPIO_MODER_MODER1_Pos)
#define GPIO_MODER_MODER1                      GPIO_MODER_MODER1_Msk
#define GPIO_MODER_MODER1_0                    (0x1UL << GPIO_MODER_MODER1_Pos)
#define GPIO_MODER_MODER1_1                    (0x2UL << GPIO_MODER_MODER1_Pos)
#define GPIO_MODER_MODE1_Pos                   GPIO_MODER_MODER1_Pos
#define GPIO_MODER_MODE1_Msk                   GPIO_MODER_MODER1_Msk
#define GPIO_MODER_MODE1                       GPIO_MODER_MODER1
#define GPIO_MODER_MODE1_0                     GPIO_MODER_MODER1_0
#define GPIO_MODER_MODE1_1                     GPIO_MODER_MODER1_1
#define GPIO_MODER_MODER2_Pos                  (4U)
#define GPIO_MODER_MODER2_Msk                  (0x3UL << GPIO_MODER_MODER2_Pos)
#define GPIO_MODER_MODER2                      GPIO_MODER_MODER2_Msk
#define GPIO_MODER_MODER2_0                    (0x1UL << GPIO_MODER_MODER2_Pos)
#define GPIO_MODER_MODER2_1                    (0x2UL << GPIO_MODER_MODER2_Pos)
#define GPIO_MODER_MODE2_Pos                   GPIO_MODER_MODER2_Pos
#define GPIO_MODER_MODE2_Msk                   GPIO_MODER_MODER2_Msk
#define GPIO_MODER_MODE2                       GPIO_MODER_MODER2
#define GPIO_MODER_MODE2_0                     GPIO_MODER_MODER2_0
#define GPIO_MODER_MODE2_1                     GPIO_MODER_MODER2_1
#define GPIO_MODER_MODER3_Pos                  (6U)
#define GPIO_MODER_MODER3_Msk                  (0x3UL << GPIO_MODER_MODER3_Pos)
#define GPIO_MODER_MODER3                      GPIO_MODER_MODER3_Msk
#define GPIO_MODER_MODER3_0                    (0x1UL << GPIO_MODER_MODER3_Pos)
#define GPIO_MODER_MODER3_1                    (0x2UL << GPIO_MODER_MODER3_Pos)
#define GPIO_MODER_MODE3_Pos                   GPIO_MODER_MODER3_Pos
#define GPIO_MODER_MODE3_Msk                   GPIO_MODER_MODER3_Msk
#define GPIO_MODER_MODE3                       GPIO_MODER_MODER3
#define GPIO_MODER_MODE3_0                     GPIO_MODER_MODER3_0
#define GPIO_MODER_MODE3_1                     GPIO_MODER_MODER3_1
#define GPIO_MODER_MODER4_Pos                  (8U)
#define GPIO_MODER_MODER4_Msk                  (0x3UL << GPIO_MODER_MODER4_Pos)
#define GPIO_MODER_MODER4                      GPIO_MODER_MODER4_Msk
#define GPIO_MODER_MODER4_0                    (0x1UL << GPIO_MODER_MODER4_Pos)
#define GPIO_MODER_MODER4_1                    (0x2UL << GPIO_MODER_MODER4_Pos)
#define GPIO_MODER_MODE4_Pos                   GPIO_MODER_MODER4_Pos
#define GPIO_MODER_MODE4_Msk                   GPIO_MODER_MODER4_Msk
#define GPIO_MODER_MODE4                       GPIO_MODER_MODER4
#define GPIO_MODER_MODE4_0                     GPIO_MODER_MODER4_0
#define GPIO_MODER_MODE4_1                     GPIO_MODER_MODER4_1
#define GPIO_MODER_MODER5_Pos                  (10U)
#define GPIO_MODER_MODER5_Msk                  (0x3UL << GPIO_MODER_MODER5_Pos)
#define GPIO_MODER_MODER5                      GPIO_MODER_MODER5_Msk
#define GPIO_MODER_MODER5_0                    (0x1UL << GPIO_MODER_MODER5_Pos)
#define GPIO_MODER_MODER5_1                    (0x2UL << GPIO_MODER_MODER5_Pos)
#define GPIO_MODER_MODE5_Pos                   GPIO_MODER_MODER5_Pos
#define GPIO_MODER_MODE5_Msk                   GPIO_MODER_MODER5_Msk
#define GPIO_MODER_MODE5                       GPIO_MODER_MODER5
#define GPIO_MODER_MODE5_0                     GPIO_MODER_MODER5_0
#define GPIO_MODER_MODE5_1                     GPIO_MODER_MODER5_1
#define GPIO_MODER_MODER6_Pos                  (12U)
#define GPIO_MODER_MODER6_Msk                  (0x3UL << GPIO_MODER_MODER6_Pos)
#define GPIO_MODER_MODER6                      GPIO_MODER_MODER6_Msk
#define GPIO_MODER_MODER6_0                    (0x1UL << GPIO_MODER_MODER6_Pos)
#define GPIO_MODER_MODER6_1                    (0x2UL << GPIO_MODER_MODER6_Pos)
#define GPIO_MODER_MODE6_Pos                   GPIO_MODER_MODER6_Pos
#define GPIO_MODER_MODE6_Msk                   GPIO_MODER_MODER6_Msk
#define GPIO_MODER_MODE6                       GPIO_MODER_MODER6
#define GPIO_MODER_MODE6_0                     GPIO_MODER_MODER6_0
#define GPIO_MODER_MODE6_1                     GPIO_MODER_MODER6_1
#define GPIO_MODER_MODER7_Pos                  (14U)
#define GPIO_MODER_MODER7_Msk                  (0x3UL << GPIO_MODER_MODER7_Pos)
#define GPIO_MODER_MODER7                      GPIO_MODER_MODER7_Msk
#define GPIO_MODER_MODER7_0                    (0x1UL << GPIO_MODER_MODER7_Pos)
#define GPIO_MODER_MODER7_1                    (0x2UL << GPIO_MODER_MODER7_Pos)
#define GPIO_MODER_MODE7_Pos                   GPIO_MODER_MODER7_Pos
#define GPIO_MODER_MODE7_Msk                   GPIO_MODER_MODER7_Msk
#define GPIO_MODER_MODE7                       GPIO_MODER_MODER7
#define GPIO_MODER_MODE7_0                     GPIO_MODER_MODER7_0
#define GPIO_MODER_MODE7_1                     GPIO_MODER_MODER7_1
#define GPIO_MODER_MODER8_Pos                  (16U)
#define GPIO_MODER_MODER8_Msk                  (0x3UL << GPIO_MODER_MODER8_Pos)
#define GPIO_MODER_MODER8                      GPIO_MODER_MODER8_Msk
#define GPIO_MODER_MODER8_0                    (0x1UL << GPIO_MODER_MODER8_Pos)
#define GPIO_MODER_MODER8_1                    (0x2UL << GPIO_MODER_MODER8_Pos)
#define GPIO_MODER_MODE8_Pos                   GPIO_MODER_MODER8_Pos
#define GPIO_MODER_MODE8_Msk                   GPIO_MODER_MODER8_Msk
#define GPIO_MODER_MODE8                       GPIO_MODER_MODER8
#define GPIO_MODER_MODE8_0                     GPIO_MODER_MODER8_0
#define GPIO_MODER_MODE8_1                     GPIO_MODER_MODER8_1
#define GPIO_MODER_MODER9_Pos                  (18U)
#define GPIO_MODER_MODER9_Msk                  (0x3UL << GPIO_MODER_MODER9_Pos)
#define GPIO_MODER_MODER9                      GPIO_MODER_MODER9_Msk
#define GPIO_MODER_MODER9_0                    (0x1UL << GPIO_MODER_MODER9_Pos)
#define GPIO_MODER_MODER9_1                    (0x2UL << GPIO_MODER_MODER9_Pos)
#define GPIO_MODER_MODE9_Pos                   GPIO_MODER_MODER9_Pos
#define GPIO_MODER_MODE9_Msk                   GPIO_MODER_MODER9_Msk
#define GPIO_MODER_MODE9                       GPIO_MODER_MODER9
#define GPIO_MODER_MODE9_0                     GPIO_MODER_MODER9_0
#define GPIO_MODER_MODE9_1                     GPIO_MODER_MODER9_1
#define GPIO_MODER_MODER10_Pos                 (20U)
#define GPIO_MODER_MODER10_Msk                 (0x3UL << GPIO_MODER_MODER10_Pos)
#define GPIO_MODER_MODER10                     GPIO_MODER_MODER10_Msk
#define GPIO_MODER_MODER10_0                   (0x1UL << GPIO_MODER_MODER10_Pos)
#define GPIO_MODER_MODER10_1                   (0x2UL << GPIO_MODER_MODER10_Pos)
#define GPIO_MODER_MODE10_Pos                  GPIO_MODER_MODER10_Pos
#define GPIO_MODER_MODE10_Msk                  GPIO_MODER_MODER10_Msk
#define GPIO_MODER_MODE10                      GPIO_MODER_MODER10
#define GPIO_MODER_MODE10_0                    GPIO_MODER_MODER10_0
#define GPIO_MODER_MODE10_1                    GPIO_MODER_MODER10_1
#define GPIO_MODER_MODER11_Pos                 (22U)
#define GPIO_MODER_MODER11_Msk                 (0x3UL << GPIO_MODER_MODER11_Pos)
#define GPIO_MODER_MODER11                     GPIO_MODER_MODER11_Msk
#define GPIO_MODER_MODER11_0                   (0x1UL << GPIO_MODER_MODER11_Pos)
#define GPIO_MODER_MODER11_1                   (0x2UL << GPIO_MODER_MODER11_Pos)
#define GPIO_MODER_MODE11_Pos                  GPIO_MODER_MODER11_Pos
#define GPIO_MODER_MODE11_Msk                  GPIO_MODER_MODER11_Msk
#define GPIO_MODER_MODE11                      GPIO_MODER_MODER11
#define GPIO_MODER_MODE11_0                    GPIO_MODER_MODER11_0
#define GPIO_MODER_MODE11_1                    GPIO_MODER_MODER11_1
#define GPIO_MODER_MODER12_Pos                 (24U)
#define GPIO_MODER_MODER12_Msk                 (0x3UL << GPIO_MODER_MODER12_Pos)
#define GPIO_MODER_MODER12                     GPIO_MODER_MODER12_Msk
#define GPIO_MODER_MODER12_0                   (0x1UL << GPIO_MODER_MODER12_Pos)
#define GPIO_MODER_MODER12_1                   (0x2UL << GPIO_MODER_MODER12_Pos)
#define GPIO_MODER_MODE12_Pos                  GPIO_MODER_MODER12_Pos
#define GPIO_MODER_MODE12_Msk                  GPIO_MODER_MODER12_Msk
#define GPIO_MODER_MODE12                      GPIO_MODER_MODER12
#define GPIO_MODER_MODE12_0                    GPIO_MODER_MODER12_0
#define GPIO_MODER_MODE12_1                    GPIO_MODER_MODER12_1
#define GPIO_MODER_MODER13_Pos                 (26U)
#define GPIO_MODER_MODER13_Msk                 (0x3UL << GPIO_MODER_MODER13_Pos)
#define GPIO_MODER_MODER13                     GPIO_MODER_MODER13_Msk
#define GPIO_MODER_MODER13_0                   (0x1UL << GPIO_MODER_MODER13_Pos)
#define GPIO_MODER_MODER13_1                   (0x2UL << GPIO_MODER_MODER13_Pos)
#define GPIO_MODER_MODE13_Pos                  GPIO_MODER_MODER13_Pos
#define GPIO_MODER_MODE13_Msk                  GPIO_MODER_MODER13_Msk
#define GPIO_MODER_MODE13                      GPIO_MODER_MODER13
#define GPIO_MODER_MODE13_0                    GPIO_MODER_MODER13_0
#define GPIO_MODER_MODE13_1                    GPIO_MODER_MODER13_1
#define GPIO_MODER_MODER14_Pos                 (28U)
#define GPIO_MODER_MODER14_Msk                 (0x3UL << GPIO_MODER_MODER14_Pos)
#define GPIO_MODER_MODER14                     GPIO_MODER_MODER14_Msk
#define GPIO_MODER_MODER14_0                   (0x1UL << GPIO_MODER_MODER14_Pos)
#define GPIO_MODER_MODER14_1                   (0x2UL << GPIO_MODER_MODER14_Pos)
#define GPIO_MODER_MODE14_Pos                  GPIO_MODER_MODER14_Pos
#define GPIO_MODER_MODE14_Msk                  GPIO_MODER_MODER14_Msk
#define GPIO_MODER_MODE14                      GPIO_MODER_MODER14
#define GPIO_MODER_MODE14_0                    GPIO_MODER_MODER14_0
#define GPIO_MODER_MODE14_1                    GPIO_MODER_MODER14_1
#define GPIO_MODER_MODER15_Pos                 (30U)
#define GPIO_MODER_MODER15_Msk                 (0x3UL << GPIO_MODER_MODER15_Pos)
#define GPIO_MODER_MODER15                     GPIO_MODER_MODER15_Msk
#define GPIO_MODER_MODER15_0                   (0x1UL << GPIO_MODER_MODER15_Pos)
#define GPIO_MODER_MODER15_1                   (0x2UL << GPIO_MODER_MODER15_Pos)
#define GPIO_MODER_MODE15_Pos                  GPIO_MODER_MODER15_Pos
#define GPIO_MODER_MODE15_Msk                  GPIO_MODER_MODER15_Msk
#define GPIO_MODER_MODE15                      GPIO_MODER_MODER15
#define GPIO_MODER_MODE15_0                    GPIO_MODER_MODER15_0
#define GPIO_MODER_MODE15_1                    GPIO_MODER_MODER15_1
#define GPIO_MODER_MODE_INPUT                  (0x0UL)  // MODER field values
#define GPIO_MODER_MODE_OUTPUT                 (0x1UL)
#define GPIO_MODER_MODE_AF                     (0x2UL)
#define GPIO_MODER_MODE_ANALOG                 (0x3UL)
#define GPIO_OTYPER_OT0_Pos                    (0U)
#define GPIO_OTYPER_OT0_Msk                    (0x1UL << GPIO_OTYPER_OT0_Pos)
#define GPIO_OTYPER_OT0                        GPIO_OTYPER_OT0_Msk
#define GPIO_OTYPER_OT_0                       GPIO_OTYPER_OT0
#define GPIO_OTYPER_OT1_Pos                    (1U)
#define GPIO_OTYPER_OT1_Msk                    (0x1UL << GPIO_OTYPER_OT1_Pos)
#define GPIO_OTYPER_OT1                        GPIO_OTYPER_OT1_Msk
#define GPIO_OTYPER_OT_1                       GPIO_OTYPER_OT1
#define GPIO_OTYPER_OT2_Pos                    (2U)
#define GPIO_OTYPER_OT2_Msk                    (0x1UL << GPIO_OTYPER_OT2_Pos)
#define GPIO_OTYPER_OT2                        GPIO_OTYPER_OT2_Msk
#define GPIO_OTYPER_OT_2                       GPIO_OTYPER_OT2
#define GPIO_OTYPER_OT3_Pos                    (3U)
#define GPIO_OTYPER_OT3_Msk                    (0x1UL << GPIO_OTYPER_OT3_Pos)
#define GPIO_OTYPER_OT3                        GPIO_OTYPER_OT3_Msk
#define GPIO_OTYPER_OT_3                       GPIO_OTYPER_OT3
#define GPIO_OTYPER_OT4_Pos                    (4U)
#define GPIO_OTYPER_OT4_Msk                    (0x1UL << GPIO_OTYPER_OT4_Pos)
#define GPIO_OTYPER_OT4                        GPIO_OTYPER_OT4_Msk
#define GPIO_OTYPER_OT_4                       GPIO_OTYPER_OT4
#define GPIO_OTYPER_OT5_Pos                    (5U)
#define GPIO_OTYPER_OT5_Msk                    (0x1UL << GPIO_OTYPER_OT5_Pos)
#define GPIO_OTYPER_OT5                        GPIO_OTYPER_OT5_Msk
#define GPIO_OTYPER_OT_5                       GPIO_OTYPER_OT5
#define GPIO_OTYPER_OT6_Pos                    (6U)
#define GPIO_OTYPER_OT6_Msk                    (0x1UL << GPIO_OTYPER_OT6_Pos)
#define GPIO_OTYPER_OT6                        GPIO_OTYPER_OT6_Msk
#define GPIO_OTYPER_OT_6                       GPIO_OTYPER_OT6
#define GPIO_OTYPER_OT7_Pos                    (7U)
#define GPIO_OTYPER_OT7_Msk                    (0x1UL << GPIO_OTYPER_OT7_Pos)
#define GPIO_OTYPER_OT7                        GPIO_OTYPER_OT7_Msk
#define GPIO_OTYPER_OT_7                       GPIO_OTYPER_OT7
#define GPIO_OTYPER_OT8_Pos                    (8U)
#define GPIO_OTYPER_OT8_Msk                    (0x1UL << GPIO_OTYPER_OT8_Pos)
#define GPIO_OTYPER_OT8                        GPIO_OTYPER_OT8_Msk
#define GPIO_OTYPER_OT_8                       GPIO_OTYPER_OT8
#define GPIO_OTYPER_OT9_Pos                    (9U)
#define GPIO_OTYPER_OT9_Msk                    (0x1UL << GPIO_OTYPER_OT9_Pos)
#define GPIO_OTYPER_OT9                        GPIO_OTYPER_OT9_Msk
#define GPIO_OTYPER_OT_9                       GPIO_OTYPER_OT9
#define GPIO_OTYPER_OT10_Pos                   (10U)
#define GPIO_OTYPER_OT10_Msk                   (0x1UL << GPIO_OTYPER_OT10_Pos)
#define GPIO_OTYPER_OT10                       GPIO_OTYPER_OT10_Msk
#define GPIO_OTYPER_OT_10                      GPIO_OTYPER_OT10
#define GPIO_OTYPER_OT11_Pos                   (11U)
#define GPIO_OTYPER_OT11_Msk                   (0x1UL << GPIO_OTYPER_OT11_Pos)
#define GPIO_OTYPER_OT11                       GPIO_OTYPER_OT11_Msk
#define GPIO_OTYPER_OT_11                      GPIO_OTYPER_OT11
#define GPIO_OTYPER_OT12_Pos                   (12U)
#define GPIO_OTYPER_OT12_Msk                   (0x1UL << GPIO_OTYPER_OT12_Pos)
#define GPIO_OTYPER_OT12                       GPIO_OTYPER_OT12_Msk
#define GPIO_OTYPER_OT_12                      GPIO_OTYPER_OT12
#define GPIO_OTYPER_OT13_Pos                   (13U)
#define GPIO_OTYPER_OT13_Msk                   (0x1UL << GPIO_OTYPER_OT13_Pos)
#define GPIO_OTYPER_OT13                       GPIO_OTYPER_OT13_Msk
#define GPIO_OTYPER_OT_13                      GPIO_OTYPER_OT13
#define GPIO_OTYPER_OT14_Pos                   (14U)
#define GPIO_OTYPER_OT14_Msk                   (0x1UL << GPIO_OTYPER_OT14_Pos)
#define GPIO_OTYPER_OT14                       GPIO_OTYPER_OT14_Msk
#define GPIO_OTYPER_OT_14                      GPIO_OTYPER_OT14
#define GPIO_OTYPER_OT15_Pos                   (15U)
#define GPIO_OTYPER_OT15_Msk                   (0x1UL << GPIO_OTYPER_OT15_Pos)
#define GPIO_OTYPER_OT15                       GPIO_OTYPER_OT15_Msk
#define GPIO_OTYPER_OT_15                      GPIO_OTYPER_OT15
#define GPIO_OSPEEDR_OSPEED0_Pos               (0U)
#define GPIO_OSPEEDR_OSPEED0_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED0_Pos)
#define GPIO_OSPEEDR_OSPEED0                   GPIO_OSPEEDR_OSPEED0_Msk
#define GPIO_OSPEEDR_OSPEED0_0                 (0x1UL << GPIO_OSPEEDR_OSPEED0_Pos)
#define GPIO_OSPEEDR_OSPEED0_1                 (0x2UL << GPIO_OSPEEDR_OSPEED0_Pos)
#define GPIO_OSPEEDR_OSPEEDR0_Pos              GPIO_OSPEEDR_OSPEED0_Pos
#define GPIO_OSPEEDER_OSPEEDR0_Pos             GPIO_OSPEEDR_OSPEED0_Pos
#define GPIO_OSPEEDR_OSPEEDR0_Msk              GPIO_OSPEEDR_OSPEED0_Msk
#define GPIO_OSPEEDER_OSPEEDR0_Msk             GPIO_OSPEEDR_OSPEED0_Msk
#define GPIO_OSPEEDR_OSPEEDR0                  GPIO_OSPEEDR_OSPEED0
#define GPIO_OSPEEDER_OSPEEDR0                 GPIO_OSPEEDR_OSPEED0
#define GPIO_OSPEEDR_OSPEEDR0_0                GPIO_OSPEEDR_OSPEED0_0
#define GPIO_OSPEEDER_OSPEEDR0_0               GPIO_OSPEEDR_OSPEED0_0
#define GPIO_OSPEEDR_OSPEEDR0_1                GPIO_OSPEEDR_OSPEED0_1
#define GPIO_OSPEEDER_OSPEEDR0_1               GPIO_OSPEEDR_OSPEED0_1
#define GPIO_OSPEEDR_OSPEED1_Pos               (2U)
#define GPIO_OSPEEDR_OSPEED1_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED1_Pos)
#define GPIO_OSPEEDR_OSPEED1                   GPIO_OSPEEDR_OSPEED1_Msk
#define GPIO_OSPEEDR_OSPEED1_0                 (0x1UL << GPIO_OSPEEDR_OSPEED1_Pos)
#define GPIO_OSPEEDR_OSPEED1_1                 (0x2UL << GPIO_OSPEEDR_OSPEED1_Pos)
#define GPIO_OSPEEDR_OSPEEDR1_Pos              GPIO_OSPEEDR_OSPEED1_Pos
#define GPIO_OSPEEDER_OSPEEDR1_Pos             GPIO_OSPEEDR_OSPEED1_Pos
#define GPIO_OSPEEDR_OSPEEDR1_Msk              GPIO_OSPEEDR_OSPEED1_Msk
#define GPIO_OSPEEDER_OSPEEDR1_Msk             GPIO_OSPEEDR_OSPEED1_Msk
#define GPIO_OSPEEDR_OSPEEDR1                  GPIO_OSPEEDR_OSPEED1
#define GPIO_OSPEEDER_OSPEEDR1                 GPIO_OSPEEDR_OSPEED1
#define GPIO_OSPEEDR_OSPEEDR1_0                GPIO_OSPEEDR_OSPEED1_0
#define GPIO_OSPEEDER_OSPEEDR1_0               GPIO_OSPEEDR_OSPEED1_0
#define GPIO_OSPEEDR_OSPEEDR1_1                GPIO_OSPEEDR_OSPEED1_1
#define GPIO_OSPEEDER_OSPEEDR1_1               GPIO_OSPEEDR_OSPEED1_1
#define GPIO_OSPEEDR_OSPEED2_Pos               (4U)
#define GPIO_OSPEEDR_OSPEED2_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED2_Pos)
#define GPIO_OSPEEDR_OSPEED2                   GPIO_OSPEEDR_OSPEED2_Msk
#define GPIO_OSPEEDR_OSPEED2_0                 (0x1UL << GPIO_OSPEEDR_OSPEED2_Pos)
#define GPIO_OSPEEDR_OSPEED2_1                 (0x2UL << GPIO_OSPEEDR_OSPEED2_Pos)
#define GPIO_OSPEEDR_OSPEEDR2_Pos              GPIO_OSPEEDR_OSPEED2_Pos
#define GPIO_OSPEEDER_OSPEEDR2_Pos             GPIO_OSPEEDR_OSPEED2_Pos
#define GPIO_OSPEEDR_OSPEEDR2_Msk              GPIO_OSPEEDR_OSPEED2_Msk
#define GPIO_OSPEEDER_OSPEEDR2_Msk             GPIO_OSPEEDR_OSPEED2_Msk
#define GPIO_OSPEEDR_OSPEEDR2                  GPIO_OSPEEDR_OSPEED2
#define GPIO_OSPEEDER_OSPEEDR2                 GPIO_OSPEEDR_OSPEED2
#define GPIO_OSPEEDR_OSPEEDR2_0                GPIO_OSPEEDR_OSPEED2_0
#define GPIO_OSPEEDER_OSPEEDR2_0               GPIO_OSPEEDR_OSPEED2_0
#define GPIO_OSPEEDR_OSPEEDR2_1                GPIO_OSPEEDR_OSPEED2_1
#define GPIO_OSPEEDER_OSPEEDR2_1               GPIO_OSPEEDR_OSPEED2_1
#define GPIO_OSPEEDR_OSPEED3_Pos               (6U)
#define GPIO_OSPEEDR_OSPEED3_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED3_Pos)
#define GPIO_OSPEEDR_OSPEED3                   GPIO_OSPEEDR_OSPEED3_Msk
#define GPIO_OSPEEDR_OSPEED3_0                 (0x1UL << GPIO_OSPEEDR_OSPEED3_Pos)
#define GPIO_OSPEEDR_OSPEED3_1                 (0x2UL << GPIO_OSPEEDR_OSPEED3_Pos)
#define GPIO_OSPEEDR_OSPEEDR3_Pos              GPIO_OSPEEDR_OSPEED3_Pos
#define GPIO_OSPEEDER_OSPEEDR3_Pos             GPIO_OSPEEDR_OSPEED3_Pos
#define GPIO_OSPEEDR_OSPEEDR3_Msk              GPIO_OSPEEDR_OSPEED3_Msk
#define GPIO_OSPEEDER_OSPEEDR3_Msk             GPIO_OSPEEDR_OSPEED3_Msk
#define GPIO_OSPEEDR_OSPEEDR3                  GPIO_OSPEEDR_OSPEED3
#define GPIO_OSPEEDER_OSPEEDR3                 GPIO_OSPEEDR_OSPEED3
#define GPIO_OSPEEDR_OSPEEDR3_0                GPIO_OSPEEDR_OSPEED3_0
#define GPIO_OSPEEDER_OSPEEDR3_0               GPIO_OSPEEDR_OSPEED3_0
#define GPIO_OSPEEDR_OSPEEDR3_1                GPIO_OSPEEDR_OSPEED3_1
#define GPIO_OSPEEDER_OSPEEDR3_1               GPIO_OSPEEDR_OSPEED3_1
#define GPIO_OSPEEDR_OSPEED4_Pos               (8U)
#define GPIO_OSPEEDR_OSPEED4_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED4_Pos)
#define GPIO_OSPEEDR_OSPEED4                   GPIO_OSPEEDR_OSPEED4_Msk
#define GPIO_OSPEEDR_OSPEED4_0                 (0x1UL << GPIO_OSPEEDR_OSPEED4_Pos)
#define GPIO_OSPEEDR_OSPEED4_1                 (0x2UL << GPIO_OSPEEDR_OSPEED4_Pos)
#define GPIO_OSPEEDR_OSPEEDR4_Pos              GPIO_OSPEEDR_OSPEED4_Pos
#define GPIO_OSPEEDER_OSPEEDR4_Pos             GPIO_OSPEEDR_OSPEED4_Pos
#define GPIO_OSPEEDR_OSPEEDR4_Msk              GPIO_OSPEEDR_OSPEED4_Msk
#define GPIO_OSPEEDER_OSPEEDR4_Msk             GPIO_OSPEEDR_OSPEED4_Msk
#define GPIO_OSPEEDR_OSPEEDR4                  GPIO_OSPEEDR_OSPEED4
#define GPIO_OSPEEDER_OSPEEDR4                 GPIO_OSPEEDR_OSPEED4
#define GPIO_OSPEEDR_OSPEEDR4_0                GPIO_OSPEEDR_OSPEED4_0
#define GPIO_OSPEEDER_OSPEEDR4_0               GPIO_OSPEEDR_OSPEED4_0
#define GPIO_OSPEEDR_OSPEEDR4_1                GPIO_OSPEEDR_OSPEED4_1
#define GPIO_OSPEEDER_OSPEEDR4_1               GPIO_OSPEEDR_OSPEED4_1
#define GPIO_OSPEEDR_OSPEED5_Pos               (10U)
#define GPIO_OSPEEDR_OSPEED5_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED5_Pos)
#define GPIO_OSPEEDR_OSPEED5                   GPIO_OSPEEDR_OSPEED5_Msk
#define GPIO_OSPEEDR_OSPEED5_0                 (0x1UL << GPIO_OSPEEDR_OSPEED5_Pos)
#define GPIO_OSPEEDR_OSPEED5_1                 (0x2UL << GPIO_OSPEEDR_OSPEED5_Pos)
#define GPIO_OSPEEDR_OSPEEDR5_Pos              GPIO_OSPEEDR_OSPEED5_Pos
#define GPIO_OSPEEDER_OSPEEDR5_Pos             GPIO_OSPEEDR_OSPEED5_Pos
#define GPIO_OSPEEDR_OSPEEDR5_Msk              GPIO_OSPEEDR_OSPEED5_Msk
#define GPIO_OSPEEDER_OSPEEDR5_Msk             GPIO_OSPEEDR_OSPEED5_Msk
#define GPIO_OSPEEDR_OSPEEDR5                  GPIO_OSPEEDR_OSPEED5
#define GPIO_OSPEEDER_OSPEEDR5                 GPIO_OSPEEDR_OSPEED5
#define GPIO_OSPEEDR_OSPEEDR5_0                GPIO_OSPEEDR_OSPEED5_0
#define GPIO_OSPEEDER_OSPEEDR5_0               GPIO_OSPEEDR_OSPEED5_0
#define GPIO_OSPEEDR_OSPEEDR5_1                GPIO_OSPEEDR_OSPEED5_1
#define GPIO_OSPEEDER_OSPEEDR5_1               GPIO_OSPEEDR_OSPEED5_1
#define GPIO_OSPEEDR_OSPEED6_Pos               (12U)
#define GPIO_OSPEEDR_OSPEED6_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED6_Pos)
#define GPIO_OSPEEDR_OSPEED6                   GPIO_OSPEEDR_OSPEED6_Msk
#define GPIO_OSPEEDR_OSPEED6_0                 (0x1UL << GPIO_OSPEEDR_OSPEED6_Pos)
#define GPIO_OSPEEDR_OSPEED6_1                 (0x2UL << GPIO_OSPEEDR_OSPEED6_Pos)
#define GPIO_OSPEEDR_OSPEEDR6_Pos              GPIO_OSPEEDR_OSPEED6_Pos
#define GPIO_OSPEEDER_OSPEEDR6_Pos             GPIO_OSPEEDR_OSPEED6_Pos
#define GPIO_OSPEEDR_OSPEEDR6_Msk              GPIO_OSPEEDR_OSPEED6_Msk
#define GPIO_OSPEEDER_OSPEEDR6_Msk             GPIO_OSPEEDR_OSPEED6_Msk
#define GPIO_OSPEEDR_OSPEEDR6                  GPIO_OSPEEDR_OSPEED6
#define GPIO_OSPEEDER_OSPEEDR6                 GPIO_OSPEEDR_OSPEED6
#define GPIO_OSPEEDR_OSPEEDR6_0                GPIO_OSPEEDR_OSPEED6_0
#define GPIO_OSPEEDER_OSPEEDR6_0               GPIO_OSPEEDR_OSPEED6_0
#define GPIO_OSPEEDR_OSPEEDR6_1                GPIO_OSPEEDR_OSPEED6_1
#define GPIO_OSPEEDER_OSPEEDR6_1               GPIO_OSPEEDR_OSPEED6_1
#define GPIO_OSPEEDR_OSPEED7_Pos               (14U)
#define GPIO_OSPEEDR_OSPEED7_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED7_Pos)
#define GPIO_OSPEEDR_OSPEED7                   GPIO_OSPEEDR_OSPEED7_Msk
#define GPIO_OSPEEDR_OSPEED7_0                 (0x1UL << GPIO_OSPEEDR_OSPEED7_Pos)
#define GPIO_OSPEEDR_OSPEED7_1                 (0x2UL << GPIO_OSPEEDR_OSPEED7_Pos)
#define GPIO_OSPEEDR_OSPEEDR7_Pos              GPIO_OSPEEDR_OSPEED7_Pos
#define GPIO_OSPEEDER_OSPEEDR7_Pos             GPIO_OSPEEDR_OSPEED7_Pos
#define GPIO_OSPEEDR_OSPEEDR7_Msk              GPIO_OSPEEDR_OSPEED7_Msk
#define GPIO_OSPEEDER_OSPEEDR7_Msk             GPIO_OSPEEDR_OSPEED7_Msk
#define GPIO_OSPEEDR_OSPEEDR7                  GPIO_OSPEEDR_OSPEED7
#define GPIO_OSPEEDER_OSPEEDR7                 GPIO_OSPEEDR_OSPEED7
#define GPIO_OSPEEDR_OSPEEDR7_0                GPIO_OSPEEDR_OSPEED7_0
#define GPIO_OSPEEDER_OSPEEDR7_0               GPIO_OSPEEDR_OSPEED7_0
#define GPIO_OSPEEDR_OSPEEDR7_1                GPIO_OSPEEDR_OSPEED7_1
#define GPIO_OSPEEDER_OSPEEDR7_1               GPIO_OSPEEDR_OSPEED7_1
#define GPIO_OSPEEDR_OSPEED8_Pos               (16U)
#define GPIO_OSPEEDR_OSPEED8_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED8_Pos)
#define GPIO_OSPEEDR_OSPEED8                   GPIO_OSPEEDR_OSPEED8_Msk
#define GPIO_OSPEEDR_OSPEED8_0                 (0x1UL << GPIO_OSPEEDR_OSPEED8_Pos)
#define GPIO_OSPEEDR_OSPEED8_1                 (0x2UL << GPIO_OSPEEDR_OSPEED8_Pos)
#define GPIO_OSPEEDR_OSPEEDR8_Pos              GPIO_OSPEEDR_OSPEED8_Pos
#define GPIO_OSPEEDER_OSPEEDR8_Pos             GPIO_OSPEEDR_OSPEED8_Pos
#define GPIO_OSPEEDR_OSPEEDR8_Msk              GPIO_OSPEEDR_OSPEED8_Msk
#define GPIO_OSPEEDER_OSPEEDR8_Msk             GPIO_OSPEEDR_OSPEED8_Msk
#define GPIO_OSPEEDR_OSPEEDR8                  GPIO_OSPEEDR_OSPEED8
#define GPIO_OSPEEDER_OSPEEDR8                 GPIO_OSPEEDR_OSPEED8
#define GPIO_OSPEEDR_OSPEEDR8_0                GPIO_OSPEEDR_OSPEED8_0
#define GPIO_OSPEEDER_OSPEEDR8_0               GPIO_OSPEEDR_OSPEED8_0
#define GPIO_OSPEEDR_OSPEEDR8_1                GPIO_OSPEEDR_OSPEED8_1
#define GPIO_OSPEEDER_OSPEEDR8_1               GPIO_OSPEEDR_OSPEED8_1
#define GPIO_OSPEEDR_OSPEED9_Pos               (18U)
#define GPIO_OSPEEDR_OSPEED9_Msk               (0x3UL << GPIO_OSPEEDR_OSPEED9_Pos)
#define GPIO_OSPEEDR_OSPEED9                   GPIO_OSPEEDR_OSPEED9_Msk
#define GPIO_OSPEEDR_OSPEED9_0                 (0x1UL << GPIO_OSPEEDR_OSPEED9_Pos)
#define GPIO_OSPEEDR_OSPEED9_1                 (0x2UL << GPIO_OSPEEDR_OSPEED9_Pos)
#define GPIO_OSPEEDR_OSPEEDR9_Pos              GPIO_OSPEEDR_OSPEED9_Pos
#define GPIO_OSPEEDER_OSPEEDR9_Pos             GPIO_OSPEEDR_OSPEED9_Pos
#define GPIO_OSPEEDR_OSPEEDR9_Msk              GPIO_OSPEEDR_OSPEED9_Msk
#define GPIO_OSPEEDER_OSPEEDR9_Msk             GPIO_OSPEEDR_OSPEED9_Msk
#define GPIO_OSPEEDR_OSPEEDR9                  GPIO_OSPEEDR_OSPEED9
#define GPIO_OSPEEDER_OSPEEDR9                 GPIO_OSPEEDR_OSPEED9
#define GPIO_OSPEEDR_OSPEEDR9_0                GPIO_OSPEEDR_OSPEED9_0
#define GPIO_OSPEEDER_OSPEEDR9_0               GPIO_OSPEEDR_OSPEED9_0
#define GPIO_OSPEEDR_OSPEEDR9_1                GPIO_OSPEEDR_OSPEED9_1
#define GPIO_OSPEEDER_OSPEEDR9_1               GPIO_OSPEEDR_OSPEED9_1
#define GPIO_OSPEEDR_OSPEED10_Pos              (20U)
#define GPIO_OSPEEDR_OSPEED10_Msk              (0x3UL << GPIO_OSPEEDR_OSPEED10_Pos)
#define GPIO_OSPEEDR_OSPEED10                  GPIO_OSPEEDR_OSPEED10_Msk
#define GPIO_OSPEEDR_OSPEED10_0                (0x1UL << GPIO_OSPEEDR_OSPEED10_Pos)
#define GPIO_OSPEEDR_OSPEED10_1                (0x2UL << GPIO_OSPEEDR_OSPEED10_Pos)
#define GPIO_OSPEEDR_OSPEEDR10_Pos             GPIO_OSPEEDR_OSPEED10_Pos
#define GPIO_OSPEEDER_OSPEEDR10_Pos            GPIO_OSPEEDR_OSPEED10_Pos
#define GPIO_OSPEEDR_OSPEEDR10_Msk             GPIO_OSPEEDR_OSPEED10_Msk
#define GPIO_OSPEEDER_OSPEEDR10_Msk            GPIO_OSPEEDR_OSPEED10_Msk
#define GPIO_OSPEEDR_OSPEEDR10                 GPIO_OSPEEDR_OSPEED10
#define GPIO_OSPEEDER_OSPEEDR10                GPIO_OSPEEDR_OSPEED10
#define GPIO_OSPEEDR_OSPEEDR10_0               GPIO_OSPEEDR_OSPEED10_0
#define GPIO_OSPEEDER_OSPEEDR10_0              GPIO_OSPEEDR_OSPEED10_0
#define GPIO_OSPEEDR_OSPEEDR10_1               GPIO_OSPEEDR_OSPEED10_1
#define GPIO_OSPEEDER_OSPEEDR10_1              GPIO_OSPEEDR_OSPEED10_1
#define GPIO_OSPEEDR_OSPEED11_Pos              (22U)
#define GPIO_OSPEEDR_OSPEED11_Msk              (0x3UL << GPIO_OSPEEDR_OSPEED11_Pos)
#define GPIO_OSPEEDR_OSPEED11                  GPIO_OSPEEDR_OSPEED11_Msk
#define GPIO_OSPEEDR_OSPEED11_0                (0x1UL << GPIO_OSPEEDR_OSPEED11_Pos)
#define GPIO_OSPEEDR_OSPEED11_1                (0x2UL << GPIO_OSPEEDR_OSPEED11_Pos)
#define GPIO_OSPEEDR_OSPEEDR11_Pos             GPIO_OSPEEDR_OSPEED11_Pos
#define GPIO_OSPEEDER_OSPEEDR11_Pos            GPIO_OSPEEDR_OSPEED11_Pos
#define GPIO_OSPEEDR_OSPEEDR11_Msk             GPIO_OSPEEDR_OSPEED11_Msk
#define GPIO_OSPEEDER_OSPEEDR11_Msk            GPIO_OSPEEDR_OSPEED11_Msk
#define GPIO_OSPEEDR_OSPEEDR11                 GPIO_OSPEEDR_OSPEED11
#define GPIO_OSPEEDER_OSPEEDR11                GPIO_OSPEEDR_OSPEED11
#define GPIO_OSPEEDR_OSPEEDR11_0               GPIO_OSPEEDR_OSPEED11_0
#define GPIO_OSPEEDER_OSPEEDR11_0              GPIO_OSPEEDR_OSPEED11_0
#define GPIO_OSPEEDR_OSPEEDR11_1               GPIO_OSPEEDR_OSPEED11_1
#define GPIO_OSPEEDER_OSPEEDR11_1              GPIO_OSPEEDR_OSPEED11_1
#define GPIO_OSPEEDR_OSPEED12_Pos              (24U)
#define GPIO_OSPEEDR_OSPEED12_Msk              (0x3UL << GPIO_OSPEEDR_OSPEED12_Pos)
#define GPIO_OSPEEDR_OSPEED12                  GPIO_OSPEEDR_OSPEED12_Msk
#define GPIO_OSPEEDR_OSPEED12_0                (0x1UL << GPIO_OSPEEDR_OSPEED12_Pos)
#define GPIO_OSPEEDR_OSPEED12_1                (0x2UL << GPIO_OSPEEDR_OSPEED12_Pos)
#define GPIO_OSPEEDR_OSPEEDR12_Pos             GPIO_OSPEEDR_OSPEED12_Pos
#define GPIO_OSPEEDER_OSPEEDR12_Pos            GPIO_OSPEEDR_OSPEED12_Pos
#define GPIO_OSPEEDR_OSPEEDR12_Msk             GPIO_OSPEEDR_OSPEED12_Msk
#define GPIO_OSPEEDER_OSPEEDR12_Msk            GPIO_OSPEEDR_OSPEED12_Msk
#define GPIO_OSPEEDR_OSPEEDR12                 GPIO_OSPEEDR_OSPEED12
#define GPIO_OSPEEDER_OSPEEDR12                GPIO_OSPEEDR_OSPEED12
#define GPIO_OSPEEDR_OSPEEDR12_0               GPIO_OSPEEDR_OSPEED12_0
#define GPIO_OSPEEDER_OSPEEDR12_0              GPIO_OSPEEDR_OSPEED12_0
#define GPIO_OSPEEDR_OSPEEDR12_1               GPIO_OSPEEDR_OSPEED12_1
#define GPIO_OSPEEDER_OSPEEDR12_1              GPIO_OSPEEDR_OSPEED12_1
#define GPIO_OSPEEDR_OSPEED13_Pos              (26U)
#define GPIO_OSPEEDR_OSPEED13_Msk              (0x3UL << GPIO_OSPEEDR_OSPEED13_Pos)
#define GPIO_OSPEEDR_OSPEED13                  GPIO_OSPEEDR_OSPEED13_Msk
#define GPIO_OSPEEDR_OSPEED13_0                (0x1UL << GPIO_OSPEEDR_OSPEED13_Pos)
#define GPIO_OSPEEDR_OSPEED13_1                (0x2UL << GPIO_OSPEEDR_OSPEED13_Pos)
#define GPIO_OSPEEDR_OSPEEDR13_Pos             GPIO_OSPEEDR_OSPEED13_Pos
#define GPIO_OSPEEDER_OSPEEDR13_Pos            GPIO_OSPEEDR_OSPEED13_Pos
#define GPIO_OSPEEDR_OSPEEDR13_Msk             GPIO_OSPEEDR_OSPEED13_Msk
#define GPIO_OSPEEDER_OSPEEDR13_Msk            GPIO_OSPEEDR_OSPEED13_Msk
#define GPIO_OSPEEDR_OSPEEDR13                 GPIO_OSPEEDR_OSPEED13
#define GPIO_OSPEEDER_OSPEEDR13                GPIO_OSPEEDR_OSPEED13
#define GPIO_OSPEEDR_OSPEEDR13_0               GPIO_OSPEEDR_OSPEED13_0
#define GPIO_OSPEEDER_OSPEEDR13_0              GPIO_OSPEEDR_OSPEED13_0
#define GPIO_OSPEEDR_OSPEEDR13_1               GPIO_OSPEEDR_OSPEED13_1
#define GPIO_OSPEEDER_OSPEEDR13_1              GPIO_OSPEEDR_OSPEED13_1
#define GPIO_OSPEEDR_OSPEED14_Pos              (28U)
#define GPIO_OSPEEDR_OSPEED14_Msk              (0x3UL << GPIO_OSPEEDR_OSPEED14_Pos)
#define GPIO_OSPEEDR_OSPEED14                  GPIO_OSPEEDR_OSPEED14_Msk
#define GPIO_OSPEEDR_OSPEED14_0                (0x1UL << GPIO_OSPEEDR_OSPEED14_Pos)
#define GPIO_OSPEEDR_OSPEED14_1                (0x2UL << GPIO_OSPEEDR_OSPEED14_Pos)
#define GPIO_OSPEEDR_OSPEEDR14_Pos             GPIO_OSPEEDR_OSPEED14_Pos
#define GPIO_OSPEEDER_OSPEEDR14_Pos            GPIO_OSPEEDR_OSPEED14_Pos
#define GPIO_OSPEEDR_OSPEEDR14_Msk             GPIO_OSPEEDR_OSPEED14_Msk
#define GPIO_OSPEEDER_OSPEEDR14_Msk            GPIO_OSPEEDR_OSPEED14_Msk
#define GPIO_OSPEEDR_OSPEEDR14                 GPIO_OSPEEDR_OSPEED14
#define GPIO_OSPEEDER_OSPEEDR14                GPIO_OSPEEDR_OSPEED14
#define GPIO_OSPEEDR_OSPEEDR14_0               GPIO_OSPEEDR_OSPEED14_0
#define GPIO_OSPEEDER_OSPEEDR14_0              GPIO_OSPEEDR_OSPEED14_0
#define GPIO_OSPEEDR_OSPEEDR14_1               GPIO_OSPEEDR_OSPEED14_1
#define GPIO_OSPEEDER_OSPEEDR14_1              GPIO_OSPEEDR_OSPEED14_1
#define GPIO_OSPEEDR_OSPEED15_Pos              (30U)
#define GPIO_OSPEEDR_OSPEED15_Msk              (0x3UL << GPIO_OSPEEDR_OSPEED15_Pos)
#define GPIO_OSPEEDR_OSPEED15                  GPIO_OSPEEDR_OSPEED15_Msk
#define GPIO_OSPEEDR_OSPEED15_0                (0x1UL << GPIO_OSPEEDR_OSPEED15_Pos)
#define GPIO_OSPEEDR_OSPEED15_1                (0x2UL << GPIO_OSPEEDR_OSPEED15_Pos)
#define GPIO_OSPEEDR_OSPEEDR15_Pos             GPIO_OSPEEDR_OSPEED15_Pos
#define GPIO_OSPEEDER_OSPEEDR15_Pos            GPIO_OSPEEDR_OSPEED15_Pos
#define GPIO_OSPEEDR_OSPEEDR15_Msk             GPIO_OSPEEDR_OSPEED15_Msk
#define GPIO_OSPEEDER_OSPEEDR15_Msk            GPIO_OSPEEDR_OSPEED15_Msk
#define GPIO_OSPEEDR_OSPEEDR15                 GPIO_OSPEEDR_OSPEED15
#define GPIO_OSPEEDER_OSPEEDR15                GPIO_OSPEEDR_OSPEED15
#define GPIO_OSPEEDR_OSPEEDR15_0               GPIO_OSPEEDR_OSPEED15_0
#define GPIO_OSPEEDER_OSPEEDR15_0              GPIO_OSPEEDR_OSPEED15_0
#define GPIO_OSPEEDR_OSPEEDR15_1               GPIO_OSPEEDR_OSPEED15_1
#define GPIO_OSPEEDER_OSPEEDR15_1              GPIO_OSPEEDR_OSPEED15_1
#define GPIO_PUPDR_PUPD0_Pos                   (0U)
#define GPIO_PUPDR_PUPD0_Msk                   (0x3UL << GPIO_PUPDR_PUPD0_Pos)
#define GPIO_PUPDR_PUPD0                       GPIO_PUPDR_PUPD0_Msk
#define GPIO_PUPDR_PUPD0_0                     (0x1UL << GPIO_PUPDR_PUPD0_Pos)
#define GPIO_PUPDR_PUPD0_1                     (0x2UL << GPIO_PUPDR_PUPD0_Pos)
#define GPIO_PUPDR_PUPDR0_Pos                  GPIO_PUPDR_PUPD0_Pos
#define GPIO_PUPDR_PUPDR0_Msk                  GPIO_PUPDR_PUPD0_Msk
#define GPIO_PUPDR_PUPDR0                      GPIO_PUPDR_PUPD0
#define GPIO_PUPDR_PUPDR0_0                    GPIO_PUPDR_PUPD0_0
#define GPIO_PUPDR_PUPDR0_1                    GPIO_PUPDR_PUPD0_1
#define GPIO_PUPDR_PUPD1_Pos                   (2U)
#define GPIO_PUPDR_PUPD1_Msk                   (0x3UL << GPIO_PUPDR_PUPD1_Pos)
#define GPIO_PUPDR_PUPD1                       GPIO_PUPDR_PUPD1_Msk
#define GPIO_PUPDR_PUPD1_0                     (0x1UL << GPIO_PUPDR_PUPD1_Pos)
#define GPIO_PUPDR_PUPD1_1                     (0x2UL << GPIO_PUPDR_PUPD1_Pos)
#define GPIO_PUPDR_PUPDR1_Pos                  GPIO_PUPDR_PUPD1_Pos
#define GPIO_PUPDR_PUPDR1_Msk                  GPIO_PUPDR_PUPD1_Msk
#define GPIO_PUPDR_PUPDR1                      GPIO_PUPDR_PUPD1
#define GPIO_PUPDR_PUPDR1_0                    GPIO_PUPDR_PUPD1_0
#define GPIO_PUPDR_PUPDR1_1                    GPIO_PUPDR_PUPD1_1
#define GPIO_PUPDR_PUPD2_Pos                   (4U)
#define GPIO_PUPDR_PUPD2_Msk                   (0x3UL << GPIO_PUPDR_PUPD2_Pos)
#define GPIO_PUPDR_PUPD2                       GPIO_PUPDR_PUPD2_Msk
#define GPIO_PUPDR_PUPD2_0                     (0x1UL << GPIO_PUPDR_PUPD2_Pos)
#define GPIO_PUPDR_PUPD2_1                     (0x2UL << GPIO_PUPDR_PUPD2_Pos)
#define GPIO_PUPDR_PUPDR2_Pos                  GPIO_PUPDR_PUPD2_Pos
#define GPIO_PUPDR_PUPDR2_Msk                  GPIO_PUPDR_PUPD2_Msk
#define GPIO_PUPDR_PUPDR2                      GPIO_PUPDR_PUPD2
#define GPIO_PUPDR_PUPDR2_0                    GPIO_PUPDR_PUPD2_0
#define GPIO_PUPDR_PUPDR2_1                    GPIO_PUPDR_PUPD2_1
#define GPIO_PUPDR_PUPD3_Pos                   (6U)
#define GPIO_PUPDR_PUPD3_Msk                   (0x3UL << GPIO_PUPDR_PUPD3_Pos)
#define GPIO_PUPDR_PUPD3                       GPIO_PUPDR_PUPD3_Msk
#define GPIO_PUPDR_PUPD3_0                     (0x1UL << GPIO_PUPDR_PUPD3_Pos)
#define GPIO_PUPDR_PUPD3_1                     (0x2UL << GPIO_PUPDR_PUPD3_Pos)
#define GPIO_PUPDR_PUPDR3_Pos                  GPIO_PUPDR_PUPD3_Pos
#define GPIO_PUPDR_PUPDR3_Msk                  GPIO_PUPDR_PUPD3_Msk
#define GPIO_PUPDR_PUPDR3                      GPIO_PUPDR_PUPD3
#define GPIO_PUPDR_PUPDR3_0                    GPIO_PUPDR_PUPD3_0
#define GPIO_PUPDR_PUPDR3_1                    GPIO_PUPDR_PUPD3_1
#define GPIO_PUPDR_PUPD4_Pos                   (8U)
#define GPIO_PUPDR_PUPD4_Msk                   (0x3UL << GPIO_PUPDR_PUPD4_Pos)
#define GPIO_PUPDR_PUPD4                       GPIO_PUPDR_PUPD4_Msk
#define GPIO_PUPDR_PUPD4_0                     (0x1UL << GPIO_PUPDR_PUPD4_Pos)
#define GPIO_PUPDR_PUPD4_1                     (0x2UL << GPIO_PUPDR_PUPD4_Pos)
#define GPIO_PUPDR_PUPDR4_Pos                  GPIO_PUPDR_PUPD4_Pos
#define GPIO_PUPDR_PUPDR4_Msk                  GPIO_PUPDR_PUPD4_Msk
#define GPIO_PUPDR_PUPDR4                      GPIO_PUPDR_PUPD4
#define GPIO_PUPDR_PUPDR4_0                    GPIO_PUPDR_PUPD4_0
#define GPIO_PUPDR_PUPDR4_1                    GPIO_PUPDR_PUPD4_1
#define GPIO_PUPDR_PUPD5_Pos                   (10U)
#define GPIO_PUPDR_PUPD5_Msk                   (0x3UL << GPIO_PUPDR_PUPD5_Pos)
#define GPIO_PUPDR_PUPD5                       GPIO_PUPDR_PUPD5_Msk
#define GPIO_PUPDR_PUPD5_0                     (0x1UL << GPIO_PUPDR_PUPD5_Pos)
#define GPIO_PUPDR_PUPD5_1                     (0x2UL << GPIO_PUPDR_PUPD5_Pos)
#define GPIO_PUPDR_PUPDR5_Pos                  GPIO_PUPDR_PUPD5_Pos
#define GPIO_PUPDR_PUPDR5_Msk                  GPIO_PUPDR_PUPD5_Msk
#define GPIO_PUPDR_PUPDR5                      GPIO_PUPDR_PUPD5
#define GPIO_PUPDR_PUPDR5_0                    GPIO_PUPDR_PUPD5_0
#define GPIO_PUPDR_PUPDR5_1                    GPIO_PUPDR_PUPD5_1
#define GPIO_PUPDR_PUPD6_Pos                   (12U)
#define GPIO_PUPDR_PUPD6_Msk                   (0x3UL << GPIO_PUPDR_PUPD6_Pos)
#define GPIO_PUPDR_PUPD6                       GPIO_PUPDR_PUPD6_Msk
#define GPIO_PUPDR_PUPD6_0                     (0x1UL << GPIO_PUPDR_PUPD6_Pos)
#define GPIO_PUPDR_PUPD6_1                     (0x2UL << GPIO_PUPDR_PUPD6_Pos)
#define GPIO_PUPDR_PUPDR6_Pos                  GPIO_PUPDR_PUPD6_Pos
#define GPIO_PUPDR_PUPDR6_Msk                  GPIO_PUPDR_PUPD6_Msk
#define GPIO_PUPDR_PUPDR6                      GPIO_PUPDR_PUPD6
#define GPIO_PUPDR_PUPDR6_0                    GPIO_PUPDR_PUPD6_0
#define GPIO_PUPDR_PUPDR6_1                    GPIO_PUPDR_PUPD6_1
#define GPIO_PUPDR_PUPD7_Pos                   (14U)
#define GPIO_PUPDR_PUPD7_Msk                   (0x3UL << GPIO_PUPDR_PUPD7_Pos)
#define GPIO_PUPDR_PUPD7                       GPIO_PUPDR_PUPD7_Msk
#define GPIO_PUPDR_PUPD7_0                     (0x1UL << GPIO_PUPDR_PUPD7_Pos)
#define GPIO_PUPDR_PUPD7_1                     (0x2UL << GPIO_PUPDR_PUPD7_Pos)
#define GPIO_PUPDR_PUPDR7_Pos                  GPIO_PUPDR_PUPD7_Pos
#define GPIO_PUPDR_PUPDR7_Msk                  GPIO_PUPDR_PUPD7_Msk
#define GPIO_PUPDR_PUPDR7                      GPIO_PUPDR_PUPD7
#define GPIO_PUPDR_PUPDR7_0                    GPIO_PUPDR_PUPD7_0
#define GPIO_PUPDR_PUPDR7_1                    GPIO_PUPDR_PUPD7_1
#define GPIO_PUPDR_PUPD8_Pos                   (16U)
#define GPIO_PUPDR_PUPD8_Msk                   (0x3UL << GPIO_PUPDR_PUPD8_Pos)
#define GPIO_PUPDR_PUPD8                       GPIO_PUPDR_PUPD8_Msk
#define GPIO_PUPDR_PUPD8_0                     (0x1UL << GPIO_PUPDR_PUPD8_Pos)
#define GPIO_PUPDR_PUPD8_1                     (0x2UL << GPIO_PUPDR_PUPD8_Pos)
#define GPIO_PUPDR_PUPDR8_Pos                  GPIO_PUPDR_PUPD8_Pos
#define GPIO_PUPDR_PUPDR8_Msk                  GPIO_PUPDR_PUPD8_Msk
#define GPIO_PUPDR_PUPDR8                      GPIO_PUPDR_PUPD8
#define GPIO_PUPDR_PUPDR8_0                    GPIO_PUPDR_PUPD8_0
#define GPIO_PUPDR_PUPDR8_1                    GPIO_PUPDR_PUPD8_1
#define GPIO_PUPDR_PUPD9_Pos                   (18U)
#define GPIO_PUPDR_PUPD9_Msk                   (0x3UL << GPIO_PUPDR_PUPD9_Pos)
#define GPIO_PUPDR_PUPD9                       GPIO_PUPDR_PUPD9_Msk
#define GPIO_PUPDR_PUPD9_0                     (0x1UL << GPIO_PUPDR_PUPD9_Pos)
#define GPIO_PUPDR_PUPD9_1                     (0x2UL << GPIO_PUPDR_PUPD9_Pos)
#define GPIO_PUPDR_PUPDR9_Pos                  GPIO_PUPDR_PUPD9_Pos
#define GPIO_PUPDR_PUPDR9_Msk                  GPIO_PUPDR_PUPD9_Msk
#define GPIO_PUPDR_PUPDR9                      GPIO_PUPDR_PUPD9
#define GPIO_PUPDR_PUPDR9_0                    GPIO_PUPDR_PUPD9_0
#define GPIO_PUPDR_PUPDR9_1                    GPIO_PUPDR_PUPD9_1
#define GPIO_PUPDR_PUPD10_Pos                  (20U)
#define GPIO_PUPDR_PUPD10_Msk                  (0x3UL << GPIO_PUPDR_PUPD10_Pos)
#define GPIO_PUPDR_PUPD10                      GPIO_PUPDR_PUPD10_Msk
#define GPIO_PUPDR_PUPD10_0                    (0x1UL << GPIO_PUPDR_PUPD10_Pos)
#define GPIO_PUPDR_PUPD10_1                    (0x2UL << GPIO_PUPDR_PUPD10_Pos)
#define GPIO_PUPDR_PUPDR10_Pos                 GPIO_PUPDR_PUPD10_Pos
#define GPIO_PUPDR_PUPDR10_Msk                 GPIO_PUPDR_PUPD10_Msk
#define GPIO_PUPDR_PUPDR10                     GPIO_PUPDR_PUPD10
#define GPIO_PUPDR_PUPDR10_0                   GPIO_PUPDR_PUPD10_0
#define GPIO_PUPDR_PUPDR10_1                   GPIO_PUPDR_PUPD10_1
#define GPIO_PUPDR_PUPD11_Pos                  (22U)
#define GPIO_PUPDR_PUPD11_Msk                  (0x3UL << GPIO_PUPDR_PUPD11_Pos)
#define GPIO_PUPDR_PUPD11                      GPIO_PUPDR_PUPD11_Msk
#define GPIO_PUPDR_PUPD11_0                    (0x1UL << GPIO_PUPDR_PUPD11_Pos)
#define GPIO_PUPDR_PUPD11_1                    (0x2UL << GPIO_PUPDR_PUPD11_Pos)
#define GPIO_PUPDR_PUPDR11_Pos                 GPIO_PUPDR_PUPD11_Pos
#define GPIO_PUPDR_PUPDR11_Msk                 GPIO_PUPDR_PUPD11_Msk
#define GPIO_PUPDR_PUPDR11                     GPIO_PUPDR_PUPD11
#define GPIO_PUPDR_PUPDR11_0                   GPIO_PUPDR_PUPD11_0
#define GPIO_PUPDR_PUPDR11_1                   GPIO_PUPDR_PUPD11_1
#define GPIO_PUPDR_PUPD12_Pos                  (24U)
#define GPIO_PUPDR_PUPD12_Msk                  (0x3UL << GPIO_PUPDR_PUPD12_Pos)
#define GPIO_PUPDR_PUPD12                      GPIO_PUPDR_PUPD12_Msk
#define GPIO_PUPDR_PUPD12_0                    (0x1UL << GPIO_PUPDR_PUPD12_Pos)
#define GPIO_PUPDR_PUPD12_1                    (0x2UL << GPIO_PUPDR_PUPD12_Pos)
#define GPIO_PUPDR_PUPDR12_Pos                 GPIO_PUPDR_PUPD12_Pos
#define GPIO_PUPDR_PUPDR12_Msk                 GPIO_PUPDR_PUPD12_Msk
#define GPIO_PUPDR_PUPDR12                     GPIO_PUPDR_PUPD12
#define GPIO_PUPDR_PUPDR12_0                   GPIO_PUPDR_PUPD12_0
#define GPIO_PUPDR_PUPDR12_1                   GPIO_PUPDR_PUPD12_1
#define GPIO_PUPDR_PUPD13_Pos                  (26U)
#define GPIO_PUPDR_PUPD13_Msk                  (0x3UL << GPIO_PUPDR_PUPD13_Pos)
#define GPIO_PUPDR_PUPD13                      GPIO_PUPDR_PUPD13_Msk
#define GPIO_PUPDR_PUPD13_0                    (0x1UL << GPIO_PUPDR_PUPD13_Pos)
#define GPIO_PUPDR_PUPD13_1                    (0x2UL << GPIO_PUPDR_PUPD13_Pos)
#define GPIO_PUPDR_PUPDR13_Pos                 GPIO_PUPDR_PUPD13_Pos
#define GPIO_PUPDR_PUPDR13_Msk                 GPIO_PUPDR_PUPD13_Msk
#define GPIO_PUPDR_PUPDR13                     GPIO_PUPDR_PUPD13
#define GPIO_PUPDR_PUPDR13_0                   GPIO_PUPDR_PUPD13_0
#define GPIO_PUPDR_PUPDR13_1                   GPIO_PUPDR_PUPD13_1
#define GPIO_PUPDR_PUPD14_Pos                  (28U)
#define GPIO_PUPDR_PUPD14_Msk                  (0x3UL << GPIO_PUPDR_PUPD14_Pos)
#define GPIO_PUPDR_PUPD14                      GPIO_PUPDR_PUPD14_Msk
#define GPIO_PUPDR_PUPD14_0                    (0x1UL << GPIO_PUPDR_PUPD14_Pos)
#define GPIO_PUPDR_PUPD14_1                    (0x2UL << GPIO_PUPDR_PUPD14_Pos)
#define GPIO_PUPDR_PUPDR14_Pos                 GPIO_PUPDR_PUPD14_Pos
#define GPIO_PUPDR_PUPDR14_Msk                 GPIO_PUPDR_PUPD14_Msk
#define GPIO_PUPDR_PUPDR14                     GPIO_PUPDR_PUPD14
#define GPIO_PUPDR_PUPDR14_0                   GPIO_PUPDR_PUPD14_0
#define GPIO_PUPDR_PUPDR14_1                   GPIO_PUPDR_PUPD14_1
#define GPIO_PUPDR_PUPD15_Pos                  (30U)
#define GPIO_PUPDR_PUPD15_Msk                  (0x3UL << GPIO_PUPDR_PUPD15_Pos)
#define GPIO_PUPDR_PUPD15                      GPIO_PUPDR_PUPD15_Msk
#define GPIO_PUPDR_PUPD15_0                    (0x1UL << GPIO_PUPDR_PUPD15_Pos)
#define GPIO_PUPDR_PUPD15_1                    (0x2UL << GPIO_PUPDR_PUPD15_Pos)
#define GPIO_PUPDR_PUPDR15_Pos                 GPIO_PUPDR_PUPD15_Pos
#define GPIO_PUPDR_PUPDR15_Msk                 GPIO_PUPDR_PUPD15_Msk
#define GPIO_PUPDR_PUPDR15                     GPIO_PUPDR_PUPD15
#define GPIO_PUPDR_PUPDR15_0                   GPIO_PUPDR_PUPD15_0
#define GPIO_PUPDR_PUPDR15_1                   GPIO_PUPDR_PUPD15_1
#define GPIO_IDR_ID0_Pos                       (0U)
#define GPIO_IDR_ID0_Msk                       (0x1UL << GPIO_IDR_ID0_Pos)
#define GPIO_IDR_ID0                           GPIO_IDR_ID0_Msk
#define GPIO_IDR_IDR_0                         GPIO_IDR_ID0
#define GPIO_IDR_ID1_Pos                       (1U)
#define GPIO_IDR_ID1_Msk                       (0x1UL << GPIO_IDR_ID1_Pos)
#define GPIO_IDR_ID1                           GPIO_IDR_ID1_Msk
#define GPIO_IDR_IDR_1                         GPIO_IDR_ID1
#define GPIO_IDR_ID2_Pos                       (2U)
#define GPIO_IDR_ID2_Msk                       (0x1UL << GPIO_IDR_ID2_Pos)
#define GPIO_IDR_ID2                           GPIO_IDR_ID2_Msk
#define GPIO_IDR_IDR_2                         GPIO_IDR_ID2
#define GPIO_IDR_ID3_Pos                       (3U)
#define GPIO_IDR_ID3_Msk                       (0x1UL << GPIO_IDR_ID3_Pos)
#define GPIO_IDR_ID3                           GPIO_IDR_ID3_Msk
#define GPIO_IDR_IDR_3                         GPIO_IDR_ID3
#define GPIO_IDR_ID4_Pos                       (4U)
#define GPIO_IDR_ID4_Msk                       (0x1UL << GPIO_IDR_ID4_Pos)
#define GPIO_IDR_ID4                           GPIO_IDR_ID4_Msk
#define GPIO_IDR_IDR_4                         GPIO_IDR_ID4
#define GPIO_IDR_ID5_Pos                       (5U)
#define GPIO_IDR_ID5_Msk                       (0x1UL << GPIO_IDR_ID5_Pos)
#define GPIO_IDR_ID5                           GPIO_IDR_ID5_Msk
#define GPIO_IDR_IDR_5                         GPIO_IDR_ID5
#define GPIO_IDR_ID6_Pos                       (6U)
#define GPIO_IDR_ID6_Msk                       (0x1UL << GPIO_IDR_ID6_Pos)
#define GPIO_IDR_ID6                           GPIO_IDR_ID6_Msk
#define GPIO_IDR_IDR_6                         GPIO_IDR_ID6
#define GPIO_IDR_ID7_Pos                       (7U)
#define GPIO_IDR_ID7_Msk                       (0x1UL << GPIO_IDR_ID7_Pos)
#define GPIO_IDR_ID7                           GPIO_IDR_ID7_Msk
#define GPIO_IDR_IDR_7                         GPIO_IDR_ID7
#define GPIO_IDR_ID8_Pos                       (8U)
#define GPIO_IDR_ID8_Msk                       (0x1UL << GPIO_IDR_ID8_Pos)
#define GPIO_IDR_ID8                           GPIO_IDR_ID8_Msk
#define GPIO_IDR_IDR_8                         GPIO_IDR_ID8
#define GPIO_IDR_ID9_Pos                       (9U)
#define GPIO_IDR_ID9_Msk                       (0x1UL << GPIO_IDR_ID9_Pos)
#define GPIO_IDR_ID9                           GPIO_IDR_ID9_Msk
#define GPIO_IDR_IDR_9                         GPIO_IDR_ID9
#define GPIO_IDR_ID10_Pos                      (10U)
#define GPIO_IDR_ID10_Msk                      (0x1UL << GPIO_IDR_ID10_Pos)
#define GPIO_IDR_ID10                          GPIO_IDR_ID10_Msk
#define GPIO_IDR_IDR_10                        GPIO_IDR_ID10
#define GPIO_IDR_ID11_Pos                      (11U)
#define GPIO_IDR_ID11_Msk                      (0x1UL << GPIO_IDR_ID11_Pos)
#define GPIO_IDR_ID11                          GPIO_IDR_ID11_Msk
#define GPIO_IDR_IDR_11                        GPIO_IDR_ID11
#define GPIO_IDR_ID12_Pos                      (12U)
#define GPIO_IDR_ID12_Msk                      (0x1UL << GPIO_IDR_ID12_Pos)
#define GPIO_IDR_ID12                          GPIO_IDR_ID12_Msk
#define GPIO_IDR_IDR_12                        GPIO_IDR_ID12
#define GPIO_IDR_ID13_Pos                      (13U)
#define GPIO_IDR_ID13_Msk                      (0x1UL << GPIO_IDR_ID13_Pos)
#define GPIO_IDR_ID13                          GPIO_IDR_ID13_Msk
#define GPIO_IDR_IDR_13                        GPIO_IDR_ID13
#define GPIO_IDR_ID14_Pos                      (14U)
#define GPIO_IDR_ID14_Msk                      (0x1UL << GPIO_IDR_ID14_Pos)
#define GPIO_IDR_ID14                          GPIO_IDR_ID14_Msk
#define GPIO_IDR_IDR_14                        GPIO_IDR_ID14
#define GPIO_IDR_ID15_Pos                      (15U)
#define GPIO_IDR_ID15_Msk                      (0x1UL << GPIO_IDR_ID15_Pos)
#define GPIO_IDR_ID15                          GPIO_IDR_ID15_Msk
#define GPIO_IDR_IDR_15                        GPIO_IDR_ID15
#define GPIO_ODR_OD0_Pos                       (0U)
#define GPIO_ODR_OD0_Msk                       (0x1UL << GPIO_ODR_OD0_Pos)
#define GPIO_ODR_OD0                           GPIO_ODR_OD0_Msk
#define GPIO_ODR_ODR_0                         GPIO_ODR_OD0
#define GPIO_ODR_OD1_Pos                       (1U)
#define GPIO_ODR_OD1_Msk                       (0x1UL << GPIO_ODR_OD1_Pos)
#define GPIO_ODR_OD1                           GPIO_ODR_OD1_Msk
#define GPIO_ODR_ODR_1                         GPIO_ODR_OD1
#define GPIO_ODR_OD2_Pos                       (2U)
#define GPIO_ODR_OD2_Msk                       (0x1UL << GPIO_ODR_OD2_Pos)
#define GPIO_ODR_OD2                           GPIO_ODR_OD2_Msk
#define GPIO_ODR_ODR_2                         GPIO_ODR_OD2
#define GPIO_ODR_OD3_Pos                       (3U)
#define GPIO_ODR_OD3_Msk                       (0x1UL << GPIO_ODR_OD3_Pos)
#define GPIO_ODR_OD3                           GPIO_ODR_OD3_Msk
#define GPIO_ODR_ODR_3                         GPIO_ODR_OD3
#define GPIO_ODR_OD4_Pos                       (4U)
#define GPIO_ODR_OD4_Msk                       (0x1UL << GPIO_ODR_OD4_Pos)
#define GPIO_ODR_OD4                           GPIO_ODR_OD4_Msk
#define GPIO_ODR_ODR_4                         GPIO_ODR_OD4
#define GPIO_ODR_OD5_Pos                       (5U)
#define GPIO_ODR_OD5_Msk                       (0x1UL << GPIO_ODR_OD5_Pos)
#define GPIO_ODR_OD5                           GPIO_ODR_OD5_Msk
#define GPIO_ODR_ODR_5                         GPIO_ODR_OD5
#define GPIO_ODR_OD6_Pos                       (6U)
#define GPIO_ODR_OD6_Msk                       (0x1UL << GPIO_ODR_OD6_Pos)
#define GPIO_ODR_OD6                           GPIO_ODR_OD6_Msk
#define GPIO_ODR_ODR_6                         GPIO_ODR_OD6
#define GPIO_ODR_OD7_Pos                       (7U)
#define GPIO_ODR_OD7_Msk                       (0x1UL << GPIO_ODR_OD7_Pos)
#define GPIO_ODR_OD7                           GPIO_ODR_OD7_Msk
#define GPIO_ODR_ODR_7                         GPIO_ODR_OD7
#define GPIO_ODR_OD8_Pos                       (8U)
#define GPIO_ODR_OD8_Msk                       (0x1UL << GPIO_ODR_OD8_Pos)
#define GPIO_ODR_OD8                           GPIO_ODR_OD8_Msk
#define GPIO_ODR_ODR_8                         GPIO_ODR_OD8
#define GPIO_ODR_OD9_Pos                       (9U)
#define GPIO_ODR_OD9_Msk                       (0x1UL << GPIO_ODR_OD9_Pos)
#define GPIO_ODR_OD9                           GPIO_ODR_OD9_Msk
#define GPIO_ODR_ODR_9                         GPIO_ODR_OD9
#define GPIO_ODR_OD10_Pos                      (10U)
#define GPIO_ODR_OD10_Msk                      (0x1UL << GPIO_ODR_OD10_Pos)
#define GPIO_ODR_OD10                          GPIO_ODR_OD10_Msk
#define GPIO_ODR_ODR_10                        GPIO_ODR_OD10
#define GPIO_ODR_OD11_Pos                      (11U)
#define GPIO_ODR_OD11_Msk                      (0x1UL << GPIO_ODR_OD11_Pos)
#define GPIO_ODR_OD11                          GPIO_ODR_OD11_Msk
#define GPIO_ODR_ODR_11                        GPIO_ODR_OD11
#define GPIO_ODR_OD12_Pos                      (12U)
#define GPIO_ODR_OD12_Msk                      (0x1UL << GPIO_ODR_OD12_Pos)
#define GPIO_ODR_OD12                          GPIO_ODR_OD12_Msk
#define GPIO_ODR_ODR_12                        GPIO_ODR_OD12
#define GPIO_ODR_OD13_Pos                      (13U)
#define GPIO_ODR_OD13_Msk                      (0x1UL << GPIO_ODR_OD13_Pos)
#define GPIO_ODR_OD13                          GPIO_ODR_OD13_Msk
#define GPIO_ODR_ODR_13                        GPIO_ODR_OD13
#define GPIO_ODR_OD14_Pos                      (14U)
#define GPIO_ODR_OD14_Msk                      (0x1UL << GPIO_ODR_OD14_Pos)
#define GPIO_ODR_OD14                          GPIO_ODR_OD14_Msk
#define GPIO_ODR_ODR_14                        GPIO_ODR_OD14
#define GPIO_ODR_OD15_Pos                      (15U)
#define GPIO_ODR_OD15_Msk                      (0x1UL << GPIO_ODR_OD15_Pos)
#define GPIO_ODR_OD15                          GPIO_ODR_OD15_Msk
#define GPIO_ODR_ODR_15                        GPIO_ODR_OD15
#define GPIO_BSRR_BS0_Pos                      (0U)
#define GPIO_BSRR_BS0_Msk                      (0x1UL << GPIO_BSRR_BS0_Pos)
#define GPIO_BSRR_BS0                          GPIO_BSRR_BS0_Msk
#define GPIO_BSRR_BS_0                         GPIO_BSRR_BS0
#define GPIO_BSRR_BS1_Pos                      (1U)
#define GPIO_BSRR_BS1_Msk                      (0x1UL << GPIO_BSRR_BS1_Pos)
#define GPIO_BSRR_BS1                          GPIO_BSRR_BS1_Msk
#define GPIO_BSRR_BS_1                         GPIO_BSRR_BS1
#define GPIO_BSRR_BS2_Pos                      (2U)
#define GPIO_BSRR_BS2_Msk                      (0x1UL << GPIO_BSRR_BS2_Pos)
#define GPIO_BSRR_BS2                          GPIO_BSRR_BS2_Msk
#define GPIO_BSRR_BS_2                         GPIO_BSRR_BS2
#define GPIO_BSRR_BS3_Pos                      (3U)
#define GPIO_BSRR_BS3_Msk                      (0x1UL << GPIO_BSRR_BS3_Pos)
#define GPIO_BSRR_BS3                          GPIO_BSRR_BS3_Msk
#define GPIO_BSRR_BS_3                         GPIO_BSRR_BS3
#define GPIO_BSRR_BS4_Pos                      (4U)
#define GPIO_BSRR_BS4_Msk                      (0x1UL << GPIO_BSRR_BS4_Pos)
#define GPIO_BSRR_BS4                          GPIO_BSRR_BS4_Msk
#define GPIO_BSRR_BS_4                         GPIO_BSRR_BS4
#define GPIO_BSRR_BS5_Pos                      (5U)
#define GPIO_BSRR_BS5_Msk                      (0x1UL << GPIO_BSRR_BS5_Pos)
#define GPIO_BSRR_BS5                          GPIO_BSRR_BS5_Msk
#define GPIO_BSRR_BS_5                         GPIO_BSRR_BS5
#define GPIO_BSRR_BS6_Pos                      (6U)
#define GPIO_BSRR_BS6_Msk                      (0x1UL << GPIO_BSRR_BS6_Pos)
#define GPIO_BSRR_BS6                          GPIO_BSRR_BS6_Msk
#define GPIO_BSRR_BS_6                         GPIO_BSRR_BS6
#define GPIO_BSRR_BS7_Pos                      (7U)
#define GPIO_BSRR_BS7_Msk                      (0x1UL << GPIO_BSRR_BS7_Pos)
#define GPIO_BSRR_BS7                          GPIO_BSRR_BS7_Msk
#define GPIO_BSRR_BS_7                         GPIO_BSRR_BS7
#define GPIO_BSRR_BS8_Pos                      (8U)
#define GPIO_BSRR_BS8_Msk                      (0x1UL << GPIO_BSRR_BS8_Pos)
#define GPIO_BSRR_BS8                          GPIO_BSRR_BS8_Msk
#define GPIO_BSRR_BS_8                         GPIO_BSRR_BS8
#define GPIO_BSRR_BS9_Pos                      (9U)
#define GPIO_BSRR_BS9_Msk                      (0x1UL << GPIO_BSRR_BS9_Pos)
#define GPIO_BSRR_BS9                          GPIO_BSRR_BS9_Msk
#define GPIO_BSRR_BS_9                         GPIO_BSRR_BS9
#define GPIO_BSRR_BS10_Pos                     (10U)
#define GPIO_BSRR_BS10_Msk                     (0x1UL << GPIO_BSRR_BS10_Pos)
#define GPIO_BSRR_BS10                         GPIO_BSRR_BS10_Msk
#define GPIO_BSRR_BS_10                        GPIO_BSRR_BS10
#define GPIO_BSRR_BS11_Pos                     (11U)
#define GPIO_BSRR_BS11_Msk                     (0x1UL << GPIO_BSRR_BS11_Pos)
#define GPIO_BSRR_BS11                         GPIO_BSRR_BS11_Msk
#define GPIO_BSRR_BS_11                        GPIO_BSRR_BS11
#define GPIO_BSRR_BS12_Pos                     (12U)
#define GPIO_BSRR_BS12_Msk                     (0x1UL << GPIO_BSRR_BS12_Pos)
#define GPIO_BSRR_BS12                         GPIO_BSRR_BS12_Msk
#define GPIO_BSRR_BS_12                        GPIO_BSRR_BS12
#define GPIO_BSRR_BS13_Pos                     (13U)
#define GPIO_BSRR_BS13_Msk                     (0x1UL << GPIO_BSRR_BS13_Pos)
#define GPIO_BSRR_BS13                         GPIO_BSRR_BS13_Msk
#define GPIO_BSRR_BS_13                        GPIO_BSRR_BS13
#define GPIO_BSRR_BS14_Pos                     (14U)
#define GPIO_BSRR_BS14_Msk                     (0x1UL << GPIO_BSRR_BS14_Pos)
#define GPIO_BSRR_BS14                         GPIO_BSRR_BS14_Msk
#define GPIO_BSRR_BS_14                        GPIO_BSRR_BS14
#define GPIO_BSRR_BS15_Pos                     (15U)
#define GPIO_BSRR_BS15_Msk                     (0x1UL << GPIO_BSRR_BS15_Pos)
#define GPIO_BSRR_BS15                         GPIO_BSRR_BS15_Msk
#define GPIO_BSRR_BS_15                        GPIO_BSRR_BS15
#define GPIO_BSRR_BR0_Pos                      (16U)
#define GPIO_BSRR_BR0_Msk                      (0x1UL << GPIO_BSRR_BR0_Pos)
#define GPIO_BSRR_BR0                          GPIO_BSRR_BR0_Msk
#define GPIO_BSRR_BR_0                         GPIO_BSRR_BR0
#define GPIO_BSRR_BR1_Pos                      (17U)
#define GPIO_BSRR_BR1_Msk                      (0x1UL << GPIO_BSRR_BR1_Pos)
#define GPIO_BSRR_BR1                          GPIO_BSRR_BR1_Msk
#define GPIO_BSRR_BR_1                         GPIO_BSRR_BR1
#define GPIO_BSRR_BR2_Pos                      (18U)
#define GPIO_BSRR_BR2_Msk                      (0x1UL << GPIO_BSRR_BR2_Pos)
#define GPIO_BSRR_BR2                          GPIO_BSRR_BR2_Msk
#define GPIO_BSRR_BR_2                         GPIO_BSRR_BR2
#define GPIO_BSRR_BR3_Pos                      (19U)
#define GPIO_BSRR_BR3_Msk                      (0x1UL << GPIO_BSRR_BR3_Pos)
#define GPIO_BSRR_BR3                          GPIO_BSRR_BR3_Msk
#define GPIO_BSRR_BR_3                         GPIO_BSRR_BR3
#define GPIO_BSRR_BR4_Pos                      (20U)
#define GPIO_BSRR_BR4_Msk                      (0x1UL << GPIO_BSRR_BR4_Pos)
#define GPIO_BSRR_BR4                          GPIO_BSRR_BR4_Msk
#define GPIO_BSRR_BR_4                         GPIO_BSRR_BR4
#define GPIO_BSRR_BR5_Pos                      (21U)
#define GPIO_BSRR_BR5_Msk                      (0x1UL << GPIO_BSRR_BR5_Pos)
#define GPIO_BSRR_BR5                          GPIO_BSRR_BR5_Msk
#define GPIO_BSRR_BR_5                         GPIO_BSRR_BR5
#define GPIO_BSRR_BR6_Pos                      (22U)
#define GPIO_BSRR_BR6_Msk                      (0x1UL << GPIO_BSRR_BR6_Pos)
#define GPIO_BSRR_BR6                          GPIO_BSRR_BR6_Msk
#define GPIO_BSRR_BR_6                         GPIO_BSRR_BR6
#define GPIO_BSRR_BR7_Pos                      (23U)
#define GPIO_BSRR_BR7_Msk                      (0x1UL << GPIO_BSRR_BR7_Pos)
#define GPIO_BSRR_BR7                          GPIO_BSRR_BR7_Msk
#define GPIO_BSRR_BR_7                         GPIO_BSRR_BR7
#define GPIO_BSRR_BR8_Pos                      (24U)
#define GPIO_BSRR_BR8_Msk                      (0x1UL << GPIO_BSRR_BR8_Pos)
#define GPIO_BSRR_BR8                          GPIO_BSRR_BR8_Msk
#define GPIO_BSRR_BR_8                         GPIO_BSRR_BR8
#define GPIO_BSRR_BR9_Pos                      (25U)
#define GPIO_BSRR_BR9_Msk                      (0x1UL << GPIO_BSRR_BR9_Pos)
#define GPIO_BSRR_BR9                          GPIO_BSRR_BR9_Msk
#define GPIO_BSRR_BR_9                         GPIO_BSRR_BR9
#define GPIO_BSRR_BR10_Pos                     (26U)
#define GPIO_BSRR_BR10_Msk                     (0x1UL << GPIO_BSRR_BR10_Pos)
#define GPIO_BSRR_BR10                         GPIO_BSRR_BR10_Msk
#define GPIO_BSRR_BR_10                        GPIO_BSRR_BR10
#define GPIO_BSRR_BR11_Pos                     (27U)
#define GPIO_BSRR_BR11_Msk                     (0x1UL << GPIO_BSRR_BR11_Pos)
#define GPIO_BSRR_BR11                         GPIO_BSRR_BR11_Msk
#define GPIO_BSRR_BR_11                        GPIO_BSRR_BR11
#define GPIO_BSRR_BR12_Pos                     (28U)
#define GPIO_BSRR_BR12_Msk                     (0x1UL << GPIO_BSRR_BR12_Pos)
#define GPIO_BSRR_BR12                         GPIO_BSRR_BR12_Msk
#define GPIO_BSRR_BR_12                        GPIO_BSRR_BR12
#define GPIO_BSRR_BR13_Pos                     (29U)
#define GPIO_BSRR_BR13_Msk                     (0x1UL << GPIO_BSRR_BR13_Pos)
#define GPIO_BSRR_BR13                         GPIO_BSRR_BR13_Msk
#define GPIO_BSRR_BR_13                        GPIO_BSRR_BR13
#define GPIO_BSRR_BR14_Pos                     (30U)
#define GPIO_BSRR_BR14_Msk                     (0x1UL << GPIO_BSRR_BR14_Pos)
#define GPIO_BSRR_BR14                         GPIO_BSRR_BR14_Msk
#define GPIO_BSRR_BR_14                        GPIO_BSRR_BR14
#define GPIO_BSRR_BR15_Pos                     (31U)
#define GPIO_BSRR_BR15_Msk                     (0x1UL << GPIO_BSRR_BR15_Pos)
#define GPIO_BSRR_BR15                         GPIO_BSRR_BR15_Msk
#define GPIO_BSRR_BR_15                        GPIO_BSRR_BR15
#define GPIO_LCKR_LCK0_Pos                     (0U)
#define GPIO_LCKR_LCK0_Msk                     (0x1UL << GPIO_LCKR_LCK0_Pos)
#define GPIO_LCKR_LCK0                         GPIO_LCKR_LCK0_Msk
#define GPIO_LCKR_LCK1_Pos                     (1U)
#define GPIO_LCKR_LCK1_Msk                     (0x1UL << GPIO_LCKR_LCK1_Pos)
#define GPIO_LCKR_LCK1                         GPIO_LCKR_LCK1_Msk
#define GPIO_LCKR_LCK2_Pos                     (2U)
#define GPIO_LCKR_LCK2_Msk                     (0x1UL << GPIO_LCKR_LCK2_Pos)
#define GPIO_LCKR_LCK2                         GPIO_LCKR_LCK2_Msk
#define GPIO_LCKR_LCK3_Pos                     (3U)
#define GPIO_LCKR_LCK3_Msk                     (0x1UL << GPIO_LCKR_LCK3_Pos)
#define GPIO_LCKR_LCK3                         GPIO_LCKR_LCK3_Msk
#define GPIO_LCKR_LCK4_Pos                     (4U)
#define GPIO_LCKR_LCK4_Msk                     (0x1UL << GPIO_LCKR_LCK4_Pos)
#define GPIO_LCKR_LCK4                         GPIO_LCKR_LCK4_Msk
#define GPIO_LCKR_LCK5_Pos                     (5U)
#define GPIO_LCKR_LCK5_Msk                     (0x1UL << GPIO_LCKR_LCK5_Pos)
#define GPIO_LCKR_LCK5                         GPIO_LCKR_LCK5_Msk
#define GPIO_LCKR_LCK6_Pos                     (6U)
#define GPIO_LCKR_LCK6_Msk                     (0x1UL << GPIO_LCKR_LCK6_Pos)
#define GPIO_LCKR_LCK6                         GPIO_LCKR_LCK6_Msk
#define GPIO_LCKR_LCK7_Pos                     (7U)
#define GPIO_LCKR_LCK7_Msk                     (0x1UL << GPIO_LCKR_LCK7_Pos)
#define GPIO_LCKR_LCK7                         GPIO_LCKR_LCK7_Msk
#define GPIO_LCKR_LCK8_Pos                     (8U)
#define GPIO_LCKR_LCK8_Msk                     (0x1UL << GPIO_LCKR_LCK8_Pos)
#define GPIO_LCKR_LCK8                         GPIO_LCKR_LCK8_Msk
#define GPIO_LCKR_LCK9_Pos                     (9U)
#define GPIO_LCKR_LCK9_Msk                     (0x1UL << GPIO_LCKR_LCK9_Pos)
#define GPIO_LCKR_LCK9                         GPIO_LCKR_LCK9_Msk
#define GPIO_LCKR_LCK10_Pos                    (10U)
#define GPIO_LCKR_LCK10_Msk                    (0x1UL << GPIO_LCKR_LCK10_Pos)
#define GPIO_LCKR_LCK10                        GPIO_LCKR_LCK10_Msk
#define GPIO_LCKR_LCK11_Pos                    (11U)
#define GPIO_LCKR_LCK11_Msk                    (0x1UL << GPIO_LCKR_LCK11_Pos)
#define GPIO_LCKR_LCK11                        GPIO_LCKR_LCK11_Msk
#define GPIO_LCKR_LCK12_Pos                    (12U)
#define GPIO_LCKR_LCK12_Msk                    (0x1UL << GPIO_LCKR_LCK12_Pos)
#define GPIO_LCKR_LCK12                        GPIO_LCKR_LCK12_Msk
#define GPIO_LCKR_LCK13_Pos                    (13U)
#define GPIO_LCKR_LCK13_Msk                    (0x1UL << GPIO_LCKR_LCK13_Pos)
#define GPIO_LCKR_LCK13                        GPIO_LCKR_LCK13_Msk
#define GPIO_LCKR_LCK14_Pos                    (14U)
#define GPIO_LCKR_LCK14_Msk                    (0x1UL << GPIO_LCKR_LCK14_Pos)
#define GPIO_LCKR_LCK14                        GPIO_LCKR_LCK14_Msk
#define GPIO_LCKR_LCK15_Pos                    (15U)
#define GPIO_LCKR_LCK15_Msk                    (0x1UL << GPIO_LCKR_LCK15_Pos)
#define GPIO_LCKR_LCK15                        GPIO_LCKR_LCK15_Msk
#define GPIO_LCKR_LCKK_Pos                     (16U)
#define GPIO_LCKR_LCKK_Msk                     (0x1UL << GPIO_LCKR_LCKK_Pos)
#define GPIO_LCKR_LCKK                         GPIO_LCKR_LCKK_Msk
#define GPIO_AFRL_AFSEL0_Pos                   (0U)
#define GPIO_AFRL_AFSEL0_Msk                   (0xFUL << GPIO_AFRL_AFSEL0_Pos)
#define GPIO_AFRL_AFSEL0                       GPIO_AFRL_AFSEL0_Msk
#define GPIO_AFRL_AFSEL0_0                     (0x1UL << GPIO_AFRL_AFSEL0_Pos)
#define GPIO_AFRL_AFSEL0_1                     (0x2UL << GPIO_AFRL_AFSEL0_Pos)
#define GPIO_AFRL_AFSEL0_2                     (0x4UL << GPIO_AFRL_AFSEL0_Pos)
#define GPIO_AFRL_AFSEL0_3                     (0x8UL << GPIO_AFRL_AFSEL0_Pos)
#define GPIO_AFRL_AFRL0_Pos                    GPIO_AFRL_AFSEL0_Pos
#define GPIO_AFRL_AFRL0_Msk                    GPIO_AFRL_AFSEL0_Msk
#define GPIO_AFRL_AFRL0                        GPIO_AFRL_AFSEL0
#define GPIO_AFRL_AFSEL1_Pos                   (4U)
#define GPIO_AFRL_AFSEL1_Msk                   (0xFUL << GPIO_AFRL_AFSEL1_Pos)
#define GPIO_AFRL_AFSEL1                       GPIO_AFRL_AFSEL1_Msk
#define GPIO_AFRL_AFSEL1_0                     (0x1UL << GPIO_AFRL_AFSEL1_Pos)
#define GPIO_AFRL_AFSEL1_1                     (0x2UL << GPIO_AFRL_AFSEL1_Pos)
#define GPIO_AFRL_AFSEL1_2                     (0x4UL << GPIO_AFRL_AFSEL1_Pos)
#define GPIO_AFRL_AFSEL1_3                     (0x8UL << GPIO_AFRL_AFSEL1_Pos)
#define GPIO_AFRL_AFRL1_Pos                    GPIO_AFRL_AFSEL1_Pos
#define GPIO_AFRL_AFRL1_Msk                    GPIO_AFRL_AFSEL1_Msk
#define GPIO_AFRL_AFRL1                        GPIO_AFRL_AFSEL1
#define GPIO_AFRL_AFSEL2_Pos                   (8U)
#define GPIO_AFRL_AFSEL2_Msk                   (0xFUL << GPIO_AFRL_AFSEL2_Pos)
#define GPIO_AFRL_AFSEL2                       GPIO_AFRL_AFSEL2_Msk
#define GPIO_AFRL_AFSEL2_0                     (0x1UL << GPIO_AFRL_AFSEL2_Pos)
#define GPIO_AFRL_AFSEL2_1                     (0x2UL << GPIO_AFRL_AFSEL2_Pos)
#define GPIO_AFRL_AFSEL2_2                     (0x4UL << GPIO_AFRL_AFSEL2_Pos)
#define GPIO_AFRL_AFSEL2_3                     (0x8UL << GPIO_AFRL_AFSEL2_Pos)
#define GPIO_AFRL_AFRL2_Pos                    GPIO_AFRL_AFSEL2_Pos
#define GPIO_AFRL_AFRL2_Msk                    GPIO_AFRL_AFSEL2_Msk
#define GPIO_AFRL_AFRL2                        GPIO_AFRL_AFSEL2
#define GPIO_AFRL_AFSEL3_Pos                   (12U)
#define GPIO_AFRL_AFSEL3_Msk                   (0xFUL << GPIO_AFRL_AFSEL3_Pos)
#define GPIO_AFRL_AFSEL3                       GPIO_AFRL_AFSEL3_Msk
#define GPIO_AFRL_AFSEL3_0                     (0x1UL << GPIO_AFRL_AFSEL3_Pos)
#define GPIO_AFRL_AFSEL3_1                     (0x2UL << GPIO_AFRL_AFSEL3_Pos)
#define GPIO_AFRL_AFSEL3_2                     (0x4UL << GPIO_AFRL_AFSEL3_Pos)
#define GPIO_AFRL_AFSEL3_3                     (0x8UL << GPIO_AFRL_AFSEL3_Pos)
#define GPIO_AFRL_AFRL3_Pos                    GPIO_AFRL_AFSEL3_Pos
#define GPIO_AFRL_AFRL3_Msk                    GPIO_AFRL_AFSEL3_Msk
#define GPIO_AFRL_AFRL3                        GPIO_AFRL_AFSEL3
#define GPIO_AFRL_AFSEL4_Pos                   (16U)
#define GPIO_AFRL_AFSEL4_Msk                   (0xFUL << GPIO_AFRL_AFSEL4_Pos)
#define GPIO_AFRL_AFSEL4                       GPIO_AFRL_AFSEL4_Msk
#define GPIO_AFRL_AFSEL4_0                     (0x1UL << GPIO_AFRL_AFSEL4_Pos)
#define GPIO_AFRL_AFSEL4_1                     (0x2UL << GPIO_AFRL_AFSEL4_Pos)
#define GPIO_AFRL_AFSEL4_2                     (0x4UL << GPIO_AFRL_AFSEL4_Pos)
#define GPIO_AFRL_AFSEL4_3                     (0x8UL << GPIO_AFRL_AFSEL4_Pos)
#define GPIO_AFRL_AFRL4_Pos                    GPIO_AFRL_AFSEL4_Pos
#define GPIO_AFRL_AFRL4_Msk                    GPIO_AFRL_AFSEL4_Msk
#define GPIO_AFRL_AFRL4                        GPIO_AFRL_AFSEL4
#define GPIO_AFRL_AFSEL5_Pos                   (20U)
#define GPIO_AFRL_AFSEL5_Msk                   (0xFUL << GPIO_AFRL_AFSEL5_Pos)
#define GPIO_AFRL_AFSEL5                       GPIO_AFRL_AFSEL5_Msk
#define GPIO_AFRL_AFSEL5_0                     (0x1UL << GPIO_AFRL_AFSEL5_Pos)
#define GPIO_AFRL_AFSEL5_1                     (0x2UL << GPIO_AFRL_AFSEL5_Pos)
#define GPIO_AFRL_AFSEL5_2                     (0x4UL << GPIO_AFRL_AFSEL5_Pos)
#define GPIO_AFRL_AFSEL5_3                     (0x8UL << GPIO_AFRL_AFSEL5_Pos)
#define GPIO_AFRL_AFRL5_Pos                    GPIO_AFRL_AFSEL5_Pos
#define GPIO_AFRL_AFRL5_Msk                    GPIO_AFRL_AFSEL5_Msk
#define GPIO_AFRL_AFRL5                        GPIO_AFRL_AFSEL5
#define GPIO_AFRL_AFSEL6_Pos                   (24U)
#define GPIO_AFRL_AFSEL6_Msk                   (0xFUL << GPIO_AFRL_AFSEL6_Pos)
#define GPIO_AFRL_AFSEL6                       GPIO_AFRL_AFSEL6_Msk
#define GPIO_AFRL_AFSEL6_0                     (0x1UL << GPIO_AFRL_AFSEL6_Pos)
#define GPIO_AFRL_AFSEL6_1                     (0x2UL << GPIO_AFRL_AFSEL6_Pos)
#define GPIO_AFRL_AFSEL6_2                     (0x4UL << GPIO_AFRL_AFSEL6_Pos)
#define GPIO_AFRL_AFSEL6_3                     (0x8UL << GPIO_AFRL_AFSEL6_Pos)
#define GPIO_AFRL_AFRL6_Pos                    GPIO_AFRL_AFSEL6_Pos
#define GPIO_AFRL_AFRL6_Msk                    GPIO_AFRL_AFSEL6_Msk
#define GPIO_AFRL_AFRL6                        GPIO_AFRL_AFSEL6
#define GPIO_AFRL_AFSEL7_Pos                   (28U)
#define GPIO_AFRL_AFSEL7_Msk                   (0xFUL << GPIO_AFRL_AFSEL7_Pos)
#define GPIO_AFRL_AFSEL7                       GPIO_AFRL_AFSEL7_Msk
#define GPIO_AFRL_AFSEL7_0                     (0x1UL << GPIO_AFRL_AFSEL7_Pos)
#define GPIO_AFRL_AFSEL7_1                     (0x2UL << GPIO_AFRL_AFSEL7_Pos)
#define GPIO_AFRL_AFSEL7_2                     (0x4UL << GPIO_AFRL_AFSEL7_Pos)
#define GPIO_AFRL_AFSEL7_3                     (0x8UL << GPIO_AFRL_AFSEL7_Pos)
#define GPIO_AFRL_AFRL7_Pos                    GPIO_AFRL_AFSEL7_Pos
#define GPIO_AFRL_AFRL7_Msk                    GPIO_AFRL_AFSEL7_Msk
#define GPIO_AFRL_AFRL7                        GPIO_AFRL_AFSEL7
#define GPIO_AFRH_AFSEL8_Pos                   (0U)
#define GPIO_AFRH_AFSEL8_Msk                   (0xFUL << GPIO_AFRH_AFSEL8_Pos)
#define GPIO_AFRH_AFSEL8                       GPIO_AFRH_AFSEL8_Msk
#define GPIO_AFRH_AFSEL8_0                     (0x1UL << GPIO_AFRH_AFSEL8_Pos)
#define GPIO_AFRH_AFSEL8_1                     (0x2UL << GPIO_AFRH_AFSEL8_Pos)
#define GPIO_AFRH_AFSEL8_2                     (0x4UL << GPIO_AFRH_AFSEL8_Pos)
#define GPIO_AFRH_AFSEL8_3                     (0x8UL << GPIO_AFRH_AFSEL8_Pos)
#define GPIO_AFRH_AFRH0_Pos                    GPIO_AFRH_AFSEL8_Pos
#define GPIO_AFRH_AFRH0_Msk                    GPIO_AFRH_AFSEL8_Msk
#define GPIO_AFRH_AFRH0                        GPIO_AFRH_AFSEL8
#define GPIO_AFRH_AFSEL9_Pos                   (4U)
#define GPIO_AFRH_AFSEL9_Msk                   (0xFUL << GPIO_AFRH_AFSEL9_Pos)
#define GPIO_AFRH_AFSEL9                       GPIO_AFRH_AFSEL9_Msk
#define GPIO_AFRH_AFSEL9_0                     (0x1UL << GPIO_AFRH_AFSEL9_Pos)
#define GPIO_AFRH_AFSEL9_1                     (0x2UL << GPIO_AFRH_AFSEL9_Pos)
#define GPIO_AFRH_AFSEL9_2                     (0x4UL << GPIO_AFRH_AFSEL9_Pos)
#define GPIO_AFRH_AFSEL9_3                     (0x8UL << GPIO_AFRH_AFSEL9_Pos)
#define GPIO_AFRH_AFRH1_Pos                    GPIO_AFRH_AFSEL9_Pos
#define GPIO_AFRH_AFRH1_Msk                    GPIO_AFRH_AFSEL9_Msk
#define GPIO_AFRH_AFRH1                        GPIO_AFRH_AFSEL9
#define GPIO_AFRH_AFSEL10_Pos                  (8U)
#define GPIO_AFRH_AFSEL10_Msk                  (0xFUL << GPIO_AFRH_AFSEL10_Pos)
#define GPIO_AFRH_AFSEL10                      GPIO_AFRH_AFSEL10_Msk
#define GPIO_AFRH_AFSEL10_0                    (0x1UL << GPIO_AFRH_AFSEL10_Pos)
#define GPIO_AFRH_AFSEL10_1                    (0x2UL << GPIO_AFRH_AFSEL10_Pos)
#define GPIO_AFRH_AFSEL10_2                    (0x4UL << GPIO_AFRH_AFSEL10_Pos)
#define GPIO_AFRH_AFSEL10_3                    (0x8UL << GPIO_AFRH_AFSEL10_Pos)
#define GPIO_AFRH_AFRH2_Pos                    GPIO_AFRH_AFSEL10_Pos
#define GPIO_AFRH_AFRH2_Msk                    GPIO_AFRH_AFSEL10_Msk
#define GPIO_AFRH_AFRH2                        GPIO_AFRH_AFSEL10
#define GPIO_AFRH_AFSEL11_Pos                  (12U)
#define GPIO_AFRH_AFSEL11_Msk                  (0xFUL << GPIO_AFRH_AFSEL11_Pos)
#define GPIO_AFRH_AFSEL11                      GPIO_AFRH_AFSEL11_Msk
#define GPIO_AFRH_AFSEL11_0                    (0x1UL << GPIO_AFRH_AFSEL11_Pos)
#define GPIO_AFRH_AFSEL11_1                    (0x2UL << GPIO_AFRH_AFSEL11_Pos)
#define GPIO_AFRH_AFSEL11_2                    (0x4UL << GPIO_AFRH_AFSEL11_Pos)
#define GPIO_AFRH_AFSEL11_3                    (0x8UL << GPIO_AFRH_AFSEL11_Pos)
#define GPIO_AFRH_AFRH3_Pos                    GPIO_AFRH_AFSEL11_Pos
#define GPIO_AFRH_AFRH3_Msk                    GPIO_AFRH_AFSEL11_Msk
#define GPIO_AFRH_AFRH3                        GPIO_AFRH_AFSEL11
#define GPIO_AFRH_AFSEL12_Pos                  (16U)
#define GPIO_AFRH_AFSEL12_Msk                  (0xFUL << GPIO_AFRH_AFSEL12_Pos)
#define GPIO_AFRH_AFSEL12                      GPIO_AFRH_AFSEL12_Msk
#define GPIO_AFRH_AFSEL12_0                    (0x1UL << GPIO_AFRH_AFSEL12_Pos)
#define GPIO_AFRH_AFSEL12_1                    (0x2UL << GPIO_AFRH_AFSEL12_Pos)
#define GPIO_AFRH_AFSEL12_2                    (0x4UL << GPIO_AFRH_AFSEL12_Pos)
#define GPIO_AFRH_AFSEL12_3                    (0x8UL << GPIO_AFRH_AFSEL12_Pos)
#define GPIO_AFRH_AFRH4_Pos                    GPIO_AFRH_AFSEL12_Pos
#define GPIO_AFRH_AFRH4_Msk                    GPIO_AFRH_AFSEL12_Msk
#define GPIO_AFRH_AFRH4                        GPIO_AFRH_AFSEL12
#define GPIO_AFRH_AFSEL13_Pos                  (20U)
#define GPIO_AFRH_AFSEL13_Msk                  (0xFUL << GPIO_AFRH_AFSEL13_Pos)
#define GPIO_AFRH_AFSEL13                      GPIO_AFRH_AFSEL13_Msk
#define GPIO_AFRH_AFSEL13_0                    (0x1UL << GPIO_AFRH_AFSEL13_Pos)
#define GPIO_AFRH_AFSEL13_1                    (0x2UL << GPIO_AFRH_AFSEL13_Pos)
#define GPIO_AFRH_AFSEL13_2                    (0x4UL << GPIO_AFRH_AFSEL13_Pos)
#define GPIO_AFRH_AFSEL13_3                    (0x8UL << GPIO_AFRH_AFSEL13_Pos)
#define GPIO_AFRH_AFRH5_Pos                    GPIO_AFRH_AFSEL13_Pos
#define GPIO_AFRH_AFRH5_Msk                    GPIO_AFRH_AFSEL13_Msk
#define GPIO_AFRH_AFRH5                        GPIO_AFRH_AFSEL13
#define GPIO_AFRH_AFSEL14_Pos                  (24U)
#define GPIO_AFRH_AFSEL14_Msk                  (0xFUL << GPIO_AFRH_AFSEL14_Pos)
#define GPIO_AFRH_AFSEL14                      GPIO_AFRH_AFSEL14_Msk
#define GPIO_AFRH_AFSEL14_0                    (0x1UL << GPIO_AFRH_AFSEL14_Pos)
#define GPIO_AFRH_AFSEL14_1                    (0x2UL << GPIO_AFRH_AFSEL14_Pos)
#define GPIO_AFRH_AFSEL14_2                    (0x4UL << GPIO_AFRH_AFSEL14_Pos)
#define GPIO_AFRH_AFSEL14_3                    (0x8UL << GPIO_AFRH_AFSEL14_Pos)
#define GPIO_AFRH_AFRH6_Pos                    GPIO_AFRH_AFSEL14_Pos
#define GPIO_AFRH_AFRH6_Msk                    GPIO_AFRH_AFSEL14_Msk
#define GPIO_AFRH_AFRH6                        GPIO_AFRH_AFSEL14
#define GPIO_AFRH_AFSEL15_Pos                  (28U)
#define GPIO_AFRH_AFSEL15_Msk                  (0xFUL << GPIO_AFRH_AFSEL15_Pos)
#define GPIO_AFRH_AFSEL15                      GPIO_AFRH_AFSEL15_Msk
#define GPIO_AFRH_AFSEL15_0                    (0x1UL << GPIO_AFRH_AFSEL15_Pos)
#define GPIO_AFRH_AFSEL15_1                    (0x2UL << GPIO_AFRH_AFSEL15_Pos)
#define GPIO_AFRH_AFSEL15_2                    (0x4UL << GPIO_AFRH_AFSEL15_Pos)
#define GPIO_AFRH_AFSEL15_3                    (0x8UL << GPIO_AFRH_AFSEL15_Pos)
#define GPIO_AFRH_AFRH7_Pos                    GPIO_AFRH_AFSEL15_Pos
#define GPIO_AFRH_AFRH7_Msk                    GPIO_AFRH_AFSEL15_Msk
#define GPIO_AFRH_AFRH7                        GPIO_AFRH_AFSEL15

// I2C CR1
#define I2C_CR1_PE_Pos                         (0U)
#define I2C_CR1_PE_Msk                         (0x1UL << I2C_CR1_PE_Pos)
#define I2C_CR1_PE                             I2C_CR1_PE_Msk
#define I2C_CR1_SMBUS_Pos                      (1U)
#define I2C_CR1_SMBUS_Msk                      (0x1UL << I2C_CR1_SMBUS_Pos)
#define I2C_CR1_SMBUS                          I2C_CR1_SMBUS_Msk
#define I2C_CR1_SMBTYPE_Pos                    (3U)
#define I2C_CR1_SMBTYPE_Msk                    (0x1UL << I2C_CR1_SMBTYPE_Pos)
#define I2C_CR1_SMBTYPE                        I2C_CR1_SMBTYPE_Msk
#define I2C_CR1_ENARP_Pos                      (4U)
#define I2C_CR1_ENARP_Msk                      (0x1UL << I2C_CR1_ENARP_Pos)
#define I2C_CR1_ENARP                          I2C_CR1_ENARP_Msk
#define I2C_CR1_ENPEC_Pos                      (5U)
#define I2C_CR1_ENPEC_Msk                      (0x1UL << I2C_CR1_ENPEC_Pos)
#define I2C_CR1_ENPEC                          I2C_CR1_ENPEC_Msk
#define I2C_CR1_ENGC_Pos                       (6U)
#define I2C_CR1_ENGC_Msk                       (0x1UL << I2C_CR1_ENGC_Pos)
#define I2C_CR1_ENGC                           I2C_CR1_ENGC_Msk
#define I2C_CR1_NOSTRETCH_Pos                  (7U)
#define I2C_CR1_NOSTRETCH_Msk                  (0x1UL << I2C_CR1_NOSTRETCH_Pos)
#define I2C_CR1_NOSTRETCH                      I2C_CR1_NOSTRETCH_Msk
#define I2C_CR1_START_Pos                      (8U)
#define I2C_CR1_START_Msk                      (0x1UL << I2C_CR1_START_Pos)
#define I2C_CR1_START                          I2C_CR1_START_Msk
#define I2C_CR1_STOP_Pos                       (9U)
#define I2C_CR1_STOP_Msk                       (0x1UL << I2C_CR1_STOP_Pos)
#define I2C_CR1_STOP                           I2C_CR1_STOP_Msk
#define I2C_CR1_ACK_Pos                        (10U)
#define I2C_CR1_ACK_Msk                        (0x1UL << I2C_CR1_ACK_Pos)
#define I2C_CR1_ACK                            I2C_CR1_ACK_Msk
#define I2C_CR1_POS_Pos                        (11U)
#define I2C_CR1_POS_Msk                        (0x1UL << I2C_CR1_POS_Pos)
#define I2C_CR1_POS                            I2C_CR1_POS_Msk
#define I2C_CR1_PEC_Pos                        (12U)
#define I2C_CR1_PEC_Msk                        (0x1UL << I2C_CR1_PEC_Pos)
#define I2C_CR1_PEC                            I2C_CR1_PEC_Msk
#define I2C_CR1_ALERT_Pos                      (13U)
#define I2C_CR1_ALERT_Msk                      (0x1UL << I2C_CR1_ALERT_Pos)
#define I2C_CR1_ALERT                          I2C_CR1_ALERT_Msk
#define I2C_CR1_SWRST_Pos                      (15U)
#define I2C_CR1_SWRST_Msk                      (0x1UL << I2C_CR1_SWRST_Pos)
#define I2C_CR1_SWRST                          I2C_CR1_SWRST_Msk

// I2C CR2 (FREQ: APB1 clock in MHz)
#define I2C_CR2_FREQ_Pos                       (0U)
#define I2C_CR2_FREQ_Msk                       (0x3FUL << I2C_CR2_FREQ_Pos)
#define I2C_CR2_FREQ                           I2C_CR2_FREQ_Msk
#define I2C_CR2_FREQ_0                         (0x1UL << I2C_CR2_FREQ_Pos)
#define I2C_CR2_FREQ_1                         (0x2UL << I2C_CR2_FREQ_Pos)
#define I2C_CR2_FREQ_2                         (0x4UL << I2C_CR2_FREQ_Pos)
#define I2C_CR2_FREQ_3                         (0x8UL << I2C_CR2_FREQ_Pos)
#define I2C_CR2_FREQ_4                         (0x10UL << I2C_CR2_FREQ_Pos)
#define I2C_CR2_FREQ_5                         (0x20UL << I2C_CR2_FREQ_Pos)
#define I2C_CR2_ITERREN_Pos                    (8U)
#define I2C_CR2_ITERREN_Msk                    (0x1UL << I2C_CR2_ITERREN_Pos)
#define I2C_CR2_ITERREN                        I2C_CR2_ITERREN_Msk
#define I2C_CR2_ITEVTEN_Pos                    (9U)
#define I2C_CR2_ITEVTEN_Msk                    (0x1UL << I2C_CR2_ITEVTEN_Pos)
#define I2C_CR2_ITEVTEN                        I2C_CR2_ITEVTEN_Msk
#define I2C_CR2_ITBUFEN_Pos                    (10U)
#define I2C_CR2_ITBUFEN_Msk                    (0x1UL << I2C_CR2_ITBUFEN_Pos)
#define I2C_CR2_ITBUFEN                        I2C_CR2_ITBUFEN_Msk
#define I2C_CR2_DMAEN_Pos                      (11U)
#define I2C_CR2_DMAEN_Msk                      (0x1UL << I2C_CR2_DMAEN_Pos)
#define I2C_CR2_DMAEN                          I2C_CR2_DMAEN_Msk
#define I2C_CR2_LAST_Pos                       (12U)
#define I2C_CR2_LAST_Msk                       (0x1UL << I2C_CR2_LAST_Pos)
#define I2C_CR2_LAST                           I2C_CR2_LAST_Msk

// I2C OAR1 (bit 14 must be kept at 1 by software)
#define I2C_OAR1_ADD0_Pos                      (0U)
#define I2C_OAR1_ADD0_Msk                      (0x1UL << I2C_OAR1_ADD0_Pos)
#define I2C_OAR1_ADD0                          I2C_OAR1_ADD0_Msk
#define I2C_OAR1_ADD1_7_Pos                    (1U)
#define I2C_OAR1_ADD1_7_Msk                    (0x7FUL << I2C_OAR1_ADD1_7_Pos)
#define I2C_OAR1_ADD1_7                        I2C_OAR1_ADD1_7_Msk
#define I2C_OAR1_ADD8_9_Pos                    (8U)
#define I2C_OAR1_ADD8_9_Msk                    (0x3UL << I2C_OAR1_ADD8_9_Pos)
#define I2C_OAR1_ADD8_9                        I2C_OAR1_ADD8_9_Msk
#define I2C_OAR1_ADDMODE_Pos                   (15U)
#define I2C_OAR1_ADDMODE_Msk                   (0x1UL << I2C_OAR1_ADDMODE_Pos)
#define I2C_OAR1_ADDMODE                       I2C_OAR1_ADDMODE_Msk
#define I2C_OAR1_ADD1_Pos                      (1U)
#define I2C_OAR1_ADD1_Msk                      (0x1UL << I2C_OAR1_ADD1_Pos)
#define I2C_OAR1_ADD1                          I2C_OAR1_ADD1_Msk
#define I2C_OAR1_ADD2_Pos                      (2U)
#define I2C_OAR1_ADD2_Msk                      (0x1UL << I2C_OAR1_ADD2_Pos)
#define I2C_OAR1_ADD2                          I2C_OAR1_ADD2_Msk
#define I2C_OAR1_ADD3_Pos                      (3U)
#define I2C_OAR1_ADD3_Msk                      (0x1UL << I2C_OAR1_ADD3_Pos)
#define I2C_OAR1_ADD3                          I2C_OAR1_ADD3_Msk
#define I2C_OAR1_ADD4_Pos                      (4U)
#define I2C_OAR1_ADD4_Msk                      (0x1UL << I2C_OAR1_ADD4_Pos)
#define I2C_OAR1_ADD4                          I2C_OAR1_ADD4_Msk
#define I2C_OAR1_ADD5_Pos                      (5U)
#define I2C_OAR1_ADD5_Msk                      (0x1UL << I2C_OAR1_ADD5_Pos)
#define I2C_OAR1_ADD5                          I2C_OAR1_ADD5_Msk
#define I2C_OAR1_ADD6_Pos                      (6U)
#define I2C_OAR1_ADD6_Msk                      (0x1UL << I2C_OAR1_ADD6_Pos)
#define I2C_OAR1_ADD6                          I2C_OAR1_ADD6_Msk
#define I2C_OAR1_ADD7_Pos                      (7U)
#define I2C_OAR1_ADD7_Msk                      (0x1UL << I2C_OAR1_ADD7_Pos)
#define I2C_OAR1_ADD7                          I2C_OAR1_ADD7_Msk
#define I2C_OAR1_ADD8_Pos                      (8U)
#define I2C_OAR1_ADD8_Msk                      (0x1UL << I2C_OAR1_ADD8_Pos)
#define I2C_OAR1_ADD8                          I2C_OAR1_ADD8_Msk
#define I2C_OAR1_ADD9_Pos                      (9U)
#define I2C_OAR1_ADD9_Msk                      (0x1UL << I2C_OAR1_ADD9_Pos)
#define I2C_OAR1_ADD9                          I2C_OAR1_ADD9_Msk

// I2C OAR2
#define I2C_OAR2_ENDUAL_Pos                    (0U)
#define I2C_OAR2_ENDUAL_Msk                    (0x1UL << I2C_OAR2_ENDUAL_Pos)
#define I2C_OAR2_ENDUAL                        I2C_OAR2_ENDUAL_Msk
#define I2C_OAR2_ADD2_Pos                      (1U)
#define I2C_OAR2_ADD2_Msk                      (0x7FUL << I2C_OAR2_ADD2_Pos)
#define I2C_OAR2_ADD2                          I2C_OAR2_ADD2_Msk

// I2C DR
#define I2C_DR_DR_Pos                          (0U)
#define I2C_DR_DR_Msk                          (0xFFUL << I2C_DR_DR_Pos)
#define I2C_DR_DR                              I2C_DR_DR_Msk

// I2C SR1
#define I2C_SR1_SB_Pos                         (0U)
#define I2C_SR1_SB_Msk                         (0x1UL << I2C_SR1_SB_Pos)
#define I2C_SR1_SB                             I2C_SR1_SB_Msk
#define I2C_SR1_ADDR_Pos                       (1U)
#define I2C_SR1_ADDR_Msk                       (0x1UL << I2C_SR1_ADDR_Pos)
#define I2C_SR1_ADDR                           I2C_SR1_ADDR_Msk
#define I2C_SR1_BTF_Pos                        (2U)
#define I2C_SR1_BTF_Msk                        (0x1UL << I2C_SR1_BTF_Pos)
#define I2C_SR1_BTF                            I2C_SR1_BTF_Msk
#define I2C_SR1_ADD10_Pos                      (3U)
#define I2C_SR1_ADD10_Msk                      (0x1UL << I2C_SR1_ADD10_Pos)
#define I2C_SR1_ADD10                          I2C_SR1_ADD10_Msk
#define I2C_SR1_STOPF_Pos                      (4U)
#define I2C_SR1_STOPF_Msk                      (0x1UL << I2C_SR1_STOPF_Pos)
#define I2C_SR1_STOPF                          I2C_SR1_STOPF_Msk
#define I2C_SR1_RXNE_Pos                       (6U)
#define I2C_SR1_RXNE_Msk                       (0x1UL << I2C_SR1_RXNE_Pos)
#define I2C_SR1_RXNE                           I2C_SR1_RXNE_Msk
#define I2C_SR1_TXE_Pos                        (7U)
#define I2C_SR1_TXE_Msk                        (0x1UL << I2C_SR1_TXE_Pos)
#define I2C_SR1_TXE                            I2C_SR1_TXE_Msk
#define I2C_SR1_BERR_Pos                       (8U)
#define I2C_SR1_BERR_Msk                       (0x1UL << I2C_SR1_BERR_Pos)
#define I2C_SR1_BERR                           I2C_SR1_BERR_Msk
#define I2C_SR1_ARLO_Pos                       (9U)
#define I2C_SR1_ARLO_Msk                       (0x1UL << I2C_SR1_ARLO_Pos)
#define I2C_SR1_ARLO                           I2C_SR1_ARLO_Msk
#define I2C_SR1_AF_Pos                         (10U)
#define I2C_SR1_AF_Msk                         (0x1UL << I2C_SR1_AF_Pos)
#define I2C_SR1_AF                             I2C_SR1_AF_Msk
#define I2C_SR1_OVR_Pos                        (11U)
#define I2C_SR1_OVR_Msk                        (0x1UL << I2C_SR1_OVR_Pos)
#define I2C_SR1_OVR                            I2C_SR1_OVR_Msk
#define I2C_SR1_PECERR_Pos                     (12U)
#define I2C_SR1_PECERR_Msk                     (0x1UL << I2C_SR1_PECERR_Pos)
#define I2C_SR1_PECERR                         I2C_SR1_PECERR_Msk
#define I2C_SR1_TIMEOUT_Pos                    (14U)
#define I2C_SR1_TIMEOUT_Msk                    (0x1UL << I2C_SR1_TIMEOUT_Pos)
#define I2C_SR1_TIMEOUT                        I2C_SR1_TIMEOUT_Msk
#define I2C_SR1_SMBALERT_Pos                   (15U)
#define I2C_SR1_SMBALERT_Msk                   (0x1UL << I2C_SR1_SMBALERT_Pos)
#define I2C_SR1_SMBALERT                       I2C_SR1_SMBALERT_Msk

// I2C SR2
#define I2C_SR2_MSL_Pos                        (0U)
#define I2C_SR2_MSL_Msk                        (0x1UL << I2C_SR2_MSL_Pos)
#define I2C_SR2_MSL                            I2C_SR2_MSL_Msk
#define I2C_SR2_BUSY_Pos                       (1U)
#define I2C_SR2_BUSY_Msk                       (0x1UL << I2C_SR2_BUSY_Pos)
#define I2C_SR2_BUSY                           I2C_SR2_BUSY_Msk
#define I2C_SR2_TRA_Pos                        (2U)
#define I2C_SR2_TRA_Msk                        (0x1UL << I2C_SR2_TRA_Pos)
#define I2C_SR2_TRA                            I2C_SR2_TRA_Msk
#define I2C_SR2_GENCALL_Pos                    (4U)
#define I2C_SR2_GENCALL_Msk                    (0x1UL << I2C_SR2_GENCALL_Pos)
#define I2C_SR2_GENCALL                        I2C_SR2_GENCALL_Msk
#define I2C_SR2_SMBDEFAULT_Pos                 (5U)
#define I2C_SR2_SMBDEFAULT_Msk                 (0x1UL << I2C_SR2_SMBDEFAULT_Pos)
#define I2C_SR2_SMBDEFAULT                     I2C_SR2_SMBDEFAULT_Msk
#define I2C_SR2_SMBHOST_Pos                    (6U)
#define I2C_SR2_SMBHOST_Msk                    (0x1UL << I2C_SR2_SMBHOST_Pos)
#define I2C_SR2_SMBHOST                        I2C_SR2_SMBHOST_Msk
#define I2C_SR2_DUALF_Pos                      (7U)
#define I2C_SR2_DUALF_Msk                      (0x1UL << I2C_SR2_DUALF_Pos)
#define I2C_SR2_DUALF                          I2C_SR2_DUALF_Msk
#define I2C_SR2_PEC_Pos                        (8U)
#define I2C_SR2_PEC_Msk                        (0xFFUL << I2C_SR2_PEC_Pos)
#define I2C_SR2_PEC                            I2C_SR2_PEC_Msk

// I2C CCR
#define I2C_CCR_CCR_Pos                        (0U)
#define I2C_CCR_CCR_Msk                        (0xFFFUL << I2C_CCR_CCR_Pos)
#define I2C_CCR_CCR                            I2C_CCR_CCR_Msk
#define I2C_CCR_DUTY_Pos                       (14U)
#define I2C_CCR_DUTY_Msk                       (0x1UL << I2C_CCR_DUTY_Pos)
#define I2C_CCR_DUTY                           I2C_CCR_DUTY_Msk
#define I2C_CCR_FS_Pos                         (15U)
#define I2C_CCR_FS_Msk                         (0x1UL << I2C_CCR_FS_Pos)
#define I2C_CCR_FS                             I2C_CCR_FS_Msk

// I2C TRISE
#define I2C_TRISE_TRISE_Pos                    (0U)
#define I2C_TRISE_TRISE_Msk                    (0x3FUL << I2C_TRISE_TRISE_Pos)
#define I2C_TRISE_TRISE                        I2C_TRISE_TRISE_Msk
#define I2C_TRISE_TRISE_0                      (0x1UL << I2C_TRISE_TRISE_Pos)
#define I2C_TRISE_TRISE_1                      (0x2UL << I2C_TRISE_TRISE_Pos)
#define I2C_TRISE_TRISE_2                      (0x4UL << I2C_TRISE_TRISE_Pos)
#define I2C_TRISE_TRISE_3                      (0x8UL << I2C_TRISE_TRISE_Pos)
#define I2C_TRISE_TRISE_4                      (0x10UL << I2C_TRISE_TRISE_Pos)
#define I2C_TRISE_TRISE_5                      (0x20UL << I2C_TRISE_TRISE_Pos)

// I2C FLTR
#define I2C_FLTR_DNF_Pos                       (0U)
#define I2C_FLTR_DNF_Msk                       (0xFUL << I2C_FLTR_DNF_Pos)
#define I2C_FLTR_DNF                           I2C_FLTR_DNF_Msk
#define I2C_FLTR_DNF_0                         (0x1UL << I2C_FLTR_DNF_Pos)
#define I2C_FLTR_DNF_1                         (0x2UL << I2C_FLTR_DNF_Pos)
#define I2C_FLTR_DNF_2                         (0x4UL << I2C_FLTR_DNF_Pos)
#define I2C_FLTR_DNF_3                         (0x8UL << I2C_FLTR_DNF_Pos)
#define I2C_FLTR_ANOFF_Pos                     (4U)
#define I2C_FLTR_ANOFF_Msk                     (0x1UL << I2C_FLTR_ANOFF_Pos)
#define I2C_FLTR_ANOFF                         I2C_FLTR_ANOFF_Msk

// IWDG
#define IWDG_KR_KEY_Pos                        (0U)
#define IWDG_KR_KEY_Msk                        (0xFFFFUL << IWDG_KR_KEY_Pos)
#define IWDG_KR_KEY                            IWDG_KR_KEY_Msk
#define IWDG_KR_KEY_RELOAD                     (0xAAAAUL)
#define IWDG_KR_KEY_START                      (0xCCCCUL)
#define IWDG_KR_KEY_ACCESS                     (0x5555UL)  // unlocks PR and RLR
#define IWDG_PR_PR_Pos                         (0U)
#define IWDG_PR_PR_Msk                         (0x7UL << IWDG_PR_PR_Pos)
#define IWDG_PR_PR                             IWDG_PR_PR_Msk
#define IWDG_PR_PR_0                           (0x1UL << IWDG_PR_PR_Pos)
#define IWDG_PR_PR_1                           (0x2UL << IWDG_PR_PR_Pos)
#define IWDG_PR_PR_2                           (0x4UL << IWDG_PR_PR_Pos)
#define IWDG_RLR_RL_Pos                        (0U)
#define IWDG_RLR_RL_Msk                        (0xFFFUL << IWDG_RLR_RL_Pos)
#define IWDG_RLR_RL                            IWDG_RLR_RL_Msk
#define IWDG_SR_PVU_Pos                        (0U)
#define IWDG_SR_PVU_Msk                        (0x1UL << IWDG_SR_PVU_Pos)
#define IWDG_SR_PVU                            IWDG_SR_PVU_Msk
#define IWDG_SR_RVU_Pos                        (1U)
#define IWDG_SR_RVU_Msk                        (0x1UL << IWDG_SR_RVU_Pos)
#define IWDG_SR_RVU                            IWDG_SR_RVU_Msk

// PWR CR. VOS: 1 scale 3 (HCLK <= 64 MHz), 2 scale 2 (<= 84 MHz), 3 scale 1 (<= 100 MHz)
#define PWR_CR_LPDS_Pos                        (0U)
#define PWR_CR_LPDS_Msk                        (0x1UL << PWR_CR_LPDS_Pos)
#define PWR_CR_LPDS                            PWR_CR_LPDS_Msk
#define PWR_CR_PDDS_Pos                        (1U)
#define PWR_CR_PDDS_Msk                        (0x1UL << PWR_CR_PDDS_Pos)
#define PWR_CR_PDDS                            PWR_CR_PDDS_Msk
#define PWR_CR_CWUF_Pos                        (2U)
#define PWR_CR_CWUF_Msk                        (0x1UL << PWR_CR_CWUF_Pos)
#define PWR_CR_CWUF                            PWR_CR_CWUF_Msk
#define PWR_CR_CSBF_Pos                        (3U)
#define PWR_CR_CSBF_Msk                        (0x1UL << PWR_CR_CSBF_Pos)
#define PWR_CR_CSBF                            PWR_CR_CSBF_Msk
#define PWR_CR_PVDE_Pos                        (4U)
#define PWR_CR_PVDE_Msk                        (0x1UL << PWR_CR_PVDE_Pos)
#define PWR_CR_PVDE                            PWR_CR_PVDE_Msk
#define PWR_CR_PLS_Pos                         (5U)
#define PWR_CR_PLS_Msk                         (0x7UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS                             PWR_CR_PLS_Msk
#define PWR_CR_PLS_0                           (0x1UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_1                           (0x2UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_2                           (0x4UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV0                        (0x0UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV1                        (0x1UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV2                        (0x2UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV3                        (0x3UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV4                        (0x4UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV5                        (0x5UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV6                        (0x6UL << PWR_CR_PLS_Pos)
#define PWR_CR_PLS_LEV7                        (0x7UL << PWR_CR_PLS_Pos)
#define PWR_CR_DBP_Pos                         (8U)
#define PWR_CR_DBP_Msk                         (0x1UL << PWR_CR_DBP_Pos)
#define PWR_CR_DBP                             PWR_CR_DBP_Msk
#define PWR_CR_FPDS_Pos                        (9U)
#define PWR_CR_FPDS_Msk                        (0x1UL << PWR_CR_FPDS_Pos)
#define PWR_CR_FPDS                            PWR_CR_FPDS_Msk
#define PWR_CR_LPLVDS_Pos                      (10U)
#define PWR_CR_LPLVDS_Msk                      (0x1UL << PWR_CR_LPLVDS_Pos)
#define PWR_CR_LPLVDS                          PWR_CR_LPLVDS_Msk
#define PWR_CR_MRLVDS_Pos                      (11U)
#define PWR_CR_MRLVDS_Msk                      (0x1UL << PWR_CR_MRLVDS_Pos)
#define PWR_CR_MRLVDS                          PWR_CR_MRLVDS_Msk
#define PWR_CR_ADCDC1_Pos                      (13U)
#define PWR_CR_ADCDC1_Msk                      (0x1UL << PWR_CR_ADCDC1_Pos)  // unverified
#define PWR_CR_ADCDC1                          PWR_CR_ADCDC1_Msk
#define PWR_CR_VOS_Pos                         (14U)
#define PWR_CR_VOS_Msk                         (0x3UL << PWR_CR_VOS_Pos)
#define PWR_CR_VOS                             PWR_CR_VOS_Msk
#define PWR_CR_VOS_0                           (0x1UL << PWR_CR_VOS_Pos)
#define PWR_CR_VOS_1                           (0x2UL << PWR_CR_VOS_Pos)
#define PWR_CR_VOS_SCALE3                      (0x1UL << PWR_CR_VOS_Pos)
#define PWR_CR_VOS_SCALE2                      (0x2UL << PWR_CR_VOS_Pos)
#define PWR_CR_VOS_SCALE1                      (0x3UL << PWR_CR_VOS_Pos)
// FMSSR/FISSR: flash stop while system runs (F411 only, unverified)
#define PWR_CR_FMSSR_Pos                       (20U)
#define PWR_CR_FMSSR_Msk                       (0x1UL << PWR_CR_FMSSR_Pos)
#define PWR_CR_FMSSR                           PWR_CR_FMSSR_Msk
#define PWR_CR_FISSR_Pos                       (21U)
#define PWR_CR_FISSR_Msk                       (0x1UL << PWR_CR_FISSR_Pos)
#define PWR_CR_FISSR                           PWR_CR_FISSR_Msk

// PWR CSR. BRR/BRE: backup regulator bits; the chip has no backup SRAM (unverified)
#define PWR_CSR_WUF_Pos                        (0U)
#define PWR_CSR_WUF_Msk                        (0x1UL << PWR_CSR_WUF_Pos)
#define PWR_CSR_WUF                            PWR_CSR_WUF_Msk
#define PWR_CSR_SBF_Pos                        (1U)
#define PWR_CSR_SBF_Msk                        (0x1UL << PWR_CSR_SBF_Pos)
#define PWR_CSR_SBF                            PWR_CSR_SBF_Msk
#define PWR_CSR_PVDO_Pos                       (2U)
#define PWR_CSR_PVDO_Msk                       (0x1UL << PWR_CSR_PVDO_Pos)
#define PWR_CSR_PVDO                           PWR_CSR_PVDO_Msk
#define PWR_CSR_BRR_Pos                        (3U)
#define PWR_CSR_BRR_Msk                        (0x1UL << PWR_CSR_BRR_Pos)
#define PWR_CSR_BRR                            PWR_CSR_BRR_Msk
#define PWR_CSR_EWUP_Pos                       (8U)
#define PWR_CSR_EWUP_Msk                       (0x1UL << PWR_CSR_EWUP_Pos)
#define PWR_CSR_EWUP                           PWR_CSR_EWUP_Msk
#define PWR_CSR_BRE_Pos                        (9U)
#define PWR_CSR_BRE_Msk                        (0x1UL << PWR_CSR_BRE_Pos)
#define PWR_CSR_BRE                            PWR_CSR_BRE_Msk
#define PWR_CSR_VOSRDY_Pos                     (14U)
#define PWR_CSR_VOSRDY_Msk                     (0x1UL << PWR_CSR_VOSRDY_Pos)
#define PWR_CSR_VOSRDY                         PWR_CSR_VOSRDY_Msk

// RCC CR
#define RCC_CR_HSION_Pos                       (0U)
#define RCC_CR_HSION_Msk                       (0x1UL << RCC_CR_HSION_Pos)
#define RCC_CR_HSION                           RCC_CR_HSION_Msk
#define RCC_CR_HSIRDY_Pos                      (1U)
#define RCC_CR_HSIRDY_Msk                      (0x1UL << RCC_CR_HSIRDY_Pos)
#define RCC_CR_HSIRDY                          RCC_CR_HSIRDY_Msk
#define RCC_CR_HSITRIM_Pos                     (3U)
#define RCC_CR_HSITRIM_Msk                     (0x1FUL << RCC_CR_HSITRIM_Pos)
#define RCC_CR_HSITRIM                         RCC_CR_HSITRIM_Msk
#define RCC_CR_HSITRIM_0                       (0x1UL << RCC_CR_HSITRIM_Pos)
#define RCC_CR_HSITRIM_1                       (0x2UL << RCC_CR_HSITRIM_Pos)
#define RCC_CR_HSITRIM_2                       (0x4UL << RCC_CR_HSITRIM_Pos)
#define RCC_CR_HSITRIM_3                       (0x8UL << RCC_CR_HSITRIM_Pos)
#define RCC_CR_HSITRIM_4                       (0x10UL << RCC_CR_HSITRIM_Pos)
#define RCC_CR_HSICAL_Pos                      (8U)
#define RCC_CR_HSICAL_Msk                      (0xFFUL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL                          RCC_CR_HSICAL_Msk
#define RCC_CR_HSICAL_0                        (0x1UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL_1                        (0x2UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL_2                        (0x4UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL_3                        (0x8UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL_4                        (0x10UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL_5                        (0x20UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL_6                        (0x40UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSICAL_7                        (0x80UL << RCC_CR_HSICAL_Pos)
#define RCC_CR_HSEON_Pos                       (16U)
#define RCC_CR_HSEON_Msk                       (0x1UL << RCC_CR_HSEON_Pos)
#define RCC_CR_HSEON                           RCC_CR_HSEON_Msk
#define RCC_CR_HSERDY_Pos                      (17U)
#define RCC_CR_HSERDY_Msk                      (0x1UL << RCC_CR_HSERDY_Pos)
#define RCC_CR_HSERDY                          RCC_CR_HSERDY_Msk
#define RCC_CR_HSEBYP_Pos                      (18U)
#define RCC_CR_HSEBYP_Msk                      (0x1UL << RCC_CR_HSEBYP_Pos)
#define RCC_CR_HSEBYP                          RCC_CR_HSEBYP_Msk
#define RCC_CR_CSSON_Pos                       (19U)
#define RCC_CR_CSSON_Msk                       (0x1UL << RCC_CR_CSSON_Pos)
#define RCC_CR_CSSON                           RCC_CR_CSSON_Msk
#define RCC_CR_PLLON_Pos                       (24U)
#define RCC_CR_PLLON_Msk                       (0x1UL << RCC_CR_PLLON_Pos)
#define RCC_CR_PLLON                           RCC_CR_PLLON_Msk
#define RCC_CR_PLLRDY_Pos                      (25U)
#define RCC_CR_PLLRDY_Msk                      (0x1UL << RCC_CR_PLLRDY_Pos)
#define RCC_CR_PLLRDY                          RCC_CR_PLLRDY_Msk
#define RCC_CR_PLLI2SON_Pos                    (26U)
#define RCC_CR_PLLI2SON_Msk                    (0x1UL << RCC_CR_PLLI2SON_Pos)
#define RCC_CR_PLLI2SON                        RCC_CR_PLLI2SON_Msk
#define RCC_CR_PLLI2SRDY_Pos                   (27U)
#define RCC_CR_PLLI2SRDY_Msk                   (0x1UL << RCC_CR_PLLI2SRDY_Pos)
#define RCC_CR_PLLI2SRDY                       RCC_CR_PLLI2SRDY_Msk

// RCC PLLCFGR: VCO in = src / PLLM (2..63), VCO = in * PLLN (50..432), SYSCLK = VCO / (2, 4, 6, 8
// for PLLP 0..3), 48 MHz clock = VCO / PLLQ (2..15)
#define RCC_PLLCFGR_PLLM_Pos                   (0U)
#define RCC_PLLCFGR_PLLM_Msk                   (0x3FUL << RCC_PLLCFGR_PLLM_Pos)
#define RCC_PLLCFGR_PLLM                       RCC_PLLCFGR_PLLM_Msk
#define RCC_PLLCFGR_PLLM_0                     (0x1UL << RCC_PLLCFGR_PLLM_Pos)
#define RCC_PLLCFGR_PLLM_1                     (0x2UL << RCC_PLLCFGR_PLLM_Pos)
#define RCC_PLLCFGR_PLLM_2                     (0x4UL << RCC_PLLCFGR_PLLM_Pos)
#define RCC_PLLCFGR_PLLM_3                     (0x8UL << RCC_PLLCFGR_PLLM_Pos)
#define RCC_PLLCFGR_PLLM_4                     (0x10UL << RCC_PLLCFGR_PLLM_Pos)
#define RCC_PLLCFGR_PLLM_5                     (0x20UL << RCC_PLLCFGR_PLLM_Pos)
#define RCC_PLLCFGR_PLLN_Pos                   (6U)
#define RCC_PLLCFGR_PLLN_Msk                   (0x1FFUL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN                       RCC_PLLCFGR_PLLN_Msk
#define RCC_PLLCFGR_PLLN_0                     (0x1UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_1                     (0x2UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_2                     (0x4UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_3                     (0x8UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_4                     (0x10UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_5                     (0x20UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_6                     (0x40UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_7                     (0x80UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLN_8                     (0x100UL << RCC_PLLCFGR_PLLN_Pos)
#define RCC_PLLCFGR_PLLP_Pos                   (16U)
#define RCC_PLLCFGR_PLLP_Msk                   (0x3UL << RCC_PLLCFGR_PLLP_Pos)
#define RCC_PLLCFGR_PLLP                       RCC_PLLCFGR_PLLP_Msk
#define RCC_PLLCFGR_PLLP_0                     (0x1UL << RCC_PLLCFGR_PLLP_Pos)
#define RCC_PLLCFGR_PLLP_1                     (0x2UL << RCC_PLLCFGR_PLLP_Pos)
#define RCC_PLLCFGR_PLLP_DIV2                  (0x0UL << RCC_PLLCFGR_PLLP_Pos)
#define RCC_PLLCFGR_PLLP_DIV4                  (0x1UL << RCC_PLLCFGR_PLLP_Pos)
#define RCC_PLLCFGR_PLLP_DIV6                  (0x2UL << RCC_PLLCFGR_PLLP_Pos)
#define RCC_PLLCFGR_PLLP_DIV8                  (0x3UL << RCC_PLLCFGR_PLLP_Pos)
#define RCC_PLLCFGR_PLLSRC_Pos                 (22U)
#define RCC_PLLCFGR_PLLSRC_Msk                 (0x1UL << RCC_PLLCFGR_PLLSRC_Pos)
#define RCC_PLLCFGR_PLLSRC                     RCC_PLLCFGR_PLLSRC_Msk
#define RCC_PLLCFGR_PLLQ_Pos                   (24U)
#define RCC_PLLCFGR_PLLQ_Msk                   (0xFUL << RCC_PLLCFGR_PLLQ_Pos)
#define RCC_PLLCFGR_PLLQ                       RCC_PLLCFGR_PLLQ_Msk
#define RCC_PLLCFGR_PLLQ_0                     (0x1UL << RCC_PLLCFGR_PLLQ_Pos)
#define RCC_PLLCFGR_PLLQ_1                     (0x2UL << RCC_PLLCFGR_PLLQ_Pos)
#define RCC_PLLCFGR_PLLQ_2                     (0x4UL << RCC_PLLCFGR_PLLQ_Pos)
#define RCC_PLLCFGR_PLLQ_3                     (0x8UL << RCC_PLLCFGR_PLLQ_Pos)
#define RCC_PLLCFGR_PLLSRC_HSI                 (0x0UL)
#define RCC_PLLCFGR_PLLSRC_HSE                 RCC_PLLCFGR_PLLSRC_Msk

// RCC CFGR
#define RCC_CFGR_SW_Pos                        (0U)
#define RCC_CFGR_SW_Msk                        (0x3UL << RCC_CFGR_SW_Pos)
#define RCC_CFGR_SW                            RCC_CFGR_SW_Msk
#define RCC_CFGR_SW_0                          (0x1UL << RCC_CFGR_SW_Pos)
#define RCC_CFGR_SW_1                          (0x2UL << RCC_CFGR_SW_Pos)
#define RCC_CFGR_SW_HSI                        (0x0UL << RCC_CFGR_SW_Pos)
#define RCC_CFGR_SW_HSE                        (0x1UL << RCC_CFGR_SW_Pos)
#define RCC_CFGR_SW_PLL                        (0x2UL << RCC_CFGR_SW_Pos)
#define RCC_CFGR_SWS_Pos                       (2U)
#define RCC_CFGR_SWS_Msk                       (0x3UL << RCC_CFGR_SWS_Pos)
#define RCC_CFGR_SWS                           RCC_CFGR_SWS_Msk
#define RCC_CFGR_SWS_0                         (0x1UL << RCC_CFGR_SWS_Pos)
#define RCC_CFGR_SWS_1                         (0x2UL << RCC_CFGR_SWS_Pos)
#define RCC_CFGR_SWS_HSI                       (0x0UL << RCC_CFGR_SWS_Pos)
#define RCC_CFGR_SWS_HSE                       (0x1UL << RCC_CFGR_SWS_Pos)
#define RCC_CFGR_SWS_PLL                       (0x2UL << RCC_CFGR_SWS_Pos)
#define RCC_CFGR_HPRE_Pos                      (4U)
#define RCC_CFGR_HPRE_Msk                      (0xFUL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE                          RCC_CFGR_HPRE_Msk
#define RCC_CFGR_HPRE_0                        (0x1UL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_1                        (0x2UL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_2                        (0x4UL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_3                        (0x8UL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV1                     (0x0UL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV2                     (0x8UL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV4                     (0x9UL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV8                     (0xAUL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV16                    (0xBUL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV64                    (0xCUL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV128                   (0xDUL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV256                   (0xEUL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_HPRE_DIV512                   (0xFUL << RCC_CFGR_HPRE_Pos)
#define RCC_CFGR_PPRE1_Pos                     (10U)
#define RCC_CFGR_PPRE1_Msk                     (0x7UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1                         RCC_CFGR_PPRE1_Msk
#define RCC_CFGR_PPRE1_0                       (0x1UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1_1                       (0x2UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1_2                       (0x4UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1_DIV1                    (0x0UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1_DIV2                    (0x4UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1_DIV4                    (0x5UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1_DIV8                    (0x6UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE1_DIV16                   (0x7UL << RCC_CFGR_PPRE1_Pos)
#define RCC_CFGR_PPRE2_Pos                     (13U)
#define RCC_CFGR_PPRE2_Msk                     (0x7UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2                         RCC_CFGR_PPRE2_Msk
#define RCC_CFGR_PPRE2_0                       (0x1UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2_1                       (0x2UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2_2                       (0x4UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2_DIV1                    (0x0UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2_DIV2                    (0x4UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2_DIV4                    (0x5UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2_DIV8                    (0x6UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_PPRE2_DIV16                   (0x7UL << RCC_CFGR_PPRE2_Pos)
#define RCC_CFGR_RTCPRE_Pos                    (16U)
#define RCC_CFGR_RTCPRE_Msk                    (0x1FUL << RCC_CFGR_RTCPRE_Pos)
#define RCC_CFGR_RTCPRE                        RCC_CFGR_RTCPRE_Msk
#define RCC_CFGR_RTCPRE_0                      (0x1UL << RCC_CFGR_RTCPRE_Pos)
#define RCC_CFGR_RTCPRE_1                      (0x2UL << RCC_CFGR_RTCPRE_Pos)
#define RCC_CFGR_RTCPRE_2                      (0x4UL << RCC_CFGR_RTCPRE_Pos)
#define RCC_CFGR_RTCPRE_3                      (0x8UL << RCC_CFGR_RTCPRE_Pos)
#define RCC_CFGR_RTCPRE_4                      (0x10UL << RCC_CFGR_RTCPRE_Pos)
#define RCC_CFGR_MCO1_Pos                      (21U)
#define RCC_CFGR_MCO1_Msk                      (0x3UL << RCC_CFGR_MCO1_Pos)
#define RCC_CFGR_MCO1                          RCC_CFGR_MCO1_Msk
#define RCC_CFGR_MCO1_0                        (0x1UL << RCC_CFGR_MCO1_Pos)
#define RCC_CFGR_MCO1_1                        (0x2UL << RCC_CFGR_MCO1_Pos)
#define RCC_CFGR_I2SSRC_Pos                    (23U)
#define RCC_CFGR_I2SSRC_Msk                    (0x1UL << RCC_CFGR_I2SSRC_Pos)
#define RCC_CFGR_I2SSRC                        RCC_CFGR_I2SSRC_Msk
#define RCC_CFGR_MCO1PRE_Pos                   (24U)
#define RCC_CFGR_MCO1PRE_Msk                   (0x7UL << RCC_CFGR_MCO1PRE_Pos)
#define RCC_CFGR_MCO1PRE                       RCC_CFGR_MCO1PRE_Msk
#define RCC_CFGR_MCO1PRE_0                     (0x1UL << RCC_CFGR_MCO1PRE_Pos)
#define RCC_CFGR_MCO1PRE_1                     (0x2UL << RCC_CFGR_MCO1PRE_Pos)
#define RCC_CFGR_MCO1PRE_2                     (0x4UL << RCC_CFGR_MCO1PRE_Pos)
#define RCC_CFGR_MCO2PRE_Pos                   (27U)
#define RCC_CFGR_MCO2PRE_Msk                   (0x7UL << RCC_CFGR_MCO2PRE_Pos)
#define RCC_CFGR_MCO2PRE                       RCC_CFGR_MCO2PRE_Msk
#define RCC_CFGR_MCO2PRE_0                     (0x1UL << RCC_CFGR_MCO2PRE_Pos)
#define RCC_CFGR_MCO2PRE_1                     (0x2UL << RCC_CFGR_MCO2PRE_Pos)
#define RCC_CFGR_MCO2PRE_2                     (0x4UL << RCC_CFGR_MCO2PRE_Pos)
#define RCC_CFGR_MCO2_Pos                      (30U)
#define RCC_CFGR_MCO2_Msk                      (0x3UL << RCC_CFGR_MCO2_Pos)
#define RCC_CFGR_MCO2                          RCC_CFGR_MCO2_Msk
#define RCC_CFGR_MCO2_0                        (0x1UL << RCC_CFGR_MCO2_Pos)
#define RCC_CFGR_MCO2_1                        (0x2UL << RCC_CFGR_MCO2_Pos)

// RCC CIR
#define RCC_CIR_LSIRDYF_Pos                    (0U)
#define RCC_CIR_LSIRDYF_Msk                    (0x1UL << RCC_CIR_LSIRDYF_Pos)
#define RCC_CIR_LSIRDYF                        RCC_CIR_LSIRDYF_Msk
#define RCC_CIR_LSERDYF_Pos                    (1U)
#define RCC_CIR_LSERDYF_Msk                    (0x1UL << RCC_CIR_LSERDYF_Pos)
#define RCC_CIR_LSERDYF                        RCC_CIR_LSERDYF_Msk
#define RCC_CIR_HSIRDYF_Pos                    (2U)
#define RCC_CIR_HSIRDYF_Msk                    (0x1UL << RCC_CIR_HSIRDYF_Pos)
#define RCC_CIR_HSIRDYF                        RCC_CIR_HSIRDYF_Msk
#define RCC_CIR_HSERDYF_Pos                    (3U)
#define RCC_CIR_HSERDYF_Msk                    (0x1UL << RCC_CIR_HSERDYF_Pos)
#define RCC_CIR_HSERDYF                        RCC_CIR_HSERDYF_Msk
#define RCC_CIR_PLLRDYF_Pos                    (4U)
#define RCC_CIR_PLLRDYF_Msk                    (0x1UL << RCC_CIR_PLLRDYF_Pos)
#define RCC_CIR_PLLRDYF                        RCC_CIR_PLLRDYF_Msk
#define RCC_CIR_PLLI2SRDYF_Pos                 (5U)
#define RCC_CIR_PLLI2SRDYF_Msk                 (0x1UL << RCC_CIR_PLLI2SRDYF_Pos)
#define RCC_CIR_PLLI2SRDYF                     RCC_CIR_PLLI2SRDYF_Msk
#define RCC_CIR_CSSF_Pos                       (7U)
#define RCC_CIR_CSSF_Msk                       (0x1UL << RCC_CIR_CSSF_Pos)
#define RCC_CIR_CSSF                           RCC_CIR_CSSF_Msk
#define RCC_CIR_LSIRDYIE_Pos                   (8U)
#define RCC_CIR_LSIRDYIE_Msk                   (0x1UL << RCC_CIR_LSIRDYIE_Pos)
#define RCC_CIR_LSIRDYIE                       RCC_CIR_LSIRDYIE_Msk
#define RCC_CIR_LSERDYIE_Pos                   (9U)
#define RCC_CIR_LSERDYIE_Msk                   (0x1UL << RCC_CIR_LSERDYIE_Pos)
#define RCC_CIR_LSERDYIE                       RCC_CIR_LSERDYIE_Msk
#define RCC_CIR_HSIRDYIE_Pos                   (10U)
#define RCC_CIR_HSIRDYIE_Msk                   (0x1UL << RCC_CIR_HSIRDYIE_Pos)
#define RCC_CIR_HSIRDYIE                       RCC_CIR_HSIRDYIE_Msk
#define RCC_CIR_HSERDYIE_Pos                   (11U)
#define RCC_CIR_HSERDYIE_Msk                   (0x1UL << RCC_CIR_HSERDYIE_Pos)
#define RCC_CIR_HSERDYIE                       RCC_CIR_HSERDYIE_Msk
#define RCC_CIR_PLLRDYIE_Pos                   (12U)
#define RCC_CIR_PLLRDYIE_Msk                   (0x1UL << RCC_CIR_PLLRDYIE_Pos)
#define RCC_CIR_PLLRDYIE                       RCC_CIR_PLLRDYIE_Msk
#define RCC_CIR_PLLI2SRDYIE_Pos                (13U)
#define RCC_CIR_PLLI2SRDYIE_Msk                (0x1UL << RCC_CIR_PLLI2SRDYIE_Pos)
#define RCC_CIR_PLLI2SRDYIE                    RCC_CIR_PLLI2SRDYIE_Msk
#define RCC_CIR_LSIRDYC_Pos                    (16U)
#define RCC_CIR_LSIRDYC_Msk                    (0x1UL << RCC_CIR_LSIRDYC_Pos)
#define RCC_CIR_LSIRDYC                        RCC_CIR_LSIRDYC_Msk
#define RCC_CIR_LSERDYC_Pos                    (17U)
#define RCC_CIR_LSERDYC_Msk                    (0x1UL << RCC_CIR_LSERDYC_Pos)
#define RCC_CIR_LSERDYC                        RCC_CIR_LSERDYC_Msk
#define RCC_CIR_HSIRDYC_Pos                    (18U)
#define RCC_CIR_HSIRDYC_Msk                    (0x1UL << RCC_CIR_HSIRDYC_Pos)
#define RCC_CIR_HSIRDYC                        RCC_CIR_HSIRDYC_Msk
#define RCC_CIR_HSERDYC_Pos                    (19U)
#define RCC_CIR_HSERDYC_Msk                    (0x1UL << RCC_CIR_HSERDYC_Pos)
#define RCC_CIR_HSERDYC                        RCC_CIR_HSERDYC_Msk
#define RCC_CIR_PLLRDYC_Pos                    (20U)
#define RCC_CIR_PLLRDYC_Msk                    (0x1UL << RCC_CIR_PLLRDYC_Pos)
#define RCC_CIR_PLLRDYC                        RCC_CIR_PLLRDYC_Msk
#define RCC_CIR_PLLI2SRDYC_Pos                 (21U)
#define RCC_CIR_PLLI2SRDYC_Msk                 (0x1UL << RCC_CIR_PLLI2SRDYC_Pos)
#define RCC_CIR_PLLI2SRDYC                     RCC_CIR_PLLI2SRDYC_Msk
#define RCC_CIR_CSSC_Pos                       (23U)
#define RCC_CIR_CSSC_Msk                       (0x1UL << RCC_CIR_CSSC_Pos)
#define RCC_CIR_CSSC                           RCC_CIR_CSSC_Msk

// RCC AHB1RSTR
#define RCC_AHB1RSTR_GPIOARST_Pos              (0U)
#define RCC_AHB1RSTR_GPIOARST_Msk              (0x1UL << RCC_AHB1RSTR_GPIOARST_Pos)
#define RCC_AHB1RSTR_GPIOARST                  RCC_AHB1RSTR_GPIOARST_Msk
#define RCC_AHB1RSTR_GPIOBRST_Pos              (1U)
#define RCC_AHB1RSTR_GPIOBRST_Msk              (0x1UL << RCC_AHB1RSTR_GPIOBRST_Pos)
#define RCC_AHB1RSTR_GPIOBRST                  RCC_AHB1RSTR_GPIOBRST_Msk
#define RCC_AHB1RSTR_GPIOCRST_Pos              (2U)
#define RCC_AHB1RSTR_GPIOCRST_Msk              (0x1UL << RCC_AHB1RSTR_GPIOCRST_Pos)
#define RCC_AHB1RSTR_GPIOCRST                  RCC_AHB1RSTR_GPIOCRST_Msk
#define RCC_AHB1RSTR_GPIODRST_Pos              (3U)
#define RCC_AHB1RSTR_GPIODRST_Msk              (0x1UL << RCC_AHB1RSTR_GPIODRST_Pos)
#define RCC_AHB1RSTR_GPIODRST                  RCC_AHB1RSTR_GPIODRST_Msk
#define RCC_AHB1RSTR_GPIOERST_Pos              (4U)
#define RCC_AHB1RSTR_GPIOERST_Msk              (0x1UL << RCC_AHB1RSTR_GPIOERST_Pos)
#define RCC_AHB1RSTR_GPIOERST                  RCC_AHB1RSTR_GPIOERST_Msk
#define RCC_AHB1RSTR_GPIOHRST_Pos              (7U)
#define RCC_AHB1RSTR_GPIOHRST_Msk              (0x1UL << RCC_AHB1RSTR_GPIOHRST_Pos)
#define RCC_AHB1RSTR_GPIOHRST                  RCC_AHB1RSTR_GPIOHRST_Msk
#define RCC_AHB1RSTR_CRCRST_Pos                (12U)
#define RCC_AHB1RSTR_CRCRST_Msk                (0x1UL << RCC_AHB1RSTR_CRCRST_Pos)
#define RCC_AHB1RSTR_CRCRST                    RCC_AHB1RSTR_CRCRST_Msk
#define RCC_AHB1RSTR_DMA1RST_Pos               (21U)
#define RCC_AHB1RSTR_DMA1RST_Msk               (0x1UL << RCC_AHB1RSTR_DMA1RST_Pos)
#define RCC_AHB1RSTR_DMA1RST                   RCC_AHB1RSTR_DMA1RST_Msk
#define RCC_AHB1RSTR_DMA2RST_Pos               (22U)
#define RCC_AHB1RSTR_DMA2RST_Msk               (0x1UL << RCC_AHB1RSTR_DMA2RST_Pos)
#define RCC_AHB1RSTR_DMA2RST                   RCC_AHB1RSTR_DMA2RST_Msk

// RCC AHB2RSTR
#define RCC_AHB2RSTR_OTGFSRST_Pos              (7U)
#define RCC_AHB2RSTR_OTGFSRST_Msk              (0x1UL << RCC_AHB2RSTR_OTGFSRST_Pos)
#define RCC_AHB2RSTR_OTGFSRST                  RCC_AHB2RSTR_OTGFSRST_Msk

// RCC APB1RSTR
#define RCC_APB1RSTR_TIM2RST_Pos               (0U)
#define RCC_APB1RSTR_TIM2RST_Msk               (0x1UL << RCC_APB1RSTR_TIM2RST_Pos)
#define RCC_APB1RSTR_TIM2RST                   RCC_APB1RSTR_TIM2RST_Msk
#define RCC_APB1RSTR_TIM3RST_Pos               (1U)
#define RCC_APB1RSTR_TIM3RST_Msk               (0x1UL << RCC_APB1RSTR_TIM3RST_Pos)
#define RCC_APB1RSTR_TIM3RST                   RCC_APB1RSTR_TIM3RST_Msk
#define RCC_APB1RSTR_TIM4RST_Pos               (2U)
#define RCC_APB1RSTR_TIM4RST_Msk               (0x1UL << RCC_APB1RSTR_TIM4RST_Pos)
#define RCC_APB1RSTR_TIM4RST                   RCC_APB1RSTR_TIM4RST_Msk
#define RCC_APB1RSTR_TIM5RST_Pos               (3U)
#define RCC_APB1RSTR_TIM5RST_Msk               (0x1UL << RCC_APB1RSTR_TIM5RST_Pos)
#define RCC_APB1RSTR_TIM5RST                   RCC_APB1RSTR_TIM5RST_Msk
#define RCC_APB1RSTR_WWDGRST_Pos               (11U)
#define RCC_APB1RSTR_WWDGRST_Msk               (0x1UL << RCC_APB1RSTR_WWDGRST_Pos)
#define RCC_APB1RSTR_WWDGRST                   RCC_APB1RSTR_WWDGRST_Msk
#define RCC_APB1RSTR_SPI2RST_Pos               (14U)
#define RCC_APB1RSTR_SPI2RST_Msk               (0x1UL << RCC_APB1RSTR_SPI2RST_Pos)
#define RCC_APB1RSTR_SPI2RST                   RCC_APB1RSTR_SPI2RST_Msk
#define RCC_APB1RSTR_SPI3RST_Pos               (15U)
#define RCC_APB1RSTR_SPI3RST_Msk               (0x1UL << RCC_APB1RSTR_SPI3RST_Pos)
#define RCC_APB1RSTR_SPI3RST                   RCC_APB1RSTR_SPI3RST_Msk
#define RCC_APB1RSTR_USART2RST_Pos             (17U)
#define RCC_APB1RSTR_USART2RST_Msk             (0x1UL << RCC_APB1RSTR_USART2RST_Pos)
#define RCC_APB1RSTR_USART2RST                 RCC_APB1RSTR_USART2RST_Msk
#define RCC_APB1RSTR_I2C1RST_Pos               (21U)
#define RCC_APB1RSTR_I2C1RST_Msk               (0x1UL << RCC_APB1RSTR_I2C1RST_Pos)
#define RCC_APB1RSTR_I2C1RST                   RCC_APB1RSTR_I2C1RST_Msk
#define RCC_APB1RSTR_I2C2RST_Pos               (22U)
#define RCC_APB1RSTR_I2C2RST_Msk               (0x1UL << RCC_APB1RSTR_I2C2RST_Pos)
#define RCC_APB1RSTR_I2C2RST                   RCC_APB1RSTR_I2C2RST_Msk
#define RCC_APB1RSTR_I2C3RST_Pos               (23U)
#define RCC_APB1RSTR_I2C3RST_Msk               (0x1UL << RCC_APB1RSTR_I2C3RST_Pos)
#define RCC_APB1RSTR_I2C3RST                   RCC_APB1RSTR_I2C3RST_Msk
#define RCC_APB1RSTR_PWRRST_Pos                (28U)
#define RCC_APB1RSTR_PWRRST_Msk                (0x1UL << RCC_APB1RSTR_PWRRST_Pos)
#define RCC_APB1RSTR_PWRRST                    RCC_APB1RSTR_PWRRST_Msk

// RCC APB2RSTR
#define RCC_APB2RSTR_TIM1RST_Pos               (0U)
#define RCC_APB2RSTR_TIM1RST_Msk               (0x1UL << RCC_APB2RSTR_TIM1RST_Pos)
#define RCC_APB2RSTR_TIM1RST                   RCC_APB2RSTR_TIM1RST_Msk
#define RCC_APB2RSTR_USART1RST_Pos             (4U)
#define RCC_APB2RSTR_USART1RST_Msk             (0x1UL << RCC_APB2RSTR_USART1RST_Pos)
#define RCC_APB2RSTR_USART1RST                 RCC_APB2RSTR_USART1RST_Msk
#define RCC_APB2RSTR_USART6RST_Pos             (5U)
#define RCC_APB2RSTR_USART6RST_Msk             (0x1UL << RCC_APB2RSTR_USART6RST_Pos)
#define RCC_APB2RSTR_USART6RST                 RCC_APB2RSTR_USART6RST_Msk
#define RCC_APB2RSTR_ADC1RST_Pos               (8U)
#define RCC_APB2RSTR_ADC1RST_Msk               (0x1UL << RCC_APB2RSTR_ADC1RST_Pos)
#define RCC_APB2RSTR_ADC1RST                   RCC_APB2RSTR_ADC1RST_Msk
#define RCC_APB2RSTR_SDIORST_Pos               (11U)
#define RCC_APB2RSTR_SDIORST_Msk               (0x1UL << RCC_APB2RSTR_SDIORST_Pos)
#define RCC_APB2RSTR_SDIORST                   RCC_APB2RSTR_SDIORST_Msk
#define RCC_APB2RSTR_SPI1RST_Pos               (12U)
#define RCC_APB2RSTR_SPI1RST_Msk               (0x1UL << RCC_APB2RSTR_SPI1RST_Pos)
#define RCC_APB2RSTR_SPI1RST                   RCC_APB2RSTR_SPI1RST_Msk
#define RCC_APB2RSTR_SPI4RST_Pos               (13U)
#define RCC_APB2RSTR_SPI4RST_Msk               (0x1UL << RCC_APB2RSTR_SPI4RST_Pos)
#define RCC_APB2RSTR_SPI4RST                   RCC_APB2RSTR_SPI4RST_Msk
#define RCC_APB2RSTR_SYSCFGRST_Pos             (14U)
#define RCC_APB2RSTR_SYSCFGRST_Msk             (0x1UL << RCC_APB2RSTR_SYSCFGRST_Pos)
#define RCC_APB2RSTR_SYSCFGRST                 RCC_APB2RSTR_SYSCFGRST_Msk
#define RCC_APB2RSTR_TIM9RST_Pos               (16U)
#define RCC_APB2RSTR_TIM9RST_Msk               (0x1UL << RCC_APB2RSTR_TIM9RST_Pos)
#define RCC_APB2RSTR_TIM9RST                   RCC_APB2RSTR_TIM9RST_Msk
#define RCC_APB2RSTR_TIM10RST_Pos              (17U)
#define RCC_APB2RSTR_TIM10RST_Msk              (0x1UL << RCC_APB2RSTR_TIM10RST_Pos)
#define RCC_APB2RSTR_TIM10RST                  RCC_APB2RSTR_TIM10RST_Msk
#define RCC_APB2RSTR_TIM11RST_Pos              (18U)
#define RCC_APB2RSTR_TIM11RST_Msk              (0x1UL << RCC_APB2RSTR_TIM11RST_Pos)
#define RCC_APB2RSTR_TIM11RST                  RCC_APB2RSTR_TIM11RST_Msk
#define RCC_APB2RSTR_SPI5RST_Pos               (20U)
#define RCC_APB2RSTR_SPI5RST_Msk               (0x1UL << RCC_APB2RSTR_SPI5RST_Pos)
#define RCC_APB2RSTR_SPI5RST                   RCC_APB2RSTR_SPI5RST_Msk

// RCC AHB1ENR
#define RCC_AHB1ENR_GPIOAEN_Pos                (0U)
#define RCC_AHB1ENR_GPIOAEN_Msk                (0x1UL << RCC_AHB1ENR_GPIOAEN_Pos)
#define RCC_AHB1ENR_GPIOAEN                    RCC_AHB1ENR_GPIOAEN_Msk
#define RCC_AHB1ENR_GPIOBEN_Pos                (1U)
#define RCC_AHB1ENR_GPIOBEN_Msk                (0x1UL << RCC_AHB1ENR_GPIOBEN_Pos)
#define RCC_AHB1ENR_GPIOBEN                    RCC_AHB1ENR_GPIOBEN_Msk
#define RCC_AHB1ENR_GPIOCEN_Pos                (2U)
#define RCC_AHB1ENR_GPIOCEN_Msk                (0x1UL << RCC_AHB1ENR_GPIOCEN_Pos)
#define RCC_AHB1ENR_GPIOCEN                    RCC_AHB1ENR_GPIOCEN_Msk
#define RCC_AHB1ENR_GPIODEN_Pos                (3U)
#define RCC_AHB1ENR_GPIODEN_Msk                (0x1UL << RCC_AHB1ENR_GPIODEN_Pos)
#define RCC_AHB1ENR_GPIODEN                    RCC_AHB1ENR_GPIODEN_Msk
#define RCC_AHB1ENR_GPIOEEN_Pos                (4U)
#define RCC_AHB1ENR_GPIOEEN_Msk                (0x1UL << RCC_AHB1ENR_GPIOEEN_Pos)
#define RCC_AHB1ENR_GPIOEEN                    RCC_AHB1ENR_GPIOEEN_Msk
#define RCC_AHB1ENR_GPIOHEN_Pos                (7U)
#define RCC_AHB1ENR_GPIOHEN_Msk                (0x1UL << RCC_AHB1ENR_GPIOHEN_Pos)
#define RCC_AHB1ENR_GPIOHEN                    RCC_AHB1ENR_GPIOHEN_Msk
#define RCC_AHB1ENR_CRCEN_Pos                  (12U)
#define RCC_AHB1ENR_CRCEN_Msk                  (0x1UL << RCC_AHB1ENR_CRCEN_Pos)
#define RCC_AHB1ENR_CRCEN                      RCC_AHB1ENR_CRCEN_Msk
#define RCC_AHB1ENR_DMA1EN_Pos                 (21U)
#define RCC_AHB1ENR_DMA1EN_Msk                 (0x1UL << RCC_AHB1ENR_DMA1EN_Pos)
#define RCC_AHB1ENR_DMA1EN                     RCC_AHB1ENR_DMA1EN_Msk
#define RCC_AHB1ENR_DMA2EN_Pos                 (22U)
#define RCC_AHB1ENR_DMA2EN_Msk                 (0x1UL << RCC_AHB1ENR_DMA2EN_Pos)
#define RCC_AHB1ENR_DMA2EN                     RCC_AHB1ENR_DMA2EN_Msk

// RCC AHB2ENR
#define RCC_AHB2ENR_OTGFSEN_Pos                (7U)
#define RCC_AHB2ENR_OTGFSEN_Msk                (0x1UL << RCC_AHB2ENR_OTGFSEN_Pos)
#define RCC_AHB2ENR_OTGFSEN                    RCC_AHB2ENR_OTGFSEN_Msk

// RCC APB1ENR
#define RCC_APB1ENR_TIM2EN_Pos                 (0U)
#define RCC_APB1ENR_TIM2EN_Msk                 (0x1UL << RCC_APB1ENR_TIM2EN_Pos)
#define RCC_APB1ENR_TIM2EN                     RCC_APB1ENR_TIM2EN_Msk
#define RCC_APB1ENR_TIM3EN_Pos                 (1U)
#define RCC_APB1ENR_TIM3EN_Msk                 (0x1UL << RCC_APB1ENR_TIM3EN_Pos)
#define RCC_APB1ENR_TIM3EN                     RCC_APB1ENR_TIM3EN_Msk
#define RCC_APB1ENR_TIM4EN_Pos                 (2U)
#define RCC_APB1ENR_TIM4EN_Msk                 (0x1UL << RCC_APB1ENR_TIM4EN_Pos)
#define RCC_APB1ENR_TIM4EN                     RCC_APB1ENR_TIM4EN_Msk
#define RCC_APB1ENR_TIM5EN_Pos                 (3U)
#define RCC_APB1ENR_TIM5EN_Msk                 (0x1UL << RCC_APB1ENR_TIM5EN_Pos)
#define RCC_APB1ENR_TIM5EN                     RCC_APB1ENR_TIM5EN_Msk
#define RCC_APB1ENR_WWDGEN_Pos                 (11U)
#define RCC_APB1ENR_WWDGEN_Msk                 (0x1UL << RCC_APB1ENR_WWDGEN_Pos)
#define RCC_APB1ENR_WWDGEN                     RCC_APB1ENR_WWDGEN_Msk
#define RCC_APB1ENR_SPI2EN_Pos                 (14U)
#define RCC_APB1ENR_SPI2EN_Msk                 (0x1UL << RCC_APB1ENR_SPI2EN_Pos)
#define RCC_APB1ENR_SPI2EN                     RCC_APB1ENR_SPI2EN_Msk
#define RCC_APB1ENR_SPI3EN_Pos                 (15U)
#define RCC_APB1ENR_SPI3EN_Msk                 (0x1UL << RCC_APB1ENR_SPI3EN_Pos)
#define RCC_APB1ENR_SPI3EN                     RCC_APB1ENR_SPI3EN_Msk
#define RCC_APB1ENR_USART2EN_Pos               (17U)
#define RCC_APB1ENR_USART2EN_Msk               (0x1UL << RCC_APB1ENR_USART2EN_Pos)
#define RCC_APB1ENR_USART2EN                   RCC_APB1ENR_USART2EN_Msk
#define RCC_APB1ENR_I2C1EN_Pos                 (21U)
#define RCC_APB1ENR_I2C1EN_Msk                 (0x1UL << RCC_APB1ENR_I2C1EN_Pos)
#define RCC_APB1ENR_I2C1EN                     RCC_APB1ENR_I2C1EN_Msk
#define RCC_APB1ENR_I2C2EN_Pos                 (22U)
#define RCC_APB1ENR_I2C2EN_Msk                 (0x1UL << RCC_APB1ENR_I2C2EN_Pos)
#define RCC_APB1ENR_I2C2EN                     RCC_APB1ENR_I2C2EN_Msk
#define RCC_APB1ENR_I2C3EN_Pos                 (23U)
#define RCC_APB1ENR_I2C3EN_Msk                 (0x1UL << RCC_APB1ENR_I2C3EN_Pos)
#define RCC_APB1ENR_I2C3EN                     RCC_APB1ENR_I2C3EN_Msk
#define RCC_APB1ENR_PWREN_Pos                  (28U)
#define RCC_APB1ENR_PWREN_Msk                  (0x1UL << RCC_APB1ENR_PWREN_Pos)
#define RCC_APB1ENR_PWREN                      RCC_APB1ENR_PWREN_Msk

// RCC APB2ENR
#define RCC_APB2ENR_TIM1EN_Pos                 (0U)
#define RCC_APB2ENR_TIM1EN_Msk                 (0x1UL << RCC_APB2ENR_TIM1EN_Pos)
#define RCC_APB2ENR_TIM1EN                     RCC_APB2ENR_TIM1EN_Msk
#define RCC_APB2ENR_USART1EN_Pos               (4U)
#define RCC_APB2ENR_USART1EN_Msk               (0x1UL << RCC_APB2ENR_USART1EN_Pos)
#define RCC_APB2ENR_USART1EN                   RCC_APB2ENR_USART1EN_Msk
#define RCC_APB2ENR_USART6EN_Pos               (5U)
#define RCC_APB2ENR_USART6EN_Msk               (0x1UL << RCC_APB2ENR_USART6EN_Pos)
#define RCC_APB2ENR_USART6EN                   RCC_APB2ENR_USART6EN_Msk
#define RCC_APB2ENR_ADC1EN_Pos                 (8U)
#define RCC_APB2ENR_ADC1EN_Msk                 (0x1UL << RCC_APB2ENR_ADC1EN_Pos)
#define RCC_APB2ENR_ADC1EN                     RCC_APB2ENR_ADC1EN_Msk
#define RCC_APB2ENR_SDIOEN_Pos                 (11U)
#define RCC_APB2ENR_SDIOEN_Msk                 (0x1UL << RCC_APB2ENR_SDIOEN_Pos)
#define RCC_APB2ENR_SDIOEN                     RCC_APB2ENR_SDIOEN_Msk
#define RCC_APB2ENR_SPI1EN_Pos                 (12U)
#define RCC_APB2ENR_SPI1EN_Msk                 (0x1UL << RCC_APB2ENR_SPI1EN_Pos)
#define RCC_APB2ENR_SPI1EN                     RCC_APB2ENR_SPI1EN_Msk
#define RCC_APB2ENR_SPI4EN_Pos                 (13U)
#define RCC_APB2ENR_SPI4EN_Msk                 (0x1UL << RCC_APB2ENR_SPI4EN_Pos)
#define RCC_APB2ENR_SPI4EN                     RCC_APB2ENR_SPI4EN_Msk
#define RCC_APB2ENR_SYSCFGEN_Pos               (14U)
#define RCC_APB2ENR_SYSCFGEN_Msk               (0x1UL << RCC_APB2ENR_SYSCFGEN_Pos)
#define RCC_APB2ENR_SYSCFGEN                   RCC_APB2ENR_SYSCFGEN_Msk
#define RCC_APB2ENR_TIM9EN_Pos                 (16U)
#define RCC_APB2ENR_TIM9EN_Msk                 (0x1UL << RCC_APB2ENR_TIM9EN_Pos)
#define RCC_APB2ENR_TIM9EN                     RCC_APB2ENR_TIM9EN_Msk
#define RCC_APB2ENR_TIM10EN_Pos                (17U)
#define RCC_APB2ENR_TIM10EN_Msk                (0x1UL << RCC_APB2ENR_TIM10EN_Pos)
#define RCC_APB2ENR_TIM10EN                    RCC_APB2ENR_TIM10EN_Msk
#define RCC_APB2ENR_TIM11EN_Pos                (18U)
#define RCC_APB2ENR_TIM11EN_Msk                (0x1UL << RCC_APB2ENR_TIM11EN_Pos)
#define RCC_APB2ENR_TIM11EN                    RCC_APB2ENR_TIM11EN_Msk
#define RCC_APB2ENR_SPI5EN_Pos                 (20U)
#define RCC_APB2ENR_SPI5EN_Msk                 (0x1UL << RCC_APB2ENR_SPI5EN_Pos)
#define RCC_APB2ENR_SPI5EN                     RCC_APB2ENR_SPI5EN_Msk

// RCC AHB1LPENR
#define RCC_AHB1LPENR_GPIOALPEN_Pos            (0U)
#define RCC_AHB1LPENR_GPIOALPEN_Msk            (0x1UL << RCC_AHB1LPENR_GPIOALPEN_Pos)
#define RCC_AHB1LPENR_GPIOALPEN                RCC_AHB1LPENR_GPIOALPEN_Msk
#define RCC_AHB1LPENR_GPIOBLPEN_Pos            (1U)
#define RCC_AHB1LPENR_GPIOBLPEN_Msk            (0x1UL << RCC_AHB1LPENR_GPIOBLPEN_Pos)
#define RCC_AHB1LPENR_GPIOBLPEN                RCC_AHB1LPENR_GPIOBLPEN_Msk
#define RCC_AHB1LPENR_GPIOCLPEN_Pos            (2U)
#define RCC_AHB1LPENR_GPIOCLPEN_Msk            (0x1UL << RCC_AHB1LPENR_GPIOCLPEN_Pos)
#define RCC_AHB1LPENR_GPIOCLPEN                RCC_AHB1LPENR_GPIOCLPEN_Msk
#define RCC_AHB1LPENR_GPIODLPEN_Pos            (3U)
#define RCC_AHB1LPENR_GPIODLPEN_Msk            (0x1UL << RCC_AHB1LPENR_GPIODLPEN_Pos)
#define RCC_AHB1LPENR_GPIODLPEN                RCC_AHB1LPENR_GPIODLPEN_Msk
#define RCC_AHB1LPENR_GPIOELPEN_Pos            (4U)
#define RCC_AHB1LPENR_GPIOELPEN_Msk            (0x1UL << RCC_AHB1LPENR_GPIOELPEN_Pos)
#define RCC_AHB1LPENR_GPIOELPEN                RCC_AHB1LPENR_GPIOELPEN_Msk
#define RCC_AHB1LPENR_GPIOHLPEN_Pos            (7U)
#define RCC_AHB1LPENR_GPIOHLPEN_Msk            (0x1UL << RCC_AHB1LPENR_GPIOHLPEN_Pos)
#define RCC_AHB1LPENR_GPIOHLPEN                RCC_AHB1LPENR_GPIOHLPEN_Msk
#define RCC_AHB1LPENR_CRCLPEN_Pos              (12U)
#define RCC_AHB1LPENR_CRCLPEN_Msk              (0x1UL << RCC_AHB1LPENR_CRCLPEN_Pos)
#define RCC_AHB1LPENR_CRCLPEN                  RCC_AHB1LPENR_CRCLPEN_Msk
#define RCC_AHB1LPENR_FLITFLPEN_Pos            (15U)
#define RCC_AHB1LPENR_FLITFLPEN_Msk            (0x1UL << RCC_AHB1LPENR_FLITFLPEN_Pos)
#define RCC_AHB1LPENR_FLITFLPEN                RCC_AHB1LPENR_FLITFLPEN_Msk
#define RCC_AHB1LPENR_SRAM1LPEN_Pos            (16U)
#define RCC_AHB1LPENR_SRAM1LPEN_Msk            (0x1UL << RCC_AHB1LPENR_SRAM1LPEN_Pos)
#define RCC_AHB1LPENR_SRAM1LPEN                RCC_AHB1LPENR_SRAM1LPEN_Msk
#define RCC_AHB1LPENR_DMA1LPEN_Pos             (21U)
#define RCC_AHB1LPENR_DMA1LPEN_Msk             (0x1UL << RCC_AHB1LPENR_DMA1LPEN_Pos)
#define RCC_AHB1LPENR_DMA1LPEN                 RCC_AHB1LPENR_DMA1LPEN_Msk
#define RCC_AHB1LPENR_DMA2LPEN_Pos             (22U)
#define RCC_AHB1LPENR_DMA2LPEN_Msk             (0x1UL << RCC_AHB1LPENR_DMA2LPEN_Pos)
#define RCC_AHB1LPENR_DMA2LPEN                 RCC_AHB1LPENR_DMA2LPEN_Msk

// RCC AHB2LPENR
#define RCC_AHB2LPENR_OTGFSLPEN_Pos            (7U)
#define RCC_AHB2LPENR_OTGFSLPEN_Msk            (0x1UL << RCC_AHB2LPENR_OTGFSLPEN_Pos)
#define RCC_AHB2LPENR_OTGFSLPEN                RCC_AHB2LPENR_OTGFSLPEN_Msk

// RCC APB1LPENR
#define RCC_APB1LPENR_TIM2LPEN_Pos             (0U)
#define RCC_APB1LPENR_TIM2LPEN_Msk             (0x1UL << RCC_APB1LPENR_TIM2LPEN_Pos)
#define RCC_APB1LPENR_TIM2LPEN                 RCC_APB1LPENR_TIM2LPEN_Msk
#define RCC_APB1LPENR_TIM3LPEN_Pos             (1U)
#define RCC_APB1LPENR_TIM3LPEN_Msk             (0x1UL << RCC_APB1LPENR_TIM3LPEN_Pos)
#define RCC_APB1LPENR_TIM3LPEN                 RCC_APB1LPENR_TIM3LPEN_Msk
#define RCC_APB1LPENR_TIM4LPEN_Pos             (2U)
#define RCC_APB1LPENR_TIM4LPEN_Msk             (0x1UL << RCC_APB1LPENR_TIM4LPEN_Pos)
#define RCC_APB1LPENR_TIM4LPEN                 RCC_APB1LPENR_TIM4LPEN_Msk
#define RCC_APB1LPENR_TIM5LPEN_Pos             (3U)
#define RCC_APB1LPENR_TIM5LPEN_Msk             (0x1UL << RCC_APB1LPENR_TIM5LPEN_Pos)
#define RCC_APB1LPENR_TIM5LPEN                 RCC_APB1LPENR_TIM5LPEN_Msk
#define RCC_APB1LPENR_WWDGLPEN_Pos             (11U)
#define RCC_APB1LPENR_WWDGLPEN_Msk             (0x1UL << RCC_APB1LPENR_WWDGLPEN_Pos)
#define RCC_APB1LPENR_WWDGLPEN                 RCC_APB1LPENR_WWDGLPEN_Msk
#define RCC_APB1LPENR_SPI2LPEN_Pos             (14U)
#define RCC_APB1LPENR_SPI2LPEN_Msk             (0x1UL << RCC_APB1LPENR_SPI2LPEN_Pos)
#define RCC_APB1LPENR_SPI2LPEN                 RCC_APB1LPENR_SPI2LPEN_Msk
#define RCC_APB1LPENR_SPI3LPEN_Pos             (15U)
#define RCC_APB1LPENR_SPI3LPEN_Msk             (0x1UL << RCC_APB1LPENR_SPI3LPEN_Pos)
#define RCC_APB1LPENR_SPI3LPEN                 RCC_APB1LPENR_SPI3LPEN_Msk
#define RCC_APB1LPENR_USART2LPEN_Pos           (17U)
#define RCC_APB1LPENR_USART2LPEN_Msk           (0x1UL << RCC_APB1LPENR_USART2LPEN_Pos)
#define RCC_APB1LPENR_USART2LPEN               RCC_APB1LPENR_USART2LPEN_Msk
#define RCC_APB1LPENR_I2C1LPEN_Pos             (21U)
#define RCC_APB1LPENR_I2C1LPEN_Msk             (0x1UL << RCC_APB1LPENR_I2C1LPEN_Pos)
#define RCC_APB1LPENR_I2C1LPEN                 RCC_APB1LPENR_I2C1LPEN_Msk
#define RCC_APB1LPENR_I2C2LPEN_Pos             (22U)
#define RCC_APB1LPENR_I2C2LPEN_Msk             (0x1UL << RCC_APB1LPENR_I2C2LPEN_Pos)
#define RCC_APB1LPENR_I2C2LPEN                 RCC_APB1LPENR_I2C2LPEN_Msk
#define RCC_APB1LPENR_I2C3LPEN_Pos             (23U)
#define RCC_APB1LPENR_I2C3LPEN_Msk             (0x1UL << RCC_APB1LPENR_I2C3LPEN_Pos)
#define RCC_APB1LPENR_I2C3LPEN                 RCC_APB1LPENR_I2C3LPEN_Msk
#define RCC_APB1LPENR_PWRLPEN_Pos              (28U)
#define RCC_APB1LPENR_PWRLPEN_Msk              (0x1UL << RCC_APB1LPENR_PWRLPEN_Pos)
#define RCC_APB1LPENR_PWRLPEN                  RCC_APB1LPENR_PWRLPEN_Msk

// RCC APB2LPENR
#define RCC_APB2LPENR_TIM1LPEN_Pos             (0U)
#define RCC_APB2LPENR_TIM1LPEN_Msk             (0x1UL << RCC_APB2LPENR_TIM1LPEN_Pos)
#define RCC_APB2LPENR_TIM1LPEN                 RCC_APB2LPENR_TIM1LPEN_Msk
#define RCC_APB2LPENR_USART1LPEN_Pos           (4U)
#define RCC_APB2LPENR_USART1LPEN_Msk           (0x1UL << RCC_APB2LPENR_USART1LPEN_Pos)
#define RCC_APB2LPENR_USART1LPEN               RCC_APB2LPENR_USART1LPEN_Msk
#define RCC_APB2LPENR_USART6LPEN_Pos           (5U)
#define RCC_APB2LPENR_USART6LPEN_Msk           (0x1UL << RCC_APB2LPENR_USART6LPEN_Pos)
#define RCC_APB2LPENR_USART6LPEN               RCC_APB2LPENR_USART6LPEN_Msk
#define RCC_APB2LPENR_ADC1LPEN_Pos             (8U)
#define RCC_APB2LPENR_ADC1LPEN_Msk             (0x1UL << RCC_APB2LPENR_ADC1LPEN_Pos)
#define RCC_APB2LPENR_ADC1LPEN                 RCC_APB2LPENR_ADC1LPEN_Msk
#define RCC_APB2LPENR_SDIOLPEN_Pos             (11U)
#define RCC_APB2LPENR_SDIOLPEN_Msk             (0x1UL << RCC_APB2LPENR_SDIOLPEN_Pos)
#define RCC_APB2LPENR_SDIOLPEN                 RCC_APB2LPENR_SDIOLPEN_Msk
#define RCC_APB2LPENR_SPI1LPEN_Pos             (12U)
#define RCC_APB2LPENR_SPI1LPEN_Msk             (0x1UL << RCC_APB2LPENR_SPI1LPEN_Pos)
#define RCC_APB2LPENR_SPI1LPEN                 RCC_APB2LPENR_SPI1LPEN_Msk
#define RCC_APB2LPENR_SPI4LPEN_Pos             (13U)
#define RCC_APB2LPENR_SPI4LPEN_Msk             (0x1UL << RCC_APB2LPENR_SPI4LPEN_Pos)
#define RCC_APB2LPENR_SPI4LPEN                 RCC_APB2LPENR_SPI4LPEN_Msk
#define RCC_APB2LPENR_SYSCFGLPEN_Pos           (14U)
#define RCC_APB2LPENR_SYSCFGLPEN_Msk           (0x1UL << RCC_APB2LPENR_SYSCFGLPEN_Pos)
#define RCC_APB2LPENR_SYSCFGLPEN               RCC_APB2LPENR_SYSCFGLPEN_Msk
#define RCC_APB2LPENR_TIM9LPEN_Pos             (16U)
#define RCC_APB2LPENR_TIM9LPEN_Msk             (0x1UL << RCC_APB2LPENR_TIM9LPEN_Pos)
#define RCC_APB2LPENR_TIM9LPEN                 RCC_APB2LPENR_TIM9LPEN_Msk
#define RCC_APB2LPENR_TIM10LPEN_Pos            (17U)
#define RCC_APB2LPENR_TIM10LPEN_Msk            (0x1UL << RCC_APB2LPENR_TIM10LPEN_Pos)
#define RCC_APB2LPENR_TIM10LPEN                RCC_APB2LPENR_TIM10LPEN_Msk
#define RCC_APB2LPENR_TIM11LPEN_Pos            (18U)
#define RCC_APB2LPENR_TIM11LPEN_Msk            (0x1UL << RCC_APB2LPENR_TIM11LPEN_Pos)
#define RCC_APB2LPENR_TIM11LPEN                RCC_APB2LPENR_TIM11LPEN_Msk
#define RCC_APB2LPENR_SPI5LPEN_Pos             (20U)
#define RCC_APB2LPENR_SPI5LPEN_Msk             (0x1UL << RCC_APB2LPENR_SPI5LPEN_Pos)
#define RCC_APB2LPENR_SPI5LPEN                 RCC_APB2LPENR_SPI5LPEN_Msk
#define RCC_APB2RSTR_ADCRST                    RCC_APB2RSTR_ADC1RST
#define RCC_APB2RSTR_ADCRST_Pos                RCC_APB2RSTR_ADC1RST_Pos
#define RCC_APB2RSTR_ADCRST_Msk                RCC_APB2RSTR_ADC1RST_Msk

// RCC BDCR, write-protected until PWR_CR_DBP is set. LSEMOD: LSE drive mode (unverified)
#define RCC_BDCR_LSEON_Pos                     (0U)
#define RCC_BDCR_LSEON_Msk                     (0x1UL << RCC_BDCR_LSEON_Pos)
#define RCC_BDCR_LSEON                         RCC_BDCR_LSEON_Msk
#define RCC_BDCR_LSERDY_Pos                    (1U)
#define RCC_BDCR_LSERDY_Msk                    (0x1UL << RCC_BDCR_LSERDY_Pos)
#define RCC_BDCR_LSERDY                        RCC_BDCR_LSERDY_Msk
#define RCC_BDCR_LSEBYP_Pos                    (2U)
#define RCC_BDCR_LSEBYP_Msk                    (0x1UL << RCC_BDCR_LSEBYP_Pos)
#define RCC_BDCR_LSEBYP                        RCC_BDCR_LSEBYP_Msk
#define RCC_BDCR_LSEMOD_Pos                    (3U)
#define RCC_BDCR_LSEMOD_Msk                    (0x1UL << RCC_BDCR_LSEMOD_Pos)
#define RCC_BDCR_LSEMOD                        RCC_BDCR_LSEMOD_Msk
#define RCC_BDCR_RTCSEL_Pos                    (8U)
#define RCC_BDCR_RTCSEL_Msk                    (0x3UL << RCC_BDCR_RTCSEL_Pos)
#define RCC_BDCR_RTCSEL                        RCC_BDCR_RTCSEL_Msk
#define RCC_BDCR_RTCSEL_0                      (0x1UL << RCC_BDCR_RTCSEL_Pos)
#define RCC_BDCR_RTCSEL_1                      (0x2UL << RCC_BDCR_RTCSEL_Pos)
#define RCC_BDCR_RTCEN_Pos                     (15U)
#define RCC_BDCR_RTCEN_Msk                     (0x1UL << RCC_BDCR_RTCEN_Pos)
#define RCC_BDCR_RTCEN                         RCC_BDCR_RTCEN_Msk
#define RCC_BDCR_BDRST_Pos                     (16U)
#define RCC_BDCR_BDRST_Msk                     (0x1UL << RCC_BDCR_BDRST_Pos)
#define RCC_BDCR_BDRST                         RCC_BDCR_BDRST_Msk

// RCC CSR
#define RCC_CSR_LSION_Pos                      (0U)
#define RCC_CSR_LSION_Msk                      (0x1UL << RCC_CSR_LSION_Pos)
#define RCC_CSR_LSION                          RCC_CSR_LSION_Msk
#define RCC_CSR_LSIRDY_Pos                     (1U)
#define RCC_CSR_LSIRDY_Msk                     (0x1UL << RCC_CSR_LSIRDY_Pos)
#define RCC_CSR_LSIRDY                         RCC_CSR_LSIRDY_Msk
#define RCC_CSR_RMVF_Pos                       (24U)
#define RCC_CSR_RMVF_Msk                       (0x1UL << RCC_CSR_RMVF_Pos)
#define RCC_CSR_RMVF                           RCC_CSR_RMVF_Msk
#define RCC_CSR_BORRSTF_Pos                    (25U)
#define RCC_CSR_BORRSTF_Msk                    (0x1UL << RCC_CSR_BORRSTF_Pos)
#define RCC_CSR_BORRSTF                        RCC_CSR_BORRSTF_Msk
#define RCC_CSR_PINRSTF_Pos                    (26U)
#define RCC_CSR_PINRSTF_Msk                    (0x1UL << RCC_CSR_PINRSTF_Pos)
#define RCC_CSR_PINRSTF                        RCC_CSR_PINRSTF_Msk
#define RCC_CSR_PORRSTF_Pos                    (27U)
#define RCC_CSR_PORRSTF_Msk                    (0x1UL << RCC_CSR_PORRSTF_Pos)
#define RCC_CSR_PORRSTF                        RCC_CSR_PORRSTF_Msk
#define RCC_CSR_SFTRSTF_Pos                    (28U)
#define RCC_CSR_SFTRSTF_Msk                    (0x1UL << RCC_CSR_SFTRSTF_Pos)
#define RCC_CSR_SFTRSTF                        RCC_CSR_SFTRSTF_Msk
#define RCC_CSR_IWDGRSTF_Pos                   (29U)
#define RCC_CSR_IWDGRSTF_Msk                   (0x1UL << RCC_CSR_IWDGRSTF_Pos)
#define RCC_CSR_IWDGRSTF                       RCC_CSR_IWDGRSTF_Msk
#define RCC_CSR_WWDGRSTF_Pos                   (30U)
#define RCC_CSR_WWDGRSTF_Msk                   (0x1UL << RCC_CSR_WWDGRSTF_Pos)
#define RCC_CSR_WWDGRSTF                       RCC_CSR_WWDGRSTF_Msk
#define RCC_CSR_LPWRRSTF_Pos                   (31U)
#define RCC_CSR_LPWRRSTF_Msk                   (0x1UL << RCC_CSR_LPWRRSTF_Pos)
#define RCC_CSR_LPWRRSTF                       RCC_CSR_LPWRRSTF_Msk

// RCC SSCGR
#define RCC_SSCGR_MODPER_Pos                   (0U)
#define RCC_SSCGR_MODPER_Msk                   (0x1FFFUL << RCC_SSCGR_MODPER_Pos)
#define RCC_SSCGR_MODPER                       RCC_SSCGR_MODPER_Msk
#define RCC_SSCGR_INCSTEP_Pos                  (13U)
#define RCC_SSCGR_INCSTEP_Msk                  (0x7FFFUL << RCC_SSCGR_INCSTEP_Pos)
#define RCC_SSCGR_INCSTEP                      RCC_SSCGR_INCSTEP_Msk
#define RCC_SSCGR_SPREADSEL_Pos                (30U)
#define RCC_SSCGR_SPREADSEL_Msk                (0x1UL << RCC_SSCGR_SPREADSEL_Pos)
#define RCC_SSCGR_SPREADSEL                    RCC_SSCGR_SPREADSEL_Msk
#define RCC_SSCGR_SSCGEN_Pos                   (31U)
#define RCC_SSCGR_SSCGEN_Msk                   (0x1UL << RCC_SSCGR_SSCGEN_Pos)
#define RCC_SSCGR_SSCGEN                       RCC_SSCGR_SSCGEN_Msk

// RCC PLLI2SCFGR
#define RCC_PLLI2SCFGR_PLLI2SM_Pos             (0U)
#define RCC_PLLI2SCFGR_PLLI2SM_Msk             (0x3FUL << RCC_PLLI2SCFGR_PLLI2SM_Pos)
#define RCC_PLLI2SCFGR_PLLI2SM                 RCC_PLLI2SCFGR_PLLI2SM_Msk
#define RCC_PLLI2SCFGR_PLLI2SM_0               (0x1UL << RCC_PLLI2SCFGR_PLLI2SM_Pos)
#define RCC_PLLI2SCFGR_PLLI2SM_1               (0x2UL << RCC_PLLI2SCFGR_PLLI2SM_Pos)
#define RCC_PLLI2SCFGR_PLLI2SM_2               (0x4UL << RCC_PLLI2SCFGR_PLLI2SM_Pos)
#define RCC_PLLI2SCFGR_PLLI2SM_3               (0x8UL << RCC_PLLI2SCFGR_PLLI2SM_Pos)
#define RCC_PLLI2SCFGR_PLLI2SM_4               (0x10UL << RCC_PLLI2SCFGR_PLLI2SM_Pos)
#define RCC_PLLI2SCFGR_PLLI2SM_5               (0x20UL << RCC_PLLI2SCFGR_PLLI2SM_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_Pos             (6U)
#define RCC_PLLI2SCFGR_PLLI2SN_Msk             (0x1FFUL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN                 RCC_PLLI2SCFGR_PLLI2SN_Msk
#define RCC_PLLI2SCFGR_PLLI2SN_0               (0x1UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_1               (0x2UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_2               (0x4UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_3               (0x8UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_4               (0x10UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_5               (0x20UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_6               (0x40UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_7               (0x80UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SN_8               (0x100UL << RCC_PLLI2SCFGR_PLLI2SN_Pos)
#define RCC_PLLI2SCFGR_PLLI2SR_Pos             (28U)
#define RCC_PLLI2SCFGR_PLLI2SR_Msk             (0x7UL << RCC_PLLI2SCFGR_PLLI2SR_Pos)
#define RCC_PLLI2SCFGR_PLLI2SR                 RCC_PLLI2SCFGR_PLLI2SR_Msk
#define RCC_PLLI2SCFGR_PLLI2SR_0               (0x1UL << RCC_PLLI2SCFGR_PLLI2SR_Pos)
#define RCC_PLLI2SCFGR_PLLI2SR_1               (0x2UL << RCC_PLLI2SCFGR_PLLI2SR_Pos)
#define RCC_PLLI2SCFGR_PLLI2SR_2               (0x4UL << RCC_PLLI2SCFGR_PLLI2SR_Pos)

// RCC DCKCFGR
#define RCC_DCKCFGR_TIMPRE_Pos                 (24U)
#define RCC_DCKCFGR_TIMPRE_Msk                 (0x1UL << RCC_DCKCFGR_TIMPRE_Pos)
#define RCC_DCKCFGR_TIMPRE                     RCC_DCKCFGR_TIMPRE_Msk

// RTC TR (fields below cover TR, DR, CR, ISR, PRER, WUTR, ALRMAR, WPR, SSR only)
#define RTC_TR_SU_Pos                          (0U)
#define RTC_TR_SU_Msk                          (0xFUL << RTC_TR_SU_Pos)
#define RTC_TR_SU                              RTC_TR_SU_Msk
#define RTC_TR_SU_0                            (0x1UL << RTC_TR_SU_Pos)
#define RTC_TR_SU_1                            (0x2UL << RTC_TR_SU_Pos)
#define RTC_TR_SU_2                            (0x4UL << RTC_TR_SU_Pos)
#define RTC_TR_SU_3                            (0x8UL << RTC_TR_SU_Pos)
#define RTC_TR_ST_Pos                          (4U)
#define RTC_TR_ST_Msk                          (0x7UL << RTC_TR_ST_Pos)
#define RTC_TR_ST                              RTC_TR_ST_Msk
#define RTC_TR_ST_0                            (0x1UL << RTC_TR_ST_Pos)
#define RTC_TR_ST_1                            (0x2UL << RTC_TR_ST_Pos)
#define RTC_TR_ST_2                            (0x4UL << RTC_TR_ST_Pos)
#define RTC_TR_MNU_Pos                         (8U)
#define RTC_TR_MNU_Msk                         (0xFUL << RTC_TR_MNU_Pos)
#define RTC_TR_MNU                             RTC_TR_MNU_Msk
#define RTC_TR_MNU_0                           (0x1UL << RTC_TR_MNU_Pos)
#define RTC_TR_MNU_1                           (0x2UL << RTC_TR_MNU_Pos)
#define RTC_TR_MNU_2                           (0x4UL << RTC_TR_MNU_Pos)
#define RTC_TR_MNU_3                           (0x8UL << RTC_TR_MNU_Pos)
#define RTC_TR_MNT_Pos                         (12U)
#define RTC_TR_MNT_Msk                         (0x7UL << RTC_TR_MNT_Pos)
#define RTC_TR_MNT                             RTC_TR_MNT_Msk
#define RTC_TR_MNT_0                           (0x1UL << RTC_TR_MNT_Pos)
#define RTC_TR_MNT_1                           (0x2UL << RTC_TR_MNT_Pos)
#define RTC_TR_MNT_2                           (0x4UL << RTC_TR_MNT_Pos)
#define RTC_TR_HU_Pos                          (16U)
#define RTC_TR_HU_Msk                          (0xFUL << RTC_TR_HU_Pos)
#define RTC_TR_HU                              RTC_TR_HU_Msk
#define RTC_TR_HU_0                            (0x1UL << RTC_TR_HU_Pos)
#define RTC_TR_HU_1                            (0x2UL << RTC_TR_HU_Pos)
#define RTC_TR_HU_2                            (0x4UL << RTC_TR_HU_Pos)
#define RTC_TR_HU_3                            (0x8UL << RTC_TR_HU_Pos)
#define RTC_TR_HT_Pos                          (20U)
#define RTC_TR_HT_Msk                          (0x3UL << RTC_TR_HT_Pos)
#define RTC_TR_HT                              RTC_TR_HT_Msk
#define RTC_TR_HT_0                            (0x1UL << RTC_TR_HT_Pos)
#define RTC_TR_HT_1                            (0x2UL << RTC_TR_HT_Pos)
#define RTC_TR_PM_Pos                          (22U)
#define RTC_TR_PM_Msk                          (0x1UL << RTC_TR_PM_Pos)
#define RTC_TR_PM                              RTC_TR_PM_Msk

// RTC DR
#define RTC_DR_DU_Pos                          (0U)
#define RTC_DR_DU_Msk                          (0xFUL << RTC_DR_DU_Pos)
#define RTC_DR_DU                              RTC_DR_DU_Msk
#define RTC_DR_DU_0                            (0x1UL << RTC_DR_DU_Pos)
#define RTC_DR_DU_1                            (0x2UL << RTC_DR_DU_Pos)
#define RTC_DR_DU_2                            (0x4UL << RTC_DR_DU_Pos)
#define RTC_DR_DU_3                            (0x8UL << RTC_DR_DU_Pos)
#define RTC_DR_DT_Pos                          (4U)
#define RTC_DR_DT_Msk                          (0x3UL << RTC_DR_DT_Pos)
#define RTC_DR_DT                              RTC_DR_DT_Msk
#define RTC_DR_DT_0                            (0x1UL << RTC_DR_DT_Pos)
#define RTC_DR_DT_1                            (0x2UL << RTC_DR_DT_Pos)
#define RTC_DR_MU_Pos                          (8U)
#define RTC_DR_MU_Msk                          (0xFUL << RTC_DR_MU_Pos)
#define RTC_DR_MU                              RTC_DR_MU_Msk
#define RTC_DR_MU_0                            (0x1UL << RTC_DR_MU_Pos)
#define RTC_DR_MU_1                            (0x2UL << RTC_DR_MU_Pos)
#define RTC_DR_MU_2                            (0x4UL << RTC_DR_MU_Pos)
#define RTC_DR_MU_3                            (0x8UL << RTC_DR_MU_Pos)
#define RTC_DR_MT_Pos                          (12U)
#define RTC_DR_MT_Msk                          (0x1UL << RTC_DR_MT_Pos)
#define RTC_DR_MT                              RTC_DR_MT_Msk
#define RTC_DR_WDU_Pos                         (13U)
#define RTC_DR_WDU_Msk                         (0x7UL << RTC_DR_WDU_Pos)
#define RTC_DR_WDU                             RTC_DR_WDU_Msk
#define RTC_DR_WDU_0                           (0x1UL << RTC_DR_WDU_Pos)
#define RTC_DR_WDU_1                           (0x2UL << RTC_DR_WDU_Pos)
#define RTC_DR_WDU_2                           (0x4UL << RTC_DR_WDU_Pos)
#define RTC_DR_YU_Pos                          (16U)
#define RTC_DR_YU_Msk                          (0xFUL << RTC_DR_YU_Pos)
#define RTC_DR_YU                              RTC_DR_YU_Msk
#define RTC_DR_YU_0                            (0x1UL << RTC_DR_YU_Pos)
#define RTC_DR_YU_1                            (0x2UL << RTC_DR_YU_Pos)
#define RTC_DR_YU_2                            (0x4UL << RTC_DR_YU_Pos)
#define RTC_DR_YU_3                            (0x8UL << RTC_DR_YU_Pos)
#define RTC_DR_YT_Pos                          (20U)
#define RTC_DR_YT_Msk                          (0xFUL << RTC_DR_YT_Pos)
#define RTC_DR_YT                              RTC_DR_YT_Msk
#define RTC_DR_YT_0                            (0x1UL << RTC_DR_YT_Pos)
#define RTC_DR_YT_1                            (0x2UL << RTC_DR_YT_Pos)
#define RTC_DR_YT_2                            (0x4UL << RTC_DR_YT_Pos)
#define RTC_DR_YT_3                            (0x8UL << RTC_DR_YT_Pos)

// RTC CR
#define RTC_CR_WUCKSEL_Pos                     (0U)
#define RTC_CR_WUCKSEL_Msk                     (0x7UL << RTC_CR_WUCKSEL_Pos)
#define RTC_CR_WUCKSEL                         RTC_CR_WUCKSEL_Msk
#define RTC_CR_WUCKSEL_0                       (0x1UL << RTC_CR_WUCKSEL_Pos)
#define RTC_CR_WUCKSEL_1                       (0x2UL << RTC_CR_WUCKSEL_Pos)
#define RTC_CR_WUCKSEL_2                       (0x4UL << RTC_CR_WUCKSEL_Pos)
#define RTC_CR_TSEDGE_Pos                      (3U)
#define RTC_CR_TSEDGE_Msk                      (0x1UL << RTC_CR_TSEDGE_Pos)
#define RTC_CR_TSEDGE                          RTC_CR_TSEDGE_Msk
#define RTC_CR_REFCKON_Pos                     (4U)
#define RTC_CR_REFCKON_Msk                     (0x1UL << RTC_CR_REFCKON_Pos)
#define RTC_CR_REFCKON                         RTC_CR_REFCKON_Msk
#define RTC_CR_BYPSHAD_Pos                     (5U)
#define RTC_CR_BYPSHAD_Msk                     (0x1UL << RTC_CR_BYPSHAD_Pos)
#define RTC_CR_BYPSHAD                         RTC_CR_BYPSHAD_Msk
#define RTC_CR_FMT_Pos                         (6U)
#define RTC_CR_FMT_Msk                         (0x1UL << RTC_CR_FMT_Pos)
#define RTC_CR_FMT                             RTC_CR_FMT_Msk
#define RTC_CR_DCE_Pos                         (7U)
#define RTC_CR_DCE_Msk                         (0x1UL << RTC_CR_DCE_Pos)
#define RTC_CR_DCE                             RTC_CR_DCE_Msk
#define RTC_CR_ALRAE_Pos                       (8U)
#define RTC_CR_ALRAE_Msk                       (0x1UL << RTC_CR_ALRAE_Pos)
#define RTC_CR_ALRAE                           RTC_CR_ALRAE_Msk
#define RTC_CR_ALRBE_Pos                       (9U)
#define RTC_CR_ALRBE_Msk                       (0x1UL << RTC_CR_ALRBE_Pos)
#define RTC_CR_ALRBE                           RTC_CR_ALRBE_Msk
#define RTC_CR_WUTE_Pos                        (10U)
#define RTC_CR_WUTE_Msk                        (0x1UL << RTC_CR_WUTE_Pos)
#define RTC_CR_WUTE                            RTC_CR_WUTE_Msk
#define RTC_CR_TSE_Pos                         (11U)
#define RTC_CR_TSE_Msk                         (0x1UL << RTC_CR_TSE_Pos)
#define RTC_CR_TSE                             RTC_CR_TSE_Msk
#define RTC_CR_ALRAIE_Pos                      (12U)
#define RTC_CR_ALRAIE_Msk                      (0x1UL << RTC_CR_ALRAIE_Pos)
#define RTC_CR_ALRAIE                          RTC_CR_ALRAIE_Msk
#define RTC_CR_ALRBIE_Pos                      (13U)
#define RTC_CR_ALRBIE_Msk                      (0x1UL << RTC_CR_ALRBIE_Pos)
#define RTC_CR_ALRBIE                          RTC_CR_ALRBIE_Msk
#define RTC_CR_WUTIE_Pos                       (14U)
#define RTC_CR_WUTIE_Msk                       (0x1UL << RTC_CR_WUTIE_Pos)
#define RTC_CR_WUTIE                           RTC_CR_WUTIE_Msk
#define RTC_CR_TSIE_Pos                        (15U)
#define RTC_CR_TSIE_Msk                        (0x1UL << RTC_CR_TSIE_Pos)
#define RTC_CR_TSIE                            RTC_CR_TSIE_Msk
#define RTC_CR_ADD1H_Pos                       (16U)
#define RTC_CR_ADD1H_Msk                       (0x1UL << RTC_CR_ADD1H_Pos)
#define RTC_CR_ADD1H                           RTC_CR_ADD1H_Msk
#define RTC_CR_SUB1H_Pos                       (17U)
#define RTC_CR_SUB1H_Msk                       (0x1UL << RTC_CR_SUB1H_Pos)
#define RTC_CR_SUB1H                           RTC_CR_SUB1H_Msk
#define RTC_CR_BCK_Pos                         (18U)
#define RTC_CR_BCK_Msk                         (0x1UL << RTC_CR_BCK_Pos)
#define RTC_CR_BCK                             RTC_CR_BCK_Msk
#define RTC_CR_COSEL_Pos                       (19U)
#define RTC_CR_COSEL_Msk                       (0x1UL << RTC_CR_COSEL_Pos)
#define RTC_CR_COSEL                           RTC_CR_COSEL_Msk
#define RTC_CR_POL_Pos                         (20U)
#define RTC_CR_POL_Msk                         (0x1UL << RTC_CR_POL_Pos)
#define RTC_CR_POL                             RTC_CR_POL_Msk
#define RTC_CR_OSEL_Pos                        (21U)
#define RTC_CR_OSEL_Msk                        (0x3UL << RTC_CR_OSEL_Pos)
#define RTC_CR_OSEL                            RTC_CR_OSEL_Msk
#define RTC_CR_OSEL_0                          (0x1UL << RTC_CR_OSEL_Pos)
#define RTC_CR_OSEL_1                          (0x2UL << RTC_CR_OSEL_Pos)
#define RTC_CR_COE_Pos                         (23U)
#define RTC_CR_COE_Msk                         (0x1UL << RTC_CR_COE_Pos)
#define RTC_CR_COE                             RTC_CR_COE_Msk

// RTC ISR
#define RTC_ISR_ALRAWF_Pos                     (0U)
#define RTC_ISR_ALRAWF_Msk                     (0x1UL << RTC_ISR_ALRAWF_Pos)
#define RTC_ISR_ALRAWF                         RTC_ISR_ALRAWF_Msk
#define RTC_ISR_ALRBWF_Pos                     (1U)
#define RTC_ISR_ALRBWF_Msk                     (0x1UL << RTC_ISR_ALRBWF_Pos)
#define RTC_ISR_ALRBWF                         RTC_ISR_ALRBWF_Msk
#define RTC_ISR_WUTWF_Pos                      (2U)
#define RTC_ISR_WUTWF_Msk                      (0x1UL << RTC_ISR_WUTWF_Pos)
#define RTC_ISR_WUTWF                          RTC_ISR_WUTWF_Msk
#define RTC_ISR_SHPF_Pos                       (3U)
#define RTC_ISR_SHPF_Msk                       (0x1UL << RTC_ISR_SHPF_Pos)
#define RTC_ISR_SHPF                           RTC_ISR_SHPF_Msk
#define RTC_ISR_INITS_Pos                      (4U)
#define RTC_ISR_INITS_Msk                      (0x1UL << RTC_ISR_INITS_Pos)
#define RTC_ISR_INITS                          RTC_ISR_INITS_Msk
#define RTC_ISR_RSF_Pos                        (5U)
#define RTC_ISR_RSF_Msk                        (0x1UL << RTC_ISR_RSF_Pos)
#define RTC_ISR_RSF                            RTC_ISR_RSF_Msk
#define RTC_ISR_INITF_Pos                      (6U)
#define RTC_ISR_INITF_Msk                      (0x1UL << RTC_ISR_INITF_Pos)
#define RTC_ISR_INITF                          RTC_ISR_INITF_Msk
#define RTC_ISR_INIT_Pos                       (7U)
#define RTC_ISR_INIT_Msk                       (0x1UL << RTC_ISR_INIT_Pos)
#define RTC_ISR_INIT                           RTC_ISR_INIT_Msk
#define RTC_ISR_ALRAF_Pos                      (8U)
#define RTC_ISR_ALRAF_Msk                      (0x1UL << RTC_ISR_ALRAF_Pos)
#define RTC_ISR_ALRAF                          RTC_ISR_ALRAF_Msk
#define RTC_ISR_ALRBF_Pos                      (9U)
#define RTC_ISR_ALRBF_Msk                      (0x1UL << RTC_ISR_ALRBF_Pos)
#define RTC_ISR_ALRBF                          RTC_ISR_ALRBF_Msk
#define RTC_ISR_WUTF_Pos                       (10U)
#define RTC_ISR_WUTF_Msk                       (0x1UL << RTC_ISR_WUTF_Pos)
#define RTC_ISR_WUTF                           RTC_ISR_WUTF_Msk
#define RTC_ISR_TSF_Pos                        (11U)
#define RTC_ISR_TSF_Msk                        (0x1UL << RTC_ISR_TSF_Pos)
#define RTC_ISR_TSF                            RTC_ISR_TSF_Msk
#define RTC_ISR_TSOVF_Pos                      (12U)
#define RTC_ISR_TSOVF_Msk                      (0x1UL << RTC_ISR_TSOVF_Pos)
#define RTC_ISR_TSOVF                          RTC_ISR_TSOVF_Msk
#define RTC_ISR_TAMP1F_Pos                     (13U)
#define RTC_ISR_TAMP1F_Msk                     (0x1UL << RTC_ISR_TAMP1F_Pos)
#define RTC_ISR_TAMP1F                         RTC_ISR_TAMP1F_Msk
#define RTC_ISR_TAMP2F_Pos                     (14U)
#define RTC_ISR_TAMP2F_Msk                     (0x1UL << RTC_ISR_TAMP2F_Pos)
#define RTC_ISR_TAMP2F                         RTC_ISR_TAMP2F_Msk
#define RTC_ISR_RECALPF_Pos                    (16U)
#define RTC_ISR_RECALPF_Msk                    (0x1UL << RTC_ISR_RECALPF_Pos)
#define RTC_ISR_RECALPF                        RTC_ISR_RECALPF_Msk

// RTC PRER
#define RTC_PRER_PREDIV_S_Pos                  (0U)
#define RTC_PRER_PREDIV_S_Msk                  (0x7FFFUL << RTC_PRER_PREDIV_S_Pos)
#define RTC_PRER_PREDIV_S                      RTC_PRER_PREDIV_S_Msk
#define RTC_PRER_PREDIV_A_Pos                  (16U)
#define RTC_PRER_PREDIV_A_Msk                  (0x7FUL << RTC_PRER_PREDIV_A_Pos)
#define RTC_PRER_PREDIV_A                      RTC_PRER_PREDIV_A_Msk
#define RTC_PRER_PREDIV_A_0                    (0x1UL << RTC_PRER_PREDIV_A_Pos)
#define RTC_PRER_PREDIV_A_1                    (0x2UL << RTC_PRER_PREDIV_A_Pos)
#define RTC_PRER_PREDIV_A_2                    (0x4UL << RTC_PRER_PREDIV_A_Pos)
#define RTC_PRER_PREDIV_A_3                    (0x8UL << RTC_PRER_PREDIV_A_Pos)
#define RTC_PRER_PREDIV_A_4                    (0x10UL << RTC_PRER_PREDIV_A_Pos)
#define RTC_PRER_PREDIV_A_5                    (0x20UL << RTC_PRER_PREDIV_A_Pos)
#define RTC_PRER_PREDIV_A_6                    (0x40UL << RTC_PRER_PREDIV_A_Pos)

// RTC WUTR
#define RTC_WUTR_WUT_Pos                       (0U)
#define RTC_WUTR_WUT_Msk                       (0xFFFFUL << RTC_WUTR_WUT_Pos)
#define RTC_WUTR_WUT                           RTC_WUTR_WUT_Msk

// RTC ALRMAR
#define RTC_ALRMAR_SU_Pos                      (0U)
#define RTC_ALRMAR_SU_Msk                      (0xFUL << RTC_ALRMAR_SU_Pos)
#define RTC_ALRMAR_SU                          RTC_ALRMAR_SU_Msk
#define RTC_ALRMAR_SU_0                        (0x1UL << RTC_ALRMAR_SU_Pos)
#define RTC_ALRMAR_SU_1                        (0x2UL << RTC_ALRMAR_SU_Pos)
#define RTC_ALRMAR_SU_2                        (0x4UL << RTC_ALRMAR_SU_Pos)
#define RTC_ALRMAR_SU_3                        (0x8UL << RTC_ALRMAR_SU_Pos)
#define RTC_ALRMAR_ST_Pos                      (4U)
#define RTC_ALRMAR_ST_Msk                      (0x7UL << RTC_ALRMAR_ST_Pos)
#define RTC_ALRMAR_ST                          RTC_ALRMAR_ST_Msk
#define RTC_ALRMAR_ST_0                        (0x1UL << RTC_ALRMAR_ST_Pos)
#define RTC_ALRMAR_ST_1                        (0x2UL << RTC_ALRMAR_ST_Pos)
#define RTC_ALRMAR_ST_2                        (0x4UL << RTC_ALRMAR_ST_Pos)
#define RTC_ALRMAR_MSK1_Pos                    (7U)
#define RTC_ALRMAR_MSK1_Msk                    (0x1UL << RTC_ALRMAR_MSK1_Pos)
#define RTC_ALRMAR_MSK1                        RTC_ALRMAR_MSK1_Msk
#define RTC_ALRMAR_MNU_Pos                     (8U)
#define RTC_ALRMAR_MNU_Msk                     (0xFUL << RTC_ALRMAR_MNU_Pos)
#define RTC_ALRMAR_MNU                         RTC_ALRMAR_MNU_Msk
#define RTC_ALRMAR_MNU_0                       (0x1UL << RTC_ALRMAR_MNU_Pos)
#define RTC_ALRMAR_MNU_1                       (0x2UL << RTC_ALRMAR_MNU_Pos)
#define RTC_ALRMAR_MNU_2                       (0x4UL << RTC_ALRMAR_MNU_Pos)
#define RTC_ALRMAR_MNU_3                       (0x8UL << RTC_ALRMAR_MNU_Pos)
#define RTC_ALRMAR_MNT_Pos                     (12U)
#define RTC_ALRMAR_MNT_Msk                     (0x7UL << RTC_ALRMAR_MNT_Pos)
#define RTC_ALRMAR_MNT                         RTC_ALRMAR_MNT_Msk
#define RTC_ALRMAR_MNT_0                       (0x1UL << RTC_ALRMAR_MNT_Pos)
#define RTC_ALRMAR_MNT_1                       (0x2UL << RTC_ALRMAR_MNT_Pos)
#define RTC_ALRMAR_MNT_2                       (0x4UL << RTC_ALRMAR_MNT_Pos)
#define RTC_ALRMAR_MSK2_Pos                    (15U)
#define RTC_ALRMAR_MSK2_Msk                    (0x1UL << RTC_ALRMAR_MSK2_Pos)
#define RTC_ALRMAR_MSK2                        RTC_ALRMAR_MSK2_Msk
#define RTC_ALRMAR_HU_Pos                      (16U)
#define RTC_ALRMAR_HU_Msk                      (0xFUL << RTC_ALRMAR_HU_Pos)
#define RTC_ALRMAR_HU                          RTC_ALRMAR_HU_Msk
#define RTC_ALRMAR_HU_0                        (0x1UL << RTC_ALRMAR_HU_Pos)
#define RTC_ALRMAR_HU_1                        (0x2UL << RTC_ALRMAR_HU_Pos)
#define RTC_ALRMAR_HU_2                        (0x4UL << RTC_ALRMAR_HU_Pos)
#define RTC_ALRMAR_HU_3                        (0x8UL << RTC_ALRMAR_HU_Pos)
#define RTC_ALRMAR_HT_Pos                      (20U)
#define RTC_ALRMAR_HT_Msk                      (0x3UL << RTC_ALRMAR_HT_Pos)
#define RTC_ALRMAR_HT                          RTC_ALRMAR_HT_Msk
#define RTC_ALRMAR_HT_0                        (0x1UL << RTC_ALRMAR_HT_Pos)
#define RTC_ALRMAR_HT_1                        (0x2UL << RTC_ALRMAR_HT_Pos)
#define RTC_ALRMAR_PM_Pos                      (22U)
#define RTC_ALRMAR_PM_Msk                      (0x1UL << RTC_ALRMAR_PM_Pos)
#define RTC_ALRMAR_PM                          RTC_ALRMAR_PM_Msk
#define RTC_ALRMAR_MSK3_Pos                    (23U)
#define RTC_ALRMAR_MSK3_Msk                    (0x1UL << RTC_ALRMAR_MSK3_Pos)
#define RTC_ALRMAR_MSK3                        RTC_ALRMAR_MSK3_Msk
#define RTC_ALRMAR_DU_Pos                      (24U)
#define RTC_ALRMAR_DU_Msk                      (0xFUL << RTC_ALRMAR_DU_Pos)
#define RTC_ALRMAR_DU                          RTC_ALRMAR_DU_Msk
#define RTC_ALRMAR_DU_0                        (0x1UL << RTC_ALRMAR_DU_Pos)
#define RTC_ALRMAR_DU_1                        (0x2UL << RTC_ALRMAR_DU_Pos)
#define RTC_ALRMAR_DU_2                        (0x4UL << RTC_ALRMAR_DU_Pos)
#define RTC_ALRMAR_DU_3                        (0x8UL << RTC_ALRMAR_DU_Pos)
#define RTC_ALRMAR_DT_Pos                      (28U)
#define RTC_ALRMAR_DT_Msk                      (0x3UL << RTC_ALRMAR_DT_Pos)
#define RTC_ALRMAR_DT                          RTC_ALRMAR_DT_Msk
#define RTC_ALRMAR_DT_0                        (0x1UL << RTC_ALRMAR_DT_Pos)
#define RTC_ALRMAR_DT_1                        (0x2UL << RTC_ALRMAR_DT_Pos)
#define RTC_ALRMAR_WDSEL_Pos                   (30U)
#define RTC_ALRMAR_WDSEL_Msk                   (0x1UL << RTC_ALRMAR_WDSEL_Pos)
#define RTC_ALRMAR_WDSEL                       RTC_ALRMAR_WDSEL_Msk
#define RTC_ALRMAR_MSK4_Pos                    (31U)
#define RTC_ALRMAR_MSK4_Msk                    (0x1UL << RTC_ALRMAR_MSK4_Pos)
#define RTC_ALRMAR_MSK4                        RTC_ALRMAR_MSK4_Msk

// RTC WPR: write 0xCA then 0x53 to unlock
#define RTC_WPR_KEY_Pos                        (0U)
#define RTC_WPR_KEY_Msk                        (0xFFUL << RTC_WPR_KEY_Pos)
#define RTC_WPR_KEY                            RTC_WPR_KEY_Msk

// RTC SSR
#define RTC_SSR_SS_Pos                         (0U)
#define RTC_SSR_SS_Msk                         (0xFFFFUL << RTC_SSR_SS_Pos)
#define RTC_SSR_SS                             RTC_SSR_SS_Msk

// SPI CR1 (BR: fPCLK / 2^(BR+1))
#define SPI_CR1_CPHA_Pos                       (0U)
#define SPI_CR1_CPHA_Msk                       (0x1UL << SPI_CR1_CPHA_Pos)
#define SPI_CR1_CPHA                           SPI_CR1_CPHA_Msk
#define SPI_CR1_CPOL_Pos                       (1U)
#define SPI_CR1_CPOL_Msk                       (0x1UL << SPI_CR1_CPOL_Pos)
#define SPI_CR1_CPOL                           SPI_CR1_CPOL_Msk
#define SPI_CR1_MSTR_Pos                       (2U)
#define SPI_CR1_MSTR_Msk                       (0x1UL << SPI_CR1_MSTR_Pos)
#define SPI_CR1_MSTR                           SPI_CR1_MSTR_Msk
#define SPI_CR1_BR_Pos                         (3U)
#define SPI_CR1_BR_Msk                         (0x7UL << SPI_CR1_BR_Pos)
#define SPI_CR1_BR                             SPI_CR1_BR_Msk
#define SPI_CR1_BR_0                           (0x1UL << SPI_CR1_BR_Pos)
#define SPI_CR1_BR_1                           (0x2UL << SPI_CR1_BR_Pos)
#define SPI_CR1_BR_2                           (0x4UL << SPI_CR1_BR_Pos)
#define SPI_CR1_SPE_Pos                        (6U)
#define SPI_CR1_SPE_Msk                        (0x1UL << SPI_CR1_SPE_Pos)
#define SPI_CR1_SPE                            SPI_CR1_SPE_Msk
#define SPI_CR1_LSBFIRST_Pos                   (7U)
#define SPI_CR1_LSBFIRST_Msk                   (0x1UL << SPI_CR1_LSBFIRST_Pos)
#define SPI_CR1_LSBFIRST                       SPI_CR1_LSBFIRST_Msk
#define SPI_CR1_SSI_Pos                        (8U)
#define SPI_CR1_SSI_Msk                        (0x1UL << SPI_CR1_SSI_Pos)
#define SPI_CR1_SSI                            SPI_CR1_SSI_Msk
#define SPI_CR1_SSM_Pos                        (9U)
#define SPI_CR1_SSM_Msk                        (0x1UL << SPI_CR1_SSM_Pos)
#define SPI_CR1_SSM                            SPI_CR1_SSM_Msk
#define SPI_CR1_RXONLY_Pos                     (10U)
#define SPI_CR1_RXONLY_Msk                     (0x1UL << SPI_CR1_RXONLY_Pos)
#define SPI_CR1_RXONLY                         SPI_CR1_RXONLY_Msk
#define SPI_CR1_DFF_Pos                        (11U)
#define SPI_CR1_DFF_Msk                        (0x1UL << SPI_CR1_DFF_Pos)
#define SPI_CR1_DFF                            SPI_CR1_DFF_Msk
#define SPI_CR1_CRCNEXT_Pos                    (12U)
#define SPI_CR1_CRCNEXT_Msk                    (0x1UL << SPI_CR1_CRCNEXT_Pos)
#define SPI_CR1_CRCNEXT                        SPI_CR1_CRCNEXT_Msk
#define SPI_CR1_CRCEN_Pos                      (13U)
#define SPI_CR1_CRCEN_Msk                      (0x1UL << SPI_CR1_CRCEN_Pos)
#define SPI_CR1_CRCEN                          SPI_CR1_CRCEN_Msk
#define SPI_CR1_BIDIOE_Pos                     (14U)
#define SPI_CR1_BIDIOE_Msk                     (0x1UL << SPI_CR1_BIDIOE_Pos)
#define SPI_CR1_BIDIOE                         SPI_CR1_BIDIOE_Msk
#define SPI_CR1_BIDIMODE_Pos                   (15U)
#define SPI_CR1_BIDIMODE_Msk                   (0x1UL << SPI_CR1_BIDIMODE_Pos)
#define SPI_CR1_BIDIMODE                       SPI_CR1_BIDIMODE_Msk

// SPI CR2
#define SPI_CR2_RXDMAEN_Pos                    (0U)
#define SPI_CR2_RXDMAEN_Msk                    (0x1UL << SPI_CR2_RXDMAEN_Pos)
#define SPI_CR2_RXDMAEN                        SPI_CR2_RXDMAEN_Msk
#define SPI_CR2_TXDMAEN_Pos                    (1U)
#define SPI_CR2_TXDMAEN_Msk                    (0x1UL << SPI_CR2_TXDMAEN_Pos)
#define SPI_CR2_TXDMAEN                        SPI_CR2_TXDMAEN_Msk
#define SPI_CR2_SSOE_Pos                       (2U)
#define SPI_CR2_SSOE_Msk                       (0x1UL << SPI_CR2_SSOE_Pos)
#define SPI_CR2_SSOE                           SPI_CR2_SSOE_Msk
#define SPI_CR2_FRF_Pos                        (4U)
#define SPI_CR2_FRF_Msk                        (0x1UL << SPI_CR2_FRF_Pos)
#define SPI_CR2_FRF                            SPI_CR2_FRF_Msk
#define SPI_CR2_ERRIE_Pos                      (5U)
#define SPI_CR2_ERRIE_Msk                      (0x1UL << SPI_CR2_ERRIE_Pos)
#define SPI_CR2_ERRIE                          SPI_CR2_ERRIE_Msk
#define SPI_CR2_RXNEIE_Pos                     (6U)
#define SPI_CR2_RXNEIE_Msk                     (0x1UL << SPI_CR2_RXNEIE_Pos)
#define SPI_CR2_RXNEIE                         SPI_CR2_RXNEIE_Msk
#define SPI_CR2_TXEIE_Pos                      (7U)
#define SPI_CR2_TXEIE_Msk                      (0x1UL << SPI_CR2_TXEIE_Pos)
#define SPI_CR2_TXEIE                          SPI_CR2_TXEIE_Msk

// SPI SR
#define SPI_SR_RXNE_Pos                        (0U)
#define SPI_SR_RXNE_Msk                        (0x1UL << SPI_SR_RXNE_Pos)
#define SPI_SR_RXNE                            SPI_SR_RXNE_Msk
#define SPI_SR_TXE_Pos                         (1U)
#define SPI_SR_TXE_Msk                         (0x1UL << SPI_SR_TXE_Pos)
#define SPI_SR_TXE                             SPI_SR_TXE_Msk
#define SPI_SR_CHSIDE_Pos                      (2U)
#define SPI_SR_CHSIDE_Msk                      (0x1UL << SPI_SR_CHSIDE_Pos)
#define SPI_SR_CHSIDE                          SPI_SR_CHSIDE_Msk
#define SPI_SR_UDR_Pos                         (3U)
#define SPI_SR_UDR_Msk                         (0x1UL << SPI_SR_UDR_Pos)
#define SPI_SR_UDR                             SPI_SR_UDR_Msk
#define SPI_SR_CRCERR_Pos                      (4U)
#define SPI_SR_CRCERR_Msk                      (0x1UL << SPI_SR_CRCERR_Pos)
#define SPI_SR_CRCERR                          SPI_SR_CRCERR_Msk
#define SPI_SR_MODF_Pos                        (5U)
#define SPI_SR_MODF_Msk                        (0x1UL << SPI_SR_MODF_Pos)
#define SPI_SR_MODF                            SPI_SR_MODF_Msk
#define SPI_SR_OVR_Pos                         (6U)
#define SPI_SR_OVR_Msk                         (0x1UL << SPI_SR_OVR_Pos)
#define SPI_SR_OVR                             SPI_SR_OVR_Msk
#define SPI_SR_BSY_Pos                         (7U)
#define SPI_SR_BSY_Msk                         (0x1UL << SPI_SR_BSY_Pos)
#define SPI_SR_BSY                             SPI_SR_BSY_Msk
#define SPI_SR_FRE_Pos                         (8U)
#define SPI_SR_FRE_Msk                         (0x1UL << SPI_SR_FRE_Pos)
#define SPI_SR_FRE                             SPI_SR_FRE_Msk

// SPI DR
#define SPI_DR_DR_Pos                          (0U)
#define SPI_DR_DR_Msk                          (0xFFFFUL << SPI_DR_DR_Pos)
#define SPI_DR_DR                              SPI_DR_DR_Msk

// SPI CRCPR/RXCRCR/TXCRCR
#define SPI_CRCPR_CRCPOLY_Pos                  (0U)
#define SPI_CRCPR_CRCPOLY_Msk                  (0xFFFFUL << SPI_CRCPR_CRCPOLY_Pos)
#define SPI_CRCPR_CRCPOLY                      SPI_CRCPR_CRCPOLY_Msk
#define SPI_RXCRCR_RXCRC_Pos                   (0U)
#define SPI_RXCRCR_RXCRC_Msk                   (0xFFFFUL << SPI_RXCRCR_RXCRC_Pos)
#define SPI_RXCRCR_RXCRC                       SPI_RXCRCR_RXCRC_Msk
#define SPI_TXCRCR_TXCRC_Pos                   (0U)
#define SPI_TXCRCR_TXCRC_Msk                   (0xFFFFUL << SPI_TXCRCR_TXCRC_Pos)
#define SPI_TXCRCR_TXCRC                       SPI_TXCRCR_TXCRC_Msk

// SPI I2SCFGR
#define SPI_I2SCFGR_CHLEN_Pos                  (0U)
#define SPI_I2SCFGR_CHLEN_Msk                  (0x1UL << SPI_I2SCFGR_CHLEN_Pos)
#define SPI_I2SCFGR_CHLEN                      SPI_I2SCFGR_CHLEN_Msk
#define SPI_I2SCFGR_DATLEN_Pos                 (1U)
#define SPI_I2SCFGR_DATLEN_Msk                 (0x3UL << SPI_I2SCFGR_DATLEN_Pos)
#define SPI_I2SCFGR_DATLEN                     SPI_I2SCFGR_DATLEN_Msk
#define SPI_I2SCFGR_DATLEN_0                   (0x1UL << SPI_I2SCFGR_DATLEN_Pos)
#define SPI_I2SCFGR_DATLEN_1                   (0x2UL << SPI_I2SCFGR_DATLEN_Pos)
#define SPI_I2SCFGR_CKPOL_Pos                  (3U)
#define SPI_I2SCFGR_CKPOL_Msk                  (0x1UL << SPI_I2SCFGR_CKPOL_Pos)
#define SPI_I2SCFGR_CKPOL                      SPI_I2SCFGR_CKPOL_Msk
#define SPI_I2SCFGR_I2SSTD_Pos                 (4U)
#define SPI_I2SCFGR_I2SSTD_Msk                 (0x3UL << SPI_I2SCFGR_I2SSTD_Pos)
#define SPI_I2SCFGR_I2SSTD                     SPI_I2SCFGR_I2SSTD_Msk
#define SPI_I2SCFGR_I2SSTD_0                   (0x1UL << SPI_I2SCFGR_I2SSTD_Pos)
#define SPI_I2SCFGR_I2SSTD_1                   (0x2UL << SPI_I2SCFGR_I2SSTD_Pos)
#define SPI_I2SCFGR_PCMSYNC_Pos                (7U)
#define SPI_I2SCFGR_PCMSYNC_Msk                (0x1UL << SPI_I2SCFGR_PCMSYNC_Pos)
#define SPI_I2SCFGR_PCMSYNC                    SPI_I2SCFGR_PCMSYNC_Msk
#define SPI_I2SCFGR_I2SCFG_Pos                 (8U)
#define SPI_I2SCFGR_I2SCFG_Msk                 (0x3UL << SPI_I2SCFGR_I2SCFG_Pos)
#define SPI_I2SCFGR_I2SCFG                     SPI_I2SCFGR_I2SCFG_Msk
#define SPI_I2SCFGR_I2SCFG_0                   (0x1UL << SPI_I2SCFGR_I2SCFG_Pos)
#define SPI_I2SCFGR_I2SCFG_1                   (0x2UL << SPI_I2SCFGR_I2SCFG_Pos)
#define SPI_I2SCFGR_I2SE_Pos                   (10U)
#define SPI_I2SCFGR_I2SE_Msk                   (0x1UL << SPI_I2SCFGR_I2SE_Pos)
#define SPI_I2SCFGR_I2SE                       SPI_I2SCFGR_I2SE_Msk
#define SPI_I2SCFGR_I2SMOD_Pos                 (11U)
#define SPI_I2SCFGR_I2SMOD_Msk                 (0x1UL << SPI_I2SCFGR_I2SMOD_Pos)
#define SPI_I2SCFGR_I2SMOD                     SPI_I2SCFGR_I2SMOD_Msk

// SPI I2SPR
#define SPI_I2SPR_I2SDIV_Pos                   (0U)
#define SPI_I2SPR_I2SDIV_Msk                   (0xFFUL << SPI_I2SPR_I2SDIV_Pos)
#define SPI_I2SPR_I2SDIV                       SPI_I2SPR_I2SDIV_Msk
#define SPI_I2SPR_ODD_Pos                      (8U)
#define SPI_I2SPR_ODD_Msk                      (0x1UL << SPI_I2SPR_ODD_Pos)
#define SPI_I2SPR_ODD                          SPI_I2SPR_ODD_Msk
#define SPI_I2SPR_MCKOE_Pos                    (9U)
#define SPI_I2SPR_MCKOE_Msk                    (0x1UL << SPI_I2SPR_MCKOE_Pos)
#define SPI_I2SPR_MCKOE                        SPI_I2SPR_MCKOE_Msk

// SYSCFG MEMRMP: 0 main flash, 1 system flash, 3 SRAM at 0
#define SYSCFG_MEMRMP_MEM_MODE_Pos             (0U)
#define SYSCFG_MEMRMP_MEM_MODE_Msk             (0x3UL << SYSCFG_MEMRMP_MEM_MODE_Pos)
#define SYSCFG_MEMRMP_MEM_MODE                 SYSCFG_MEMRMP_MEM_MODE_Msk
#define SYSCFG_MEMRMP_MEM_MODE_0               (0x1UL << SYSCFG_MEMRMP_MEM_MODE_Pos)
#define SYSCFG_MEMRMP_MEM_MODE_1               (0x2UL << SYSCFG_MEMRMP_MEM_MODE_Pos)

// SYSCFG PMC
#define SYSCFG_PMC_ADC1DC2_Pos                 (16U)
#define SYSCFG_PMC_ADC1DC2_Msk                 (0x1UL << SYSCFG_PMC_ADC1DC2_Pos)
#define SYSCFG_PMC_ADC1DC2                     SYSCFG_PMC_ADC1DC2_Msk

// SYSCFG EXTICR1..4: 4-bit port per EXTI line, 0 PA .. 4 PE, 7 PH
#define SYSCFG_EXTICR1_EXTI0_Pos               (0U)
#define SYSCFG_EXTICR1_EXTI0_Msk               (0xFUL << SYSCFG_EXTICR1_EXTI0_Pos)
#define SYSCFG_EXTICR1_EXTI0                   SYSCFG_EXTICR1_EXTI0_Msk
#define SYSCFG_EXTICR1_EXTI0_PA                (0x0UL << SYSCFG_EXTICR1_EXTI0_Pos)
#define SYSCFG_EXTICR1_EXTI0_PB                (0x1UL << SYSCFG_EXTICR1_EXTI0_Pos)
#define SYSCFG_EXTICR1_EXTI0_PC                (0x2UL << SYSCFG_EXTICR1_EXTI0_Pos)
#define SYSCFG_EXTICR1_EXTI0_PD                (0x3UL << SYSCFG_EXTICR1_EXTI0_Pos)
#define SYSCFG_EXTICR1_EXTI0_PE                (0x4UL << SYSCFG_EXTICR1_EXTI0_Pos)
#define SYSCFG_EXTICR1_EXTI0_PH                (0x7UL << SYSCFG_EXTICR1_EXTI0_Pos)
#define SYSCFG_EXTICR1_EXTI1_Pos               (4U)
#define SYSCFG_EXTICR1_EXTI1_Msk               (0xFUL << SYSCFG_EXTICR1_EXTI1_Pos)
#define SYSCFG_EXTICR1_EXTI1                   SYSCFG_EXTICR1_EXTI1_Msk
#define SYSCFG_EXTICR1_EXTI1_PA                (0x0UL << SYSCFG_EXTICR1_EXTI1_Pos)
#define SYSCFG_EXTICR1_EXTI1_PB                (0x1UL << SYSCFG_EXTICR1_EXTI1_Pos)
#define SYSCFG_EXTICR1_EXTI1_PC                (0x2UL << SYSCFG_EXTICR1_EXTI1_Pos)
#define SYSCFG_EXTICR1_EXTI1_PD                (0x3UL << SYSCFG_EXTICR1_EXTI1_Pos)
#define SYSCFG_EXTICR1_EXTI1_PE                (0x4UL << SYSCFG_EXTICR1_EXTI1_Pos)
#define SYSCFG_EXTICR1_EXTI1_PH                (0x7UL << SYSCFG_EXTICR1_EXTI1_Pos)
#define SYSCFG_EXTICR1_EXTI2_Pos               (8U)
#define SYSCFG_EXTICR1_EXTI2_Msk               (0xFUL << SYSCFG_EXTICR1_EXTI2_Pos)
#define SYSCFG_EXTICR1_EXTI2                   SYSCFG_EXTICR1_EXTI2_Msk
#define SYSCFG_EXTICR1_EXTI2_PA                (0x0UL << SYSCFG_EXTICR1_EXTI2_Pos)
#define SYSCFG_EXTICR1_EXTI2_PB                (0x1UL << SYSCFG_EXTICR1_EXTI2_Pos)
#define SYSCFG_EXTICR1_EXTI2_PC                (0x2UL << SYSCFG_EXTICR1_EXTI2_Pos)
#define SYSCFG_EXTICR1_EXTI2_PD                (0x3UL << SYSCFG_EXTICR1_EXTI2_Pos)
#define SYSCFG_EXTICR1_EXTI2_PE                (0x4UL << SYSCFG_EXTICR1_EXTI2_Pos)
#define SYSCFG_EXTICR1_EXTI2_PH                (0x7UL << SYSCFG_EXTICR1_EXTI2_Pos)
#define SYSCFG_EXTICR1_EXTI3_Pos               (12U)
#define SYSCFG_EXTICR1_EXTI3_Msk               (0xFUL << SYSCFG_EXTICR1_EXTI3_Pos)
#define SYSCFG_EXTICR1_EXTI3                   SYSCFG_EXTICR1_EXTI3_Msk
#define SYSCFG_EXTICR1_EXTI3_PA                (0x0UL << SYSCFG_EXTICR1_EXTI3_Pos)
#define SYSCFG_EXTICR1_EXTI3_PB                (0x1UL << SYSCFG_EXTICR1_EXTI3_Pos)
#define SYSCFG_EXTICR1_EXTI3_PC                (0x2UL << SYSCFG_EXTICR1_EXTI3_Pos)
#define SYSCFG_EXTICR1_EXTI3_PD                (0x3UL << SYSCFG_EXTICR1_EXTI3_Pos)
#define SYSCFG_EXTICR1_EXTI3_PE                (0x4UL << SYSCFG_EXTICR1_EXTI3_Pos)
#define SYSCFG_EXTICR1_EXTI3_PH                (0x7UL << SYSCFG_EXTICR1_EXTI3_Pos)
#define SYSCFG_EXTICR2_EXTI4_Pos               (0U)
#define SYSCFG_EXTICR2_EXTI4_Msk               (0xFUL << SYSCFG_EXTICR2_EXTI4_Pos)
#define SYSCFG_EXTICR2_EXTI4                   SYSCFG_EXTICR2_EXTI4_Msk
#define SYSCFG_EXTICR2_EXTI4_PA                (0x0UL << SYSCFG_EXTICR2_EXTI4_Pos)
#define SYSCFG_EXTICR2_EXTI4_PB                (0x1UL << SYSCFG_EXTICR2_EXTI4_Pos)
#define SYSCFG_EXTICR2_EXTI4_PC                (0x2UL << SYSCFG_EXTICR2_EXTI4_Pos)
#define SYSCFG_EXTICR2_EXTI4_PD                (0x3UL << SYSCFG_EXTICR2_EXTI4_Pos)
#define SYSCFG_EXTICR2_EXTI4_PE                (0x4UL << SYSCFG_EXTICR2_EXTI4_Pos)
#define SYSCFG_EXTICR2_EXTI4_PH                (0x7UL << SYSCFG_EXTICR2_EXTI4_Pos)
#define SYSCFG_EXTICR2_EXTI5_Pos               (4U)
#define SYSCFG_EXTICR2_EXTI5_Msk               (0xFUL << SYSCFG_EXTICR2_EXTI5_Pos)
#define SYSCFG_EXTICR2_EXTI5                   SYSCFG_EXTICR2_EXTI5_Msk
#define SYSCFG_EXTICR2_EXTI5_PA                (0x0UL << SYSCFG_EXTICR2_EXTI5_Pos)
#define SYSCFG_EXTICR2_EXTI5_PB                (0x1UL << SYSCFG_EXTICR2_EXTI5_Pos)
#define SYSCFG_EXTICR2_EXTI5_PC                (0x2UL << SYSCFG_EXTICR2_EXTI5_Pos)
#define SYSCFG_EXTICR2_EXTI5_PD                (0x3UL << SYSCFG_EXTICR2_EXTI5_Pos)
#define SYSCFG_EXTICR2_EXTI5_PE                (0x4UL << SYSCFG_EXTICR2_EXTI5_Pos)
#define SYSCFG_EXTICR2_EXTI5_PH                (0x7UL << SYSCFG_EXTICR2_EXTI5_Pos)
#define SYSCFG_EXTICR2_EXTI6_Pos               (8U)
#define SYSCFG_EXTICR2_EXTI6_Msk               (0xFUL << SYSCFG_EXTICR2_EXTI6_Pos)
#define SYSCFG_EXTICR2_EXTI6                   SYSCFG_EXTICR2_EXTI6_Msk
#define SYSCFG_EXTICR2_EXTI6_PA                (0x0UL << SYSCFG_EXTICR2_EXTI6_Pos)
#define SYSCFG_EXTICR2_EXTI6_PB                (0x1UL << SYSCFG_EXTICR2_EXTI6_Pos)
#define SYSCFG_EXTICR2_EXTI6_PC                (0x2UL << SYSCFG_EXTICR2_EXTI6_Pos)
#define SYSCFG_EXTICR2_EXTI6_PD                (0x3UL << SYSCFG_EXTICR2_EXTI6_Pos)
#define SYSCFG_EXTICR2_EXTI6_PE                (0x4UL << SYSCFG_EXTICR2_EXTI6_Pos)
#define SYSCFG_EXTICR2_EXTI6_PH                (0x7UL << SYSCFG_EXTICR2_EXTI6_Pos)
#define SYSCFG_EXTICR2_EXTI7_Pos               (12U)
#define SYSCFG_EXTICR2_EXTI7_Msk               (0xFUL << SYSCFG_EXTICR2_EXTI7_Pos)
#define SYSCFG_EXTICR2_EXTI7                   SYSCFG_EXTICR2_EXTI7_Msk
#define SYSCFG_EXTICR2_EXTI7_PA                (0x0UL << SYSCFG_EXTICR2_EXTI7_Pos)
#define SYSCFG_EXTICR2_EXTI7_PB                (0x1UL << SYSCFG_EXTICR2_EXTI7_Pos)
#define SYSCFG_EXTICR2_EXTI7_PC                (0x2UL << SYSCFG_EXTICR2_EXTI7_Pos)
#define SYSCFG_EXTICR2_EXTI7_PD                (0x3UL << SYSCFG_EXTICR2_EXTI7_Pos)
#define SYSCFG_EXTICR2_EXTI7_PE                (0x4UL << SYSCFG_EXTICR2_EXTI7_Pos)
#define SYSCFG_EXTICR2_EXTI7_PH                (0x7UL << SYSCFG_EXTICR2_EXTI7_Pos)
#define SYSCFG_EXTICR3_EXTI8_Pos               (0U)
#define SYSCFG_EXTICR3_EXTI8_Msk               (0xFUL << SYSCFG_EXTICR3_EXTI8_Pos)
#define SYSCFG_EXTICR3_EXTI8                   SYSCFG_EXTICR3_EXTI8_Msk
#define SYSCFG_EXTICR3_EXTI8_PA                (0x0UL << SYSCFG_EXTICR3_EXTI8_Pos)
#define SYSCFG_EXTICR3_EXTI8_PB                (0x1UL << SYSCFG_EXTICR3_EXTI8_Pos)
#define SYSCFG_EXTICR3_EXTI8_PC                (0x2UL << SYSCFG_EXTICR3_EXTI8_Pos)
#define SYSCFG_EXTICR3_EXTI8_PD                (0x3UL << SYSCFG_EXTICR3_EXTI8_Pos)
#define SYSCFG_EXTICR3_EXTI8_PE                (0x4UL << SYSCFG_EXTICR3_EXTI8_Pos)
#define SYSCFG_EXTICR3_EXTI8_PH                (0x7UL << SYSCFG_EXTICR3_EXTI8_Pos)
#define SYSCFG_EXTICR3_EXTI9_Pos               (4U)
#define SYSCFG_EXTICR3_EXTI9_Msk               (0xFUL << SYSCFG_EXTICR3_EXTI9_Pos)
#define SYSCFG_EXTICR3_EXTI9                   SYSCFG_EXTICR3_EXTI9_Msk
#define SYSCFG_EXTICR3_EXTI9_PA                (0x0UL << SYSCFG_EXTICR3_EXTI9_Pos)
#define SYSCFG_EXTICR3_EXTI9_PB                (0x1UL << SYSCFG_EXTICR3_EXTI9_Pos)
#define SYSCFG_EXTICR3_EXTI9_PC                (0x2UL << SYSCFG_EXTICR3_EXTI9_Pos)
#define SYSCFG_EXTICR3_EXTI9_PD                (0x3UL << SYSCFG_EXTICR3_EXTI9_Pos)
#define SYSCFG_EXTICR3_EXTI9_PE                (0x4UL << SYSCFG_EXTICR3_EXTI9_Pos)
#define SYSCFG_EXTICR3_EXTI9_PH                (0x7UL << SYSCFG_EXTICR3_EXTI9_Pos)
#define SYSCFG_EXTICR3_EXTI10_Pos              (8U)
#define SYSCFG_EXTICR3_EXTI10_Msk              (0xFUL << SYSCFG_EXTICR3_EXTI10_Pos)
#define SYSCFG_EXTICR3_EXTI10                  SYSCFG_EXTICR3_EXTI10_Msk
#define SYSCFG_EXTICR3_EXTI10_PA               (0x0UL << SYSCFG_EXTICR3_EXTI10_Pos)
#define SYSCFG_EXTICR3_EXTI10_PB               (0x1UL << SYSCFG_EXTICR3_EXTI10_Pos)
#define SYSCFG_EXTICR3_EXTI10_PC               (0x2UL << SYSCFG_EXTICR3_EXTI10_Pos)
#define SYSCFG_EXTICR3_EXTI10_PD               (0x3UL << SYSCFG_EXTICR3_EXTI10_Pos)
#define SYSCFG_EXTICR3_EXTI10_PE               (0x4UL << SYSCFG_EXTICR3_EXTI10_Pos)
#define SYSCFG_EXTICR3_EXTI10_PH               (0x7UL << SYSCFG_EXTICR3_EXTI10_Pos)
#define SYSCFG_EXTICR3_EXTI11_Pos              (12U)
#define SYSCFG_EXTICR3_EXTI11_Msk              (0xFUL << SYSCFG_EXTICR3_EXTI11_Pos)
#define SYSCFG_EXTICR3_EXTI11                  SYSCFG_EXTICR3_EXTI11_Msk
#define SYSCFG_EXTICR3_EXTI11_PA               (0x0UL << SYSCFG_EXTICR3_EXTI11_Pos)
#define SYSCFG_EXTICR3_EXTI11_PB               (0x1UL << SYSCFG_EXTICR3_EXTI11_Pos)
#define SYSCFG_EXTICR3_EXTI11_PC               (0x2UL << SYSCFG_EXTICR3_EXTI11_Pos)
#define SYSCFG_EXTICR3_EXTI11_PD               (0x3UL << SYSCFG_EXTICR3_EXTI11_Pos)
#define SYSCFG_EXTICR3_EXTI11_PE               (0x4UL << SYSCFG_EXTICR3_EXTI11_Pos)
#define SYSCFG_EXTICR3_EXTI11_PH               (0x7UL << SYSCFG_EXTICR3_EXTI11_Pos)
#define SYSCFG_EXTICR4_EXTI12_Pos              (0U)
#define SYSCFG_EXTICR4_EXTI12_Msk              (0xFUL << SYSCFG_EXTICR4_EXTI12_Pos)
#define SYSCFG_EXTICR4_EXTI12                  SYSCFG_EXTICR4_EXTI12_Msk
#define SYSCFG_EXTICR4_EXTI12_PA               (0x0UL << SYSCFG_EXTICR4_EXTI12_Pos)
#define SYSCFG_EXTICR4_EXTI12_PB               (0x1UL << SYSCFG_EXTICR4_EXTI12_Pos)
#define SYSCFG_EXTICR4_EXTI12_PC               (0x2UL << SYSCFG_EXTICR4_EXTI12_Pos)
#define SYSCFG_EXTICR4_EXTI12_PD               (0x3UL << SYSCFG_EXTICR4_EXTI12_Pos)
#define SYSCFG_EXTICR4_EXTI12_PE               (0x4UL << SYSCFG_EXTICR4_EXTI12_Pos)
#define SYSCFG_EXTICR4_EXTI12_PH               (0x7UL << SYSCFG_EXTICR4_EXTI12_Pos)
#define SYSCFG_EXTICR4_EXTI13_Pos              (4U)
#define SYSCFG_EXTICR4_EXTI13_Msk              (0xFUL << SYSCFG_EXTICR4_EXTI13_Pos)
#define SYSCFG_EXTICR4_EXTI13                  SYSCFG_EXTICR4_EXTI13_Msk
#define SYSCFG_EXTICR4_EXTI13_PA               (0x0UL << SYSCFG_EXTICR4_EXTI13_Pos)
#define SYSCFG_EXTICR4_EXTI13_PB               (0x1UL << SYSCFG_EXTICR4_EXTI13_Pos)
#define SYSCFG_EXTICR4_EXTI13_PC               (0x2UL << SYSCFG_EXTICR4_EXTI13_Pos)
#define SYSCFG_EXTICR4_EXTI13_PD               (0x3UL << SYSCFG_EXTICR4_EXTI13_Pos)
#define SYSCFG_EXTICR4_EXTI13_PE               (0x4UL << SYSCFG_EXTICR4_EXTI13_Pos)
#define SYSCFG_EXTICR4_EXTI13_PH               (0x7UL << SYSCFG_EXTICR4_EXTI13_Pos)
#define SYSCFG_EXTICR4_EXTI14_Pos              (8U)
#define SYSCFG_EXTICR4_EXTI14_Msk              (0xFUL << SYSCFG_EXTICR4_EXTI14_Pos)
#define SYSCFG_EXTICR4_EXTI14                  SYSCFG_EXTICR4_EXTI14_Msk
#define SYSCFG_EXTICR4_EXTI14_PA               (0x0UL << SYSCFG_EXTICR4_EXTI14_Pos)
#define SYSCFG_EXTICR4_EXTI14_PB               (0x1UL << SYSCFG_EXTICR4_EXTI14_Pos)
#define SYSCFG_EXTICR4_EXTI14_PC               (0x2UL << SYSCFG_EXTICR4_EXTI14_Pos)
#define SYSCFG_EXTICR4_EXTI14_PD               (0x3UL << SYSCFG_EXTICR4_EXTI14_Pos)
#define SYSCFG_EXTICR4_EXTI14_PE               (0x4UL << SYSCFG_EXTICR4_EXTI14_Pos)
#define SYSCFG_EXTICR4_EXTI14_PH               (0x7UL << SYSCFG_EXTICR4_EXTI14_Pos)
#define SYSCFG_EXTICR4_EXTI15_Pos              (12U)
#define SYSCFG_EXTICR4_EXTI15_Msk              (0xFUL << SYSCFG_EXTICR4_EXTI15_Pos)
#define SYSCFG_EXTICR4_EXTI15                  SYSCFG_EXTICR4_EXTI15_Msk
#define SYSCFG_EXTICR4_EXTI15_PA               (0x0UL << SYSCFG_EXTICR4_EXTI15_Pos)
#define SYSCFG_EXTICR4_EXTI15_PB               (0x1UL << SYSCFG_EXTICR4_EXTI15_Pos)
#define SYSCFG_EXTICR4_EXTI15_PC               (0x2UL << SYSCFG_EXTICR4_EXTI15_Pos)
#define SYSCFG_EXTICR4_EXTI15_PD               (0x3UL << SYSCFG_EXTICR4_EXTI15_Pos)
#define SYSCFG_EXTICR4_EXTI15_PE               (0x4UL << SYSCFG_EXTICR4_EXTI15_Pos)
#define SYSCFG_EXTICR4_EXTI15_PH               (0x7UL << SYSCFG_EXTICR4_EXTI15_Pos)

// SYSCFG CMPCR
#define SYSCFG_CMPCR_CMP_PD_Pos                (0U)
#define SYSCFG_CMPCR_CMP_PD_Msk                (0x1UL << SYSCFG_CMPCR_CMP_PD_Pos)
#define SYSCFG_CMPCR_CMP_PD                    SYSCFG_CMPCR_CMP_PD_Msk
#define SYSCFG_CMPCR_READY_Pos                 (8U)
#define SYSCFG_CMPCR_READY_Msk                 (0x1UL << SYSCFG_CMPCR_READY_Pos)
#define SYSCFG_CMPCR_READY                     SYSCFG_CMPCR_READY_Msk

// TIM CR1
#define TIM_CR1_CEN_Pos                        (0U)
#define TIM_CR1_CEN_Msk                        (0x1UL << TIM_CR1_CEN_Pos)
#define TIM_CR1_CEN                            TIM_CR1_CEN_Msk
#define TIM_CR1_UDIS_Pos                       (1U)
#define TIM_CR1_UDIS_Msk                       (0x1UL << TIM_CR1_UDIS_Pos)
#define TIM_CR1_UDIS                           TIM_CR1_UDIS_Msk
#define TIM_CR1_URS_Pos                        (2U)
#define TIM_CR1_URS_Msk                        (0x1UL << TIM_CR1_URS_Pos)
#define TIM_CR1_URS                            TIM_CR1_URS_Msk
#define TIM_CR1_OPM_Pos                        (3U)
#define TIM_CR1_OPM_Msk                        (0x1UL << TIM_CR1_OPM_Pos)
#define TIM_CR1_OPM                            TIM_CR1_OPM_Msk
#define TIM_CR1_DIR_Pos                        (4U)
#define TIM_CR1_DIR_Msk                        (0x1UL << TIM_CR1_DIR_Pos)
#define TIM_CR1_DIR                            TIM_CR1_DIR_Msk
#define TIM_CR1_CMS_Pos                        (5U)
#define TIM_CR1_CMS_Msk                        (0x3UL << TIM_CR1_CMS_Pos)
#define TIM_CR1_CMS                            TIM_CR1_CMS_Msk
#define TIM_CR1_CMS_0                          (0x1UL << TIM_CR1_CMS_Pos)
#define TIM_CR1_CMS_1                          (0x2UL << TIM_CR1_CMS_Pos)
#define TIM_CR1_ARPE_Pos                       (7U)
#define TIM_CR1_ARPE_Msk                       (0x1UL << TIM_CR1_ARPE_Pos)
#define TIM_CR1_ARPE                           TIM_CR1_ARPE_Msk
#define TIM_CR1_CKD_Pos                        (8U)
#define TIM_CR1_CKD_Msk                        (0x3UL << TIM_CR1_CKD_Pos)
#define TIM_CR1_CKD                            TIM_CR1_CKD_Msk
#define TIM_CR1_CKD_0                          (0x1UL << TIM_CR1_CKD_Pos)
#define TIM_CR1_CKD_1                          (0x2UL << TIM_CR1_CKD_Pos)

// TIM CR2
#define TIM_CR2_CCPC_Pos                       (0U)
#define TIM_CR2_CCPC_Msk                       (0x1UL << TIM_CR2_CCPC_Pos)
#define TIM_CR2_CCPC                           TIM_CR2_CCPC_Msk
#define TIM_CR2_CCUS_Pos                       (2U)
#define TIM_CR2_CCUS_Msk                       (0x1UL << TIM_CR2_CCUS_Pos)
#define TIM_CR2_CCUS                           TIM_CR2_CCUS_Msk
#define TIM_CR2_CCDS_Pos                       (3U)
#define TIM_CR2_CCDS_Msk                       (0x1UL << TIM_CR2_CCDS_Pos)
#define TIM_CR2_CCDS                           TIM_CR2_CCDS_Msk
#define TIM_CR2_MMS_Pos                        (4U)
#define TIM_CR2_MMS_Msk                        (0x7UL << TIM_CR2_MMS_Pos)
#define TIM_CR2_MMS                            TIM_CR2_MMS_Msk
#define TIM_CR2_MMS_0                          (0x1UL << TIM_CR2_MMS_Pos)
#define TIM_CR2_MMS_1                          (0x2UL << TIM_CR2_MMS_Pos)
#define TIM_CR2_MMS_2                          (0x4UL << TIM_CR2_MMS_Pos)
#define TIM_CR2_TI1S_Pos                       (7U)
#define TIM_CR2_TI1S_Msk                       (0x1UL << TIM_CR2_TI1S_Pos)
#define TIM_CR2_TI1S                           TIM_CR2_TI1S_Msk
#define TIM_CR2_OIS1_Pos                       (8U)
#define TIM_CR2_OIS1_Msk                       (0x1UL << TIM_CR2_OIS1_Pos)
#define TIM_CR2_OIS1                           TIM_CR2_OIS1_Msk
#define TIM_CR2_OIS1N_Pos                      (9U)
#define TIM_CR2_OIS1N_Msk                      (0x1UL << TIM_CR2_OIS1N_Pos)
#define TIM_CR2_OIS1N                          TIM_CR2_OIS1N_Msk
#define TIM_CR2_OIS2_Pos                       (10U)
#define TIM_CR2_OIS2_Msk                       (0x1UL << TIM_CR2_OIS2_Pos)
#define TIM_CR2_OIS2                           TIM_CR2_OIS2_Msk
#define TIM_CR2_OIS2N_Pos                      (11U)
#define TIM_CR2_OIS2N_Msk                      (0x1UL << TIM_CR2_OIS2N_Pos)
#define TIM_CR2_OIS2N                          TIM_CR2_OIS2N_Msk
#define TIM_CR2_OIS3_Pos                       (12U)
#define TIM_CR2_OIS3_Msk                       (0x1UL << TIM_CR2_OIS3_Pos)
#define TIM_CR2_OIS3                           TIM_CR2_OIS3_Msk
#define TIM_CR2_OIS3N_Pos                      (13U)
#define TIM_CR2_OIS3N_Msk                      (0x1UL << TIM_CR2_OIS3N_Pos)
#define TIM_CR2_OIS3N                          TIM_CR2_OIS3N_Msk
#define TIM_CR2_OIS4_Pos                       (14U)
#define TIM_CR2_OIS4_Msk                       (0x1UL << TIM_CR2_OIS4_Pos)
#define TIM_CR2_OIS4                           TIM_CR2_OIS4_Msk

// TIM SMCR
#define TIM_SMCR_SMS_Pos                       (0U)
#define TIM_SMCR_SMS_Msk                       (0x7UL << TIM_SMCR_SMS_Pos)
#define TIM_SMCR_SMS                           TIM_SMCR_SMS_Msk
#define TIM_SMCR_SMS_0                         (0x1UL << TIM_SMCR_SMS_Pos)
#define TIM_SMCR_SMS_1                         (0x2UL << TIM_SMCR_SMS_Pos)
#define TIM_SMCR_SMS_2                         (0x4UL << TIM_SMCR_SMS_Pos)
#define TIM_SMCR_TS_Pos                        (4U)
#define TIM_SMCR_TS_Msk                        (0x7UL << TIM_SMCR_TS_Pos)
#define TIM_SMCR_TS                            TIM_SMCR_TS_Msk
#define TIM_SMCR_TS_0                          (0x1UL << TIM_SMCR_TS_Pos)
#define TIM_SMCR_TS_1                          (0x2UL << TIM_SMCR_TS_Pos)
#define TIM_SMCR_TS_2                          (0x4UL << TIM_SMCR_TS_Pos)
#define TIM_SMCR_MSM_Pos                       (7U)
#define TIM_SMCR_MSM_Msk                       (0x1UL << TIM_SMCR_MSM_Pos)
#define TIM_SMCR_MSM                           TIM_SMCR_MSM_Msk
#define TIM_SMCR_ETF_Pos                       (8U)
#define TIM_SMCR_ETF_Msk                       (0xFUL << TIM_SMCR_ETF_Pos)
#define TIM_SMCR_ETF                           TIM_SMCR_ETF_Msk
#define TIM_SMCR_ETF_0                         (0x1UL << TIM_SMCR_ETF_Pos)
#define TIM_SMCR_ETF_1                         (0x2UL << TIM_SMCR_ETF_Pos)
#define TIM_SMCR_ETF_2                         (0x4UL << TIM_SMCR_ETF_Pos)
#define TIM_SMCR_ETF_3                         (0x8UL << TIM_SMCR_ETF_Pos)
#define TIM_SMCR_ETPS_Pos                      (12U)
#define TIM_SMCR_ETPS_Msk                      (0x3UL << TIM_SMCR_ETPS_Pos)
#define TIM_SMCR_ETPS                          TIM_SMCR_ETPS_Msk
#define TIM_SMCR_ETPS_0                        (0x1UL << TIM_SMCR_ETPS_Pos)
#define TIM_SMCR_ETPS_1                        (0x2UL << TIM_SMCR_ETPS_Pos)
#define TIM_SMCR_ECE_Pos                       (14U)
#define TIM_SMCR_ECE_Msk                       (0x1UL << TIM_SMCR_ECE_Pos)
#define TIM_SMCR_ECE                           TIM_SMCR_ECE_Msk
#define TIM_SMCR_ETP_Pos                       (15U)
#define TIM_SMCR_ETP_Msk                       (0x1UL << TIM_SMCR_ETP_Pos)
#define TIM_SMCR_ETP                           TIM_SMCR_ETP_Msk

// TIM DIER
#define TIM_DIER_UIE_Pos                       (0U)
#define TIM_DIER_UIE_Msk                       (0x1UL << TIM_DIER_UIE_Pos)
#define TIM_DIER_UIE                           TIM_DIER_UIE_Msk
#define TIM_DIER_CC1IE_Pos                     (1U)
#define TIM_DIER_CC1IE_Msk                     (0x1UL << TIM_DIER_CC1IE_Pos)
#define TIM_DIER_CC1IE                         TIM_DIER_CC1IE_Msk
#define TIM_DIER_CC2IE_Pos                     (2U)
#define TIM_DIER_CC2IE_Msk                     (0x1UL << TIM_DIER_CC2IE_Pos)
#define TIM_DIER_CC2IE                         TIM_DIER_CC2IE_Msk
#define TIM_DIER_CC3IE_Pos                     (3U)
#define TIM_DIER_CC3IE_Msk                     (0x1UL << TIM_DIER_CC3IE_Pos)
#define TIM_DIER_CC3IE                         TIM_DIER_CC3IE_Msk
#define TIM_DIER_CC4IE_Pos                     (4U)
#define TIM_DIER_CC4IE_Msk                     (0x1UL << TIM_DIER_CC4IE_Pos)
#define TIM_DIER_CC4IE                         TIM_DIER_CC4IE_Msk
#define TIM_DIER_COMIE_Pos                     (5U)
#define TIM_DIER_COMIE_Msk                     (0x1UL << TIM_DIER_COMIE_Pos)
#define TIM_DIER_COMIE                         TIM_DIER_COMIE_Msk
#define TIM_DIER_TIE_Pos                       (6U)
#define TIM_DIER_TIE_Msk                       (0x1UL << TIM_DIER_TIE_Pos)
#define TIM_DIER_TIE                           TIM_DIER_TIE_Msk
#define TIM_DIER_BIE_Pos                       (7U)
#define TIM_DIER_BIE_Msk                       (0x1UL << TIM_DIER_BIE_Pos)
#define TIM_DIER_BIE                           TIM_DIER_BIE_Msk
#define TIM_DIER_UDE_Pos                       (8U)
#define TIM_DIER_UDE_Msk                       (0x1UL << TIM_DIER_UDE_Pos)
#define TIM_DIER_UDE                           TIM_DIER_UDE_Msk
#define TIM_DIER_CC1DE_Pos                     (9U)
#define TIM_DIER_CC1DE_Msk                     (0x1UL << TIM_DIER_CC1DE_Pos)
#define TIM_DIER_CC1DE                         TIM_DIER_CC1DE_Msk
#define TIM_DIER_CC2DE_Pos                     (10U)
#define TIM_DIER_CC2DE_Msk                     (0x1UL << TIM_DIER_CC2DE_Pos)
#define TIM_DIER_CC2DE                         TIM_DIER_CC2DE_Msk
#define TIM_DIER_CC3DE_Pos                     (11U)
#define TIM_DIER_CC3DE_Msk                     (0x1UL << TIM_DIER_CC3DE_Pos)
#define TIM_DIER_CC3DE                         TIM_DIER_CC3DE_Msk
#define TIM_DIER_CC4DE_Pos                     (12U)
#define TIM_DIER_CC4DE_Msk                     (0x1UL << TIM_DIER_CC4DE_Pos)
#define TIM_DIER_CC4DE                         TIM_DIER_CC4DE_Msk
#define TIM_DIER_COMDE_Pos                     (13U)
#define TIM_DIER_COMDE_Msk                     (0x1UL << TIM_DIER_COMDE_Pos)
#define TIM_DIER_COMDE                         TIM_DIER_COMDE_Msk
#define TIM_DIER_TDE_Pos                       (14U)
#define TIM_DIER_TDE_Msk                       (0x1UL << TIM_DIER_TDE_Pos)
#define TIM_DIER_TDE                           TIM_DIER_TDE_Msk

// TIM SR (write 0 to clear a flag)
#define TIM_SR_UIF_Pos                         (0U)
#define TIM_SR_UIF_Msk                         (0x1UL << TIM_SR_UIF_Pos)
#define TIM_SR_UIF                             TIM_SR_UIF_Msk
#define TIM_SR_CC1IF_Pos                       (1U)
#define TIM_SR_CC1IF_Msk                       (0x1UL << TIM_SR_CC1IF_Pos)
#define TIM_SR_CC1IF                           TIM_SR_CC1IF_Msk
#define TIM_SR_CC2IF_Pos                       (2U)
#define TIM_SR_CC2IF_Msk                       (0x1UL << TIM_SR_CC2IF_Pos)
#define TIM_SR_CC2IF                           TIM_SR_CC2IF_Msk
#define TIM_SR_CC3IF_Pos                       (3U)
#define TIM_SR_CC3IF_Msk                       (0x1UL << TIM_SR_CC3IF_Pos)
#define TIM_SR_CC3IF                           TIM_SR_CC3IF_Msk
#define TIM_SR_CC4IF_Pos                       (4U)
#define TIM_SR_CC4IF_Msk                       (0x1UL << TIM_SR_CC4IF_Pos)
#define TIM_SR_CC4IF                           TIM_SR_CC4IF_Msk
#define TIM_SR_COMIF_Pos                       (5U)
#define TIM_SR_COMIF_Msk                       (0x1UL << TIM_SR_COMIF_Pos)
#define TIM_SR_COMIF                           TIM_SR_COMIF_Msk
#define TIM_SR_TIF_Pos                         (6U)
#define TIM_SR_TIF_Msk                         (0x1UL << TIM_SR_TIF_Pos)
#define TIM_SR_TIF                             TIM_SR_TIF_Msk
#define TIM_SR_BIF_Pos                         (7U)
#define TIM_SR_BIF_Msk                         (0x1UL << TIM_SR_BIF_Pos)
#define TIM_SR_BIF                             TIM_SR_BIF_Msk
#define TIM_SR_CC1OF_Pos                       (9U)
#define TIM_SR_CC1OF_Msk                       (0x1UL << TIM_SR_CC1OF_Pos)
#define TIM_SR_CC1OF                           TIM_SR_CC1OF_Msk
#define TIM_SR_CC2OF_Pos                       (10U)
#define TIM_SR_CC2OF_Msk                       (0x1UL << TIM_SR_CC2OF_Pos)
#define TIM_SR_CC2OF                           TIM_SR_CC2OF_Msk
#define TIM_SR_CC3OF_Pos                       (11U)
#define TIM_SR_CC3OF_Msk                       (0x1UL << TIM_SR_CC3OF_Pos)
#define TIM_SR_CC3OF                           TIM_SR_CC3OF_Msk
#define TIM_SR_CC4OF_Pos                       (12U)
#define TIM_SR_CC4OF_Msk                       (0x1UL << TIM_SR_CC4OF_Pos)
#define TIM_SR_CC4OF                           TIM_SR_CC4OF_Msk

// TIM EGR
#define TIM_EGR_UG_Pos                         (0U)
#define TIM_EGR_UG_Msk                         (0x1UL << TIM_EGR_UG_Pos)
#define TIM_EGR_UG                             TIM_EGR_UG_Msk
#define TIM_EGR_CC1G_Pos                       (1U)
#define TIM_EGR_CC1G_Msk                       (0x1UL << TIM_EGR_CC1G_Pos)
#define TIM_EGR_CC1G                           TIM_EGR_CC1G_Msk
#define TIM_EGR_CC2G_Pos                       (2U)
#define TIM_EGR_CC2G_Msk                       (0x1UL << TIM_EGR_CC2G_Pos)
#define TIM_EGR_CC2G                           TIM_EGR_CC2G_Msk
#define TIM_EGR_CC3G_Pos                       (3U)
#define TIM_EGR_CC3G_Msk                       (0x1UL << TIM_EGR_CC3G_Pos)
#define TIM_EGR_CC3G                           TIM_EGR_CC3G_Msk
#define TIM_EGR_CC4G_Pos                       (4U)
#define TIM_EGR_CC4G_Msk                       (0x1UL << TIM_EGR_CC4G_Pos)
#define TIM_EGR_CC4G                           TIM_EGR_CC4G_Msk
#define TIM_EGR_COMG_Pos                       (5U)
#define TIM_EGR_COMG_Msk                       (0x1UL << TIM_EGR_COMG_Pos)
#define TIM_EGR_COMG                           TIM_EGR_COMG_Msk
#define TIM_EGR_TG_Pos                         (6U)
#define TIM_EGR_TG_Msk                         (0x1UL << TIM_EGR_TG_Pos)
#define TIM_EGR_TG                             TIM_EGR_TG_Msk
#define TIM_EGR_BG_Pos                         (7U)
#define TIM_EGR_BG_Msk                         (0x1UL << TIM_EGR_BG_Pos)
#define TIM_EGR_BG                             TIM_EGR_BG_Msk

// TIM CCMR1 (output compare and input capture views of the same bits)
#define TIM_CCMR1_CC1S_Pos                     (0U)
#define TIM_CCMR1_CC1S_Msk                     (0x3UL << TIM_CCMR1_CC1S_Pos)
#define TIM_CCMR1_CC1S                         TIM_CCMR1_CC1S_Msk
#define TIM_CCMR1_CC1S_0                       (0x1UL << TIM_CCMR1_CC1S_Pos)
#define TIM_CCMR1_CC1S_1                       (0x2UL << TIM_CCMR1_CC1S_Pos)
#define TIM_CCMR1_OC1FE_Pos                    (2U)
#define TIM_CCMR1_OC1FE_Msk                    (0x1UL << TIM_CCMR1_OC1FE_Pos)
#define TIM_CCMR1_OC1FE                        TIM_CCMR1_OC1FE_Msk
#define TIM_CCMR1_OC1PE_Pos                    (3U)
#define TIM_CCMR1_OC1PE_Msk                    (0x1UL << TIM_CCMR1_OC1PE_Pos)
#define TIM_CCMR1_OC1PE                        TIM_CCMR1_OC1PE_Msk
#define TIM_CCMR1_OC1M_Pos                     (4U)
#define TIM_CCMR1_OC1M_Msk                     (0x7UL << TIM_CCMR1_OC1M_Pos)
#define TIM_CCMR1_OC1M                         TIM_CCMR1_OC1M_Msk
#define TIM_CCMR1_OC1M_0                       (0x1UL << TIM_CCMR1_OC1M_Pos)
#define TIM_CCMR1_OC1M_1                       (0x2UL << TIM_CCMR1_OC1M_Pos)
#define TIM_CCMR1_OC1M_2                       (0x4UL << TIM_CCMR1_OC1M_Pos)
#define TIM_CCMR1_OC1CE_Pos                    (7U)
#define TIM_CCMR1_OC1CE_Msk                    (0x1UL << TIM_CCMR1_OC1CE_Pos)
#define TIM_CCMR1_OC1CE                        TIM_CCMR1_OC1CE_Msk
#define TIM_CCMR1_CC2S_Pos                     (8U)
#define TIM_CCMR1_CC2S_Msk                     (0x3UL << TIM_CCMR1_CC2S_Pos)
#define TIM_CCMR1_CC2S                         TIM_CCMR1_CC2S_Msk
#define TIM_CCMR1_CC2S_0                       (0x1UL << TIM_CCMR1_CC2S_Pos)
#define TIM_CCMR1_CC2S_1                       (0x2UL << TIM_CCMR1_CC2S_Pos)
#define TIM_CCMR1_OC2FE_Pos                    (10U)
#define TIM_CCMR1_OC2FE_Msk                    (0x1UL << TIM_CCMR1_OC2FE_Pos)
#define TIM_CCMR1_OC2FE                        TIM_CCMR1_OC2FE_Msk
#define TIM_CCMR1_OC2PE_Pos                    (11U)
#define TIM_CCMR1_OC2PE_Msk                    (0x1UL << TIM_CCMR1_OC2PE_Pos)
#define TIM_CCMR1_OC2PE                        TIM_CCMR1_OC2PE_Msk
#define TIM_CCMR1_OC2M_Pos                     (12U)
#define TIM_CCMR1_OC2M_Msk                     (0x7UL << TIM_CCMR1_OC2M_Pos)
#define TIM_CCMR1_OC2M                         TIM_CCMR1_OC2M_Msk
#define TIM_CCMR1_OC2M_0                       (0x1UL << TIM_CCMR1_OC2M_Pos)
#define TIM_CCMR1_OC2M_1                       (0x2UL << TIM_CCMR1_OC2M_Pos)
#define TIM_CCMR1_OC2M_2                       (0x4UL << TIM_CCMR1_OC2M_Pos)
#define TIM_CCMR1_OC2CE_Pos                    (15U)
#define TIM_CCMR1_OC2CE_Msk                    (0x1UL << TIM_CCMR1_OC2CE_Pos)
#define TIM_CCMR1_OC2CE                        TIM_CCMR1_OC2CE_Msk
#define TIM_CCMR1_IC1PSC_Pos                   (2U)
#define TIM_CCMR1_IC1PSC_Msk                   (0x3UL << TIM_CCMR1_IC1PSC_Pos)
#define TIM_CCMR1_IC1PSC                       TIM_CCMR1_IC1PSC_Msk
#define TIM_CCMR1_IC1PSC_0                     (0x1UL << TIM_CCMR1_IC1PSC_Pos)
#define TIM_CCMR1_IC1PSC_1                     (0x2UL << TIM_CCMR1_IC1PSC_Pos)
#define TIM_CCMR1_IC1F_Pos                     (4U)
#define TIM_CCMR1_IC1F_Msk                     (0xFUL << TIM_CCMR1_IC1F_Pos)
#define TIM_CCMR1_IC1F                         TIM_CCMR1_IC1F_Msk
#define TIM_CCMR1_IC1F_0                       (0x1UL << TIM_CCMR1_IC1F_Pos)
#define TIM_CCMR1_IC1F_1                       (0x2UL << TIM_CCMR1_IC1F_Pos)
#define TIM_CCMR1_IC1F_2                       (0x4UL << TIM_CCMR1_IC1F_Pos)
#define TIM_CCMR1_IC1F_3                       (0x8UL << TIM_CCMR1_IC1F_Pos)
#define TIM_CCMR1_IC2PSC_Pos                   (10U)
#define TIM_CCMR1_IC2PSC_Msk                   (0x3UL << TIM_CCMR1_IC2PSC_Pos)
#define TIM_CCMR1_IC2PSC                       TIM_CCMR1_IC2PSC_Msk
#define TIM_CCMR1_IC2PSC_0                     (0x1UL << TIM_CCMR1_IC2PSC_Pos)
#define TIM_CCMR1_IC2PSC_1                     (0x2UL << TIM_CCMR1_IC2PSC_Pos)
#define TIM_CCMR1_IC2F_Pos                     (12U)
#define TIM_CCMR1_IC2F_Msk                     (0xFUL << TIM_CCMR1_IC2F_Pos)
#define TIM_CCMR1_IC2F                         TIM_CCMR1_IC2F_Msk
#define TIM_CCMR1_IC2F_0                       (0x1UL << TIM_CCMR1_IC2F_Pos)
#define TIM_CCMR1_IC2F_1                       (0x2UL << TIM_CCMR1_IC2F_Pos)
#define TIM_CCMR1_IC2F_2                       (0x4UL << TIM_CCMR1_IC2F_Pos)
#define TIM_CCMR1_IC2F_3                       (0x8UL << TIM_CCMR1_IC2F_Pos)

// TIM CCMR2
#define TIM_CCMR2_CC3S_Pos                     (0U)
#define TIM_CCMR2_CC3S_Msk                     (0x3UL << TIM_CCMR2_CC3S_Pos)
#define TIM_CCMR2_CC3S                         TIM_CCMR2_CC3S_Msk
#define TIM_CCMR2_CC3S_0                       (0x1UL << TIM_CCMR2_CC3S_Pos)
#define TIM_CCMR2_CC3S_1                       (0x2UL << TIM_CCMR2_CC3S_Pos)
#define TIM_CCMR2_OC3FE_Pos                    (2U)
#define TIM_CCMR2_OC3FE_Msk                    (0x1UL << TIM_CCMR2_OC3FE_Pos)
#define TIM_CCMR2_OC3FE                        TIM_CCMR2_OC3FE_Msk
#define TIM_CCMR2_OC3PE_Pos                    (3U)
#define TIM_CCMR2_OC3PE_Msk                    (0x1UL << TIM_CCMR2_OC3PE_Pos)
#define TIM_CCMR2_OC3PE                        TIM_CCMR2_OC3PE_Msk
#define TIM_CCMR2_OC3M_Pos                     (4U)
#define TIM_CCMR2_OC3M_Msk                     (0x7UL << TIM_CCMR2_OC3M_Pos)
#define TIM_CCMR2_OC3M                         TIM_CCMR2_OC3M_Msk
#define TIM_CCMR2_OC3M_0                       (0x1UL << TIM_CCMR2_OC3M_Pos)
#define TIM_CCMR2_OC3M_1                       (0x2UL << TIM_CCMR2_OC3M_Pos)
#define TIM_CCMR2_OC3M_2                       (0x4UL << TIM_CCMR2_OC3M_Pos)
#define TIM_CCMR2_OC3CE_Pos                    (7U)
#define TIM_CCMR2_OC3CE_Msk                    (0x1UL << TIM_CCMR2_OC3CE_Pos)
#define TIM_CCMR2_OC3CE                        TIM_CCMR2_OC3CE_Msk
#define TIM_CCMR2_CC4S_Pos                     (8U)
#define TIM_CCMR2_CC4S_Msk                     (0x3UL << TIM_CCMR2_CC4S_Pos)
#define TIM_CCMR2_CC4S                         TIM_CCMR2_CC4S_Msk
#define TIM_CCMR2_CC4S_0                       (0x1UL << TIM_CCMR2_CC4S_Pos)
#define TIM_CCMR2_CC4S_1                       (0x2UL << TIM_CCMR2_CC4S_Pos)
#define TIM_CCMR2_OC4FE_Pos                    (10U)
#define TIM_CCMR2_OC4FE_Msk                    (0x1UL << TIM_CCMR2_OC4FE_Pos)
#define TIM_CCMR2_OC4FE                        TIM_CCMR2_OC4FE_Msk
#define TIM_CCMR2_OC4PE_Pos                    (11U)
#define TIM_CCMR2_OC4PE_Msk                    (0x1UL << TIM_CCMR2_OC4PE_Pos)
#define TIM_CCMR2_OC4PE                        TIM_CCMR2_OC4PE_Msk
#define TIM_CCMR2_OC4M_Pos                     (12U)
#define TIM_CCMR2_OC4M_Msk                     (0x7UL << TIM_CCMR2_OC4M_Pos)
#define TIM_CCMR2_OC4M                         TIM_CCMR2_OC4M_Msk
#define TIM_CCMR2_OC4M_0                       (0x1UL << TIM_CCMR2_OC4M_Pos)
#define TIM_CCMR2_OC4M_1                       (0x2UL << TIM_CCMR2_OC4M_Pos)
#define TIM_CCMR2_OC4M_2                       (0x4UL << TIM_CCMR2_OC4M_Pos)
#define TIM_CCMR2_OC4CE_Pos                    (15U)
#define TIM_CCMR2_OC4CE_Msk                    (0x1UL << TIM_CCMR2_OC4CE_Pos)
#define TIM_CCMR2_OC4CE                        TIM_CCMR2_OC4CE_Msk
#define TIM_CCMR2_IC3PSC_Pos                   (2U)
#define TIM_CCMR2_IC3PSC_Msk                   (0x3UL << TIM_CCMR2_IC3PSC_Pos)
#define TIM_CCMR2_IC3PSC                       TIM_CCMR2_IC3PSC_Msk
#define TIM_CCMR2_IC3PSC_0                     (0x1UL << TIM_CCMR2_IC3PSC_Pos)
#define TIM_CCMR2_IC3PSC_1                     (0x2UL << TIM_CCMR2_IC3PSC_Pos)
#define TIM_CCMR2_IC3F_Pos                     (4U)
#define TIM_CCMR2_IC3F_Msk                     (0xFUL << TIM_CCMR2_IC3F_Pos)
#define TIM_CCMR2_IC3F                         TIM_CCMR2_IC3F_Msk
#define TIM_CCMR2_IC3F_0                       (0x1UL << TIM_CCMR2_IC3F_Pos)
#define TIM_CCMR2_IC3F_1                       (0x2UL << TIM_CCMR2_IC3F_Pos)
#define TIM_CCMR2_IC3F_2                       (0x4UL << TIM_CCMR2_IC3F_Pos)
#define TIM_CCMR2_IC3F_3                       (0x8UL << TIM_CCMR2_IC3F_Pos)
#define TIM_CCMR2_IC4PSC_Pos                   (10U)
#define TIM_CCMR2_IC4PSC_Msk                   (0x3UL << TIM_CCMR2_IC4PSC_Pos)
#define TIM_CCMR2_IC4PSC                       TIM_CCMR2_IC4PSC_Msk
#define TIM_CCMR2_IC4PSC_0                     (0x1UL << TIM_CCMR2_IC4PSC_Pos)
#define TIM_CCMR2_IC4PSC_1                     (0x2UL << TIM_CCMR2_IC4PSC_Pos)
#define TIM_CCMR2_IC4F_Pos                     (12U)
#define TIM_CCMR2_IC4F_Msk                     (0xFUL << TIM_CCMR2_IC4F_Pos)
#define TIM_CCMR2_IC4F                         TIM_CCMR2_IC4F_Msk
#define TIM_CCMR2_IC4F_0                       (0x1UL << TIM_CCMR2_IC4F_Pos)
#define TIM_CCMR2_IC4F_1                       (0x2UL << TIM_CCMR2_IC4F_Pos)
#define TIM_CCMR2_IC4F_2                       (0x4UL << TIM_CCMR2_IC4F_Pos)
#define TIM_CCMR2_IC4F_3                       (0x8UL << TIM_CCMR2_IC4F_Pos)

// TIM CCER
#define TIM_CCER_CC1E_Pos                      (0U)
#define TIM_CCER_CC1E_Msk                      (0x1UL << TIM_CCER_CC1E_Pos)
#define TIM_CCER_CC1E                          TIM_CCER_CC1E_Msk
#define TIM_CCER_CC1P_Pos                      (1U)
#define TIM_CCER_CC1P_Msk                      (0x1UL << TIM_CCER_CC1P_Pos)
#define TIM_CCER_CC1P                          TIM_CCER_CC1P_Msk
#define TIM_CCER_CC1NE_Pos                     (2U)
#define TIM_CCER_CC1NE_Msk                     (0x1UL << TIM_CCER_CC1NE_Pos)
#define TIM_CCER_CC1NE                         TIM_CCER_CC1NE_Msk
#define TIM_CCER_CC1NP_Pos                     (3U)
#define TIM_CCER_CC1NP_Msk                     (0x1UL << TIM_CCER_CC1NP_Pos)
#define TIM_CCER_CC1NP                         TIM_CCER_CC1NP_Msk
#define TIM_CCER_CC2E_Pos                      (4U)
#define TIM_CCER_CC2E_Msk                      (0x1UL << TIM_CCER_CC2E_Pos)
#define TIM_CCER_CC2E                          TIM_CCER_CC2E_Msk
#define TIM_CCER_CC2P_Pos                      (5U)
#define TIM_CCER_CC2P_Msk                      (0x1UL << TIM_CCER_CC2P_Pos)
#define TIM_CCER_CC2P                          TIM_CCER_CC2P_Msk
#define TIM_CCER_CC2NE_Pos                     (6U)
#define TIM_CCER_CC2NE_Msk                     (0x1UL << TIM_CCER_CC2NE_Pos)
#define TIM_CCER_CC2NE                         TIM_CCER_CC2NE_Msk
#define TIM_CCER_CC2NP_Pos                     (7U)
#define TIM_CCER_CC2NP_Msk                     (0x1UL << TIM_CCER_CC2NP_Pos)
#define TIM_CCER_CC2NP                         TIM_CCER_CC2NP_Msk
#define TIM_CCER_CC3E_Pos                      (8U)
#define TIM_CCER_CC3E_Msk                      (0x1UL << TIM_CCER_CC3E_Pos)
#define TIM_CCER_CC3E                          TIM_CCER_CC3E_Msk
#define TIM_CCER_CC3P_Pos                      (9U)
#define TIM_CCER_CC3P_Msk                      (0x1UL << TIM_CCER_CC3P_Pos)
#define TIM_CCER_CC3P                          TIM_CCER_CC3P_Msk
#define TIM_CCER_CC3NE_Pos                     (10U)
#define TIM_CCER_CC3NE_Msk                     (0x1UL << TIM_CCER_CC3NE_Pos)
#define TIM_CCER_CC3NE                         TIM_CCER_CC3NE_Msk
#define TIM_CCER_CC3NP_Pos                     (11U)
#define TIM_CCER_CC3NP_Msk                     (0x1UL << TIM_CCER_CC3NP_Pos)
#define TIM_CCER_CC3NP                         TIM_CCER_CC3NP_Msk
#define TIM_CCER_CC4E_Pos                      (12U)
#define TIM_CCER_CC4E_Msk                      (0x1UL << TIM_CCER_CC4E_Pos)
#define TIM_CCER_CC4E                          TIM_CCER_CC4E_Msk
#define TIM_CCER_CC4P_Pos                      (13U)
#define TIM_CCER_CC4P_Msk                      (0x1UL << TIM_CCER_CC4P_Pos)
#define TIM_CCER_CC4P                          TIM_CCER_CC4P_Msk
#define TIM_CCER_CC4NP_Pos                     (15U)
#define TIM_CCER_CC4NP_Msk                     (0x1UL << TIM_CCER_CC4NP_Pos)
#define TIM_CCER_CC4NP                         TIM_CCER_CC4NP_Msk

// TIM CNT, PSC, ARR, RCR, CCRx (CNT/ARR/CCRx 32-bit on TIM2 and TIM5)
#define TIM_CNT_CNT_Pos                        (0U)
#define TIM_CNT_CNT_Msk                        (0xFFFFFFFFUL << TIM_CNT_CNT_Pos)
#define TIM_CNT_CNT                            TIM_CNT_CNT_Msk
#define TIM_PSC_PSC_Pos                        (0U)
#define TIM_PSC_PSC_Msk                        (0xFFFFUL << TIM_PSC_PSC_Pos)
#define TIM_PSC_PSC                            TIM_PSC_PSC_Msk
#define TIM_ARR_ARR_Pos                        (0U)
#define TIM_ARR_ARR_Msk                        (0xFFFFFFFFUL << TIM_ARR_ARR_Pos)
#define TIM_ARR_ARR                            TIM_ARR_ARR_Msk
#define TIM_RCR_REP_Pos                        (0U)
#define TIM_RCR_REP_Msk                        (0xFFUL << TIM_RCR_REP_Pos)
#define TIM_RCR_REP                            TIM_RCR_REP_Msk
#define TIM_CCR1_CCR1_Pos                      (0U)
#define TIM_CCR1_CCR1_Msk                      (0xFFFFUL << TIM_CCR1_CCR1_Pos)
#define TIM_CCR1_CCR1                          TIM_CCR1_CCR1_Msk
#define TIM_CCR2_CCR2_Pos                      (0U)
#define TIM_CCR2_CCR2_Msk                      (0xFFFFUL << TIM_CCR2_CCR2_Pos)
#define TIM_CCR2_CCR2                          TIM_CCR2_CCR2_Msk
#define TIM_CCR3_CCR3_Pos                      (0U)
#define TIM_CCR3_CCR3_Msk                      (0xFFFFUL << TIM_CCR3_CCR3_Pos)
#define TIM_CCR3_CCR3                          TIM_CCR3_CCR3_Msk
#define TIM_CCR4_CCR4_Pos                      (0U)
#define TIM_CCR4_CCR4_Msk                      (0xFFFFUL << TIM_CCR4_CCR4_Pos)
#define TIM_CCR4_CCR4                          TIM_CCR4_CCR4_Msk

// TIM BDTR
#define TIM_BDTR_DTG_Pos                       (0U)
#define TIM_BDTR_DTG_Msk                       (0xFFUL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG                           TIM_BDTR_DTG_Msk
#define TIM_BDTR_DTG_0                         (0x1UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG_1                         (0x2UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG_2                         (0x4UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG_3                         (0x8UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG_4                         (0x10UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG_5                         (0x20UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG_6                         (0x40UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_DTG_7                         (0x80UL << TIM_BDTR_DTG_Pos)
#define TIM_BDTR_LOCK_Pos                      (8U)
#define TIM_BDTR_LOCK_Msk                      (0x3UL << TIM_BDTR_LOCK_Pos)
#define TIM_BDTR_LOCK                          TIM_BDTR_LOCK_Msk
#define TIM_BDTR_LOCK_0                        (0x1UL << TIM_BDTR_LOCK_Pos)
#define TIM_BDTR_LOCK_1                        (0x2UL << TIM_BDTR_LOCK_Pos)
#define TIM_BDTR_OSSI_Pos                      (10U)
#define TIM_BDTR_OSSI_Msk                      (0x1UL << TIM_BDTR_OSSI_Pos)
#define TIM_BDTR_OSSI                          TIM_BDTR_OSSI_Msk
#define TIM_BDTR_OSSR_Pos                      (11U)
#define TIM_BDTR_OSSR_Msk                      (0x1UL << TIM_BDTR_OSSR_Pos)
#define TIM_BDTR_OSSR                          TIM_BDTR_OSSR_Msk
#define TIM_BDTR_BKE_Pos                       (12U)
#define TIM_BDTR_BKE_Msk                       (0x1UL << TIM_BDTR_BKE_Pos)
#define TIM_BDTR_BKE                           TIM_BDTR_BKE_Msk
#define TIM_BDTR_BKP_Pos                       (13U)
#define TIM_BDTR_BKP_Msk                       (0x1UL << TIM_BDTR_BKP_Pos)
#define TIM_BDTR_BKP                           TIM_BDTR_BKP_Msk
#define TIM_BDTR_AOE_Pos                       (14U)
#define TIM_BDTR_AOE_Msk                       (0x1UL << TIM_BDTR_AOE_Pos)
#define TIM_BDTR_AOE                           TIM_BDTR_AOE_Msk
#define TIM_BDTR_MOE_Pos                       (15U)
#define TIM_BDTR_MOE_Msk                       (0x1UL << TIM_BDTR_MOE_Pos)
#define TIM_BDTR_MOE                           TIM_BDTR_MOE_Msk

// TIM DCR
#define TIM_DCR_DBA_Pos                        (0U)
#define TIM_DCR_DBA_Msk                        (0x1FUL << TIM_DCR_DBA_Pos)
#define TIM_DCR_DBA                            TIM_DCR_DBA_Msk
#define TIM_DCR_DBA_0                          (0x1UL << TIM_DCR_DBA_Pos)
#define TIM_DCR_DBA_1                          (0x2UL << TIM_DCR_DBA_Pos)
#define TIM_DCR_DBA_2                          (0x4UL << TIM_DCR_DBA_Pos)
#define TIM_DCR_DBA_3                          (0x8UL << TIM_DCR_DBA_Pos)
#define TIM_DCR_DBA_4                          (0x10UL << TIM_DCR_DBA_Pos)
#define TIM_DCR_DBL_Pos                        (8U)
#define TIM_DCR_DBL_Msk                        (0x1FUL << TIM_DCR_DBL_Pos)
#define TIM_DCR_DBL                            TIM_DCR_DBL_Msk
#define TIM_DCR_DBL_0                          (0x1UL << TIM_DCR_DBL_Pos)
#define TIM_DCR_DBL_1                          (0x2UL << TIM_DCR_DBL_Pos)
#define TIM_DCR_DBL_2                          (0x4UL << TIM_DCR_DBL_Pos)
#define TIM_DCR_DBL_3                          (0x8UL << TIM_DCR_DBL_Pos)
#define TIM_DCR_DBL_4                          (0x10UL << TIM_DCR_DBL_Pos)

// TIM DMAR
#define TIM_DMAR_DMAB_Pos                      (0U)
#define TIM_DMAR_DMAB_Msk                      (0xFFFFUL << TIM_DMAR_DMAB_Pos)
#define TIM_DMAR_DMAB                          TIM_DMAR_DMAB_Msk

// TIM OR: TI1_RMP on TIM11, TI4_RMP on TIM5, ITR1_RMP on TIM2
#define TIM_OR_TI1_RMP_Pos                     (0U)
#define TIM_OR_TI1_RMP_Msk                     (0x3UL << TIM_OR_TI1_RMP_Pos)
#define TIM_OR_TI1_RMP                         TIM_OR_TI1_RMP_Msk
#define TIM_OR_TI1_RMP_0                       (0x1UL << TIM_OR_TI1_RMP_Pos)
#define TIM_OR_TI1_RMP_1                       (0x2UL << TIM_OR_TI1_RMP_Pos)
#define TIM_OR_TI4_RMP_Pos                     (6U)
#define TIM_OR_TI4_RMP_Msk                     (0x3UL << TIM_OR_TI4_RMP_Pos)
#define TIM_OR_TI4_RMP                         TIM_OR_TI4_RMP_Msk
#define TIM_OR_TI4_RMP_0                       (0x1UL << TIM_OR_TI4_RMP_Pos)
#define TIM_OR_TI4_RMP_1                       (0x2UL << TIM_OR_TI4_RMP_Pos)
#define TIM_OR_ITR1_RMP_Pos                    (10U)
#define TIM_OR_ITR1_RMP_Msk                    (0x3UL << TIM_OR_ITR1_RMP_Pos)
#define TIM_OR_ITR1_RMP                        TIM_OR_ITR1_RMP_Msk
#define TIM_OR_ITR1_RMP_0                      (0x1UL << TIM_OR_ITR1_RMP_Pos)
#define TIM_OR_ITR1_RMP_1                      (0x2UL << TIM_OR_ITR1_RMP_Pos)

// USART SR
#define USART_SR_PE_Pos                        (0U)
#define USART_SR_PE_Msk                        (0x1UL << USART_SR_PE_Pos)
#define USART_SR_PE                            USART_SR_PE_Msk
#define USART_SR_FE_Pos                        (1U)
#define USART_SR_FE_Msk                        (0x1UL << USART_SR_FE_Pos)
#define USART_SR_FE                            USART_SR_FE_Msk
#define USART_SR_NE_Pos                        (2U)
#define USART_SR_NE_Msk                        (0x1UL << USART_SR_NE_Pos)
#define USART_SR_NE                            USART_SR_NE_Msk
#define USART_SR_ORE_Pos                       (3U)
#define USART_SR_ORE_Msk                       (0x1UL << USART_SR_ORE_Pos)
#define USART_SR_ORE                           USART_SR_ORE_Msk
#define USART_SR_IDLE_Pos                      (4U)
#define USART_SR_IDLE_Msk                      (0x1UL << USART_SR_IDLE_Pos)
#define USART_SR_IDLE                          USART_SR_IDLE_Msk
#define USART_SR_RXNE_Pos                      (5U)
#define USART_SR_RXNE_Msk                      (0x1UL << USART_SR_RXNE_Pos)
#define USART_SR_RXNE                          USART_SR_RXNE_Msk
#define USART_SR_TC_Pos                        (6U)
#define USART_SR_TC_Msk                        (0x1UL << USART_SR_TC_Pos)
#define USART_SR_TC                            USART_SR_TC_Msk
#define USART_SR_TXE_Pos                       (7U)
#define USART_SR_TXE_Msk                       (0x1UL << USART_SR_TXE_Pos)
#define USART_SR_TXE                           USART_SR_TXE_Msk
#define USART_SR_LBD_Pos                       (8U)
#define USART_SR_LBD_Msk                       (0x1UL << USART_SR_LBD_Pos)
#define USART_SR_LBD                           USART_SR_LBD_Msk
#define USART_SR_CTS_Pos                       (9U)
#define USART_SR_CTS_Msk                       (0x1UL << USART_SR_CTS_Pos)
#define USART_SR_CTS                           USART_SR_CTS_Msk

// USART DR
#define USART_DR_DR_Pos                        (0U)
#define USART_DR_DR_Msk                        (0x1FFUL << USART_DR_DR_Pos)
#define USART_DR_DR                            USART_DR_DR_Msk

// USART BRR: USARTDIV = mantissa + fraction / 16 (/8 with OVER8, fraction bit 3 kept 0)
#define USART_BRR_DIV_Fraction_Pos             (0U)
#define USART_BRR_DIV_Fraction_Msk             (0xFUL << USART_BRR_DIV_Fraction_Pos)
#define USART_BRR_DIV_Fraction                 USART_BRR_DIV_Fraction_Msk
#define USART_BRR_DIV_Fraction_0               (0x1UL << USART_BRR_DIV_Fraction_Pos)
#define USART_BRR_DIV_Fraction_1               (0x2UL << USART_BRR_DIV_Fraction_Pos)
#define USART_BRR_DIV_Fraction_2               (0x4UL << USART_BRR_DIV_Fraction_Pos)
#define USART_BRR_DIV_Fraction_3               (0x8UL << USART_BRR_DIV_Fraction_Pos)
#define USART_BRR_DIV_Mantissa_Pos             (4U)
#define USART_BRR_DIV_Mantissa_Msk             (0xFFFUL << USART_BRR_DIV_Mantissa_Pos)
#define USART_BRR_DIV_Mantissa                 USART_BRR_DIV_Mantissa_Msk

// USART CR1
#define USART_CR1_SBK_Pos                      (0U)
#define USART_CR1_SBK_Msk                      (0x1UL << USART_CR1_SBK_Pos)
#define USART_CR1_SBK                          USART_CR1_SBK_Msk
#define USART_CR1_RWU_Pos                      (1U)
#define USART_CR1_RWU_Msk                      (0x1UL << USART_CR1_RWU_Pos)
#define USART_CR1_RWU                          USART_CR1_RWU_Msk
#define USART_CR1_RE_Pos                       (2U)
#define USART_CR1_RE_Msk                       (0x1UL << USART_CR1_RE_Pos)
#define USART_CR1_RE                           USART_CR1_RE_Msk
#define USART_CR1_TE_Pos                       (3U)
#define USART_CR1_TE_Msk                       (0x1UL << USART_CR1_TE_Pos)
#define USART_CR1_TE                           USART_CR1_TE_Msk
#define USART_CR1_IDLEIE_Pos                   (4U)
#define USART_CR1_IDLEIE_Msk                   (0x1UL << USART_CR1_IDLEIE_Pos)
#define USART_CR1_IDLEIE                       USART_CR1_IDLEIE_Msk
#define USART_CR1_RXNEIE_Pos                   (5U)
#define USART_CR1_RXNEIE_Msk                   (0x1UL << USART_CR1_RXNEIE_Pos)
#define USART_CR1_RXNEIE                       USART_CR1_RXNEIE_Msk
#define USART_CR1_TCIE_Pos                     (6U)
#define USART_CR1_TCIE_Msk                     (0x1UL << USART_CR1_TCIE_Pos)
#define USART_CR1_TCIE                         USART_CR1_TCIE_Msk
#define USART_CR1_TXEIE_Pos                    (7U)
#define USART_CR1_TXEIE_Msk                    (0x1UL << USART_CR1_TXEIE_Pos)
#define USART_CR1_TXEIE                        USART_CR1_TXEIE_Msk
#define USART_CR1_PEIE_Pos                     (8U)
#define USART_CR1_PEIE_Msk                     (0x1UL << USART_CR1_PEIE_Pos)
#define USART_CR1_PEIE                         USART_CR1_PEIE_Msk
#define USART_CR1_PS_Pos                       (9U)
#define USART_CR1_PS_Msk                       (0x1UL << USART_CR1_PS_Pos)
#define USART_CR1_PS                           USART_CR1_PS_Msk
#define USART_CR1_PCE_Pos                      (10U)
#define USART_CR1_PCE_Msk                      (0x1UL << USART_CR1_PCE_Pos)
#define USART_CR1_PCE                          USART_CR1_PCE_Msk
#define USART_CR1_WAKE_Pos                     (11U)
#define USART_CR1_WAKE_Msk                     (0x1UL << USART_CR1_WAKE_Pos)
#define USART_CR1_WAKE                         USART_CR1_WAKE_Msk
#define USART_CR1_M_Pos                        (12U)
#define USART_CR1_M_Msk                        (0x1UL << USART_CR1_M_Pos)
#define USART_CR1_M                            USART_CR1_M_Msk
#define USART_CR1_UE_Pos                       (13U)
#define USART_CR1_UE_Msk                       (0x1UL << USART_CR1_UE_Pos)
#define USART_CR1_UE                           USART_CR1_UE_Msk
#define USART_CR1_OVER8_Pos                    (15U)
#define USART_CR1_OVER8_Msk                    (0x1UL << USART_CR1_OVER8_Pos)
#define USART_CR1_OVER8                        USART_CR1_OVER8_Msk

// USART CR2 (STOP: 0 one, 1 half, 2 two, 3 one and a half stop bits)
#define USART_CR2_ADD_Pos                      (0U)
#define USART_CR2_ADD_Msk                      (0xFUL << USART_CR2_ADD_Pos)
#define USART_CR2_ADD                          USART_CR2_ADD_Msk
#define USART_CR2_ADD_0                        (0x1UL << USART_CR2_ADD_Pos)
#define USART_CR2_ADD_1                        (0x2UL << USART_CR2_ADD_Pos)
#define USART_CR2_ADD_2                        (0x4UL << USART_CR2_ADD_Pos)
#define USART_CR2_ADD_3                        (0x8UL << USART_CR2_ADD_Pos)
#define USART_CR2_LBDL_Pos                     (5U)
#define USART_CR2_LBDL_Msk                     (0x1UL << USART_CR2_LBDL_Pos)
#define USART_CR2_LBDL                         USART_CR2_LBDL_Msk
#define USART_CR2_LBDIE_Pos                    (6U)
#define USART_CR2_LBDIE_Msk                    (0x1UL << USART_CR2_LBDIE_Pos)
#define USART_CR2_LBDIE                        USART_CR2_LBDIE_Msk
#define USART_CR2_LBCL_Pos                     (8U)
#define USART_CR2_LBCL_Msk                     (0x1UL << USART_CR2_LBCL_Pos)
#define USART_CR2_LBCL                         USART_CR2_LBCL_Msk
#define USART_CR2_CPHA_Pos                     (9U)
#define USART_CR2_CPHA_Msk                     (0x1UL << USART_CR2_CPHA_Pos)
#define USART_CR2_CPHA                         USART_CR2_CPHA_Msk
#define USART_CR2_CPOL_Pos                     (10U)
#define USART_CR2_CPOL_Msk                     (0x1UL << USART_CR2_CPOL_Pos)
#define USART_CR2_CPOL                         USART_CR2_CPOL_Msk
#define USART_CR2_CLKEN_Pos                    (11U)
#define USART_CR2_CLKEN_Msk                    (0x1UL << USART_CR2_CLKEN_Pos)
#define USART_CR2_CLKEN                        USART_CR2_CLKEN_Msk
#define USART_CR2_STOP_Pos                     (12U)
#define USART_CR2_STOP_Msk                     (0x3UL << USART_CR2_STOP_Pos)
#define USART_CR2_STOP                         USART_CR2_STOP_Msk
#define USART_CR2_STOP_0                       (0x1UL << USART_CR2_STOP_Pos)
#define USART_CR2_STOP_1                       (0x2UL << USART_CR2_STOP_Pos)
#define USART_CR2_LINEN_Pos                    (14U)
#define USART_CR2_LINEN_Msk                    (0x1UL << USART_CR2_LINEN_Pos)
#define USART_CR2_LINEN                        USART_CR2_LINEN_Msk

// USART CR3
#define USART_CR3_EIE_Pos                      (0U)
#define USART_CR3_EIE_Msk                      (0x1UL << USART_CR3_EIE_Pos)
#define USART_CR3_EIE                          USART_CR3_EIE_Msk
#define USART_CR3_IREN_Pos                     (1U)
#define USART_CR3_IREN_Msk                     (0x1UL << USART_CR3_IREN_Pos)
#define USART_CR3_IREN                         USART_CR3_IREN_Msk
#define USART_CR3_IRLP_Pos                     (2U)
#define USART_CR3_IRLP_Msk                     (0x1UL << USART_CR3_IRLP_Pos)
#define USART_CR3_IRLP                         USART_CR3_IRLP_Msk
#define USART_CR3_HDSEL_Pos                    (3U)
#define USART_CR3_HDSEL_Msk                    (0x1UL << USART_CR3_HDSEL_Pos)
#define USART_CR3_HDSEL                        USART_CR3_HDSEL_Msk
#define USART_CR3_NACK_Pos                     (4U)
#define USART_CR3_NACK_Msk                     (0x1UL << USART_CR3_NACK_Pos)
#define USART_CR3_NACK                         USART_CR3_NACK_Msk
#define USART_CR3_SCEN_Pos                     (5U)
#define USART_CR3_SCEN_Msk                     (0x1UL << USART_CR3_SCEN_Pos)
#define USART_CR3_SCEN                         USART_CR3_SCEN_Msk
#define USART_CR3_DMAR_Pos                     (6U)
#define USART_CR3_DMAR_Msk                     (0x1UL << USART_CR3_DMAR_Pos)
#define USART_CR3_DMAR                         USART_CR3_DMAR_Msk
#define USART_CR3_DMAT_Pos                     (7U)
#define USART_CR3_DMAT_Msk                     (0x1UL << USART_CR3_DMAT_Pos)
#define USART_CR3_DMAT                         USART_CR3_DMAT_Msk
#define USART_CR3_RTSE_Pos                     (8U)
#define USART_CR3_RTSE_Msk                     (0x1UL << USART_CR3_RTSE_Pos)
#define USART_CR3_RTSE                         USART_CR3_RTSE_Msk
#define USART_CR3_CTSE_Pos                     (9U)
#define USART_CR3_CTSE_Msk                     (0x1UL << USART_CR3_CTSE_Pos)
#define USART_CR3_CTSE                         USART_CR3_CTSE_Msk
#define USART_CR3_CTSIE_Pos                    (10U)
#define USART_CR3_CTSIE_Msk                    (0x1UL << USART_CR3_CTSIE_Pos)
#define USART_CR3_CTSIE                        USART_CR3_CTSIE_Msk
#define USART_CR3_ONEBIT_Pos                   (11U)
#define USART_CR3_ONEBIT_Msk                   (0x1UL << USART_CR3_ONEBIT_Pos)
#define USART_CR3_ONEBIT                       USART_CR3_ONEBIT_Msk

// USART GTPR
#define USART_GTPR_PSC_Pos                     (0U)
#define USART_GTPR_PSC_Msk                     (0xFFUL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC                         USART_GTPR_PSC_Msk
#define USART_GTPR_PSC_0                       (0x1UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC_1                       (0x2UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC_2                       (0x4UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC_3                       (0x8UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC_4                       (0x10UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC_5                       (0x20UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC_6                       (0x40UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_PSC_7                       (0x80UL << USART_GTPR_PSC_Pos)
#define USART_GTPR_GT_Pos                      (8U)
#define USART_GTPR_GT_Msk                      (0xFFUL << USART_GTPR_GT_Pos)
#define USART_GTPR_GT                          USART_GTPR_GT_Msk

// WWDG
#define WWDG_CR_T_Pos                          (0U)
#define WWDG_CR_T_Msk                          (0x7FUL << WWDG_CR_T_Pos)
#define WWDG_CR_T                              WWDG_CR_T_Msk
#define WWDG_CR_T_0                            (0x1UL << WWDG_CR_T_Pos)
#define WWDG_CR_T_1                            (0x2UL << WWDG_CR_T_Pos)
#define WWDG_CR_T_2                            (0x4UL << WWDG_CR_T_Pos)
#define WWDG_CR_T_3                            (0x8UL << WWDG_CR_T_Pos)
#define WWDG_CR_T_4                            (0x10UL << WWDG_CR_T_Pos)
#define WWDG_CR_T_5                            (0x20UL << WWDG_CR_T_Pos)
#define WWDG_CR_T_6                            (0x40UL << WWDG_CR_T_Pos)
#define WWDG_CR_WDGA_Pos                       (7U)
#define WWDG_CR_WDGA_Msk                       (0x1UL << WWDG_CR_WDGA_Pos)
#define WWDG_CR_WDGA                           WWDG_CR_WDGA_Msk
#define WWDG_CFR_W_Pos                         (0U)
#define WWDG_CFR_W_Msk                         (0x7FUL << WWDG_CFR_W_Pos)
#define WWDG_CFR_W                             WWDG_CFR_W_Msk
#define WWDG_CFR_W_0                           (0x1UL << WWDG_CFR_W_Pos)
#define WWDG_CFR_W_1                           (0x2UL << WWDG_CFR_W_Pos)
#define WWDG_CFR_W_2                           (0x4UL << WWDG_CFR_W_Pos)
#define WWDG_CFR_W_3                           (0x8UL << WWDG_CFR_W_Pos)
#define WWDG_CFR_W_4                           (0x10UL << WWDG_CFR_W_Pos)
#define WWDG_CFR_W_5                           (0x20UL << WWDG_CFR_W_Pos)
#define WWDG_CFR_W_6                           (0x40UL << WWDG_CFR_W_Pos)
#define WWDG_CFR_WDGTB_Pos                     (7U)
#define WWDG_CFR_WDGTB_Msk                     (0x3UL << WWDG_CFR_WDGTB_Pos)
#define WWDG_CFR_WDGTB                         WWDG_CFR_WDGTB_Msk
#define WWDG_CFR_WDGTB_0                       (0x1UL << WWDG_CFR_WDGTB_Pos)
#define WWDG_CFR_WDGTB_1                       (0x2UL << WWDG_CFR_WDGTB_Pos)
#define WWDG_CFR_EWI_Pos                       (9U)
#define WWDG_CFR_EWI_Msk                       (0x1UL << WWDG_CFR_EWI_Pos)
#define WWDG_CFR_EWI                           WWDG_CFR_EWI_Msk
#define WWDG_SR_EWIF_Pos                       (0U)
#define WWDG_SR_EWIF_Msk                       (0x1UL << WWDG_SR_EWIF_Pos)
#define WWDG_SR_EWIF                           WWDG_SR_EWIF_Msk

// ===========================================================================
// Instance checks (HAL parameter asserts)
// ===========================================================================
#define IS_ADC_ALL_INSTANCE(INSTANCE) ((INSTANCE) == ADC1)
#define IS_ADC_COMMON_INSTANCE(INSTANCE) ((INSTANCE) == ADC1_COMMON)
#define IS_CRC_ALL_INSTANCE(INSTANCE) ((INSTANCE) == CRC)

#define IS_DMA_STREAM_ALL_INSTANCE(INSTANCE)                                              \
  (((INSTANCE) == DMA1_Stream0) || ((INSTANCE) == DMA1_Stream1) ||                        \
   ((INSTANCE) == DMA1_Stream2) || ((INSTANCE) == DMA1_Stream3) ||                        \
   ((INSTANCE) == DMA1_Stream4) || ((INSTANCE) == DMA1_Stream5) ||                        \
   ((INSTANCE) == DMA1_Stream6) || ((INSTANCE) == DMA1_Stream7) ||                        \
   ((INSTANCE) == DMA2_Stream0) || ((INSTANCE) == DMA2_Stream1) ||                        \
   ((INSTANCE) == DMA2_Stream2) || ((INSTANCE) == DMA2_Stream3) ||                        \
   ((INSTANCE) == DMA2_Stream4) || ((INSTANCE) == DMA2_Stream5) ||                        \
   ((INSTANCE) == DMA2_Stream6) || ((INSTANCE) == DMA2_Stream7))

#define IS_GPIO_ALL_INSTANCE(INSTANCE)                                                    \
  (((INSTANCE) == GPIOA) || ((INSTANCE) == GPIOB) || ((INSTANCE) == GPIOC) ||             \
   ((INSTANCE) == GPIOD) || ((INSTANCE) == GPIOE) || ((INSTANCE) == GPIOH))
#define IS_GPIO_AF_INSTANCE(INSTANCE) IS_GPIO_ALL_INSTANCE(INSTANCE)

#define IS_I2C_ALL_INSTANCE(INSTANCE) \
  (((INSTANCE) == I2C1) || ((INSTANCE) == I2C2) || ((INSTANCE) == I2C3))
#define IS_SMBUS_ALL_INSTANCE(INSTANCE) IS_I2C_ALL_INSTANCE(INSTANCE)

#define IS_SPI_ALL_INSTANCE(INSTANCE)                                                     \
  (((INSTANCE) == SPI1) || ((INSTANCE) == SPI2) || ((INSTANCE) == SPI3) ||                \
   ((INSTANCE) == SPI4) || ((INSTANCE) == SPI5))
#define IS_I2S_ALL_INSTANCE(INSTANCE)                                                     \
  (((INSTANCE) == SPI1) || ((INSTANCE) == SPI2) || ((INSTANCE) == SPI3) ||                \
   ((INSTANCE) == SPI4) || ((INSTANCE) == SPI5))
#define IS_I2S_EXT_ALL_INSTANCE(INSTANCE) (((INSTANCE) == I2S2ext) || ((INSTANCE) == I2S3ext))

#define IS_RTC_ALL_INSTANCE(INSTANCE) ((INSTANCE) == RTC)
#define IS_IWDG_ALL_INSTANCE(INSTANCE) ((INSTANCE) == IWDG)
#define IS_WWDG_ALL_INSTANCE(INSTANCE) ((INSTANCE) == WWDG)
#define IS_SDIO_ALL_INSTANCE(INSTANCE) ((INSTANCE) == SDIO)

// USART1, USART2, USART6: all three support every mode (async, half duplex,
// LIN, smartcard, IrDA, hardware flow control, synchronous).
#define IS_USART_INSTANCE(INSTANCE) \
  (((INSTANCE) == USART1) || ((INSTANCE) == USART2) || ((INSTANCE) == USART6))
#define IS_UART_INSTANCE(INSTANCE) IS_USART_INSTANCE(INSTANCE)
#define IS_UART_HALFDUPLEX_INSTANCE(INSTANCE) IS_USART_INSTANCE(INSTANCE)
#define IS_UART_LIN_INSTANCE(INSTANCE) IS_USART_INSTANCE(INSTANCE)
#define IS_UART_HWFLOW_INSTANCE(INSTANCE) IS_USART_INSTANCE(INSTANCE)
#define IS_SMARTCARD_INSTANCE(INSTANCE) IS_USART_INSTANCE(INSTANCE)
#define IS_IRDA_INSTANCE(INSTANCE) IS_USART_INSTANCE(INSTANCE)

// Timers. Features per instance (RM0383 timer chapters):
//   TIM1      advanced: 4 channels, complementary outputs 1..3, break, repetition counter
//   TIM2..5   general purpose: 4 channels, up/down/center, encoder, master/slave, ETR, DMA;
//             TIM2 and TIM5 with 32-bit counter
//   TIM9      2 channels, slave mode, no DMA
//   TIM10/11  1 channel, no slave mode, no DMA
#define IS_TIM_INSTANCE(INSTANCE)                                                         \
  (((INSTANCE) == TIM1) || ((INSTANCE) == TIM2) || ((INSTANCE) == TIM3) ||                \
   ((INSTANCE) == TIM4) || ((INSTANCE) == TIM5) || ((INSTANCE) == TIM9) ||                \
   ((INSTANCE) == TIM10) || ((INSTANCE) == TIM11))
#define IS_TIM_1_TO_5_INSTANCE_(INSTANCE)                                                 \
  (((INSTANCE) == TIM1) || ((INSTANCE) == TIM2) || ((INSTANCE) == TIM3) ||                \
   ((INSTANCE) == TIM4) || ((INSTANCE) == TIM5))
#define IS_TIM_32B_COUNTER_INSTANCE(INSTANCE) (((INSTANCE) == TIM2) || ((INSTANCE) == TIM5))
#define IS_TIM_ADVANCED_INSTANCE(INSTANCE) ((INSTANCE) == TIM1)
#define IS_TIM_CC1_INSTANCE(INSTANCE) IS_TIM_INSTANCE(INSTANCE)
#define IS_TIM_CC2_INSTANCE(INSTANCE) (IS_TIM_1_TO_5_INSTANCE_(INSTANCE) || ((INSTANCE) == TIM9))
#define IS_TIM_CC3_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_CC4_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_CCX_INSTANCE(INSTANCE, CHANNEL)                                            \
  ((IS_TIM_1_TO_5_INSTANCE_(INSTANCE) &&                                                  \
    (((CHANNEL) == TIM_CHANNEL_1) || ((CHANNEL) == TIM_CHANNEL_2) ||                      \
     ((CHANNEL) == TIM_CHANNEL_3) || ((CHANNEL) == TIM_CHANNEL_4))) ||                    \
   (((INSTANCE) == TIM9) && (((CHANNEL) == TIM_CHANNEL_1) || ((CHANNEL) == TIM_CHANNEL_2))) || \
   ((((INSTANCE) == TIM10) || ((INSTANCE) == TIM11)) && ((CHANNEL) == TIM_CHANNEL_1)))
#define IS_TIM_CCXN_INSTANCE(INSTANCE, CHANNEL)                                           \
  (((INSTANCE) == TIM1) && (((CHANNEL) == TIM_CHANNEL_1) || ((CHANNEL) == TIM_CHANNEL_2) || \
                            ((CHANNEL) == TIM_CHANNEL_3)))
#define IS_TIM_COUNTER_MODE_SELECT_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_CLOCK_DIVISION_INSTANCE(INSTANCE) IS_TIM_INSTANCE(INSTANCE)
#define IS_TIM_REPETITION_COUNTER_INSTANCE(INSTANCE) ((INSTANCE) == TIM1)
#define IS_TIM_BREAK_INSTANCE(INSTANCE) ((INSTANCE) == TIM1)
#define IS_TIM_COMMUTATION_EVENT_INSTANCE(INSTANCE) ((INSTANCE) == TIM1)
#define IS_TIM_MASTER_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_SYNCHRO_INSTANCE(INSTANCE) IS_TIM_MASTER_INSTANCE(INSTANCE)
#define IS_TIM_SLAVE_INSTANCE(INSTANCE) (IS_TIM_1_TO_5_INSTANCE_(INSTANCE) || ((INSTANCE) == TIM9))
#define IS_TIM_XOR_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_ENCODER_INTERFACE_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_HALL_SENSOR_INTERFACE_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_DMA_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_DMA_CC_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_DMABURST_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_CLOCKSOURCE_ETRMODE1_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_CLOCKSOURCE_ETRMODE2_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_CLOCKSOURCE_TIX_INSTANCE(INSTANCE) IS_TIM_SLAVE_INSTANCE(INSTANCE)
#define IS_TIM_CLOCKSOURCE_ITRX_INSTANCE(INSTANCE) IS_TIM_SLAVE_INSTANCE(INSTANCE)
#define IS_TIM_ETR_INSTANCE(INSTANCE) IS_TIM_1_TO_5_INSTANCE_(INSTANCE)
#define IS_TIM_REMAP_INSTANCE(INSTANCE) \
  (((INSTANCE) == TIM2) || ((INSTANCE) == TIM5) || ((INSTANCE) == TIM11))

#ifdef __cplusplus
}
#endif

#endif  // STM32F411XE_H
