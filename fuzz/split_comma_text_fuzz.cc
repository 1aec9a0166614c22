// SplitCommaText on any text: no field holds a NUL (the text ends there),
// and a field outside quotes holds no comma and no byte 1..32.
#include "fuzz/fuzz_check.h"
#include "interchange/comma_text.h"

using namespace raf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const std::vector<std::string> fields = SplitCommaText(text);
  size_t total = 0;
  for (const std::string& field : fields) {
    fuzz::Require(field.find('\0') == std::string::npos, "no NUL inside a field");
    total += field.size();
  }
  fuzz::Require(total <= text.size(), "no more bytes than the text");
  if (text.find('"') == std::string_view::npos) {
    for (const std::string& field : fields) {
      for (unsigned char c : field) fuzz::Require(c != ',' && (c == 0 || c > 32), "bare fields end at , and blanks");
    }
  }
  return 0;
}
