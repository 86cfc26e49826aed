// Register addresses and bits the test images use (STM32F411 reference
// manual, ARMv7-M architecture manual). Only what the images touch.
#pragma once

#include <stdint.h>

// The volatile access makes the compiler keep every read and write, in order. An |= through it is
// a separate load and store, so an interrupt handler changing the same register in between would
// lose its change.
#define REG32(addr) (*(volatile uint32_t*)(addr))

// System control block, SysTick, FPU (ARMv7-M system control space).
#define SCB_ICSR REG32(0xE000ED04)
#define SCB_VTOR REG32(0xE000ED08)
#define SCB_SHCSR REG32(0xE000ED24)
// Holds the memory, bus and usage fault flags in one word. They stay set until a 1 is written to
// them.
#define SCB_CFSR REG32(0xE000ED28)
#define SCB_HFSR REG32(0xE000ED2C)
#define SCB_BFAR REG32(0xE000ED38)
#define SCB_CPACR REG32(0xE000ED88)

// A single pending bit: SysTick wraps that come while it is already set are not counted
// separately.
#define ICSR_PENDSTSET (1u << 26)
#define CFSR_PRECISERR (1u << 9)
// BFAR holds the faulting address only while this bit is set.
#define CFSR_BFARVALID (1u << 15)
#define CFSR_NOCP (1u << 19)
// Set when a configurable fault escalated to HardFault; the cause itself is then in CFSR.
#define HFSR_FORCED (1u << 30)
// Two bits per coprocessor, both set for full access. Follow the write with DSB and ISB before the
// first floating-point instruction.
#define CPACR_CP10_CP11_FULL (0xFu << 20)

// Debug: DEMCR.TRCENA powers the DWT and ITM.
#define DEMCR REG32(0xE000EDFC)
#define DEMCR_TRCENA (1u << 24)

// DWT: the cycle counter and the 8-bit event counters.
#define DWT_CTRL REG32(0xE0001000)
// Wraps after 2^32 cycles, about 51 s at 84 MHz. Unsigned subtraction of two readings still holds
// across one wrap.
#define DWT_CYCCNT REG32(0xE0001004)
#define DWT_CPICNT REG32(0xE0001008)
#define DWT_EXCCNT REG32(0xE000100C)
#define DWT_SLEEPCNT REG32(0xE0001010)
#define DWT_LSUCNT REG32(0xE0001014)
#define DWT_FOLDCNT REG32(0xE0001018)
#define DWT_CTRL_CYCCNTENA (1u << 0)
#define DWT_CTRL_CPIEVTENA (1u << 17)
#define DWT_CTRL_EXCEVTENA (1u << 18)
#define DWT_CTRL_SLEEPEVTENA (1u << 19)
#define DWT_CTRL_LSUEVTENA (1u << 20)
#define DWT_CTRL_FOLDEVTENA (1u << 21)

// ITM: 32 stimulus ports; a port reads 1 when it can take a write.
#define ITM_STIM(n) REG32(0xE0000000u + 4u * (n))
// The access width sets the packet size: a byte store sends one byte, a store through ITM_STIM
// sends four.
#define ITM_STIM8(n) (*(volatile uint8_t*)(0xE0000000u + 4u * (n)))
#define ITM_TER REG32(0xE0000E00)
#define ITM_TPR REG32(0xE0000E40)
#define ITM_TCR REG32(0xE0000E80)
#define ITM_LAR REG32(0xE0000FB0)
#define ITM_LAR_UNLOCK 0xC5ACCE55u
#define ITM_STIM_READY (1u << 0)
#define ITM_TCR_ITMENA (1u << 0)

// NVIC: interrupt set-enable, 32 interrupts per register.
#define NVIC_ISER(n) REG32(0xE000E100u + 4u * (n))
#define NVIC_BIT(irq) (1u << ((irq) % 32))
// Interrupt 40 gives index 1 and, through NVIC_BIT, bit 8. Zeros written to ISER change nothing,
// so no read-modify-write is needed.
#define NVIC_REG_INDEX(irq) ((irq) / 32)

// Device interrupt numbers.
#define IRQ_EXTI15_10 40

#define SYST_CSR REG32(0xE000E010)
// The period is this value plus one: 83999 gives 84000 cycles, 1 ms at 84 MHz. Only 24 bits count.
#define SYST_RVR REG32(0xE000E014)
#define SYST_CVR REG32(0xE000E018)

#define SYST_CSR_ENABLE (1u << 0)
#define SYST_CSR_TICKINT (1u << 1)
#define SYST_CSR_CLKSOURCE (1u << 2)  // processor clock
#define SYST_CSR_COUNTFLAG (1u << 16)

// RCC
#define RCC_BASE 0x40023800u
#define RCC_CR REG32(RCC_BASE + 0x00)
#define RCC_PLLCFGR REG32(RCC_BASE + 0x04)
#define RCC_CFGR REG32(RCC_BASE + 0x08)
#define RCC_AHB1ENR REG32(RCC_BASE + 0x30)
#define RCC_APB1ENR REG32(RCC_BASE + 0x40)
#define RCC_APB2ENR REG32(RCC_BASE + 0x44)

#define RCC_CR_HSION (1u << 0)
#define RCC_CR_HSIRDY (1u << 1)
#define RCC_CR_PLLON (1u << 24)
#define RCC_CR_PLLRDY (1u << 25)

#define RCC_PLLCFGR_M(m) ((uint32_t)(m) << 0)  // 2..63
// The PLL output is source / M * N / P: 16 MHz / 16 * 336 / 4 = 84 MHz. Set these fields while the
// PLL is off.
#define RCC_PLLCFGR_N(n) ((uint32_t)(n) << 6)  // 50..432
#define RCC_PLLCFGR_P_DIV4 (1u << 16)  // field value 1: /4
#define RCC_PLLCFGR_SRC_HSI (0u << 22)
#define RCC_PLLCFGR_Q(q) ((uint32_t)(q) << 24)

#define RCC_CFGR_SW_MASK (3u << 0)
// SW only requests a clock source; SWS shows the one in use, so wait for RCC_CFGR_SWS_PLL before
// relying on the new speed.
#define RCC_CFGR_SW_PLL (2u << 0)
#define RCC_CFGR_SWS_SHIFT 2
#define RCC_CFGR_SWS_MASK (3u << 2)
#define RCC_CFGR_SWS_HSI (0u << 2)
#define RCC_CFGR_SWS_PLL (2u << 2)
#define RCC_CFGR_HPRE_MASK (0xFu << 4)  // 0: AHB /1
#define RCC_CFGR_PPRE1_MASK (7u << 10)
#define RCC_CFGR_PPRE1_DIV1 (0u << 10)
// Field values below 4 leave the clock undivided, so /2 is encoded as 4 and /4 as 5.
#define RCC_CFGR_PPRE1_DIV2 (4u << 10)
#define RCC_CFGR_PPRE1_DIV4 (5u << 10)
#define RCC_CFGR_PPRE2_MASK (7u << 13)  // 0: APB2 /1

#define RCC_AHB1ENR_GPIOAEN (1u << 0)
#define RCC_AHB1ENR_GPIOBEN (1u << 1)
#define RCC_AHB1ENR_GPIOCEN (1u << 2)
#define RCC_AHB1ENR_GPIOHEN (1u << 7)
#define RCC_APB1ENR_TIM5EN (1u << 3)
#define RCC_APB1ENR_USART2EN (1u << 17)
#define RCC_APB1ENR_I2C1EN (1u << 21)
#define RCC_APB1ENR_PWREN (1u << 28)
#define RCC_APB2ENR_SYSCFGEN (1u << 14)

// FLASH interface
#define FLASH_ACR REG32(0x40023C00u)
#define FLASH_ACR_LATENCY_MASK (0xFu << 0)
// Raise the wait states before raising the clock, or flash reads can return wrong data.
#define FLASH_ACR_LATENCY(ws) ((uint32_t)(ws) << 0)
#define FLASH_ACR_PRFTEN (1u << 8)
#define FLASH_ACR_ICEN (1u << 9)
#define FLASH_ACR_DCEN (1u << 10)
#define FLASH_ACR_ICRST (1u << 11)  // empties the instruction cache while ICEN is 0
#define FLASH_ACR_DCRST (1u << 12)  // empties the data cache while DCEN is 0

// PWR
#define PWR_CR REG32(0x40007000u)
#define PWR_CSR REG32(0x40007004u)
#define PWR_CR_VOS_MASK (3u << 14)
#define PWR_CR_VOS_SCALE1 (3u << 14)
#define PWR_CSR_VOSRDY (1u << 14)

// GPIO ports: the same registers at each port's base.
#define GPIOA_BASE 0x40020000u
#define GPIOB_BASE 0x40020400u
#define GPIOC_BASE 0x40020800u
#define GPIOH_BASE 0x40021C00u
#define GPIO_MODER(base) REG32((base) + 0x00)
#define GPIO_OTYPER(base) REG32((base) + 0x04)
#define GPIO_OSPEEDR(base) REG32((base) + 0x08)
#define GPIO_PUPDR(base) REG32((base) + 0x0C)
#define GPIO_IDR(base) REG32((base) + 0x10)
#define GPIO_ODR(base) REG32((base) + 0x14)
// Only the 1 bits act, so one pin changes in a single store without disturbing the rest of the
// port.
#define GPIO_BSRR(base) REG32((base) + 0x18)
#define GPIO_AFRL(base) REG32((base) + 0x20)
#define GPIO_AFRH(base) REG32((base) + 0x24)
#define GPIOA_MODER GPIO_MODER(GPIOA_BASE)
#define GPIOA_AFRL GPIO_AFRL(GPIOA_BASE)

// MODER fields, two bits per pin.
#define GPIO_MODE_MASK(pin) (3u << (2 * (pin)))
#define GPIO_MODE_OUTPUT(pin) (1u << (2 * (pin)))
#define GPIO_MODE_AF(pin) (2u << (2 * (pin)))
// AFRL fields, four bits per pin 0..7.
#define GPIO_AFRL_MASK(pin) (0xFu << (4 * (pin)))
// For pin 5 the field is bits 20..23. Pins 8..15 belong in AFRH, with 8 subtracted from the pin
// number.
#define GPIO_AFRL_AF(pin, af) ((uint32_t)(af) << (4 * (pin)))
#define GPIO_AF7_USART2 7
#define BSRR_SET(pin) (1u << (pin))
#define BSRR_RESET(pin) (1u << ((pin) + 16))

// SYSCFG
#define SYSCFG_BASE 0x40013800u
#define SYSCFG_EXTICR4 REG32(SYSCFG_BASE + 0x14)  // lines 12..15
#define SYSCFG_EXTICR4_MASK(line) (0xFu << (4 * ((line) - 12)))
#define SYSCFG_EXTICR4_PORT(line, port) ((uint32_t)(port) << (4 * ((line) - 12)))
#define SYSCFG_EXTI_PORT_C 2u

// EXTI
#define EXTI_BASE 0x40013C00u
#define EXTI_IMR REG32(EXTI_BASE + 0x00)
#define EXTI_RTSR REG32(EXTI_BASE + 0x08)
#define EXTI_FTSR REG32(EXTI_BASE + 0x0C)
// Pending bits clear by writing 1, so write just the wanted bit; an |= would also clear the other
// pending lines.
#define EXTI_PR REG32(EXTI_BASE + 0x14)

// TIM5 (32-bit general-purpose timer on APB1)
#define TIM5_BASE 0x40000C00u
#define TIM5_CR1 REG32(TIM5_BASE + 0x00)
#define TIM5_SR REG32(TIM5_BASE + 0x10)
#define TIM5_EGR REG32(TIM5_BASE + 0x14)
#define TIM5_CNT REG32(TIM5_BASE + 0x24)
// Divides by the value plus one. A new value is buffered until an update event, which TIM_EGR_UG
// can force.
#define TIM5_PSC REG32(TIM5_BASE + 0x28)
#define TIM5_ARR REG32(TIM5_BASE + 0x2C)
#define TIM_CR1_CEN (1u << 0)
#define TIM_EGR_UG (1u << 0)

// I2C1
#define I2C1_BASE 0x40005400u
#define I2C1_CR1 REG32(I2C1_BASE + 0x00)
#define I2C1_CR2 REG32(I2C1_BASE + 0x04)
#define I2C_CR1_PE (1u << 0)
#define I2C_CR2_FREQ(mhz) ((uint32_t)(mhz) << 0)

// USART2
#define USART2_BASE 0x40004400u
#define USART2_SR REG32(USART2_BASE + 0x00)
#define USART2_DR REG32(USART2_BASE + 0x04)
// With 16-times oversampling this is the peripheral clock over the baud rate: 42 MHz / 115200
// rounds to 365.
#define USART2_BRR REG32(USART2_BASE + 0x08)
#define USART2_CR1 REG32(USART2_BASE + 0x0C)
#define USART2_CR2 REG32(USART2_BASE + 0x10)
#define USART2_CR3 REG32(USART2_BASE + 0x14)

#define USART_SR_RXNE (1u << 5)
// TC means the last frame has fully left the pin; TXE only means DR can take another byte.
#define USART_SR_TC (1u << 6)
#define USART_SR_TXE (1u << 7)
#define USART_CR1_RE (1u << 2)
#define USART_CR1_TE (1u << 3)
#define USART_CR1_UE (1u << 13)
