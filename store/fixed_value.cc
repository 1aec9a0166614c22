// FixedValue image form and text forms. The parser reproduces the
// instrument's reading exactly, oddities included (see fixed_value.h), because
// the same text must give the same stored number on both sides.
#include "store/fixed_value.h"

#include <cstdio>
#include <cstdlib>

#include "store/byte_order.h"

namespace raf {

FixedValue ReadFixed(const uint8_t in[6]) {
  return {FromImage32(in), static_cast<int16_t>(FromImage16(in + 4))};
}

void WriteFixed(FixedValue value, uint8_t out[6]) {
  ToImage32(value.whole, out);
  ToImage16(static_cast<uint16_t>(value.thousandths), out + 4);
}

namespace {

// Magnitude of the thousandths as int, so -32768 from a damaged image prints
// as 32768 rather than overflowing.
int Magnitude(int16_t thousandths) { return std::abs(static_cast<int>(thousandths)); }

std::string Format(const char* format, FixedValue value, bool aligned) {
  char text[32];
  if (value.whole == 0 && value.thousandths < 0) {
    std::snprintf(text, sizeof text, aligned ? "     -0.%03d" : "-0.%03d",
                  Magnitude(value.thousandths));
  } else {
    std::snprintf(text, sizeof text, format, static_cast<long>(value.whole),
                  Magnitude(value.thousandths));
  }
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// atol of a text of at most seven characters: blanks, a sign, digits.
int32_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int32_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

}  // namespace

std::string FixedText(FixedValue value) { return Format("%ld.%03d", value, false); }

std::string FixedTextAligned(FixedValue value) { return Format("%7ld.%03d", value, true); }

FixedValue ParseFixed(std::string_view text) {
  // A zero byte ends the text, as it would a C string.
  if (const size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  size_t stop = 0;
  while (stop < text.size() && stop < 7 && text[stop] != '.') ++stop;
  const std::string_view whole_text = text.substr(0, stop);
  const bool negative = !whole_text.empty() && whole_text[0] == '-';

  int places = 0;
  int thousandths = 0;
  for (size_t i = stop; i < text.size() && places < 3; ++i) {
    if (!IsDigit(text[i])) continue;
    thousandths = thousandths * 10 + (text[i] - '0');
    ++places;
  }
  for (; places < 3; ++places) thousandths *= 10;
  return {LeadingInteger(whole_text), static_cast<int16_t>(negative ? -thousandths : thousandths)};
}

}  // namespace raf
