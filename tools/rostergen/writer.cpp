/*
 * Hands gathered bytes to the FILE that writer_start must set first.
 */
#include "writer.h"

void writer_start(Writer *w, FILE *file)
{
    w->file = file;
    w->at = w->buffer;
}

void writer_flush(Writer *w)
{
    fwrite_unlocked(w->buffer, 1, size_t(w->at - w->buffer), w->file);
    w->at = w->buffer;
}
