#include "interchange/exchange_output.h"

#include "interchange/coordinate_file.h"

namespace raf {

std::string ExchangeFileBytes(const std::vector<PointLine>& lines, const ExchangeOutput& output) {
  std::string text = output.dxf_header ? WriteDxfWithHeader(lines)
                                       : WriteCoordinateText(lines, output.format);
  if (output.encoding != TextEncoding::kUtf8) return text;
  return ExchangeTextFromCp936(text, TextEncoding::kUtf8, output.format == ExchangeFormat::kCsv);
}

}  // namespace raf
