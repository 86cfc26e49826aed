// Timer time base and clock source.
#include "stm32f4xx_hal.h"

#ifdef HAL_TIM_MODULE_ENABLED

// Features by instance on the F411: TIM1 advanced; TIM2-5 general purpose
// with up/down/centre counting and a slave mode controller; TIM9 with a
// slave mode controller; TIM10/11 plain up-counters.
static uint32_t TIM_HasCounterMode(const TIM_TypeDef* tim) {
  return (tim == TIM1) || (tim == TIM2) || (tim == TIM3) || (tim == TIM4) || (tim == TIM5);
}

static uint32_t TIM_HasRepetitionCounter(const TIM_TypeDef* tim) { return tim == TIM1; }

static uint32_t TIM_HasSlaveMode(const TIM_TypeDef* tim) {
  return TIM_HasCounterMode(tim) || (tim == TIM9);
}

// Sets both the main and the complementary state of four channels, whether or not the timer has
// that many.
static void TIM_SetChannelStates(TIM_HandleTypeDef* htim, HAL_TIM_ChannelStateTypeDef state) {
  for (uint32_t i = 0U; i < 4U; i++) {
    htim->ChannelState[i] = state;
    htim->ChannelNState[i] = state;
  }
}

static void TIM_Base_SetConfig(TIM_TypeDef* TIMx, const TIM_Base_InitTypeDef* init) {
  uint32_t cr1 = TIMx->CR1;
  // The other timers only count up and have no direction or centre-aligned bits, so CounterMode is
  // ignored for them.
  if (TIM_HasCounterMode(TIMx)) {
    cr1 &= ~(TIM_CR1_DIR | TIM_CR1_CMS);
    cr1 |= init->CounterMode;
  }
  cr1 &= ~TIM_CR1_CKD;  // every F411 timer has a clock divider
  cr1 |= init->ClockDivision;
  cr1 &= ~TIM_CR1_ARPE;
  cr1 |= init->AutoReloadPreload;
  // CR1 goes first because ARPE decides whether the ARR write below takes effect directly or waits
  // in the preload register for an update.
  TIMx->CR1 = cr1;
  TIMx->ARR = init->Period;
  // Both registers hold the count minus one: at 100 MHz, Prescaler 99 and Period 999 give 100 MHz
  // / 100 / 1000 = 1 kHz.
  TIMx->PSC = init->Prescaler;
  if (TIM_HasRepetitionCounter(TIMx)) {
    TIMx->RCR = init->RepetitionCounter;
  }
  // Update event: PSC (and ARR when preloaded) take effect now and the
  // counter restarts from 0.
  TIMx->EGR = TIM_EGR_UG;
}

HAL_StatusTypeDef HAL_TIM_Base_Init(TIM_HandleTypeDef* htim) {
  if (htim == NULL) {
    return HAL_ERROR;
  }
  // The MSP set-up runs only for a handle in RESET; a second Init reprograms the time base and
  // leaves clock and interrupt set-up alone.
  if (htim->State == HAL_TIM_STATE_RESET) {
    htim->Lock = HAL_UNLOCKED;
    HAL_TIM_Base_MspInit(htim);  // clock, interrupt
  }
  htim->State = HAL_TIM_STATE_BUSY;
  TIM_Base_SetConfig(htim->Instance, &htim->Init);
  htim->DMABurstState = HAL_DMA_BURST_STATE_READY;
  TIM_SetChannelStates(htim, HAL_TIM_CHANNEL_STATE_READY);
  htim->State = HAL_TIM_STATE_READY;
  return HAL_OK;
}

HAL_StatusTypeDef HAL_TIM_Base_DeInit(TIM_HandleTypeDef* htim) {
  htim->State = HAL_TIM_STATE_BUSY;
  __HAL_TIM_DISABLE(htim);
  HAL_TIM_Base_MspDeInit(htim);
  htim->DMABurstState = HAL_DMA_BURST_STATE_RESET;
  TIM_SetChannelStates(htim, HAL_TIM_CHANNEL_STATE_RESET);
  htim->State = HAL_TIM_STATE_RESET;
  __HAL_UNLOCK(htim);
  return HAL_OK;
}

// Weak default that does nothing; the application overrides it to enable the timer clock and, if
// used, its interrupt.
__weak void HAL_TIM_Base_MspInit(TIM_HandleTypeDef* htim) { UNUSED(htim); }

__weak void HAL_TIM_Base_MspDeInit(TIM_HandleTypeDef* htim) { UNUSED(htim); }

// In trigger slave mode the trigger input starts the counter, not CEN.
static void TIM_EnableUnlessTriggered(TIM_HandleTypeDef* htim) {
  if (TIM_HasSlaveMode(htim->Instance) &&
      ((htim->Instance->SMCR & TIM_SMCR_SMS) == TIM_SLAVEMODE_TRIGGER)) {
    return;
  }
  __HAL_TIM_ENABLE(htim);
}

HAL_StatusTypeDef HAL_TIM_Base_Start(TIM_HandleTypeDef* htim) {
  // State stays BUSY while the timer runs, so a second start returns HAL_ERROR until a stop sets
  // it to READY again.
  if (htim->State != HAL_TIM_STATE_READY) {
    return HAL_ERROR;
  }
  htim->State = HAL_TIM_STATE_BUSY;
  TIM_EnableUnlessTriggered(htim);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_TIM_Base_Stop(TIM_HandleTypeDef* htim) {
  __HAL_TIM_DISABLE(htim);
  htim->State = HAL_TIM_STATE_READY;
  return HAL_OK;
}

HAL_StatusTypeDef HAL_TIM_Base_Start_IT(TIM_HandleTypeDef* htim) {
  if (htim->State != HAL_TIM_STATE_READY) {
    return HAL_ERROR;
  }
  htim->State = HAL_TIM_STATE_BUSY;
  // Enabled before the counter starts, so that even a very short first period raises its
  // interrupt.
  __HAL_TIM_ENABLE_IT(htim, TIM_IT_UPDATE);
  TIM_EnableUnlessTriggered(htim);
  return HAL_OK;
}

HAL_StatusTypeDef HAL_TIM_Base_Stop_IT(TIM_HandleTypeDef* htim) {
  __HAL_TIM_DISABLE_IT(htim, TIM_IT_UPDATE);
  __HAL_TIM_DISABLE(htim);
  htim->State = HAL_TIM_STATE_READY;
  return HAL_OK;
}

// ETR input: polarity, prescaler, filter (SMCR bits 15:8).
static void TIM_ETR_SetConfig(TIM_TypeDef* TIMx, uint32_t prescaler, uint32_t polarity,
                              uint32_t filter) {
  uint32_t smcr = TIMx->SMCR;
  // ECE is cleared as well, so this alone never selects external clock mode 2; the caller sets ECE
  // afterwards when it wants that mode.
  smcr &= ~(TIM_SMCR_ETF | TIM_SMCR_ETPS | TIM_SMCR_ECE | TIM_SMCR_ETP);
  // The filter is cut to 4 bits to protect the prescaler next to it: 0x13 becomes 3, written as
  // 0x300.
  smcr |= prescaler | polarity | ((filter & 0xFU) << TIM_SMCR_ETF_Pos);
  TIMx->SMCR = smcr;
}

// External clock mode 1 from trigger input `ts`.
static void TIM_ITRx_SetConfig(TIM_TypeDef* TIMx, uint32_t ts) {
  uint32_t smcr = TIMx->SMCR;
  smcr &= ~(TIM_SMCR_TS | TIM_SMCR_SMS);
  smcr |= ts | TIM_SLAVEMODE_EXTERNAL1;
  TIMx->SMCR = smcr;
}

// Channel 1 or 2 as an input on its own pin (CCxS = 01), with edge
// polarity and filter; the channel is disabled while it is changed.
static void TIM_TIx_ConfigInputStage(TIM_TypeDef* TIMx, uint32_t channel2, uint32_t polarity,
                                     uint32_t filter) {
  // CCER uses 4 bits per channel and CCMR1 8. For channel 2 with filter 3, the channel 1 value
  // 0x31 becomes 0x3100 in CCMR1, and CC1E at bit 0 becomes bit 4.
  const uint32_t ccer_shift = channel2 ? 4U : 0U;
  const uint32_t ccmr_shift = channel2 ? 8U : 0U;
  // CCxS can be written only while the channel is off. It is not switched on again, since the
  // trigger path takes the filtered input without a capture.
  TIMx->CCER &= ~(TIM_CCER_CC1E << ccer_shift);
  uint32_t ccmr1 = TIMx->CCMR1;
  ccmr1 &= ~((TIM_CCMR1_CC1S | TIM_CCMR1_IC1F) << ccmr_shift);
  ccmr1 |= (TIM_CCMR1_CC1S_0 | ((filter & 0xFU) << TIM_CCMR1_IC1F_Pos)) << ccmr_shift;
  TIMx->CCMR1 = ccmr1;
  uint32_t ccer = TIMx->CCER;
  ccer &= ~((TIM_CCER_CC1P | TIM_CCER_CC1NP) << ccer_shift);
  ccer |= polarity << ccer_shift;
  TIMx->CCER = ccer;
}

HAL_StatusTypeDef HAL_TIM_ConfigClockSource(TIM_HandleTypeDef* htim,
                                            TIM_ClockConfigTypeDef* sClockSourceConfig) {
  __HAL_LOCK(htim);
  htim->State = HAL_TIM_STATE_BUSY;
  TIM_TypeDef* const tim = htim->Instance;
  HAL_StatusTypeDef status = HAL_OK;

  // Slave mode controller off and the ETR input reset: internal clock.
  uint32_t smcr = tim->SMCR;
  // TS must not change while a slave mode is active, so SMS goes to 0 here, before a case below
  // selects a new trigger. An unsupported source therefore returns HAL_ERROR with the timer on its
  // internal clock.
  smcr &= ~(TIM_SMCR_SMS | TIM_SMCR_TS);
  smcr &= ~(TIM_SMCR_ETF | TIM_SMCR_ETPS | TIM_SMCR_ECE | TIM_SMCR_ETP);
  tim->SMCR = smcr;

  const TIM_ClockConfigTypeDef* c = sClockSourceConfig;
  switch (c->ClockSource) {
    case TIM_CLOCKSOURCE_INTERNAL:
      break;
    case TIM_CLOCKSOURCE_ETRMODE1:
      TIM_ETR_SetConfig(tim, c->ClockPrescaler, c->ClockPolarity, c->ClockFilter);
      TIM_ITRx_SetConfig(tim, TIM_TS_ETRF);
      break;
    case TIM_CLOCKSOURCE_ETRMODE2:
      TIM_ETR_SetConfig(tim, c->ClockPrescaler, c->ClockPolarity, c->ClockFilter);
      // Mode 2 clocks the counter through ECE and leaves SMS at 0, unlike mode 1 above, which
      // takes ETRF as its trigger.
      tim->SMCR |= TIM_SMCR_ECE;
      break;
    case TIM_CLOCKSOURCE_TI1:
    case TIM_CLOCKSOURCE_TI1ED:
      TIM_TIx_ConfigInputStage(tim, 0U, c->ClockPolarity, c->ClockFilter);
      // The ClockSource constant is itself the TS value here, and likewise for the ITRx cases; TI2
      // passes its TS constant explicitly.
      TIM_ITRx_SetConfig(tim, c->ClockSource);
      break;
    case TIM_CLOCKSOURCE_TI2:
      TIM_TIx_ConfigInputStage(tim, 1U, c->ClockPolarity, c->ClockFilter);
      TIM_ITRx_SetConfig(tim, TIM_TS_TI2FP2);
      break;
    case TIM_CLOCKSOURCE_ITR0:
    case TIM_CLOCKSOURCE_ITR1:
    case TIM_CLOCKSOURCE_ITR2:
    case TIM_CLOCKSOURCE_ITR3:
      TIM_ITRx_SetConfig(tim, c->ClockSource);
      break;
    default:
      status = HAL_ERROR;
      break;
  }
  htim->State = HAL_TIM_STATE_READY;
  __HAL_UNLOCK(htim);
  return status;
}

HAL_StatusTypeDef HAL_TIM_GenerateEvent(TIM_HandleTypeDef* htim, uint32_t EventSource) {
  __HAL_LOCK(htim);
  htim->State = HAL_TIM_STATE_BUSY;
  // EventSource may combine several EGR bits; the hardware clears them by itself.
  htim->Instance->EGR = EventSource;
  htim->State = HAL_TIM_STATE_READY;
  __HAL_UNLOCK(htim);
  return HAL_OK;
}

// Update and trigger events; the capture/compare flags are only cleared.
void HAL_TIM_IRQHandler(TIM_HandleTypeDef* htim) {
  TIM_TypeDef* const tim = htim->Instance;
  // Flags and their enables share bit positions, so this keeps only enabled sources. SR 0x03 with
  // DIER 0x01 gives 0x01, and CC1IF stays set for code that polls it.
  const uint32_t pending = tim->SR & tim->DIER;
  const uint32_t cc = pending & (TIM_SR_CC1IF | TIM_SR_CC2IF | TIM_SR_CC3IF | TIM_SR_CC4IF);
  if (cc != 0U) {
    // SR flags clear on a written 0 and ignore a 1. A plain write therefore cannot lose a flag
    // that the hardware sets meanwhile, as a read-modify-write could.
    tim->SR = ~cc;
  }
  if ((pending & TIM_SR_UIF) != 0U) {
    // Cleared before the callback, so an update that occurs while it runs is kept and raises the
    // interrupt again.
    tim->SR = ~TIM_SR_UIF;
    HAL_TIM_PeriodElapsedCallback(htim);
  }
  if ((pending & TIM_SR_TIF) != 0U) {
    tim->SR = ~TIM_SR_TIF;
    HAL_TIM_TriggerCallback(htim);
  }
}

// Weak and empty; the application overrides it. It runs in interrupt context and serves all
// timers, so it should check htim->Instance.
__weak void HAL_TIM_PeriodElapsedCallback(TIM_HandleTypeDef* htim) { UNUSED(htim); }

__weak void HAL_TIM_TriggerCallback(TIM_HandleTypeDef* htim) { UNUSED(htim); }

HAL_TIM_StateTypeDef HAL_TIM_Base_GetState(TIM_HandleTypeDef* htim) { return htim->State; }

#endif  // HAL_TIM_MODULE_ENABLED
