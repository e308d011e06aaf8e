/* Test ROM layout: code and constants in cartridge ROM, initialised data copied by
   crt0 into external work RAM, the stack at the top of internal work RAM. */
ENTRY(_start)

MEMORY {
    rom   (rx)  : ORIGIN = 0x08000000, LENGTH = 32M
    ewram (rwx) : ORIGIN = 0x02000000, LENGTH = 256K
    iwram (rwx) : ORIGIN = 0x03000000, LENGTH = 32K
}

__stack_top = ORIGIN(iwram) + LENGTH(iwram) - 0x100;

SECTIONS {
    .text : {
        KEEP(*(.crt0))
        *(.text .text.*)
        . = ALIGN(4);
    } > rom

    .rodata : {
        *(.rodata .rodata.*)
        . = ALIGN(4);
    } > rom

    /* The test registry: one entry per test, in link order. */
    .tests : {
        __tests_start = .;
        KEEP(*(.tests))
        __tests_end = .;
    } > rom

    .data : {
        __data_start = .;
        *(.data .data.*)
        . = ALIGN(4);
        __data_end = .;
    } > ewram AT > rom
    __data_load = LOADADDR(.data);

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    } > ewram

    /DISCARD/ : { *(.ARM.exidx*) *(.ARM.extab*) }
}
