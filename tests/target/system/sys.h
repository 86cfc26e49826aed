// Registers and helpers of the system test images: RCC resets and reset
// flags, PWR, the watchdogs, the RTC, EXTI and the chip's identity
// (STM32F411 reference manual). Results go to RTC backup registers, which
// keep them across the resets under test, or to plain variables.
#pragma once

#include <stdint.h>

#define SREG32(addr) (*(volatile uint32_t*)(addr))
#define SREG16(addr) (*(volatile uint16_t*)(addr))

// RCC
#define RCC_BASE_ 0x40023800u
#define S_RCC_CFGR SREG32(RCC_BASE_ + 0x08)
#define S_RCC_AHB1RSTR SREG32(RCC_BASE_ + 0x10)
#define S_RCC_APB1RSTR SREG32(RCC_BASE_ + 0x20)
#define S_RCC_APB2RSTR SREG32(RCC_BASE_ + 0x24)
#define S_RCC_AHB1ENR SREG32(RCC_BASE_ + 0x30)
#define S_RCC_APB1ENR SREG32(RCC_BASE_ + 0x40)
#define S_RCC_APB2ENR SREG32(RCC_BASE_ + 0x44)
#define S_RCC_BDCR SREG32(RCC_BASE_ + 0x70)
#define S_RCC_CSR SREG32(RCC_BASE_ + 0x74)
#define RCC_APB1_WWDG (1u << 11)
#define RCC_APB1_PWR (1u << 28)
#define RCC_CSR_LSION (1u << 0)
#define RCC_CSR_LSIRDY (1u << 1)
#define RCC_CSR_RMVF (1u << 24)
#define RCC_BDCR_LSEON (1u << 0)
#define RCC_BDCR_LSERDY (1u << 1)
#define RCC_BDCR_RTCSEL_LSE (1u << 8)
#define RCC_BDCR_RTCSEL_LSI (2u << 8)
#define RCC_BDCR_RTCEN (1u << 15)
#define RCC_BDCR_BDRST (1u << 16)

// PWR
#define S_PWR_CR SREG32(0x40007000u)
#define PWR_CR_DBP (1u << 8)

// SCB
#define S_SCB_VTOR SREG32(0xE000ED08u)
#define S_SCB_AIRCR SREG32(0xE000ED0Cu)
#define AIRCR_SYSRESETREQ (0x05FAu << 16 | 1u << 2)
#define S_NVIC_ISER(n) SREG32(0xE000E100u + 4u * (n))

// IWDG
#define S_IWDG_KR SREG32(0x40003000u)
#define S_IWDG_PR SREG32(0x40003004u)
#define S_IWDG_RLR SREG32(0x40003008u)
#define S_IWDG_SR SREG32(0x4000300Cu)
#define IWDG_KEY_UNLOCK 0x5555u
#define IWDG_KEY_RELOAD 0xAAAAu
#define IWDG_KEY_START 0xCCCCu
#define IWDG_SR_PVU (1u << 0)
#define IWDG_SR_RVU (1u << 1)

// WWDG
#define S_WWDG_CR SREG32(0x40002C00u)
#define S_WWDG_CFR SREG32(0x40002C04u)
#define S_WWDG_SR SREG32(0x40002C08u)
#define WWDG_CR_WDGA (1u << 7)
#define WWDG_CFR_WDGTB(n) ((uint32_t)(n) << 7)
#define WWDG_CFR_EWI (1u << 9)
#define WWDG_SR_EWIF (1u << 0)
#define IRQ_WWDG 0

// DBGMCU
#define S_DBGMCU_IDCODE SREG32(0xE0042000u)
#define S_DBGMCU_APB1_FZ SREG32(0xE0042008u)
#define DBGMCU_IWDG_STOP (1u << 12)

// RTC
#define RTC_BASE_ 0x40002800u
#define S_RTC_TR SREG32(RTC_BASE_ + 0x00)
#define S_RTC_DR SREG32(RTC_BASE_ + 0x04)
#define S_RTC_CR SREG32(RTC_BASE_ + 0x08)
#define S_RTC_ISR SREG32(RTC_BASE_ + 0x0C)
#define S_RTC_PRER SREG32(RTC_BASE_ + 0x10)
#define S_RTC_WUTR SREG32(RTC_BASE_ + 0x14)
#define S_RTC_ALRMAR SREG32(RTC_BASE_ + 0x1C)
#define S_RTC_WPR SREG32(RTC_BASE_ + 0x24)
#define S_RTC_SSR SREG32(RTC_BASE_ + 0x28)
#define S_RTC_BKP(n) SREG32(RTC_BASE_ + 0x50 + 4u * (n))
#define RTC_CR_WUCKSEL_DIV16 0u
#define RTC_CR_WUCKSEL_SPRE 4u
#define RTC_CR_ALRAE (1u << 8)
#define RTC_CR_WUTE (1u << 10)
#define RTC_CR_ALRAIE (1u << 12)
#define RTC_CR_WUTIE (1u << 14)
#define RTC_ISR_ALRAWF (1u << 0)
#define RTC_ISR_WUTWF (1u << 2)
#define RTC_ISR_RSF (1u << 5)
#define RTC_ISR_INITF (1u << 6)
#define RTC_ISR_INIT (1u << 7)
#define RTC_ISR_ALRAF (1u << 8)
#define RTC_ISR_WUTF (1u << 10)
#define RTC_ALRM_MSK4 (1u << 31)
#define IRQ_RTC_WKUP 3
#define IRQ_RTC_ALARM 41

// EXTI
#define S_EXTI_IMR SREG32(0x40013C00u)
#define S_EXTI_EMR SREG32(0x40013C04u)
#define S_EXTI_RTSR SREG32(0x40013C08u)
#define S_EXTI_SWIER SREG32(0x40013C10u)
#define S_EXTI_PR SREG32(0x40013C14u)
#define EXTI_LINE_PVD 16
#define EXTI_LINE_RTC_ALARM 17
#define EXTI_LINE_RTC_WAKEUP 22
#define IRQ_PVD 1

// Identity
#define FLASH_SIZE_KB SREG16(0x1FFF7A22u)
#define UNIQUE_ID(n) SREG32(0x1FFF7A10u + 4u * (n))
#define OPTION_BYTES(n) SREG32(0x1FFFC000u + 8u * (n))

// The vector table in SRAM, so that an image sets its own handlers.
void vectors_to_sram(void);
void set_irq_handler(int irq, void (*handler)(void));
void irq_enable(int irq);
// PWR clock on and PWR_CR.DBP set: the backup domain takes writes.
void backup_domain_writable(void);
// The LSI on (waits for LSIRDY), RTCCLK from it, RTC clock on.
void rtc_clock_lsi(void);
void rtc_unlock(void);
// Into INIT mode and out of it, waiting for INITF and then RSF.
void rtc_enter_init(void);
void rtc_leave_init(void);
