#include "cli/typed_arguments.h"

#include <gtest/gtest.h>

namespace {

using rafcli::IsCoordinateText;
using rafcli::ParseOrdinal;
using rafcli::TypeName;

struct NameCase {
  const char* given;
  const char* stored;  // nullptr: refused
};
const NameCase kNames[] = {
    {"A1", "A1"},
    {"a1", "A1"},              // small letters become capitals
    {"ab-1", "AB-1"},
    {".-#$%!&@", ".-#$%!&@"},  // the signs the rule lets pass
    {"+*/9", "+*/9"},
    {"abcdefgh", "ABCDEFGH"},  // 8 characters are the most
    {"abcdefghi", nullptr},
    {"", nullptr},
    {"A B", nullptr},          // the blank is swallowed by the rule
    {"A_B", nullptr},
    {"P\t1", nullptr},         // control characters are keys, not text
    {"点1", nullptr},          // nothing above 127 can be typed
    {"A\"B", nullptr},
    {"A,B", nullptr},
};

TEST(TypedArguments, NamesFollowTheTypingRule) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.given);
    const rafcli::TypedName typed = TypeName(c.given, "name");
    if (c.stored == nullptr) {
      EXPECT_FALSE(typed.error.empty());
      EXPECT_EQ("", typed.text);
    } else {
      EXPECT_EQ("", typed.error);
      EXPECT_EQ(c.stored, typed.text);
    }
  }
}

TEST(TypedArguments, RefusalsSayWhatIsWrong) {
  EXPECT_NE(std::string::npos, TypeName("A B", "name").error.find("the blank"));
  EXPECT_NE(std::string::npos, TypeName("A点", "feature code").error.find("'点'"));
  EXPECT_NE(std::string::npos, TypeName("ABCDEFGHI", "name").error.find("longer than 8"));
}

TEST(TypedArguments, Ordinals) {
  EXPECT_EQ(1u, ParseOrdinal("1"));
  EXPECT_EQ(3072u, ParseOrdinal("3072"));
  EXPECT_EQ(7u, ParseOrdinal("007"));
  EXPECT_EQ(0u, ParseOrdinal("0"));                       // names nothing
  EXPECT_EQ(0u, ParseOrdinal("99999999999999999999999"));  // names nothing, no overflow
  EXPECT_FALSE(ParseOrdinal(""));
  EXPECT_FALSE(ParseOrdinal("-1"));
  EXPECT_FALSE(ParseOrdinal("1.0"));
  EXPECT_FALSE(ParseOrdinal("x"));
  EXPECT_FALSE(ParseOrdinal(" 1"));
}

TEST(TypedArguments, CoordinateTexts) {
  for (const char* ok : {"0", "12.5", "-0.5", ".25", "7.", "9999999.999", "-999999.999",
                         "12345678.9"}) {
    EXPECT_TRUE(IsCoordinateText(ok)) << ok;
  }
  for (const char* bad : {"", "-", ".", "1.2.3", "+5", "1e5", "inf", "0x10", " 1", "1,5", "--1"}) {
    EXPECT_FALSE(IsCoordinateText(bad)) << bad;
  }
}

}  // namespace
