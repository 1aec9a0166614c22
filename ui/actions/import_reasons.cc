#include "ui/actions/import_reasons.h"

#include <QStringList>

#include "interchange/exchange_format.h"
#include "store/cp936.h"

namespace rafui {
namespace {

using raf::ExchangeFormat;

QString Shown(const std::string& cp936) { return QString::fromStdString(raf::ShowCp936(cp936)); }

QString Ranges(const std::vector<int>& lines) {
  return QString::fromStdString(raf::LineRanges(lines));
}

void Clause(QString& text, const QString& clause) {
  if (!text.isEmpty()) text += QStringLiteral("; ");
  text += clause;
}

// The instrument file as its records name it.
QString InstrumentTitle(const raf::ReadReason& r) {
  switch (r.file) {
    case raf::InstrumentFile::kGsi8: return ImportReasons::tr("徕卡 GSI-8");
    case raf::InstrumentFile::kGsi16: return ImportReasons::tr("徕卡 GSI-16");
    case raf::InstrumentFile::kSdr2x: return ImportReasons::tr("索佳 SDR2x");
    case raf::InstrumentFile::kSdr33: return ImportReasons::tr("索佳 SDR33");
    case raf::InstrumentFile::kRw5: return ImportReasons::tr("卡尔森 RW5");
    case raf::InstrumentFile::kJobXml: return ImportReasons::tr("天宝 JobXML");
    case raf::InstrumentFile::kNikonRaw: return ImportReasons::tr("尼康 RAW V2.00");
    case raf::InstrumentFile::kGts7: return ImportReasons::tr("拓普康 GTS-7");
    case raf::InstrumentFile::kNts: return ImportReasons::tr("南方 NTS");
    case raf::InstrumentFile::kM5: return ImportReasons::tr("天宝 M5");
    case raf::InstrumentFile::kNone: break;
  }
  return QString::fromUtf8(raf::FormatTitle(r.format));
}

// "第1行的第2、3列是经纬度(十进制度)": where a list holds latitudes and
// longitudes and how they were told.
QString GeographicColumns(const raf::ReadReason& reason) {
  const QString columns = reason.column2 == 0
                              ? ImportReasons::tr("第%1列").arg(reason.column)
                              : ImportReasons::tr("第%1、%2列").arg(reason.column).arg(reason.column2);
  QString form;
  switch (reason.geo) {
    case raf::GeoForm::kHeadWords: form = ImportReasons::tr("表头如此标明"); break;
    case raf::GeoForm::kDegrees: form = ImportReasons::tr("十进制度"); break;
    case raf::GeoForm::kDms: form = ImportReasons::tr("度分秒"); break;
    case raf::GeoForm::kDdMmSs: form = ImportReasons::tr("表头标明为度.分秒"); break;
  }
  return ImportReasons::tr("第%1行的%2是经纬度(%3)").arg(reason.line).arg(columns, form);
}

}  // namespace

QString ImportReasons::GeographicQuestion(const raf::ImportReading& r) {
  return tr("文件%1，不能直接作为N、E坐标存储。\r\n"
            "是否用坐标转换将其投影为平面坐标(高斯-克吕格或UTM)后导入？")
      .arg(GeographicColumns(r.reason));
}

QString ImportReasons::GeographicDeclined(const raf::ImportReading& r) {
  return tr("无法导入：%1，不能作为N、E坐标存储：\r\n"
            "再次导入时选“是”，即可在“坐标转换”中将其投影为平面坐标(高斯-克吕格或UTM)")
      .arg(GeographicColumns(r.reason));
}

QString ImportReasons::Observation(const raf::ReadReason& r) {
  const bool gsi = r.file == raf::InstrumentFile::kGsi8 || r.file == raf::InstrumentFile::kGsi16;
  const QString record = QString::fromStdString(r.record);
  const QString where = gsi ? tr("字%1").arg(record) : tr("记录%1").arg(record);
  switch (r.observation) {
    case raf::Observation::kHorizontalAngle: return tr("%1，水平角").arg(where);
    case raf::Observation::kVerticalAngle: return tr("%1，竖直角").arg(where);
    case raf::Observation::kSlopeDistance: return tr("%1，斜距").arg(where);
    case raf::Observation::kHorizontalDistance: return tr("%1，平距").arg(where);
    case raf::Observation::kHeightDifference: return tr("%1，高差").arg(where);
    case raf::Observation::kAnglesAndDistance: return tr("%1，角度和距离").arg(where);
    case raf::Observation::kAngles: return tr("%1，水平角和竖直角").arg(where);
    case raf::Observation::kBacksight: return tr("%1，测站后视").arg(where);
    case raf::Observation::kNone: break;
  }
  return where;
}

QString ImportReasons::FailureWarning(const raf::ImportReading& r) {
  switch (r.reason.fault) {
    case raf::ReadFault::kLayoutMismatch: return tr("数据格式不符，无法导入！");
    case raf::ReadFault::kNotInEncoding:
      return tr("第%1行含有代码页936无法表示的字符，无法导入！").arg(r.reason.line);
    case raf::ReadFault::kDxfNotRead: return tr("DXF文件只能导出，不能导入！");
    case raf::ReadFault::kNoPointLine:
      return tr("无法识别文件的格式，请在文件类型中选择格式后再导入！\r\n") + tr("文件中没有坐标点行");
    case raf::ReadFault::kNoFormatFits:
    case raf::ReadFault::kNoOrderFits: {
      // The nearest formats, each with the first line that does not fit.
      QString text = tr("无法识别文件的格式，请在文件类型中选择格式后再导入！\r\n") +
                     (r.reason.fault == raf::ReadFault::kNoFormatFits
                          ? tr("没有一种可读入的格式与之相符")
                          : tr("第%1行不合点名、N、E的任何排列").arg(r.reason.line));
      if (!r.nearest.empty()) text += tr("\r\n最接近的格式：\r\n") + Misses(r.nearest);
      return text;
    }
    case raf::ReadFault::kNoReadingStores: {
      // The nearest reading's first refused row, and how many of its rows store.
      if (r.candidates.empty()) return tr("导入错误！");
      const raf::ImportCandidate& nearest = r.candidates.front();
      const raf::StorableCount count = raf::CountStorable(nearest.rows);
      return tr("无法导入：%1\r\n(按最接近的读法“%2”读取，%3行中只有%4行能存储)")
          .arg(RefusedRows(nearest.rows, 1), Title(nearest))
          .arg(count.rows)
          .arg(count.stored);
    }
    case raf::ReadFault::kNamesAreNumbers:
      return tr("无法导入：第%1行的点名列是数字(%2)：没有点名的点列表(如点云、影像控制点)无法存储，"
                "每个点都需要单独一列、不超过8个字节的点名")
          .arg(r.reason.line)
          .arg(Shown(r.reason.value));
    case raf::ReadFault::kGeographic:
      return tr("无法导入：%1，不能作为N、E坐标存储：\r\n"
                "请先用GIS或测量软件将其投影为平面坐标(高斯-克吕格或UTM)，再导入投影后的N、E")
          .arg(GeographicColumns(r.reason));
    case raf::ReadFault::kObservations:
      return tr("无法导入：第%1行的第%2列是角度或距离：原始观测数据中没有坐标，"
                "请先用测量软件算出点的坐标，再导入坐标")
          .arg(r.reason.line)
          .arg(r.reason.column);
    default: return tr("导入错误！");
  }
}

std::optional<QString> ImportReasons::FailureDetail(const raf::ImportReading& r) {
  const int line = r.reason.line;
  switch (r.reason.fault) {
    case raf::ReadFault::kLayoutMismatch:
    case raf::ReadFault::kNotInEncoding:
    case raf::ReadFault::kDxfNotRead:
    case raf::ReadFault::kNoPointLine:
    case raf::ReadFault::kNoFormatFits:
    case raf::ReadFault::kNoOrderFits:
    case raf::ReadFault::kFormatTie:
    case raf::ReadFault::kNorthEastTie:
    case raf::ReadFault::kNoReadingStores:
    case raf::ReadFault::kNamesAreNumbers:
    case raf::ReadFault::kGeographic:
    case raf::ReadFault::kObservations:
    case raf::ReadFault::kNone:
      return std::nullopt;
    case raf::ReadFault::kFileIsFolder: return tr("选择的是文件夹，不是文件");
    case raf::ReadFault::kFileNotRegular: return tr("选择的不是普通文件（是设备或管道），无法读入");
    case raf::ReadFault::kFileTooLarge:
      return tr("文件大于%1MB，比一个工作文件能存的点多得多，不是坐标文件")
          .arg(static_cast<qulonglong>(r.reason.bytes >> 20));
    case raf::ReadFault::kFileCannotOpen: return tr("无法打开该文件");
    case raf::ReadFault::kFileCannotRead: return tr("读取该文件失败");
    case raf::ReadFault::kFileNoMemory: return tr("内存不足，无法读入该文件");
    case raf::ReadFault::kPointTooLong: return tr("第%1个点的点名或特征码超过9个字符").arg(line);
    case raf::ReadFault::kLineRefused:
      if (r.reason.refusal == raf::LineRefusal::kNoComma) {
        return tr("第%1行没有逗号(SV300坐标文件的每一行都有逗号)").arg(line);
      }
      return tr("第%1行有一个值超出其字段的宽度(点名或特征码超过9个字符，坐标超过12个字符)")
          .arg(line);
    case raf::ReadFault::kNoMemory: return tr("内存不足，无法读入文件");
    case raf::ReadFault::kObservationsOnly:
      return tr("这是%1原始观测文件：没有坐标记录；第%2行：%3")
          .arg(InstrumentTitle(r.reason))
          .arg(line)
          .arg(Observation(r.reason));
    case raf::ReadFault::kNotInstrumentFile:
      return tr("文件中没有%1文件的坐标记录").arg(InstrumentTitle(r.reason));
    case raf::ReadFault::kNotMetres:
      return tr("%1文件第%2行设定以英尺为单位；只能导入以米为单位的坐标")
          .arg(InstrumentTitle(r.reason))
          .arg(line);
    case raf::ReadFault::kWrittenOnly:
    case raf::ReadFault::kColumnsWithFormat:
      break;
  }
  return tr("文件无法按所选格式读入");
}

QString ImportReasons::Problem(const raf::Problem& p) {
  const QString value = QLatin1Char('\'') + Shown(p.value) + QLatin1Char('\'');
  const QString axis = QString(QLatin1Char(p.axis));
  switch (p.fault) {
    case raf::ValueFault::kNoName: return tr("没有点名");
    case raf::ValueFault::kNameTooLong:
      return tr("点名 %1 有%2个字节，超过8个字节(一个汉字占2个)")
          .arg(value)
          .arg(static_cast<qulonglong>(p.value.size()));
    case raf::ValueFault::kNameCharacter: return tr("点名 %1 含有点名不能用的字符").arg(value);
    case raf::ValueFault::kMissing: return tr("缺少%1").arg(axis);
    case raf::ValueFault::kNotNumber: return tr("%1 %2 不是数字").arg(axis, value);
    case raf::ValueFault::kExponent: return tr("%1 %2 带指数，无法按原值存储").arg(axis, value);
    case raf::ValueFault::kOutOfRange:
      return tr("%1 %2 超出最大范围(-999999.999m~9999999.999m)").arg(axis, value);
    case raf::ValueFault::kLongWhole: return tr("%1 %2 整数部分超过7位").arg(axis, value);
    case raf::ValueFault::kNone: break;
  }
  return {};
}

QString ImportReasons::RefusedRows(const std::vector<raf::ImportRow>& rows, size_t most) {
  const raf::RefusedRows refused = raf::FirstRefusedRows(rows, most);
  QString text;
  for (const raf::ImportRow* row : refused.shown) {
    Clause(text, tr("第%1行: ").arg(row->line) + Problem(row->refusal.problem()));
  }
  if (refused.more > 0) Clause(text, tr("另有%1行").arg(static_cast<qulonglong>(refused.more)));
  return text;
}

QString ImportReasons::Report(const raf::ImportReport& r) {
  QString text;
  if (!r.passed_over.empty()) Clause(text, tr("跳过第%1行").arg(Ranges(r.passed_over)));
  if (r.shortened_values > 0) {
    Clause(text, tr("%1个坐标按毫米存储(舍去第三位以后的小数)").arg(r.shortened_values));
  }
  if (r.shortened_codes > 0) Clause(text, tr("%1个特征码截为8个字符").arg(r.shortened_codes));
  if (r.left_out > 0) {
    Clause(text, tr("第%1行起的%2个点未读入(至多%3行)")
                     .arg(r.first_left_out)
                     .arg(r.left_out)
                     .arg(raf::kMaxRows));
  }
  if (r.nul_line > 0) Clause(text, tr("第%1行含NUL字节，其后内容被忽略").arg(r.nul_line));
  if (!r.names_cut.empty()) Clause(text, tr("第%1行的点名截为8个字节").arg(Ranges(r.names_cut)));
  if (!r.zeroed.empty()) {
    Clause(text, tr("第%1行有坐标超出界限(-1000000~10000000)，按0读入").arg(Ranges(r.zeroed)));
  }
  if (!r.unfilled.empty()) {
    Clause(text, tr("第%1行的最后一项超出宽度，未读入").arg(Ranges(r.unfilled)));
  }
  if (!r.same_names.empty()) {
    QStringList names;
    for (const raf::ImportReport::SameName& same : r.same_names) {
      names << (r.same_names_by_row ? tr("%1(表格第%2行)") : tr("%1(第%2行)"))
                   .arg(Shown(same.name), QString::fromStdString(raf::LineList(same.lines)));
    }
    Clause(text, tr("点名重复，按文件原样存储: %1").arg(names.join(QStringLiteral(", "))));
  }
  // A head line read as a point is not said here: the window shows it as
  // its first row.
  return text;
}

namespace {

QString FieldCount(ExchangeFormat format, size_t fields) {
  const QString n = QString::number(static_cast<qulonglong>(fields));
  switch (format) {
    case ExchangeFormat::kPts:
      return ImportReasons::tr("有%1个字段，PTS行有4或5个(点名,E,N,Z[,编码])").arg(n);
    case ExchangeFormat::kSv300:
      return ImportReasons::tr("有%1个字段，SV300行有6个(序号,点名,编码,N,E,Z)").arg(n);
    case ExchangeFormat::kCass:
      return ImportReasons::tr("有%1个字段，CASS行有5个，编码在第2个").arg(n);
    default:
      return ImportReasons::tr("有%1个字段，CSV行有3至5个(点名,N,E[,Z[,编码]])").arg(n);
  }
}

QString TooWide(ExchangeFormat format) {
  switch (format) {
    case ExchangeFormat::kPts: return ImportReasons::tr("字段超过PTS的宽度(8, 11, 11, 11, 8)");
    case ExchangeFormat::kSv300: return ImportReasons::tr("字段超过SV300的宽度(8, 8, 11, 11, 11)");
    default: return ImportReasons::tr("字段超过CASS的宽度(8, 8, 11, 11, 11)");
  }
}

QString Miss(const raf::FormatMiss& miss) {
  switch (miss.why) {
    case raf::MissFault::kBdtComma: return ImportReasons::tr("含有逗号，BDT行不含逗号");
    case raf::MissFault::kBdtNoName: return ImportReasons::tr("第1至8列没有点名");
    case raf::MissFault::kBdtNoNorth: return ImportReasons::tr("N处(第19至29列)不是数字");
    case raf::MissFault::kBdtNoEast: return ImportReasons::tr("E处(第31至41列)不是数字");
    case raf::MissFault::kBdtNotFixed: return ImportReasons::tr("不是点行的固定列");
    case raf::MissFault::kFieldCount: return FieldCount(miss.format, miss.fields);
    case raf::MissFault::kNoName: return ImportReasons::tr("没有点名");
    case raf::MissFault::kNotNumber:
      return ImportReasons::tr("%1不是数字").arg(QLatin1Char(miss.axis));
    case raf::MissFault::kTooWide: return TooWide(miss.format);
    case raf::MissFault::kNoSequence: return ImportReasons::tr("第1个字段不是序号");
    case raf::MissFault::kNoComma: return ImportReasons::tr("没有逗号");
    case raf::MissFault::kNotLayout:
      return ImportReasons::tr("不是SCS2002的格式(点数行、每点5行、结尾的E)");
    case raf::MissFault::kNoPoint: return ImportReasons::tr("没有一行是坐标点");
    case raf::MissFault::kNone: break;
  }
  return {};
}

// The column words of a delimited reading's layout in the window's words:
// 点名, 编码, 跳过, and N, E, Z as they are.
QString Columns(const raf::ColumnList& columns) {
  QStringList words;
  for (raf::Column column : columns.columns) {
    switch (column) {
      case raf::Column::kName: words << ImportReasons::tr("点名"); break;
      case raf::Column::kCode: words << ImportReasons::tr("编码"); break;
      case raf::Column::kSkip: words << ImportReasons::tr("跳过"); break;
      case raf::Column::kNorth: words << QStringLiteral("N"); break;
      case raf::Column::kEast: words << QStringLiteral("E"); break;
      case raf::Column::kHeight: words << QStringLiteral("Z"); break;
    }
  }
  return words.join(QLatin1Char(','));
}

QString DelimiterWord(raf::Delimiter delimiter) {
  switch (delimiter) {
    case raf::Delimiter::kTab: return ImportReasons::tr("制表符");
    case raf::Delimiter::kSemicolon: return ImportReasons::tr("分号");
    case raf::Delimiter::kComma: return ImportReasons::tr("逗号");
    default: return ImportReasons::tr("空格");
  }
}

}  // namespace

QString ImportReasons::Misses(const std::vector<raf::FormatMiss>& misses) {
  QStringList lines;
  for (const raf::FormatMiss& miss : misses) {
    lines << QString::fromUtf8(raf::FormatTitle(miss.format)) +
                 tr(": 第%1行").arg(miss.line) + Miss(miss);
  }
  return lines.join(QStringLiteral("\r\n"));
}

QString ImportReasons::RangeCheckMessage(const raf::RangeCheck& check) {
  const QString value = QString::fromStdString(check.value);
  const int row = check.row + 1;
  switch (raf::FaultOf(check.field, check.value)) {
    case raf::RowFault::kNameTooLong:
      return tr("第%1行的点名 %2 超过8个字符:\r\n(一个汉字占2个)\r\n无法导入!").arg(row).arg(value);
    case raf::RowFault::kNameCharacter:
      return tr("第%1行的点名 %2 含有不能用的字符:\r\n(只能用数字、字母、汉字和.-#$%!&@+*/)\r\n"
                "无法导入!")
          .arg(row)
          .arg(value);
    case raf::RowFault::kNotAsWritten:
      return tr("第%1行的坐标 %2 无法按原值存储:\r\n(整数部分至多7位, 不带指数)\r\n无法导入!")
          .arg(row)
          .arg(value);
    case raf::RowFault::kOutOfRange: break;
  }
  return tr("第%1行的坐标 %2 超出最大范围:\r\n(-999999.999m~9999999.999m)\r\n无法导入!")
      .arg(row)
      .arg(value);
}

QString ImportReasons::RowRefusal(const raf::RowRefused& refused) {
  const QString axis = refused.field == raf::RowField::kN   ? QStringLiteral("N")
                       : refused.field == raf::RowField::kE ? QStringLiteral("E")
                                                            : QStringLiteral("Z");
  switch (refused.fault) {
    case raf::RowFault::kNameTooLong: return tr("点名超过8个字符(一个汉字占2个)，无法导入");
    case raf::RowFault::kNameCharacter:
      return tr("点名含有不能用的字符(只能用数字、字母、汉字和.-#$%!&@+*/)，无法导入");
    case raf::RowFault::kNotAsWritten:
      return tr("%1坐标无法按原值存储(整数部分至多7位, 不带指数)，无法导入").arg(axis);
    case raf::RowFault::kOutOfRange: break;
  }
  return tr("%1坐标超出最大范围(-999999.999m~9999999.999m)，无法导入").arg(axis);
}

QString ImportReasons::Title(const raf::ImportCandidate& c) {
  if (c.format || !c.layout) {
    return QString::fromUtf8(raf::FormatTitle(c.format.value_or(ExchangeFormat::kCsv)));
  }
  return tr("%1分隔 %2").arg(DelimiterWord(c.layout->delimiter), Columns(c.layout->columns));
}

QString ImportReasons::Fit(const raf::ImportCandidate& c) {
  if (!c.format && c.layout) {
    const raf::ColumnList& columns = c.layout->columns;
    return columns.Index(raf::Column::kNorth) < columns.Index(raf::Column::kEast)
               ? tr("N坐标在前、E坐标在后：x,y坐标文件和按“点号,N,E,Z,说明”导出的文件如此")
               : tr("E坐标在前、N坐标在后：按“点号,E,N,Z,说明”导出的文件如此");
  }
  if (!c.format) return tr("文件的每一行都合这种读法");
  if (raf::IsInstrumentFormat(*c.format)) {
    return tr("%1文件的文件头和记录").arg(QString::fromUtf8(raf::FormatTitle(*c.format)));
  }
  switch (*c.format) {
    case ExchangeFormat::kBdt: return tr("每行都是点位行的固定列，N和E处为数字");
    case ExchangeFormat::kPts: return tr("每行为 点名,E,N,Z[,编码]，第2至4个字段为数字：E坐标在前");
    case ExchangeFormat::kSv300: return tr("每行有6个字段，第1个字段为数字");
    case ExchangeFormat::kCass: return tr("每行为 点名,编码,E,N,Z，第3至5个字段为数字：E坐标在前");
    case ExchangeFormat::kScs2002: return tr("SCS2002坐标文件的点块：点名、N、E、Z各占一行");
    default:
      return c.reason.reason == raf::FitReason::kCsvAfterHead
                 ? tr("首行为表头，其后每行为 点名,N,E[,Z[,编码]]：N坐标在前")
                 : tr("每行为 点名,N,E[,Z[,编码]]：N坐标在前");
  }
}

}  // namespace rafui
