// ADC1 in each mode, at 84 MHz with ADCCLK = PCLK2 / 4 = 21 MHz (one ADC
// cycle is 4 core cycles). The host drives PA0 (IN0) to 1.65 V and PB0
// (IN8) to 0.5 V; VREFINT and the temperature sensor are on. Each case
// keeps its data, and the core cycles (DWT) a conversion or the gap
// between two took, for the host to check:
//   single      VREFINT, the temperature sensor (480-cycle samples), IN0 (3),
//               then VBAT/4 on IN18 with VBATE (VBAT tied to 3.3 V on the board)
//   watchdog    IN0 against HTR just below and just above its code
//   continuous  IN0 with 15-cycle samples, four results back to back
//   scan        IN0, IN17, IN18, IN8 with EOCS (EOC after each)
//   discontinuous  IN0, IN8, IN17, IN0 two per SWSTART
//   injected    IN17, IN0 (JOFR2 48), IN18, one JSWSTART
//   DMA2 stream 0: circular, double-buffered, and one-shot without DDS
//   timer       TIM2 TRGO (update, every 840 cycles) starts each conversion;
//               TIM3 OC1REF (PWM 1, CCR1 100) on its falling and rising edge
//   EXTI 11     PC11 through SYSCFG (EXTSEL 15): the host raises it at 20 ms
#include <stdint.h>

#include "board.h"
#include "regs.h"

#define ADC1_BASE 0x40012000u
#define ADC_SR REG32(ADC1_BASE + 0x00)
#define ADC_CR1 REG32(ADC1_BASE + 0x04)
#define ADC_CR2 REG32(ADC1_BASE + 0x08)
#define ADC_SMPR1 REG32(ADC1_BASE + 0x0C)
#define ADC_SMPR2 REG32(ADC1_BASE + 0x10)
#define ADC_JOFR(n) REG32(ADC1_BASE + 0x14 + 4u * ((n)-1))
#define ADC_HTR REG32(ADC1_BASE + 0x24)
#define ADC_LTR REG32(ADC1_BASE + 0x28)
#define ADC_SQR1 REG32(ADC1_BASE + 0x2C)
#define ADC_SQR3 REG32(ADC1_BASE + 0x34)
#define ADC_JSQR REG32(ADC1_BASE + 0x38)
#define ADC_JDR(n) REG32(ADC1_BASE + 0x3C + 4u * ((n)-1))
#define ADC_DR REG32(ADC1_BASE + 0x4C)
#define ADC_CCR REG32(ADC1_BASE + 0x304)

#define SR_AWD (1u << 0)
#define SR_EOC (1u << 1)
#define SR_JEOC (1u << 2)
#define SR_OVR (1u << 5)
#define CR1_AWDCH(ch) ((uint32_t)(ch))
#define CR1_AWDSGL (1u << 9)
#define CR1_AWDEN (1u << 23)
#define CR1_SCAN (1u << 8)
#define CR1_DISCEN (1u << 11)
#define CR1_DISCNUM(n) ((uint32_t)(n) << 13)
#define CR2_ADON (1u << 0)
#define CR2_CONT (1u << 1)
#define CR2_DMA (1u << 8)
#define CR2_DDS (1u << 9)
#define CR2_EOCS (1u << 10)
#define CR2_JSWSTART (1u << 22)
#define CR2_EXTSEL(n) ((uint32_t)(n) << 24)
#define CR2_EXTEN_RISING (1u << 28)
#define CR2_SWSTART (1u << 30)
#define CCR_ADCPRE_DIV4 (1u << 16)
#define CCR_VBATE (1u << 22)
#define CCR_TSVREFE (1u << 23)
#define SQR1_L(n) ((uint32_t)((n)-1) << 20)
#define SQ(pos, ch) ((uint32_t)(ch) << (5 * ((pos)-1)))  // SQ1-SQ6 in SQR3
#define RCC_APB2ENR_ADC1EN (1u << 8)
#define RCC_AHB1ENR_DMA2EN (1u << 22)
#define RCC_APB1ENR_TIM2EN (1u << 0)

#define DMA2_BASE 0x40026400u
#define DMA2_LISR REG32(DMA2_BASE + 0x00)
#define DMA2_LIFCR REG32(DMA2_BASE + 0x08)
#define DMA2_S0CR REG32(DMA2_BASE + 0x10)
#define DMA2_S0NDTR REG32(DMA2_BASE + 0x14)
#define DMA2_S0PAR REG32(DMA2_BASE + 0x18)
#define DMA2_S0M0AR REG32(DMA2_BASE + 0x1C)
#define DMA2_S0M1AR REG32(DMA2_BASE + 0x20)
#define DMA2_S0FCR REG32(DMA2_BASE + 0x24)
#define DMA_EN (1u << 0)
#define DMA_CIRC (1u << 8)
#define DMA_MINC (1u << 10)
#define DMA_HALFWORDS ((1u << 11) | (1u << 13))  // PSIZE, MSIZE 16 bits
#define DMA_DBM (1u << 18)
#define DMA_CT (1u << 19)
#define DMA_S0_TCIF (1u << 5)
#define DMA_S0_ALL 0x3Du

#define TIM2_BASE 0x40000000u
#define TIM2_CR1 REG32(TIM2_BASE + 0x00)
#define TIM2_CR2 REG32(TIM2_BASE + 0x04)
#define TIM2_EGR REG32(TIM2_BASE + 0x14)
#define TIM2_PSC REG32(TIM2_BASE + 0x28)
#define TIM2_ARR REG32(TIM2_BASE + 0x2C)
#define TIM_MMS_UPDATE (2u << 4)
#define TIM3_BASE 0x40000400u
#define TIM3_CR1 REG32(TIM3_BASE + 0x00)
#define TIM3_CCMR1 REG32(TIM3_BASE + 0x18)
#define TIM3_CNT REG32(TIM3_BASE + 0x24)
#define TIM3_ARR REG32(TIM3_BASE + 0x2C)
#define TIM3_CCR1 REG32(TIM3_BASE + 0x34)
#define TIM_OC1M_PWM1 (6u << 4)
#define RCC_APB1ENR_TIM3EN (1u << 1)
#define CR2_EXTEN_FALLING (2u << 28)

volatile uint32_t single_data[3], single_cycles[3];
volatile uint32_t vbat_data, vbat_cycles;
volatile uint32_t awd_below, awd_above;  // SR.AWD with HTR under IN0's code, then over it
volatile uint32_t cont_data[4], cont_gap[3];
volatile uint32_t scan_data[4], scan_cycles;
volatile uint32_t disc_data[4], disc_waiting;
volatile uint32_t inj_data[3], inj_cycles;
volatile uint16_t circ_buf[8];
volatile uint32_t circ_rounds;
volatile uint16_t dbm_buf0[4], dbm_buf1[4];
volatile uint32_t dbm_ct_after_first;
volatile uint16_t once_buf[6];
volatile uint32_t once_ndtr, once_sr;
volatile uint32_t trig_data[4], trig_gap[3];
volatile uint32_t cc_cnt[2];  // TIM3_CNT at EOC: falling edge, rising edge
volatile uint32_t exti_data;
volatile uint32_t done;

static void wait_cycles(uint32_t n) {
  const uint32_t t0 = DWT_CYCCNT;
  while (DWT_CYCCNT - t0 < n) {
  }
}

static uint32_t wait_eoc(void) {
  while (!(ADC_SR & SR_EOC)) {
  }
  return DWT_CYCCNT;
}

// One conversion of a channel with this SMP code; its core cycles from
// SWSTART to EOC.
static uint32_t convert_once(uint32_t channel, uint32_t smp, volatile uint32_t* cycles) {
  if (channel < 10)
    ADC_SMPR2 = smp << (3 * channel);
  else
    ADC_SMPR1 = smp << (3 * (channel - 10));
  ADC_SQR1 = 0;
  ADC_SQR3 = channel;
  const uint32_t t0 = DWT_CYCCNT;
  ADC_CR2 = CR2_ADON | CR2_SWSTART;
  *cycles = wait_eoc() - t0;
  return ADC_DR;
}

static void adc_off(void) {
  ADC_CR2 = 0;
  ADC_CR1 = 0;
  ADC_SR = 0;
  (void)ADC_DR;
}

static void adc_on(uint32_t cr1) {
  ADC_CR1 = cr1;
  ADC_CR2 = CR2_ADON;
  wait_cycles(400);  // tSTAB, 3 us
}

// DMA2 stream 0 channel 0 from ADC_DR into halfwords.
static void dma_start(uint32_t cr, volatile uint16_t* m0, volatile uint16_t* m1, uint32_t n) {
  DMA2_S0CR = 0;
  DMA2_LIFCR = DMA_S0_ALL;
  DMA2_S0PAR = (uint32_t)&ADC_DR;
  DMA2_S0M0AR = (uint32_t)m0;
  DMA2_S0M1AR = (uint32_t)m1;
  DMA2_S0NDTR = n;
  DMA2_S0FCR = 0;
  DMA2_S0CR = cr | DMA_MINC | DMA_HALFWORDS | DMA_EN;
}

static void wait_tc(void) {
  while (!(DMA2_LISR & DMA_S0_TCIF)) {
  }
  DMA2_LIFCR = DMA_S0_TCIF;
}

int main(void) {
  clock_84mhz();
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOAEN | RCC_AHB1ENR_GPIOBEN | RCC_AHB1ENR_DMA2EN;
  RCC_APB2ENR |= RCC_APB2ENR_ADC1EN;
  RCC_APB1ENR |= RCC_APB1ENR_TIM2EN | RCC_APB1ENR_TIM3EN;
  GPIO_MODER(GPIOA_BASE) |= 3u << (2 * 0);  // PA0 analog
  GPIO_MODER(GPIOB_BASE) |= 3u << (2 * 0);  // PB0 analog
  DEMCR |= DEMCR_TRCENA;
  DWT_CYCCNT = 0;
  DWT_CTRL |= DWT_CTRL_CYCCNTENA;
  ADC_CCR = CCR_ADCPRE_DIV4 | CCR_TSVREFE;

  // Single conversions.
  adc_on(0);
  single_data[0] = convert_once(17, 7, &single_cycles[0]);
  single_data[1] = convert_once(18, 7, &single_cycles[1]);
  single_data[2] = convert_once(0, 0, &single_cycles[2]);
  ADC_CCR = CCR_ADCPRE_DIV4 | CCR_VBATE;
  vbat_data = convert_once(18, 7, &vbat_cycles);
  ADC_CCR = CCR_ADCPRE_DIV4 | CCR_TSVREFE;

  // The analog watchdog on IN0 alone (1.65 V: code 2048).
  const uint32_t htr[2] = {2047, 2048};
  volatile uint32_t* const awd[2] = {&awd_below, &awd_above};
  for (int i = 0; i < 2; i++) {
    ADC_SR = 0;
    ADC_HTR = htr[i];
    ADC_LTR = 0;
    ADC_CR1 = CR1_AWDEN | CR1_AWDSGL | CR1_AWDCH(0);
    uint32_t cycles;
    (void)convert_once(0, 0, &cycles);
    *awd[i] = ADC_SR & SR_AWD;
  }
  ADC_CR1 = 0;
  ADC_SR = 0;

  // Continuous: IN0, 15-cycle samples.
  ADC_SMPR2 = 1u << 0;
  ADC_SQR3 = 0;
  ADC_CR2 = CR2_ADON | CR2_CONT | CR2_SWSTART;
  uint32_t last = wait_eoc();
  cont_data[0] = ADC_DR;
  for (int i = 1; i < 4; i++) {
    const uint32_t t = wait_eoc();
    cont_data[i] = ADC_DR;
    cont_gap[i - 1] = t - last;
    last = t;
  }
  ADC_CR2 = CR2_ADON;  // CONT off: the conversion under way is the last
  wait_cycles(200);
  adc_off();

  // Scan with EOC after each conversion.
  adc_on(CR1_SCAN);
  ADC_SMPR1 = (7u << 18) | (7u << 21) | (7u << 24);  // IN16-IN18: 480 cycles
  ADC_SMPR2 = 0;
  ADC_SQR1 = SQR1_L(4);
  ADC_SQR3 = SQ(1, 0) | SQ(2, 17) | SQ(3, 18) | SQ(4, 8);
  uint32_t start = DWT_CYCCNT;
  ADC_CR2 = CR2_ADON | CR2_EOCS | CR2_SWSTART;
  for (int i = 0; i < 4; i++) {
    last = wait_eoc();
    scan_data[i] = ADC_DR;
  }
  scan_cycles = last - start;

  // Discontinuous, two conversions per trigger.
  adc_off();
  adc_on(CR1_SCAN | CR1_DISCEN | CR1_DISCNUM(1));
  ADC_SQR3 = SQ(1, 0) | SQ(2, 8) | SQ(3, 17) | SQ(4, 0);
  ADC_CR2 = CR2_ADON | CR2_EOCS | CR2_SWSTART;
  for (int i = 0; i < 2; i++) {
    wait_eoc();
    disc_data[i] = ADC_DR;
  }
  wait_cycles(4000);  // longer than two more conversions would take
  disc_waiting = ADC_SR & SR_EOC;
  ADC_CR2 = CR2_ADON | CR2_EOCS | CR2_SWSTART;
  for (int i = 2; i < 4; i++) {
    wait_eoc();
    disc_data[i] = ADC_DR;
  }

  // Injected: JL 2 takes JSQ2, JSQ3, JSQ4.
  adc_off();
  adc_on(CR1_SCAN);
  ADC_JSQR = (2u << 20) | (17u << 5) | (0u << 10) | (18u << 15);
  ADC_JOFR(2) = 48;
  start = DWT_CYCCNT;
  ADC_CR2 = CR2_ADON | CR2_JSWSTART;
  while (!(ADC_SR & SR_JEOC)) {
  }
  inj_cycles = DWT_CYCCNT - start;
  for (int i = 0; i < 3; i++) inj_data[i] = ADC_JDR(i + 1);

  // DMA2, circular: IN0, IN8 continuously into eight halfwords, two rounds.
  adc_off();
  dma_start(DMA_CIRC, circ_buf, circ_buf, 8);
  adc_on(CR1_SCAN);
  ADC_SQR1 = SQR1_L(2);
  ADC_SQR3 = SQ(1, 0) | SQ(2, 8);
  ADC_CR2 = CR2_ADON | CR2_CONT | CR2_DMA | CR2_DDS | CR2_SWSTART;
  wait_tc();
  circ_rounds++;
  wait_tc();
  circ_rounds++;
  adc_off();
  DMA2_S0CR = 0;

  // DMA2, double-buffered: IN0, IN8, IN17, IN18 into one buffer, then the other.
  dma_start(DMA_DBM, dbm_buf0, dbm_buf1, 4);
  adc_on(CR1_SCAN);
  ADC_SQR1 = SQR1_L(4);
  ADC_SQR3 = SQ(1, 0) | SQ(2, 8) | SQ(3, 17) | SQ(4, 18);
  ADC_CR2 = CR2_ADON | CR2_CONT | CR2_DMA | CR2_DDS | CR2_SWSTART;
  wait_tc();
  dbm_ct_after_first = (DMA2_S0CR & DMA_CT) != 0;
  wait_tc();
  adc_off();
  DMA2_S0CR = 0;

  // DMA2 once, without DDS: after four transfers the ADC stops asking and
  // does not overrun, though it goes on converting.
  dma_start(0, once_buf, once_buf, 4);
  adc_on(CR1_SCAN);
  ADC_SQR1 = SQR1_L(2);
  ADC_SQR3 = SQ(1, 0) | SQ(2, 8);
  ADC_CR2 = CR2_ADON | CR2_CONT | CR2_DMA | CR2_SWSTART;
  wait_tc();
  wait_cycles(2000);
  once_ndtr = DMA2_S0NDTR;
  once_sr = ADC_SR & SR_OVR;
  adc_off();

  // TIM2's update as TRGO starts each conversion of IN0.
  ADC_SMPR2 = 0;
  ADC_SQR1 = 0;
  ADC_SQR3 = 0;
  adc_on(0);
  ADC_CR2 = CR2_ADON | CR2_EXTEN_RISING | CR2_EXTSEL(6);
  TIM2_PSC = 0;
  TIM2_ARR = 839;
  TIM2_CR2 = TIM_MMS_UPDATE;
  TIM2_CR1 = 1;  // CEN
  last = wait_eoc();
  trig_data[0] = ADC_DR;
  for (int i = 1; i < 4; i++) {
    const uint32_t t = wait_eoc();
    trig_data[i] = ADC_DR;
    trig_gap[i - 1] = t - last;
    last = t;
  }
  TIM2_CR1 = 0;
  adc_off();

  // TIM3_CC1 (EXTSEL 7): OC1REF falls at CNT 100 and rises at the update.
  TIM3_ARR = 839;
  TIM3_CCR1 = 100;
  TIM3_CCMR1 = TIM_OC1M_PWM1;
  TIM3_CR1 = 1;
  const uint32_t edges[2] = {CR2_EXTEN_FALLING, CR2_EXTEN_RISING};
  for (int i = 0; i < 2; i++) {
    adc_on(0);
    ADC_CR2 = CR2_ADON | edges[i] | CR2_EXTSEL(7);
    wait_eoc();
    cc_cnt[i] = TIM3_CNT;
    (void)ADC_DR;
    adc_off();
  }
  TIM3_CR1 = 0;

  // EXTI line 11 from PC11.
  RCC_AHB1ENR |= RCC_AHB1ENR_GPIOCEN;
  RCC_APB2ENR |= RCC_APB2ENR_SYSCFGEN;
  REG32(SYSCFG_BASE + 0x10) = 2u << 12;  // EXTICR3: line 11 from port C
  adc_on(0);
  ADC_CR2 = CR2_ADON | CR2_EXTEN_RISING | CR2_EXTSEL(15);
  wait_eoc();
  exti_data = ADC_DR;
  adc_off();
  done = 1;
  return 0;
}
