// Power controller. Its registers need the PWR clock (__HAL_RCC_PWR_CLK_ENABLE).
#include "stm32f4xx_hal.h"

#ifdef HAL_PWR_MODULE_ENABLED

// Controls the low-power modes, wake-up sources and backup domain access through the PWR registers
// and the core's SCB->SCR. The SLEEPDEEP bit separates Sleep from the deeper modes, and PDDS then
// chooses between Stop and Standby. Each entry function sets these bits first and executes the
// wait instruction last.
void HAL_PWR_DeInit(void) {
  SET_BIT(RCC->APB1RSTR, RCC_APB1RSTR_PWRRST);
  CLEAR_BIT(RCC->APB1RSTR, RCC_APB1RSTR_PWRRST);
}

void HAL_PWR_EnableBkUpAccess(void) {
  SET_BIT(PWR->CR, PWR_CR_DBP);
  (void)READ_BIT(PWR->CR, PWR_CR_DBP);  // in force once read back
}

void HAL_PWR_DisableBkUpAccess(void) {
  CLEAR_BIT(PWR->CR, PWR_CR_DBP);
  (void)READ_BIT(PWR->CR, PWR_CR_DBP);
}

void HAL_PWR_EnableWakeUpPin(uint32_t WakeUpPinx) { SET_BIT(PWR->CSR, WakeUpPinx); }

void HAL_PWR_DisableWakeUpPin(uint32_t WakeUpPinx) { CLEAR_BIT(PWR->CSR, WakeUpPinx); }

void HAL_PWR_EnterSLEEPMode(uint32_t Regulator, uint8_t SLEEPEntry) {
  UNUSED(Regulator);  // the regulator stays on in Sleep mode
  CLEAR_BIT(SCB->SCR, SCB_SCR_SLEEPDEEP_Msk);
  if (SLEEPEntry == PWR_SLEEPENTRY_WFI) {
    __WFI();
  } else {
    // Clear a pending event first so that WFE really waits.
    __SEV();
    __WFE();
    __WFE();
  }
}

void HAL_PWR_EnterSTOPMode(uint32_t Regulator, uint8_t STOPEntry) {
  MODIFY_REG(PWR->CR, (PWR_CR_PDDS | PWR_CR_LPDS), Regulator);
  SET_BIT(SCB->SCR, SCB_SCR_SLEEPDEEP_Msk);
  if (STOPEntry == PWR_STOPENTRY_WFI) {
    __WFI();
  } else {
    __SEV();
    // Consumes the event set by SEV; the second WFE is the one that waits.
    __WFE();
    __WFE();
  }
  // Left set, SLEEPDEEP would turn the next plain WFI into another Stop. After Stop the core runs
  // from HSI, so the caller has to restore the PLL clock.
  CLEAR_BIT(SCB->SCR, SCB_SCR_SLEEPDEEP_Msk);
}

void HAL_PWR_EnterSTANDBYMode(void) {
  SET_BIT(PWR->CR, PWR_CR_PDDS);
  SET_BIT(SCB->SCR, SCB_SCR_SLEEPDEEP_Msk);
  __WFI();
}

void HAL_PWR_EnableSleepOnExit(void) { SET_BIT(SCB->SCR, SCB_SCR_SLEEPONEXIT_Msk); }

void HAL_PWR_DisableSleepOnExit(void) { CLEAR_BIT(SCB->SCR, SCB_SCR_SLEEPONEXIT_Msk); }

void HAL_PWR_EnableSEVOnPend(void) { SET_BIT(SCB->SCR, SCB_SCR_SEVONPEND_Msk); }

void HAL_PWR_DisableSEVOnPend(void) { CLEAR_BIT(SCB->SCR, SCB_SCR_SEVONPEND_Msk); }

#endif  // HAL_PWR_MODULE_ENABLED
