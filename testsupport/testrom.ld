/* Work RAM, internal RAM, OAM and ROM at the GBA's addresses. */
ENTRY(Start)
SECTIONS
{
    .data 0x02000000 : { *(.data) }
    .bss : { *(.bss) }
    .iwram 0x03000000 : { *(.iwram) }
    .oam 0x07000000 : { *(.oam) }
    .text 0x08000000 : { *(.text) }
    /DISCARD/ : { *(.note.gnu.property) }
}
