// Every 16- and 32-bit number in the image is big-endian. These helpers turn
// image bytes into host values and back; they work on any host byte order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace raf {

// Reverses n bytes in place (n/2 exchanges; the middle byte of an odd n stays).
void SwapBytes(uint8_t* bytes, size_t n);

void ToImage32(int32_t value, uint8_t out[4]);
int32_t FromImage32(const uint8_t in[4]);
// The four bytes, reversed into host order, taken as an IEEE-754 single.
float FromImageFloat(const uint8_t in[4]);
void ToImage16(uint16_t value, uint8_t out[2]);
uint16_t FromImage16(const uint8_t in[2]);
// The value with its two bytes exchanged; serves both directions.
uint16_t Swap16(uint16_t value);

}  // namespace raf
