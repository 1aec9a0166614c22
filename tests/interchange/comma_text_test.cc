#include "interchange/comma_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raf {
namespace {

struct Case {
  std::string text;
  std::vector<std::string> fields;
};

TEST(SplitCommaText, Fields) {
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"A,B,C", {"A", "B", "C"}},
      {"A,,B", {"A", "", "B"}},          // two commas give an empty field
      {",A", {"", "A"}},
      {"A,", {"A"}},                     // a final comma adds no field
      {"A B,1", {"A", "B", "1"}},        // outside quotes a blank ends a field
      {"  A , B ", {"A", "B"}},
      {"\"P 1\",\"1.5\",\"2.5\"", {"P 1", "1.5", "2.5"}},
      {"\"a\"\"b\",c", {"a\"b", "c"}},   // a doubled quote is one quote
      {"\"ab\"\"\"", {"ab\""}},
      {"\"\"\"\"", {"\""}},
      {"\"\",x", {"", "x"}},
      {"\"open", {"open"}},              // a missing closing quote runs to the end
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"a\"b,c", {"a", "b", "c"}},     // text after a closing quote is a new field
      {"A\tB", {"A", "B"}},
      {"\xB5\xE3,\xBA\xC5", {"\xB5\xE3", "\xBA\xC5"}},
      {std::string("A,B\0,C", 6), {"A", "B"}},  // the text ends at a NUL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitCommaText(c.text), c.fields);
  }
}

// The views of CommaFields stay valid until the reader goes: fields with
// doubled quotes share the reader's copy, which must not move.
TEST(CommaFields, EveryViewHoldsItsFieldToTheEnd) {
  std::string text;
  std::vector<std::string> expected;
  for (int k = 0; k < 40; ++k) {
    text += "\"q" + std::to_string(k) + "\"\"x\",plain" + std::to_string(k) + ",";
    expected.push_back("q" + std::to_string(k) + "\"x");
    expected.push_back("plain" + std::to_string(k));
  }
  CommaFields reader(text);
  std::vector<std::string_view> views;
  for (std::string_view field; reader.Next(field);) views.push_back(field);
  EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), expected);
}

}  // namespace
}  // namespace raf
