// SHA-256 (FIPS 180-4) of bytes in memory: the ROM's identity in the JUnit report, in the
// form sha256sum prints, so that CI can compare it with the ROM it built.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t sha256_hex_size = 64;

// The digest of the bytes as lower-case hexadecimal, ended by a null byte.
void sha256_hex(const uint8_t *data, size_t size, char hex[sha256_hex_size + 1]);
