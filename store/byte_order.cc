// Big-endian image numbers to host values and back, by shifts, so the same
// code is right on any host byte order.
#include "store/byte_order.h"

#include <cstring>
#include <utility>

namespace raf {

void SwapBytes(uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n / 2; ++i) std::swap(bytes[i], bytes[n - 1 - i]);
}

void ToImage32(int32_t value, uint8_t out[4]) {
  const uint32_t u = static_cast<uint32_t>(value);
  out[0] = static_cast<uint8_t>(u >> 24);
  out[1] = static_cast<uint8_t>(u >> 16);
  out[2] = static_cast<uint8_t>(u >> 8);
  out[3] = static_cast<uint8_t>(u);
}

static uint32_t FromImageU32(const uint8_t in[4]) {
  return (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | in[3];
}

int32_t FromImage32(const uint8_t in[4]) { return static_cast<int32_t>(FromImageU32(in)); }

float FromImageFloat(const uint8_t in[4]) {
  const uint32_t bits = FromImageU32(in);
  float value;
  static_assert(sizeof value == sizeof bits);
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void ToImage16(uint16_t value, uint8_t out[2]) {
  out[0] = static_cast<uint8_t>(value >> 8);
  out[1] = static_cast<uint8_t>(value);
}

uint16_t FromImage16(const uint8_t in[2]) {
  return static_cast<uint16_t>((in[0] << 8) | in[1]);
}

uint16_t Swap16(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }

void PutU32LE(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void PutU64LE(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

uint64_t GetLE(const char* in, int n) {
  uint64_t value = 0;
  for (int i = 0; i < n; ++i) value |= uint64_t{static_cast<uint8_t>(in[i])} << (8 * i);
  return value;
}

}  // namespace raf
