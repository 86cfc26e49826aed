// Compile-only check of platform/cmsis: every register of every block at the
// offset the reference manuals give (RM0383 register maps, ARMv7-M system
// control space), block sizes, and the instance addresses. Built into no
// image; a mismatch fails the build.
#include <stddef.h>

#include "stm32f4xx.h"

// Forwards to the platform's own check, so a register moved by a missing or extra reserved word
// stops the build instead of sending a write to the wrong address at run time.
#define OFFSET(type, member, off) CMSIS_CHECK_OFFSET(type, member, off)
// Offsets cannot show what follows the last member checked; the size also catches extra members or
// padding at the end.
#define SIZE(type, size) CMSIS_STATIC_ASSERT(sizeof(type) == (size), #type " size")
// Pastes _BASE to the name: ADDR(TIM2, ...) tests TIM2_BASE. An operand of ## or # is not
// macro-expanded, so this works even where TIM2 is itself a macro for a pointer.
#define ADDR(instance, addr) \
  CMSIS_STATIC_ASSERT(instance##_BASE == (addr), #instance " base address")

// --- Core -------------------------------------------------------------------
OFFSET(SCB_Type, CPUID, 0x00);
OFFSET(SCB_Type, ICSR, 0x04);
OFFSET(SCB_Type, VTOR, 0x08);
OFFSET(SCB_Type, AIRCR, 0x0C);
OFFSET(SCB_Type, SCR, 0x10);
OFFSET(SCB_Type, CCR, 0x14);
OFFSET(SCB_Type, SHP, 0x18);
// Together with SHP[11] this proves byte elements: 0x18 + 4 = 0x1C and 0x18 + 11 = 0x23.
// Exceptions 4 to 15 have one byte each, so SysTick, exception 15, is SHP[11].
OFFSET(SCB_Type, SHP[4], 0x1C);
OFFSET(SCB_Type, SHP[11], 0x23);
// SHPR is a word view of the same 12 bytes, so SHPR[2] at 0x20 covers SHP[8] to SHP[11]; both
// names must keep starting at 0x18.
OFFSET(SCB_Type, SHPR[0], 0x18);
OFFSET(SCB_Type, SHPR[1], 0x1C);
OFFSET(SCB_Type, SHPR[2], 0x20);
OFFSET(SCB_Type, SHCSR, 0x24);
OFFSET(SCB_Type, CFSR, 0x28);
OFFSET(SCB_Type, HFSR, 0x2C);
OFFSET(SCB_Type, DFSR, 0x30);
OFFSET(SCB_Type, MMFAR, 0x34);
OFFSET(SCB_Type, BFAR, 0x38);
OFFSET(SCB_Type, AFSR, 0x3C);
OFFSET(SCB_Type, PFR, 0x40);
OFFSET(SCB_Type, DFR, 0x48);
OFFSET(SCB_Type, ADR, 0x4C);
OFFSET(SCB_Type, MMFR, 0x50);
OFFSET(SCB_Type, ISAR, 0x60);
// ISAR has five words and ends at 0x74, so 20 reserved bytes must stand before CPACR.
OFFSET(SCB_Type, CPACR, 0x88);
SIZE(SCB_Type, 0x8C);
CMSIS_STATIC_ASSERT(SCB_BASE == 0xE000ED00UL, "SCB base");
CMSIS_STATIC_ASSERT(SCB_BASE + 0x88UL == 0xE000ED88UL, "CPACR address");

OFFSET(SCnSCB_Type, ICTR, 0x04);
OFFSET(SCnSCB_Type, ACTLR, 0x08);
CMSIS_STATIC_ASSERT(SCS_BASE == 0xE000E000UL, "SCS base");

OFFSET(SysTick_Type, CTRL, 0x00);
OFFSET(SysTick_Type, LOAD, 0x04);
OFFSET(SysTick_Type, VAL, 0x08);
OFFSET(SysTick_Type, CALIB, 0x0C);
CMSIS_STATIC_ASSERT(SysTick_BASE == 0xE000E010UL, "SysTick base");

// NVIC offsets from 0xE000E100.
OFFSET(NVIC_Type, ISER, 0x000);
// The set, clear and active banks lie 0x80 apart though eight words fill only 0x20 bytes, so
// padding must follow each. Interrupt 38 is bit 6 of word 1: ISER[1] at 0xE000E104, ICER[1] at
// 0xE000E184.
OFFSET(NVIC_Type, ICER, 0x080);
OFFSET(NVIC_Type, ISPR, 0x100);
OFFSET(NVIC_Type, ICPR, 0x180);
OFFSET(NVIC_Type, IABR, 0x200);
OFFSET(NVIC_Type, IP, 0x300);
// Priorities are bytes: 0x300 + 239 = 0x3EF. With word elements the last one would lie at 0x6BC.
OFFSET(NVIC_Type, IP[239], 0x3EF);
OFFSET(NVIC_Type, STIR, 0xE00);
CMSIS_STATIC_ASSERT(NVIC_BASE == 0xE000E100UL, "NVIC base");
CMSIS_STATIC_ASSERT(NVIC_BASE + 0x300UL == 0xE000E400UL, "NVIC IP address");
CMSIS_STATIC_ASSERT(NVIC_BASE + 0xE00UL == 0xE000EF00UL, "NVIC STIR address");

OFFSET(MPU_Type, TYPE, 0x00);
OFFSET(MPU_Type, CTRL, 0x04);
OFFSET(MPU_Type, RNR, 0x08);
OFFSET(MPU_Type, RBAR, 0x0C);
OFFSET(MPU_Type, RASR, 0x10);
// The third alias of RASR: the RBAR and RASR pair repeats at steps of 8 bytes, so 0x10 + 3 * 8 =
// 0x28.
OFFSET(MPU_Type, RASR_A3, 0x28);
CMSIS_STATIC_ASSERT(MPU_BASE == 0xE000ED90UL, "MPU base");

// The block's first word is reserved, so its base is 0xE000EF30 and FPCCR comes out at 0xE000EF34.
OFFSET(FPU_Type, FPCCR, 0x04);
OFFSET(FPU_Type, FPCAR, 0x08);
OFFSET(FPU_Type, FPDSCR, 0x0C);
OFFSET(FPU_Type, MVFR0, 0x10);
OFFSET(FPU_Type, MVFR1, 0x14);
CMSIS_STATIC_ASSERT(FPU_BASE + 0x04UL == 0xE000EF34UL, "FPCCR address");

OFFSET(CoreDebug_Type, DEMCR, 0x0C);
CMSIS_STATIC_ASSERT(CoreDebug_BASE == 0xE000EDF0UL, "CoreDebug base");
OFFSET(DWT_Type, CYCCNT, 0x04);
OFFSET(DWT_Type, PCSR, 0x1C);
// Each comparator takes 16 bytes from 0x20 on: COMP1 at 0x20 + 16, COMP3 at 0x20 + 48.
OFFSET(DWT_Type, COMP1, 0x30);
OFFSET(DWT_Type, COMP3, 0x50);

// --- ADC ---------------------------------------------------------------------
OFFSET(ADC_TypeDef, SR, 0x00);
OFFSET(ADC_TypeDef, CR1, 0x04);
OFFSET(ADC_TypeDef, CR2, 0x08);
// SMPR1 holds the sample times of channels 10 and up, SMPR2 those of channels 0 to 9. Swapping
// such a pair would leave the size at 0x50, so only the offsets catch it.
OFFSET(ADC_TypeDef, SMPR1, 0x0C);
OFFSET(ADC_TypeDef, SMPR2, 0x10);
OFFSET(ADC_TypeDef, JOFR1, 0x14);
OFFSET(ADC_TypeDef, JOFR2, 0x18);
OFFSET(ADC_TypeDef, JOFR3, 0x1C);
OFFSET(ADC_TypeDef, JOFR4, 0x20);
OFFSET(ADC_TypeDef, HTR, 0x24);
OFFSET(ADC_TypeDef, LTR, 0x28);
OFFSET(ADC_TypeDef, SQR1, 0x2C);
OFFSET(ADC_TypeDef, SQR2, 0x30);
OFFSET(ADC_TypeDef, SQR3, 0x34);
OFFSET(ADC_TypeDef, JSQR, 0x38);
OFFSET(ADC_TypeDef, JDR1, 0x3C);
OFFSET(ADC_TypeDef, JDR2, 0x40);
OFFSET(ADC_TypeDef, JDR3, 0x44);
OFFSET(ADC_TypeDef, JDR4, 0x48);
OFFSET(ADC_TypeDef, DR, 0x4C);
SIZE(ADC_TypeDef, 0x50);
OFFSET(ADC_Common_TypeDef, CSR, 0x00);
OFFSET(ADC_Common_TypeDef, CCR, 0x04);
OFFSET(ADC_Common_TypeDef, CDR, 0x08);

// --- CRC ---------------------------------------------------------------------
OFFSET(CRC_TypeDef, DR, 0x00);
OFFSET(CRC_TypeDef, IDR, 0x04);
OFFSET(CRC_TypeDef, CR, 0x08);
SIZE(CRC_TypeDef, 0x0C);

// --- DBGMCU ------------------------------------------------------------------
OFFSET(DBGMCU_TypeDef, IDCODE, 0x00);
OFFSET(DBGMCU_TypeDef, CR, 0x04);
OFFSET(DBGMCU_TypeDef, APB1FZ, 0x08);
OFFSET(DBGMCU_TypeDef, APB2FZ, 0x0C);

// --- DMA ---------------------------------------------------------------------
OFFSET(DMA_Stream_TypeDef, CR, 0x00);
OFFSET(DMA_Stream_TypeDef, NDTR, 0x04);
OFFSET(DMA_Stream_TypeDef, PAR, 0x08);
OFFSET(DMA_Stream_TypeDef, M0AR, 0x0C);
OFFSET(DMA_Stream_TypeDef, M1AR, 0x10);
OFFSET(DMA_Stream_TypeDef, FCR, 0x14);
// This size is also the step from one stream to the next: stream 7 starts 0x10 + 7 * 0x18 = 0xB8
// into the controller, as the address checks below expect.
SIZE(DMA_Stream_TypeDef, 0x18);
OFFSET(DMA_TypeDef, LISR, 0x00);
OFFSET(DMA_TypeDef, HISR, 0x04);
OFFSET(DMA_TypeDef, LIFCR, 0x08);
OFFSET(DMA_TypeDef, HIFCR, 0x0C);

// --- EXTI --------------------------------------------------------------------
OFFSET(EXTI_TypeDef, IMR, 0x00);
OFFSET(EXTI_TypeDef, EMR, 0x04);
OFFSET(EXTI_TypeDef, RTSR, 0x08);
OFFSET(EXTI_TypeDef, FTSR, 0x0C);
OFFSET(EXTI_TypeDef, SWIER, 0x10);
OFFSET(EXTI_TypeDef, PR, 0x14);

// --- FLASH -------------------------------------------------------------------
OFFSET(FLASH_TypeDef, ACR, 0x00);
OFFSET(FLASH_TypeDef, KEYR, 0x04);
OFFSET(FLASH_TypeDef, OPTKEYR, 0x08);
OFFSET(FLASH_TypeDef, SR, 0x0C);
OFFSET(FLASH_TypeDef, CR, 0x10);
OFFSET(FLASH_TypeDef, OPTCR, 0x14);

// --- GPIO --------------------------------------------------------------------
OFFSET(GPIO_TypeDef, MODER, 0x00);
OFFSET(GPIO_TypeDef, OTYPER, 0x04);
OFFSET(GPIO_TypeDef, OSPEEDR, 0x08);
OFFSET(GPIO_TypeDef, PUPDR, 0x0C);
OFFSET(GPIO_TypeDef, IDR, 0x10);
OFFSET(GPIO_TypeDef, ODR, 0x14);
// One 32-bit register: the low half sets pins and the high half resets them, so pin 5 is set by
// bit 5 and reset by bit 21. LCKR must follow 4 bytes later.
OFFSET(GPIO_TypeDef, BSRR, 0x18);
OFFSET(GPIO_TypeDef, LCKR, 0x1C);
OFFSET(GPIO_TypeDef, AFR[0], 0x20);
OFFSET(GPIO_TypeDef, AFR[1], 0x24);
SIZE(GPIO_TypeDef, 0x28);

// --- I2C ---------------------------------------------------------------------
OFFSET(I2C_TypeDef, CR1, 0x00);
OFFSET(I2C_TypeDef, CR2, 0x04);
OFFSET(I2C_TypeDef, OAR1, 0x08);
OFFSET(I2C_TypeDef, OAR2, 0x0C);
OFFSET(I2C_TypeDef, DR, 0x10);
OFFSET(I2C_TypeDef, SR1, 0x14);
OFFSET(I2C_TypeDef, SR2, 0x18);
OFFSET(I2C_TypeDef, CCR, 0x1C);
OFFSET(I2C_TypeDef, TRISE, 0x20);
OFFSET(I2C_TypeDef, FLTR, 0x24);

// --- IWDG / WWDG -------------------------------------------------------------
OFFSET(IWDG_TypeDef, KR, 0x00);
OFFSET(IWDG_TypeDef, PR, 0x04);
OFFSET(IWDG_TypeDef, RLR, 0x08);
OFFSET(IWDG_TypeDef, SR, 0x0C);
OFFSET(WWDG_TypeDef, CR, 0x00);
OFFSET(WWDG_TypeDef, CFR, 0x04);
OFFSET(WWDG_TypeDef, SR, 0x08);

// --- PWR ---------------------------------------------------------------------
OFFSET(PWR_TypeDef, CR, 0x00);
OFFSET(PWR_TypeDef, CSR, 0x04);

// --- RCC ---------------------------------------------------------------------
OFFSET(RCC_TypeDef, CR, 0x00);
OFFSET(RCC_TypeDef, PLLCFGR, 0x04);
OFFSET(RCC_TypeDef, CFGR, 0x08);
OFFSET(RCC_TypeDef, CIR, 0x0C);
OFFSET(RCC_TypeDef, AHB1RSTR, 0x10);
OFFSET(RCC_TypeDef, AHB2RSTR, 0x14);
// Two reserved words fill 0x18 to 0x1F, and the same gap returns after each reset, enable and
// low-power pair for AHB and APB. Losing one word would shift what follows by 4, so that a write
// meant for APB1ENR would hit 0x3C.
OFFSET(RCC_TypeDef, APB1RSTR, 0x20);
OFFSET(RCC_TypeDef, APB2RSTR, 0x24);
OFFSET(RCC_TypeDef, AHB1ENR, 0x30);
OFFSET(RCC_TypeDef, AHB2ENR, 0x34);
OFFSET(RCC_TypeDef, APB1ENR, 0x40);
OFFSET(RCC_TypeDef, APB2ENR, 0x44);
OFFSET(RCC_TypeDef, AHB1LPENR, 0x50);
OFFSET(RCC_TypeDef, AHB2LPENR, 0x54);
OFFSET(RCC_TypeDef, APB1LPENR, 0x60);
OFFSET(RCC_TypeDef, APB2LPENR, 0x64);
OFFSET(RCC_TypeDef, BDCR, 0x70);
OFFSET(RCC_TypeDef, CSR, 0x74);
OFFSET(RCC_TypeDef, SSCGR, 0x80);
OFFSET(RCC_TypeDef, PLLI2SCFGR, 0x84);
OFFSET(RCC_TypeDef, DCKCFGR, 0x8C);
SIZE(RCC_TypeDef, 0x90);

// --- RTC ---------------------------------------------------------------------
OFFSET(RTC_TypeDef, TR, 0x00);
OFFSET(RTC_TypeDef, DR, 0x04);
OFFSET(RTC_TypeDef, CR, 0x08);
OFFSET(RTC_TypeDef, ISR, 0x0C);
OFFSET(RTC_TypeDef, PRER, 0x10);
OFFSET(RTC_TypeDef, WUTR, 0x14);
OFFSET(RTC_TypeDef, CALIBR, 0x18);
OFFSET(RTC_TypeDef, ALRMAR, 0x1C);
OFFSET(RTC_TypeDef, ALRMBR, 0x20);
OFFSET(RTC_TypeDef, WPR, 0x24);
OFFSET(RTC_TypeDef, SSR, 0x28);
OFFSET(RTC_TypeDef, SHIFTR, 0x2C);
OFFSET(RTC_TypeDef, TSTR, 0x30);
OFFSET(RTC_TypeDef, TSDR, 0x34);
OFFSET(RTC_TypeDef, TSSSR, 0x38);
OFFSET(RTC_TypeDef, CALR, 0x3C);
OFFSET(RTC_TypeDef, TAFCR, 0x40);
OFFSET(RTC_TypeDef, ALRMASSR, 0x44);
OFFSET(RTC_TypeDef, ALRMBSSR, 0x48);
OFFSET(RTC_TypeDef, BKP0R, 0x50);
// 0x50 + 19 * 4 = 0x9C, so the two ends show that the span holds exactly 20 words.
OFFSET(RTC_TypeDef, BKP19R, 0x9C);

// --- SDIO --------------------------------------------------------------------
OFFSET(SDIO_TypeDef, POWER, 0x00);
OFFSET(SDIO_TypeDef, RESPCMD, 0x10);
OFFSET(SDIO_TypeDef, RESP4, 0x20);
OFFSET(SDIO_TypeDef, DTIMER, 0x24);
OFFSET(SDIO_TypeDef, STA, 0x34);
OFFSET(SDIO_TypeDef, MASK, 0x3C);
OFFSET(SDIO_TypeDef, FIFOCNT, 0x48);
// 13 reserved words lie between FIFOCNT and the FIFO window: 0x4C + 52 = 0x80.
OFFSET(SDIO_TypeDef, FIFO, 0x80);

// --- SPI ---------------------------------------------------------------------
OFFSET(SPI_TypeDef, CR1, 0x00);
OFFSET(SPI_TypeDef, CR2, 0x04);
OFFSET(SPI_TypeDef, SR, 0x08);
OFFSET(SPI_TypeDef, DR, 0x0C);
OFFSET(SPI_TypeDef, CRCPR, 0x10);
OFFSET(SPI_TypeDef, RXCRCR, 0x14);
OFFSET(SPI_TypeDef, TXCRCR, 0x18);
OFFSET(SPI_TypeDef, I2SCFGR, 0x1C);
OFFSET(SPI_TypeDef, I2SPR, 0x20);

// --- SYSCFG ------------------------------------------------------------------
OFFSET(SYSCFG_TypeDef, MEMRMP, 0x00);
OFFSET(SYSCFG_TypeDef, PMC, 0x04);
// The index is one less than the number in the register's name: EXTICR[3] is SYSCFG_EXTICR4.
OFFSET(SYSCFG_TypeDef, EXTICR[0], 0x08);
OFFSET(SYSCFG_TypeDef, EXTICR[1], 0x0C);
OFFSET(SYSCFG_TypeDef, EXTICR[2], 0x10);
OFFSET(SYSCFG_TypeDef, EXTICR[3], 0x14);
OFFSET(SYSCFG_TypeDef, CMPCR, 0x20);

// --- TIM ---------------------------------------------------------------------
OFFSET(TIM_TypeDef, CR1, 0x00);
OFFSET(TIM_TypeDef, CR2, 0x04);
OFFSET(TIM_TypeDef, SMCR, 0x08);
OFFSET(TIM_TypeDef, DIER, 0x0C);
OFFSET(TIM_TypeDef, SR, 0x10);
OFFSET(TIM_TypeDef, EGR, 0x14);
OFFSET(TIM_TypeDef, CCMR1, 0x18);
OFFSET(TIM_TypeDef, CCMR2, 0x1C);
OFFSET(TIM_TypeDef, CCER, 0x20);
OFFSET(TIM_TypeDef, CNT, 0x24);
OFFSET(TIM_TypeDef, PSC, 0x28);
OFFSET(TIM_TypeDef, ARR, 0x2C);
// The timers share this type, so RCR and BDTR keep their words although only TIM1 has those
// registers.
OFFSET(TIM_TypeDef, RCR, 0x30);
OFFSET(TIM_TypeDef, CCR1, 0x34);
OFFSET(TIM_TypeDef, CCR2, 0x38);
OFFSET(TIM_TypeDef, CCR3, 0x3C);
OFFSET(TIM_TypeDef, CCR4, 0x40);
OFFSET(TIM_TypeDef, BDTR, 0x44);
OFFSET(TIM_TypeDef, DCR, 0x48);
OFFSET(TIM_TypeDef, DMAR, 0x4C);
OFFSET(TIM_TypeDef, OR, 0x50);

// --- USART -------------------------------------------------------------------
OFFSET(USART_TypeDef, SR, 0x00);
OFFSET(USART_TypeDef, DR, 0x04);
OFFSET(USART_TypeDef, BRR, 0x08);
OFFSET(USART_TypeDef, CR1, 0x0C);
OFFSET(USART_TypeDef, CR2, 0x10);
OFFSET(USART_TypeDef, CR3, 0x14);
OFFSET(USART_TypeDef, GTPR, 0x18);

// --- Memory map (RM0383 section 2.3) -----------------------------------------
ADDR(TIM2, 0x40000000UL);
ADDR(TIM3, 0x40000400UL);
ADDR(TIM4, 0x40000800UL);
ADDR(TIM5, 0x40000C00UL);
ADDR(RTC, 0x40002800UL);
ADDR(WWDG, 0x40002C00UL);
ADDR(IWDG, 0x40003000UL);
ADDR(I2S2ext, 0x40003400UL);
ADDR(SPI2, 0x40003800UL);
ADDR(SPI3, 0x40003C00UL);
ADDR(I2S3ext, 0x40004000UL);
ADDR(USART2, 0x40004400UL);
ADDR(I2C1, 0x40005400UL);
ADDR(I2C2, 0x40005800UL);
ADDR(I2C3, 0x40005C00UL);
ADDR(PWR, 0x40007000UL);
ADDR(TIM1, 0x40010000UL);
ADDR(USART1, 0x40011000UL);
ADDR(USART6, 0x40011400UL);
ADDR(ADC1, 0x40012000UL);
ADDR(ADC1_COMMON, 0x40012300UL);
ADDR(SDIO, 0x40012C00UL);
ADDR(SPI1, 0x40013000UL);
ADDR(SPI4, 0x40013400UL);
ADDR(SYSCFG, 0x40013800UL);
ADDR(EXTI, 0x40013C00UL);
ADDR(TIM9, 0x40014000UL);
ADDR(TIM10, 0x40014400UL);
ADDR(TIM11, 0x40014800UL);
ADDR(SPI5, 0x40015000UL);
ADDR(GPIOA, 0x40020000UL);
ADDR(GPIOB, 0x40020400UL);
ADDR(GPIOC, 0x40020800UL);
ADDR(GPIOD, 0x40020C00UL);
ADDR(GPIOE, 0x40021000UL);
// Ports are 0x400 apart by letter, and H is the eighth: 0x40020000 + 7 * 0x400. This chip has no
// ports F and G, so H does not follow E directly.
ADDR(GPIOH, 0x40021C00UL);
ADDR(CRC, 0x40023000UL);
ADDR(RCC, 0x40023800UL);
ADDR(FLASH_R, 0x40023C00UL);
ADDR(DMA1, 0x40026000UL);
ADDR(DMA1_Stream0, 0x40026010UL);
ADDR(DMA1_Stream7, 0x400260B8UL);
ADDR(DMA2, 0x40026400UL);
ADDR(DMA2_Stream0, 0x40026410UL);
ADDR(DMA2_Stream7, 0x400264B8UL);
ADDR(USB_OTG_FS_PERIPH, 0x50000000UL);
ADDR(DBGMCU, 0xE0042000UL);
ADDR(FLASH, 0x08000000UL);
ADDR(SRAM1, 0x20000000UL);
// The last byte, not one past it: 0x08000000 + 0x80000 - 1. A size computed from it must add 1.
CMSIS_STATIC_ASSERT(FLASH_END == 0x0807FFFFUL, "512 KB flash");
CMSIS_STATIC_ASSERT(UID_BASE == 0x1FFF7A10UL, "unique ID");
// Not a multiple of 4: the size is a 16-bit value and is read as a halfword.
CMSIS_STATIC_ASSERT(FLASHSIZE_BASE == 0x1FFF7A22UL, "flash size word");

// --- A few field values the firmware relies on --------------------------------
CMSIS_STATIC_ASSERT(RCC_CFGR_SWS_PLL == 0x8UL, "SWS PLL");
CMSIS_STATIC_ASSERT(RCC_CFGR_PPRE1_DIV2 == 0x1000UL, "PPRE1 /2");
CMSIS_STATIC_ASSERT(RCC_CFGR_HPRE_DIV512 == 0xF0UL, "HPRE /512");
CMSIS_STATIC_ASSERT(RCC_PLLCFGR_PLLQ_Msk == 0x0F000000UL, "PLLQ");
CMSIS_STATIC_ASSERT(RCC_PLLCFGR_PLLN_Msk == 0x00007FC0UL, "PLLN");
CMSIS_STATIC_ASSERT(PWR_CR_VOS == 0xC000UL, "VOS");
CMSIS_STATIC_ASSERT(FLASH_ACR_LATENCY_3WS == 0x3UL, "3 wait states");
CMSIS_STATIC_ASSERT(SYSCFG_EXTICR4_EXTI13_PC == 0x0020UL, "PC13 on EXTI13");
CMSIS_STATIC_ASSERT(USART_BRR_DIV_Mantissa_Msk == 0xFFF0UL, "BRR mantissa");
CMSIS_STATIC_ASSERT(SCB_CPACR_CP10_Msk == 0x00300000UL, "CPACR CP10");
// CP10 and CP11 together control the FPU and must be given the same value; the two masks join to
// 0x00F00000.
CMSIS_STATIC_ASSERT(SCB_CPACR_CP11_Msk == 0x00C00000UL, "CPACR CP11");
// 24 bits allow at most 16777216 cycles per period, just under 200 ms at 84 MHz.
CMSIS_STATIC_ASSERT(SysTick_LOAD_RELOAD_Msk == 0xFFFFFFUL, "SysTick reload");
// Interrupt n uses vector 16 + n, so USART2 must have its handler at table offset 4 * (16 + 38) =
// 0xD8; a wrong number would enable or serve another source.
CMSIS_STATIC_ASSERT(USART2_IRQn == 38 && EXTI15_10_IRQn == 40 && TIM5_IRQn == 50, "IRQ numbers");
CMSIS_STATIC_ASSERT(SPI5_IRQn == 85 && FPU_IRQn == 81 && I2C3_ER_IRQn == 73, "IRQ numbers");
