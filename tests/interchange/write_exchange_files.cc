// Test helper: writes the points of a small grid as points.dxf and
// points.csv into the folder given, through WriteCoordinateText, together
// with expected.tsv (name, N, E, Z, code per line) that
// external_readers.py holds the files of other programs' readers against.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "interchange/coordinate_file.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_exchange_files FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Names for DXF stay ASCII: a DXF without a header names no code page.
  const std::vector<raf::PointRow> dxf_rows = {
      {"P1", "100.000", "200.500", "10.250", "TREE"},
      {"K7", "-999999.999", "9999999.999", "0", ""},
      {"A-1", "-0.500", "12.5", "", ""},
      {"#$!&@+*/", "3456789.012", "-456789.123", "-12.340", "X"},
  };
  const std::vector<raf::PointRow> csv_rows = {
      {"P1", "100.000", "200.500", "10.250", "TREE"},
      {"Q\"1", "1", "2", "3", "A\"\""},
      {"A B", "-0.5", "12.5", "", "C,D"},
      {"\"", "1", "2", "3", ""},
      {"\xB5\xE3\xBA\xC5", "9999999.999", "-999999.999", "0", "\xCA\xF7"},
  };
  // The header variant names code page 936, so its names may be Chinese.
  const std::vector<raf::PointRow> header_rows = {
      {"\xB5\xE3" "1", "100.000", "200.500", "10.250", ""},            // 点1
      {"\xBF\xD8\xD6\xC6\xB5\xE3", "-12.5", "7", "0", "X"},        // 控制点
      {"K7", "3456789.012", "-456789.123", "-1", ""},
  };
  std::string expected;
  bool ok = true;
  for (const auto& [name, rows, format] :
       {std::tuple{"points.dxf", dxf_rows, raf::ExchangeFormat::kDxf},
        std::tuple{"points.csv", csv_rows, raf::ExchangeFormat::kCsv},
        std::tuple{"header.dxf", header_rows, raf::ExchangeFormat::kDxf}}) {
    const raf::BuildResult built = raf::BuildPointList(rows);
    if (built.failed_row >= 0) {
      std::fprintf(stderr, "row %d does not fit a point line\n", built.failed_row);
      return 1;
    }
    const bool header = std::string(name) == "header.dxf";
    ok = ok && WriteFile(folder + "/" + name, header ? raf::WriteDxfWithHeader(built.lines)
                                                     : raf::WriteCoordinateText(built.lines, format));
    for (const raf::PointRow& row : rows) {
      expected += std::string(name) + "\t" + row.name + "\t" + row.n + "\t" + row.e + "\t" +
                  (row.z.empty() ? "0.000" : row.z) + "\t" + row.code + "\n";
    }
  }
  ok = ok && WriteFile(folder + "/expected.tsv", expected);
  if (!ok) {
    std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
    return 3;
  }
  return 0;
}
