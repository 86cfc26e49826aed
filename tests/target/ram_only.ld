/* A deliberately unusable image: everything linked into SRAM, so no loadable
   segment lands in flash. The entry names a flash address so that only the
   missing flash segment makes the image unusable. */
MEMORY
{
  RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 128K
}

ram_only_entry = 0x08000001;
ENTRY(ram_only_entry)
_estack = ORIGIN(RAM) + LENGTH(RAM);

SECTIONS
{
  .isr_vector : { KEEP(*(.isr_vector)) } > RAM
  .text : { *(.text .text.*) *(.rodata .rodata.*) . = ALIGN(4); } > RAM
  .ARM.exidx : { *(.ARM.exidx*) } > RAM
  .data : { _sdata = .; *(.data .data.*) . = ALIGN(4); _edata = .; } > RAM
  _sidata = _sdata;
  .bss : { _sbss = .; *(.bss .bss.*) *(COMMON) . = ALIGN(4); _ebss = .; } > RAM
}
