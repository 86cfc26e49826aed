// Each peripheral of the table: clock on, a register written, then its RCC
// reset bit set (a write while held is lost) and cleared again. The register
// as read after the write, while held, and after the release.
#include "sys.h"

struct Case {
  volatile uint32_t* rstr;
  volatile uint32_t* enr;
  uint32_t bit;
  uint32_t reg;
  uint32_t value;
};

#define AHB1 &S_RCC_AHB1RSTR, &S_RCC_AHB1ENR
#define APB1 &S_RCC_APB1RSTR, &S_RCC_APB1ENR
#define APB2 &S_RCC_APB2RSTR, &S_RCC_APB2ENR

// Same order as the host test's table.
static const struct Case cases[] = {
    {AHB1, 0, 0x40020000u, 0xA8000005u},   // GPIOA MODER
    {AHB1, 3, 0x40020C00u, 0x55555555u},   // GPIOD MODER
    {AHB1, 4, 0x40021014u, 0x0000A5A5u},   // GPIOE ODR
    {APB1, 3, 0x40000C2Cu, 0x00001234u},   // TIM5 ARR
    {APB1, 11, 0x40002C04u, 0x00000140u},  // WWDG CFR
    {APB1, 17, 0x40004408u, 0x0000016Du},  // USART2 BRR
    {APB1, 21, 0x40005404u, 0x00000010u},  // I2C1 CR2
    {APB2, 14, 0x40013808u, 0x00001234u},  // SYSCFG EXTICR1
    {AHB1, 1, 0x40020400u, 0x55555555u},   // GPIOB MODER
    {AHB1, 2, 0x40020814u, 0x0000A5A5u},   // GPIOC ODR
    {AHB1, 7, 0x40021C00u, 0x00000005u},   // GPIOH MODER
    {AHB1, 12, 0x40023004u, 0x000000A5u},  // CRC IDR
    {AHB1, 21, 0x40026018u, 0x40004404u},  // DMA1 S0PAR
    {AHB1, 22, 0x400264C4u, 0x20000100u},  // DMA2 S7M0AR
    {APB2, 0, 0x4001002Cu, 0x00001234u},   // TIM1 ARR
    {APB1, 0, 0x4000002Cu, 0x00001234u},   // TIM2 ARR
    {APB1, 1, 0x40000428u, 0x00000055u},   // TIM3 PSC
    {APB1, 2, 0x40000834u, 0x00000077u},   // TIM4 CCR1
    {APB2, 16, 0x4001402Cu, 0x00001234u},  // TIM9 ARR
    {APB2, 17, 0x40014434u, 0x00000042u},  // TIM10 CCR1
    {APB2, 18, 0x40014828u, 0x00000009u},  // TIM11 PSC
    {APB2, 4, 0x40011008u, 0x0000016Du},   // USART1 BRR
    {APB2, 5, 0x40011408u, 0x0000008Bu},   // USART6 BRR
    {APB1, 28, 0x40007000u, 0x0000C100u},  // PWR CR (VOS scale 1, DBP)
    {APB2, 12, 0x40013010u, 0x00000011u},  // SPI1 CRCPR
    {APB1, 14, 0x40003810u, 0x00000022u},  // SPI2 CRCPR
    {APB1, 15, 0x40003C10u, 0x00000033u},  // SPI3 CRCPR
    {APB2, 13, 0x40013410u, 0x00000044u},  // SPI4 CRCPR
    {APB2, 20, 0x40015010u, 0x00000055u},  // SPI5 CRCPR
    {APB1, 22, 0x40005804u, 0x00000010u},  // I2C2 CR2
    {APB1, 23, 0x40005C04u, 0x00000010u},  // I2C3 CR2
    {APB2, 8, 0x40012024u, 0x00000123u},   // ADC1 HTR
    {APB2, 8, 0x40012304u, 0x00030000u},   // ADC common CCR
};
#define CASES (sizeof cases / sizeof cases[0])

volatile uint32_t written[CASES], held[CASES], released[CASES];

int main(void) {
  for (unsigned i = 0; i < CASES; ++i) {
    const struct Case* c = &cases[i];
    volatile uint32_t* reg = (volatile uint32_t*)c->reg;
    *c->enr |= 1u << c->bit;
    (void)*c->enr;
    *reg = c->value;
    written[i] = *reg;
    *c->rstr |= 1u << c->bit;
    *reg = c->value;
    held[i] = *reg;
    *c->rstr &= ~(1u << c->bit);
    released[i] = *reg;
  }
  return 0;
}
