// The instrument files read for their coordinates: each format's file read
// by auto and by its name into the same points, its file of observations
// refused naming its first observation, and the rules every instrument
// reading shares (the text outside the names never converted, names by the
// name rule, feet refused).
#include "interchange/formats/instrument.h"

#include <gtest/gtest.h>

#include "interchange/exchange_text.h"
#include "interchange/format_table.h"
#include "interchange/row_check.h"
#include "tests/interchange/instrument_fixtures.h"

namespace raf {
namespace {

using raftest::InstrumentFixture;
using raftest::InstrumentFixtures;

ImportReading Read(const std::string& bytes, std::optional<ExchangeFormat> format = std::nullopt,
                   TextEncoding encoding = TextEncoding::kRecognise) {
  ImportRequest request;
  request.format = format;
  request.decode = ExchangeTextDecoder(encoding);
  return ReadImportText(bytes, request);
}

// "name N E Z" of each row that is not refused.
std::vector<std::string> Stored(const ImportReading& reading) {
  std::vector<std::string> points;
  for (const ImportRow& row : reading.read.rows) {
    if (row.refused()) continue;
    points.push_back(row.point.name + " " + row.point.n + " " + row.point.e + " " + row.point.z);
  }
  return points;
}

TEST(InstrumentFiles, EachFormatReadsItsCoordinatesByAutoAndByName) {
  for (const InstrumentFixture& f : InstrumentFixtures()) {
    SCOPED_TRACE(f.format);
    const std::optional<ExchangeFormat> format = ParseFormatName(f.format);
    ASSERT_TRUE(format && IsInstrumentFormat(*format));
    const ImportReading recognised = Read(f.points);
    ASSERT_EQ(recognised.status, ImportStatus::kRead) << static_cast<int>(recognised.reason.fault);
    EXPECT_TRUE(recognised.recognised);
    EXPECT_EQ(recognised.read.format, format);
    EXPECT_EQ(recognised.read.reason.reason, FitReason::kInstrumentSignature);
    EXPECT_EQ(Stored(recognised), f.stored);
    EXPECT_TRUE(recognised.read.report.refused_lines.empty());
    const ImportReading named = Read(f.points, format);
    ASSERT_EQ(named.status, ImportStatus::kRead);
    EXPECT_EQ(Stored(named), f.stored);
    EXPECT_EQ(named.read.check, RowCheck::kNameRule);  // auto's rules, named or not
  }
}

// A GSI block's words are parted by blanks, tabs or runs of both, a tab
// straight after a word or a blank before a tab: each parting reads the
// points that single blanks read.
TEST(InstrumentFiles, GsiWordsPartedByTabsAndRunsOfBlanks) {
  const std::string single =
      "*110001+000000000000P201 81..00+0000000512600456 82..00+0000003452800123 "
      "83..00+0000000000012345\r\n"
      "*110002+000000000000P202 81..08+0000000051260045 82..06+0000003452801357\r\n";
  const ImportReading plain = Read(single);
  ASSERT_EQ(plain.status, ImportStatus::kRead);
  ASSERT_EQ(plain.read.format, ExchangeFormat::kGsi);
  ASSERT_EQ(Stored(plain).size(), 2u);
  EXPECT_EQ(Stored(plain)[0], "P201 3452800.123 512600.456 12.345");
  for (const char* parting : {"\t", "  ", "\t \t", " \t", "\t\t"}) {
    SCOPED_TRACE(testing::PrintToString(parting));
    std::string parted = single;
    for (size_t at = 0; (at = parted.find(' ', at)) != std::string::npos;) {
      parted.replace(at, 1, parting);
      at += std::string_view(parting).size();
    }
    const ImportReading r = Read(parted);
    ASSERT_EQ(r.status, ImportStatus::kRead);
    EXPECT_EQ(r.read.format, ExchangeFormat::kGsi);
    EXPECT_EQ(Stored(r), Stored(plain));
  }
}

// An instrument reading makes the check of a row whose values are plain
// itself; it must be what CheckRow makes of the row's texts by the name
// rule, for every format's fixture and for GSI rows of every kind of value
// (signs, units of 1/10 and 1/100 mm, no H, a name the rule refuses).
TEST(InstrumentFiles, TheReadingsCheckIsCheckRows) {
  std::vector<std::string> files;
  for (const InstrumentFixture& f : InstrumentFixtures()) files.push_back(f.points);
  files.push_back(
      "*110001+000000000000P201 81..00-0000000512600456 82..06+0000003452800123\r\n"
      "*110002+0000000000000P_2 81..08+0000000051260045 82..00+0000000000000000 "
      "83..00-0000000000012345\r\n"
      "*110003+000000000000000Q 81..00+9999999999999999 82..00+0000000000001000\r\n");
  int checked = 0;
  for (const std::string& file : files) {
    const ImportReading r = Read(file);
    ASSERT_EQ(r.status, ImportStatus::kRead) << file;
    for (const ImportRow& row : r.read.rows) {
      if (row.refused()) continue;
      SCOPED_TRACE(row.point.name + " " + row.point.n + " " + row.point.e + " " + row.point.z);
      const CheckedRow full = CheckRow(row.point, RowCheck::kNameRule);
      ASSERT_TRUE(row.check.complete);
      EXPECT_EQ(static_cast<bool>(row.check.refused), static_cast<bool>(full.refused));
      EXPECT_EQ(row.check.point, full.point);
      ++checked;
    }
  }
  EXPECT_GT(checked, static_cast<int>(files.size()));
}

TEST(InstrumentFiles, AFileOfObservationsAloneIsRefusedNamingTheFirst) {
  for (const InstrumentFixture& f : InstrumentFixtures()) {
    SCOPED_TRACE(f.format);
    for (const std::optional<ExchangeFormat> format :
         {std::optional<ExchangeFormat>(), ParseFormatName(f.format)}) {
      const ImportReading r = Read(f.observations, format);
      EXPECT_EQ(r.status, ImportStatus::kImportError);
      EXPECT_EQ(r.reason.fault, ReadFault::kObservationsOnly);
      EXPECT_EQ(r.reason.format, *ParseFormatName(f.format));
      EXPECT_EQ(r.reason.line, f.observation_line);
      EXPECT_EQ(r.reason.record, f.record);
      EXPECT_NE(r.reason.observation, Observation::kNone);
      EXPECT_TRUE(r.read.rows.empty());
    }
  }
}

TEST(InstrumentFiles, TheGsiObservationIsNamedByItsWord) {
  const ImportReading r = Read(InstrumentFixtures()[0].observations);
  EXPECT_EQ(r.reason.file, InstrumentFile::kGsi16);
  EXPECT_EQ(r.reason.observation, Observation::kHorizontalAngle);
  const ImportReading r8 = Read(InstrumentFixtures()[1].observations);
  EXPECT_EQ(r8.reason.file, InstrumentFile::kGsi8);
  EXPECT_EQ(r8.reason.observation, Observation::kVerticalAngle);  // the first word of the block
}

TEST(InstrumentFiles, ObservationsBesideCoordinatesArePassedOverAndSaid) {
  // The RW5 file's sideshot (line 4), the GSI file's code block (line 2).
  EXPECT_EQ(Read(InstrumentFixtures()[4].points).read.report.passed_over, (std::vector<int>{1, 4}));
  EXPECT_EQ(Read(InstrumentFixtures()[0].points).read.report.passed_over, std::vector<int>{2});
  // Rows keep the lines of their records.
  const ImportReading xml = Read(InstrumentFixtures()[5].points);
  ASSERT_EQ(xml.read.rows.size(), 2u);
  EXPECT_EQ(xml.read.rows[0].line, 4);
  EXPECT_EQ(xml.read.rows[1].line, 9);
}

// The text outside the names is never converted: a character code page 936
// cannot hold there refuses nothing, in UTF-8 as in bytes of no encoding.
TEST(InstrumentFiles, ACharacterOutsideTheNamesNeverRefusesTheFile) {
  const std::string cp1251_month = "\xFF\xED\xE2";  // янв in code page 1251: no UTF-8
  const std::string rw5 = "JB,NMJOB,DT03-" + cp1251_month +
                          "-27\r\nMO,AD0,UN1\r\nSP,PN1,N 10,E 20,EL3,--" +
                          raftest::kReplacement + "\r\n";
  for (const TextEncoding encoding :
       {TextEncoding::kRecognise, TextEncoding::kCp936, TextEncoding::kUtf8}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const ImportReading r = Read(rw5, std::nullopt, encoding);
    ASSERT_EQ(r.status, ImportStatus::kRead);
    EXPECT_EQ(Stored(r), std::vector<std::string>{"1 10 20 3"});
  }
}

// Names go to code page 936 and then by the name rule, each refusing its
// row alone, its line named.
TEST(InstrumentFiles, NamesGoToCodePage936ByTheNameRule) {
  const std::string sp = "JB,NMJOB\r\nMO,AD0,UN1\r\n";
  const std::string kChinese = "\xE7\x82\xB9" "1";          // 点1 in UTF-8
  struct Case {
    const char* what;
    std::string name;
    std::string stored;  // the name stored, or empty when the row is refused
    ValueFault fault;
  };
  const Case cases[] = {
      {"UTF-8 Chinese", kChinese, "\xB5\xE3" "1", ValueFault::kNone},
      {"8 bytes", "ABCDEFGH", "ABCDEFGH", ValueFault::kNone},
      {"9 bytes", "ABCDEFGHI", "", ValueFault::kNameTooLong},
      {"a blank inside", "P 1", "", ValueFault::kNameCharacter},
      {"no name", "", "", ValueFault::kNoName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportReading r = Read(sp + "SP,PN" + c.name + ",N 10,E 20,EL3\r\nSP,PNOK,N 1,E 2\r\n");
    ASSERT_EQ(r.status, ImportStatus::kRead);
    ASSERT_EQ(r.read.rows.size(), 2u);
    const ImportRow& row = r.read.rows[0];
    EXPECT_EQ(row.line, 3);
    if (c.fault == ValueFault::kNone) {
      EXPECT_FALSE(row.refused());
      EXPECT_EQ(row.check.point.name, c.stored);
      EXPECT_TRUE(r.read.report.refused_lines.empty());
    } else {
      EXPECT_EQ(row.refusal.problem().fault, c.fault);
      EXPECT_EQ(r.read.report.refused_lines, std::vector<int>{3});
    }
    EXPECT_FALSE(r.read.rows[1].refused());
  }
  // A name code page 936 cannot hold (the Polish ł).
  const ImportReading polish = Read(sp + "SP,PNA" + raftest::kPolish + ",N 10,E 20\r\n");
  ASSERT_EQ(polish.status, ImportStatus::kRead);
  ASSERT_EQ(polish.read.rows.size(), 1u);
  EXPECT_EQ(polish.read.rows[0].refusal.problem().fault, ValueFault::kNameCharacter);
  EXPECT_EQ(polish.read.report.refused_lines, std::vector<int>{3});
}

// An ASCII name is taken without a call of the decoder; every name must
// come out as the decoder itself gives it (the same decoder behind a
// wrapper, which is not known to pass ASCII unchanged, decodes each name):
// ASCII, code page 936, UTF-8 and bytes of neither, in each encoding.
TEST(InstrumentFiles, NamesReadAsTheDecoderAloneReadsThem) {
  const std::string names[] = {"P201",         "A-7",          "0",
                               "\xB5\xE3" "1", "\xE7\x82\xB9" "1", "\xFF" "1",
                               "ABCDEFGH",     "ABCDEFGH\xB5", "P_1"};
  for (const TextEncoding encoding :
       {TextEncoding::kRecognise, TextEncoding::kCp936, TextEncoding::kUtf8}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(testing::PrintToString(name) + " " + std::to_string(static_cast<int>(encoding)));
      const std::string file = "*110001+" + std::string(16 - name.size(), '0') + name +
                               " 81..00+0000000512600456 82..00+0000003452800123\r\n"
                               "*110002+000000000000P202 81..00+0000000512600457 "
                               "82..00+0000003452800124\r\n";
      ImportRequest fast;
      fast.decode = ExchangeTextDecoder(encoding);
      ImportRequest each = fast;
      each.decode = [decode = fast.decode](std::string_view bytes) { return decode(bytes); };
      ASSERT_FALSE(AsciiReading(each.decode).has_value());
      const ImportReading a = ReadImportText(file, fast), b = ReadImportText(file, each);
      ASSERT_EQ(a.status, ImportStatus::kRead);
      ASSERT_EQ(b.status, ImportStatus::kRead);
      EXPECT_EQ(a.utf8, b.utf8);
      ASSERT_EQ(a.read.rows.size(), b.read.rows.size());
      for (size_t i = 0; i < a.read.rows.size(); ++i) {
        const ImportRow &x = a.read.rows[i], &y = b.read.rows[i];
        EXPECT_EQ(x.point, y.point);
        EXPECT_EQ(x.refusal.problem().fault, y.refusal.problem().fault);
        EXPECT_EQ(x.refusal.problem().value, y.refusal.problem().value);
        EXPECT_EQ(x.check.point, y.check.point);
      }
      EXPECT_EQ(a.read.report.refused_lines, b.read.report.refused_lines);
    }
  }
}

// A GSI coordinate's text is its whole part without leading zeros, the
// point and its decimals; a plain one is stored as read, any other is
// checked as a text. Each text and stored value as the digits say.
TEST(InstrumentFiles, GsiCoordinatesReadAsTheirDigitsSay) {
  struct Case {
    const char* word;   // the E word (81)
    const char* text;   // E as the row holds it (stored to the millimetre)
    ValueFault fault;   // the row's refusal
    int32_t whole = 0;  // E stored, when not refused
    int16_t thousandths = 0;
  };
  const Case cases[] = {
      {"81..00+0000000512600456", "512600.456", ValueFault::kNone, 512600, 456},
      {"81..00-0000000512600456", "-512600.456", ValueFault::kNone, -512600, -456},
      {"81..00+0000000000000000", "0.000", ValueFault::kNone, 0, 0},
      {"81..00-0000000000000001", "-0.001", ValueFault::kNone, 0, -1},
      {"81..00+0000000000000010", "0.010", ValueFault::kNone, 0, 10},
      {"81..00+0000009999999999", "9999999.999", ValueFault::kNone, 9999999, 999},
      {"81..00-0000000999999999", "-999999.999", ValueFault::kNone, -999999, -999},
      {"81..00-0000009999999999", "-9999999.999", ValueFault::kOutOfRange},
      {"81..00+0000010000000000", "10000000.000", ValueFault::kOutOfRange},
      {"81..00+1000000000000000", "1000000000000.000", ValueFault::kOutOfRange},
      {"81..00+9999999999999999", "9999999999999.999", ValueFault::kOutOfRange},
      {"81..06+0000000051260045", "5126.004", ValueFault::kNone, 5126, 4},
      {"81..08-0000000051260045", "-512.600", ValueFault::kNone, -512, -600},
      {"81..00+00123456", "123.456", ValueFault::kNone, 123, 456},
      {"81..00-00000000", "-0.000", ValueFault::kNone, 0, 0},
      {"81..06+99999999", "9999.999", ValueFault::kNone, 9999, 999},
      {"81..00+000000000000A456", "000000000000A456", ValueFault::kNotNumber},
      {"81..00+A000000000000456", "A000000000000456", ValueFault::kNotNumber},
      {"81..00+0000000/00000456", "0000000/00000456", ValueFault::kNotNumber},
      {"81..00+0000000:00000456", "0000000:00000456", ValueFault::kNotNumber},
      {"81..05+0000000000000456", "0000000000000456", ValueFault::kLongWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const bool wide = std::string_view(c.word).size() == 23;
    const std::string file = wide ? std::string("*110001+000000000000P201 ") + c.word +
                                        " 82..00+0000003452800123\r\n"
                                  : std::string("110001+0000P201 ") + c.word +
                                        " 82..00+34528001\r\n";
    const ImportReading r = Read(file);
    ASSERT_EQ(r.status, ImportStatus::kRead);
    ASSERT_EQ(r.read.rows.size(), 1u);
    const ImportRow& row = r.read.rows[0];
    EXPECT_EQ(row.point.e, c.text);
    EXPECT_EQ(row.refusal.problem().fault, c.fault);
    if (c.fault != ValueFault::kNone) continue;
    EXPECT_EQ(row.check.point.e, (FixedValue{c.whole, c.thousandths}));
    EXPECT_EQ(row.check.point, CheckRow(row.point, RowCheck::kNameRule).point);
  }
}

TEST(InstrumentFiles, CoordinatesNoRecordCanStoreRefuseTheirRow) {
  const ImportReading r = Read(
      "CO,Nikon RAW data format V2.00\r\nUP,P1,,12345678.5,2,3,\r\nUP,P2,,,2,3,\r\n"
      "UP,P3,,1e3,2,3,\r\nUP,P4,,1,2,3,\r\n");
  ASSERT_EQ(r.status, ImportStatus::kRead);
  EXPECT_EQ(r.read.report.refused_lines, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(r.read.rows[0].refusal.problem().fault, ValueFault::kOutOfRange);
  EXPECT_EQ(r.read.rows[1].refusal.problem().fault, ValueFault::kMissing);
  EXPECT_EQ(r.read.rows[2].refusal.problem().fault, ValueFault::kExponent);
  EXPECT_EQ(Stored(r), std::vector<std::string>{"P4 1 2 3"});
}

// An identification block of "PI" alone, which the fuzzer found cut short.
TEST(InstrumentFiles, AnM5PointIdentificationWithoutItsMarkingIsNoName) {
  const ImportReading r = Read("For M5|Adr 1|PI|Y 1 m|X 2 m|Z 3 m|\r\n");
  ASSERT_EQ(r.status, ImportStatus::kRead);
  ASSERT_EQ(r.read.rows.size(), 1u);
  EXPECT_EQ(r.read.rows[0].refusal.problem().fault, ValueFault::kNoName);
  EXPECT_EQ(Stored(Read("For M5|Adr 1|PI1 A 7|Y 1 m|X 2 m|\r\n")),
            std::vector<std::string>{"7 2 1 "});
}

TEST(InstrumentFiles, FeetAreRefusedNamingTheLineThatSetsThem) {
  struct Case {
    const char* what;
    std::string bytes;
    int line;
  };
  const Case cases[] = {
      {"a GSI word in feet", "110001+0000P201 81..01+00123456 82..01+04567891 \r\n", 1},
      {"an RW5 mode in feet", "JB,NMJOB\r\nMO,AD0,UN0\r\nSP,PN1,N 1,E 2\r\n", 2},
      {"an RW5 mode in US feet", "JB,NMJOB\r\nMO,AD0,UN2\r\nSP,PN1,N 1,E 2\r\n", 2},
      {"an SDR header in feet",
       "00NM" + raftest::Pad("SDR33 V04", 16) + "0000" + raftest::Pad("", 16) + "121111\r\n08KI" +
           raftest::Pad("1", 16) + raftest::Pad("1", 16) + raftest::Pad("2", 16) + "\r\n",
       1},
      {"GTS-7 units in feet", "JOB T\r\nUNITS F,D\r\nSTN S1\r\nXYZ 1,2,3\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportReading r = Read(c.bytes);
    EXPECT_EQ(r.status, ImportStatus::kImportError);
    EXPECT_EQ(r.reason.fault, ReadFault::kNotMetres);
    EXPECT_EQ(r.reason.line, c.line);
  }
}

TEST(InstrumentFiles, AFormatGivenOverAnotherFileFindsNoRecordOfIt) {
  const ImportReading r = Read("P1,1,2,3\r\n", ExchangeFormat::kGsi);
  EXPECT_EQ(r.status, ImportStatus::kImportError);
  EXPECT_EQ(r.reason.fault, ReadFault::kNotInstrumentFile);
  EXPECT_EQ(r.reason.format, ExchangeFormat::kGsi);
  // And auto leaves the other formats' files to the text reading.
  for (const char* other : {"1,P1,C,100.5,200.25,3\r\n", "P1,C,200.25,100.5,3\r\n"}) {
    const ImportReading text = Read(other);
    EXPECT_FALSE(text.read.format && IsInstrumentFormat(*text.read.format)) << other;
  }
}

TEST(InstrumentFiles, RowsPastTheLimitAreCountedNotRead) {
  std::string nikon = "CO,Nikon RAW data format V2.00\r\n";
  for (int i = 0; i < kMaxRows + 2; ++i) nikon += "UP,P" + std::to_string(i) + ",,1,2,3,\r\n";
  const ImportReading r = Read(nikon);
  ASSERT_EQ(r.status, ImportStatus::kRead);
  EXPECT_EQ(r.read.rows.size(), static_cast<size_t>(kMaxRows));
  EXPECT_EQ(r.read.report.left_out, 2);
  EXPECT_EQ(r.read.report.first_left_out, kMaxRows + 2);
}

TEST(InstrumentFiles, TheEntriesAreReadOnlyAndNamedAsRafTakesThem) {
  const char* const kNames[] = {"gsi", "sdr", "rw5", "jobxml", "gts7", "nikon", "nts", "m5"};
  for (int n = 0; n < kInstrumentFormatCount; ++n) {
    const ExchangeFormat format = static_cast<ExchangeFormat>(kFirstInstrumentFormat + n);
    EXPECT_STREQ(FormatName(format), kNames[n]);
    EXPECT_EQ(ParseFormatName(kNames[n]), format);
    EXPECT_NE(FindInstrument(format), nullptr);
  }
  EXPECT_EQ(ParseFormatName("GSI"), ExchangeFormat::kGsi);
  EXPECT_EQ(FindInstrument(ExchangeFormat::kCsv), nullptr);
}

}  // namespace
}  // namespace raf
