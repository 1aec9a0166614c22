// Every 16- and 32-bit number in the image is big-endian. These helpers turn
// image bytes into host values and back; they work on any host byte order.
// The files the program keeps for itself (the journal's entries) hold
// their numbers little-endian, lowest byte first; the last helpers write
// and read those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// value appended as 4 or 8 little-endian bytes.
void PutU32LE(std::string& out, uint32_t value);
void PutU64LE(std::string& out, uint64_t value);
// The n little-endian bytes at in (n at most 8) as a number.
uint64_t GetLE(const char* in, int n);

}  // namespace raf
