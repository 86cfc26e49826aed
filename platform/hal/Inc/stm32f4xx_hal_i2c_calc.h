// I2C bus timing arithmetic (CR2.FREQ, TRISE, CCR), free of register
// access. Bit positions follow RM0383; the I2C driver checks them against
// the device header at compile time.
//
// Standard mode (up to 100 kHz): SCL high = low = CCR * Tpclk, so
// CCR = pclk / (2 * speed), at least 4. Fast mode: with DUTY 0 the low
// time is twice the high time, CCR = pclk / (3 * speed); with DUTY 1 it is
// 16:9, CCR = pclk / (25 * speed); at least 1. TRISE is the maximum SCL
// rise time in PCLK1 periods plus one: 1000 ns standard, 300 ns fast.
#ifndef STM32F4XX_HAL_I2C_CALC_H
#define STM32F4XX_HAL_I2C_CALC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define I2C_CALC_CCR_CCR 0x0FFFU   // CCR[11:0]
#define I2C_CALC_CCR_DUTY 0x4000U  // fast mode duty cycle 16:9
#define I2C_CALC_CCR_FS 0x8000U    // fast mode
#define I2C_CALC_STANDARD_MAX_HZ 100000U
#define I2C_CALC_FREQ_MIN_STANDARD_HZ 2000000U  // PCLK1 needed for 100 kHz
#define I2C_CALC_FREQ_MIN_FAST_HZ 4000000U      // PCLK1 needed for 400 kHz
#define I2C_CALC_FREQ_MAX_HZ 50000000U          // largest CR2.FREQ

// CR2.FREQ: PCLK1 in whole MHz.
static inline uint32_t I2C_CalcFreqRange(uint32_t pclk_hz) { return pclk_hz / 1000000U; }

static inline uint32_t I2C_CalcRiseTime(uint32_t freqrange_mhz, uint32_t speed_hz) {
  if (speed_hz <= I2C_CALC_STANDARD_MAX_HZ) {
    return freqrange_mhz + 1U;
  }
  return ((freqrange_mhz * 300U) / 1000U) + 1U;
}

static inline uint32_t I2C_CalcSpeedStandard(uint32_t pclk_hz, uint32_t speed_hz) {
  uint32_t ccr = pclk_hz / (speed_hz * 2U);
  if (ccr < 4U) {
    ccr = 4U;
  }
  return (ccr > I2C_CALC_CCR_CCR) ? I2C_CALC_CCR_CCR : ccr;
}

// CCR field, with DUTY for 16:9; duty_16_9 is 0 or the DUTY bit.
static inline uint32_t I2C_CalcSpeedFast(uint32_t pclk_hz, uint32_t speed_hz, uint32_t duty_16_9) {
  uint32_t ccr = (duty_16_9 != 0U) ? pclk_hz / (speed_hz * 25U) : pclk_hz / (speed_hz * 3U);
  if (ccr < 1U) {
    ccr = 1U;
  }
  if (ccr > I2C_CALC_CCR_CCR) {
    ccr = I2C_CALC_CCR_CCR;
  }
  return ccr | ((duty_16_9 != 0U) ? I2C_CALC_CCR_DUTY : 0U);
}

// Whole CCR value: standard, or fast with FS set.
static inline uint32_t I2C_CalcSpeed(uint32_t pclk_hz, uint32_t speed_hz, uint32_t duty_16_9) {
  if (speed_hz <= I2C_CALC_STANDARD_MAX_HZ) {
    return I2C_CalcSpeedStandard(pclk_hz, speed_hz);
  }
  return I2C_CalcSpeedFast(pclk_hz, speed_hz, duty_16_9) | I2C_CALC_CCR_FS;
}

// Nonzero when PCLK1 is too slow for the bus speed.
static inline uint32_t I2C_CalcPclkTooLow(uint32_t pclk_hz, uint32_t speed_hz) {
  return (speed_hz <= I2C_CALC_STANDARD_MAX_HZ) ? (pclk_hz < I2C_CALC_FREQ_MIN_STANDARD_HZ)
                                                : (pclk_hz < I2C_CALC_FREQ_MIN_FAST_HZ);
}

#define I2C_FREQRANGE(__PCLK__) I2C_CalcFreqRange(__PCLK__)
#define I2C_RISE_TIME(__FREQRANGE__, __SPEED__) I2C_CalcRiseTime((__FREQRANGE__), (__SPEED__))
#define I2C_SPEED_STANDARD(__PCLK__, __SPEED__) I2C_CalcSpeedStandard((__PCLK__), (__SPEED__))
#define I2C_SPEED_FAST(__PCLK__, __SPEED__, __DUTYCYCLE__) \
  I2C_CalcSpeedFast((__PCLK__), (__SPEED__), (__DUTYCYCLE__))
#define I2C_SPEED(__PCLK__, __SPEED__, __DUTYCYCLE__) \
  I2C_CalcSpeed((__PCLK__), (__SPEED__), (__DUTYCYCLE__))
#define I2C_MIN_PCLK_FREQ(__PCLK__, __SPEED__) I2C_CalcPclkTooLow((__PCLK__), (__SPEED__))

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_I2C_CALC_H
