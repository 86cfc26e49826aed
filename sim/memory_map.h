// The STM32F411xE memory map as the simulator lays it out.
#pragma once

#include <cstdint>

namespace f411 {

constexpr uint32_t kFlashBase = 0x08000000;
constexpr uint32_t kFlashSize = 512 * 1024;
constexpr uint32_t kFlashAlias = 0x00000000;  // boot from main flash
constexpr uint32_t kSystemMemoryBase = 0x1FFF0000;
constexpr uint32_t kSystemMemorySize = 31 * 1024;  // system memory and OTP
// The chip's identity in system memory: its 96-bit unique ID and the flash
// size in KB (a halfword).
constexpr uint32_t kUniqueIdBase = 0x1FFF7A10;
constexpr uint32_t kFlashSizeWord = 0x1FFF7A22;
constexpr uint32_t kOptionBytesBase = 0x1FFFC000;
constexpr uint32_t kOptionBytesSize = 1024;
constexpr uint32_t kSramBase = 0x20000000;
constexpr uint32_t kSramSize = 128 * 1024;
constexpr uint32_t kSramBitBand = 0x22000000;
constexpr uint32_t kPeriphBase = 0x40000000;
constexpr uint32_t kPeriphBitBandSpan = 0x00080000;  // APB1, APB2 and AHB1
constexpr uint32_t kPeriphBitBand = 0x42000000;
constexpr uint32_t kScsBase = 0xE000E000;
constexpr uint32_t kScsSize = 0x1000;

// The peripheral windows of the chip, by bus. Every other address in the
// peripheral regions has nothing behind it. A window with a clock enable
// bit in RCC reads 0 and drops writes while that bit is 0.
enum class ClockBus : uint8_t { kNone, kAhb1, kAhb2, kApb1, kApb2 };

struct PeripheralWindow {
  const char* name;
  uint32_t base;
  uint32_t size;
  ClockBus bus;        // RCC enable register (kNone: always clocked)
  uint8_t enable_bit;  // bit in it
};

constexpr PeripheralWindow kPeripheralWindows[] = {
    // APB1
    {"TIM2", 0x40000000, 0x400, ClockBus::kApb1, 0},
    {"TIM3", 0x40000400, 0x400, ClockBus::kApb1, 1},
    {"TIM4", 0x40000800, 0x400, ClockBus::kApb1, 2},
    {"TIM5", 0x40000C00, 0x400, ClockBus::kApb1, 3},
    {"RTC", 0x40002800, 0x400, ClockBus::kNone, 0},
    {"WWDG", 0x40002C00, 0x400, ClockBus::kApb1, 11},
    {"IWDG", 0x40003000, 0x400, ClockBus::kNone, 0},
    {"I2S2ext", 0x40003400, 0x400, ClockBus::kApb1, 14},
    {"SPI2", 0x40003800, 0x400, ClockBus::kApb1, 14},
    {"SPI3", 0x40003C00, 0x400, ClockBus::kApb1, 15},
    {"I2S3ext", 0x40004000, 0x400, ClockBus::kApb1, 15},
    {"USART2", 0x40004400, 0x400, ClockBus::kApb1, 17},
    {"I2C1", 0x40005400, 0x400, ClockBus::kApb1, 21},
    {"I2C2", 0x40005800, 0x400, ClockBus::kApb1, 22},
    {"I2C3", 0x40005C00, 0x400, ClockBus::kApb1, 23},
    {"PWR", 0x40007000, 0x400, ClockBus::kApb1, 28},
    // APB2
    {"TIM1", 0x40010000, 0x400, ClockBus::kApb2, 0},
    {"USART1", 0x40011000, 0x400, ClockBus::kApb2, 4},
    {"USART6", 0x40011400, 0x400, ClockBus::kApb2, 5},
    {"ADC1", 0x40012000, 0x400, ClockBus::kApb2, 8},
    {"SDIO", 0x40012C00, 0x400, ClockBus::kApb2, 11},
    {"SPI1", 0x40013000, 0x400, ClockBus::kApb2, 12},
    {"SPI4", 0x40013400, 0x400, ClockBus::kApb2, 13},
    {"SYSCFG", 0x40013800, 0x400, ClockBus::kApb2, 14},
    {"EXTI", 0x40013C00, 0x400, ClockBus::kNone, 0},
    {"TIM9", 0x40014000, 0x400, ClockBus::kApb2, 16},
    {"TIM10", 0x40014400, 0x400, ClockBus::kApb2, 17},
    {"TIM11", 0x40014800, 0x400, ClockBus::kApb2, 18},
    {"SPI5", 0x40015000, 0x400, ClockBus::kApb2, 20},
    // AHB1
    {"GPIOA", 0x40020000, 0x400, ClockBus::kAhb1, 0},
    {"GPIOB", 0x40020400, 0x400, ClockBus::kAhb1, 1},
    {"GPIOC", 0x40020800, 0x400, ClockBus::kAhb1, 2},
    {"GPIOD", 0x40020C00, 0x400, ClockBus::kAhb1, 3},
    {"GPIOE", 0x40021000, 0x400, ClockBus::kAhb1, 4},
    {"GPIOH", 0x40021C00, 0x400, ClockBus::kAhb1, 7},
    {"CRC", 0x40023000, 0x400, ClockBus::kAhb1, 12},
    {"RCC", 0x40023800, 0x400, ClockBus::kNone, 0},
    {"FLASH", 0x40023C00, 0x400, ClockBus::kNone, 0},
    {"DMA1", 0x40026000, 0x400, ClockBus::kAhb1, 21},
    {"DMA2", 0x40026400, 0x400, ClockBus::kAhb1, 22},
    // AHB2
    {"USB_OTG_FS", 0x50000000, 0x40000, ClockBus::kAhb2, 7},
    // Private peripheral bus, besides the System Control Space
    {"ITM", 0xE0000000, 0x1000, ClockBus::kNone, 0},
    {"DWT", 0xE0001000, 0x1000, ClockBus::kNone, 0},
    {"FPB", 0xE0002000, 0x1000, ClockBus::kNone, 0},
    {"TPIU", 0xE0040000, 0x1000, ClockBus::kNone, 0},
    {"DBGMCU", 0xE0042000, 0x400, ClockBus::kNone, 0},
};

}  // namespace f411
