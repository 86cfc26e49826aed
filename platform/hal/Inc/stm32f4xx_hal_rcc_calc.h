// Clock tree arithmetic from RCC register values, free of any register
// access so that it can be checked on its own. Field positions follow
// RM0383 (RCC_CFGR, RCC_PLLCFGR); the RCC driver checks them against the
// device header at compile time.
#ifndef STM32F4XX_HAL_RCC_CALC_H
#define STM32F4XX_HAL_RCC_CALC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// RCC_CFGR
#define RCC_CALC_CFGR_SWS_POS 2U  // SWS[1:0]: 0 HSI, 1 HSE, 2 PLL
#define RCC_CALC_CFGR_HPRE_POS 4U
#define RCC_CALC_CFGR_PPRE1_POS 10U
#define RCC_CALC_CFGR_PPRE2_POS 13U
// RCC_PLLCFGR
#define RCC_CALC_PLLCFGR_PLLM_MASK 0x3FU
#define RCC_CALC_PLLCFGR_PLLN_POS 6U
#define RCC_CALC_PLLCFGR_PLLN_MASK 0x1FFU
#define RCC_CALC_PLLCFGR_PLLP_POS 16U
#define RCC_CALC_PLLCFGR_PLLSRC_HSE (1UL << 22)

// Main PLL output P: (source * N / M) / P, with P = 2, 4, 6 or 8 from its
// 2-bit field. 0 for the invalid M of 0.
static inline uint32_t RCC_CalcPLLPFreq(uint32_t pllcfgr, uint32_t hsi_hz, uint32_t hse_hz) {
  const uint32_t m = pllcfgr & RCC_CALC_PLLCFGR_PLLM_MASK;
  const uint32_t n = (pllcfgr >> RCC_CALC_PLLCFGR_PLLN_POS) & RCC_CALC_PLLCFGR_PLLN_MASK;
  const uint32_t p = (((pllcfgr >> RCC_CALC_PLLCFGR_PLLP_POS) & 0x3U) + 1U) * 2U;
  const uint64_t src = (pllcfgr & RCC_CALC_PLLCFGR_PLLSRC_HSE) ? hse_hz : hsi_hz;
  if (m == 0U) {
    return 0U;
  }
  const uint64_t vco = (src * n) / m;
  return (uint32_t)(vco / p);
}

// SYSCLK from the switch status in CFGR.
static inline uint32_t RCC_CalcSysClockFreq(uint32_t cfgr, uint32_t pllcfgr, uint32_t hsi_hz,
                                            uint32_t hse_hz) {
  switch ((cfgr >> RCC_CALC_CFGR_SWS_POS) & 0x3U) {
    case 1U:
      return hse_hz;
    case 2U:
      return RCC_CalcPLLPFreq(pllcfgr, hsi_hz, hse_hz);
    default:  // 0, and 3 which the hardware never shows
      return hsi_hz;
  }
}

// Right shift of the AHB prescaler field HPRE[3:0]: 0xxx /1, 1000 /2 ..
// 1011 /16, then 1100 /64 .. 1111 /512 (there is no /32).
static inline uint32_t RCC_CalcAHBShift(uint32_t hpre) {
  hpre &= 0xFU;
  if (hpre < 8U) {
    return 0U;
  }
  return (hpre < 12U) ? (hpre - 7U) : (hpre - 6U);
}

// Right shift of an APB prescaler field PPREx[2:0]: 0xx /1, 100 /2 .. 111 /16.
static inline uint32_t RCC_CalcAPBShift(uint32_t ppre) {
  ppre &= 0x7U;
  return (ppre < 4U) ? 0U : (ppre - 3U);
}

static inline uint32_t RCC_CalcHCLKFreq(uint32_t sysclk_hz, uint32_t cfgr) {
  return sysclk_hz >> RCC_CalcAHBShift(cfgr >> RCC_CALC_CFGR_HPRE_POS);
}

static inline uint32_t RCC_CalcPCLK1Freq(uint32_t hclk_hz, uint32_t cfgr) {
  return hclk_hz >> RCC_CalcAPBShift(cfgr >> RCC_CALC_CFGR_PPRE1_POS);
}

static inline uint32_t RCC_CalcPCLK2Freq(uint32_t hclk_hz, uint32_t cfgr) {
  return hclk_hz >> RCC_CalcAPBShift(cfgr >> RCC_CALC_CFGR_PPRE2_POS);
}

#ifdef __cplusplus
}
#endif

#endif  // STM32F4XX_HAL_RCC_CALC_H
