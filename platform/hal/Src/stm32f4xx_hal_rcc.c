// Clock configuration: oscillators and the main PLL, then the system clock
// switch with flash wait states and bus prescalers kept safe on the way.
#include "stm32f4xx_hal.h"

#ifdef HAL_RCC_MODULE_ENABLED

// The arithmetic header uses its own copies of the field positions.
_Static_assert(RCC_CFGR_SWS_Pos == RCC_CALC_CFGR_SWS_POS, "CFGR.SWS position");
_Static_assert(RCC_CFGR_HPRE_Pos == RCC_CALC_CFGR_HPRE_POS, "CFGR.HPRE position");
_Static_assert(RCC_CFGR_PPRE1_Pos == RCC_CALC_CFGR_PPRE1_POS, "CFGR.PPRE1 position");
_Static_assert(RCC_CFGR_PPRE2_Pos == RCC_CALC_CFGR_PPRE2_POS, "CFGR.PPRE2 position");
_Static_assert(RCC_PLLCFGR_PLLN_Pos == RCC_CALC_PLLCFGR_PLLN_POS, "PLLCFGR.PLLN position");
_Static_assert(RCC_PLLCFGR_PLLP_Pos == RCC_CALC_PLLCFGR_PLLP_POS, "PLLCFGR.PLLP position");
_Static_assert(RCC_PLLCFGR_PLLSRC_HSE == RCC_CALC_PLLCFGR_PLLSRC_HSE, "PLLCFGR.PLLSRC bit");
_Static_assert(RCC_PLLCFGR_PLLM == RCC_CALC_PLLCFGR_PLLM_MASK, "PLLCFGR.PLLM field");

// PPRE2 takes the RCC_HCLK_DIVx values 3 bits further up.
#define RCC_PPRE2_SHIFT (RCC_CFGR_PPRE2_Pos - RCC_CFGR_PPRE1_Pos)

// Waits until (*reg & mask) == want, at most timeout ms by HAL_GetTick. The
// loop only reads, so an idle core can be skipped through it.
static HAL_StatusTypeDef RCC_WaitMasked(__IO uint32_t* reg, uint32_t mask, uint32_t want,
                                        uint32_t timeout) {
  const uint32_t tickstart = HAL_GetTick();
  while ((*reg & mask) != want) {
    if ((HAL_GetTick() - tickstart) > timeout) {
      // The register is read once more because a long interruption between the two loop tests can
      // use up the time although the hardware got there.
      return ((*reg & mask) == want) ? HAL_OK : HAL_TIMEOUT;
    }
  }
  return HAL_OK;
}

// Any nonzero `set` waits for the bit to read 1, and 0 waits for it to clear.
static HAL_StatusTypeDef RCC_WaitBit(__IO uint32_t* reg, uint32_t bit, uint32_t set,
                                     uint32_t timeout) {
  return RCC_WaitMasked(reg, bit, set ? bit : 0U, timeout);
}

// Whether an oscillator feeds SYSCLK, directly or through the PLL.
static uint32_t RCC_DrivesSysclk(uint32_t sws_direct, uint32_t pllsrc) {
  // With the PLL as SYSCLK, its input oscillator counts as in use too, since stopping it would
  // stop the core clock.
  const uint32_t sws = __HAL_RCC_GET_SYSCLK_SOURCE();
  return (sws == sws_direct) ||
         ((sws == RCC_SYSCLKSOURCE_STATUS_PLLCLK) && (__HAL_RCC_GET_PLL_OSCSOURCE() == pllsrc));
}

// The order matters: HSI must run before SYSCLK moves to it, and SYSCLK must have left HSE and PLL
// before they are stopped. The first timeout ends the sequence, leaving the later steps undone and
// SystemCoreClock as it was.
HAL_StatusTypeDef HAL_RCC_DeInit(void) {
  // Back to the reset state: HSI on and selected, PLL off, prescalers /1.
  SET_BIT(RCC->CR, RCC_CR_HSION);
  if (RCC_WaitBit(&RCC->CR, RCC_CR_HSIRDY, 1U, HSI_TIMEOUT_VALUE) != HAL_OK) {
    return HAL_TIMEOUT;
  }
  MODIFY_REG(RCC->CR, RCC_CR_HSITRIM, RCC_HSICALIBRATION_DEFAULT << RCC_CR_HSITRIM_Pos);
  // Zero in CFGR selects HSI and sets the AHB and APB prescalers to /1 in one write; SWS then
  // confirms that the switch has happened.
  CLEAR_REG(RCC->CFGR);
  if (RCC_WaitMasked(&RCC->CFGR, RCC_CFGR_SWS, RCC_CFGR_SWS_HSI, CLOCKSWITCH_TIMEOUT_VALUE) !=
      HAL_OK) {
    return HAL_TIMEOUT;
  }
  CLEAR_BIT(RCC->CR, RCC_CR_HSEON | RCC_CR_CSSON);
  if (RCC_WaitBit(&RCC->CR, RCC_CR_HSERDY, 0U, HSE_TIMEOUT_VALUE) != HAL_OK) {
    return HAL_TIMEOUT;
  }
  CLEAR_BIT(RCC->CR, RCC_CR_PLLON);
  if (RCC_WaitBit(&RCC->CR, RCC_CR_PLLRDY, 0U, PLL_TIMEOUT_VALUE) != HAL_OK) {
    return HAL_TIMEOUT;
  }
  CLEAR_BIT(RCC->CR, RCC_CR_PLLI2SON);
  if (RCC_WaitBit(&RCC->CR, RCC_CR_PLLI2SRDY, 0U, PLLI2S_TIMEOUT_VALUE) != HAL_OK) {
    return HAL_TIMEOUT;
  }
  // HSEBYP can change only with the HSE off, hence after the wait for HSERDY to drop.
  CLEAR_BIT(RCC->CR, RCC_CR_HSEBYP);
  // Reset values: PLLM 16, PLLN 192, PLLP /2, PLLQ 4; PLLI2SN 192, PLLI2SR 2.
  RCC->PLLCFGR = 0x24003010U;
  RCC->PLLI2SCFGR = 0x20003000U;
  CLEAR_BIT(RCC->CIR, 0x0000FF00U);                   // ready interrupts off
  RCC->CIR = (RCC->CIR & 0x0000FF00U) | 0x00BF0000U;  // pending flags cleared
  SET_BIT(RCC->CSR, RCC_CSR_RMVF);
  // Updated before HAL_InitTick, which needs the new core frequency to keep the tick at its rate.
  SystemCoreClock = HSI_VALUE;
  return HAL_InitTick(uwTickPrio);
}

// While the HSE drives SYSCLK, a request for ON or BYPASS returns HAL_OK without touching the
// oscillator; only OFF is refused.
static HAL_StatusTypeDef RCC_ConfigHSE(const RCC_OscInitTypeDef* osc) {
  if (RCC_DrivesSysclk(RCC_SYSCLKSOURCE_STATUS_HSE, RCC_PLLSOURCE_HSE)) {
    // In use: it can be neither stopped nor reconfigured.
    if ((__HAL_RCC_GET_FLAG(RCC_FLAG_HSERDY) != 0U) && (osc->HSEState == RCC_HSE_OFF)) {
      return HAL_ERROR;
    }
    return HAL_OK;
  }
  const uint32_t cr = RCC->CR;
  if ((osc->HSEState != RCC_HSE_OFF) && ((cr & RCC_CR_HSEON) != 0U) &&
      ((cr & RCC_CR_HSEBYP) != (osc->HSEState & RCC_CR_HSEBYP))) {
    // HSEBYP is locked while the HSE is on: stop it first.
    __HAL_RCC_HSE_CONFIG(RCC_HSE_OFF);
    if (RCC_WaitBit(&RCC->CR, RCC_CR_HSERDY, 0U, HSE_TIMEOUT_VALUE) != HAL_OK) {
      return HAL_TIMEOUT;
    }
  }
  __HAL_RCC_HSE_CONFIG(osc->HSEState);
  // The comparison yields 1 or 0, so the wait is for HSERDY to rise after ON or BYPASS and to fall
  // after OFF.
  return RCC_WaitBit(&RCC->CR, RCC_CR_HSERDY, osc->HSEState != RCC_HSE_OFF, HSE_TIMEOUT_VALUE);
}

static HAL_StatusTypeDef RCC_ConfigHSI(const RCC_OscInitTypeDef* osc) {
  if (RCC_DrivesSysclk(RCC_SYSCLKSOURCE_STATUS_HSI, RCC_PLLSOURCE_HSI)) {
    // In use: it cannot be stopped, only recalibrated.
    if ((__HAL_RCC_GET_FLAG(RCC_FLAG_HSIRDY) != 0U) && (osc->HSIState != RCC_HSI_ON)) {
      return HAL_ERROR;
    }
    // Trimming works on the running oscillator, so it shifts the core clock slightly when HSI is
    // the source.
    __HAL_RCC_HSI_CALIBRATIONVALUE_ADJUST(osc->HSICalibrationValue);
    return HAL_OK;
  }
  if (osc->HSIState == RCC_HSI_OFF) {
    __HAL_RCC_HSI_DISABLE();
    return RCC_WaitBit(&RCC->CR, RCC_CR_HSIRDY, 0U, HSI_TIMEOUT_VALUE);
  }
  __HAL_RCC_HSI_ENABLE();
  if (RCC_WaitBit(&RCC->CR, RCC_CR_HSIRDY, 1U, HSI_TIMEOUT_VALUE) != HAL_OK) {
    return HAL_TIMEOUT;
  }
  __HAL_RCC_HSI_CALIBRATIONVALUE_ADJUST(osc->HSICalibrationValue);
  return HAL_OK;
}

static HAL_StatusTypeDef RCC_ConfigLSI(const RCC_OscInitTypeDef* osc) {
  if (osc->LSIState == RCC_LSI_OFF) {
    __HAL_RCC_LSI_DISABLE();
    return RCC_WaitBit(&RCC->CSR, RCC_CSR_LSIRDY, 0U, LSI_TIMEOUT_VALUE);
  }
  __HAL_RCC_LSI_ENABLE();
  return RCC_WaitBit(&RCC->CSR, RCC_CSR_LSIRDY, 1U, LSI_TIMEOUT_VALUE);
}

// The LSE lives in the backup domain: writes need PWR_CR.DBP, which needs
// the PWR clock, given back as found.
static HAL_StatusTypeDef RCC_ConfigLSE(const RCC_OscInitTypeDef* osc) {
  // Remembered before anything is touched, so that a PWR clock someone else had enabled is not
  // switched off at the end.
  const uint32_t pwr_was_off = __HAL_RCC_PWR_IS_CLK_DISABLED();
  if (pwr_was_off) {
    __HAL_RCC_PWR_CLK_ENABLE();
  }
  HAL_StatusTypeDef status = HAL_OK;
  // Unlike the PWR clock, DBP is not restored: backup domain write access stays enabled after this
  // function.
  if (HAL_IS_BIT_CLR(PWR->CR, PWR_CR_DBP)) {
    SET_BIT(PWR->CR, PWR_CR_DBP);
    status = RCC_WaitBit(&PWR->CR, PWR_CR_DBP, 1U, RCC_DBP_TIMEOUT_VALUE);
  }
  if (status == HAL_OK) {
    // LSEBYP can be written only while the LSE is off, so a bypass request stops the oscillator
    // first and waits for LSERDY to clear.
    if (osc->LSEState == RCC_LSE_BYPASS) {
      __HAL_RCC_LSE_CONFIG(RCC_LSE_OFF);
      status = RCC_WaitBit(&RCC->BDCR, RCC_BDCR_LSERDY, 0U, RCC_LSE_TIMEOUT_VALUE);
    }
  }
  if (status == HAL_OK) {
    __HAL_RCC_LSE_CONFIG(osc->LSEState);
    status = RCC_WaitBit(&RCC->BDCR, RCC_BDCR_LSERDY, osc->LSEState != RCC_LSE_OFF,
                         RCC_LSE_TIMEOUT_VALUE);
  }
  // Failures above only set status instead of returning, so the PWR clock is given back after a
  // timeout as well.
  if (pwr_was_off) {
    __HAL_RCC_PWR_CLK_DISABLE();
  }
  return status;
}

// PLLM sits at bit 0 and needs no shift. PLLP is stored as half the divider minus one: 2, 4, 6, 8
// become 0, 1, 2, 3. It must be one of these, as 0 would wrap and spill into other fields. HSI
// with M 16, N 192, P 2, Q 4 gives 0x04003010.
static uint32_t RCC_PLLConfigWord(const RCC_PLLInitTypeDef* pll) {
  return pll->PLLSource | pll->PLLM | (pll->PLLN << RCC_PLLCFGR_PLLN_Pos) |
         (((pll->PLLP >> 1U) - 1U) << RCC_PLLCFGR_PLLP_Pos) | (pll->PLLQ << RCC_PLLCFGR_PLLQ_Pos);
}

static HAL_StatusTypeDef RCC_ConfigPLL(const RCC_PLLInitTypeDef* pll) {
  if (__HAL_RCC_GET_SYSCLK_SOURCE() == RCC_SYSCLKSOURCE_STATUS_PLLCLK) {
    // The PLL clocks the core: accept only a request that changes nothing.
    const uint32_t fields = RCC_PLLCFGR_PLLSRC | RCC_PLLCFGR_PLLM | RCC_PLLCFGR_PLLN |
                            RCC_PLLCFGR_PLLP | RCC_PLLCFGR_PLLQ;
    // Masking with `fields` leaves out reserved bits, which the register may hold as 1 (bit 29 in
    // the reset value) while the built word has them 0.
    if ((pll->PLLState == RCC_PLL_OFF) ||
        ((RCC->PLLCFGR & fields) != (RCC_PLLConfigWord(pll) & fields))) {
      return HAL_ERROR;
    }
    return HAL_OK;
  }
  // PLLCFGR can be written only while the PLL is off.
  __HAL_RCC_PLL_DISABLE();
  if (RCC_WaitBit(&RCC->CR, RCC_CR_PLLRDY, 0U, PLL_TIMEOUT_VALUE) != HAL_OK) {
    return HAL_TIMEOUT;
  }
  // Any state other than ON ends here with the PLL stopped and its old settings kept.
  if (pll->PLLState != RCC_PLL_ON) {
    return HAL_OK;
  }
  WRITE_REG(RCC->PLLCFGR, RCC_PLLConfigWord(pll));
  __HAL_RCC_PLL_ENABLE();
  return RCC_WaitBit(&RCC->CR, RCC_CR_PLLRDY, 1U, PLL_TIMEOUT_VALUE);
}

// OscillatorType selects which oscillators are handled; the fields of the others are ignored. The
// PLL comes last so that its input is already running, and it depends only on PLLState, not on
// OscillatorType. The first failure returns at once and earlier changes stay in force.
HAL_StatusTypeDef HAL_RCC_OscConfig(RCC_OscInitTypeDef* RCC_OscInitStruct) {
  if (RCC_OscInitStruct == NULL) {
    return HAL_ERROR;
  }
  const RCC_OscInitTypeDef* osc = RCC_OscInitStruct;
  HAL_StatusTypeDef status = HAL_OK;
  if ((osc->OscillatorType & RCC_OSCILLATORTYPE_HSE) != 0U) {
    status = RCC_ConfigHSE(osc);
    if (status != HAL_OK) {
      return status;
    }
  }
  if ((osc->OscillatorType & RCC_OSCILLATORTYPE_HSI) != 0U) {
    status = RCC_ConfigHSI(osc);
    if (status != HAL_OK) {
      return status;
    }
  }
  if ((osc->OscillatorType & RCC_OSCILLATORTYPE_LSI) != 0U) {
    status = RCC_ConfigLSI(osc);
    if (status != HAL_OK) {
      return status;
    }
  }
  if ((osc->OscillatorType & RCC_OSCILLATORTYPE_LSE) != 0U) {
    status = RCC_ConfigLSE(osc);
    if (status != HAL_OK) {
      return status;
    }
  }
  if (osc->PLL.PLLState != RCC_PLL_NONE) {
    status = RCC_ConfigPLL(&osc->PLL);
  }
  return status;
}

static HAL_StatusTypeDef RCC_SetLatency(uint32_t latency) {
  __HAL_FLASH_SET_LATENCY(latency);
  // The new wait states apply once the register reads them back.
  return (__HAL_FLASH_GET_LATENCY() == latency) ? HAL_OK : HAL_ERROR;
}

// Nonzero when the source can take over SYSCLK. An unknown value gives 0, so HAL_RCC_ClockConfig
// rejects it like a source that is not running.
static uint32_t RCC_SourceReady(uint32_t source) {
  switch (source) {
    case RCC_SYSCLKSOURCE_HSE:
      return __HAL_RCC_GET_FLAG(RCC_FLAG_HSERDY);
    case RCC_SYSCLKSOURCE_PLLCLK:
      return __HAL_RCC_GET_FLAG(RCC_FLAG_PLLRDY);
    case RCC_SYSCLKSOURCE_HSI:
      return __HAL_RCC_GET_FLAG(RCC_FLAG_HSIRDY);
    default:
      return 0U;
  }
}

// Going from 16 MHz at 0 wait states to 100 MHz at 3, the latency is raised first, then the
// dividers and the source change, and the second latency test finds 3 equal to 3 and does nothing.
// Going back down, only the second test acts. ClockType selects which of the four clocks are
// changed.
HAL_StatusTypeDef HAL_RCC_ClockConfig(RCC_ClkInitTypeDef* RCC_ClkInitStruct, uint32_t FLatency) {
  if (RCC_ClkInitStruct == NULL) {
    return HAL_ERROR;
  }
  const RCC_ClkInitTypeDef* clk = RCC_ClkInitStruct;

  // More wait states before the clock gets faster.
  if (FLatency > __HAL_FLASH_GET_LATENCY()) {
    if (RCC_SetLatency(FLatency) != HAL_OK) {
      return HAL_ERROR;
    }
  }

  if ((clk->ClockType & RCC_CLOCKTYPE_HCLK) != 0U) {
    // APB at /16 while HCLK changes, so that neither bus runs too fast in
    // between; their final dividers follow.
    if ((clk->ClockType & RCC_CLOCKTYPE_PCLK1) != 0U) {
      MODIFY_REG(RCC->CFGR, RCC_CFGR_PPRE1, RCC_HCLK_DIV16);
    }
    if ((clk->ClockType & RCC_CLOCKTYPE_PCLK2) != 0U) {
      MODIFY_REG(RCC->CFGR, RCC_CFGR_PPRE2, RCC_HCLK_DIV16 << RCC_PPRE2_SHIFT);
    }
    MODIFY_REG(RCC->CFGR, RCC_CFGR_HPRE, clk->AHBCLKDivider);
  }

  if ((clk->ClockType & RCC_CLOCKTYPE_SYSCLK) != 0U) {
    // Leaving here keeps the wait states and HCLK divider already written, and the APB dividers at
    // their temporary /16, so a caller must not take HAL_ERROR to mean that nothing changed.
    if (RCC_SourceReady(clk->SYSCLKSource) == 0U) {
      return HAL_ERROR;
    }
    __HAL_RCC_SYSCLK_CONFIG(clk->SYSCLKSource);
    // SWS reports the source actually in use, with the same codes as SW but two bits higher: the
    // PLL is 2 in SW and 8 in SWS.
    if (RCC_WaitMasked(&RCC->CFGR, RCC_CFGR_SWS, clk->SYSCLKSource << RCC_CFGR_SWS_Pos,
                       CLOCKSWITCH_TIMEOUT_VALUE) != HAL_OK) {
      return HAL_TIMEOUT;
    }
  }

  // Fewer wait states only once the clock is slower.
  if (FLatency < __HAL_FLASH_GET_LATENCY()) {
    if (RCC_SetLatency(FLatency) != HAL_OK) {
      return HAL_ERROR;
    }
  }

  if ((clk->ClockType & RCC_CLOCKTYPE_PCLK1) != 0U) {
    MODIFY_REG(RCC->CFGR, RCC_CFGR_PPRE1, clk->APB1CLKDivider);
  }
  if ((clk->ClockType & RCC_CLOCKTYPE_PCLK2) != 0U) {
    // RCC_HCLK_DIV2 is 0x1000 in the PPRE1 position; shifted by 3 it becomes 0x8000, the same
    // divider in PPRE2.
    MODIFY_REG(RCC->CFGR, RCC_CFGR_PPRE2, clk->APB2CLKDivider << RCC_PPRE2_SHIFT);
  }

  // Computed from the registers, so it is right even if only some clocks were requested. The table
  // turns the HPRE code into a shift: code 8 means /2, shift 1, and 100 MHz becomes 50 MHz.
  SystemCoreClock =
      HAL_RCC_GetSysClockFreq() >> AHBPrescTable[(RCC->CFGR & RCC_CFGR_HPRE) >> RCC_CFGR_HPRE_Pos];
  // The tick follows the new HCLK.
  (void)HAL_InitTick(uwTickPrio);
  return HAL_OK;
}

// With CSS on, an HSE failure raises the NMI, whose handler should call HAL_RCC_NMI_IRQHandler.
void HAL_RCC_EnableCSS(void) { SET_BIT(RCC->CR, RCC_CR_CSSON); }

void HAL_RCC_DisableCSS(void) { CLEAR_BIT(RCC->CR, RCC_CR_CSSON); }

// Worked out from the registers at each call, before the AHB divider. HSE_VALUE must match the
// crystal or clock on the board.
uint32_t HAL_RCC_GetSysClockFreq(void) {
  return RCC_CalcSysClockFreq(RCC->CFGR, RCC->PLLCFGR, HSI_VALUE, HSE_VALUE);
}

// Returns the stored value, so code that writes RCC->CFGR directly must update SystemCoreClock
// too; both PCLK functions build on it.
uint32_t HAL_RCC_GetHCLKFreq(void) { return SystemCoreClock; }

uint32_t HAL_RCC_GetPCLK1Freq(void) {
  // PPRE1 code 4 means /2 and maps to shift 1, so an HCLK of 100 MHz gives 50 MHz.
  return HAL_RCC_GetHCLKFreq() >> APBPrescTable[(RCC->CFGR & RCC_CFGR_PPRE1) >> RCC_CFGR_PPRE1_Pos];
}

uint32_t HAL_RCC_GetPCLK2Freq(void) {
  return HAL_RCC_GetHCLKFreq() >> APBPrescTable[(RCC->CFGR & RCC_CFGR_PPRE2) >> RCC_CFGR_PPRE2_Pos];
}

void HAL_RCC_GetOscConfig(RCC_OscInitTypeDef* RCC_OscInitStruct) {
  RCC_OscInitTypeDef* osc = RCC_OscInitStruct;
  const uint32_t cr = RCC->CR;
  osc->OscillatorType = RCC_OSCILLATORTYPE_HSE | RCC_OSCILLATORTYPE_HSI | RCC_OSCILLATORTYPE_LSE |
                        RCC_OSCILLATORTYPE_LSI;
  // Bypass is tested first because HSEON is normally set along with it, and the result would
  // otherwise read as plain ON.
  if ((cr & RCC_CR_HSEBYP) != 0U) {
    osc->HSEState = RCC_HSE_BYPASS;
  } else {
    osc->HSEState = ((cr & RCC_CR_HSEON) != 0U) ? RCC_HSE_ON : RCC_HSE_OFF;
  }
  osc->HSIState = ((cr & RCC_CR_HSION) != 0U) ? RCC_HSI_ON : RCC_HSI_OFF;
  osc->HSICalibrationValue = (cr & RCC_CR_HSITRIM) >> RCC_CR_HSITRIM_Pos;
  const uint32_t bdcr = RCC->BDCR;
  if ((bdcr & RCC_BDCR_LSEBYP) != 0U) {
    osc->LSEState = RCC_LSE_BYPASS;
  } else {
    osc->LSEState = ((bdcr & RCC_BDCR_LSEON) != 0U) ? RCC_LSE_ON : RCC_LSE_OFF;
  }
  osc->LSIState = ((RCC->CSR & RCC_CSR_LSION) != 0U) ? RCC_LSI_ON : RCC_LSI_OFF;
  const uint32_t pllcfgr = RCC->PLLCFGR;
  osc->PLL.PLLState = ((cr & RCC_CR_PLLON) != 0U) ? RCC_PLL_ON : RCC_PLL_OFF;
  osc->PLL.PLLSource = pllcfgr & RCC_PLLCFGR_PLLSRC;
  osc->PLL.PLLM = pllcfgr & RCC_PLLCFGR_PLLM;
  osc->PLL.PLLN = (pllcfgr & RCC_PLLCFGR_PLLN) >> RCC_PLLCFGR_PLLN_Pos;
  // Reverses RCC_PLLConfigWord: field 0 gives 2 and field 3 gives 8.
  osc->PLL.PLLP = ((((pllcfgr & RCC_PLLCFGR_PLLP) >> RCC_PLLCFGR_PLLP_Pos) + 1U) * 2U);
  osc->PLL.PLLQ = (pllcfgr & RCC_PLLCFGR_PLLQ) >> RCC_PLLCFGR_PLLQ_Pos;
}

void HAL_RCC_GetClockConfig(RCC_ClkInitTypeDef* RCC_ClkInitStruct, uint32_t* pFLatency) {
  const uint32_t cfgr = RCC->CFGR;
  RCC_ClkInitStruct->ClockType =
      RCC_CLOCKTYPE_SYSCLK | RCC_CLOCKTYPE_HCLK | RCC_CLOCKTYPE_PCLK1 | RCC_CLOCKTYPE_PCLK2;
  // Taken from SW, the requested source, whose codes match SYSCLKSource without a shift.
  RCC_ClkInitStruct->SYSCLKSource = cfgr & RCC_CFGR_SW;
  RCC_ClkInitStruct->AHBCLKDivider = cfgr & RCC_CFGR_HPRE;
  RCC_ClkInitStruct->APB1CLKDivider = cfgr & RCC_CFGR_PPRE1;
  // Moved back down to the PPRE1 position, so the value compares equal to the RCC_HCLK_DIVx
  // constants and can be passed to HAL_RCC_ClockConfig again.
  RCC_ClkInitStruct->APB2CLKDivider = (cfgr & RCC_CFGR_PPRE2) >> RCC_PPRE2_SHIFT;
  *pFLatency = __HAL_FLASH_GET_LATENCY();
}

void HAL_RCC_NMI_IRQHandler(void) {
  // Clock security system: the HSE failed and the hardware fell back to HSI.
  if (__HAL_RCC_GET_IT(RCC_IT_CSS)) {
    HAL_RCC_CSSCallback();
    // The NMI would be entered again and again if this flag stayed set.
    __HAL_RCC_CLEAR_IT(RCC_IT_CSS);
  }
}

__weak void HAL_RCC_CSSCallback(void) {}

#endif  // HAL_RCC_MODULE_ENABLED
