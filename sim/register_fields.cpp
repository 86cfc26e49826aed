/*
 * Turns STM32F411 register names, addresses and values into readable text, using constant tables
 * of registers and their bit fields. One builder function per kind of device makes the layouts;
 * they are all run once, on the first lookup, and kept until the program ends. A lookup maps a
 * device instance such as GPIOA to its kind, finds that kind's layouts and searches them by
 * register name or by offset. Base addresses come from the memory map, so a device can have a base
 * here and still have no layout. Nothing here reads a device: the caller passes in the value to be
 * decoded.
 */
#include "register_fields.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "memory_map.h"

namespace f411 {

namespace {

using Fields = std::vector<RegField>;

// Names for generated fields must outlive the tables.
const char* keep(const std::string& s) {
  // RegField holds a bare pointer, so the characters must never move. Short strings usually store
  // their text inside the string object, which a growing vector of plain strings would relocate;
  // the unique_ptr keeps each object in place. Nothing is removed or shared, so every call adds an
  // entry. The builders run only inside the one-time initialisation in kinds(), so the list stops
  // growing after that, and since it is complete before that table is, it is also destroyed after
  // it.
  static std::vector<std::unique_ptr<std::string>> names;
  names.push_back(std::make_unique<std::string>(s));
  return names.back()->c_str();
}

// `count` fields of `width` bits from bit `lsb` on, named prefix + index.
Fields repeated(const char* prefix, unsigned width, unsigned count, unsigned lsb = 0,
                unsigned first = 0) {
  // `lsb` places the first field and `first` sets the number in its name, independently of each
  // other. With prefix "BR", width 1, count 16, lsb 16 the result is BR0 at bit 16 up to BR15 at
  // bit 31; with "AFRH", 4, 8, 0, 8 it is AFRH8 at bit 0 up to AFRH15 at bit 28. The caller must
  // keep lsb + count * width within 32. The casts are needed because braces reject a narrowing
  // conversion to uint8_t.
  Fields f;
  for (unsigned i = 0; i < count; ++i)
    f.push_back({keep(prefix + std::to_string(first + i)), static_cast<uint8_t>(lsb + i * width),
                 static_cast<uint8_t>(width)});
  return f;
}

// Takes `a` by value, so the caller's list stays as it was. The order matters for output:
// describe_register prints fields in list order and does not sort them by bit.
Fields joined(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The interrupt lines of the STM32F411 by IRQ number ("" for reserved ones).
const char* const kIrqNames[] = {"WWDG",
                                 "PVD",
                                 "TAMP_STAMP",
                                 "RTC_WKUP",
                                 "FLASH",
                                 "RCC",
                                 "EXTI0",
                                 "EXTI1",
                                 "EXTI2",
                                 "EXTI3",
                                 "EXTI4",
                                 "DMA1_Stream0",
                                 "DMA1_Stream1",
                                 "DMA1_Stream2",
                                 "DMA1_Stream3",
                                 "DMA1_Stream4",
                                 "DMA1_Stream5",
                                 "DMA1_Stream6",
                                 "ADC",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "EXTI9_5",
                                 "TIM1_BRK_TIM9",
                                 "TIM1_UP_TIM10",
                                 "TIM1_TRG_COM_TIM11",
                                 "TIM1_CC",
                                 "TIM2",
                                 "TIM3",
                                 "TIM4",
                                 "I2C1_EV",
                                 "I2C1_ER",
                                 "I2C2_EV",
                                 "I2C2_ER",
                                 "SPI1",
                                 "SPI2",
                                 "USART1",
                                 "USART2",
                                 "",
                                 "EXTI15_10",
                                 "RTC_Alarm",
                                 "OTG_FS_WKUP",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "DMA1_Stream7",
                                 "",
                                 "SDIO",
                                 "TIM5",
                                 "SPI3",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "DMA2_Stream0",
                                 "DMA2_Stream1",
                                 "DMA2_Stream2",
                                 "DMA2_Stream3",
                                 "DMA2_Stream4",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "OTG_FS",
                                 "DMA2_Stream5",
                                 "DMA2_Stream6",
                                 "DMA2_Stream7",
                                 "USART6",
                                 "I2C3_EV",
                                 "I2C3_ER",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "FPU",
                                 "",
                                 "",
                                 "SPI4",
                                 "SPI5"};

std::string irq_name(unsigned irq) {
  // The bound is tested first, so numbers past the end of the table never index it. The table ends
  // at IRQ 85 (SPI5); IRQ 86 and reserved numbers inside the table, such as 19, get a generated
  // name like "IRQ19". Every bit of an NVIC register thus has a name, and a bit set for a reserved
  // line still shows up.
  if (irq < std::size(kIrqNames) && kIrqNames[irq][0]) return kIrqNames[irq];
  return "IRQ" + std::to_string(irq);
}

// NVIC bit registers: bit k of register n is IRQ 32n + k.
Fields irq_bits(unsigned n) {
  // All 32 bits are listed even where the chip has no line. For n = 1, k = 5 the number is 37, so
  // bit 5 is named USART1; for n = 2 the bits from 22 on are IRQ 86 and up and carry generated
  // names.
  Fields f;
  for (unsigned k = 0; k < 32; ++k)
    f.push_back({keep(irq_name(32 * n + k)), static_cast<uint8_t>(k), 1});
  return f;
}
// IPRn: one priority byte per IRQ 4n..4n+3.
Fields irq_priorities(unsigned n) {
  // The field covers the whole priority byte, not only the bits the chip implements. The STM32F4
  // keeps a priority in the upper four bits, so priority 5 is stored as 0x50 and prints as 80
  // (0x50). TIM2, IRQ 28, is byte 0 of IPR7.
  Fields f;
  for (unsigned k = 0; k < 4; ++k)
    f.push_back({keep(irq_name(4 * n + k)), static_cast<uint8_t>(8 * k), 8});
  return f;
}

using Layouts = std::vector<RegisterLayout>;

Layouts rcc() {
  // These three lists hold bare peripheral names, and each one serves the reset, enable and
  // low-power registers of its bus. The bit numbers agree with enable_bit in kPeripheralWindows,
  // but nothing ties the two tables together, so a change to a position has to be made in both.
  const Fields ahb1 = {{"GPIOA", 0, 1}, {"GPIOB", 1, 1}, {"GPIOC", 2, 1},
                       {"GPIOD", 3, 1}, {"GPIOE", 4, 1}, {"GPIOH", 7, 1},
                       {"CRC", 12, 1},  {"DMA1", 21, 1}, {"DMA2", 22, 1}};
  const Fields apb1 = {{"TIM2", 0, 1},  {"TIM3", 1, 1},  {"TIM4", 2, 1},  {"TIM5", 3, 1},
                       {"WWDG", 11, 1}, {"SPI2", 14, 1}, {"SPI3", 15, 1}, {"USART2", 17, 1},
                       {"I2C1", 21, 1}, {"I2C2", 22, 1}, {"I2C3", 23, 1}, {"PWR", 28, 1}};
  const Fields apb2 = {{"TIM1", 0, 1},  {"USART1", 4, 1}, {"USART6", 5, 1}, {"ADC1", 8, 1},
                       {"SDIO", 11, 1}, {"SPI1", 12, 1},  {"SPI4", 13, 1},  {"SYSCFG", 14, 1},
                       {"TIM9", 16, 1}, {"TIM10", 17, 1}, {"TIM11", 18, 1}, {"SPI5", 20, 1}};
  // The reset, enable and low-power enable registers name each bit after
  // its peripheral with a suffix.
  const auto suffixed = [](const Fields& base, const char* suffix) {
    // Bit positions are copied, while the width is always set to 1 whatever the base entry says,
    // so only single-bit entries belong in the base lists. GPIOA at bit 0 with "EN" becomes
    // GPIOAEN at bit 0. The joined text is a temporary, hence keep().
    Fields f;
    for (const RegField& b : base) f.push_back({keep(std::string(b.name) + suffix), b.lsb, 1});
    return f;
  };
  const Fields otg = {{"OTGFS", 7, 1}};
  // These bits exist only in the low-power register and already carry their full names, so they
  // are joined on after the suffix has been added to the others.
  const Fields ahb1_lp_extra = {{"FLITFLPEN", 15, 1}, {"SRAM1LPEN", 16, 1}};
  return {
      {"CR",
       0x00,
       {{"HSION", 0, 1},
        {"HSIRDY", 1, 1},
        {"HSITRIM", 3, 5},
        {"HSICAL", 8, 8},
        {"HSEON", 16, 1},
        {"HSERDY", 17, 1},
        {"HSEBYP", 18, 1},
        {"CSSON", 19, 1},
        {"PLLON", 24, 1},
        {"PLLRDY", 25, 1},
        {"PLLI2SON", 26, 1},
        {"PLLI2SRDY", 27, 1}}},
      {"PLLCFGR",
       0x04,
       {{"PLLM", 0, 6}, {"PLLN", 6, 9}, {"PLLP", 16, 2}, {"PLLSRC", 22, 1}, {"PLLQ", 24, 4}}},
      {"CFGR",
       0x08,
       {{"SW", 0, 2},
        {"SWS", 2, 2},
        {"HPRE", 4, 4},
        {"PPRE1", 10, 3},
        {"PPRE2", 13, 3},
        {"RTCPRE", 16, 5},
        {"MCO1", 21, 2},
        {"I2SSRC", 23, 1},
        {"MCO1PRE", 24, 3},
        {"MCO2PRE", 27, 3},
        {"MCO2", 30, 2}}},
      {"CIR",
       0x0C,
       {{"LSIRDYF", 0, 1},      {"LSERDYF", 1, 1},    {"HSIRDYF", 2, 1},     {"HSERDYF", 3, 1},
        {"PLLRDYF", 4, 1},      {"PLLI2SRDYF", 5, 1}, {"CSSF", 7, 1},        {"LSIRDYIE", 8, 1},
        {"LSERDYIE", 9, 1},     {"HSIRDYIE", 10, 1},  {"HSERDYIE", 11, 1},   {"PLLRDYIE", 12, 1},
        {"PLLI2SRDYIE", 13, 1}, {"LSIRDYC", 16, 1},   {"LSERDYC", 17, 1},    {"HSIRDYC", 18, 1},
        {"HSERDYC", 19, 1},     {"PLLRDYC", 20, 1},   {"PLLI2SRDYC", 21, 1}, {"CSSC", 23, 1}}},
      {"AHB1RSTR", 0x10, suffixed(ahb1, "RST")},
      {"AHB2RSTR", 0x14, suffixed(otg, "RST")},
      {"APB1RSTR", 0x20, suffixed(apb1, "RST")},
      {"APB2RSTR", 0x24, suffixed(apb2, "RST")},
      {"AHB1ENR", 0x30, suffixed(ahb1, "EN")},
      {"AHB2ENR", 0x34, suffixed(otg, "EN")},
      {"APB1ENR", 0x40, suffixed(apb1, "EN")},
      {"APB2ENR", 0x44, suffixed(apb2, "EN")},
      {"AHB1LPENR", 0x50, joined(suffixed(ahb1, "LPEN"), ahb1_lp_extra)},
      {"AHB2LPENR", 0x54, suffixed(otg, "LPEN")},
      {"APB1LPENR", 0x60, suffixed(apb1, "LPEN")},
      {"APB2LPENR", 0x64, suffixed(apb2, "LPEN")},
      {"BDCR",
       0x70,
       {{"LSEON", 0, 1},
        {"LSERDY", 1, 1},
        {"LSEBYP", 2, 1},
        {"LSEMOD", 3, 1},
        {"RTCSEL", 8, 2},
        {"RTCEN", 15, 1},
        {"BDRST", 16, 1}}},
      {"CSR",
       0x74,
       {{"LSION", 0, 1},
        {"LSIRDY", 1, 1},
        {"RMVF", 24, 1},
        {"BORRSTF", 25, 1},
        {"PINRSTF", 26, 1},
        {"PORRSTF", 27, 1},
        {"SFTRSTF", 28, 1},
        {"IWDGRSTF", 29, 1},
        {"WWDGRSTF", 30, 1},
        {"LPWRRSTF", 31, 1}}},
      {"SSCGR",
       0x80,
       {{"MODPER", 0, 13}, {"INCSTEP", 13, 15}, {"SPREADSEL", 30, 1}, {"SSCGEN", 31, 1}}},
      {"PLLI2SCFGR", 0x84, {{"PLLI2SM", 0, 6}, {"PLLI2SN", 6, 9}, {"PLLI2SR", 28, 3}}},
      {"DCKCFGR", 0x8C, {{"TIMPRE", 24, 1}}},
  };
}

Layouts gpio() {
  // The trailing true marks a register as a bit vector, printed as one line of set names. BSRR
  // with 0x00010002 gives "set: BS1 BR0". Registers with several bits per pin, such as MODER,
  // leave it out, because there the number in each field matters and not just whether it is
  // nonzero. AFRH numbers its fields from 8 so that the name carries the pin number.
  return {
      {"MODER", 0x00, repeated("MODER", 2, 16)},
      {"OTYPER", 0x04, repeated("OT", 1, 16)},
      {"OSPEEDR", 0x08, repeated("OSPEEDR", 2, 16)},
      {"PUPDR", 0x0C, repeated("PUPDR", 2, 16)},
      {"IDR", 0x10, repeated("IDR", 1, 16), true},
      {"ODR", 0x14, repeated("ODR", 1, 16), true},
      {"BSRR", 0x18, joined(repeated("BS", 1, 16), repeated("BR", 1, 16, 16)), true},
      {"LCKR", 0x1C, joined(repeated("LCK", 1, 16), {{"LCKK", 16, 1}})},
      {"AFRL", 0x20, repeated("AFRL", 4, 8)},
      {"AFRH", 0x24, repeated("AFRH", 4, 8, 0, 8)},
  };
}

Layouts usart() {
  // One layout serves USART1, USART2 and USART6. BRR is split into its two parts and not turned
  // into a baud rate: 0x0683 prints DIV_Fraction = 3 and DIV_Mantissa = 104 (0x68).
  return {
      {"SR",
       0x00,
       {{"PE", 0, 1},
        {"FE", 1, 1},
        {"NF", 2, 1},
        {"ORE", 3, 1},
        {"IDLE", 4, 1},
        {"RXNE", 5, 1},
        {"TC", 6, 1},
        {"TXE", 7, 1},
        {"LBD", 8, 1},
        {"CTS", 9, 1}}},
      {"DR", 0x04, {{"DR", 0, 9}}},
      {"BRR", 0x08, {{"DIV_Fraction", 0, 4}, {"DIV_Mantissa", 4, 12}}},
      {"CR1",
       0x0C,
       {{"SBK", 0, 1},
        {"RWU", 1, 1},
        {"RE", 2, 1},
        {"TE", 3, 1},
        {"IDLEIE", 4, 1},
        {"RXNEIE", 5, 1},
        {"TCIE", 6, 1},
        {"TXEIE", 7, 1},
        {"PEIE", 8, 1},
        {"PS", 9, 1},
        {"PCE", 10, 1},
        {"WAKE", 11, 1},
        {"M", 12, 1},
        {"UE", 13, 1},
        {"OVER8", 15, 1}}},
      {"CR2",
       0x10,
       {{"ADD", 0, 4},
        {"LBDL", 5, 1},
        {"LBDIE", 6, 1},
        {"LBCL", 8, 1},
        {"CPHA", 9, 1},
        {"CPOL", 10, 1},
        {"CLKEN", 11, 1},
        {"STOP", 12, 2},
        {"LINEN", 14, 1}}},
      {"CR3",
       0x14,
       {{"EIE", 0, 1},
        {"IREN", 1, 1},
        {"IRLP", 2, 1},
        {"HDSEL", 3, 1},
        {"NACK", 4, 1},
        {"SCEN", 5, 1},
        {"DMAR", 6, 1},
        {"DMAT", 7, 1},
        {"RTSE", 8, 1},
        {"CTSE", 9, 1},
        {"CTSIE", 10, 1},
        {"ONEBIT", 11, 1}}},
      {"GTPR", 0x18, {{"PSC", 0, 8}, {"GT", 8, 8}}},
  };
}

Layouts timer() {
  // CCMR1 and CCMR2 have the same shape for different channel pairs, so the channel numbers are
  // pasted into the names: `a` takes the low byte and `b` the high byte. ccmr(3, 4) puts OC3M at
  // bits 6:4 and OC4M at bits 14:12. The names are those of output compare mode.
  const auto ccmr = [](unsigned a, unsigned b) {
    const std::string x = std::to_string(a), y = std::to_string(b);
    return Fields{{keep("CC" + x + "S"), 0, 2},   {keep("OC" + x + "FE"), 2, 1},
                  {keep("OC" + x + "PE"), 3, 1},  {keep("OC" + x + "M"), 4, 3},
                  {keep("OC" + x + "CE"), 7, 1},  {keep("CC" + y + "S"), 8, 2},
                  {keep("OC" + y + "FE"), 10, 1}, {keep("OC" + y + "PE"), 11, 1},
                  {keep("OC" + y + "M"), 12, 3},  {keep("OC" + y + "CE"), 15, 1}};
  };
  // TIM2 to TIM5 share this layout, so the counter, reload and compare fields are given the full
  // 32 bits. On a timer with a narrower counter the whole word is still shown.
  return {
      {"CR1",
       0x00,
       {{"CEN", 0, 1},
        {"UDIS", 1, 1},
        {"URS", 2, 1},
        {"OPM", 3, 1},
        {"DIR", 4, 1},
        {"CMS", 5, 2},
        {"ARPE", 7, 1},
        {"CKD", 8, 2}}},
      {"CR2", 0x04, {{"CCDS", 3, 1}, {"MMS", 4, 3}, {"TI1S", 7, 1}}},
      {"SMCR",
       0x08,
       {{"SMS", 0, 3},
        {"TS", 4, 3},
        {"MSM", 7, 1},
        {"ETF", 8, 4},
        {"ETPS", 12, 2},
        {"ECE", 14, 1},
        {"ETP", 15, 1}}},
      {"DIER",
       0x0C,
       {{"UIE", 0, 1},
        {"CC1IE", 1, 1},
        {"CC2IE", 2, 1},
        {"CC3IE", 3, 1},
        {"CC4IE", 4, 1},
        {"TIE", 6, 1},
        {"UDE", 8, 1},
        {"CC1DE", 9, 1},
        {"CC2DE", 10, 1},
        {"CC3DE", 11, 1},
        {"CC4DE", 12, 1},
        {"TDE", 14, 1}}},
      {"SR",
       0x10,
       {{"UIF", 0, 1},
        {"CC1IF", 1, 1},
        {"CC2IF", 2, 1},
        {"CC3IF", 3, 1},
        {"CC4IF", 4, 1},
        {"TIF", 6, 1},
        {"CC1OF", 9, 1},
        {"CC2OF", 10, 1},
        {"CC3OF", 11, 1},
        {"CC4OF", 12, 1}}},
      {"EGR",
       0x14,
       {{"UG", 0, 1},
        {"CC1G", 1, 1},
        {"CC2G", 2, 1},
        {"CC3G", 3, 1},
        {"CC4G", 4, 1},
        {"TG", 6, 1}}},
      {"CCMR1", 0x18, ccmr(1, 2)},
      {"CCMR2", 0x1C, ccmr(3, 4)},
      {"CCER",
       0x20,
       {{"CC1E", 0, 1},
        {"CC1P", 1, 1},
        {"CC1NP", 3, 1},
        {"CC2E", 4, 1},
        {"CC2P", 5, 1},
        {"CC2NP", 7, 1},
        {"CC3E", 8, 1},
        {"CC3P", 9, 1},
        {"CC3NP", 11, 1},
        {"CC4E", 12, 1},
        {"CC4P", 13, 1},
        {"CC4NP", 15, 1}}},
      {"CNT", 0x24, {{"CNT", 0, 32}}},
      {"PSC", 0x28, {{"PSC", 0, 16}}},
      {"ARR", 0x2C, {{"ARR", 0, 32}}},
      {"CCR1", 0x34, {{"CCR1", 0, 32}}},
      {"CCR2", 0x38, {{"CCR2", 0, 32}}},
      {"CCR3", 0x3C, {{"CCR3", 0, 32}}},
      {"CCR4", 0x40, {{"CCR4", 0, 32}}},
      {"DCR", 0x48, {{"DBA", 0, 5}, {"DBL", 8, 5}}},
      {"DMAR", 0x4C, {{"DMAB", 0, 16}}},
      {"OR", 0x50, {{"ITR1_RMP", 10, 2}, {"TI4_RMP", 6, 2}}},
  };
}

Layouts flash() {
  // SNB is a sector number held above the PG, SER and MER bits, so it is shown shifted down: CR =
  // 0x2A decodes to SER = 1 and SNB = 5. The key registers have a single field spanning the word.
  return {
      {"ACR",
       0x00,
       {{"LATENCY", 0, 4},
        {"PRFTEN", 8, 1},
        {"ICEN", 9, 1},
        {"DCEN", 10, 1},
        {"ICRST", 11, 1},
        {"DCRST", 12, 1}}},
      {"KEYR", 0x04, {{"KEY", 0, 32}}},
      {"OPTKEYR", 0x08, {{"OPTKEY", 0, 32}}},
      {"SR",
       0x0C,
       {{"EOP", 0, 1},
        {"OPERR", 1, 1},
        {"WRPERR", 4, 1},
        {"PGAERR", 5, 1},
        {"PGPERR", 6, 1},
        {"PGSERR", 7, 1},
        {"RDERR", 8, 1},
        {"BSY", 16, 1}}},
      {"CR",
       0x10,
       {{"PG", 0, 1},
        {"SER", 1, 1},
        {"MER", 2, 1},
        {"SNB", 3, 4},
        {"PSIZE", 8, 2},
        {"STRT", 16, 1},
        {"EOPIE", 24, 1},
        {"ERRIE", 25, 1},
        {"LOCK", 31, 1}}},
      {"OPTCR",
       0x14,
       {{"OPTLOCK", 0, 1},
        {"OPTSTRT", 1, 1},
        {"BOR_LEV", 2, 2},
        {"WDG_SW", 5, 1},
        {"nRST_STOP", 6, 1},
        {"nRST_STDBY", 7, 1},
        {"RDP", 8, 8},
        {"nWRP", 16, 8},
        {"SPRMOD", 31, 1}}},
  };
}

Layouts pwr() {
  // PLS and VOS are selector fields wider than one bit and print as raw codes, not as voltages. A
  // CR value of 0xC000 shows VOS = 3.
  return {
      {"CR",
       0x00,
       {{"LPDS", 0, 1},
        {"PDDS", 1, 1},
        {"CWUF", 2, 1},
        {"CSBF", 3, 1},
        {"PVDE", 4, 1},
        {"PLS", 5, 3},
        {"DBP", 8, 1},
        {"FPDS", 9, 1},
        {"LPLVDS", 10, 1},
        {"MRLVDS", 11, 1},
        {"ADCDC1", 13, 1},
        {"VOS", 14, 2},
        {"FMSSR", 20, 1},
        {"FISSR", 21, 1}}},
      {"CSR",
       0x04,
       {{"WUF", 0, 1},
        {"SBF", 1, 1},
        {"PVDO", 2, 1},
        {"BRR", 3, 1},
        {"EWUP", 8, 1},
        {"BRE", 9, 1},
        {"VOSRDY", 14, 1}}},
  };
}

Layouts exti() {
  // There are 23 lines, bits 0 to 22, in every register. All of them are bit vectors, so a value
  // prints as the lines that are set: PR = 0x2001 gives "set: PR0 PR13".
  return {
      {"IMR", 0x00, repeated("MR", 1, 23), true},      {"EMR", 0x04, repeated("MR", 1, 23), true},
      {"RTSR", 0x08, repeated("TR", 1, 23), true},     {"FTSR", 0x0C, repeated("TR", 1, 23), true},
      {"SWIER", 0x10, repeated("SWIER", 1, 23), true}, {"PR", 0x14, repeated("PR", 1, 23), true},
  };
}

Layouts syscfg() {
  // Each EXTICR register covers four lines, so the numbering starts at 0, 4, 8 and 12 while the
  // bit positions start again at 0. EXTICR2 = 0x0020 therefore shows EXTI5 = 2.
  return {
      {"MEMRMP", 0x00, {{"MEM_MODE", 0, 2}}},
      {"PMC", 0x04, {{"ADC1DC2", 16, 1}}},
      {"EXTICR1", 0x08, repeated("EXTI", 4, 4, 0, 0)},
      {"EXTICR2", 0x0C, repeated("EXTI", 4, 4, 0, 4)},
      {"EXTICR3", 0x10, repeated("EXTI", 4, 4, 0, 8)},
      {"EXTICR4", 0x14, repeated("EXTI", 4, 4, 0, 12)},
      {"CMPCR", 0x20, {{"CMP_PD", 0, 1}, {"READY", 8, 1}}},
  };
}

Layouts i2c() {
  // Shared by I2C1, I2C2 and I2C3. The clock control register packs mode bits above the divider,
  // so CCR = 0x801E decodes to CCR = 30 (0x1e), DUTY = 0 and F_S = 1.
  return {
      {"CR1",
       0x00,
       {{"PE", 0, 1},
        {"SMBUS", 1, 1},
        {"SMBTYPE", 3, 1},
        {"ENARP", 4, 1},
        {"ENPEC", 5, 1},
        {"ENGC", 6, 1},
        {"NOSTRETCH", 7, 1},
        {"START", 8, 1},
        {"STOP", 9, 1},
        {"ACK", 10, 1},
        {"POS", 11, 1},
        {"PEC", 12, 1},
        {"ALERT", 13, 1},
        {"SWRST", 15, 1}}},
      {"CR2",
       0x04,
       {{"FREQ", 0, 6},
        {"ITERREN", 8, 1},
        {"ITEVTEN", 9, 1},
        {"ITBUFEN", 10, 1},
        {"DMAEN", 11, 1},
        {"LAST", 12, 1}}},
      {"OAR1", 0x08, {{"ADD", 0, 10}, {"ADDMODE", 15, 1}}},
      {"OAR2", 0x0C, {{"ENDUAL", 0, 1}, {"ADD2", 1, 7}}},
      {"DR", 0x10, {{"DR", 0, 8}}},
      {"SR1",
       0x14,
       {{"SB", 0, 1},
        {"ADDR", 1, 1},
        {"BTF", 2, 1},
        {"ADD10", 3, 1},
        {"STOPF", 4, 1},
        {"RxNE", 6, 1},
        {"TxE", 7, 1},
        {"BERR", 8, 1},
        {"ARLO", 9, 1},
        {"AF", 10, 1},
        {"OVR", 11, 1},
        {"PECERR", 12, 1},
        {"TIMEOUT", 14, 1},
        {"SMBALERT", 15, 1}}},
      {"SR2",
       0x18,
       {{"MSL", 0, 1},
        {"BUSY", 1, 1},
        {"TRA", 2, 1},
        {"GENCALL", 4, 1},
        {"SMBDEFAULT", 5, 1},
        {"SMBHOST", 6, 1},
        {"DUALF", 7, 1},
        {"PEC", 8, 8}}},
      {"CCR", 0x1C, {{"CCR", 0, 12}, {"DUTY", 14, 1}, {"F_S", 15, 1}}},
      {"TRISE", 0x20, {{"TRISE", 0, 6}}},
      {"FLTR", 0x24, {{"DNF", 0, 4}, {"ANFOFF", 4, 1}}},
  };
}

// SCB, NVIC and SysTick: offsets within the System Control Space.
Layouts scb() {
  // CFSR holds three fault status registers in one word: memory management in bits 0 to 7, bus
  // faults in 8 to 15 and usage faults from 16 up. Positions here count from bit 0 of the whole
  // word, so DIVBYZERO, bit 9 of the usage half, is listed as 25.
  const Fields cfsr = {
      {"IACCVIOL", 0, 1},     {"DACCVIOL", 1, 1},    {"MUNSTKERR", 3, 1}, {"MSTKERR", 4, 1},
      {"MLSPERR", 5, 1},      {"MMARVALID", 7, 1},   {"IBUSERR", 8, 1},   {"PRECISERR", 9, 1},
      {"IMPRECISERR", 10, 1}, {"UNSTKERR", 11, 1},   {"STKERR", 12, 1},   {"LSPERR", 13, 1},
      {"BFARVALID", 15, 1},   {"UNDEFINSTR", 16, 1}, {"INVSTATE", 17, 1}, {"INVPC", 18, 1},
      {"NOCP", 19, 1},        {"UNALIGNED", 24, 1},  {"DIVBYZERO", 25, 1}};
  // Offsets count from kScsBase, not from the start of the SCB, so CPUID at 0xD00 lies at
  // 0xE000ED00. Address fields that do not start at bit 0 print shifted down: VTOR = 0x08004000
  // shows TBLOFF = 262176 (0x40020), and the full address is seen only in the heading line. An
  // empty field list makes describe_register print just the heading.
  return {
      {"ICTR", 0x004, {{"INTLINESNUM", 0, 4}}},
      {"ACTLR",
       0x008,
       {{"DISMCYCINT", 0, 1},
        {"DISDEFWBUF", 1, 1},
        {"DISFOLD", 2, 1},
        {"DISFPCA", 8, 1},
        {"DISOOFP", 9, 1}}},
      {"CPUID",
       0xD00,
       {{"Revision", 0, 4},
        {"PartNo", 4, 12},
        {"Constant", 16, 4},
        {"Variant", 20, 4},
        {"Implementer", 24, 8}}},
      {"ICSR",
       0xD04,
       {{"VECTACTIVE", 0, 9},
        {"RETTOBASE", 11, 1},
        {"VECTPENDING", 12, 7},
        {"ISRPENDING", 22, 1},
        {"PENDSTCLR", 25, 1},
        {"PENDSTSET", 26, 1},
        {"PENDSVCLR", 27, 1},
        {"PENDSVSET", 28, 1},
        {"NMIPENDSET", 31, 1}}},
      {"VTOR", 0xD08, {{"TBLOFF", 9, 23}}},
      {"AIRCR",
       0xD0C,
       {{"VECTRESET", 0, 1},
        {"VECTCLRACTIVE", 1, 1},
        {"SYSRESETREQ", 2, 1},
        {"PRIGROUP", 8, 3},
        {"ENDIANNESS", 15, 1},
        {"VECTKEY", 16, 16}}},
      {"SCR", 0xD10, {{"SLEEPONEXIT", 1, 1}, {"SLEEPDEEP", 2, 1}, {"SEVONPEND", 4, 1}}},
      {"CCR",
       0xD14,
       {{"NONBASETHRDENA", 0, 1},
        {"USERSETMPEND", 1, 1},
        {"UNALIGN_TRP", 3, 1},
        {"DIV_0_TRP", 4, 1},
        {"BFHFNMIGN", 8, 1},
        {"STKALIGN", 9, 1}}},
      {"SHPR1", 0xD18, {{"PRI_4", 0, 8}, {"PRI_5", 8, 8}, {"PRI_6", 16, 8}}},
      {"SHPR2", 0xD1C, {{"PRI_11", 24, 8}}},
      {"SHPR3", 0xD20, {{"PRI_14", 16, 8}, {"PRI_15", 24, 8}}},
      {"SHCSR",
       0xD24,
       {{"MEMFAULTACT", 0, 1},
        {"BUSFAULTACT", 1, 1},
        {"USGFAULTACT", 3, 1},
        {"SVCALLACT", 7, 1},
        {"MONITORACT", 8, 1},
        {"PENDSVACT", 10, 1},
        {"SYSTICKACT", 11, 1},
        {"USGFAULTPENDED", 12, 1},
        {"MEMFAULTPENDED", 13, 1},
        {"BUSFAULTPENDED", 14, 1},
        {"SVCALLPENDED", 15, 1},
        {"MEMFAULTENA", 16, 1},
        {"BUSFAULTENA", 17, 1},
        {"USGFAULTENA", 18, 1}}},
      {"CFSR", 0xD28, cfsr},
      {"HFSR", 0xD2C, {{"VECTTBL", 1, 1}, {"FORCED", 30, 1}, {"DEBUGEVT", 31, 1}}},
      {"DFSR",
       0xD30,
       {{"HALTED", 0, 1}, {"BKPT", 1, 1}, {"DWTTRAP", 2, 1}, {"VCATCH", 3, 1}, {"EXTERNAL", 4, 1}}},
      {"MMFAR", 0xD34, {{"ADDRESS", 0, 32}}},
      {"BFAR", 0xD38, {{"ADDRESS", 0, 32}}},
      {"AFSR", 0xD3C, {}},
      // The feature registers: identification values, printed whole.
      {"ID_PFR0", 0xD40, {}},
      {"ID_PFR1", 0xD44, {}},
      {"ID_DFR0", 0xD48, {}},
      {"ID_AFR0", 0xD4C, {}},
      {"ID_MMFR0", 0xD50, {}},
      {"ID_MMFR1", 0xD54, {}},
      {"ID_MMFR2", 0xD58, {}},
      {"ID_MMFR3", 0xD5C, {}},
      {"ID_ISAR0", 0xD60, {}},
      {"ID_ISAR1", 0xD64, {}},
      {"ID_ISAR2", 0xD68, {}},
      {"CPACR", 0xD88, {{"CP10", 20, 2}, {"CP11", 22, 2}}},
      {"DHCSR",
       0xDF0,
       {{"C_DEBUGEN", 0, 1},
        {"C_HALT", 1, 1},
        {"C_STEP", 2, 1},
        {"C_MASKINTS", 3, 1},
        {"S_REGRDY", 16, 1},
        {"S_HALT", 17, 1},
        {"S_SLEEP", 18, 1},
        {"S_LOCKUP", 19, 1}}},
      {"DCRSR", 0xDF4, {{"REGSEL", 0, 7}, {"REGWnR", 16, 1}}},
      {"DCRDR", 0xDF8, {{"DBGTMP", 0, 32}}},
      {"DEMCR",
       0xDFC,
       {{"VC_CORERESET", 0, 1},
        {"VC_MMERR", 4, 1},
        {"VC_NOCPERR", 5, 1},
        {"VC_CHKERR", 6, 1},
        {"VC_STATERR", 7, 1},
        {"VC_BUSERR", 8, 1},
        {"VC_INTERR", 9, 1},
        {"VC_HARDERR", 10, 1},
        {"MON_EN", 16, 1},
        {"MON_PEND", 17, 1},
        {"MON_STEP", 18, 1},
        {"MON_REQ", 19, 1},
        {"TRCENA", 24, 1}}},
      {"STIR", 0xF00, {{"INTID", 0, 9}}},
      {"FPCCR",
       0xF34,
       {{"LSPACT", 0, 1},
        {"USER", 1, 1},
        {"THREAD", 3, 1},
        {"HFRDY", 4, 1},
        {"MMRDY", 5, 1},
        {"BFRDY", 6, 1},
        {"MONRDY", 8, 1},
        {"LSPEN", 30, 1},
        {"ASPEN", 31, 1}}},
      {"FPCAR", 0xF38, {{"ADDRESS", 3, 29}}},
      {"FPDSCR", 0xF3C, {{"RMode", 22, 2}, {"FZ", 24, 1}, {"DN", 25, 1}, {"AHP", 26, 1}}},
      {"MVFR0",
       0xF40,
       {{"A_SIMD", 0, 4},
        {"Single_precision", 4, 4},
        {"Double_precision", 8, 4},
        {"FP_excep_trapping", 12, 4},
        {"Divide", 16, 4},
        {"Square_root", 20, 4},
        {"Short_vectors", 24, 4},
        {"FP_rounding_modes", 28, 4}}},
      {"MVFR1",
       0xF44,
       {{"FtZ_mode", 0, 4}, {"D_NaN_mode", 4, 4}, {"FP_HPFP", 24, 4}, {"FP_fused_MAC", 28, 4}}},
  };
}

Layouts nvic() {
  Layouts l;
  // Each bank has three words, enough for IRQ 0 to 95, and each word is a bit vector with one bit
  // per IRQ. Word n sits 4 * n bytes after the bank's base, so ISPR1 is at offset 0x204 from
  // kScsBase.
  const struct {
    const char* name;
    uint32_t base;
  } banks[] = {{"ISER", 0x100}, {"ICER", 0x180}, {"ISPR", 0x200}, {"ICPR", 0x280}, {"IABR", 0x300}};
  for (const auto& b : banks)
    for (unsigned n = 0; n < 3; ++n)
      l.push_back({keep(b.name + std::to_string(n)), b.base + 4 * n, irq_bits(n), true});
  // 22 words of four priority bytes cover IRQ 0 to 87, which takes in the last named line, 85.
  // These are not bit vectors, since each byte is a number to be shown.
  for (unsigned n = 0; n < 22; ++n)
    l.push_back({keep("IPR" + std::to_string(n)), 0x400 + 4 * n, irq_priorities(n)});
  return l;
}

Layouts systick() {
  // Like those of the SCB and the NVIC, these offsets count from kScsBase. The three tables have
  // no offset in common, so the order in which register_at searches them does not change its
  // answer.
  return {
      {"CTRL",
       0x010,
       {{"ENABLE", 0, 1}, {"TICKINT", 1, 1}, {"CLKSOURCE", 2, 1}, {"COUNTFLAG", 16, 1}}},
      {"LOAD", 0x014, {{"RELOAD", 0, 24}}},
      {"VAL", 0x018, {{"CURRENT", 0, 24}}},
      {"CALIB", 0x01C, {{"TENMS", 0, 24}, {"SKEW", 30, 1}, {"NOREF", 31, 1}}},
  };
}

// DMA1 and DMA2: the interrupt status and clear registers, then six
// registers for each of the eight streams.
Layouts dma() {
  Layouts l;
  // Start bit of each stream's flag group within a status or clear register. The spacing is
  // uneven, with a gap between the second and third group, so it cannot be computed as i times a
  // constant.
  static const unsigned kFlagShift[4] = {0, 6, 16, 22};
  for (const char* isr : {"LISR", "HISR", "LIFCR", "HIFCR"}) {
    // The third letter tells the registers apart: 'S' in LISR and HISR, 'F' in LIFCR and HIFCR.
    // The first letter selects streams 0 to 3 or 4 to 7. Any register added to this loop has to
    // fit both tests.
    const bool clear = isr[2] == 'F';  // LIFCR, HIFCR
    const unsigned first = isr[0] == 'L' ? 0 : 4;
    Fields f;
    for (unsigned i = 0; i < 4; ++i) {
      const std::string n = std::to_string(first + i), c = clear ? "C" : "";
      // Bit 1 of each group is skipped because it is reserved. Stream 5 is i = 1 in the high
      // registers, so its group starts at bit 6 and its transfer complete flag is bit 11: TCIF5 in
      // HISR and CTCIF5 in HIFCR.
      const auto at = [&](unsigned bit) { return static_cast<uint8_t>(kFlagShift[i] + bit); };
      f.push_back({keep(c + "FEIF" + n), at(0), 1});
      f.push_back({keep(c + "DMEIF" + n), at(2), 1});
      f.push_back({keep(c + "TEIF" + n), at(3), 1});
      f.push_back({keep(c + "HTIF" + n), at(4), 1});
      f.push_back({keep(c + "TCIF" + n), at(5), 1});
    }
    const uint32_t offset = clear ? (isr[0] == 'L' ? 0x08 : 0x0C) : (isr[0] == 'L' ? 0x00 : 0x04);
    l.push_back({keep(isr), offset, f});
  }
  for (unsigned s = 0; s < 8; ++s) {
    const std::string p = "S" + std::to_string(s);
    // The six registers of a stream take 0x18 bytes, and stream 0 begins right after the four
    // status and clear registers. For stream 7 this gives 0x10 + 0xA8 = 0xB8, which puts S7FCR at
    // 0xCC.
    const uint32_t base = 0x10 + 0x18 * s;
    l.push_back({keep(p + "CR"),
                 base,
                 {{"EN", 0, 1},
                  {"DMEIE", 1, 1},
                  {"TEIE", 2, 1},
                  {"HTIE", 3, 1},
                  {"TCIE", 4, 1},
                  {"PFCTRL", 5, 1},
                  {"DIR", 6, 2},
                  {"CIRC", 8, 1},
                  {"PINC", 9, 1},
                  {"MINC", 10, 1},
                  {"PSIZE", 11, 2},
                  {"MSIZE", 13, 2},
                  {"PINCOS", 15, 1},
                  {"PL", 16, 2},
                  {"DBM", 18, 1},
                  {"CT", 19, 1},
                  {"PBURST", 21, 2},
                  {"MBURST", 23, 2},
                  {"CHSEL", 25, 3}}});
    l.push_back({keep(p + "NDTR"), base + 0x04, {{"NDT", 0, 16}}});
    l.push_back({keep(p + "PAR"), base + 0x08, {{"PA", 0, 32}}});
    l.push_back({keep(p + "M0AR"), base + 0x0C, {{"M0A", 0, 32}}});
    l.push_back({keep(p + "M1AR"), base + 0x10, {{"M1A", 0, 32}}});
    l.push_back({keep(p + "FCR"),
                 base + 0x14,
                 {{"FTH", 0, 2}, {"DMDIS", 2, 1}, {"FS", 3, 3}, {"FEIE", 7, 1}}});
  }
  return l;
}

Layouts crc() {
  // DR and IDR hold plain data, so each has one field spanning its used bits; only CR has a
  // control bit.
  return {
      {"DR", 0x00, {{"DR", 0, 32}}},
      {"IDR", 0x04, {{"IDR", 0, 8}}},
      {"CR", 0x08, {{"RESET", 0, 1}}},
  };
}

// Device kinds and their layouts; an instance's kind is its name without
// the trailing port letter or number ("GPIOA" is a GPIO).
struct Kind {
  // Compared by content with the kind that kind_of returns, so the spelling here and in the
  // instance table must agree exactly, including case.
  const char* name;
  Layouts layouts;
};

const std::vector<Kind>& kinds() {
  // Built on the first call, which C++ guards against concurrent callers, and never changed
  // afterwards. The pointers that layouts_of and register_layout hand out point into this vector,
  // so they stay valid until the program exits; adding or removing entries later would break them.
  static const std::vector<Kind> k = {
      {"RCC", rcc()},     {"GPIO", gpio()}, {"USART", usart()}, {"TIM", timer()},
      {"FLASH", flash()}, {"PWR", pwr()},   {"EXTI", exti()},   {"SYSCFG", syscfg()},
      {"I2C", i2c()},     {"SCB", scb()},   {"NVIC", nvic()},   {"SysTick", systick()},
      {"DMA", dma()},     {"CRC", crc()},
  };
  return k;
}

// The instances the layouts apply to (TIM1 and TIM9-11 differ from TIM2-5).
const char* kind_of(const std::string& device) {
  // The instances are spelled out and not derived by trimming the name, because trimming would
  // give TIM1 the layout of TIM2. A device missing here, such as TIM1 or SPI1, has no decoded
  // fields, though device_base still finds its address.
  static const std::map<std::string, const char*> instances = {
      {"RCC", "RCC"},       {"FLASH", "FLASH"}, {"PWR", "PWR"},      {"EXTI", "EXTI"},
      {"SYSCFG", "SYSCFG"}, {"SCB", "SCB"},     {"NVIC", "NVIC"},    {"SysTick", "SysTick"},
      {"GPIOA", "GPIO"},    {"GPIOB", "GPIO"},  {"GPIOC", "GPIO"},   {"GPIOD", "GPIO"},
      {"GPIOE", "GPIO"},    {"GPIOH", "GPIO"},  {"USART1", "USART"}, {"USART2", "USART"},
      {"USART6", "USART"},  {"TIM2", "TIM"},    {"TIM3", "TIM"},     {"TIM4", "TIM"},
      {"TIM5", "TIM"},      {"I2C1", "I2C"},    {"I2C2", "I2C"},     {"I2C3", "I2C"},
      {"DMA1", "DMA"},      {"DMA2", "DMA"},    {"CRC", "CRC"},
  };
  auto it = instances.find(device);
  return it == instances.end() ? nullptr : it->second;
}

// Returns null for a device with no entry in the instance table, and also if that entry names a
// kind absent from kinds(). Every kind named there is present at the moment, so a new one must be
// added in both places.
const Layouts* layouts_of(const std::string& device) {
  const char* kind = kind_of(device);
  if (!kind) return nullptr;
  for (const Kind& k : kinds())
    if (std::strcmp(k.name, kind) == 0) return &k.layouts;
  return nullptr;
}

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

}  // namespace

// The match is exact and case-sensitive. Null means that either the device or the register is
// unknown; the two cases are not told apart. The result points into the static tables, so the
// caller must not free it.
const RegisterLayout* register_layout(const std::string& device, const std::string& reg) {
  const Layouts* l = layouts_of(device);
  if (!l) return nullptr;
  for (const RegisterLayout& r : *l)
    if (reg == r.name) return &r;
  return nullptr;
}

std::optional<uint32_t> device_base(const std::string& device) {
  // These three are not in kPeripheralWindows. They share one base because their layouts hold
  // offsets within the whole System Control Space; giving each its own start address would count
  // part of the offset twice.
  if (device == "SCB" || device == "NVIC" || device == "SysTick") return kScsBase;
  for (const PeripheralWindow& w : kPeripheralWindows)
    if (device == w.name) return w.base;
  return std::nullopt;
}

std::optional<std::string> register_at(uint32_t address) {
  // Rounding down to the word lets a byte or halfword address find its register: 0xE000ED2A, the
  // upper half of CFSR, gives "SCB.CFSR".
  const uint32_t word = address & ~3u;
  // One unsigned comparison checks both ends of the range. An address below the base wraps to a
  // large number: 0x40000000 - 0xE000E000 is 0x5FFF2000, well above kScsSize.
  if (word - kScsBase < kScsSize) {
    // layouts_of is dereferenced without a null check, which relies on these three names staying
    // in both the instance table and kinds().
    for (const char* d : {"SCB", "NVIC", "SysTick"})
      for (const RegisterLayout& r : *layouts_of(d))
        if (kScsBase + r.offset == word) return std::string(d) + "." + r.name;
    return std::nullopt;
  }
  for (const PeripheralWindow& w : kPeripheralWindows) {
    // The same wrapping test as above. Address 0x40020C15 rounds to 0x40020C14, which is 0x14 into
    // the GPIOD window, so the result is "GPIOD.ODR".
    if (word - w.base >= w.size) continue;
    const Layouts* l = layouts_of(w.name);
    // The windows do not overlap, so once one contains the address no later one can match. The
    // search ends here for a window without layouts, and below for an offset that no register in
    // the layout occupies.
    if (!l) return std::nullopt;
    for (const RegisterLayout& r : *l)
      if (w.base + r.offset == word) return std::string(w.name) + "." + r.name;
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::string> describe_register(const std::string& device, const std::string& reg,
                                           uint32_t value) {
  std::vector<std::string> out;
  const RegisterLayout* r = register_layout(device, reg);
  // Looked up separately from the layout, since either can be missing. The heading gets an address
  // only when both are known; TIM1 has a base but no layout, so its registers print as name and
  // value alone.
  const auto base = device_base(device);
  std::string head = device + "." + reg + " = " + hex(value);
  if (r && base) head += " (at " + hex(*base + r->offset) + ")";
  out.push_back(head);
  if (!r || r->fields.empty()) return out;
  // Listing only the set bits keeps a 32-line register to one line. GPIOA.ODR = 0x21 gives "  set:
  // ODR0 ODR5", and a value of 0 gives "  set: none".
  if (r->bit_vector) {
    std::string set;
    for (const RegField& f : r->fields)
      if (f.extract(value)) set += " " + std::string(f.name);
    out.push_back("  set:" + (set.empty() ? std::string(" none") : set));
    return out;
  }
  for (const RegField& f : r->fields) {
    // The longest range, such as "[31:16]", is 7 characters. That is the column width used below,
    // and it fits the buffer with room to spare.
    char bits[16];
    if (f.width == 1)
      std::snprintf(bits, sizeof bits, "[%u]", f.lsb);
    else
      std::snprintf(bits, sizeof bits, "[%u:%u]", f.lsb + f.width - 1, f.lsb);
    const uint32_t v = f.extract(value);
    // The 14 in the format is a minimum width, so a longer name such as FP_excep_trapping pushes
    // its own row to the right and is not cut.
    char line[96];
    // Below 10 the decimal and hexadecimal digits are the same, so the second form is added only
    // from 10 up: 9 prints as "= 9" and 104 as "= 104 (0x68)".
    if (f.width == 1 || v < 10)
      std::snprintf(line, sizeof line, "  %-14s %-7s = %u", f.name, bits, v);
    else
      std::snprintf(line, sizeof line, "  %-14s %-7s = %u (0x%x)", f.name, bits, v, v);
    out.push_back(line);
  }
  return out;
}

}  // namespace f411
