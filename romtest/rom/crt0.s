@ Start-up of the test ROM: cartridge header, CPU mode and stack, data copy, bss
@ clear, then main. The exit call parks the CPU in a branch to itself, which the
@ executor recognises as the end of the run; r0 holds the exit status.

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
    b       exit
    .size   exit, . - exit
