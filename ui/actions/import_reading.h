// Reading a coordinate file for the import window: the file's encoding
// turned into code page 936 (platform/exchange_text.h), then the format
// chosen in the open dialog, or, for "所有坐标文件", the one recognised from
// the content (interchange/format_recognition.h). Every failure is shown
// through the Prompts; on a tie the user picks the format from the
// candidates, each shown with its first rows as that format reads them.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "interchange/coordinate_file.h"
#include "interchange/exchange_format.h"
#include "platform/exchange_text.h"

class QWidget;

namespace rafui {

class Prompts;

struct ImportRead {
  bool ok = false;  // rows hold the file's points
  std::vector<raf::PointRow> rows;
  QString how;  // for the title: "CSV, UTF-8"; empty for a format given in cp936
};

// The open dialog's encodings (index 0 the default: code page 936, UTF-8
// recognised) and the encoding of each.
QStringList OpenEncodings();
raf::TextEncoding OpenEncoding(int index);

// format unset: recognise it. Messages go to owner.
ImportRead ReadForImport(QWidget* owner, Prompts& prompts, const QString& path,
                         std::optional<raf::ExchangeFormat> format, raf::TextEncoding encoding);

// How many rows of each candidate the tie dialog shows.
inline constexpr int kPreviewRows = 5;

}  // namespace rafui
