// Leica GSI-8 and GSI-16: one block a line, words parted by blanks, a
// GSI-16 block opening with '*'. A word is its index (2 digits), four
// places of information, a sign and the data, 8 places (GSI-8) or 16
// (GSI-16), with no decimal point:
//
//   11....+0000A110            point id (word 11; places 3-6 the block number)
//   81..00+00123456            E   ]  place 6 the unit: 0 metre to the mm,
//   82..00+01234567            N   ]  6 metre to 1/10 mm, 8 metre to 1/100 mm;
//   83..00+00001234            H   ]  1 and 7 feet (refused); place 7 the sign
//
// A block with words 81 and 82 is a point (its id the data of word 11 without
// its leading zeros; H 0 when word 83 is missing). A block of observations
// (21 horizontal angle, 22 vertical angle, 31 slope, 32 horizontal distance,
// 33 height difference) without coordinates is passed over; a file of only
// those is refused. Other blocks (codes, 41 on) are passed over.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"

namespace raf {
namespace {

// A word of either width where its block holds it: the index at 0-1, the
// information at 2-5 (the unit at 5), the sign at 6, the data from 7.
struct GsiWord {
  const char* at = nullptr;
  size_t size = 0;  // 15 or 23
  std::string_view index() const { return {at, 2}; }
  char unit() const { return at[5]; }
  char sign() const { return at[6]; }
  std::string_view data() const { return {at + 7, size - 7}; }
};

constexpr uint64_t kLowBits = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// Eight bytes, the first in the lowest.
uint64_t Eight(const char* p) {
  uint64_t eight;
  std::memcpy(&eight, p, sizeof eight);
  if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
  return eight;
}

// Whether any of the eight bytes is b (the bytes' own order does not
// matter: only whether one is).
bool HoldsByte(uint64_t eight, unsigned char b) {
  const uint64_t x = eight ^ (kLowBits * b);
  return ((x - kLowBits) & ~x & kHighBits) != 0;
}

// Whether all eight bytes are digits: each below 0x80, none above '9'
// (adding 0x46 sets the high bit from 0x3A on, and carries into no
// neighbour), none below '0' (taking 0x30 from each byte with its high bit
// set leaves that bit from 0x30 on, and borrows from no neighbour).
bool EightDigits(uint64_t eight) {
  return (eight & kHighBits) == 0 && ((eight + 0x4646464646464646u) & kHighBits) == 0 &&
         (((eight | kHighBits) - 0x3030303030303030u) & kHighBits) == kHighBits;
}

// The number eight digits (EightDigits) write, the first in the lowest
// byte: pairs, then fours, then all eight, each step within its lanes.
uint64_t EightDigitsValue(uint64_t eight) {
  eight -= 0x3030303030303030u;
  eight = (eight * 10 + (eight >> 8)) & 0x00FF00FF00FF00FFu;
  eight = (eight * 100 + (eight >> 16)) & 0x0000FFFF0000FFFFu;
  return (eight * 10000 + (eight >> 32)) & 0xFFFFFFFFu;
}

// The bytes of a word's first seven places: the index (digits), the
// information (digits and points), the sign.
enum : uint8_t { kDigit = 1, kInformation = 2, kSign = 4 };
constexpr std::array<uint8_t, 256> kWordBytes = [] {
  std::array<uint8_t, 256> bytes{};
  for (int c = '0'; c <= '9'; ++c) bytes[c] = kDigit | kInformation;
  bytes['.'] = kInformation;
  bytes['+'] = bytes['-'] = kSign;
  return bytes;
}();

uint8_t WordByte(const char* at, size_t i) { return kWordBytes[static_cast<unsigned char>(at[i])]; }

bool IsParting(char c) { return c == ' ' || c == '\t'; }

// The 8 or 16 bytes of a word's data hold no blank or tab.
bool DataUnparted(const char* data, size_t size) {
  for (size_t k = 0; k < size; k += 8) {
    const uint64_t eight = Eight(data + k);
    if (HoldsByte(eight, ' ') || HoldsByte(eight, '\t')) return false;
  }
  return true;
}

// The word that opens at `at`, the `rest` bytes from there to the block's
// end: it runs to the first blank or tab, and is a word when that makes it
// 15 or 23 bytes of the word's shape; nullopt otherwise. The first seven
// bytes of the shape are no blanks, so the first parting lies at 15 when
// that byte (or the end) parts and the data before it does not.
std::optional<GsiWord> ParseWord(const char* at, size_t rest) {
  if (rest < 15) return std::nullopt;
  if ((WordByte(at, 0) & WordByte(at, 1) & kDigit) == 0 ||
      (WordByte(at, 2) & WordByte(at, 3) & WordByte(at, 4) & WordByte(at, 5) & kInformation) == 0 ||
      (WordByte(at, 6) & kSign) == 0) {
    return std::nullopt;
  }
  if ((rest == 15 || IsParting(at[15])) && DataUnparted(at + 7, 8)) return GsiWord{at, 15};
  if (rest >= 23 && (rest == 23 || IsParting(at[23])) && DataUnparted(at + 7, 16)) {
    return GsiWord{at, 23};
  }
  return std::nullopt;
}

// The words of a block into words (kept by a scan from line to line, so
// that its room is made once); false when a part of the line is no word.
bool ParseBlock(std::string_view line, bool& wide, std::vector<GsiWord>& words) {
  wide = !line.empty() && line[0] == '*';
  if (wide) line.remove_prefix(1);
  words.clear();
  const char* at = line.data();
  const char* const end = at + line.size();
  while (at < end) {
    if (IsParting(*at)) {
      ++at;
      continue;
    }
    const std::optional<GsiWord> word = ParseWord(at, static_cast<size_t>(end - at));
    if (!word) return false;
    words.push_back(*word);
    at += word->size;
  }
  return !words.empty();
}

// The value of a coordinate word as a decimal text in metres, into out;
// empty with feet set for a word in feet. A word of other data gives its
// data as it stands, which is then no number. The text is the word's whole
// part without its leading zeros ("0" for none), the point and the decimals
// as the word has them. Where that text is a plain decimal to the
// millimetre of at most seven places before its point (the sign counted),
// value is set to what ParsePlainFixed reads of it, so that the text is not
// read again.
void CoordinateText(const GsiWord& word, bool& feet, std::string& out,
                    std::optional<FixedValue>& value) {
  const char unit = word.unit();
  if (unit == '1' || unit == '7') {
    feet = true;
    out.clear();
    return;
  }
  const std::string_view digits = word.data();
  // The text is made in place: a sign at 0, the digits from 1 as the word
  // holds them, then the point and the decimals over the digits' end.
  char text[1 + 16 + 1 + 8];
  uint64_t number = 0;
  for (size_t k = 0; k < digits.size(); k += 8) {
    uint64_t eight;
    std::memcpy(&eight, digits.data() + k, sizeof eight);
    std::memcpy(text + 1 + k, &eight, sizeof eight);
    if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
    if (!EightDigits(eight)) {
      out.assign(digits);
      return;
    }
    number = number * 100000000 + EightDigitsValue(eight);
  }
  if (unit != '0' && unit != '6' && unit != '8') {
    out.assign(digits);
    return;
  }
  const size_t decimals = unit == '6' ? 4 : unit == '8' ? 5 : 3;
  const uint64_t scale = decimals == 3 ? 1000 : decimals == 4 ? 10000 : 100000;
  const uint64_t whole = number / scale;
  const size_t whole_size = digits.size() - decimals;
  // The leading zeros, found in the first eight digits (or, all of them
  // zeros, the next eight): a byte of them is 0 once '0' is taken away.
  const uint64_t first = Eight(digits.data()) ^ 0x3030303030303030u;
  const size_t zeros = first != 0 || digits.size() == 8
                           ? static_cast<size_t>(std::countr_zero(first)) / 8
                           : 8 + static_cast<size_t>(std::countr_zero(
                                     Eight(digits.data() + 8) ^ 0x3030303030303030u)) / 8;
  const size_t places = whole_size - std::min(zeros, whole_size - 1);  // "0" for none
  // The decimals, the last of the digits, put after the point in one
  // store: the last eight digits moved down to them.
  text[1 + whole_size] = '.';
  uint64_t fraction = Eight(digits.data() + digits.size() - 8) >> (8 * (8 - decimals));
  if constexpr (std::endian::native == std::endian::big) fraction = __builtin_bswap64(fraction);
  std::memcpy(text + 2 + whole_size, &fraction, sizeof fraction);
  size_t start = 1 + whole_size - places;
  const bool negative = word.sign() == '-';
  if (negative) text[--start] = '-';
  if (decimals == 3 && places + (negative ? 1 : 0) <= 7) {
    const int32_t kept = static_cast<int32_t>(whole);
    const int thousandths = static_cast<int>(number - whole * 1000);
    value = negative ? FixedValue{-kept, static_cast<int16_t>(-thousandths)}
                     : FixedValue{kept, static_cast<int16_t>(thousandths)};
  }
  out.assign(text + start, 2 + whole_size + decimals - start);
}

Observation ObservationOf(std::string_view index) {
  if (index == "21") return Observation::kHorizontalAngle;
  if (index == "22") return Observation::kVerticalAngle;
  if (index == "31") return Observation::kSlopeDistance;
  if (index == "32") return Observation::kHorizontalDistance;
  if (index == "33") return Observation::kHeightDifference;
  return Observation::kNone;
}

bool GsiSignature(std::string_view bytes) {
  const std::vector<std::string_view> lines = FirstLines(bytes, 8);
  if (lines.empty()) return false;
  std::vector<GsiWord> words;
  for (std::string_view line : lines) {
    bool wide = false;
    if (!ParseBlock(TrimView(line), wide, words)) return false;
  }
  return true;
}

void GsiScan(std::string_view bytes, InstrumentScan& scan) {
  FileLines lines(bytes);
  int number = 0;
  std::vector<GsiWord> words;
  for (std::string_view line; lines.Next(line);) {
    ++number;
    const std::string_view block = TrimView(line);
    if (block.empty()) continue;
    bool wide = false;
    if (!ParseBlock(block, wide, words)) {
      scan.Passed(number);
      continue;
    }
    if (scan.file == InstrumentFile::kNone) {
      scan.file = wide ? InstrumentFile::kGsi16 : InstrumentFile::kGsi8;
    }
    const GsiWord* id = nullptr;
    const GsiWord* axes[3] = {nullptr, nullptr, nullptr};  // 81 E, 82 N, 83 H
    const GsiWord* observed = nullptr;
    for (const GsiWord& word : words) {
      const char tens = word.at[0], units = word.at[1];
      if (tens == '1' && units == '1') {
        id = &word;
      } else if (tens == '8' && units >= '1' && units <= '3') {
        axes[units - '1'] = &word;
      } else if (observed == nullptr && ObservationOf(word.index()) != Observation::kNone) {
        observed = &word;
      }
    }
    if (axes[0] == nullptr && axes[1] == nullptr) {
      if (observed != nullptr) {
        scan.Observed(number, std::string(observed->index()), ObservationOf(observed->index()));
      } else {
        scan.Passed(number);
      }
      continue;
    }
    bool feet = false;
    InstrumentPoint point;
    point.line = number;
    if (id != nullptr) {
      const std::string_view data = TrimView(id->data());
      size_t first = 0;
      while (first < data.size() && data[first] == '0') ++first;
      point.name.assign(first < data.size() ? data.substr(first) : data.empty() ? "" : "0");
    }
    if (axes[0] != nullptr) CoordinateText(*axes[0], feet, point.e, point.e_value);
    if (axes[1] != nullptr) CoordinateText(*axes[1], feet, point.n, point.n_value);
    if (axes[2] != nullptr) CoordinateText(*axes[2], feet, point.z, point.z_value);
    if (feet && scan.feet_line == 0) scan.feet_line = number;
    scan.Add(std::move(point));
  }
}

}  // namespace

extern const InstrumentFormat kGsiInstrument;
const InstrumentFormat kGsiInstrument = {ExchangeFormat::kGsi, GsiSignature, GsiScan};

extern const FormatEntry kGsiFormat;
const FormatEntry kGsiFormat = InstrumentEntry(ExchangeFormat::kGsi, "gsi", "GSI",
                                               "徕卡 GSI 文件(*.gsi)", "*.gsi", "gsi");

}  // namespace raf
