// A plain model of an import in a format given by name, written from the
// formats' reading steps alone (no code of the product's readers), and a
// maker of the lines that matter to it: widths at and past each field's
// limit, blanks and tabs inside fields, quotes, the bounds before a comma
// and as the last field, exponents, empty fields, Chinese names of 7 to 10
// bytes of code page 936, head lines, mixed line ends.
//
// The model's import: cut the bytes into lines; keep the first 3072; read
// each line into a point line by its format (SCS2002: the whole file);
// read name, N, E and Z back from it; store every complete row (name, N
// and E not empty) as a point record of its name's first 8 bytes and
// ParseFixed of each coordinate. The import refuses (exit 1, nothing
// stored) a file its reader fails on, and a complete row whose coordinate
// lies outside -999999.999..9999999.999 or would be stored as another
// number than it says (ParseFixed reads at most seven characters before
// the point and knows no exponent).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace raftest::model {

enum class Format { kBdt, kPts, kScs2002, kSv300, kCass, kCsv };
inline const char* FormatWord(Format f) {
  const char* words[] = {"bdt", "pts", "scs2002", "sv300", "cass", "csv"};
  return words[static_cast<int>(f)];
}

inline std::string Trim(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && static_cast<unsigned char>(t[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(t[b - 1]) <= 32) --b;
  return std::string(t.substr(a, b - a));
}

inline std::vector<std::string> SplitLines(std::string_view bytes) {
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') lines.push_back(line);
  return lines;
}

// White space, sign, digits with at most one point, an exponent: the
// length of that prefix (0 when it holds no digit) and its value.
inline size_t NumberLength(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    const size_t first = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
    if (j > first) i = j;
  }
  return i;
}
inline double Decimal(std::string_view t) {
  const size_t n = NumberLength(t);
  return n == 0 ? 0.0 : std::strtod(std::string(t.substr(0, n)).c_str(), nullptr);
}

// ParseFixed: a whole part from at most seven characters before the point
// (atol), then three places filled by the digits that follow.
struct Fixed {
  long whole = 0;
  int thousandths = 0;
};
inline Fixed ParseFixedModel(std::string_view t) {
  size_t i = 0;
  std::string head;
  while (i < t.size() && t[i] != '.' && head.size() < 7) head += t[i++];
  Fixed f;
  f.whole = std::atol(head.c_str());
  int places = 0, value = 0;
  while (places < 3) {
    if (i >= t.size()) {
      value *= 10;
      ++places;
      continue;
    }
    const char c = t[i++];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      ++places;
    }
  }
  f.thousandths = !head.empty() && head[0] == '-' ? -value : value;
  return f;
}
inline std::string FixedTextModel(Fixed f) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", std::abs(f.thousandths));
  if (f.whole == 0 && f.thousandths < 0) return std::string("-0.") + digits;
  return std::to_string(f.whole) + "." + digits;
}

// A point line's five fields as its readers read them back.
struct Row {
  std::string name, code, n, e, z;
};
inline std::string Slice(std::string_view line, size_t from, size_t count) {
  if (from >= line.size()) return "";
  return Trim(line.substr(from, count));
}
inline Row ReadBack(std::string_view line) {
  return {Slice(line, 0, 8), Slice(line, 9, 8), Slice(line, 18, 11), Slice(line, 30, 11),
          Slice(line, 42, 11)};
}
// MakePointLine: false when a value is longer than its field (9, 9, 12).
inline bool MakeLine(const std::string& name, const std::string& code, const std::string& n,
                     const std::string& e, const std::string& z, std::string& line) {
  if (name.size() > 9 || code.size() > 9 || n.size() > 12 || e.size() > 12 || z.size() > 12) {
    return false;
  }
  auto pad = [](std::string v, size_t w) { return v.resize(w, ' '), v; };
  line = pad(name, 9) + pad(code, 9) + pad(n, 12) + pad(e, 12) + pad(z, 12);
  return true;
}

// The field-limited reading of PTS, SV300 and CASS5.X: false for an SV300
// line without a comma.
enum Meaning { kName, kCode, kN, kE, kZ };
inline bool ReadLimited(std::string_view line, Format format, Row& row) {
  const bool skip = format == Format::kSv300;
  const std::vector<Meaning> order = format == Format::kPts ? std::vector{kName, kE, kN, kZ, kCode}
                                     : format == Format::kSv300
                                         ? std::vector{kName, kCode, kN, kE, kZ}
                                         : std::vector{kName, kCode, kE, kN, kZ};
  const size_t widths[5] = {8, format == Format::kPts ? 11u : 8u, 11, 11,
                            format == Format::kPts ? 8u : 11u};
  auto coordinate = [](Meaning m) { return m == kN || m == kE || m == kZ; };
  std::string_view rest = line;
  if (skip) {
    if (rest.find(',') == std::string_view::npos) return false;
    rest.remove_prefix(rest.find(',') + 1);
  }
  std::string field[5];
  bool filled[5] = {};
  size_t k = 0;
  while (rest.find(',') != std::string_view::npos && k < 5) {
    const size_t comma = rest.find(',');
    for (char c : rest.substr(0, comma)) {
      if (c != ' ' && field[k].size() < widths[k]) field[k] += c;
    }
    const double v = Decimal(field[k]);
    if (coordinate(order[k]) && (v > 10000000.0 || v < -1000000.0)) field[k] = "0";
    filled[k] = true;
    rest.remove_prefix(comma + 1);
    ++k;
  }
  if (k < 5 && rest.size() <= widths[k]) {
    field[k] = std::string(rest);
    const double v = Decimal(field[k]);
    if (coordinate(order[k]) && (v >= 10000000.0 || v <= -1000000.0)) field[k] = "0";
    filled[k] = true;
  }
  std::string value[5];
  for (size_t i = 0; i < 5; ++i) {
    value[order[i]] = filled[i] ? Trim(field[i]) : (coordinate(order[i]) ? "0" : "");
  }
  std::string made;
  MakeLine(value[kName], value[kCode], value[kN], value[kE], value[kZ], made);
  row = ReadBack(made);
  return true;
}

inline std::vector<std::string> SplitComma(std::string_view t) {
  std::vector<std::string> fields;
  size_t i = 0;
  auto skip = [&] {
    while (i < t.size() && t[i] >= 1 && t[i] <= 32) ++i;
  };
  skip();
  while (i < t.size()) {
    std::string field;
    if (t[i] == '"') {
      ++i;
      while (i < t.size()) {
        if (t[i] == '"') {
          if (i + 1 < t.size() && t[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += t[i++];
      }
    } else {
      while (i < t.size() && !(static_cast<unsigned char>(t[i]) <= 32) && t[i] != ',') {
        field += t[i++];
      }
    }
    fields.push_back(field);
    skip();
    if (i < t.size() && t[i] == ',') {
      ++i;
      skip();
    }
  }
  return fields;
}

inline bool ReadCsv(std::string_view line, Row& row) {
  const std::vector<std::string> f = SplitComma(line);
  auto at = [&](size_t i) { return i < f.size() ? Trim(f[i]) : std::string(); };
  auto coordinate = [&](size_t i) { return at(i).empty() ? std::string("0.000") : at(i); };
  std::string made;
  if (!MakeLine(at(0), at(4), coordinate(1), coordinate(2), coordinate(3), made)) return false;
  row = ReadBack(made);
  return true;
}

inline std::string ThreeDecimals(std::string_view text) {
  double v = Decimal(text);
  if (v > 10000000.0 || v < -1000000.0) v = 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return std::string(buffer) == "-0.000" ? "0.000" : buffer;
}

// ReadScs2002File; 1 when the layout does not hold, 2 when a value is too long.
inline int ReadScs2002(const std::vector<std::string>& lines, std::vector<Row>& rows) {
  const size_t count = lines.size();
  if (count < 6 || (count - 2) % 5 != 0) return 1;
  if (Trim(lines.back()) != "E") return 1;
  if (Trim(lines.front()) != std::to_string((count - 2) / 5)) return 1;
  for (size_t b = 0; b < (count - 2) / 5; ++b) {
    const size_t first = 1 + 5 * b;
    std::string made;
    if (!MakeLine(Trim(lines[first]), lines[first + 1], ThreeDecimals(lines[first + 2]),
                  ThreeDecimals(lines[first + 3]), ThreeDecimals(lines[first + 4]), made)) {
      return 2;
    }
    rows.push_back(ReadBack(made));
  }
  if (rows.size() > 3072) rows.resize(3072);
  return 0;
}

// What the import leaves: its exit status and, when it stored, the record
// lines `raf records --raw` prints ("PT:   name,N,E,Z").
struct Outcome {
  int exit = 0;
  std::vector<std::string> records;
};

// A coordinate text that the store refuses: out of range, or stored as
// another number than it says.
inline bool Unstorable(const std::string& t) {
  if (t.empty()) return false;
  const double v = Decimal(t);
  if (v < -999999.999 || v > 9999999.999) return true;
  const Fixed f = ParseFixedModel(t);
  const double stored = f.whole + f.thousandths / 1000.0;
  if (std::fabs(stored - v) < 0.0015) return false;
  const size_t point = t.find('.');
  const bool long_whole = (point == std::string::npos ? t.size() : point) > 7;
  return long_whole || NumberLength(t) == t.size();
}

inline Outcome Import(std::string_view bytes, Format format) {
  std::vector<std::string> lines = SplitLines(bytes);
  std::vector<Row> rows;
  Outcome failed{1, {}};
  if (format == Format::kScs2002) {
    if (ReadScs2002(lines, rows) != 0) return failed;
  } else {
    if (lines.size() > 3072) lines.resize(3072);
    for (const std::string& line : lines) {
      Row row;
      if (format == Format::kBdt) {
        row = ReadBack(line);
      } else if (format == Format::kCsv) {
        if (!ReadCsv(line, row)) return failed;
      } else if (!ReadLimited(line, format, row)) {
        return failed;
      }
      rows.push_back(row);
    }
  }
  Outcome done;
  for (const Row& r : rows) {
    if (r.name.empty() || r.n.empty() || r.e.empty()) continue;
    if (Unstorable(r.n) || Unstorable(r.e) || Unstorable(r.z)) return failed;
    done.records.push_back("PT:   " + r.name.substr(0, 8) + "," +
                           FixedTextModel(ParseFixedModel(r.n)) + "," +
                           FixedTextModel(ParseFixedModel(r.e)) + "," +
                           FixedTextModel(ParseFixedModel(r.z)));
  }
  return done;
}

// --- The lines that matter ------------------------------------------------

// pick(n) gives a choice in 0..n-1: a random engine in a test, the bytes of
// an input in a fuzz target.
using Pick = std::function<int(int)>;

inline std::string OneOf(const Pick& pick, const std::vector<std::string>& choices) {
  return choices[static_cast<size_t>(pick(static_cast<int>(choices.size())))];
}

// Names: widths 7..10, blanks and tabs inside, quotes, signs, code page 936
// names of 7 (3 characters and a digit), 8, 9 and 10 bytes.
inline std::string NameText(const Pick& pick) {
  return OneOf(pick, {"", "P1", "ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHIJ", "A B", "A\tB",
                      " P2 ", "P_1", "Q\"1", "\"Q\"", "ab-1", "ABCDEFG H",
                      "\xB5\xE3\xB5\xE3\xB5\xE3" "1", "\xB5\xE3\xB5\xE3\xB5\xE3\xB5\xE3",
                      "\xB5\xE3\xB5\xE3\xB5\xE3\xB5\xE3" "1",
                      "\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1\xB1\xD2", "1\xB5\xE3\xB5\xE3\xB5\xE3\xB5\xE3"});
}
inline std::string CodeText(const Pick& pick) {
  return OneOf(pick, {"", "", "C1", "CODE5678", "CODE56789", "A B", "\xB1\xE0\xC2\xEB"});
}
// Coordinates: the bounds and just past them, widths 11 and 12 and more,
// exponents, blanks inside, signs, empty, words.
inline std::string CoordinateText(const Pick& pick) {
  return OneOf(pick, {"0", "1.5", "-12.345", "100", "10000000", "-1000000", "10000000.5",
                      "-1000000.1", "9999999.999", "-999999.999", "10000000.000", "12345678.9",
                      "123456.789", "123456.7890", "123456.7890123", "1 234 567.1234", "1e3",
                      "1.5E-2", "2e7", "", " 7 ", "\t3", "abc", "N", "+5", "00000012.5",
                      "1.2.3", "-", ".25", "-0.5", "1234567.8901"});
}

inline std::string LineEnd(const Pick& pick) { return OneOf(pick, {"\r\n", "\r\n", "\n", "\r"}); }

inline std::string Joined(const std::vector<std::string>& fields, size_t count) {
  std::string line;
  for (size_t i = 0; i < count && i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
  return line;
}

// A CSV field: bare, or in quotes with its quotes doubled (or, now and
// then, a quote left open).
inline std::string CsvField(const Pick& pick, const std::string& value) {
  switch (pick(4)) {
    case 0:
    case 1:
      return value;
    case 2: {
      std::string quoted = "\"";
      for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      return quoted + "\"";
    }
    default:
      return "\"" + value;
  }
}

inline std::string PointLineText(const Pick& pick, Format format) {
  const std::string name = NameText(pick), code = CodeText(pick);
  const std::string n = CoordinateText(pick), e = CoordinateText(pick), z = CoordinateText(pick);
  // Fewer fields than the format has, all of them, or one more.
  const size_t count = static_cast<size_t>(pick(7));
  switch (format) {
    case Format::kBdt: {
      if (pick(4) == 0) return name + " " + n + " " + e;  // not in columns at all
      auto pad = [&](std::string v, size_t w) {
        const int how = pick(3);  // the width, one short of it, or the value as it is
        if (how < 2 && v.size() < w - how) v.resize(w - how, ' ');
        return v;
      };
      return pad(name, 9) + pad(code, 9) + pad(n, 12) + pad(e, 12) + pad(z, 12);
    }
    case Format::kPts:
      return Joined({name, e, n, z, code, "X"}, count);
    case Format::kSv300:
      if (pick(8) == 0) return "";  // an empty line: the reader fails
      return Joined({std::to_string(pick(100)), name, code, n, e, z, "X"}, count + 1);
    case Format::kCass:
      return Joined({name, code, e, n, z, "X"}, count);
    case Format::kCsv:
      return Joined({CsvField(pick, name), CsvField(pick, n), CsvField(pick, e),
                     CsvField(pick, z), CsvField(pick, code), "X"},
                    count);
    case Format::kScs2002:
      break;
  }
  return "";
}

inline std::string HeadLine(Format format) {
  switch (format) {
    case Format::kPts:
      return "Name,E,N,Z,Code";
    case Format::kCass:
      return "Name,Code,E,N,Z";
    case Format::kSv300:
      return "No,Name,Code,N,E,Z";
    case Format::kCsv:
      return "name,N,E,Z";
    default:
      return "Point name        Code     North       East        Height";
  }
}

// A whole file of the format: a few points, a head line now and then, an
// empty line now and then, mixed line ends, the last one or none.
inline std::string FileText(const Pick& pick, Format format) {
  std::string text;
  const int points = 1 + pick(4);
  if (format == Format::kScs2002) {
    const int written = pick(6) == 0 ? points + 1 : points;  // a count that does not match
    text = (pick(10) == 0 ? "0" : "") + std::to_string(written) + "\r\n";
    for (int p = 0; p < points; ++p) {
      text += NameText(pick) + "\r\n" + CodeText(pick) + "\r\n";
      for (int k = 0; k < 3; ++k) text += CoordinateText(pick) + "\r\n";
    }
    return text + (pick(8) == 0 ? "e" : "E") + (pick(4) == 0 ? "\r\n" : "");
  }
  if (pick(4) == 0) text += HeadLine(format) + LineEnd(pick);
  for (int p = 0; p < points; ++p) {
    if (pick(10) == 0) text += LineEnd(pick);
    text += PointLineText(pick, format);
    if (p + 1 < points || pick(2) == 0) text += LineEnd(pick);
  }
  return text;
}

}  // namespace raftest::model
