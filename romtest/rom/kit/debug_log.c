#include "debug_log.h"
#include "runner_contract.h"

#include <stdarg.h>
#include <stdint.h>

#define REG_DEBUG_STRING ((volatile char *)0x04fff600)
#define REG_DEBUG_FLAGS (*(volatile uint16_t *)0x04fff700)
#define REG_DEBUG_ENABLE (*(volatile uint16_t *)0x04fff780)

#define DEBUG_ENABLE_REQUEST 0xc0de
#define DEBUG_SEND 0x100
#define DEBUG_LEVEL_INFO 3   /* passes the executor's usual log mask (-l15) */
#define DEBUG_LEVEL_MARKER 7 /* passed on as a level that no log filter shows */
#define LINE_MAX 255

/* The start code's markers: crt0.s sends them before any C code runs. */
const char test_start_marker[] = MARK_START;
const char test_exit_marker[] = MARK_EXIT;

struct line {
    char text[LINE_MAX + 1];
    int length;
};

static void put_char(struct line *line, char c)
{
    if (line->length < LINE_MAX)
        line->text[line->length++] = c;
}

static void put_number(struct line *line, uint32_t value, unsigned base, int width, char pad)
{
    char digits[10];
    int n = 0;
    /* Hexadecimal by shifts: the CPU has no divider, and a test's markers count in its cost. */
    do {
        unsigned digit = base == 16 ? value & 15 : value % base;
        digits[n++] = "0123456789abcdef"[digit];
        value = base == 16 ? value >> 4 : value / base;
    } while (value != 0);
    for (; width > n; --width)
        put_char(line, pad);
    while (n > 0)
        put_char(line, digits[--n]);
}

static void send(const struct line *line, uint16_t level)
{
    /* Enabling is idempotent; doing it per line keeps the first log call self-contained. */
    REG_DEBUG_ENABLE = DEBUG_ENABLE_REQUEST;
    for (int i = 0; i < line->length; ++i)
        REG_DEBUG_STRING[i] = line->text[i];
    REG_DEBUG_STRING[line->length] = '\0';
    REG_DEBUG_FLAGS = level | DEBUG_SEND;
}

static void send_formatted(uint16_t level, const char *format, va_list args)
{
    struct line line; /* only its first length bytes are read */
    line.length = 0;
    for (const char *p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            put_char(&line, *p);
            continue;
        }
        ++p;
        char pad = ' ';
        if (*p == '0') {
            pad = '0';
            ++p;
        }
        int width = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            width = width * 10 + (*p - '0');
        switch (*p) {
        case 'd': {
            int value = va_arg(args, int);
            uint32_t magnitude = (uint32_t)value;
            if (value < 0) {
                put_char(&line, '-');
                magnitude = 0u - magnitude;
            }
            put_number(&line, magnitude, 10, width, pad);
            break;
        }
        case 'u':
            put_number(&line, va_arg(args, unsigned), 10, width, pad);
            break;
        case 'x':
            put_number(&line, va_arg(args, unsigned), 16, width, pad);
            break;
        case 's':
            for (const char *s = va_arg(args, const char *); *s != '\0'; ++s)
                put_char(&line, *s);
            break;
        case '\0':
            --p;
            break;
        default:
            put_char(&line, *p);
            break;
        }
    }
    send(&line, level);
}

void debug_log(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    send_formatted(DEBUG_LEVEL_INFO, format, args);
    va_end(args);
}

void debug_mark(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    send_formatted(DEBUG_LEVEL_MARKER, format, args);
    va_end(args);
}
