#include "interchange/comma_text.h"

#include <algorithm>

namespace raf {
namespace {

bool IsSkipped(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

bool EndsBareField(char c) { return c == ',' || static_cast<unsigned char>(c) <= 32; }

}  // namespace

CommaFields::CommaFields(std::string_view text) : text_(text) {
  const size_t nul = text_.find('\0');
  if (nul != std::string_view::npos) text_ = text_.substr(0, nul);
  Skip();
}

void CommaFields::Skip() {
  while (i_ < text_.size() && IsSkipped(text_[i_])) ++i_;
}

bool CommaFields::Next(std::string_view& field) {
  const size_t end = text_.size();
  if (i_ >= end) return false;
  if (text_[i_] == '"') {
    const size_t start = ++i_;
    size_t copy_start = std::string::npos;  // where in unquoted_, once a "" is seen
    size_t stop = end;
    while (i_ < end) {
      const size_t quote = std::min(text_.find('"', i_), end);
      if (copy_start != std::string::npos) unquoted_.append(text_.substr(i_, quote - i_));
      i_ = quote;
      if (quote == end) break;  // no closing quote: the field runs to the end
      if (quote + 1 < end && text_[quote + 1] == '"') {
        if (copy_start == std::string::npos) {
          if (unquoted_.capacity() < text_.size()) unquoted_.reserve(text_.size());
          copy_start = unquoted_.size();
          unquoted_.append(text_.substr(start, quote - start));
        }
        unquoted_ += '"';
        i_ = quote + 2;
        continue;
      }
      stop = quote;  // the closing quote
      i_ = quote + 1;
      break;
    }
    field = copy_start == std::string::npos ? text_.substr(start, stop - start)
                                            : std::string_view(unquoted_).substr(copy_start);
  } else {
    const size_t start = i_;
    while (i_ < end && !EndsBareField(text_[i_])) ++i_;
    field = text_.substr(start, i_ - start);
  }
  Skip();
  if (i_ < end && text_[i_] == ',') {
    ++i_;
    Skip();
  }
  return true;
}

std::vector<std::string> SplitCommaText(std::string_view text) {
  std::vector<std::string> fields;
  CommaFields reader(text);
  for (std::string_view field; fields.size() < kMaxLineFields && reader.Next(field);) {
    fields.emplace_back(field);
  }
  return fields;
}

}  // namespace raf
