@ Start-up of the test ROM: cartridge header, start-of-run marker, CPU mode and stack,
@ data copy, bss clear, then main. The exit call sends the end-of-run marker and parks
@ the CPU in a branch to itself; the executor takes the two together as the end of the
@ run, with the exit status in r0. A branch to itself alone is a hung test, not an exit.
@ Markers are debug lines at level 7, which no log filter shows; their texts are those of
@ runner_contract.h, defined in debug_log.c. The start marker tells the executor that the
@ start code runs, so that it sees a restart by any route into it (the entry point, the
@ code after the header, the ROM's mirrors); the exit marker ends the run.

    .section .crt0, "ax"
    .arm
    .global _start
_start:
    b       start
    .org    0xb2                @ logo, title and codes stay zero: nothing checks them without a BIOS
    .byte   0x96                @ fixed header value
    .org    0xbd
    .byte   0x51                @ header checksum for an otherwise empty header
    .org    0xc0

start:
    ldr     r2, =test_start_marker
    bl      mark
    mov     r0, #0xdf           @ system mode, interrupts off
    msr     cpsr_c, r0
    ldr     sp, =__stack_top

    ldr     r0, =__data_load
    ldr     r1, =__data_start
    ldr     r2, =__data_end
1:  cmp     r1, r2
    ldrlo   r3, [r0], #4
    strlo   r3, [r1], #4
    blo     1b

    ldr     r1, =__bss_start
    ldr     r2, =__bss_end
    mov     r3, #0
2:  cmp     r1, r2
    strlo   r3, [r1], #4
    blo     2b

    ldr     r3, =main
    mov     lr, pc
    bx      r3
    @ main returned: its result is already in r0

    .global exit
    .type   exit, %function
exit:
    ldr     r2, =test_exit_marker
    bl      mark
    b       .                   @ the halt loop
    .size   exit, . - exit

@ Sends the text at r2 as a marker; uses r1 to r3 only, so that r0 and the stack are
@ left as they are.
mark:
    ldr     r1, =0x04fff780     @ debug output enable
    ldr     r3, =0xc0de
    strh    r3, [r1]
    ldr     r1, =0x04fff600     @ debug output line
3:  ldrb    r3, [r2], #1
    strb    r3, [r1], #1
    cmp     r3, #0
    bne     3b
    ldr     r1, =0x04fff700     @ debug output flags: send, level 7
    ldr     r3, =0x107
    strh    r3, [r1]
    bx      lr
