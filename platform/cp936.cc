#include "platform/cp936.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace raf {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(unsigned char c) { return c < 0x80; }

// Length of the well-formed UTF-8 character at the start of text; 0 when
// none starts there (a bad lead byte, a missing continuation byte, or a
// character cut off at the end), so that a bad byte is skipped on its own.
size_t WholeUtf8Length(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t len = 0;
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  if (len == 0 || len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
  }
  return len;
}

// Copies ASCII bytes as they are and hands each other place to step(rest,
// out), which appends the conversion of the character at rest's start and
// returns how many bytes it took (at least 1).
template <typename Step>
void WalkNonAscii(std::string_view in, std::string& out, Step step) {
  size_t i = 0;
  while (i < in.size()) {
    if (IsAscii(static_cast<unsigned char>(in[i]))) {
      out += in[i++];
    } else {
      i += step(in.substr(i), out);
    }
  }
}

#ifdef _WIN32

// Windows: one character at a time through the system's code page 936.
// Windows maps the user-defined codes (0xAAA1.., 0xF8A1.., 0xA140.. and a
// few more) into the private use area, where glibc's table has no
// character; they count as not code page 936 here too, in both directions,
// so that a card shows and takes the same names on every system.
bool IsPrivateUse(wchar_t c) { return c >= 0xE000 && c <= 0xF8FF; }

bool DecodeOne(std::string_view bytes, std::string& out) {
  wchar_t wide[2];
  int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes.data(),
                              static_cast<int>(bytes.size()), wide, 2);
  if (n <= 0 || (n == 1 && IsPrivateUse(wide[0]))) return false;
  char utf8[8];
  int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
  if (m <= 0) return false;
  out.append(utf8, static_cast<size_t>(m));
  return true;
}

TextConversion Decode(std::string_view in) {
  TextConversion result;
  WalkNonAscii(in, result.text, [&](std::string_view rest, std::string& out) -> size_t {
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (c >= 0x81 && c <= 0xFE && rest.size() >= 2 && DecodeOne(rest.substr(0, 2), out)) {
      return 2;
    }
    if (DecodeOne(rest.substr(0, 1), out)) return 1;
    out += kReplacementUtf8;
    result.lossless = false;
    return 1;
  });
  return result;
}

TextConversion Encode(std::string_view in) {
  TextConversion result;
  WalkNonAscii(in, result.text, [&](std::string_view rest, std::string& out) -> size_t {
    const size_t len = WholeUtf8Length(rest);
    wchar_t wide[2];
    const int n = len == 0 ? 0
                           : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, rest.data(),
                                                 static_cast<int>(len), wide, 2);
    char bytes[4];
    BOOL used_default = FALSE;
    // No best fit: a character without a code is '?', never a look-alike.
    const int m = n > 0 && !(n == 1 && IsPrivateUse(wide[0]))
                      ? WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, n, bytes,
                                            sizeof bytes, nullptr, &used_default)
                      : 0;
    if (m <= 0 || used_default) {
      out += '?';
      result.lossless = false;
      return len == 0 ? 1 : len;
    }
    out.append(bytes, static_cast<size_t>(m));
    return len;
  });
  return result;
}

#else

// POSIX: glibc's iconv. "CP936" maps 0x80 to the euro sign as Windows does;
// "GBK" is the fallback name of the same table elsewhere.
class Converter {
 public:
  Converter(const char* to, const char* from, const char* from_fallback) {
    cd_ = iconv_open(to, from);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open(to, from_fallback);
  }
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the input, calling on_bad(rest) where a sequence cannot be
  // converted; on_bad appends its replacement and returns how many input
  // bytes to skip (at least 1).
  template <typename OnBad>
  void Run(std::string_view in, std::string& out, OnBad on_bad) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    size_t pos = 0;
    while (pos < in.size()) {
      char* inp = const_cast<char*>(in.data() + pos);
      size_t inleft = in.size() - pos;
      char* outp = buffer;
      size_t outleft = sizeof buffer;
      const size_t r = iconv(cd_, &inp, &inleft, &outp, &outleft);
      const int error = (r == static_cast<size_t>(-1)) ? errno : 0;
      out.append(buffer, static_cast<size_t>(outp - buffer));
      pos = in.size() - inleft;
      if (error == 0 || error == E2BIG) continue;
      // EILSEQ (a sequence that is not valid) or EINVAL (cut off at the end).
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      pos += on_bad(in.substr(pos), out);
    }
  }

 private:
  iconv_t cd_;
};

// Converts the ASCII stretches itself and hands the rest to iconv, so that
// text that is all ASCII (most of it) costs no conversion at all.
template <typename Convert>
void ByStretches(std::string_view in, std::string& out, Convert convert) {
  size_t i = 0;
  while (i < in.size()) {
    size_t j = i;
    while (j < in.size() && IsAscii(static_cast<unsigned char>(in[j]))) ++j;
    out.append(in.data() + i, j - i);
    i = j;
    while (j < in.size() && !IsAscii(static_cast<unsigned char>(in[j]))) ++j;
    // A code page 936 trail byte may be ASCII (0x40..0x7E): take it along.
    if (j < in.size() && j > i) ++j;
    if (j > i) convert(in.substr(i, j - i), out);
    i = j;
  }
}

// One direction of the conversion: with the converter where it opened, by
// walking the non-ASCII bytes with on_bad alone where it did not.
template <typename OnBad>
void ConvertText(std::string_view in, Converter& converter, std::string& out, OnBad on_bad) {
  if (!converter.ok()) {
    WalkNonAscii(in, out, on_bad);
    return;
  }
  ByStretches(in, out, [&](std::string_view part, std::string& o) { converter.Run(part, o, on_bad); });
}

TextConversion Decode(std::string_view in) {
  TextConversion result;
  thread_local Converter converter("UTF-8", "CP936", "GBK");
  ConvertText(in, converter, result.text, [&](std::string_view, std::string& out) -> size_t {
    out += kReplacementUtf8;
    result.lossless = false;
    return 1;
  });
  return result;
}

// UTF-8 never puts an ASCII byte inside a character, so each non-ASCII
// stretch converts on its own; the ASCII byte ByStretches takes along
// converts as itself.
TextConversion Encode(std::string_view in) {
  TextConversion result;
  thread_local Converter converter("CP936", "UTF-8", "GBK");
  ConvertText(in, converter, result.text, [&](std::string_view rest, std::string& out) -> size_t {
    out += '?';
    result.lossless = false;
    const size_t len = WholeUtf8Length(rest);
    return len == 0 ? 1 : len;
  });
  return result;
}

#endif

// Text that is all ASCII is the same in both and needs no converter at all
// (on POSIX not even opening one, which loads the system's tables).
bool AllAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return IsAscii(static_cast<unsigned char>(c)); });
}

}  // namespace

bool IsAsciiText(std::string_view text) { return AllAscii(text); }

TextConversion Cp936ToUtf8(std::string_view cp936_bytes) {
  if (AllAscii(cp936_bytes)) return {std::string(cp936_bytes), true};
  return Decode(cp936_bytes);
}
TextConversion Utf8ToCp936(std::string_view utf8_text) {
  if (AllAscii(utf8_text)) return {std::string(utf8_text), true};
  return Encode(utf8_text);
}

}  // namespace raf
