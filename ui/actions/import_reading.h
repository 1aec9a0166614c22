// Reading a coordinate file for the import window: the file's encoding
// turned into code page 936 (interchange/exchange_text.h), then the format
// chosen in the open dialog, or, for "所有坐标文件", the one recognised from
// the content (interchange/format_recognition.h). Every failure is shown
// through the Prompts; on a tie the user picks the format from the
// candidates side by side, each with its rows and plot as that format
// reads them, none picked beforehand (format_choice_dialog.h).
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "interchange/coordinate_file.h"
#include "interchange/exchange_format.h"
#include "interchange/exchange_text.h"

class QWidget;

namespace rafui {

class Prompts;

// The rows read go into the grid. A format given reads the file as its
// reader does, one row a line, and every row goes into the grid; the grid
// shows red what OK refuses, checked as `raf import` of that format checks
// them (raf::RowCheck::kAsRead: no name rule). A format recognised gives
// its rows with those the reading refused that the grid shows red
// (raf::RowRefusal refuses them too: a name too long or with a character
// the name rule refuses, a coordinate that does not fit), so that the user
// corrects them there; its other refused rows are named in a message and
// left out.
struct ImportRead {
  bool ok = false;  // rows hold the file's points
  std::vector<raf::PointRow> rows;
  // How the grid and OK check the rows: as the reading checked them.
  raf::RowCheck check = raf::RowCheck::kNameRule;
  // For the title: "CSV, UTF-8, 跳过第1行, ..., 文件中的特征码不存入记录区";
  // empty for a format given in cp936 that read without a word to say.
  QString how;
  // A list of latitudes and longitudes projected on its way in: what the
  // projection did ("读入…的纬度、经度，写出…的N、E"), shown beside the grid.
  QString done;
};

// Said in the title when the file's rows carry feature codes.
inline constexpr const char* kCodesNotStored = "文件中的特征码不存入记录区(点记录没有特征码)";

// The open dialog's encodings (index 0 the default: code page 936, UTF-8
// recognised) and the encoding of each.
QStringList OpenEncodings();
raf::TextEncoding OpenEncoding(int index);

// format unset: recognise it. Messages go to owner. A list of latitudes
// and longitudes recognised is, where the build projects, asked about: on
// Yes it is read projected through 坐标转换 (ProjectGeographicList), the
// grid never holding degrees as N and E; on No, or 取消 there, nothing is
// read.
ImportRead ReadForImport(QWidget* owner, Prompts& prompts, const QString& path,
                         std::optional<raf::ExchangeFormat> format, raf::TextEncoding encoding);

}  // namespace rafui
