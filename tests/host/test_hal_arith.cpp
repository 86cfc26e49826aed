// The HAL stand-in's pure arithmetic on the host: USART_BRR, the I2C timing
// registers and the clock tree from RCC register values. Every expected
// value is worked out from the definitions in RM0383 (shown next to it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "stm32f4xx_hal_i2c_calc.h"
#include "stm32f4xx_hal_rcc_calc.h"
#include "stm32f4xx_hal_uart_calc.h"

namespace {

// ---------------------------------------------------------------------------
// USART_BRR

struct BrrCase {
  uint32_t pclk, baud;
  uint32_t mantissa, fraction;  // fraction before any carry
  uint32_t brr;
};

// 16x oversampling: USARTDIV = pclk / (16 * baud); BRR = mantissa << 4 |
// round(fraction * 16), a fraction of 16 carrying into the mantissa.
const BrrCase kBrr16[] = {
    {42000000, 115200, 22, 13, 0x16D},  // 22.786: .786 * 16 = 12.58 -> 13
    {84000000, 115200, 45, 9, 0x2D9},   // 45.573: .573 * 16 = 9.17 -> 9
    {16000000, 115200, 8, 11, 0x08B},   // 8.681: .681 * 16 = 10.89 -> 11
    {42000000, 9600, 273, 7, 0x1117},   // 273.4375: .4375 * 16 = 7 exactly
    {84000000, 9600, 546, 14, 0x222E},  // 546.875: .875 * 16 = 14 exactly
    {16000000, 9600, 104, 3, 0x0683},   // 104.1667: .1667 * 16 = 2.67 -> 3
    {4780000, 100000, 2, 16, 0x030},    // 2.9875: .9875 * 16 = 15.8 -> 16: 3.0
};

TEST(HalArithBrr, SixteenTimesOversampling) {
  for (const BrrCase& c : kBrr16) {
    SCOPED_TRACE(testing::Message() << c.pclk << " Hz, " << c.baud << " baud");
    EXPECT_EQ(UART_DIVMANT_SAMPLING16(c.pclk, c.baud), c.mantissa);
    EXPECT_EQ(UART_DIVFRAQ_SAMPLING16(c.pclk, c.baud), c.fraction);
    EXPECT_EQ(UART_BRR_SAMPLING16(c.pclk, c.baud), c.brr);
    // USARTDIV * 100, truncated.
    EXPECT_EQ(UART_DIV_SAMPLING16(c.pclk, c.baud),
              static_cast<uint32_t>(uint64_t{c.pclk} * 100 / (16 * uint64_t{c.baud})));
  }
}

// 8x oversampling: USARTDIV = pclk / (8 * baud); fraction in eighths in
// bits 2:0, bit 3 zero, a fraction of 8 carrying into the mantissa.
const BrrCase kBrr8[] = {
    {42000000, 115200, 45, 5, 0x2D5},  // 45.573: .573 * 8 = 4.58 -> 5
    {84000000, 115200, 91, 1, 0x5B1},  // 91.146: .146 * 8 = 1.17 -> 1
    {16000000, 115200, 17, 3, 0x113},  // 17.361: .361 * 8 = 2.89 -> 3
    {42000000, 9600, 546, 7, 0x2227},  // 546.875: .875 * 8 = 7 exactly
    {16000000, 9600, 208, 3, 0xD03},   // 208.333: .333 * 8 = 2.67 -> 3
    {2360000, 100000, 2, 8, 0x030},    // 2.95: .95 * 8 = 7.6 -> 8: 3.0
};

TEST(HalArithBrr, EightTimesOversampling) {
  for (const BrrCase& c : kBrr8) {
    SCOPED_TRACE(testing::Message() << c.pclk << " Hz, " << c.baud << " baud");
    EXPECT_EQ(UART_DIVMANT_SAMPLING8(c.pclk, c.baud), c.mantissa);
    EXPECT_EQ(UART_DIVFRAQ_SAMPLING8(c.pclk, c.baud), c.fraction);
    EXPECT_EQ(UART_BRR_SAMPLING8(c.pclk, c.baud), c.brr);
    EXPECT_EQ(UART_BRR_SAMPLING8(c.pclk, c.baud) & 0x8u, 0u);
  }
}

// Over a grid of clocks and rates, BRR gives the baud rate nearest to the
// one asked for among all 12.4 (16x) or 12.3 (8x) values.
TEST(HalArithBrr, GivesTheNearestAchievableRate) {
  const uint32_t clocks[] = {8000000, 16000000, 25000000, 42000000, 50000000, 84000000, 100000000};
  const uint32_t bauds[] = {1200, 9600, 19200, 57600, 115200, 230400, 460800, 921600};
  for (uint32_t pclk : clocks) {
    for (uint32_t baud : bauds) {
      SCOPED_TRACE(testing::Message() << pclk << " Hz, " << baud << " baud");
      // 16x: USARTDIV = pclk / (16 * baud), in sixteenths pclk / baud.
      const double want = static_cast<double>(pclk) / baud;
      const uint32_t brr16 = UART_BRR_SAMPLING16(pclk, baud);
      EXPECT_LE(std::fabs(brr16 - want), 0.5 + 1e-9);
      // 8x: USARTDIV = pclk / (8 * baud), in eighths pclk / baud again.
      const uint32_t brr8 = UART_BRR_SAMPLING8(pclk, baud);
      const double div8 = (brr8 >> 4) + (brr8 & 0x7u) / 8.0;
      EXPECT_LE(std::fabs(div8 * 8 - want), 0.5 + 1e-9);
    }
  }
}

// ---------------------------------------------------------------------------
// I2C CR2.FREQ, CCR and TRISE

struct I2cCase {
  uint32_t pclk, speed, duty_16_9;
  uint32_t ccr, trise;
};

constexpr uint32_t kFs = 1u << 15, kDuty = 1u << 14;

// Standard: CCR = pclk / (2 * speed), >= 4; TRISE = 1000 ns * pclk + 1.
// Fast duty 2: CCR = pclk / (3 * speed); 16:9: pclk / (25 * speed) | DUTY;
// >= 1, with F/S; TRISE = 300 ns * pclk + 1 (whole MHz of pclk).
const I2cCase kI2c[] = {
    {42000000, 100000, 0, 210, 43},                  // 42e6 / 200e3
    {16000000, 100000, 0, 80, 17},                   // 16e6 / 200e3
    {2000000, 100000, 0, 10, 3},                     // 2e6 / 200e3
    {50000000, 100000, 0, 250, 51},                  // 50e6 / 200e3
    {42000000, 400000, 0, kFs | 35, 13},             // 42e6 / 1.2e6 = 35; 42 * .3 = 12.6
    {42000000, 400000, kDuty, kFs | kDuty | 4, 13},  // 42e6 / 10e6 = 4.2
    {16000000, 400000, 0, kFs | 13, 5},              // 13.33; 16 * .3 = 4.8
    {50000000, 400000, 0, kFs | 41, 16},             // 41.67; 50 * .3 = 15
    {4000000, 400000, kDuty, kFs | kDuty | 1, 2},    // 0.4 -> at least 1; 4 * .3 = 1.2
};

TEST(HalArithI2c, TimingRegistersForStandardAndFastMode) {
  for (const I2cCase& c : kI2c) {
    SCOPED_TRACE(testing::Message() << c.pclk << " Hz, " << c.speed << " Hz SCL, duty "
                                    << (c.duty_16_9 ? "16:9" : "2"));
    const uint32_t freq = I2C_FREQRANGE(c.pclk);
    EXPECT_EQ(freq, c.pclk / 1000000);
    EXPECT_EQ(I2C_RISE_TIME(freq, c.speed), c.trise);
    EXPECT_EQ(I2C_SPEED(c.pclk, c.speed, c.duty_16_9), c.ccr);
    EXPECT_EQ(I2C_MIN_PCLK_FREQ(c.pclk, c.speed), 0u);
  }
}

TEST(HalArithI2c, LimitsOfTheFormulas) {
  // Standard mode never goes below CCR 4.
  EXPECT_EQ(I2C_SPEED_STANDARD(600000, 100000), 4u);  // 3 -> 4
  EXPECT_EQ(I2C_SPEED_STANDARD(1000000, 100000), 5u);
  // Fast mode without F/S from I2C_SPEED_FAST alone.
  EXPECT_EQ(I2C_SPEED_FAST(42000000, 400000, 0), 35u);
  EXPECT_EQ(I2C_SPEED_FAST(42000000, 400000, kDuty), kDuty | 4u);
  // Only whole MHz count in FREQ.
  EXPECT_EQ(I2C_FREQRANGE(42999999), 42u);
  // PCLK1 of at least 2 MHz for standard mode, 4 MHz for fast mode.
  EXPECT_NE(I2C_MIN_PCLK_FREQ(1999999, 100000), 0u);
  EXPECT_EQ(I2C_MIN_PCLK_FREQ(2000000, 100000), 0u);
  EXPECT_NE(I2C_MIN_PCLK_FREQ(3999999, 400000), 0u);
  EXPECT_EQ(I2C_MIN_PCLK_FREQ(4000000, 400000), 0u);
}

// ---------------------------------------------------------------------------
// Clock tree from RCC_CFGR and RCC_PLLCFGR

constexpr uint32_t kHsi = 16000000, kHse = 8000000;

// PLLCFGR: M 5:0, N 14:6, P 17:16 ((P / 2) - 1), PLLSRC 22 (1: HSE), Q 27:24.
uint32_t pllcfgr(uint32_t m, uint32_t n, uint32_t p, bool hse, uint32_t q = 4) {
  return m | (n << 6) | ((p / 2 - 1) << 16) | (hse ? 1u << 22 : 0u) | (q << 24);
}
// CFGR: SWS 3:2, HPRE 7:4, PPRE1 12:10, PPRE2 15:13.
uint32_t cfgr(uint32_t sws, uint32_t hpre = 0, uint32_t ppre1 = 0, uint32_t ppre2 = 0) {
  return (sws << 2) | (hpre << 4) | (ppre1 << 10) | (ppre2 << 13);
}

struct SysclkCase {
  const char* what;
  uint32_t cfgr, pllcfgr;
  uint32_t hz;
};

const SysclkCase kSysclk[] = {
    {"HSI", cfgr(0), pllcfgr(16, 336, 4, false), kHsi},
    {"HSE", cfgr(1), pllcfgr(16, 336, 4, false), kHse},
    {"PLL from HSI, 16/16*336/4", cfgr(2), pllcfgr(16, 336, 4, false), 84000000},
    {"PLL from HSE, 8/8*336/4", cfgr(2), pllcfgr(8, 336, 4, true), 84000000},
    {"PLL from HSE, 8/4*100/2", cfgr(2), pllcfgr(4, 100, 2, true), 100000000},
    {"PLL from HSI, 16/16*432/8", cfgr(2), pllcfgr(16, 432, 8, false), 54000000},
    {"PLL from HSI, 16/16*384/6", cfgr(2), pllcfgr(16, 384, 6, false), 64000000},
    // 16e6 * 432 = 6.9e9 needs more than 32 bits.
    {"PLL from HSI, 16/16*432/2", cfgr(2), pllcfgr(16, 432, 2, false), 216000000},
    // VCO 8e6 * 100 / 3 = 266666666.67, /2 = 133333333.3.
    {"PLL from HSE, 8/3*100/2", cfgr(2), pllcfgr(3, 100, 2, true), 133333333},
    // PLLCFGR reset value 0x24003010: M 16, N 192, P 2, HSI.
    {"PLL at its reset configuration", cfgr(2), 0x24003010u, 96000000},
    {"SW bits do not count, SWS does", cfgr(0) | 2u, pllcfgr(16, 336, 4, false), kHsi},
};

TEST(HalArithClock, SysclkFollowsTheSwitchStatus) {
  for (const SysclkCase& c : kSysclk) {
    EXPECT_EQ(RCC_CalcSysClockFreq(c.cfgr, c.pllcfgr, kHsi, kHse), c.hz) << c.what;
  }
}

TEST(HalArithClock, BusPrescalers) {
  // HPRE: 0xxx /1, 1000 /2, 1001 /4, 1010 /8, 1011 /16, 1100 /64, 1101 /128,
  // 1110 /256, 1111 /512.
  const uint32_t ahb_div[16] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 8, 16, 64, 128, 256, 512};
  // The application's AHBPrescTable holds the same dividers as shifts.
  const uint8_t ahb_table[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 7, 8, 9};
  for (uint32_t hpre = 0; hpre < 16; ++hpre) {
    EXPECT_EQ(1u << RCC_CalcAHBShift(hpre), ahb_div[hpre]) << "HPRE " << hpre;
    EXPECT_EQ(RCC_CalcAHBShift(hpre), ahb_table[hpre]) << "HPRE " << hpre;
    EXPECT_EQ(RCC_CalcHCLKFreq(84000000, cfgr(2, hpre)), 84000000 / ahb_div[hpre])
        << "HPRE " << hpre;
  }
  // PPREx: 0xx /1, 100 /2, 101 /4, 110 /8, 111 /16.
  const uint32_t apb_div[8] = {1, 1, 1, 1, 2, 4, 8, 16};
  for (uint32_t ppre = 0; ppre < 8; ++ppre) {
    SCOPED_TRACE(testing::Message() << "PPRE " << ppre);
    // Each field on its own, the other one at /16 to show it is not read.
    EXPECT_EQ(RCC_CalcPCLK1Freq(84000000, cfgr(2, 0, ppre, 7)), 84000000 / apb_div[ppre]);
    EXPECT_EQ(RCC_CalcPCLK2Freq(84000000, cfgr(2, 0, 7, ppre)), 84000000 / apb_div[ppre]);
  }
}

TEST(HalArithClock, TheReferenceTreeFromItsRegisters) {
  // RCC_CFGR 0x0000100A: SW = SWS = PLL, HPRE /1, PPRE1 /2, PPRE2 /1.
  const uint32_t cfgr_value = 0x0000100Au, pll = pllcfgr(16, 336, 4, false);
  const uint32_t sysclk = RCC_CalcSysClockFreq(cfgr_value, pll, kHsi, kHse);
  const uint32_t hclk = RCC_CalcHCLKFreq(sysclk, cfgr_value);
  EXPECT_EQ(sysclk, 84000000u);
  EXPECT_EQ(hclk, 84000000u);
  EXPECT_EQ(RCC_CalcPCLK1Freq(hclk, cfgr_value), 42000000u);
  EXPECT_EQ(RCC_CalcPCLK2Freq(hclk, cfgr_value), 84000000u);
}

}  // namespace
