# A stand-in test ROM image: symbols at known addresses and sizes in the GBA's memory map.
# The code is filler: only its layout matters.

        .section .data, "aw"
        .globl gTestRunnerN, gTestRunnerI, gTestBuffer
        .type gTestRunnerN, @object
        .size gTestRunnerN, 1
gTestRunnerN:
        .byte 0x11
        .type gTestRunnerI, @object
        .size gTestRunnerI, 1
gTestRunnerI:
        .byte 0x22
        .balign 16
        .type gTestBuffer, @object
        .size gTestBuffer, 0x20
gTestBuffer:
        .fill 0x20, 1, 0x33

        .section .bss, "aw", @nobits
        .globl gFrameCounter
        .type gFrameCounter, @object
        .size gFrameCounter, 4
gFrameCounter:
        .space 4

        .section .iwram, "aw"
        .globl gIwramScratch
        .type gIwramScratch, @object
        .size gIwramScratch, 0x10
gIwramScratch:
        .fill 0x10, 1, 0

        .section .oam, "aw"
        .globl gOamShadow
        .type gOamShadow, @object
        .size gOamShadow, 8
gOamShadow:
        .fill 8, 1, 0

        .text
        .globl Start, TestFunc, LaterFunc, CodeEnd, kAbsoluteValue
        .type Start, @function
        .size Start, 0x100
Start:
        .fill 0x100, 1, 0x90
        .type TestFunc, @function
        .size TestFunc, 0x40
TestFunc:
        .fill 0x40, 1, 0x90
        # 0x8000140 to 0x8000180 belongs to no symbol
        .fill 0x40, 1, 0
        .type LaterFunc, @function
        .size LaterFunc, 0x20
LaterFunc:
        .fill 0x20, 1, 0x90
# A label without a size, and an absolute value inside TestFunc's range: neither names code.
CodeEnd:
        .set kAbsoluteValue, 0x8000110
        .size kAbsoluteValue, 4
