/* The block copies gcc may call for struct copies and initialisers even in a
   freestanding build (-fno-tree-loop-distribute-patterns keeps these loops from
   being turned back into calls to themselves). */

#include <stddef.h>

void *memset(void *destination, int value, size_t size)
{
    unsigned char *d = destination;
    while (size-- > 0)
        *d++ = (unsigned char)value;
    return destination;
}

void *memcpy(void *restrict destination, const void *restrict source, size_t size)
{
    unsigned char *d = destination;
    const unsigned char *s = source;
    while (size-- > 0)
        *d++ = *s++;
    return destination;
}
